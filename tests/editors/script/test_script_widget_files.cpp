// What the Script tab tells the user when a file cannot be read whole or
// written: one box in the window with the reason, and what stays of the tab.
#include "Mounts.h"
#include "SaveQuestionTexts.h"
#include "ScrBytes.h"
#include "Script.h"
#include "ScriptWidget.h"
#include "TestFiles.h"
#include "TokensWidget.h"
#include "Warnings.h"
#include "WidgetHelpers.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using arcanum::Script;
using namespace testsupport;

namespace {

// A 64-byte header announcing two lines, followed by two 132-byte records; the data rows below cut
// this at chosen sizes.
QByteArray twoLineScript()
{
    scrbytes::HeaderFields h;
    h.desc = "Two lines";
    h.lineCount = 2;
    return scrbytes::header(h) + scrbytes::busyLine(1, false) + scrbytes::busyLine(2, true);
}

// Loads path into editor, answering every box it shows: their texts.
bool loadAnsweringBoxes(ScriptWidget& editor, const QString& path, QStringList& boxes)
{
    // loaded is captured by reference, so the load's result comes out of the lambda while
    // messageBoxesDuring collects the box texts.
    bool loaded = false;
    boxes = messageBoxesDuring([&] { loaded = editor.loadScript(path); });
    return loaded;
}

} // namespace

class TestScriptWidgetFiles : public QObject {
    Q_OBJECT

private:
    // One folder for all rows; the data functions create files in it that the tests read.
    QTemporaryDir dir;

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void truncatedFileLoadsWithOneBox_data();
    void truncatedFileLoadsWithOneBox();
    void wholeFileShowsNoBox();
    void refusedFileClearsTheTab_data();
    void refusedFileClearsTheTab();
    void saveUnderARegularFileShowsWhy();
    void saveOnAFullDiskKeepsTheOldBytes();
    void readOnlyFolderAsksToWriteInPlace_data();
    void readOnlyFolderAsksToWriteInPlace();
    void changeOnDiskAsksBeforeOverwriting_data();
    void changeOnDiskAsksBeforeOverwriting();

private:
    // Unchecks "RO" and types one letter into the description.
    static void editDescription(ScriptWidget& editor);
    // Clicks Save and gives answer to every question it asks: their texts.
    static QStringList saveAnswering(ScriptWidget& editor, QMessageBox::StandardButton answer);
};

void TestScriptWidgetFiles::truncatedFileLoadsWithOneBox_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rowCount");

    // Two records announced; the rows show what was read, the rest as zeros.
    QTest::newRow("second record missing") << 64 + 132 << 2;
    // 64 + 132 + 68 = 264 bytes: the second record is cut 68 bytes in, and its rows follow what
    // was read.
    QTest::newRow("cut inside a record") << 64 + 200 << 4;
    // 60 bytes is four short of the header, yet two lines are still loaded, as zeros.
    QTest::newRow("cut inside the header") << 60 << 2;
}

void TestScriptWidgetFiles::truncatedFileLoadsWithOneBox()
{
    QFETCH(int, size);
    QFETCH(int, rowCount);

    const QString path = dir.filePath("00031.scr");
    // left(size) cuts the bytes at exactly the size named in the data row, and the message must
    // repeat that number.
    QVERIFY(scrbytes::writeFile(path, twoLineScript().left(size)));
    ScriptWidget editor;
    QStringList boxes;
    QVERIFY(loadAnsweringBoxes(editor, path, boxes));
    QCOMPARE(pendingAnswers(), 0);
    QCOMPARE(boxes.size(), 1);
    const QString text = boxes[0];
    QVERIFY2(text.contains("incomplete") && text.contains("saving writes those zeros"), qPrintable(text));
    QVERIFY2(
        text.contains(path + ": the file ends after " + QString::number(size) + " bytes"), qPrintable(text));

    // Loaded as the format reads a short file, not modified.
    QCOMPARE(editor.findChildren<TokensWidget*>().size(), rowCount);
    // The script keeps the two announced lines however much of them was read.
    QCOMPARE(editor.getScript().lines.size(), std::size_t(2));
    QCOMPARE(child<QLabel>(editor, "labelHeader")->text(), QString("31"));
    // Loading a short file does not count as an edit, even though a save would write the zeros.
    QVERIFY(!editor.isModified());
}

void TestScriptWidgetFiles::wholeFileShowsNoBox()
{
    const QString path = dir.filePath("00032.scr");
    QVERIFY(scrbytes::writeFile(path, twoLineScript()));
    ScriptWidget editor;
    QStringList boxes;
    QVERIFY(loadAnsweringBoxes(editor, path, boxes));
    // A complete file must load without showing any box.
    QCOMPARE(boxes, QStringList());
}

void TestScriptWidgetFiles::refusedFileClearsTheTab_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    scrbytes::HeaderFields damaged;
    // 5000 lines announced over a header with no records after it.
    damaged.lineCount = 5000;
    QVERIFY(scrbytes::writeFile(dir.filePath("00041.scr"), scrbytes::header(damaged)));
    // A folder named like a script file.
    QVERIFY(QDir(dir.path()).mkpath("00042.scr"));
    QVERIFY(makeFifo(dir.filePath("00043.scr")));
    // 1 << 30 is 1073741824 bytes, the number the refusal names.
    QVERIFY(makeSparseFile(dir.filePath("00044.scr"), qint64(1) << 30));
    // Ten whole records under a count whose top bit is set: read as a signed
    // count of no lines, a save would cut them all.
    scrbytes::HeaderFields topBit;
    // Read as unsigned, 0x80000000 is 2147483648, more than the 10 × 132 = 1320 bytes of records
    // that follow.
    topBit.lineCount = std::int32_t(0x80000000u);
    QByteArray tenLines = scrbytes::header(topBit);
    for (int i = 0; i < 10; ++i)
        tenLines += scrbytes::busyLine(i, i % 2 == 1);
    QVERIFY(scrbytes::writeFile(dir.filePath("00045.scr"), tenLines));

    QTest::newRow("line count beyond the file") << "00041.scr"
                                                << "line count 5000 is more than 0 bytes of records can hold";
    QTest::newRow("folder") << "00042.scr"
                            << "it is a folder";
    QTest::newRow("FIFO, without waiting for a writer") << "00043.scr"
                                                        << "it is a FIFO";
    QTest::newRow("1 GiB sparse file") << "00044.scr"
                                       << "1073741824 bytes is more than";
    QTest::newRow("line count with its top bit set")
        << "00045.scr"
        << "line count 2147483648 is more than 1320 bytes of records can hold; not loaded";
}

void TestScriptWidgetFiles::refusedFileClearsTheTab()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    // A good file is loaded first, so the test shows that a refusal clears what was shown before.
    QVERIFY(scrbytes::writeFile(dir.filePath("00040.scr"), twoLineScript()));
    ScriptWidget editor;
    QVERIFY(editor.loadScript(dir.filePath("00040.scr")));

    QStringList boxes;
    QVERIFY(!loadAnsweringBoxes(editor, dir.filePath(name), boxes));
    QCOMPARE(pendingAnswers(), 0);
    QCOMPARE(boxes.size(), 1);
    const QString text = boxes[0];
    QVERIFY2(text.contains(dir.filePath(name)) && text.contains(reason), qPrintable(text));

    // The previous rows are deleted later, so they are flushed before counting.
    flushDeletes();
    QVERIFY(editor.findChildren<TokensWidget*>().isEmpty());
    QCOMPARE(child<QLabel>(editor, "labelHeader")->text(), QString("No script"));
    QCOMPARE(child<QLineEdit>(editor, "editDesc")->text(), QString());
    for (const char* control : { "editDesc", "buttonNewDO", "buttonNewIF", "buttonSave" })
        QVERIFY2(!child<QWidget>(editor, control)->isEnabled(), control);
}

void TestScriptWidgetFiles::saveUnderARegularFileShowsWhy()
{
    // The file is saved inside a subfolder so the folder can be replaced by a regular file before
    // saving.
    QVERIFY(QDir(dir.path()).mkpath("game"));
    const QString path = dir.filePath("game/00050.scr");
    QVERIFY(scrbytes::writeFile(path, twoLineScript()));
    ScriptWidget editor;
    QVERIFY(editor.loadScript(path));
    child<QCheckBox>(editor, "checkReadOnly")->setChecked(false);
    QTest::keyClick(child<QLineEdit>(editor, "editDesc"), Qt::Key_Z);
    // As root no permission stops a write; a regular file where the folder
    // stood does.
    QVERIFY(QDir(dir.filePath("game")).removeRecursively());
    QVERIFY(scrbytes::writeFile(dir.filePath("game"), "a regular file"));

    answerMessageBox(QMessageBox::Yes);
    answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(editor, "buttonSave")->click();
    QCOMPARE(pendingAnswers(), 0);
    const QString text = lastMessageBoxText();
    QVERIFY2(text.startsWith("The script was not saved.\nCannot save " + path + ": "), qPrintable(text));
    QVERIFY(editor.isModified());
    QVERIFY(child<QWidget>(editor, "buttonSave")->isEnabled());
    // The failed save keeps the typed letter in the box.
    QCOMPARE(child<QLineEdit>(editor, "editDesc")->text(), QString("Two linesz"));
    // The regular file standing in the folder's place is not touched.
    QCOMPARE(scrbytes::readFile(dir.filePath("game")), QByteArray("a regular file"));
}

void TestScriptWidgetFiles::saveOnAFullDiskKeepsTheOldBytes()
{
    SmallFilesystem disk;
    TOMEWICK_REQUIRE_MOUNT(disk);
    const QString path = disk.filePath("00051.scr");
    QVERIFY(scrbytes::writeFile(path, twoLineScript()));
    ScriptWidget editor;
    QVERIFY(editor.loadScript(path));
    child<QCheckBox>(editor, "checkReadOnly")->setChecked(false);
    QTest::keyClick(child<QLineEdit>(editor, "editDesc"), Qt::Key_Z);
    // Filling the disk makes the save run out of space after the edit.
    QVERIFY(disk.fill());

    answerMessageBox(QMessageBox::Yes);
    answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(editor, "buttonSave")->click();
    QCOMPARE(pendingAnswers(), 0);
    QVERIFY2(lastMessageBoxText().contains("No space left on device"), qPrintable(lastMessageBoxText()));
    QVERIFY(editor.isModified());
    QVERIFY(child<QWidget>(editor, "buttonSave")->isEnabled());
    // The file on disk still holds its earlier bytes after the failed save.
    QCOMPARE(scrbytes::readFile(path), twoLineScript());
}

void TestScriptWidgetFiles::editDescription(ScriptWidget& editor)
{
    child<QCheckBox>(editor, "checkReadOnly")->setChecked(false);
    QTest::keyClick(child<QLineEdit>(editor, "editDesc"), Qt::Key_Z);
}

QStringList TestScriptWidgetFiles::saveAnswering(ScriptWidget& editor, QMessageBox::StandardButton answer)
{
    // The same answer is given to every box shown during the click, and their texts come back in
    // order.
    return messageBoxesDuring([&editor]() { child<QPushButton>(editor, "buttonSave")->click(); }, answer);
}

void TestScriptWidgetFiles::readOnlyFolderAsksToWriteInPlace_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes writes in place") << QMessageBox::Yes;
    QTest::newRow("No keeps file and edits") << QMessageBox::No;
}

// The Script tab has no Save As, so a folder that takes no new file leaves
// writing in place as the only way to save.
void TestScriptWidgetFiles::readOnlyFolderAsksToWriteInPlace()
{
    QFETCH(QMessageBox::StandardButton, answer);
    ReadOnlyFolder folder("00052.scr", twoLineScript());
    TOMEWICK_REQUIRE_MOUNT(folder);
    ScriptWidget editor;
    QVERIFY(editor.loadScript(folder.filePath()));
    editDescription(editor);

    // The one question of this save, in place of "Overwrite file?".
    QCOMPARE(saveAnswering(editor, answer),
        QStringList { testsupport::inPlaceQuestion(folder.folder(), "00052.scr") });
    // Yes writes the file in place and clears the modified state; No leaves the file and the edits
    // as they were.
    const bool yes = answer == QMessageBox::Yes;
    QCOMPARE(editor.isModified(), !yes);
    QCOMPARE(child<QWidget>(editor, "buttonSave")->isEnabled(), !yes);
    // After Yes the file holds exactly what the script serialises to.
    QCOMPARE(scrbytes::readFile(folder.filePath()), yes ? editor.getScript().toBytes() : twoLineScript());
    QCOMPARE(child<QLineEdit>(editor, "editDesc")->text(), QString("Two linesz"));
}

void TestScriptWidgetFiles::changeOnDiskAsksBeforeOverwriting_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes overwrites") << QMessageBox::Yes;
    QTest::newRow("No keeps the other program's file") << QMessageBox::No;
}

void TestScriptWidgetFiles::changeOnDiskAsksBeforeOverwriting()
{
    QFETCH(QMessageBox::StandardButton, answer);
    const QString path = dir.filePath("00053.scr");
    QVERIFY(scrbytes::writeFile(path, twoLineScript()));
    ScriptWidget editor;
    QVERIFY(editor.loadScript(path));
    editDescription(editor);
    // Another program appends a third record after the load, so the file no longer matches what
    // the editor read.
    const QByteArray theirs = twoLineScript() + scrbytes::busyLine(3, false);
    QVERIFY(scrbytes::writeFile(path, theirs));

    // A file changed since the load brings this question instead of "Overwrite file?".
    QCOMPARE(saveAnswering(editor, answer), QStringList { testsupport::changedOnDiskQuestion(path) });
    const bool yes = answer == QMessageBox::Yes;
    QCOMPARE(editor.isModified(), !yes);
    // No leaves the other program's bytes in place and keeps the edits unsaved.
    QCOMPARE(scrbytes::readFile(path), yes ? editor.getScript().toBytes() : theirs);

    // Once saved, the file is the editor's own again: the next save asks only
    // its usual question.
    if (yes) {
        QTest::keyClick(child<QLineEdit>(editor, "editDesc"), Qt::Key_Y);
        QCOMPARE(saveAnswering(editor, QMessageBox::Yes), QStringList { "Overwrite file?" });
        QVERIFY(!editor.isModified());
        QCOMPARE(scrbytes::readFile(path), editor.getScript().toBytes());
    }
}

QTEST_MAIN(TestScriptWidgetFiles)
#include "test_script_widget_files.moc"
