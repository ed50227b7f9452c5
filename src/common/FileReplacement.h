#pragma once

#include "PosixFile.h"
#include "WholeFile.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <sys/stat.h>

// The part of a save below its questions: which file a path names, and how
// new bytes take its place. Only the save step in WholeFile.cpp uses it.
namespace arcanum {

// The file a save through a path replaces, or the error that keeps the path
// from naming one.
struct ReplacedFile {
    QByteArray file;
    int error = 0;
};

// Follows a symbolic link to the file it points to, as a save through the
// link has always written; a link to a file that does not exist yet names
// that file, so that the save creates it.
ReplacedFile replacedFile(const QString& path);

struct Replacement {
    SaveStatus status = SaveStatus::Failed;
    QString reason;
    struct stat written { };
};

// The file found at a save's target, held open until the save ends, so that
// its blocks are freed after the new file has taken its name, not in the
// rename itself, which on tmpfs would keep the temporary name in the folder
// while they are freed. A save that looks at the file before replacing it holds it locked
// as well (an advisory lock, which only the editor's saves take), so that
// another editor's save of the same file waits from its own look to its own
// replacement and then sees this one's new file: a look and a replacement
// are one step against other editors.
class HeldFile {
public:
    enum Lock { Unlocked, Locked };

    // Waits a few seconds at most for another save of target to let go.
    HeldFile(const QByteArray& target, Lock lock);

    const QByteArray& path() const { return target; }
    // The file at target, or null where there is none or it cannot be looked
    // at (lookError() then says why).
    const struct stat* status() const { return exists ? &found : nullptr; }
    int lookError() const { return lookFailure; }
    // Why the save must not go on, or empty: the file was kept locked, or
    // kept being replaced, for longer than a save takes.
    QString refusal() const { return refused; }

    // Writes bytes over the held file itself, which only the user's consent
    // allows: an interrupted write leaves it incomplete.
    Replacement writeInPlace(const QByteArray& bytes);

private:
    bool look();
    bool waitForLock(const QDeadlineTimer& deadline);
    bool stillAtTarget();

    QByteArray target;
    Descriptor file;
    struct stat found { };
    bool exists = false;
    bool openedToWrite = false;
    int lookFailure = 0;
    int writeFailure = 0;
    QString refused;
};

// Puts bytes in old's place whole or not at all, keeping the old file's
// owner, group and mode. Where only writing over the file itself could save
// it (the folder takes no new file, or lets only the file's owner replace
// it), it answers that question's status and leaves the file as it was.
Replacement replaceFile(const HeldFile& old, const QByteArray& bytes);

// The status replaceFile would answer, as far as it can be found without
// creating anything: one of the in-place questions, or Saved.
SaveStatus foreseenReplacement(const QByteArray& target);

} // namespace arcanum
