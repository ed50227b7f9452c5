#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arcanum {

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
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

    const int fd;
};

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

} // namespace

bool readWholeFile(const QString& path, qint64 maxSize, QByteArray& bytes, QString* error)
{
    bytes.clear();
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; the file's
    // type is checked before anything is read from it.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0)
        return fail(error, QStringLiteral("Cannot open %1: %2").arg(path, systemError()));
    struct stat status { };
    if (::fstat(file.fd, &status) != 0)
        return fail(error, QStringLiteral("Cannot read %1: %2").arg(path, systemError()));
    if (!S_ISREG(status.st_mode))
        return fail(
            error, QStringLiteral("Cannot read %1: it is %2").arg(path, fileTypeName(status.st_mode)));
    const auto tooLarge = [&](qint64 size) {
        return fail(error,
            QStringLiteral("Cannot read %1: %2 bytes is more than this kind of file can hold (%3)")
                .arg(path)
                .arg(size)
                .arg(maxSize));
    };
    if (status.st_size > maxSize)
        return tooLarge(status.st_size);
    const ReadResult result = readAll(file.fd, status.st_size, maxSize, bytes);
    if (result == ReadResult::Done)
        return true;
    const QString reason = systemError();
    bytes.clear();
    if (result == ReadResult::TooLarge)
        return tooLarge(maxSize + 1);
    return fail(error, QStringLiteral("Cannot read %1: %2").arg(path, reason));
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // Writing in place would leave a partial file behind a crash or a full
    // disk; a folder that cannot take a new file is refused instead.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (QFileInfo(folder).isDir() && !QFileInfo(folder).isWritable())
            return fail(error,
                QStringLiteral("Cannot save %1: the folder %2 does not take new files; use Save As to save "
                               "elsewhere")
                    .arg(path, QDir::toNativeSeparators(folder)));
        return fail(error, QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
    }
    // commit() does not notice that its own last flush failed (a full disk),
    // so the flush is checked first.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        return fail(error, QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace arcanum
