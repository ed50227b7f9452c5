#pragma once

#include "MainWindow.h"
#include "ModalAnswer.h"
#include "TestFiles.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <functional>

// Game folders for the main window to work on, and the steps of the options
// dialog that point it at one.
namespace gamefolder {

const QString DISCARD_QUESTION = QStringLiteral("You have unsaved changes. Really load a new file?");

// Makes root the base directory of the next main window.
inline void useAsBaseDir(const QString& root)
{
    QSettings(QStringLiteral("Tomewick.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("Directories/BaseDir"), root);
}

// Lays out a small game directory holding the given files (paths below it).
inline void makeGame(const QString& root, const QStringList& files)
{
    for (const QString& file : files) {
        QVERIFY(QDir(root).mkpath(QFileInfo(file).path()));
        QVERIFY(testsupport::writeFile(root + "/" + file, QByteArray()));
    }
}

// Copies files of the sample game (paths below its data folder) into root,
// each under the name paired with it, and makes root the base directory.
inline QString makeGameFrom(const QString& root, const QList<std::pair<QString, QString>>& files)
{
    const QString sample = QStringLiteral(TOMEWICK_SAMPLE_DIR "/data/");
    for (const auto& [from, to] : files) {
        QDir(root).mkpath("data/" + QFileInfo(to).path());
        QFile::copy(sample + from, root + "/data/" + to);
    }
    useAsBaseDir(root);
    return root;
}

// A game folder holding two sample files of each kind the lists show.
inline QString makeSampleGame(const QString& root)
{
    QList<std::pair<QString, QString>> files;
    for (const char* file : { "scr/00001.scr", "scr/00002.scr", "mes/sample_messages.mes",
             "mes/sample_names.mes", "proto/006101 - Weapon.pro", "proto/008040 - Armor.pro" })
        files.append(std::pair<QString, QString>(file, file));
    return makeGameFrom(root, files);
}

inline QStringList listed(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

inline void clickButton(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(which)->click();
}

// Opens Configure and runs steps inside the options dialog.
inline void configure(MainWindow& window, const std::function<void(QDialog*)>& steps)
{
    testsupport::answerNextModal([steps](QWidget* modal) { steps(qobject_cast<QDialog*>(modal)); });
    window.findChild<QAction*>("actionConfigure")->trigger();
    QCOMPARE(testsupport::pendingAnswers(), 0);
}

} // namespace gamefolder
