#include "DialogueEditWidget.h"
#include "DlgNpcLineEditWidget.h"
#include "DlgPcLineEditWidget.h"
#include "ModalAnswer.h"
#include "RealData.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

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

const QStringList LOAD_QUESTION { "You have unsaved changes. Really load a new file?" };

QStringList itemTexts(const QTreeWidgetItem* item)
{
    return { item->text(0), item->text(1) };
}

QList<QStringList> topLevelTexts(const QTreeWidget* tree)
{
    QList<QStringList> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << itemTexts(tree->topLevelItem(i));
    return out;
}

QStringList pcNumbers(const DialogueFileNew* file)
{
    QStringList out;
    for (const auto& line : file->pcLines)
        out << QString::number(line->number);
    return out;
}

// Runs action and returns the texts of the message boxes it opened, each
// answered with answer; a question the test did not expect then fails the
// test instead of waiting for a user.
QStringList messagesDuring(const std::function<void()>& action, QMessageBox::StandardButton answer)
{
    QStringList shown;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown << box->text();
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->reject();
    });
    watch.start();
    action();
    return shown;
}

// The middle of the item's cell in column: clear of the branch indicator,
// whose clicks only expand or collapse the item.
QPoint cellCentre(const QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    const QRect row = tree->visualItemRect(item);
    const QHeaderView* header = tree->header();
    return { header->sectionViewportPosition(column) + header->sectionSize(column) / 2, row.center().y() };
}

} // namespace

class TestDialogueTab : public QObject {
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
    void editNotPutInIsNotWrittenAndReloadAsks();
    void answeringNoKeepsTheOpenFile();
    void failedLoadIsReportedAndLeavesTheTabUsable();
    void failedSaveKeepsTheChanges();
    void filesAreSavedAsTheyWereShown_data();
    void filesAreSavedAsTheyWereShown();

private:
    QString sample(const QString& name = "sample.dlg", const QByteArray& bytes = SAMPLE);
    void open(const QString& path);
    void saveAs(const QString& path);
    void click(QTreeWidget* tree, QTreeWidgetItem* item, int column = 0);
    void doubleClick(QTreeWidget* tree, QTreeWidgetItem* item, int column);
    void openPcLine11();
    DlgPcLineEditWidget* pcEditor() const { return tab->findChild<DlgPcLineEditWidget*>(); }
    DlgNpcLineEditWidget* npcEditor() const { return tab->findChild<DlgNpcLineEditWidget*>(); }
    QTreeWidget* tree(const char* name) const { return tab->findChild<QTreeWidget*>(name); }
    QPushButton* button(const char* name) const { return tab->findChild<QPushButton*>(name); }
    QString currentFileName() const { return tab->findChild<QLabel*>("label_currentFileName")->text(); }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<DialogueEditWidget> tab;
};

void TestDialogueTab::init()
{
    testsupport::failOnUnexpectedWarnings();
    dir = std::make_unique<QTemporaryDir>();
    tab = std::make_unique<DialogueEditWidget>();
    tab->resize(1000, 700);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
}

void TestDialogueTab::cleanup()
{
    tab.reset();
    dir.reset();
}

QString TestDialogueTab::sample(const QString& name, const QByteArray& bytes)
{
    const QString path = dir->filePath(name);
    if (!writeFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestDialogueTab::open(const QString& path)
{
    testsupport::answerFileDialog(path);
    QTest::mouseClick(button("buttonOpenFile"), Qt::LeftButton);
}

void TestDialogueTab::saveAs(const QString& path)
{
    testsupport::answerFileDialog(path);
    QTest::mouseClick(button("buttonSaveAs"), Qt::LeftButton);
}

void TestDialogueTab::click(QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cellCentre(tree, item, column));
}

// As the user does it: a double click comes after a single click.
void TestDialogueTab::doubleClick(QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    const QPoint at = cellCentre(tree, item, column);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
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
    QCOMPARE(currentFileName(), QString("None"));
    QVERIFY(!button("buttonSaveAs")->isEnabled());
    QVERIFY(pcEditor()->isHidden() && npcEditor()->isHidden());

    QTest::ignoreMessage(QtDebugMsg, "No next line number");
    open(sample());

    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(currentFileName(), QString("sample.dlg"));
    QVERIFY(button("buttonSaveAs")->isEnabled());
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
    QCOMPARE(tree("treePC")->topLevelItem(0), firstPcItem);
}

void TestDialogueTab::cancelledChooserChangesNothing()
{
    openPcLine11();
    QTest::keyClicks(tab->findChild<QPlainTextEdit*>("text"), "x");
    QVERIFY(tab->isModified());
    QCOMPARE(messagesDuring([this] { open(QString()); }, QMessageBox::No), QStringList());
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(currentFileName(), QString("sample.dlg"));
    QVERIFY(tab->isModified());
    QVERIFY(pcEditor()->isModified());
}

void TestDialogueTab::editIsPutIntoTheSortedListOnTheNextClick()
{
    openPcLine11();
    const DialogueFileNew::PCLinePtr original = pcEditor()->getOriginalLine();
    QTest::keyClicks(tab->findChild<QPlainTextEdit*>("text"), "Now ");
    QVERIFY(tab->isModified());
    QCOMPARE(original->text, QString("A"));
    QCOMPARE(tab->dialogueFile()->pcLines[0], original);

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
    click(tree("treePC"), tree("treePC")->topLevelItem(0));

    const QString target = dir->filePath("saved.dlg");
    QCOMPARE(messagesDuring([this, target] { saveAs(target); }, QMessageBox::No), QStringList());

    QByteArray expected = SAMPLE;
    expected.replace("{11}{A}", "{11}{Now A}");
    QCOMPARE(readFile(target), expected);
    QCOMPARE(currentFileName(), QString("saved.dlg"));
    QVERIFY(!tab->isModified());
    QCOMPARE(tab->dialogueFile()->pcLines[0]->text, QString("Now A"));
    QCOMPARE(tree("treePC")->topLevelItemCount(), 4);
    QVERIFY(!pcEditor()->isEnabled());
    QCOMPARE(readFile(dir->filePath("sample.dlg")), SAMPLE);
}

void TestDialogueTab::editNotPutInIsNotWrittenAndReloadAsks()
{
    openPcLine11();
    QTest::keyClicks(tab->findChild<QPlainTextEdit*>("text"), "Now ");

    const QString target = dir->filePath("saved.dlg");
    QCOMPARE(messagesDuring([this, target] { saveAs(target); }, QMessageBox::No), LOAD_QUESTION);
    QCOMPARE(readFile(target), SAMPLE);
    QCOMPARE(currentFileName(), QString("sample.dlg"));
    QVERIFY(tab->isModified());
    QCOMPARE(pcEditor()->getLine()->text, QString("Now A"));

    QCOMPARE(messagesDuring([this, target] { open(target); }, QMessageBox::Yes), LOAD_QUESTION);
    QCOMPARE(currentFileName(), QString("saved.dlg"));
    QVERIFY(!tab->isModified());
}

void TestDialogueTab::answeringNoKeepsTheOpenFile()
{
    openPcLine11();
    QTest::keyClicks(tab->findChild<QPlainTextEdit*>("text"), "x");
    const DialogueFileNew* file = tab->dialogueFile();
    QTreeWidgetItem* firstItem = tree("treePC")->topLevelItem(0);

    const QString other = sample("other.dlg", "{1}{a}{}{}{}{}{}\r\n");
    QCOMPARE(messagesDuring([this, other] { open(other); }, QMessageBox::No), LOAD_QUESTION);
    QCOMPARE(tab->dialogueFile(), file);
    QCOMPARE(currentFileName(), QString("sample.dlg"));
    QCOMPARE(tree("treePC")->topLevelItem(0), firstItem);
    QVERIFY(pcEditor()->isEnabled());
    QCOMPARE(pcEditor()->getLine()->text, QString("xA"));
}

void TestDialogueTab::failedLoadIsReportedAndLeavesTheTabUsable()
{
    openPcLine11();
    const QString missing = dir->filePath("missing.dlg");
    QTest::ignoreMessage(QtWarningMsg, "File doesn't exist.");
    QCOMPARE(messagesDuring([this, missing] { open(missing); }, QMessageBox::Ok),
        QStringList { QString("Could not load %1.").arg(missing) });
    QCOMPARE(currentFileName(), QString("missing.dlg"));
    QCOMPARE(tree("treePC")->topLevelItemCount(), 0);
    QCOMPARE(tree("treeNPC")->topLevelItemCount(), 0);
    QVERIFY(!button("buttonSaveAs")->isEnabled());
    QVERIFY(!pcEditor()->isEnabled() && !npcEditor()->isEnabled());

    open(dir->filePath("sample.dlg"));
    QCOMPARE(currentFileName(), QString("sample.dlg"));
    QCOMPARE(tree("treePC")->topLevelItemCount(), 4);
    QVERIFY(button("buttonSaveAs")->isEnabled());
}

// A save that fails leaves the changes where they are: the read-back that
// follows asks before dropping them.
void TestDialogueTab::failedSaveKeepsTheChanges()
{
    openPcLine11();
    QTest::keyClicks(tab->findChild<QPlainTextEdit*>("text"), "Now ");
    click(tree("treePC"), tree("treePC")->topLevelItem(0));

    const QString target = dir->filePath("no such folder/saved.dlg");
    QTest::ignoreMessage(QtWarningMsg, "Failed to open file for writing");
    QCOMPARE(messagesDuring([this, target] { saveAs(target); }, QMessageBox::No), LOAD_QUESTION);
    QVERIFY(tab->isModified());
    QCOMPARE(currentFileName(), QString("sample.dlg"));
    QCOMPARE(tab->dialogueFile()->pcLines[0]->text, QString("Now A"));
}

void TestDialogueTab::filesAreSavedAsTheyWereShown_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("sameBytes");
    QTest::newRow("sample dialogue") << QString(TOMEWICK_SAMPLE_DIR "/data/dlg/sample_dialogue.dlg") << true;
    for (const QString& path : testsupport::realDataFiles("dlg", "*.dlg"))
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path << false;
}

// A file saved without edits shows the same lines when it is read back, and
// saving that again changes nothing; a file already in the written form is
// saved byte for byte.
void TestDialogueTab::filesAreSavedAsTheyWereShown()
{
    QFETCH(QString, path);
    QFETCH(bool, sameBytes);

    open(path);
    const QList<QStringList> pcItems = topLevelTexts(tree("treePC"));
    const QList<QStringList> npcItems = topLevelTexts(tree("treeNPC"));
    const QString first = dir->filePath("first.dlg");
    const QString second = dir->filePath("second.dlg");
    QCOMPARE(messagesDuring([this, first] { saveAs(first); }, QMessageBox::No), QStringList());
    QCOMPARE(topLevelTexts(tree("treePC")), pcItems);
    QCOMPARE(topLevelTexts(tree("treeNPC")), npcItems);
    QCOMPARE(messagesDuring([this, second] { saveAs(second); }, QMessageBox::No), QStringList());
    QCOMPARE(readFile(second), readFile(first));
    if (sameBytes)
        QCOMPARE(readFile(first), readFile(path));
}

QTEST_MAIN(TestDialogueTab)
#include "test_dialogue_tab.moc"
