#pragma once

#include "WholeFile.h"

#include <QByteArray>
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

// Puts bytes in target's place whole or not at all, keeping the old file's
// owner, group and mode. Where the folder takes no new file, it answers
// FolderTakesNoNewFiles, or with inPlace writes over target itself.
Replacement replaceFile(const QByteArray& target, const QByteArray& bytes, bool inPlace);

// Whether replaceFile would answer FolderTakesNoNewFiles, found without
// creating anything.
bool folderRefusesNewFiles(const QByteArray& target);

} // namespace arcanum
