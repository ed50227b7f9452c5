// Scripts chosen in the main window's list that cannot be read whole: the
// Script tab says so in one box in the window, naming the file.
#include "MainWindow.h"
#include "ModalAnswer.h"
#include "ScrBytes.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A header announcing lineCount line records, followed by records empty ones.
QByteArray script(qint32 lineCount, int records, const char* desc)
{
    scrbytes::HeaderFields h;
    h.desc = desc;
    h.lineCount = lineCount;
    return scrbytes::header(h) + scrbytes::line({}, {}).repeated(records);
}

} // namespace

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
};

QTEST_MAIN(TestMainWindowScript)
#include "test_mainwindow_script.moc"
