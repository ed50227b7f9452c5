#pragma once

#include <QDir>
#include <QStringList>

namespace arcanum {

// The game's base directory and the game files of each kind found below it.
// The lists hold bare file names; they change only through the reload
// functions, so after setBaseDir they still list the old directory.
class Manager {
public:
    Manager();

    // Absolute, cleaned path of the base directory.
    QString getBaseDirPath() const;

    // Switches to path if it names an existing directory and stores it in the
    // settings; otherwise changes nothing and returns false.
    bool setBaseDir(const QString& path);

    // Replaces out with the names of the regular files in the sub-folder that
    // the user may read and write and that match one of the filters.
    void findFiles(const QString& subFolder, const QStringList& nameFilters, QStringList& out) const;
    void findFiles(const QString& subFolder, const QString& nameFilter, QStringList& out) const;

    void reloadScr();
    void reloadMes();
    void reloadRules();
    void reloadSemes();
    void reloadOemes();
    void reloadProtos();
    void reloadDlg();
    void reloadAll();

    QStringList scriptFiles;
    QStringList mesFiles;
    QStringList rulesFiles;
    QStringList semesFiles;
    QStringList oemesFiles;
    QStringList dlgFiles;
    QStringList protoFiles;
    QDir baseDir;
};

} // namespace arcanum
