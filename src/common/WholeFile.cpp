#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arcanum {

namespace {

bool fail(Diagnostic* problem, const QString& path, const QString& line)
{
    if (problem)
        *problem = Diagnostic(path, line);
    return false;
}

QString systemError(int number = errno)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd(fd)
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    // Closes now, for a caller that must know whether closing worked.
    bool close()
    {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

    int fd;
};

qint64 nanoseconds(const struct timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileStamp stampOf(const QString& path, const struct stat& status)
{
    return { path, qint64(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim),
        quint64(status.st_dev), quint64(status.st_ino) };
}

bool sameFile(const FileStamp& a, const FileStamp& b)
{
    return a.size == b.size && a.modifiedNs == b.modifiedNs && a.statusChangedNs == b.statusChangedNs
        && a.device == b.device && a.inode == b.inode;
}

// Two spellings of one path name the same file for the stamp's purpose.
bool samePath(const QString& a, const QString& b)
{
    return a == b || QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

enum class ReadResult { Done, TooLarge, Failed };

// Reads until the end of the file, expecting its size; a file that grew past
// maxSize since it was looked at is refused all the same.
ReadResult readAll(int fd, qint64 expected, qint64 maxSize, QByteArray& bytes)
{
    bytes.resize(expected + 1);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxSize)
                return ReadResult::TooLarge;
            bytes.resize(qMin(maxSize + 1, 2 * filled));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ReadResult::Failed;
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxSize)
        return ReadResult::TooLarge;
    bytes.resize(filled);
    return ReadResult::Done;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, data, size_t(left));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        data += put;
        left -= put;
    }
    return true;
}

QString fileTypeName(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// True when the file at stamp's path still is the one the stamp describes,
// or is gone.
bool unchangedOnDisk(const FileStamp& stamp)
{
    struct stat status { };
    if (::stat(QFile::encodeName(stamp.path).constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return sameFile(stampOf(stamp.path, status), stamp);
}

// The file a save replaces: the target of a symbolic link, as a save through
// the link has always written.
QByteArray replacedFile(const QString& path)
{
    const QByteArray named = QFile::encodeName(path);
    struct stat status { };
    if (::lstat(named.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return named;
    if (char* resolved = ::realpath(named.constData(), nullptr)) {
        const QByteArray target(resolved);
        std::free(resolved);
        return target;
    }
    // A link to a file that does not exist yet creates it.
    return QFile::encodeName(QFileInfo(path).symLinkTarget());
}

QByteArray parentFolder(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : file.left(qMax<qsizetype>(slash, 1));
}

// A temporary name beside target, short enough for the folder however long
// target's own name is, and never cut inside a character.
QByteArray temporaryTemplate(const QByteArray& target)
{
    const QByteArray folder = parentFolder(target);
    QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    const qsizetype room = (longest > 0 ? longest : NAME_MAX) - qsizetype(sizeof(".XXXXXX") - 1);
    if (name.size() > room) {
        qsizetype cut = qMax<qsizetype>(room, 0);
        while (cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return folder + '/' + name + ".XXXXXX";
}

mode_t modeForNewFile()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Gives the new file the old one's owner, group and mode, as far as this
// process may; a set-user or set-group bit goes last, since changing the
// owner clears it.
void keepOwnerAndMode(int fd, const struct stat* old)
{
    if (!old) {
        ::fchmod(fd, modeForNewFile());
        return;
    }
    if (::fchown(fd, old->st_uid, old->st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old->st_gid);
    ::fchmod(fd, old->st_mode & 07777);
}

// Makes the rename itself survive a crash.
void syncFolder(const QByteArray& target)
{
    const QByteArray folder = parentFolder(target);
    const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

struct Replacement {
    SaveStatus status = SaveStatus::Failed;
    QString reason;
    struct stat written { };
};

Replacement failed(const QString& reason)
{
    Replacement result;
    result.reason = reason;
    return result;
}

// Writes bytes over the file itself: only on the user's word, since an
// interrupted write leaves it incomplete.
Replacement writeInPlace(const QByteArray& target, const QByteArray& bytes)
{
    Descriptor file(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    Replacement result;
    if (file.fd < 0 || !writeAll(file.fd, bytes) || ::ftruncate(file.fd, bytes.size()) != 0
        || ::fsync(file.fd) != 0 || ::fstat(file.fd, &result.written) != 0 || !file.close())
        return failed(systemError());
    result.status = SaveStatus::Saved;
    return result;
}

// Only a folder's refusal of a new file, over a file that may itself be
// written, leaves the user the choice to write in place.
bool onlyInPlace(int folderError, const QByteArray& target, bool targetExists)
{
    const bool folderRefuses = folderError == EACCES || folderError == EPERM || folderError == EROFS;
    return folderRefuses && targetExists && ::access(target.constData(), W_OK) == 0;
}

// The folder's refusal of a new file, told apart from other failures.
Replacement refusedByFolder(int error, const QByteArray& target, const struct stat* old)
{
    if (!onlyInPlace(error, target, old))
        return failed(systemError(error));
    Replacement result;
    result.status = SaveStatus::FolderTakesNoNewFiles;
    return result;
}

Replacement replaceFile(const QByteArray& target, const QByteArray& bytes, bool inPlace)
{
    struct stat oldStatus { };
    const bool existed = ::stat(target.constData(), &oldStatus) == 0;
    if (existed && !S_ISREG(oldStatus.st_mode))
        return failed(QStringLiteral("it is %1").arg(fileTypeName(oldStatus.st_mode)));
    const struct stat* old = existed ? &oldStatus : nullptr;

    QByteArray temporary = temporaryTemplate(target);
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.fd < 0) {
        const int error = errno;
        Replacement refused = refusedByFolder(error, target, old);
        if (refused.status == SaveStatus::FolderTakesNoNewFiles && inPlace)
            return writeInPlace(target, bytes);
        return refused;
    }
    Replacement result;
    // The flush is where a full disk shows when the bytes fit the cache.
    if (!writeAll(file.fd, bytes) || ::fsync(file.fd) != 0) {
        result.reason = systemError();
        ::unlink(temporary.constData());
        return result;
    }
    keepOwnerAndMode(file.fd, old);
    if (!file.close() || ::rename(temporary.constData(), target.constData()) != 0) {
        result.reason = systemError();
        ::unlink(temporary.constData());
        return result;
    }
    // Renaming moves the file's status-change time, so the stamp is taken
    // after it.
    ::stat(target.constData(), &result.written);
    syncFolder(target);
    result.status = SaveStatus::Saved;
    return result;
}

// A name that does not survive the trip to the file system's bytes and back
// would write another file than the one shown; names read from disk hold the
// replacement character where their bytes were not valid.
bool writableName(const QString& path)
{
    return !path.contains(QChar::ReplacementCharacter) && QFile::decodeName(QFile::encodeName(path)) == path;
}

QString folderOf(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

// True when stamp describes the file at path and another program changed it
// since; a stamp of another file, or of none, holds nothing back.
bool changedSinceStamped(const QString& path, const FileStamp& stamp)
{
    return !stamp.path.isEmpty() && samePath(stamp.path, path) && !unchangedOnDisk(stamp);
}

// Whether the folder holding target would refuse the new file a save
// creates, found without creating one.
bool folderRefusesNewFiles(const QByteArray& target)
{
    const QByteArray folder = parentFolder(target);
    if (::access(folder.constData(), W_OK | X_OK) == 0)
        return false;
    struct stat status { };
    return onlyInPlace(errno, target, ::stat(target.constData(), &status) == 0 && S_ISREG(status.st_mode));
}

SaveStatus save(
    const QString& path, const QByteArray& bytes, FileStamp* stamp, SaveConsent consent, Diagnostic* problem)
{
    const auto report = [&](SaveStatus status, const QString& line) {
        fail(problem, path, line);
        return status;
    };
    if (!writableName(path))
        return report(SaveStatus::Failed,
            QStringLiteral("Cannot save %1: the name holds characters that cannot be written in a file name")
                .arg(path));
    const bool ownFile = stamp && (stamp->path.isEmpty() || samePath(stamp->path, path));
    if (ownFile && !consent.overwriteChanged && changedSinceStamped(path, *stamp))
        return report(SaveStatus::ChangedOnDisk,
            QStringLiteral("Cannot save %1: it changed on disk since it was opened").arg(path));

    const Replacement done = replaceFile(replacedFile(path), bytes, stamp && consent.writeInPlace);
    switch (done.status) {
    case SaveStatus::Saved:
        if (ownFile)
            *stamp = stampOf(path, done.written);
        return SaveStatus::Saved;
    case SaveStatus::FolderTakesNoNewFiles:
        return report(done.status,
            QStringLiteral("Cannot save %1: the folder %2 does not take new files")
                .arg(path, folderOf(path)));
    default:
        return report(SaveStatus::Failed, QStringLiteral("Cannot save %1: %2").arg(path, done.reason));
    }
}

} // namespace

bool readWholeFile(
    const QString& path, qint64 maxSize, QByteArray& bytes, Diagnostic* problem, FileStamp* stamp)
{
    bytes.clear();
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; the file's
    // type is checked before anything is read from it.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0)
        return fail(problem, path, QStringLiteral("Cannot open %1: %2").arg(path, systemError()));
    struct stat status { };
    if (::fstat(file.fd, &status) != 0)
        return fail(problem, path, QStringLiteral("Cannot read %1: %2").arg(path, systemError()));
    if (!S_ISREG(status.st_mode))
        return fail(problem, path,
            QStringLiteral("Cannot read %1: it is %2").arg(path, fileTypeName(status.st_mode)));
    const auto tooLarge = [&](qint64 size) {
        return fail(problem, path,
            // One pass over the pattern: the path may hold a "%2" of its own.
            QStringLiteral("Cannot read %1: %2 bytes is more than this kind of file can hold (%3)")
                .arg(path, QString::number(size), QString::number(maxSize)));
    };
    if (status.st_size > maxSize)
        return tooLarge(status.st_size);
    const ReadResult result = readAll(file.fd, status.st_size, maxSize, bytes);
    if (result == ReadResult::Done) {
        if (stamp)
            *stamp = stampOf(path, status);
        return true;
    }
    const QString reason = systemError();
    bytes.clear();
    if (result == ReadResult::TooLarge)
        return tooLarge(maxSize + 1);
    return fail(problem, path, QStringLiteral("Cannot read %1: %2").arg(path, reason));
}

SaveStatus questionBeforeSaving(const QString& path, const FileStamp& stamp)
{
    if (!writableName(path))
        return SaveStatus::Saved;
    if (changedSinceStamped(path, stamp))
        return SaveStatus::ChangedOnDisk;
    if (folderRefusesNewFiles(replacedFile(path)))
        return SaveStatus::FolderTakesNoNewFiles;
    return SaveStatus::Saved;
}

SaveStatus saveGameFile(
    const QString& path, const QByteArray& bytes, FileStamp& stamp, SaveConsent consent, Diagnostic* problem)
{
    return save(path, bytes, &stamp, consent, problem);
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    Diagnostic problem;
    if (save(path, bytes, nullptr, {}, &problem) == SaveStatus::Saved)
        return true;
    if (error)
        *error = problem.line;
    return false;
}

} // namespace arcanum
