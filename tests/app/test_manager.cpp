/*
 * Tests for reading the settings file, for the Manager that lists a game folder's files, and for
 * the yes/no dialog. Every case shares one temporary working directory, so Tomewick.ini is read
 * and written there and what one case stores, later cases read. QtTest runs the slots in their
 * declared order, so defaultsOnFirstStart must stay first: it expects no settings file yet.
 */
#include "ArcanumConstants.h"
#include "GuiSettings.h"
#include "Manager.h"
#include "ModalAnswer.h"
#include "Warnings.h"
#include "YesNoDlg.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates or empties the file and, when permissions are given, sets them; empty permissions keep
// the defaults. A failing QVERIFY here fails the test but returns only from this helper.
void touch(const QString& path, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

// The base directory as written in the settings file of the working directory; an empty string
// when none is stored.
QString storedBaseDir()
{
    return QSettings(QStringLiteral("Tomewick.ini"), QSettings::IniFormat)
        .value(QStringLiteral("Directories/BaseDir"))
        .toString();
}

} // namespace

class TestManager : public QObject {
    Q_OBJECT

    QTemporaryDir workDir;

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void initTestCase()
    {
        // The settings file lives in the working directory the program starts in.
        QVERIFY(workDir.isValid());
        QVERIFY(QDir::setCurrent(workDir.path()));
    }

    void defaultsOnFirstStart()
    {
        // No settings file exists yet, so these are the built-in defaults.
        QCOMPARE(gui::getBaseDir().path(), QStringLiteral("."));
        const QFont font = gui::getGenericFont();
        QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(font.pointSize(), 11);
        QCOMPARE(font.bold(), false);
        QCOMPARE(font.italic(), false);

        arcanum::Manager manager;
        // The default base directory "." comes back as the absolute working directory, and
        // building a Manager writes no settings file.
        QCOMPARE(manager.getBaseDirPath(), QDir::currentPath());
        QVERIFY(manager.scriptFiles.isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("Tomewick.ini")));
    }

    void handWrittenFontIsRead()
    {
        {
            QSettings ini(QStringLiteral("Tomewick.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Font/Family"), QStringLiteral("DejaVu Serif"));
            ini.setValue(QStringLiteral("Font/Height"), 15);
        }
        const QFont font = gui::getGenericFont();
        QCOMPARE(font.family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(font.pointSize(), 15);
    }

    void listingRules()
    {
        QDir base(workDir.path());
        // Makes a directory named like a script, which the listing must leave out.
        QVERIFY(base.mkpath("game/data/scr/x.scr"));
        QVERIFY(base.mkpath("game/data/mes"));
        const QString scr = workDir.path() + "/game/data/scr/";
        touch(scr + "FOO.SCR");
        touch(scr + "b.scr");
        touch(scr + ".z.scr");
        touch(scr + "notes.txt");
        touch(scr + "w.scr", QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // A link to a listed script, which must not be listed again.
        QVERIFY(QFile::link(scr + "b.scr", scr + "y.scr"));
        const QString mes = workDir.path() + "/game/data/mes/";
        for (const char* name : { "c.mes", "a.mes", "B.mes" })
            touch(mes + name);

        arcanum::Manager manager;
        QVERIFY(manager.setBaseDir(workDir.path() + "/game"));
        manager.reloadAll();
        // Sorted without regard to case: "B.mes" falls between "a.mes" and "c.mes".
        QCOMPARE(manager.mesFiles, QStringList({ "a.mes", "B.mes", "c.mes" }));
        // A read-only file is one this user may not write; root may write it.
        QStringList scripts = { "b.scr", "FOO.SCR" };
        if (QFileInfo(scr + "w.scr").isWritable())
            scripts << "w.scr";
        // The directory x.scr, the hidden .z.scr, notes.txt and the link y.scr are all left out.
        QCOMPARE(manager.scriptFiles, scripts);
        QVERIFY(manager.protoFiles.isEmpty()); // missing folder
        QVERIFY(manager.dlgFiles.isEmpty());
    }

    void setBaseDirAcceptsExistingDirectoriesOnly()
    {
        QVERIFY(QDir(workDir.path()).mkpath("rel/game"));
        arcanum::Manager manager;
        // A relative path is accepted and both kept and stored as an absolute one.
        QVERIFY(manager.setBaseDir("rel/game"));
        const QString absolute = workDir.path() + "/rel/game";
        QCOMPARE(manager.getBaseDirPath(), absolute);
        QCOMPARE(storedBaseDir(), absolute);

        // A missing directory and an empty path are both refused and change neither the manager
        // nor the stored value.
        for (const QString& refused : { QStringLiteral("no/such/dir"), QString() }) {
            QVERIFY(!manager.setBaseDir(refused));
            QCOMPARE(manager.getBaseDirPath(), absolute);
            QCOMPARE(storedBaseDir(), absolute);
        }

        // A new manager starts from the stored directory.
        QCOMPARE(arcanum::Manager().getBaseDirPath(), absolute);
    }

    void yesNoDlgAnswers_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("result");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
        // Closing the box with Escape counts as No.
        QTest::newRow("escape") << int(QMessageBox::Escape) << false;
    }

    void yesNoDlgAnswers()
    {
        QFETCH(int, button);
        QFETCH(bool, result);
        testsupport::answerMessageBox(QMessageBox::StandardButton(button));
        QCOMPARE(yesNoDlg("Title", "Question?"), result);
        QCOMPARE(testsupport::lastMessageBoxText(), QStringLiteral("Question?"));
    }

    void yesNoDlgEnterAnswersNo()
    {
        // Return presses the box's default button, which answers No.
        testsupport::answerNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(yesNoDlg("Title", "Question?"), false);
    }
};

QTEST_MAIN(TestManager)
#include "test_manager.moc"
