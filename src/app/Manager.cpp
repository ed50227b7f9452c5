/*
 * Tracks the game's base directory and, for each kind of game file, the bare file names found in
 * its fixed sub-folder. The directory starts as gui::getBaseDir() gives it, and setBaseDir
 * switches it and passes it on to gui::setBaseDir. Each reload function clears one list and has
 * findFiles fill it from one sub-folder with one extension; reloadAll runs all seven.
 */
#include "Manager.h"

#include "ArcanumConstants.h"
#include "GuiSettings.h"

namespace arcanum {

Manager::Manager()
    : baseDir(gui::getBaseDir())
{
}

QString Manager::getBaseDirPath() const
{
    // Absolute and cleaned, so redundant separators and dot segments do not show in the path.
    return QDir::cleanPath(baseDir.absolutePath());
}

bool Manager::setBaseDir(const QString& path)
{
    // Kept because setPath below changes baseDir before the existence check, and a refused path
    // must be undone.
    const QString previous = getBaseDirPath();
    baseDir.setPath(QDir::toNativeSeparators(path));
    // QDir("") means the working directory, but an empty path is what a
    // cancelled directory chooser returns: it names no directory.
    if (!path.isEmpty() && baseDir.exists()) {
        gui::setBaseDir(baseDir);
        return true;
    }
    baseDir.setPath(previous);
    return false;
}

void Manager::findFiles(const QString& subFolder, const QStringList& nameFilters, QStringList& out) const
{
    // The sub-folder names already end in a slash; a missing sub-folder yields an empty list.
    QDir dir(baseDir.path() + "/" + subFolder);
    dir.setFilter(QDir::Files | QDir::NoSymLinks | QDir::Readable | QDir::Writable);
    out = dir.entryList(nameFilters);
}

void Manager::findFiles(const QString& subFolder, const QString& nameFilter, QStringList& out) const
{
    findFiles(subFolder, QStringList { nameFilter }, out);
}

void Manager::reloadScr()
{
    scriptFiles.clear();
    findFiles(SCRIPTS_DIR, QStringLiteral("*.scr"), scriptFiles);
}

void Manager::reloadMes()
{
    mesFiles.clear();
    findFiles(MES_DIR, QStringLiteral("*.mes"), mesFiles);
}

void Manager::reloadRules()
{
    rulesFiles.clear();
    // Rules, semes and oemes files all use .mes and differ only in their folder.
    findFiles(RULES_DIR, QStringLiteral("*.mes"), rulesFiles);
}

void Manager::reloadSemes()
{
    semesFiles.clear();
    findFiles(SEMES_DIR, QStringLiteral("*.mes"), semesFiles);
}

void Manager::reloadOemes()
{
    oemesFiles.clear();
    findFiles(OEMES_DIR, QStringLiteral("*.mes"), oemesFiles);
}

void Manager::reloadProtos()
{
    protoFiles.clear();
    findFiles(PROTO_DIR, QStringLiteral("*.pro"), protoFiles);
}

void Manager::reloadDlg()
{
    dlgFiles.clear();
    findFiles(DLG_DIR, QStringLiteral("*.dlg"), dlgFiles);
}

void Manager::reloadAll()
{
    reloadScr();
    reloadMes();
    reloadRules();
    reloadSemes();
    reloadOemes();
    reloadProtos();
    reloadDlg();
}

} // namespace arcanum
