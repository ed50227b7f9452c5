#pragma once

#include <QDir>
#include <QFont>

// The settings file "Tomewick.ini" in the working directory at start.
namespace gui {

// The stored base directory, or "." when none is stored.
QDir getBaseDir();

// Stores the directory's absolute path as the base directory.
void setBaseDir(const QDir& dir);

// The main window's font: "Font/Family" at "Font/Height" points.
QFont getGenericFont();

} // namespace gui
