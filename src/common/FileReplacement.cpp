#include "FileReplacement.h"

#include "PosixFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace arcanum {

namespace {

QByteArray parentFolder(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : file.left(qMax<qsizetype>(slash, 1));
}

QByteArray nameOf(const QByteArray& file)
{
    return file.mid(file.lastIndexOf('/') + 1);
}

// A save killed while its new file has a name leaves that file behind. Such
// names are "." + the whole name of the file + ".tomewick-" + six letters or
// digits: hidden, marked as the editor's own, and tied to the one file they
// replace, so that the next save of that file finds what is left and nothing
// else. A name too long to be repeated whole within the folder's limit is cut
// and followed by "~" and sixteen hexadecimal digits that stand for the whole
// name (the start of its SHA-256): cut alone, it would match the leftovers of
// every file that begins alike, and could match the file itself.
constexpr char TEMPORARY_MARK[] = ".tomewick-";
constexpr qsizetype RANDOM_LETTERS = 6;
constexpr char DIGEST_MARK = '~';
constexpr qsizetype DIGEST_DIGITS = 16;

// target's temporary names up to their random letters, short enough for the
// folder however long target's own name is, and never cut inside a character.
QByteArray temporaryPrefix(const QByteArray& target)
{
    const QByteArray name = nameOf(target);
    const long longest = ::pathconf(parentFolder(target).constData(), _PC_NAME_MAX);
    const qsizetype room
        = (longest > 0 ? longest : NAME_MAX) - 1 - qsizetype(sizeof(TEMPORARY_MARK) - 1) - RANDOM_LETTERS;
    if (name.size() <= room)
        return '.' + name + TEMPORARY_MARK;
    const QByteArray digest
        = QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(DIGEST_DIGITS);
    qsizetype cut = qMax<qsizetype>(room - 1 - DIGEST_DIGITS, 0);
    while (cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80)
        --cut;
    return '.' + name.left(cut) + DIGEST_MARK + digest + TEMPORARY_MARK;
}

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isTemporaryName(const QByteArray& name, const QByteArray& prefix)
{
    return name.size() == prefix.size() + RANDOM_LETTERS && name.startsWith(prefix)
        && std::all_of(name.cend() - RANDOM_LETTERS, name.cend(), isLetterOrDigit);
}

QByteArray randomLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray result(RANDOM_LETTERS, Qt::Uninitialized);
    for (char& letter : result)
        letter = letters[QRandomGenerator::system()->bounded(int(sizeof(letters) - 1))];
    return result;
}

// Gives a new file the first free one of some temporary names: take tries a
// name and returns 0 or the error, and EEXIST moves on to another name.
template <class Take> int takeFreeName(const QByteArray& prefixPath, QByteArray& name, Take take)
{
    int error = EEXIST;
    for (int tries = 0; tries < 100 && error == EEXIST; ++tries) {
        name = prefixPath + randomLetters();
        error = take(name);
    }
    if (error != 0)
        name.clear();
    return error;
}

// A save holds the lock on its new file as long as the file bears a
// temporary name, and the kernel lets go of it when the process dies, however
// it dies: a temporary file nobody holds is one a killed save left. False
// only when another process holds it; a file system without locks lets the
// save go on unlocked, and its files are then never taken for left ones.
bool lockAsOwn(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void removeIfAbandoned(const QByteArray& path)
{
    const Descriptor file(
        ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat opened { };
    // A shared lock tells as well whether a save holds the file, and needs
    // only reading where locks are kept by a server (NFS). A save's new file
    // has no other name than the one the save gave it.
    if (file.fd < 0 || ::fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1
        || ::flock(file.fd, LOCK_SH | LOCK_NB) != 0)
        return;
    // The name is removed while the lock is held, so that a save that created
    // the file but has not locked it yet finds it taken and takes another.
    struct stat named { };
    if (::lstat(path.constData(), &named) == 0 && sameFile(named, opened))
        ::unlink(path.constData());
}

// Removes what earlier saves of target left when they were killed, and
// leaves the new file of a save still under way, in this editor or another,
// and target itself, whatever its name.
void removeAbandoned(const QByteArray& target)
{
    const QByteArray folder = parentFolder(target);
    const QByteArray prefix = temporaryPrefix(target);
    const QByteArray own = nameOf(target);
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return;
    while (const struct dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != own && isTemporaryName(name, prefix))
            removeIfAbandoned(folder + '/' + name);
    }
    ::closedir(listing);
}

// A file without a name, which a killed save cannot leave behind.
int openUnnamed(const QByteArray& folder, Descriptor& file)
{
    file.reset(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (file.fd < 0)
        return errno;
    // Locked before it has a name, so no other save ever sees it unlocked.
    (void)::flock(file.fd, LOCK_EX | LOCK_NB);
    return 0;
}

// The kernel's answers when the folder's file system, or the kernel itself,
// has no unnamed files.
bool noUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

int openNamed(const QByteArray& prefixPath, Descriptor& file, QByteArray& name)
{
    return takeFreeName(prefixPath, name, [&file](const QByteArray& candidate) {
        file.reset(::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
        if (file.fd < 0)
            return errno;
        // Until it is locked, another save may take it for a killed save's
        // file and remove it; then another name is taken.
        struct stat status { };
        if (!lockAsOwn(file.fd) || ::fstat(file.fd, &status) != 0 || status.st_nlink == 0) {
            file.reset(-1);
            return EEXIST;
        }
        return 0;
    });
}

// Names the unnamed file. ENOENT when there is no way to: linking an open
// file needs a capability on older kernels, and the link through /proc needs
// /proc.
int giveName(int fd, const QByteArray& prefixPath, QByteArray& name)
{
    return takeFreeName(prefixPath, name, [fd](const QByteArray& candidate) {
        if (::linkat(fd, "", AT_FDCWD, candidate.constData(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT)
            return errno;
        const QByteArray opened = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, opened.constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        return errno;
    });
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

Replacement failed(const QString& reason)
{
    Replacement result;
    result.reason = reason;
    return result;
}

// The failure of the step just tried; the new file's temporary name, when it
// has one, goes with it.
Replacement discarded(const QByteArray& name)
{
    const QString reason = systemError();
    if (!name.isEmpty())
        ::unlink(name.constData());
    return failed(reason);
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

enum class NewFile { Unnamed, Named };

// Writes bytes into a new file of the kind asked for and renames it over
// target; nothing when the folder cannot give that kind. The new file stays
// open, and so locked, until it has target's name.
std::optional<Replacement> replaceThrough(
    NewFile kind, const QByteArray& target, const QByteArray& bytes, const struct stat* old)
{
    const QByteArray prefixPath = parentFolder(target) + '/' + temporaryPrefix(target);
    Descriptor file;
    QByteArray name;
    const int error = kind == NewFile::Unnamed ? openUnnamed(parentFolder(target), file)
                                               : openNamed(prefixPath, file, name);
    if (kind == NewFile::Unnamed && noUnnamedFiles(error))
        return std::nullopt;
    if (error != 0)
        return refusedByFolder(error, target, old);
    // The flush is where a full disk shows when the bytes fit the cache.
    if (!writeAll(file.fd, bytes) || ::fsync(file.fd) != 0)
        return discarded(name);
    keepOwnerAndMode(file.fd, old);
    // Renaming over the last name of the old file frees its blocks in the
    // rename itself, which on tmpfs takes longer than the rest of the naming:
    // held open, the old file is freed after the temporary name is gone.
    const Descriptor oldFile(
        old ? ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) : -1);
    if (name.isEmpty()) {
        const int naming = giveName(file.fd, prefixPath, name);
        if (naming == ENOENT)
            return std::nullopt;
        if (naming != 0)
            return failed(systemError(naming));
    }
    if (::rename(name.constData(), target.constData()) != 0)
        return discarded(name);
    Replacement result;
    // Renaming moves the file's status-change time, so the stamp is taken
    // after it.
    ::stat(target.constData(), &result.written);
    syncFolder(target);
    result.status = SaveStatus::Saved;
    return result;
}

} // namespace

ReplacedFile replacedFile(const QString& path)
{
    const QByteArray named = QFile::encodeName(path);
    struct stat status { };
    if (::lstat(named.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return { named };
    if (char* resolved = ::realpath(named.constData(), nullptr)) {
        const QByteArray target(resolved);
        std::free(resolved);
        return { target };
    }
    // A loop of links, or a link through a folder that cannot be searched,
    // names no file a save could write.
    if (errno != ENOENT)
        return { {}, errno };
    return { QFile::encodeName(QFileInfo(path).symLinkTarget()) };
}

Replacement replaceFile(const QByteArray& target, const QByteArray& bytes, bool inPlace)
{
    struct stat oldStatus { };
    const bool existed = ::stat(target.constData(), &oldStatus) == 0;
    if (existed && !S_ISREG(oldStatus.st_mode))
        return failed(QStringLiteral("it is %1").arg(fileTypeName(oldStatus.st_mode)));
    const struct stat* old = existed ? &oldStatus : nullptr;

    removeAbandoned(target);
    std::optional<Replacement> done = replaceThrough(NewFile::Unnamed, target, bytes, old);
    if (!done)
        done = replaceThrough(NewFile::Named, target, bytes, old);
    if (done->status == SaveStatus::FolderTakesNoNewFiles && inPlace)
        return writeInPlace(target, bytes);
    return *done;
}

bool folderRefusesNewFiles(const QByteArray& target)
{
    const QByteArray folder = parentFolder(target);
    if (::access(folder.constData(), W_OK | X_OK) == 0)
        return false;
    struct stat status { };
    return onlyInPlace(errno, target, ::stat(target.constData(), &status) == 0 && S_ISREG(status.st_mode));
}

} // namespace arcanum
