/*
 * Drives the dialogue editor tab through DialogueTabTest: each case starts a fresh tab, opens a
 * dialogue file written to a scratch directory, and works the PC and NPC trees, the line editors
 * and Save As with simulated clicks and keys. messageBoxesDuring answers every message box with a
 * given button and returns the texts, so each case states exactly which questions or errors must
 * appear. The checks cover how an edited line goes back into the file's lists on the next tree
 * click or on save, when the tab counts as modified, byte-exact round trips of SAMPLE, failed
 * loads and saves, and where keyboard focus goes after long rows are scrolled.
 */
#include "DialogueTabTest.h"
#include "DialogueTestsWidget.h"
#include "Mounts.h"
#include "RealData.h"
#include "ScrolledForms.h"
#include "WholeControls.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBox>

#include <algorithm>

using arcanum::DialogueFileNew;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// NPC lines 10 and 20, PC lines 11 and 12 answering line 10, and PC lines
// 20 and 25 after the last NPC line.
const QByteArray SAMPLE = "{10}{Hello}{}{}{}{}{}\r\n"
                          "\t{11}{A}{}{4}{}{20}{}\r\n"
                          "\t{12}{B}{}{4}{}{0}{}\r\n"
                          "{20}{Bye}{}{}{}{}{}\r\n"
                          "\t{20}{C}{}{4}{}{0}{}\r\n"
                          "\t{25}{D}{}{4}{}{0}{}\r\n"
                          "\r\n";

// The only question shown when a file is opened over unsaved changes, compared as the whole list
// of texts messageBoxesDuring returns.
const QStringList LOAD_QUESTION { "You have unsaved changes. Really load a new file?" };

// Columns 0 and 1 of a tree item: in the PC tree a line's number and the NPC line it leads to, in
// the NPC tree a number or response label and a PC line number.
QStringList itemTexts(const QTreeWidgetItem* item)
{
    return { item->text(0), item->text(1) };
}

// Reads only top-level items, in tree order; NPC response children are checked separately.
QList<QStringList> topLevelTexts(const QTreeWidget* tree)
{
    QList<QStringList> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << itemTexts(tree->topLevelItem(i));
    return out;
}

// Numbers of the loaded file's PC lines in list order, used to check that an edit is put back in
// its sorted place.
QStringList pcNumbers(const DialogueFileNew* file)
{
    QStringList out;
    for (const auto& line : file->pcLines)
        out << QString::number(line->number);
    return out;
}

} // namespace

class TestDialogueTab : public DialogueTabTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openingFillsBothTrees();
    void cancelledChooserChangesNothing();
    void editIsPutIntoTheSortedListOnTheNextClick();
    void npcEditIsPutBackAndResponsesOpenTheirLines();
    void lineNumbersThatNameNoLineOpenNothing();
    void outOfOrderLinesAreFound();
    void saveAsWritesTheFileAndReadsItBack();
    void saveAsPutsTheOpenLineIntoTheFile_data();
    void saveAsPutsTheOpenLineIntoTheFile();
    void answeringNoKeepsTheOpenFile();
    void nothingToAskOnceTheLineIsAsInTheFile_data();
    void nothingToAskOnceTheLineIsAsInTheFile();
    void failedLoadIsReportedAndClearsTheTab();
    void failedSaveIsShownAndKeepsTheEdits();
    void saveOntoAFullDiskKeepsTheOldFile();
    void clickOutsideAFieldTakesItsFocus_data();
    void clickOutsideAFieldTakesItsFocus();

private:
    // Writes the bytes under the given name in the scratch directory through file() and returns
    // the path; the defaults give SAMPLE as sample.dlg.
    QString sample(const QString& name = "sample.dlg", const QByteArray& bytes = SAMPLE)
    {
        return file(name, bytes);
    }
    void openPcLine11();
};

// Each case gets a new tab, so no file, edit or modified state carries over from the one before.
void TestDialogueTab::init()
{
    startTab();
}

void TestDialogueTab::cleanup()
{
    stopTab();
}

void TestDialogueTab::openPcLine11()
{
    open(sample());
    doubleClick(tree("treePC"), tree("treePC")->topLevelItem(0), 0);
    QVERIFY(!pcEditor()->isHidden());
    QVERIFY(pcEditor()->isEnabled());
    QCOMPARE(pcEditor()->getOriginalLine()->number, 11);
}

void TestDialogueTab::openingFillsBothTrees()
{
    // Before any load the tab names no file, cannot save and shows neither editor.
    QCOMPARE(currentFileName(), QString("None"));
    QVERIFY(!button("buttonSaveAs")->isEnabled());
    QVERIFY(pcEditor()->isHidden() && npcEditor()->isHidden());

    // Declares the debug line that loading SAMPLE prints.
    QTest::ignoreMessage(QtDebugMsg, "No next line number");
    open(sample());

    // Opening with nothing modified asks no question, so no answer is left waiting.
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(currentFileName(), QString("sample.dlg"));
    QVERIFY(button("buttonSaveAs")->isEnabled());
    // Each PC line is listed with the NPC line it leads to, in the order 11, 12, 20, 25.
    QCOMPARE(topLevelTexts(tree("treePC")),
        (QList<QStringList> { { "11", "20" }, { "12", "0" }, { "20", "0" }, { "25", "0" } }));
    QTreeWidget* npcTree = tree("treeNPC");
    QCOMPARE(topLevelTexts(npcTree), (QList<QStringList> { { "10", "" }, { "20", "" } }));
    QCOMPARE(npcTree->topLevelItem(0)->childCount(), 2);
    QCOMPARE(itemTexts(npcTree->topLevelItem(0)->child(0)), (QStringList { "PC response line:", "11" }));
    QCOMPARE(itemTexts(npcTree->topLevelItem(0)->child(1)), (QStringList { "PC response line:", "12" }));
    QCOMPARE(npcTree->topLevelItem(1)->childCount(), 0);

    // The radio buttons only choose the tree shown.
    QVERIFY(npcTree->isHidden() && !tree("treePC")->isHidden());
    QTreeWidgetItem* firstPcItem = tree("treePC")->topLevelItem(0);
    tab->findChild<QRadioButton*>("radioNPC")->click();
    QVERIFY(!npcTree->isHidden() && tree("treePC")->isHidden());
    // Showing the NPC tree neither rebuilds nor clears the PC tree: its first item is the same
    // object as before.
    QCOMPARE(tree("treePC")->topLevelItem(0), firstPcItem);
}

void TestDialogueTab::cancelledChooserChangesNothing()
{
    openPcLine11();
    // One typed character makes the tab modified, which would normally bring up the load question.
    QTest::keyClicks(tab->findChild<QPlainTextEdit*>("text"), "x");
    QVERIFY(tab->isModified());
    // An empty path stands for a cancelled file chooser: no box appears and nothing changes, the
    // edit included.
    QCOMPARE(messageBoxesDuring([this] { open(QString()); }, QMessageBox::No), QStringList());
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(currentFileName(), QString("sample.dlg"));
    QVERIFY(tab->isModified());
    QVERIFY(pcEditor()->isModified());
}

void TestDialogueTab::editIsPutIntoTheSortedListOnTheNextClick()
{
    openPcLine11();
    // Keeps the line as loaded, so the case can check later that it is replaced rather than edited
    // in place.
    const DialogueFileNew::PCLinePtr original = pcEditor()->getOriginalLine();
    QTest::keyClicks(tab->findChild<QPlainTextEdit*>("text"), "Now ");
    QVERIFY(tab->isModified());
    // Typing changes only the editor's copy; the file's line still reads A and is the same object.
    QCOMPARE(original->text, QString("A"));
    QCOMPARE(tab->dialogueFile()->pcLines[0], original);

    // A single click on another item puts the pending edit into the file.
    click(tree("treePC"), tree("treePC")->topLevelItem(3));

    const QList<DialogueFileNew::PCLinePtr>& lines = tab->dialogueFile()->pcLines;
    QCOMPARE(pcNumbers(tab->dialogueFile()), (QStringList { "11", "12", "20", "25" }));
    QCOMPARE(lines[0]->text, QString("Now A"));
    QVERIFY(!lines.contains(original));
    QCOMPARE(pcEditor()->getOriginalLine(), lines[0]);
    QVERIFY(!pcEditor()->isModified());
    QCOMPARE(tree("treePC")->topLevelItemCount(), 4);
    QVERIFY(tab->isModified());

    // Nothing is pending any more: a second click puts nothing in.
    click(tree("treePC"), tree("treePC")->topLevelItem(1));
    QCOMPARE(tab->dialogueFile()->pcLines[0], pcEditor()->getOriginalLine());
}

void TestDialogueTab::npcEditIsPutBackAndResponsesOpenTheirLines()
{
    open(sample());
    tab->findChild<QRadioButton*>("radioNPC")->click();
    QTreeWidget* npcTree = tree("treeNPC");
    doubleClick(npcTree, npcTree->topLevelItem(1), 0);
    QVERIFY(!npcEditor()->isHidden() && pcEditor()->isHidden());
    QCOMPARE(npcEditor()->getOriginalLine()->number, 20);

    QTest::keyClicks(tab->findChild<QPlainTextEdit*>("femaleText"), "Farewell");
    click(npcTree, npcTree->topLevelItem(0));
    QCOMPARE(tab->dialogueFile()->npcLines.size(), 2);
    QCOMPARE(tab->dialogueFile()->npcLines[1]->femaleText, QString("Farewell"));
    QVERIFY(!npcEditor()->isModified());

    npcTree->expandAll();
    doubleClick(npcTree, npcTree->topLevelItem(0)->child(1), 1);
    QVERIFY(!pcEditor()->isHidden() && npcEditor()->isHidden());
    QCOMPARE(pcEditor()->getOriginalLine()->number, 12);

    tab->findChild<QRadioButton*>("radioPC")->click();
    doubleClick(tree("treePC"), tree("treePC")->topLevelItem(0), 1);
    QVERIFY(!npcEditor()->isHidden());
    QCOMPARE(npcEditor()->getOriginalLine()->number, 20);
}

void TestDialogueTab::lineNumbersThatNameNoLineOpenNothing()
{
    openPcLine11();
    QTest::ignoreMessage(
        QtWarningMsg, "DialogueEditWidget::on_treePC_itemDoubleClicked(): no npc line with index 0 found");
    doubleClick(tree("treePC"), tree("treePC")->topLevelItem(1), 1);
    QVERIFY(!pcEditor()->isHidden() && npcEditor()->isHidden());
    QCOMPARE(pcEditor()->getOriginalLine()->number, 11);

    // The NPC tree's line items open nothing from column 1.
    tab->findChild<QRadioButton*>("radioNPC")->click();
    doubleClick(tree("treeNPC"), tree("treeNPC")->topLevelItem(0), 1);
    QCOMPARE(pcEditor()->getOriginalLine()->number, 11);
}

// Lines of a file out of order stay out of order until one is edited, and
// each of them still opens.
void TestDialogueTab::outOfOrderLinesAreFound()
{
    open(sample("unordered.dlg",
        "{5}{Five}{}{}{}{}{}\r\n{1}{One}{}{}{}{}{}\r\n\t{9}{Nine}{}{4}{}{0}{}\r\n"
        "\t{3}{Three}{}{4}{}{0}{}\r\n"));
    tab->findChild<QRadioButton*>("radioNPC")->click();
    QCOMPARE(tree("treeNPC")->topLevelItem(1)->text(0), QString("1"));
    // Each double-click must find its line by number, not by its position in a sorted list.
    doubleClick(tree("treeNPC"), tree("treeNPC")->topLevelItem(1), 0);
    QVERIFY(!npcEditor()->isHidden());
    QCOMPARE(npcEditor()->getOriginalLine()->text, QString("One"));

    tab->findChild<QRadioButton*>("radioPC")->click();
    doubleClick(tree("treePC"), tree("treePC")->topLevelItem(1), 0);
    QCOMPARE(pcEditor()->getOriginalLine()->text, QString("Three"));
}

void TestDialogueTab::saveAsWritesTheFileAndReadsItBack()
{
    openPcLine11();
    QTest::keyClicks(tab->findChild<QPlainTextEdit*>("text"), "Now ");
    // Clicking the line's own item puts the edit into the file before the save.
    click(tree("treePC"), tree("treePC")->topLevelItem(0));

    const QString target = dir->filePath("saved.dlg");
    // A new target asks nothing; the No answer would only matter if a box appeared.
    QCOMPARE(messageBoxesDuring([this, target] { saveAs(target); }, QMessageBox::No), QStringList());

    // The saved bytes equal SAMPLE with only the edited text changed, so the CRLF endings, tabs,
    // empty fields and trailing blank line all survive.
    QByteArray expected = SAMPLE;
    expected.replace("{11}{A}", "{11}{Now A}");
    QCOMPARE(readFile(target), expected);
    QCOMPARE(currentFileName(), QString("saved.dlg"));
    // After the save the tab is unmodified, the list keeps the edit, the editor is disabled, and
    // the file that was opened is left unchanged.
    QVERIFY(!tab->isModified());
    QCOMPARE(tab->dialogueFile()->pcLines[0]->text, QString("Now A"));
    QCOMPARE(tree("treePC")->topLevelItemCount(), 4);
    QVERIFY(!pcEditor()->isEnabled());
    QCOMPARE(readFile(dir->filePath("sample.dlg")), SAMPLE);
}

void TestDialogueTab::saveAsPutsTheOpenLineIntoTheFile_data()
{
    QTest::addColumn<QByteArray>("treeName");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("textBox");
    QTest::addColumn<QByteArray>("asRead");
    QTest::addColumn<QByteArray>("edited");

    QTest::newRow("PC line") << QByteArray("treePC") << 11 << QByteArray("text") << QByteArray("{11}{A}")
                             << QByteArray("{11}{Now A}");
    QTest::newRow("NPC line") << QByteArray("treeNPC") << 20 << QByteArray("femaleText")
                              << QByteArray("{20}{Bye}{}") << QByteArray("{20}{Bye}{Now }");
}

// What the editor shows is what is saved, without a click in a tree first;
// after the save nothing asks, and the tab holds no edit.
void TestDialogueTab::saveAsPutsTheOpenLineIntoTheFile()
{
    QFETCH(QByteArray, treeName);
    QFETCH(int, number);
    QFETCH(QByteArray, textBox);
    QFETCH(QByteArray, asRead);
    QFETCH(QByteArray, edited);

    QTest::ignoreMessage(QtDebugMsg, "No next line number");
    open(sample());
    // The line is opened by tree and number, and no tree is clicked afterwards, so the edit is
    // still pending when the save runs.
    openLine(treeName, number);
    auto* box = testsupport::child<QPlainTextEdit>(*tab, textBox);
    // Typing at the start makes the new text a prefix, which the edited bytes expect.
    box->moveCursor(QTextCursor::Start);
    QTest::keyClicks(box, "Now ");
    QVERIFY(tab->isModified());

    const QString target = dir->filePath("saved.dlg");
    QCOMPARE(messageBoxesDuring([this, target] { saveAs(target); }, QMessageBox::No), QStringList());
    QByteArray expected = SAMPLE;
    expected.replace(asRead, edited);
    // The save writes the pending edit, then clears the modified state, and leaves the source file
    // as it was.
    QCOMPARE(readFile(target), expected);
    QCOMPARE(currentFileName(), QString("saved.dlg"));
    QVERIFY(!tab->isModified());
    QCOMPARE(readFile(dir->filePath("sample.dlg")), SAMPLE);
}

void TestDialogueTab::answeringNoKeepsTheOpenFile()
{
    // With an edit pending, answering No to the load question keeps the same file object, name,
    // tree items and editor text; the x typed at the start of the box gives xA.
    openPcLine11();
    QTest::keyClicks(tab->findChild<QPlainTextEdit*>("text"), "x");
    const DialogueFileNew* file = tab->dialogueFile();
    QTreeWidgetItem* firstItem = tree("treePC")->topLevelItem(0);

    const QString other = sample("other.dlg", "{1}{a}{}{}{}{}{}\r\n");
    QCOMPARE(messageBoxesDuring([this, other] { open(other); }, QMessageBox::No), LOAD_QUESTION);
    QCOMPARE(tab->dialogueFile(), file);
    QCOMPARE(currentFileName(), QString("sample.dlg"));
    QCOMPARE(tree("treePC")->topLevelItem(0), firstItem);
    QVERIFY(pcEditor()->isEnabled());
    QCOMPARE(pcEditor()->getLine()->text, QString("xA"));
}

void TestDialogueTab::nothingToAskOnceTheLineIsAsInTheFile_data()
{
    QTest::addColumn<QByteArray>("treeName");
    QTest::addColumn<int>("number");
    // A text box to type "x" into, or an add button to click.
    QTest::addColumn<QByteArray>("edit");
    // "buttonReset", or "Backspace" in the text box.
    QTest::addColumn<QByteArray>("undo");
    QTest::addColumn<bool>("otherLinePutInFirst");

    QTest::newRow("PC text, Set original data")
        << QByteArray("treePC") << 11 << QByteArray("text") << QByteArray("buttonReset") << false;
    QTest::newRow("PC result added, Set original data")
        << QByteArray("treePC") << 11 << QByteArray("addResults") << QByteArray("buttonReset") << false;
    QTest::newRow("NPC female text, Reset data")
        << QByteArray("treeNPC") << 20 << QByteArray("femaleText") << QByteArray("buttonReset") << false;
    QTest::newRow("PC text typed and erased")
        << QByteArray("treePC") << 11 << QByteArray("text") << QByteArray("Backspace") << false;
    QTest::newRow("another line already put into the file")
        << QByteArray("treePC") << 11 << QByteArray("text") << QByteArray("buttonReset") << true;
}

// Once the line being edited is again what the file holds, and no other
// change waits in the file's lists, the tab holds no unsaved change: opening
// another file asks nothing.
void TestDialogueTab::nothingToAskOnceTheLineIsAsInTheFile()
{
    QFETCH(QByteArray, treeName);
    QFETCH(int, number);
    QFETCH(QByteArray, edit);
    QFETCH(QByteArray, undo);
    QFETCH(bool, otherLinePutInFirst);

    QTest::ignoreMessage(QtDebugMsg, "No next line number");
    open(sample());
    if (otherLinePutInFirst) {
        openLine("treePC", 12);
        QTest::keyClicks(testsupport::child<QPlainTextEdit>(*tab, "text"), "x");
    }
    // The spy starts after any earlier edit, so it records only the flips caused by this line's
    // edit and its undo.
    QSignalSpy flips(tab.get(), &EditorTab::modifiedChanged);
    openLine(treeName, number);
    // The edit column names either a text box or a button, and findChild tells which one applies.
    QWidget* editor = treeName == "treePC" ? static_cast<QWidget*>(pcEditor()) : npcEditor();
    if (auto* box = editor->findChild<QPlainTextEdit*>(edit))
        QTest::keyClicks(box, "x");
    else
        QTest::mouseClick(testsupport::child<QPushButton>(*editor, edit), Qt::LeftButton);
    QVERIFY(tab->isModified());

    // Reset restores the line as the file holds it; Backspace removes the single x that was typed.
    if (undo == "buttonReset")
        QTest::mouseClick(testsupport::child<QPushButton>(*editor, undo), Qt::LeftButton);
    else
        QTest::keyClick(testsupport::child<QPlainTextEdit>(*editor, edit), Qt::Key_Backspace);
    // The tab stays modified only when another line's edit is already in the file.
    QCOMPARE(tab->isModified(), otherLinePutInFirst);
    // Told to the main window as the state flips.
    if (otherLinePutInFirst)
        QVERIFY(flips.isEmpty());
    else
        QCOMPARE(flips.last().at(0).toBool(), false);

    const QString other = sample("other.dlg", "{1}{a}{}{}{}{}{}\r\n");
    // Opening another file asks exactly when the tab is still modified; answered No, the tab keeps
    // sample.dlg.
    QCOMPARE(messageBoxesDuring([this, other] { open(other); }, QMessageBox::No),
        otherLinePutInFirst ? LOAD_QUESTION : QStringList());
    QCOMPARE(currentFileName(), QString(otherLinePutInFirst ? "sample.dlg" : "other.dlg"));
}

// A file that cannot be read is named in one box with the reason; the tab
// then shows no file rather than the one before.
void TestDialogueTab::failedLoadIsReportedAndClearsTheTab()
{
    openPcLine11();
    const QString missing = dir->filePath("missing.dlg");
    // The failure is also logged as a warning carrying the same reason the box repeats.
    QTest::ignoreMessage(QtWarningMsg, "File doesn't exist.");
    QCOMPARE(messageBoxesDuring([this, missing] { open(missing); }, QMessageBox::Ok),
        QStringList { QString("Could not load %1.\nFile doesn't exist.").arg(missing) });
    QCOMPARE(currentFileName(), QString("None"));
    QVERIFY(!tab->dialogueFile());
    QCOMPARE(tree("treePC")->topLevelItemCount(), 0);
    QCOMPARE(tree("treeNPC")->topLevelItemCount(), 0);
    QVERIFY(!button("buttonSaveAs")->isEnabled());
    QVERIFY(pcEditor()->isHidden() && npcEditor()->isHidden());
    QVERIFY(!tab->isModified());

    // A later successful load fills the tab again, so the failed load left nothing stuck.
    open(dir->filePath("sample.dlg"));
    QCOMPARE(currentFileName(), QString("sample.dlg"));
    QCOMPARE(tree("treePC")->topLevelItemCount(), 4);
    QVERIFY(button("buttonSaveAs")->isEnabled());
}

// A save that fails is shown in the window with why; the edits, the line
// being edited and the modified state stay, and nothing is read back.
void TestDialogueTab::failedSaveIsShownAndKeepsTheEdits()
{
    openPcLine11();
    QTest::keyClicks(testsupport::child<QPlainTextEdit>(*tab, "text"), "Now ");

    // CI runs as root: only a path under a regular file stops a save.
    const QString target = dir->filePath("sample.dlg/saved.dlg");
    // The save logs a warning that starts with "Cannot save" and the path; the rest is the reason
    // given by the system.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Cannot save " + QRegularExpression::escape(target)));
    const QStringList shown = messageBoxesDuring([this, target] { saveAs(target); }, QMessageBox::Ok);
    QCOMPARE(shown.size(), 1);
    // The box nests that warning after "Could not save <path>.", and only the prefix is checked
    // because the reason varies.
    QVERIFY2(shown[0].startsWith(QString("Could not save %1.\nCannot save %1: ").arg(target)),
        qPrintable(shown[0]));
    // The edit stays in the editor and, as pcLines[0] shows, in the file's list as well.
    QVERIFY(tab->isModified());
    QCOMPARE(currentFileName(), QString("sample.dlg"));
    QVERIFY(!pcEditor()->isHidden() && pcEditor()->isEnabled());
    QCOMPARE(pcEditor()->getLine()->text, QString("Now A"));
    QCOMPARE(tab->dialogueFile()->pcLines[0]->text, QString("Now A"));

    // The same edits saved elsewhere.
    const QString good = dir->filePath("good.dlg");
    // Saving elsewhere succeeds with the same edits and clears the modified state.
    QCOMPARE(messageBoxesDuring([this, good] { saveAs(good); }, QMessageBox::No), QStringList());
    QVERIFY(readFile(good).contains("{11}{Now A}"));
    QVERIFY(!tab->isModified());
}

void TestDialogueTab::saveOntoAFullDiskKeepsTheOldFile()
{
    // A small filesystem the case writes into, required to be mounted before it is used.
    testsupport::SmallFilesystem disk;
    TOMEWICK_REQUIRE_MOUNT(disk);
    const QString path = disk.filePath("sample.dlg");
    QVERIFY(writeFile(path, SAMPLE));
    QTest::ignoreMessage(QtDebugMsg, "No next line number");
    open(path);
    openLine("treePC", 11);
    QTest::keyClicks(testsupport::child<QPlainTextEdit>(*tab, "text"), "Now ");
    // Filling the disk only after loading means that only the save runs out of space.
    QVERIFY(disk.fill());

    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Cannot save " + QRegularExpression::escape(path)));
    // Saving over the open path first asks to replace it, answered Yes, and then reports the
    // failure: two boxes, in that order.
    const QStringList shown = messageBoxesDuring([this, path] { saveAs(path); }, QMessageBox::Yes);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], testsupport::replaceQuestion(path));
    QVERIFY(shown[1].startsWith(QString("Could not save %1.").arg(path)));
    // The file on disk is still SAMPLE byte for byte, and the edits remain unsaved.
    QCOMPARE(readFile(path), SAMPLE);
    QVERIFY(tab->isModified());
}

void TestDialogueTab::clickOutsideAFieldTakesItsFocus_data()
{
    QTest::addColumn<QByteArray>("rows"); // "tests" or "results" of the PC line, or "npc" results
    QTest::addColumn<bool>("wheeled"); // the rows scrolled by the wheel, else by the scroll bar
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("keysReachTheField");

    // then is where the click lands after the scrolling, or empty for no click; keysReachTheField
    // is true only for the rows with no click.
    QTest::newRow("PC tests, dragged away, a click beside a row's boxes")
        << QByteArray("tests") << false << "beside" << false;
    QTest::newRow("PC tests, dragged away, a click between two rows")
        << QByteArray("tests") << false << "between" << false;
    QTest::newRow("PC tests, wheeled away, a click on the label of the text")
        << QByteArray("tests") << true << "label" << false;
    QTest::newRow("PC tests, dragged away, nothing more") << QByteArray("tests") << false << "" << true;
    QTest::newRow("PC tests, wheeled away, nothing more") << QByteArray("tests") << true << "" << true;
    QTest::newRow("PC results, dragged away, a click between two rows")
        << QByteArray("results") << false << "between" << false;
    QTest::newRow("PC results, wheeled away, a click on the label of the text")
        << QByteArray("results") << true << "label" << false;
    QTest::newRow("NPC results, dragged away, a click beside a row's boxes")
        << QByteArray("npc") << false << "beside" << false;
    QTest::newRow("NPC results, wheeled away, a click on the title of the results")
        << QByteArray("npc") << true << "title" << false;
    QTest::newRow("NPC results, wheeled away, nothing more") << QByteArray("npc") << true << "" << true;
}

// The user clicks into the first number of a line's tests or results,
// scrolls the rows until it is out of view, and goes on to scroll with the
// keys: a click that is not on a field takes the focus from the number, so
// that Down and Page Down scroll the rows and edit nothing. Without such a
// click the number keeps the focus, and the keys reach it in view.
void TestDialogueTab::clickOutsideAFieldTakesItsFocus()
{
    QFETCH(QByteArray, rows);
    QFETCH(bool, wheeled);
    QFETCH(QString, then);
    QFETCH(bool, keysReachTheField);

    QStringList tests;
    QStringList results;
    // 24 entries each for tests and results, numbered from 101, make the rows taller than their
    // scroll area.
    for (int i = 1; i <= 24; ++i) {
        tests << QString("$$ %1").arg(100 + i);
        results << QString("gv %1 3").arg(100 + i);
    }
    open(sample("rows.dlg",
        QString("{10}{Hello}{}{}{}{}{%2}\r\n\t{11}{A}{}{4}{%1}{20}{%2}\r\n")
            .arg(tests.join(", "), results.join(", "))
            .toLatin1()));
    // The window must be active so that clicks move the focus and key presses reach the focused
    // widget.
    tab->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tab.get()));
    QWidget* editor = nullptr;
    QScrollArea* area = nullptr;
    if (rows == "npc") {
        openLine("treeNPC", 10);
        editor = npcEditor();
        area = testsupport::child<QScrollArea>(*editor, "scrollArea");
    } else {
        openLine("treePC", 11);
        editor = pcEditor();
        // The PC editor shows tests on tool box page 0 and results on page 1, each page in its own
        // scroll area.
        testsupport::child<QToolBox>(*editor, "toolBox")->setCurrentIndex(rows == "tests" ? 0 : 1);
        area = testsupport::child<QScrollArea>(*editor, rows == "tests" ? "scrollArea" : "scrollArea_2");
    }
    QVERIFY(testsupport::settleLayouts(*tab));
    QScrollBar* scroll = area->verticalScrollBar();
    // The content must be taller than the view, or the field could not be scrolled out of it.
    QVERIFY(scroll->maximum() > area->viewport()->height());
    const auto inView = [&](QWidget* shown) { return testsupport::wholeInView(*area, shown); };
    // A row counts as in view when its spin1 is wholly visible; sorting by y makes [0] the first
    // row shown and [1] the second.
    const auto rowsInView = [&] {
        QList<DialogueTestsWidget*> shown;
        // Rows wider than the view show their first boxes.
        for (DialogueTestsWidget* row : area->widget()->findChildren<DialogueTestsWidget*>())
            if (inView(testsupport::child<QSpinBox>(*row, "spin1")))
                shown << row;
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        return shown;
    };

    QVERIFY(!rowsInView().isEmpty());
    auto* field = testsupport::child<QSpinBox>(*rowsInView().front(), "spin1");
    const int before = field->value();
    // Clicking the first visible row's spin1 gives it the focus, and scrollOutOfView then moves
    // the rows by wheel or scroll bar until the field is hidden.
    testsupport::clickAt(field, field->rect().center());
    QCOMPARE(QApplication::focusWidget(), field);
    testsupport::scrollOutOfView(*area, scroll, 1, wheeled, field);
    QVERIFY(!inView(field));

    QVERIFY(rowsInView().size() > 1);
    DialogueTestsWidget* row = rowsInView()[1];
    // beside is x 1 at mid height, left of the boxes, and between is the top edge under spin1's
    // centre, the gap to the row above; each must hit no child widget, so the click lands on the
    // row itself.
    const QPoint beside(1, row->height() / 2);
    const QPoint between(testsupport::child<QSpinBox>(*row, "spin1")->geometry().center().x(), 0);
    if (then == "beside" || then == "between") {
        QVERIFY(!row->childAt(then == "beside" ? beside : between));
        testsupport::clickAt(row, then == "beside" ? beside : between);
    } else if (then == "label") {
        // The editor's text label and the group box title are the other targets that are not
        // fields.
        testsupport::clickAt(testsupport::child<QLabel>(*editor, "labelText"), QPoint(2, 2));
    } else if (then == "title") {
        testsupport::clickAt(testsupport::child<QGroupBox>(*editor, "groupBox"), QPoint(2, 2));
    }

    // Down steps a focused spin box by 1 and Page Down by 10, so a field that kept the focus ends
    // 11 lower and is scrolled back into view.
    const int view = scroll->value();
    testsupport::pressKey(tab.get(), Qt::Key_Down);
    testsupport::pressKey(tab.get(), Qt::Key_PageDown);
    if (keysReachTheField) {
        QCOMPARE(field->value(), before - 11);
        QVERIFY(inView(field));
        QVERIFY(tab->isModified());
        return;
    }
    // Without the focus, the value and the modified state stay unchanged, and the keys scroll the
    // rows further down instead.
    QCOMPARE(field->value(), before);
    QVERIFY(!tab->isModified());
    QVERIFY(scroll->value() > view);
}

// Expands to the main() that runs every case of this class.
QTEST_MAIN(TestDialogueTab)
#include "test_dialogue_tab.moc"
