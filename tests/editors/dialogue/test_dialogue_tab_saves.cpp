// Save as in the Dialogue tab and the file on disk: a file another program
// changed since it was opened, a folder that takes no new file, and the
// choosers that start at the file the tab holds.
#include "DialogueTabTest.h"
#include "Mounts.h"
#include "SaveQuestionTexts.h"

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QSignalSpy>

using testsupport::child;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QByteArray SAMPLE = "{10}{Hello}{}{}{}{}{}\r\n"
                          "\t{11}{A}{}{4}{}{20}{}\r\n"
                          "{20}{Bye}{}{}{}{}{}\r\n"
                          "\r\n";

// SAMPLE with "Now " typed before the text of PC line 11.
QByteArray edited(QByteArray bytes = SAMPLE)
{
    return bytes.replace("{11}{A}", "{11}{Now A}");
}

} // namespace

class TestDialogueTabSaves : public DialogueTabTest {
    Q_OBJECT

private slots:
    void init() { startTab(); }
    void cleanup()
    {
        QCOMPARE(testsupport::pendingAnswers(), 0);
        stopTab();
    }
    void fileChangedOnDiskIsNotOverwrittenUnasked_data();
    void fileChangedOnDiskIsNotOverwrittenUnasked();
    void folderThatTakesNoNewFileAsksToWriteInPlace_data();
    void folderThatTakesNoNewFileAsksToWriteInPlace();
    void saveAsStartsAtTheOpenFileAndAddsDlg_data();
    void saveAsStartsAtTheOpenFileAndAddsDlg();
    void choosersStartAtTheFileTheTabHolds_data();
    void choosersStartAtTheFileTheTabHolds();

private:
    // Opens path and types "Now " before the text of PC line 11.
    void openAndEdit(const QString& path)
    {
        QTest::ignoreMessage(QtDebugMsg, "No next line number");
        open(path);
        openLine("treePC", 11);
        auto* text = child<QPlainTextEdit>(*tab, "text");
        text->moveCursor(QTextCursor::Start);
        QTest::keyClicks(text, "Now ");
        QVERIFY(tab->isModified());
    }
};

void TestDialogueTabSaves::fileChangedOnDiskIsNotOverwrittenUnasked_data()
{
    QTest::addColumn<bool>("ontoTheOpenFile");
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    QTest::newRow("Yes overwrites") << true << QMessageBox::Yes;
    QTest::newRow("No keeps the other program's file and the edits") << true << QMessageBox::No;
    QTest::newRow("another name asks nothing") << false << QMessageBox::No;
}

// The open file, changed by another program, is replaced only when the user
// says so; once saved it is the tab's own again.
void TestDialogueTabSaves::fileChangedOnDiskIsNotOverwrittenUnasked()
{
    QFETCH(bool, ontoTheOpenFile);
    QFETCH(QMessageBox::StandardButton, answer);

    const QString path = file("sample.dlg", SAMPLE);
    openAndEdit(path);
    const QByteArray theirs = SAMPLE + "\t{21}{Theirs}{}{4}{}{0}{}\r\n";
    QVERIFY(writeFile(path, theirs));

    const QString target = ontoTheOpenFile ? path : dir->filePath("copy.dlg");
    const QStringList asked = messageBoxesDuring([this, target] { saveAs(target); }, answer);
    const bool written = !ontoTheOpenFile || answer == QMessageBox::Yes;
    QCOMPARE(
        asked, ontoTheOpenFile ? QStringList { testsupport::changedOnDiskQuestion(path) } : QStringList());
    QCOMPARE(readFile(target), written ? edited() : theirs);
    QCOMPARE(tab->isModified(), !written);
    QCOMPARE(tab->dialogueFile()->pcLines[0]->text, QString("Now A"));
    if (!ontoTheOpenFile)
        QCOMPARE(readFile(path), theirs);
    if (!written)
        return;

    // Read back after the save: the next Save as onto it asks only whether
    // to replace it.
    openLine("treePC", 11);
    QTest::keyClicks(child<QPlainTextEdit>(*tab, "text"), "So ");
    QCOMPARE(messageBoxesDuring([this, target] { saveAs(target); }, QMessageBox::Yes),
        QStringList { testsupport::replaceQuestion(target) });
    QCOMPARE(readFile(target), edited().replace("{Now A}", "{So Now A}"));
    QVERIFY(!tab->isModified());
}

void TestDialogueTabSaves::folderThatTakesNoNewFileAsksToWriteInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    QTest::newRow("Yes writes in place") << "shop.dlg" << QMessageBox::Yes;
    QTest::newRow("No keeps the file and the edits") << "shop.dlg" << QMessageBox::No;
    QTest::newRow("a new name there cannot be saved") << "other.dlg" << QMessageBox::Ok;
}

// Save as is the tab's only save: where the folder takes no new file the
// open file can still be overwritten in place, once the user agrees to the
// risk. No message points to an action the tab does not have.
void TestDialogueTabSaves::folderThatTakesNoNewFileAsksToWriteInPlace()
{
    QFETCH(QString, name);
    QFETCH(QMessageBox::StandardButton, answer);

    testsupport::ReadOnlyFolder folder("shop.dlg", SAMPLE);
    TOMEWICK_REQUIRE_MOUNT(folder);
    openAndEdit(folder.filePath());

    const QString target = folder.folder() + "/" + name;
    const bool inPlace = name == "shop.dlg";
    if (!inPlace)
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("^Cannot save " + QRegularExpression::escape(target) + ": "));
    const QStringList shown = messageBoxesDuring([this, target] { saveAs(target); }, answer);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(!shown[0].contains("Save As", Qt::CaseInsensitive), qPrintable(shown[0]));
    if (inPlace)
        QCOMPARE(shown[0], testsupport::inPlaceQuestion(folder.folder(), "shop.dlg"));
    else
        QVERIFY2(shown[0].startsWith(QString("Could not save %1.\nCannot save %1: ").arg(target)),
            qPrintable(shown[0]));

    const bool written = inPlace && answer == QMessageBox::Yes;
    QCOMPARE(readFile(folder.filePath()), written ? edited() : SAMPLE);
    QVERIFY(!QFile::exists(folder.folder() + "/other.dlg"));
    QCOMPARE(tab->isModified(), !written);
    QCOMPARE(tab->dialogueFile()->pcLines[0]->text, QString("Now A"));
}

void TestDialogueTabSaves::saveAsStartsAtTheOpenFileAndAddsDlg_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");

    QTest::newRow("no extension typed") << "shop_copy"
                                        << "shop_copy.dlg";
    QTest::newRow("own extension kept") << "shop_copy.txt"
                                        << "shop_copy.txt";
}

// The chooser opens in the open file's folder with its name; a name typed
// without an extension is saved as a .dlg file.
void TestDialogueTabSaves::saveAsStartsAtTheOpenFileAndAddsDlg()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);

    QTest::ignoreMessage(QtDebugMsg, "No next line number");
    open(file("shop.dlg", SAMPLE));
    testsupport::ChooserStart start;
    testsupport::answerFileDialog(typed, &start);
    QCOMPARE(messageBoxesDuring([this] { QTest::mouseClick(button("buttonSaveAs"), Qt::LeftButton); }),
        QStringList());
    QCOMPARE(start.folder, QDir(dir->path()).absolutePath());
    QCOMPARE(start.name, QString("shop.dlg"));
    QCOMPARE(readFile(dir->filePath(saved)), SAMPLE);
    QCOMPARE(currentFileName(), saved);
}

void TestDialogueTabSaves::choosersStartAtTheFileTheTabHolds_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("savedAsCopy");
    QTest::addColumn<QByteArray>("chooser");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");

    // Before any file there is nothing beside which to look: cancelled.
    QTest::newRow("Open before any file: the start folder")
        << false << false << QByteArray("buttonOpenFile") << QString() << QString() << QString();
    QTest::newRow("Open: the open file") << true << false << QByteArray("buttonOpenFile") << QString()
                                         << QString("shop.dlg") << QString("other.dlg");
    QTest::newRow("Open after Save as: the copy")
        << true << true << QByteArray("buttonOpenFile") << QString("copies") << QString("copy.dlg")
        << QString("other.dlg");
    QTest::newRow("Save as after Save as: the copy")
        << true << true << QByteArray("buttonSaveAs") << QString("copies") << QString("copy.dlg")
        << QString("again.dlg");
}

// Open starts where Save as does: at the file the tab holds, which after
// Save as is the copy, so that a bare name typed there is the file beside
// it. Every name the tab shows is the copy's.
void TestDialogueTabSaves::choosersStartAtTheFileTheTabHolds()
{
    QFETCH(bool, opened);
    QFETCH(bool, savedAsCopy);
    QFETCH(QByteArray, chooser);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, typed);

    QVERIFY(QDir(dir->path()).mkdir("copies"));
    const QByteArray other = "{1}{Other}{}{}{}{}{}\r\n\r\n";
    file("other.dlg", other);
    file("copies/other.dlg", other);
    if (opened) {
        QTest::ignoreMessage(QtDebugMsg, "No next line number");
        open(file("shop.dlg", SAMPLE));
    }
    if (savedAsCopy) {
        QSignalSpy held(tab.get(), &DialogueEditWidget::heldFileChanged);
        const QString copy = dir->filePath("copies/copy.dlg");
        QCOMPARE(messageBoxesDuring([this, copy] { saveAs(copy); }), QStringList());
        QCOMPARE(held.size(), 1);
        QCOMPARE(held[0][0].toString(), copy);
        QCOMPARE(currentFileName(), QString("copy.dlg"));
        QCOMPARE(tab->dialogueFile()->file->fileName(), copy);
    }

    const QString startFolder = opened ? QDir(dir->filePath(folder)).absolutePath() : QDir::currentPath();
    testsupport::ChooserStart start;
    testsupport::answerFileDialog(typed, &start);
    QCOMPARE(messageBoxesDuring([this, chooser] { QTest::mouseClick(button(chooser), Qt::LeftButton); }),
        QStringList());
    QCOMPARE(start.folder, startFolder);
    QCOMPARE(start.name, name);
    if (!opened) {
        QVERIFY(!tab->dialogueFile());
        return;
    }
    const QString typedPath = startFolder + "/" + typed;
    QCOMPARE(tab->dialogueFile()->file->fileName(), typedPath);
    QCOMPARE(currentFileName(), typed);
    QCOMPARE(readFile(typedPath), chooser == "buttonSaveAs" ? SAMPLE : other);
}

QTEST_MAIN(TestDialogueTabSaves)
#include "test_dialogue_tab_saves.moc"
