#pragma once

#include "WholeFile.h"

#include <QString>

#include <functional>

class QWidget;

// The one way every tab's Save and Save As end, so that a save asks the user
// at most once and every tab reports a failure alike.

// A question asked before a file is written; one without text asks nothing.
struct SaveQuestion {
    QString title;
    QString text;
};

// What a failed save shows: a box with this title and heading, in which %1
// (where it stands) is the path, followed by the line that names the file and
// the system's reason.
struct SaveFailure {
    QString title;
    QString heading;
};

// Writes the tab's bytes to path with the consent given; fills the
// diagnostic on anything but Saved.
using SaveFunction = std::function<arcanum::SaveStatus(arcanum::SaveConsent, arcanum::Diagnostic*)>;

// Saves to path, asking one question first: the one the file on disk calls
// for, when another program changed it since stamp was taken or its folder
// takes no new file so that it can only be overwritten in place; otherwise
// question, when it has a text. Should the file on disk change between the
// question and the save, its own question follows. A failure is shown with
// the system's reason. True once the file holds the bytes; after a No or a
// failure nothing was written and the tab keeps its edits.
bool saveAsking(QWidget* parent, const QString& path, const arcanum::FileStamp& stamp,
    const SaveQuestion& question, const SaveFailure& failure, const SaveFunction& save);

// The question of a Save over the file a tab holds.
SaveQuestion overwriteQuestion();

// Where a Save As starts and what it offers: the chooser's caption and
// filter, the open file (its folder and name are where the chooser starts)
// and the extension, without the dot, that a name typed without one gets.
struct SaveAsChoice {
    QString caption;
    QString openFile;
    QString filter;
    QString extension;
};

using SaveToFunction
    = std::function<arcanum::SaveStatus(const QString& path, arcanum::SaveConsent, arcanum::Diagnostic*)>;

// Save As: asks where, then saves there as saveAsking does. The chooser does
// not ask about a file that exists: that question comes after it, as the
// general one, so that a more specific question about the file can take its
// place. The path saved to; empty when cancelled, answered No or failed.
QString saveAsAsking(QWidget* parent, const SaveAsChoice& choice, const arcanum::FileStamp& stamp,
    const SaveFailure& failure, const SaveToFunction& save);

// Asks where to save a copy of the open file, as saveAsAsking does, without
// asking about a file that exists. Empty when cancelled.
QString chooseSavePath(QWidget* parent, const SaveAsChoice& choice);
