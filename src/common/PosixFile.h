#pragma once

#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

// What the whole-file read and the save share below Qt: they work on file
// descriptors, so that each step's own error is the one the user is told.
namespace arcanum {

inline QString systemError(int number = errno)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1)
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

    // Holds another descriptor, closing the one held before.
    void reset(int other)
    {
        if (fd >= 0)
            ::close(fd);
        fd = other;
    }

    int fd;
};

inline QString fileTypeName(mode_t mode)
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

} // namespace arcanum
