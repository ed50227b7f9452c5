#include "WholeFile.h"

#include "FileReplacement.h"
#include "PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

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
// since; a stamp of another file, or of none, holds nothing back. now is the
// file at path, or null where there is none after a look that failed with
// lookError: a file that vanished is simply written.
bool changedSinceStamped(const QString& path, const FileStamp& stamp, const struct stat* now, int lookError)
{
    if (stamp.path.isEmpty() || !samePath(stamp.path, path))
        return false;
    if (!now)
        return lookError != ENOENT && lookError != ENOTDIR;
    return !sameFile(stampOf(stamp.path, *now), stamp);
}

// The line of a save that stopped at status, naming path.
QString stopped(SaveStatus status, const QString& path, const QString& reason)
{
    switch (status) {
    case SaveStatus::ChangedOnDisk:
        return QStringLiteral("Cannot save %1: it changed on disk since it was opened").arg(path);
    case SaveStatus::FolderTakesNoNewFiles:
        return QStringLiteral("Cannot save %1: the folder %2 does not take new files")
            .arg(path, folderOf(path));
    case SaveStatus::OnlyOwnerMayReplace:
        return QStringLiteral("Cannot save %1: only its owner may replace it in the folder %2")
            .arg(path, folderOf(path));
    default:
        return QStringLiteral("Cannot save %1: %2").arg(path, reason);
    }
}

SaveStatus save(
    const QString& path, const QByteArray& bytes, FileStamp* stamp, SaveConsent consent, Diagnostic* problem)
{
    const auto report = [&](SaveStatus status, const QString& reason = QString()) {
        fail(problem, path, stopped(status, path, reason));
        return status;
    };
    if (!writableName(path))
        return report(SaveStatus::Failed,
            QStringLiteral("the name holds characters that cannot be written in a file name"));
    const ReplacedFile target = replacedFile(path);
    if (target.error != 0)
        return report(SaveStatus::Failed, systemError(target.error));
    // A save that checks the file first holds it from the check to the
    // rename, so that two editors saving it at once cannot both pass the
    // check; a one-off write checks nothing and waits for no one.
    HeldFile old(target.file, stamp ? HeldFile::Locked : HeldFile::Unlocked);
    if (!old.refusal().isEmpty())
        return report(SaveStatus::Failed, old.refusal());
    if (stamp && !consent.overwriteChanged
        && changedSinceStamped(path, *stamp, old.status(), old.lookError()))
        return report(SaveStatus::ChangedOnDisk);

    Replacement done = replaceFile(old, bytes);
    // Only the in-place questions come back from the replacement.
    if (consented(done.status, consent))
        done = old.writeInPlace(bytes);
    if (done.status != SaveStatus::Saved)
        return report(done.status, done.reason);
    if (stamp && (stamp->path.isEmpty() || samePath(stamp->path, path)))
        *stamp = stampOf(path, done.written);
    return SaveStatus::Saved;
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
    struct stat now { };
    const bool exists = ::stat(QFile::encodeName(path).constData(), &now) == 0;
    if (changedSinceStamped(path, stamp, exists ? &now : nullptr, exists ? 0 : errno))
        return SaveStatus::ChangedOnDisk;
    // A path that names no file is refused by the save itself, with its reason.
    const ReplacedFile target = replacedFile(path);
    return target.error == 0 ? foreseenReplacement(target.file) : SaveStatus::Saved;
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
