#pragma once

#include "Diagnostic.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Every reader and writer of game files goes through these steps, so that
// each file is opened, refused and replaced the same way.
namespace arcanum {

// The largest file each reader takes, far above any file of the game, so that
// a wrong or hostile file is refused before it is read.
constexpr qint64 MAX_TEXT_FILE_SIZE = 64 * 1024 * 1024; // .mes, .dlg
constexpr qint64 MAX_SCRIPT_FILE_SIZE = 16 * 1024 * 1024; // .scr
constexpr qint64 MAX_PROTO_FILE_SIZE = 16 * 1024 * 1024; // .pro
constexpr qint64 MAX_ART_FILE_SIZE = 256 * 1024 * 1024; // .art
constexpr qint64 MAX_PALETTE_FILE_SIZE = 16 * 1024 * 1024; // .vxp

// What the editor last knew of a game file it read or wrote, enough to tell
// before a save replaces it whether another program changed it since. A
// model keeps one per file it holds; the read and save steps fill it in.
// Besides size and modification time it keeps the time of the file's last
// status change, which every write moves and no program can set back: a
// rewrite that restores the modification time is caught without reading the
// file again or keeping a digest of it.
struct FileStamp {
    // The file as it was named when read or written; empty while nothing is
    // known, and then no save is held back.
    QString path;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 statusChangedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
};

// Reads the whole regular file at path. A directory, FIFO, device or socket,
// and a file larger than maxSize, are refused before a byte is read, and
// opening never waits for a writer. On failure bytes is empty and problem
// (when given) names path with one line. stamp (when given) then describes
// the bytes read.
bool readWholeFile(const QString& path, qint64 maxSize, QByteArray& bytes, Diagnostic* problem = nullptr,
    FileStamp* stamp = nullptr);

// How a save of a game file ended. The questions are the user's to answer:
// the save is tried again with their consent, or not at all.
enum class SaveStatus {
    Saved,
    // The file changed on disk since the stamp was taken; nothing written.
    ChangedOnDisk,
    // The folder takes no new file, so the file could only be overwritten in
    // place, which a crash or a full disk can leave incomplete.
    FolderTakesNoNewFiles,
    // The folder (one with the sticky bit, as /tmp) lets only the file's owner
    // replace it, though this user may write it: again only in place.
    OnlyOwnerMayReplace,
    Failed,
};

// What the user agreed to after being asked.
struct SaveConsent {
    bool overwriteChanged = false;
    bool writeInPlace = false;
};

// What a Yes to the question a status stands for consents to; null for a
// status that asks nothing. The one list of the questions a save may stop
// at: a new one is a status and a line here, and its text where the tabs ask.
constexpr bool SaveConsent::*consentAskedBy(SaveStatus status)
{
    switch (status) {
    case SaveStatus::ChangedOnDisk:
        return &SaveConsent::overwriteChanged;
    case SaveStatus::FolderTakesNoNewFiles:
    case SaveStatus::OnlyOwnerMayReplace:
        return &SaveConsent::writeInPlace;
    default:
        return nullptr;
    }
}

// True for a save held back for the user's answer: with no one to ask, it
// is a failure like any other.
constexpr bool isQuestion(SaveStatus status)
{
    return consentAskedBy(status) != nullptr;
}

// True when consent already answers status's question with Yes.
constexpr bool consented(SaveStatus status, const SaveConsent& consent)
{
    const bool SaveConsent::*given = consentAskedBy(status);
    return given && consent.*given;
}

// Saves one of the game's files (.mes, .dlg, .scr, .pro, .art, .vxp) that
// the editor read into stamp, replacing the file at path or leaving it
// exactly as it was: the bytes go to a new file beside it, which is renamed
// over it only when every write and the final flush succeeded. The new file
// has no name until just before the rename where the file system allows it;
// else what a killed save leaves is removed by the next save of the file,
// which removes nothing else. The file keeps its owner and group (where this
// process may set them) and its whole mode; a symbolic link is followed (a
// loop of links is refused), a hard link is not kept. When stamp names path
// and the file there no longer matches it, or the file could only be
// overwritten in place, nothing is written unless consent says so. From that
// look to the rename (or the write in place) the file is locked against
// other editors' saves, so that of two editors saving it at once the later
// finds it changed; a lock another program keeps for more than a few seconds
// fails the save. A file that vanished meanwhile is simply written. After a
// save, a stamp that named path, or nothing, describes the new file; one
// naming another file stays as it is, for a model that saves a copy and
// keeps its own file. On Failed, and on the questions, problem (when given)
// names path with one line that names it too and gives the reason.
SaveStatus saveGameFile(const QString& path, const QByteArray& bytes, FileStamp& stamp,
    SaveConsent consent = {}, Diagnostic* problem = nullptr);

// The question a saveGameFile of path would stop at, found without writing
// anything: one of the questions, or Saved when it would ask none. An editor
// asks it in place of a more general question of its own, so that one save
// asks the user once.
SaveStatus questionBeforeSaving(const QString& path, const FileStamp& stamp);

// Writes a file the user asked for once, such as an exported image, the same
// safe way, but without a stamp to check, without waiting for another
// editor's save, and never in place: where only that would do, it fails. Its
// callers put the line among texts of their own, so it comes as text alone.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace arcanum
