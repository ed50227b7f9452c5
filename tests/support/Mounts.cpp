/*
 * Mounts small or read-only file systems inside temporary folders so that tests can make writes
 * fail, and undoes the mounts when the objects go. Each constructor records a reason instead of
 * failing outright, and callers check isMounted() before use. Without root, SmallFilesystem gives
 * up, while ReadOnlyFolder falls back to folder permissions.
 */
#include "Mounts.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

namespace {

QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

// Reads errno, so it must run straight after the failing call; without root it names that instead.
QString notMounted(const char* what)
{
    if (::geteuid() != 0)
        return QStringLiteral("mounting a file system needs root");
    return QStringLiteral("%1 failed: %2")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

SmallFilesystem::SmallFilesystem(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    // Stops before mount() when not root or when the temporary folder is missing; size= caps the
    // tmpfs, at 65536 bytes by default.
    mounted = ::geteuid() == 0 && dir.isValid()
        && ::mount("tmpfs", local(dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    if (!mounted)
        reason = notMounted("mounting a tmpfs");
}

SmallFilesystem::~SmallFilesystem()
{
    // A lazy detach unmounts even while a file is still open, and it runs before QTemporaryDir
    // removes the folder, which is plain again by then.
    if (mounted)
        ::umount2(local(dir.path()).constData(), MNT_DETACH);
}

bool SmallFilesystem::fill()
{
    QFile filler(filePath(QStringLiteral("filler")));
    // Unbuffered, so each write reaches the file system at once and its result shows what fitted.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) { }
    // The last partial block may still have fitted a few bytes at a time.
    while (filler.write("x", 1) == 1) { }
    return true;
}

ReadOnlyFolder::ReadOnlyFolder(const QString& fileName, const QByteArray& contents)
    : name(fileName)
{
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString target = folder();
    if (!dir.isValid() || !QDir().mkpath(source) || !QDir().mkpath(target)) {
        reason = QStringLiteral("no temporary folder");
        return;
    }
    QFile file(source + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        reason = QStringLiteral("could not write the file");
        return;
    }
    file.close();
    if (::geteuid() != 0) {
        // Without root, permissions are enough.
        QFile::copy(file.fileName(), filePath());
        // Read and search only, so no file can be added; the copy keeps its own write permission.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        mounts = 3;
        return;
    }
    const QByteArray src = local(source), dst = local(target);
    if (::mount(src.constData(), dst.constData(), nullptr, MS_BIND, nullptr) != 0) {
        reason = notMounted("bind mount");
        return;
    }
    ++mounts;
    // The read-only flag applies to this bind mount alone, not to source.
    if (::mount(nullptr, dst.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        reason = notMounted("read-only remount");
        return;
    }
    ++mounts;
    if (::mount(local(file.fileName()).constData(), local(filePath()).constData(), nullptr, MS_BIND, nullptr)
        != 0) {
        reason = notMounted("bind mount of the file");
        return;
    }
    ++mounts;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (::geteuid() != 0) {
        QFile::setPermissions(
            folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return;
    }
    // The file's mount goes first, since it lies inside the folder's mount.
    if (mounts >= 3)
        ::umount2(local(filePath()).constData(), MNT_DETACH);
    if (mounts >= 1)
        ::umount2(local(folder()).constData(), MNT_DETACH);
}

QString ReadOnlyFolder::folder() const
{
    return dir.filePath(QStringLiteral("readonly"));
}

QString ReadOnlyFolder::filePath() const
{
    return folder() + QLatin1Char('/') + name;
}

} // namespace testsupport
