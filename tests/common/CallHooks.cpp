/*
 * Replaces open, write, fsync, fchown, fchmod, flock, linkat, rename, unlink and close for the
 * whole executable. While armed, each hook counts its call and may end or pause the process at the
 * planned call number, or fail the call as the plan's missing features say. Otherwise it hands the
 * call to the next definition found by dlsym(RTLD_NEXT). arm() copies the plan and restarts the
 * count, disarm() stops counting and refusing, and calls() reads back the recorded names. The
 * plan, the count and the names are plain globals that every hook shares, with no locking.
 */
#include "CallHooks.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

callhooks::Plan plan;
bool armed = false;
// Filled inside the hooks, so without allocating.
std::array<const char*, 4096> made {};
// Keeps rising past the 4096 slots of made, so a stop can fall on any call, but calls() can name
// only the first 4096.
int count = 0;

// The C library's own function, which each hook passes its call on to.
template <class Function> Function* next(const char* name)
{
    // RTLD_NEXT skips this executable's own definition of the name, so a hook never ends up
    // calling itself.
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

void pauseHere()
{
    // Resolved directly rather than through the write hook, so the pause byte is neither counted
    // nor paused on.
    static auto* const write = next<ssize_t(int, const void*, size_t)>("write");
    char byte = 0;
    // If the signalling byte cannot be written, nothing waits and the call goes on at once.
    if (write(plan.pauseSignal, &byte, 1) == 1)
        (void)::read(plan.pauseResume, &byte, 1);
}

// Counts the call; true when the plan ends the process here. A pause happens
// here, and the call goes on after it.
bool killedAt(const char* name)
{
    if (!armed)
        return false;
    if (count < int(made.size()))
        made[count] = name;
    // With stopAt 0 this never matches, because count is at least 1 after the increment; with
    // stopAt 3 the third counted call stops.
    if (++count != plan.stopAt)
        return false;
    if (plan.how == callhooks::Stop::Kill)
        return true;
    pauseHere();
    return false;
}

// _exit is reached only if raise returns, and it keeps the noreturn promise.
[[noreturn]] void kill()
{
    ::raise(SIGKILL);
    ::_exit(127);
}

} // namespace

namespace callhooks {

void arm(const Plan& chosen)
{
    plan = chosen;
    // made is not cleared, because calls() reads only the first count entries.
    count = 0;
    armed = true;
}

void disarm()
{
    armed = false;
}

QStringList calls()
{
    QStringList names;
    for (int i = 0; i < qMin(count, int(made.size())); ++i)
        names << QLatin1String(made[i]);
    return names;
}

} // namespace callhooks

// Declared as the C library declares them, noexcept where its headers say so,
// or the compiler refuses the second declaration.
extern "C" {

int open(const char* path, int flags, ...)
{
    static auto* const pass = next<int(const char*, int, ...)>("open");
    mode_t mode = 0;
    // O_TMPFILE spans more than one bit, O_DIRECTORY among them, so the whole mask is compared.
    // The third argument is read only in these two cases, because only then does a caller pass
    // one.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list more;
        va_start(more, flags);
        mode = va_arg(more, mode_t);
        va_end(more);
    }
    // The call is counted, and may be killed, before the refusal below, so a refused open still
    // has a number of its own.
    if (killedAt("open"))
        kill();
    if (armed && plan.noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return pass(path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t size)
{
    static auto* const pass = next<ssize_t(int, const void*, size_t)>("write");
    if (killedAt("write")) {
        (void)pass(fd, data, size / 2);
        kill();
    }
    return pass(fd, data, size);
}

int fsync(int fd)
{
    static auto* const pass = next<int(int)>("fsync");
    if (killedAt("fsync"))
        kill();
    return pass(fd);
}

int fchown(int fd, uid_t owner, gid_t group) __THROW
{
    static auto* const pass = next<int(int, uid_t, gid_t)>("fchown");
    if (killedAt("fchown"))
        kill();
    return pass(fd, owner, group);
}

int fchmod(int fd, mode_t mode) __THROW
{
    static auto* const pass = next<int(int, mode_t)>("fchmod");
    if (killedAt("fchmod"))
        kill();
    return pass(fd, mode);
}

int flock(int fd, int operation) __THROW
{
    static auto* const pass = next<int(int, int)>("flock");
    if (killedAt("flock"))
        kill();
    return pass(fd, operation);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) __THROW
{
    static auto* const pass = next<int(int, const char*, int, const char*, int)>("linkat");
    if (killedAt("linkat"))
        kill();
    // AT_EMPTY_PATH makes linkat link the file already open as fromFolder, so from is empty here
    // and fails the /proc test below.
    const bool openFile = (flags & AT_EMPTY_PATH) != 0;
    const bool throughProc = std::strncmp(from, "/proc/", 6) == 0;
    if (armed && ((plan.noLinkingOpenFiles && openFile) || (plan.noProc && throughProc))) {
        errno = ENOENT;
        return -1;
    }
    return pass(fromFolder, from, toFolder, to, flags);
}

int rename(const char* from, const char* to) __THROW
{
    static auto* const pass = next<int(const char*, const char*)>("rename");
    if (killedAt("rename"))
        kill();
    return pass(from, to);
}

int unlink(const char* path) __THROW
{
    static auto* const pass = next<int(const char*)>("unlink");
    if (killedAt("unlink"))
        kill();
    return pass(path);
}

int close(int fd)
{
    static auto* const pass = next<int(int)>("close");
    if (killedAt("close"))
        kill();
    return pass(fd);
}

} // extern "C"
