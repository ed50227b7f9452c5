#pragma once

#include <QStringList>

// Stops a process at a chosen call into the C library, as a kill -9 or a
// crash would stop a save at that moment, and makes a file system look as if
// it lacked what a save prefers. The executable that links CallHooks.cpp
// defines open, write, fsync, fchown, fchmod, flock, linkat, rename, unlink
// and close itself: every caller in it, the code under test and Qt alike,
// goes through them, and they pass each call on to the C library.
namespace callhooks {

enum class Stop {
    // SIGKILL before the call; in a write, after half of its bytes.
    Kill,
    // Tells pauseSignal by writing one byte, then waits for one byte on
    // pauseResume before the call goes on.
    Pause,
};

struct Plan {
    // Counted from 1 over the calls made since arm(); 0 never stops.
    int stopAt = 0;
    Stop how = Stop::Kill;
    int pauseSignal = -1;
    int pauseResume = -1;
    // A file system without unnamed files: open(O_TMPFILE) fails with EOPNOTSUPP.
    bool noUnnamedFiles = false;
    // An older kernel, for a process without the capability: linking an open
    // file by linkat(AT_EMPTY_PATH) fails with ENOENT.
    bool noLinkingOpenFiles = false;
    // No /proc: a link through /proc/self/fd fails with ENOENT.
    bool noProc = false;
};

// Counts and follows plan from now on.
void arm(const Plan& plan);
// Passes every call on untouched again.
void disarm();
// The calls made since arm() and before disarm(), by name.
QStringList calls();

} // namespace callhooks
