#pragma once

#include "WholeFile.h"

#include <QString>

#include <functional>

class QWidget;

// Runs a save of a game file, asking the user when the file on disk calls for
// it: one another program changed since the editor read or wrote it, or one
// whose folder takes no new file, so that it can only be overwritten in
// place. save is called again with the consent given. Returns what the last
// call returned; a question answered No returns its own status, and then
// nothing was written and the caller keeps its edits and says no more.
arcanum::SaveStatus saveAsking(
    const QString& path, const std::function<arcanum::SaveStatus(arcanum::SaveConsent)>& save);

// Asks where to save a copy of the open file, starting in its folder with its
// name. A name typed without an extension gets extension (without the dot)
// before the chooser checks whether that file exists. Empty when cancelled.
QString chooseSavePath(QWidget* parent, const QString& caption, const QString& openFile,
    const QString& filter, const QString& extension);
