// The Dialogue tab with files as they come: damaged files, lines kept as
// written, files in a Windows code page, very many lines; and the controls
// of its line editors keeping what the user did not pick.
#include "DialogueTabTest.h"
#include "RealData.h"
#include "Wheel.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBox>

#include <set>

using arcanum::DialogueFileNew;
using testsupport::child;
using testsupport::readFile;

namespace {

QList<QStringList> topLevelTexts(const QTreeWidget* tree)
{
    QList<QStringList> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << QStringList { tree->topLevelItem(i)->text(0), tree->topLevelItem(i)->text(1) };
    return out;
}

// The last notice the tab gave.
QString lastNotice(const QSignalSpy& notices)
{
    return notices.isEmpty() ? QStringLiteral("(none)") : notices.last().at(0).toString();
}

// Types text at the end of box, a key for each character, as a keyboard
// whose layout has the character delivers it.
void typeAtEnd(QPlainTextEdit* box, const QString& text)
{
    box->moveCursor(QTextCursor::End);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestDialogueTabFiles : public DialogueTabTest {
    Q_OBJECT

private slots:
    void init() { startTab(); }
    void cleanup() { stopTab(); }
    void filesAreSavedAsTheyWereShown_data();
    void filesAreSavedAsTheyWereShown();
    void fileWithoutOneLineIsReportedAndClearsTheTab();
    void noticeSaysWhatIsKeptAsWritten_data();
    void noticeSaysWhatIsKeptAsWritten();
    void editsOfLinesWithGroupsKeptAsRead_data();
    void editsOfLinesWithGroupsKeptAsRead();
    void charactersTypedIntoAWindowsCodePageFile_data();
    void charactersTypedIntoAWindowsCodePageFile();
    void shiftEnterBreaksTheLineAsTheFileDoes_data();
    void shiftEnterBreaksTheLineAsTheFileDoes();
    void wheelLeavesUnfocusedControlsAlone();
    void manyLinesNumberedOneToTen();
};

void TestDialogueTabFiles::filesAreSavedAsTheyWereShown_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("sameBytes");
    QTest::addColumn<QString>("notice");
    QTest::newRow("sample dialogue") << QString(TOMEWICK_SAMPLE_DIR "/data/dlg/sample_dialogue.dlg") << true
                                     << QString();
    for (const QString& path : testsupport::realDataFiles("dlg", "*.dlg")) {
        const QString name = QFileInfo(path).fileName();
        QTest::newRow(qPrintable(name))
            << path << false
            << (name == "example.dlg" ? "3 fields kept as written; first: line 5: Argument 1 of "
                                        "opcode fo could not be parsed"
                                      : QString());
    }
}

// A file opens without a box, saved without edits it shows the same lines
// when read back, and saving that again changes nothing; a file already in
// the written form is saved byte for byte.
void TestDialogueTabFiles::filesAreSavedAsTheyWereShown()
{
    QFETCH(QString, path);
    QFETCH(bool, sameBytes);
    QFETCH(QString, notice);

    QSignalSpy notices(tab.get(), &DialogueEditWidget::notice);
    QCOMPARE(messageBoxesDuring([this, path] { open(path); }, QMessageBox::Ok), QStringList());
    QCOMPARE(lastNotice(notices), notice);
    const QList<QStringList> pcItems = topLevelTexts(tree("treePC"));
    const QList<QStringList> npcItems = topLevelTexts(tree("treeNPC"));
    const QString first = dir->filePath("first.dlg");
    const QString second = dir->filePath("second.dlg");
    QCOMPARE(messageBoxesDuring([this, first] { saveAs(first); }, QMessageBox::No), QStringList());
    QCOMPARE(topLevelTexts(tree("treePC")), pcItems);
    QCOMPARE(topLevelTexts(tree("treeNPC")), npcItems);
    QCOMPARE(messageBoxesDuring([this, second] { saveAs(second); }, QMessageBox::No), QStringList());
    QCOMPARE(readFile(second), readFile(first));
    if (sameBytes)
        QCOMPARE(readFile(first), readFile(path));
}

void TestDialogueTabFiles::fileWithoutOneLineIsReportedAndClearsTheTab()
{
    open(file("good.dlg", "{1}{a}{}{}{}{}{}\r\n"));
    QCOMPARE(tree("treeNPC")->topLevelItemCount(), 1);

    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 7919 + 13) % 251);
    noise.replace('{', 'x');
    const QString random = file("random.dlg", noise);
    QSignalSpy notices(tab.get(), &DialogueEditWidget::notice);
    QCOMPARE(messageBoxesDuring([this, random] { open(random); }, QMessageBox::Ok),
        QStringList { QString("Could not load %1.\nNo line of seven groups in braces found").arg(random) });
    QCOMPARE(lastNotice(notices), QString());
    QCOMPARE(currentFileName(), QString("None"));
    QVERIFY(!tab->dialogueFile());
    QCOMPARE(tree("treeNPC")->topLevelItemCount() + tree("treePC")->topLevelItemCount(), 0);
    QVERIFY(!button("buttonSaveAs")->isEnabled());

    // Braces, but no entry of seven groups: the box names the first problem.
    const QString broken = file("broken.dlg", "{x}{a}{b}{c}{d}{e}{f}\n{1}{a}\n");
    QTest::ignoreMessage(QtWarningMsg, "Index could not be parsed: string was x");
    QTest::ignoreMessage(QtWarningMsg, "Size of read items list  smaller than minimal size: 2 instead of 7");
    QCOMPARE(messageBoxesDuring([this, broken] { open(broken); }, QMessageBox::Ok),
        QStringList { QString("Could not load %1.\nIndex could not be parsed: string was x").arg(broken) });
}

void TestDialogueTabFiles::noticeSaysWhatIsKeptAsWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("notice");

    QTest::newRow("nothing to say") << QByteArray("{1}{a}{}{}{}{}{}\r\n") << QStringList() << QString();
    QTest::newRow("lines and fields")
        << QByteArray("{1}{a}{}{}{}{}{}\n{42}{Blind or not...}{}{5}{}{}{co, fl 32}\n{43}{b}{}{5}{}{x}{}\n"
                      "{44}{c}{}{5}{zz}{1}{}\n")
        << QStringList()
        << QString("2 lines and 1 field kept as written; first: line 42: Response line must not be empty");
    QTest::newRow("one line, entries left out")
        << QByteArray("{1}{a}{}{}{}{}{}\n{y}{b}{}{}{}{}{}\n{z}{b}{}{}{}{}{}\n{7}{c}{}{5}{}{ }{}\n")
        << QStringList { "Index could not be parsed: string was y",
               "Index could not be parsed: string was z" }
        << QString("2 entries could not be read and are left out, 1 line kept as written; first: Index could "
                   "not be parsed: string was y");
}

void TestDialogueTabFiles::noticeSaysWhatIsKeptAsWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, warnings);
    for (const QString& warning : warnings)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QSignalSpy notices(tab.get(), &DialogueEditWidget::notice);
    const QString path = file("kept.dlg", bytes);
    QCOMPARE(messageBoxesDuring([this, path] { open(path); }, QMessageBox::Ok), QStringList());
    QCOMPARE(notices.size(), 1);
    QTEST(lastNotice(notices), "notice");
}

void TestDialogueTabFiles::editsOfLinesWithGroupsKeptAsRead_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("treeName");
    QTest::addColumn<QByteArray>("textBox");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QByteArray>("lockedArea");

    QTest::newRow("PC line with an empty response group")
        << QByteArray("\t{42}{Blind or not...}{}{5}{}{}{co, fl 32}") << QByteArray("treePC")
        << QByteArray("text") << QByteArray("\t{42}{Blind or not... Yes.}{}{5}{}{}{co 0, fl 32}")
        << QByteArray();
    QTest::newRow("NPC line with an unparsable results field")
        << QByteArray("{42}{Who goes there?}{}{}{}{}{ et 1 2, gf 1 1 }") << QByteArray("treeNPC")
        << QByteArray("maleText") << QByteArray("{42}{Who goes there? Yes.}{}{}{}{}{ et 1 2, gf 1 1 }")
        << QByteArray("resultsArea");
    QTest::newRow("NPC line with an unparsable response group")
        << QByteArray("{42}{Who goes there?}{}{}{}{ 9x }{gf 1 1}") << QByteArray("treeNPC")
        << QByteArray("maleText") << QByteArray("{42}{Who goes there? Yes.}{}{}{}{ 9x }{gf 1 1}")
        << QByteArray();
}

// An edit to a line read with a group that did not parse reaches the file;
// the group is written as it was read. Rows of a field kept as written take
// no edits that would be thrown away, and the editor says so.
void TestDialogueTabFiles::editsOfLinesWithGroupsKeptAsRead()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, treeName);
    QFETCH(QByteArray, textBox);
    QFETCH(QByteArray, saved);
    QFETCH(QByteArray, lockedArea);

    const QByteArray before = "{1}{Hi.}{}{}{}{}{}\r\n\t{41}{Bye.}{}{5}{}{0}{}\r\n";
    open(file("kept.dlg", before + line + "\r\n\r\n"));
    openLine(treeName, 42);
    auto* keptLabel = child<QLabel>(
        treeName == "treePC" ? static_cast<QWidget&>(*pcEditor()) : *npcEditor(), "labelKeptAsRead");
    QVERIFY(!keptLabel->isHidden());
    QVERIFY(!keptLabel->text().isEmpty());
    if (!lockedArea.isEmpty())
        QVERIFY(!child<QWidget>(*npcEditor(), lockedArea)->isEnabled());
    typeAtEnd(child<QPlainTextEdit>(*tab, textBox), " Yes.");

    const QString target = dir->filePath("saved.dlg");
    QCOMPARE(messageBoxesDuring([this, target] { saveAs(target); }, QMessageBox::No), QStringList());
    QCOMPARE(readFile(target), before + saved + "\r\n\r\n");
}

void TestDialogueTabFiles::charactersTypedIntoAWindowsCodePageFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("failure");

    QTest::newRow("e acute") << QString("\u00E9") << QByteArray("\xE9") << QString();
    QTest::newRow("euro sign") << QString("\u20AC") << QByteArray("\x80") << QString();
    QTest::newRow("right single quote") << QString("\u2019") << QByteArray("\x92") << QString();
    QTest::newRow("omega") << QString("\u03A9") << QByteArray()
                           << QString(
                                  "Line 11 holds the character '\u03A9' (U+03A9), which the file's encoding "
                                  "(Windows-1252) cannot hold");
}

// A file not valid in the system encoding keeps every byte not edited; what
// Windows-1252 holds is saved, what it does not is named with its line.
void TestDialogueTabFiles::charactersTypedIntoAWindowsCodePageFile()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QFETCH(QString, failure);

    const QByteArray head = "{10}{Caf\xE9 \x81\x8D\x8F\x90\x9D \x93ok\x94}{}{}{}{}{}\r\n\t{11}{A";
    const QByteArray tail = "}{}{4}{}{20}{}\r\n\r\n";
    const QString path = file("cp1252.dlg", head + tail);
    open(path);
    openLine("treePC", 11);
    typeAtEnd(child<QPlainTextEdit>(*tab, "text"), typed);

    if (failure.isEmpty()) {
        QCOMPARE(messageBoxesDuring([this, path] { saveAs(path); }, QMessageBox::No), QStringList());
        QCOMPARE(readFile(path), head + written + tail);
        return;
    }
    QTest::ignoreMessage(QtWarningMsg, qPrintable(failure));
    QCOMPARE(messageBoxesDuring([this, path] { saveAs(path); }, QMessageBox::Ok),
        QStringList { QString("Could not save %1.\n%2").arg(path, failure) });
    QCOMPARE(readFile(path), head + tail);
    QVERIFY(tab->isModified());
}

void TestDialogueTabFiles::shiftEnterBreaksTheLineAsTheFileDoes_data()
{
    QTest::addColumn<QByteArray>("treeName");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("textBox");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("PC text") << QByteArray("treePC") << 2 << QByteArray("text")
                             << QByteArray("\t{2}{Bye.\r\nSee you.}{}{5}{}{1}{}\r\n");
    QTest::newRow("NPC male text") << QByteArray("treeNPC") << 1 << QByteArray("maleText")
                                   << QByteArray("{1}{Hi.\r\nSee you.}{}{}{}{}{}\r\n");
    QTest::newRow("NPC female text") << QByteArray("treeNPC") << 1 << QByteArray("femaleText")
                                     << QByteArray("{1}{Hi.}{\r\nSee you.}{}{}{}{}\r\n");
}

// Shift+Enter breaks the line as Enter does; the file writes a line break
// inside a group as CR LF.
void TestDialogueTabFiles::shiftEnterBreaksTheLineAsTheFileDoes()
{
    QFETCH(QByteArray, treeName);
    QFETCH(int, number);
    QFETCH(QByteArray, textBox);
    QFETCH(QByteArray, saved);

    const QString path = file("lines.dlg", "{1}{Hi.}{}{}{}{}{}\r\n\t{2}{Bye.}{}{5}{}{1}{}\r\n");
    open(path);
    openLine(treeName, number);
    auto* box = child<QPlainTextEdit>(*tab, textBox);
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(box, "See you.");
    QVERIFY(!box->toPlainText().contains(QChar::LineSeparator));

    QCOMPARE(messageBoxesDuring([this, path] { saveAs(path); }, QMessageBox::No), QStringList());
    const QByteArray written = readFile(path);
    QVERIFY2(written.contains(saved), written.constData());
    QVERIFY(!written.contains("\xE2\x80\xA8"));
}

// Over a control the user has not picked the wheel scrolls the form; every
// spin box and combo box of the line editors and their rows keeps its value.
void TestDialogueTabFiles::wheelLeavesUnfocusedControlsAlone()
{
    open(file("rows.dlg",
        "{1}{Hi.}{}{}{}{}{gf 3 1, gv 2 40}\r\n\t{2}{Bye.}{1}{-8}{$$ 100, in 5}{12}{gv 7 3, al 2}\r\n"));
    const auto values = [](const QWidget& editor) {
        QList<int> out;
        for (const QSpinBox* spin : editor.findChildren<QSpinBox*>())
            out << spin->value();
        for (const QComboBox* combo : editor.findChildren<QComboBox*>())
            out << combo->currentIndex();
        return out;
    };
    const auto turnEveryShownControl = [this](QWidget& editor) {
        int turned = 0;
        QList<QWidget*> controls;
        for (QSpinBox* spin : editor.findChildren<QSpinBox*>())
            controls << spin;
        for (QComboBox* combo : editor.findChildren<QComboBox*>())
            controls << combo;
        for (QWidget* control : controls) {
            if (!control->isVisibleTo(tab.get()) || !control->isEnabled())
                continue;
            testsupport::turnWheel(control, -1);
            testsupport::turnWheel(control, 1);
            ++turned;
        }
        return turned;
    };

    openLine("treePC", 2);
    tree("treePC")->setFocus();
    const QList<int> pcBefore = values(*pcEditor());
    // The line's own controls and the rows of "Results", then of "Tests".
    QVERIFY(turnEveryShownControl(*pcEditor()) >= 4 + 2 * 2);
    child<QToolBox>(*pcEditor(), "toolBox")->setCurrentIndex(0);
    tree("treePC")->setFocus();
    QVERIFY(turnEveryShownControl(*pcEditor()) >= 4 + 2 * 2);
    QCOMPARE(values(*pcEditor()), pcBefore);
    QVERIFY(!pcEditor()->isModified());

    openLine("treeNPC", 1);
    tree("treeNPC")->setFocus();
    const QList<int> npcBefore = values(*npcEditor());
    QVERIFY(turnEveryShownControl(*npcEditor()) >= 2 * 2);
    QCOMPARE(values(*npcEditor()), npcBefore);
    QVERIFY(!tab->isModified());
}

// Lines numbered 1 to 10 over and over, as a hostile file has them: every
// NPC line 1 followed by an NPC line 10 has the range of PC lines 2 to 9,
// each number shown once, and the trees hold one item per line besides.
void TestDialogueTabFiles::manyLinesNumberedOneToTen()
{
    QByteArray bytes;
    for (int k = 0; k < 20000; ++k) {
        const int number = k % 10 + 1;
        const QByteArray n = QByteArray::number(number);
        bytes += number == 1 || number == 10 ? "{" + n + "}{Hello.}{}{}{}{}{}\r\n"
                                             : "\t{" + n + "}{Hi.}{}{4}{}{1}{}\r\n";
    }
    open(file("many.dlg", bytes));
    const DialogueFileNew* model = tab->dialogueFile();
    QVERIFY(model);
    QCOMPARE(tree("treePC")->topLevelItemCount(), 16000);
    QTreeWidget* npcTree = tree("treeNPC");
    QCOMPARE(npcTree->topLevelItemCount(), 4000);

    int owner = -1;
    for (int i = 0; i + 1 < model->npcLines.size() && owner < 0; ++i) {
        if (model->npcLines[i]->number == 1 && model->npcLines[i + 1]->number == 10)
            owner = i;
    }
    QVERIFY(owner >= 0);
    QStringList expected;
    std::set<int> seen;
    for (const auto& line : model->pcLines) {
        if (seen.insert(line->number).second)
            expected << QString::number(line->number);
    }
    QCOMPARE(expected.size(), 8);
    int children = 0;
    for (int i = 0; i < npcTree->topLevelItemCount(); ++i)
        children += npcTree->topLevelItem(i)->childCount();
    QCOMPARE(children, 8);
    QStringList shown;
    for (int c = 0; c < npcTree->topLevelItem(owner)->childCount(); ++c)
        shown << npcTree->topLevelItem(owner)->child(c)->text(1);
    QCOMPARE(shown, expected);
}

QTEST_MAIN(TestDialogueTabFiles)
#include "test_dialogue_tab_files.moc"
