// Scripts chosen in the main window's list that cannot be read whole: the
// Script tab says so in one box in the window, naming the file. Choosing
// another script asks first only when a save would change the one shown.
#include "MainWindow.h"
#include "ModalAnswer.h"
#include "ScrBytes.h"
#include "ScriptWidget.h"
#include "TestFiles.h"
#include "Typing.h"
#include "Warnings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// A header announcing lineCount line records, followed by records empty ones.
QByteArray script(qint32 lineCount, int records, const char* desc)
{
    scrbytes::HeaderFields h;
    h.desc = desc;
    h.lineCount = lineCount;
    return scrbytes::header(h) + scrbytes::line({}, {}).repeated(records);
}

using Steps = std::function<void(MainWindow&)>;

// Replaces what the one number box of the Script tab shows by text, as typed.
void typeNumber(MainWindow& window, const char* text)
{
    auto* number = window.findChild<ScriptWidget*>()->findChild<QSpinBox*>();
    QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(number, text);
}

void typeDescription(MainWindow& window, const QList<Qt::Key>& keys)
{
    auto* desc = window.findChild<QLineEdit*>("editDesc");
    QTest::keyClick(desc, Qt::Key_End);
    for (Qt::Key key : keys)
        QTest::keyClick(desc, key);
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestMainWindowScript : public QObject {
    Q_OBJECT

    QTemporaryDir workDir;
    QString game;

    // Chooses the script in the list, answering the box it shows.
    int choose(MainWindow& window, const QString& name)
    {
        testsupport::MessageBoxCounter counter;
        testsupport::answerMessageBox(QMessageBox::Ok);
        auto* list = window.findChild<QListWidget*>("listScripts");
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
        return counter.count;
    }

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void initTestCase()
    {
        QVERIFY(workDir.isValid());
        QVERIFY(QDir::setCurrent(workDir.path()));
        game = workDir.path() + "/game";
        QVERIFY(QDir().mkpath(game + "/data/scr"));
        QVERIFY(testsupport::writeFile(game + "/data/scr/00004.scr", script(2, 2, "Whole")));
        QVERIFY(testsupport::writeFile(game + "/data/scr/00005.scr", script(3, 2, "Cut short")));
        QVERIFY(testsupport::writeFile(game + "/data/scr/00006.scr", script(100000, 1, "Damaged")));
        // IF it is daytime THEN dialog 16 ELSE do nothing.
        scrbytes::HeaderFields h;
        h.desc = "Dialog";
        h.lineCount = 1;
        scrbytes::StatementFields dialog { 4, { 3 }, { 16 } };
        QVERIFY(testsupport::writeFile(
            game + "/data/scr/00007.scr", scrbytes::header(h) + scrbytes::line({ 1, {}, {} }, dialog)));
        QSettings(QStringLiteral("Tomewick.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Directories/BaseDir"), game);
    }

    void truncatedScriptOpensWithOneBox()
    {
        MainWindow window;
        QCOMPARE(choose(window, "00005.scr"), 1);
        QCOMPARE(testsupport::pendingAnswers(), 0);
        const QString text = testsupport::lastMessageBoxText();
        QVERIFY2(
            text.contains(game + "/data/scr/00005.scr: the file ends after 328 bytes"), qPrintable(text));
        QCOMPARE(window.findChild<QLabel*>("labelHeader")->text(), QStringLiteral("5"));
        QCOMPARE(window.findChild<QLineEdit*>("editDesc")->text(), QStringLiteral("Cut short"));
    }

    void refusedScriptClearsTheTab()
    {
        MainWindow window;
        testsupport::MessageBoxCounter none;
        window.findChild<QListWidget*>("listScripts")->setCurrentRow(0); // 00004.scr, read whole
        QCOMPARE(none.count, 0);
        QCOMPARE(window.findChild<QLabel*>("labelHeader")->text(), QStringLiteral("4"));

        QCOMPARE(choose(window, "00006.scr"), 1);
        QCOMPARE(testsupport::pendingAnswers(), 0);
        const QString text = testsupport::lastMessageBoxText();
        QVERIFY2(text.contains(game + "/data/scr/00006.scr: line count 100000"), qPrintable(text));
        QCOMPARE(window.findChild<QLabel*>("labelHeader")->text(), QStringLiteral("No script"));
        QCOMPARE(window.findChild<QLineEdit*>("editDesc")->text(), QString());
        QVERIFY(!window.findChild<QWidget*>("buttonSave")->isEnabled());
    }

    void anotherScriptAsksOnlyWhenASaveWouldChangeIt_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<bool>("asks");

        QTest::newRow("THEN dialog 16 set to 17 and back") << Steps([](MainWindow& window) {
            typeNumber(window, "17");
            typeNumber(window, "16");
        }) << false;
        QTest::newRow("description typed and erased") << Steps([](MainWindow& window) {
            typeDescription(window, { Qt::Key_X, Qt::Key_Backspace });
        }) << false;
        QTest::newRow("THEN dialog 16 set to 17")
            << Steps([](MainWindow& window) { typeNumber(window, "17"); }) << true;
        QTest::newRow("description typed")
            << Steps([](MainWindow& window) { typeDescription(window, { Qt::Key_X }); }) << true;
    }

    // The user edits the script shown, maybe takes the edit back, and chooses
    // another script: asked first only when the edit still stands; No keeps
    // the script and its edit.
    void anotherScriptAsksOnlyWhenASaveWouldChangeIt()
    {
        QFETCH(Steps, steps);
        QFETCH(bool, asks);

        MainWindow window;
        auto* list = window.findChild<QListWidget*>("listScripts");
        list->setCurrentItem(list->findItems("00007.scr", Qt::MatchExactly).value(0));
        auto* tab = window.findChild<ScriptWidget*>();
        tab->findChild<QCheckBox*>("checkReadOnly")->setChecked(false);
        QSignalSpy flips(tab, &EditorTab::modifiedChanged);
        steps(window);
        QVERIFY(!flips.isEmpty()); // the edit did count while it stood
        QCOMPARE(tab->isModified(), asks);

        testsupport::MessageBoxCounter counter;
        if (asks)
            testsupport::answerMessageBox(QMessageBox::No);
        list->setCurrentItem(list->findItems("00004.scr", Qt::MatchExactly).value(0));
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QCOMPARE(counter.count, asks ? 1 : 0);
        if (asks)
            QCOMPARE(testsupport::lastMessageBoxText(),
                QStringLiteral("You have unsaved changes. Really load a new file?"));
        QCOMPARE(window.findChild<QLabel*>("labelHeader")->text(), QString(asks ? "7" : "4"));
    }

    // A character the description cannot hold is told in the status bar
    // until the next edit the box takes, or the next script.
    void refusedCharacterIsToldInTheStatusBar()
    {
        MainWindow window;
        auto* list = window.findChild<QListWidget*>("listScripts");
        list->setCurrentItem(list->findItems("00004.scr", Qt::MatchExactly).value(0));
        auto* desc = window.findChild<QLineEdit*>("editDesc");
        QStatusBar* status = window.statusBar();
        const QString why
            = QString::fromUtf8("The description cannot hold \"\u042f\": a script file stores it "
                                "in 8-bit (Latin-1) characters only.");

        QTest::keyClick(desc, Qt::Key_End);
        testsupport::typeText(desc, QString::fromUtf8("\u042f"));
        QCOMPARE(desc->text(), QString("Whole"));
        QCOMPARE(status->currentMessage(), why);
        testsupport::typeText(desc, "!");
        QCOMPARE(status->currentMessage(), QString());

        testsupport::typeText(desc, QString::fromUtf8("\u042f"));
        QCOMPARE(status->currentMessage(), why);
        testsupport::answerMessageBox(QMessageBox::Yes); // the "!" typed goes
        list->setCurrentItem(list->findItems("00007.scr", Qt::MatchExactly).value(0));
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QCOMPARE(window.findChild<QLabel*>("labelHeader")->text(), QString("7"));
        QCOMPARE(status->currentMessage(), QString());
    }
};

QTEST_MAIN(TestMainWindowScript)
#include "test_mainwindow_script.moc"
