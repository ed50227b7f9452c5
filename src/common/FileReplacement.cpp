#include "FileReplacement.h"

#include "PosixFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <optional>
#include <thread>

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

Replacement inPlaceQuestion(SaveStatus question)
{
    Replacement result;
    result.status = question;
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
Replacement refusedByFolder(int error, const HeldFile& old)
{
    if (!onlyInPlace(error, old.path(), old.status() != nullptr))
        return failed(systemError(error));
    return inPlaceQuestion(SaveStatus::FolderTakesNoNewFiles);
}

bool stickyFolder(const QByteArray& target)
{
    struct stat folder { };
    return ::stat(parentFolder(target).constData(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0;
}

// In a folder with the sticky bit only the owner of a file, or of the
// folder, may replace or remove it; another user who may write the file can
// still write it in place.
Replacement refusedRename(int error, const HeldFile& old)
{
    const bool ownersOnly = (error == EPERM || error == EACCES) && old.status() && stickyFolder(old.path());
    if (!ownersOnly || ::access(old.path().constData(), W_OK) != 0)
        return failed(systemError(error));
    return inPlaceQuestion(SaveStatus::OnlyOwnerMayReplace);
}

enum class NewFile { Unnamed, Named };

// Writes bytes into a new file of the kind asked for and renames it over
// old; nothing when the folder cannot give that kind. The new file stays
// open, and so locked, until it has old's name.
std::optional<Replacement> replaceThrough(NewFile kind, const HeldFile& old, const QByteArray& bytes)
{
    const QByteArray& target = old.path();
    const QByteArray prefixPath = parentFolder(target) + '/' + temporaryPrefix(target);
    Descriptor file;
    QByteArray name;
    const int error = kind == NewFile::Unnamed ? openUnnamed(parentFolder(target), file)
                                               : openNamed(prefixPath, file, name);
    if (kind == NewFile::Unnamed && noUnnamedFiles(error))
        return std::nullopt;
    if (error != 0)
        return refusedByFolder(error, old);
    // The flush is where a full disk shows when the bytes fit the cache.
    if (!writeAll(file.fd, bytes) || ::fsync(file.fd) != 0)
        return discarded(name);
    keepOwnerAndMode(file.fd, old.status());
    if (name.isEmpty()) {
        const int naming = giveName(file.fd, prefixPath, name);
        if (naming == ENOENT)
            return std::nullopt;
        if (naming != 0)
            return failed(systemError(naming));
    }
    if (::rename(name.constData(), target.constData()) != 0) {
        const int refused = errno;
        ::unlink(name.constData());
        return refusedRename(refused, old);
    }
    Replacement result;
    // Renaming moves the file's status-change time, so the stamp is taken
    // after it.
    ::stat(target.constData(), &result.written);
    syncFolder(target);
    result.status = SaveStatus::Saved;
    return result;
}

// How long a save waits for another one of the same file. A save holds the
// lock only while it writes and flushes, a fraction of a second even for the
// game's largest files; a lock held longer is another program's, and the
// user is told rather than left before a window that does not answer.
constexpr std::chrono::seconds LOCK_WAIT { 5 };

} // namespace

HeldFile::HeldFile(const QByteArray& target, Lock lock)
    : target(target)
{
    const QDeadlineTimer deadline(LOCK_WAIT);
    while (look() && lock == Locked) {
        if (!waitForLock(deadline))
            return;
        if (stillAtTarget())
            return;
        // The save this one waited for has put its new file in the old one's
        // place: this one looks at, and locks, that new file.
        if (deadline.hasExpired()) {
            refused = QStringLiteral("other programs kept replacing it for more than %1 seconds")
                          .arg(LOCK_WAIT.count());
            return;
        }
    }
}

// Opens the file at target, for writing where it may be written (the
// in-place write needs that, and so do locks that a server keeps); true when
// there is a regular file to hold. Anything else is left to the save, which
// refuses it with its reason.
bool HeldFile::look()
{
    file.reset(-1);
    exists = ::stat(target.constData(), &found) == 0;
    lookFailure = exists ? 0 : errno;
    if (!exists || !S_ISREG(found.st_mode))
        return false;
    const int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    file.reset(::open(target.constData(), O_RDWR | flags));
    openedToWrite = file.fd >= 0;
    writeFailure = openedToWrite ? 0 : errno;
    // Only locks a server keeps need more than reading.
    if (!openedToWrite)
        file.reset(::open(target.constData(), O_RDONLY | flags));
    return file.fd >= 0 && ::fstat(file.fd, &found) == 0;
}

// False when the save must not go on. A file system without locks lets it go
// on unlocked, as before there were locks.
bool HeldFile::waitForLock(const QDeadlineTimer& deadline)
{
    std::chrono::milliseconds pause(1);
    for (;;) {
        if (::flock(file.fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        if (deadline.hasExpired()) {
            refused = QStringLiteral("another program has kept it locked for more than %1 seconds")
                          .arg(LOCK_WAIT.count());
            return false;
        }
        std::this_thread::sleep_for(std::min(pause, std::chrono::milliseconds(deadline.remainingTime())));
        pause = std::min(2 * pause, std::chrono::milliseconds(50));
    }
}

// The lock is on the file that was at target when it was opened; a save that
// held it meanwhile may have put another file in its place.
bool HeldFile::stillAtTarget()
{
    struct stat named { };
    return ::fstat(file.fd, &found) == 0 && ::stat(target.constData(), &named) == 0 && sameFile(named, found);
}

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

Replacement replaceFile(const HeldFile& old, const QByteArray& bytes)
{
    if (old.status() && !S_ISREG(old.status()->st_mode))
        return failed(QStringLiteral("it is %1").arg(fileTypeName(old.status()->st_mode)));
    removeAbandoned(old.path());
    std::optional<Replacement> done = replaceThrough(NewFile::Unnamed, old, bytes);
    if (!done)
        done = replaceThrough(NewFile::Named, old, bytes);
    return *done;
}

Replacement HeldFile::writeInPlace(const QByteArray& bytes)
{
    if (file.fd < 0 || !openedToWrite)
        return failed(systemError(writeFailure));
    Replacement result;
    if (::lseek(file.fd, 0, SEEK_SET) != 0 || !writeAll(file.fd, bytes)
        || ::ftruncate(file.fd, bytes.size()) != 0 || ::fsync(file.fd) != 0
        || ::fstat(file.fd, &result.written) != 0 || !file.close())
        return failed(systemError());
    result.status = SaveStatus::Saved;
    return result;
}

SaveStatus foreseenReplacement(const QByteArray& target)
{
    struct stat file { };
    const bool exists = ::stat(target.constData(), &file) == 0 && S_ISREG(file.st_mode);
    const QByteArray folder = parentFolder(target);
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return onlyInPlace(errno, target, exists) ? SaveStatus::FolderTakesNoNewFiles : SaveStatus::Saved;
    struct stat folderStatus { };
    const uid_t user = ::geteuid();
    // Root, like the owner of the file or of the folder, may replace it.
    const bool ownersOnly = exists && ::stat(folder.constData(), &folderStatus) == 0
        && (folderStatus.st_mode & S_ISVTX) != 0 && user != 0 && user != file.st_uid
        && user != folderStatus.st_uid;
    return ownersOnly && ::access(target.constData(), W_OK) == 0 ? SaveStatus::OnlyOwnerMayReplace
                                                                 : SaveStatus::Saved;
}

} // namespace arcanum
