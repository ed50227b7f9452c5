/*
 * Drives the PC and NPC line editors directly, filling them with lines built from group strings
 * and then clicking, typing and choosing in child controls found by object name. fillWithData
 * keeps the given line as the original, and edits go into a separate working copy returned by
 * getLine. That copy's complete text, written as {number}{group}..., is what most cases compare.
 * The test and result rows are DialogueTestsWidget children laid out in an area, and the helpers
 * here read them back in on-screen order. Cases cover values outside the controls' ranges, groups
 * kept as written when they cannot be edited, reset, and calls made with no line.
 */
#include "DlgNpcLineEditWidget.h"
#include "DlgPcLineEditWidget.h"
#include "Warnings.h"
#include "WidgetLookup.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBox>
#include <QtTest>

#include <climits>

using arcanum::DialogueFileNew;
namespace dlg = arcanum::dlg;

namespace {

// A line as the file reader makes it from the groups 2 to 7 of an entry.
DialogueFileNew::PCLinePtr pcLine(int number, const QStringList& groups)
{
    // The third constructor argument is left empty. For a PC line the groups are text, gender,
    // intelligence, tests, response and results, in that order, as the expected texts below show:
    // {"a","","0","","4",""} with "!" typed is written "{3}{a!}{}{0}{}{4}{}".
    return DialogueFileNew::PCLinePtr(new DialogueFileNew::PCLine(number, groups, QString()));
}

DialogueFileNew::NPCLinePtr npcLine(int number, const QStringList& groups)
{
    return DialogueFileNew::NPCLinePtr(new DialogueFileNew::NPCLine(number, groups, QString()));
}

// The rows of an area in the order the user sees them.
QList<DialogueTestsWidget*> rowsIn(const QWidget* area)
{
    // Any layout item that is not a DialogueTestsWidget, including items with no widget, for which
    // qobject_cast of null gives null, is skipped; layout order is on-screen order.
    QList<DialogueTestsWidget*> rows;
    const QLayout* layout = area->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto* row = qobject_cast<DialogueTestsWidget*>(layout->itemAt(i)->widget()))
            rows << row;
    return rows;
}

template <class Editor> QList<DialogueTestsWidget*> rowsOf(const Editor& editor, const char* area)
{
    // findChild is a member template called on a dependent type, so the template keyword is needed
    // for the call to parse.
    return rowsIn(editor.template findChild<QWidget*>(area));
}

// Reads each row's own index, which the editor is expected to renumber after rows are inserted or
// removed.
QList<int> indexesOf(const QList<DialogueTestsWidget*>& rows)
{
    QList<int> out;
    for (const DialogueTestsWidget* row : rows)
        out << row->index;
    return out;
}

using testsupport::child;

void typeAtEnd(QPlainTextEdit* edit, const QString& text)
{
    // The cursor is moved to the end first, so the typed text is appended to the line's text
    // rather than landing wherever the cursor was left.
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, text);
}

void clickRowButton(DialogueTestsWidget* row, const char* button)
{
    QTest::mouseClick(child<QPushButton>(*row, button), Qt::LeftButton);
}

} // namespace

class TestDialogueLineEditors : public QObject {
    Q_OBJECT

private slots:
    // Any Qt warning not declared with QTest::ignoreMessage fails the case, which is why the
    // out-of-range calls below announce their warnings first.
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void pcEditorShowsTheLineAndResetKeepsIt();
    void pcEditorKeepsValuesBeyondItsFormRanges_data();
    void pcEditorKeepsValuesBeyondItsFormRanges();
    void firstChoiceOfTheLowestIntGivesTheHighest_data();
    void firstChoiceOfTheLowestIntGivesTheHighest();
    void pcEditsGoIntoTheWorkingCopyOnly_data();
    void pcEditsGoIntoTheWorkingCopyOnly();
    void rowsAreInsertedAndRemovedInPlace();
    void partsKeptAsWrittenTakeNoLostEdits();
    void editorWithoutLineRejectsCalls();
    void npcEditorEditsTextsAndCarriesTheRest();
    void npcResultRowsOfferOnlyNpcResults();
};

void TestDialogueLineEditors::pcEditorShowsTheLineAndResetKeepsIt()
{
    DlgPcLineEditWidget editor;
    // Before fillWithData the editor has no line and is disabled.
    QVERIFY(!editor.isEnabled());
    // "-8" is shown as Maximum intelligence with 8 in the box, and "$$ 100, in 5" gives two test
    // rows, the first read as ">=" 100.
    const auto line = pcLine(7, { "Go.", "1", "-8", "$$ 100, in 5", "12", "gv 7 3" });
    const QString asRead = line->getCompleteLineText();
    editor.fillWithData(line);

    QVERIFY(editor.isEnabled());
    QCOMPARE(child<QSpinBox>(editor, "spinLineNumber")->value(), 7);
    QCOMPARE(child<QPlainTextEdit>(editor, "text")->toPlainText(), QString("Go."));
    QCOMPARE(child<QComboBox>(editor, "comboGender")->currentText(), QString("Male"));
    QCOMPARE(child<QComboBox>(editor, "comboIntType")->currentText(), QString("Maximum intelligence"));
    QCOMPARE(child<QSpinBox>(editor, "spinIntelligence")->value(), 8);
    QCOMPARE(child<QSpinBox>(editor, "spinResponse")->value(), 12);
    const QList<DialogueTestsWidget*> tests = rowsOf(editor, "testsArea");
    QCOMPARE(tests.size(), 2);
    QCOMPARE(child<QComboBox>(*tests[0], "combo1")->currentText(), QString(">="));
    QCOMPARE(child<QSpinBox>(*tests[0], "spin1")->value(), 100);
    QCOMPARE(child<QComboBox>(*tests[1], "comboOp")->currentText(), QString("in"));
    QCOMPARE(child<QSpinBox>(*tests[1], "spin1")->value(), 5);
    const QList<DialogueTestsWidget*> results = rowsOf(editor, "resultsArea");
    QCOMPARE(results.size(), 1);
    QCOMPARE(child<QSpinBox>(*results[0], "spin1")->value(), 7);
    QCOMPARE(child<QSpinBox>(*results[0], "spin2")->value(), 3);
    // Both add buttons stay hidden while their list has rows; they only start an empty list.
    QVERIFY(child<QPushButton>(editor, "addTests")->isHidden());
    QVERIFY(child<QPushButton>(editor, "addResults")->isHidden());

    QSignalSpy modifiedSpy(&editor, &DlgPcLineEditWidget::wasModifiedSignal);
    // Reset on an unedited line must not count as a change: no signal, not modified, the same
    // original pointer, and a working copy equal in text but a different object.
    QTest::mouseClick(child<QPushButton>(editor, "buttonReset"), Qt::LeftButton);
    QVERIFY(!editor.isModified());
    QCOMPARE(modifiedSpy.size(), 0);
    QCOMPARE(editor.getOriginalLine(), line);
    QCOMPARE(editor.getLine()->getCompleteLineText(), asRead);
    QVERIFY(editor.getLine() != line);
}

void TestDialogueLineEditors::pcEditorKeepsValuesBeyondItsFormRanges_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("intelligence");
    QTest::addColumn<QString>("response");
    QTest::addColumn<QString>("intelligenceType");
    QTest::addColumn<QString>("shownIntelligence");
    QTest::addColumn<QString>("afterEdit");
    // A negative intelligence is shown as Maximum intelligence with its magnitude, so -45 shows
    // 45; 0 and positive values show as Minimum. Values beyond ±30, and responses of 200000 or
    // -15, must survive so that editing only the text writes them back unchanged.
    QTest::newRow("intelligence 0") << 3 << "0"
                                    << "4"
                                    << "Minimum intelligence"
                                    << "0"
                                    << "{3}{a!}{}{0}{}{4}{}";
    QTest::newRow("above 30") << 3 << "45"
                              << "4"
                              << "Minimum intelligence"
                              << "45"
                              << "{3}{a!}{}{45}{}{4}{}";
    QTest::newRow("below -30") << 3 << "-45"
                               << "4"
                               << "Maximum intelligence"
                               << "45"
                               << "{3}{a!}{}{-45}{}{4}{}";
    // The magnitude 2147483648 does not fit in an int, so the box can only show it as text, while
    // the stored group keeps -2147483648.
    QTest::newRow("lowest int, whose magnitude is beyond the ints") << 3 << "-2147483648"
                                                                    << "4"
                                                                    << "Maximum intelligence"
                                                                    << "2147483648"
                                                                    << "{3}{a!}{}{-2147483648}{}{4}{}";
    QTest::newRow("response above the form's range") << 3 << "5"
                                                     << "200000"
                                                     << "Minimum intelligence"
                                                     << "5"
                                                     << "{3}{a!}{}{5}{}{200000}{}";
    QTest::newRow("negative response") << 3 << "5"
                                       << "-15"
                                       << "Minimum intelligence"
                                       << "5"
                                       << "{3}{a!}{}{5}{}{-15}{}";
    QTest::newRow("line number above the form's range is kept") << 20000 << "5"
                                                                << "1"
                                                                << "Minimum intelligence"
                                                                << "5"
                                                                << "{20000}{a!}{}{5}{}{1}{}";
}

// The controls show every value a line can hold as it stands, so an edit of
// another field stores it unchanged; the line number is never written by the
// editor.
void TestDialogueLineEditors::pcEditorKeepsValuesBeyondItsFormRanges()
{
    QFETCH(int, number);
    QFETCH(QString, intelligence);
    QFETCH(QString, response);

    DlgPcLineEditWidget editor;
    editor.fillWithData(pcLine(number, { "a", "", intelligence, "", response, "" }));
    QCOMPARE(child<QSpinBox>(editor, "spinLineNumber")->value(), number);
    // The response box's range reaches these values, since value() is compared with the number
    // itself.
    QCOMPARE(child<QSpinBox>(editor, "spinResponse")->value(), response.toInt());
    QTEST(child<QComboBox>(editor, "comboIntType")->currentText(), "intelligenceType");
    // text() is compared rather than value(), since the shown 2147483648 is beyond what value()
    // can return.
    QTEST(child<QSpinBox>(editor, "spinIntelligence")->text(), "shownIntelligence");
    // Typing one character in the text is the edit that makes the editor write the line; the
    // expected text shows every other group as read.
    typeAtEnd(child<QPlainTextEdit>(editor, "text"), "!");
    QTEST(editor.getLine()->getCompleteLineText(), "afterEdit");
}

void TestDialogueLineEditors::firstChoiceOfTheLowestIntGivesTheHighest_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("afterEdit");
    // Choosing the first entry writes the highest int into the group it governs, here intelligence
    // 2147483647, and leaves the money test at -2147483648; the second row is the mirror case.
    QTest::newRow("minimum intelligence") << "comboIntType"
                                          << "{3}{a}{}{2147483647}{$$ -2147483648}{0}{}";
    QTest::newRow("money at least") << "combo1"
                                    << "{3}{a}{}{-2147483648}{$$ 2147483647}{0}{}";
}

// The lowest int is shown under the second choice with its magnitude, one
// beyond the ints; the first choice cannot hold that size, and gives the
// nearest, which the box then shows.
void TestDialogueLineEditors::firstChoiceOfTheLowestIntGivesTheHighest()
{
    QFETCH(QString, choice);

    DlgPcLineEditWidget editor;
    // The intelligence and the money test both start at the lowest int, so each choice can be
    // checked while the other group stays as read.
    editor.fillWithData(pcLine(3, { "a", "", "-2147483648", "$$ -2147483648", "0", "" }));
    // The money qualifier combo lives in the first test row, and the intelligence type combo on
    // the editor itself; the cast gives both branches of the conditional one type.
    QWidget* holder
        = choice == "combo1" ? static_cast<QWidget*>(rowsOf(editor, "testsArea").value(0)) : &editor;
    auto* combo = child<QComboBox>(*holder, choice);
    auto* box = child<QSpinBox>(*holder, choice == "combo1" ? "spin1" : "spinIntelligence");
    // Index 1 is the choice under which the lowest int appears, with its magnitude shown as text.
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(box->text(), QString("2147483648"));
    // The Up key sent to the combo selects the entry above, index 0, as the keyboard would for a
    // user.
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), 0);
    // Index 0 cannot take the magnitude 2147483648, so the box falls back to the nearest value,
    // 2147483647.
    QCOMPARE(box->text(), QString("2147483647"));
    QTEST(editor.getLine()->getCompleteLineText(), "afterEdit");
}

void TestDialogueLineEditors::pcEditsGoIntoTheWorkingCopyOnly_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("workingCopy");
    QTest::addColumn<QString>("text");
    // Each row names the edit to make and the working copy expected afterwards; the third column
    // is the line's text as read, to which typed edits add "!".
    QTest::newRow("text") << "text"
                          << "{5}{Hi!}{}{4}{$$ 50}{10}{gv 7 3}"
                          << "Hi";
    QTest::newRow("text with the Tests page open") << "text on tests page"
                                                   << "{5}{Hi!}{}{4}{$$ 50}{10}{gv 7 3}"
                                                   << "Hi";
    QTest::newRow("text keeps non-breaking spaces") << "text"
                                                    << "{5}{Hi\u00a0there!}{}{4}{$$ 50}{10}{gv 7 3}"
                                                    << "Hi\u00a0there";
    // Typing "}!" stores "Hi!": the brace that would close the group is dropped, while newlines
    // and non-breaking spaces in other rows are kept.
    QTest::newRow("text refuses a group end") << "text group end"
                                              << "{5}{Hi!}{}{4}{$$ 50}{10}{gv 7 3}"
                                              << "Hi";
    QTest::newRow("text over two lines") << "text"
                                         << "{5}{Hi\nthere!}{}{4}{$$ 50}{10}{gv 7 3}"
                                         << "Hi\nthere";
    QTest::newRow("gender") << "gender"
                            << "{5}{Hi}{0}{4}{$$ 50}{10}{gv 7 3}"
                            << "Hi";
    // Choosing index 1 of the type flips the stored intelligence from 4 to -4; index 1 of a test
    // row's qualifier does the same to 50, giving "$$ -50".
    QTest::newRow("maximum intelligence") << "intelligence type"
                                          << "{5}{Hi}{}{-4}{$$ 50}{10}{gv 7 3}"
                                          << "Hi";
    QTest::newRow("response") << "response"
                              << "{5}{Hi}{}{4}{$$ 50}{11}{gv 7 3}"
                              << "Hi";
    QTest::newRow("value in a test row") << "test value"
                                         << "{5}{Hi}{}{4}{$$ 70}{10}{gv 7 3}"
                                         << "Hi";
    QTest::newRow("qualifier in a test row") << "test qualifier"
                                             << "{5}{Hi}{}{4}{$$ -50}{10}{gv 7 3}"
                                             << "Hi";
    QTest::newRow("operation in a result row") << "result operation"
                                               << "{5}{Hi}{}{4}{$$ 50}{10}{pv 7 3}"
                                               << "Hi";
    // The add button puts a "$$ 0" row after the one clicked; removing the only result row empties
    // the results group.
    QTest::newRow("plus on a test row") << "test plus"
                                        << "{5}{Hi}{}{4}{$$ 50, $$ 0}{10}{gv 7 3}"
                                        << "Hi";
    QTest::newRow("minus on the result row") << "result minus"
                                             << "{5}{Hi}{}{4}{$$ 50}{10}{}"
                                             << "Hi";
}

void TestDialogueLineEditors::pcEditsGoIntoTheWorkingCopyOnly()
{
    QFETCH(QString, edit);
    QFETCH(QString, workingCopy);
    QFETCH(QString, text);

    const auto line = pcLine(5, { text, "", "4", "$$ 50", "10", "gv 7 3" });
    const QString asRead = line->getCompleteLineText();
    DlgPcLineEditWidget editor;
    editor.fillWithData(line);
    QSignalSpy modifiedSpy(&editor, &DlgPcLineEditWidget::wasModifiedSignal);
    DialogueTestsWidget* testRow = rowsOf(editor, "testsArea").value(0);
    DialogueTestsWidget* resultRow = rowsOf(editor, "resultsArea").value(0);

    // Text edits are routed by prefix; "text on tests page" first switches the tool box to its
    // page 0, showing that typing still reaches the working copy while that page is open.
    if (edit.startsWith("text")) {
        if (edit == "text on tests page")
            child<QToolBox>(editor, "toolBox")->setCurrentIndex(0);
        typeAtEnd(child<QPlainTextEdit>(editor, "text"), edit == "text group end" ? "}!" : "!");
    } else if (edit == "gender") {
        child<QComboBox>(editor, "comboGender")->setCurrentIndex(1);
    } else if (edit == "intelligence type") {
        child<QComboBox>(editor, "comboIntType")->setCurrentIndex(1);
    } else if (edit == "response") {
        child<QSpinBox>(editor, "spinResponse")->setValue(11);
    } else if (edit == "test value") {
        child<QSpinBox>(*testRow, "spin1")->setValue(70);
    } else if (edit == "test qualifier") {
        child<QComboBox>(*testRow, "combo1")->setCurrentIndex(1);
    } else if (edit == "result operation") {
        child<QComboBox>(*resultRow, "comboOp")->setCurrentText("pv");
    } else if (edit == "test plus") {
        clickRowButton(testRow, "buttonAdd");
    } else if (edit == "result minus") {
        clickRowButton(resultRow, "buttonRemove");
        // Removing the last result row brings back the add button, the only way to start the list
        // again.
        QVERIFY(!child<QPushButton>(editor, "addResults")->isHidden());
    }

    // Only at least one change signal is required. The original line must keep its text and remain
    // the object getOriginalLine returns.
    QVERIFY(editor.isModified());
    QVERIFY(modifiedSpy.size() >= 1);
    QCOMPARE(editor.getLine()->getCompleteLineText(), workingCopy);
    QCOMPARE(line->getCompleteLineText(), asRead);
    QCOMPARE(editor.getOriginalLine(), line);
}

void TestDialogueLineEditors::rowsAreInsertedAndRemovedInPlace()
{
    DlgPcLineEditWidget editor;
    editor.fillWithData(pcLine(1, { "a", "", "4", "", "0", "al 1, al 2, al 3" }));

    // Adding after row 0 of "al 1, al 2, al 3" inserts "$$ 0" as the new second row, and the rows
    // are renumbered 0 to 3.
    clickRowButton(rowsOf(editor, "resultsArea")[0], "buttonAdd");
    QCOMPARE(indexesOf(rowsOf(editor, "resultsArea")), (QList<int> { 0, 1, 2, 3 }));
    QCOMPARE(editor.getLine()->results->toString(), QString("al 1, $$ 0, al 2, al 3"));

    // Adding after the last row, index 3, appends at the end, giving five rows.
    clickRowButton(rowsOf(editor, "resultsArea")[3], "buttonAdd");
    QCOMPARE(editor.getLine()->results->toString(), QString("al 1, $$ 0, al 2, al 3, $$ 0"));

    // Removing row 0 leaves four rows renumbered from 0, and the results written follow their
    // order.
    clickRowButton(rowsOf(editor, "resultsArea")[0], "buttonRemove");
    QCOMPARE(indexesOf(rowsOf(editor, "resultsArea")), (QList<int> { 0, 1, 2, 3 }));
    QCOMPARE(editor.getLine()->results->toString(), QString("$$ 0, al 2, al 3, $$ 0"));

    // An empty list is started with its add button, which then hides.
    QTest::mouseClick(child<QPushButton>(editor, "addTests"), Qt::LeftButton);
    QCOMPARE(rowsOf(editor, "testsArea").size(), 1);
    QVERIFY(child<QPushButton>(editor, "addTests")->isHidden());
    clickRowButton(rowsOf(editor, "testsArea")[0], "buttonRemove");
    QVERIFY(rowsOf(editor, "testsArea").isEmpty());
    QVERIFY(!child<QPushButton>(editor, "addTests")->isHidden());
    QCOMPARE(editor.getLine()->tests.toString(), QString());

    // Each warning text is declared before the call that logs it. With four result rows, adding
    // after 4 or after -2 is refused, and removing test row 0 from an empty list warns. The
    // results stay at four rows.
    QTest::ignoreMessage(QtWarningMsg, "count >= widgets.size()");
    editor.addResultWidgetAfter(4);
    QTest::ignoreMessage(QtWarningMsg, "count < -1");
    editor.addResultWidgetAfter(-2);
    QTest::ignoreMessage(QtWarningMsg, "remove testWidget out of range");
    editor.removeTestWidget(0);
    QCOMPARE(rowsOf(editor, "resultsArea").size(), 4);
}

// A field or group written as read whatever the controls hold takes no
// edits that would be lost, and the editor says why; the rest of the line is
// edited and written as usual.
void TestDialogueLineEditors::partsKeptAsWrittenTakeNoLostEdits()
{
    DlgPcLineEditWidget pcEditor;
    // "xx" is an unknown opcode, so the whole tests group is kept as written and its area is
    // disabled, while the results stay editable.
    pcEditor.fillWithData(pcLine(1, { "a", "", "4", "xx 1, al 2", "0", "" }));
    auto* kept = child<QLabel>(pcEditor, "labelKeptAsRead");
    QVERIFY(!kept->isHidden());
    QCOMPARE(
        kept->text(), QString("Tests kept as written; they cannot be edited here (opcode 'xx' is unknown)."));
    QVERIFY(!child<QWidget>(pcEditor, "testsArea")->isEnabled());
    QVERIFY(child<QWidget>(pcEditor, "resultsArea")->isEnabled());
    // Editing the text writes the tests group back exactly as read, the unknown part included.
    typeAtEnd(child<QPlainTextEdit>(pcEditor, "text"), "b");
    QCOMPARE(pcEditor.getLine()->getCompleteLineText(), QString("{1}{ab}{}{4}{xx 1, al 2}{0}{}"));

    DlgNpcLineEditWidget npcEditor;
    // The NPC results group "et 1 2" is kept as written; the last case shows that "et" is not
    // offered in an NPC result row.
    npcEditor.fillWithData(npcLine(2, { "b", "", "", "", "", "et 1 2" }));
    QVERIFY(!child<QWidget>(npcEditor, "resultsArea")->isEnabled());
    QVERIFY(!child<QLabel>(npcEditor, "labelKeptAsRead")->isHidden());
    // NPC groups start with male text and then female text, so typing "c" in femaleText fills the
    // third group of the written line.
    typeAtEnd(child<QPlainTextEdit>(npcEditor, "femaleText"), "c");
    QCOMPARE(npcEditor.getLine()->getCompleteLineText(), QString("{2}{b}{c}{}{}{}{et 1 2}"));

    // A response group that did not parse stays as read until it is set.
    pcEditor.fillWithData(pcLine(42, { "Blind or not...", "", "5", "", "", "co, fl 32" }));
    QVERIFY(child<QLabel>(pcEditor, "labelKeptAsRead")->text().startsWith("Response line kept as written"));
    typeAtEnd(child<QPlainTextEdit>(pcEditor, "text"), "!");
    QCOMPARE(
        pcEditor.getLine()->getCompleteLineText(), QString("{42}{Blind or not...!}{}{5}{}{}{co 0, fl 32}"));
    // Setting the response to 7 replaces the kept empty group and hides the notice.
    child<QSpinBox>(pcEditor, "spinResponse")->setValue(7);
    QCOMPARE(
        pcEditor.getLine()->getCompleteLineText(), QString("{42}{Blind or not...!}{}{5}{}{7}{co 0, fl 32}"));
    QVERIFY(child<QLabel>(pcEditor, "labelKeptAsRead")->isHidden());

    // A line whose groups cannot be told apart is written whole: nothing of
    // it can be edited.
    const auto whole = pcLine(3, { "a", "", "x" });
    pcEditor.fillWithData(whole);
    QVERIFY(child<QLabel>(pcEditor, "labelKeptAsRead")->text().startsWith("This line could not be read"));
    for (const char* name : { "text", "comboGender", "spinResponse", "comboIntType", "spinIntelligence",
             "testsArea", "resultsArea" })
        QVERIFY2(!child<QWidget>(pcEditor, name)->isEnabled(), name);
    QVERIFY(child<QWidget>(pcEditor, "buttonReset")->isEnabled());
    const auto wholeNpc = npcLine(4, { "a" });
    npcEditor.fillWithData(wholeNpc);
    QVERIFY(!child<QWidget>(npcEditor, "maleText")->isEnabled());
    QVERIFY(!child<QWidget>(npcEditor, "femaleText")->isEnabled());
    QVERIFY(!child<QWidget>(npcEditor, "resultsArea")->isEnabled());
}

void TestDialogueLineEditors::editorWithoutLineRejectsCalls()
{
    DlgPcLineEditWidget pcEditor;
    // Both editors warn and do nothing when asked to apply or fill without a line; a null line
    // leaves the editor disabled and getLine null.
    QTest::ignoreMessage(QtWarningMsg, "DlgPcLineEditWidget::applyChangesToData(): line == NULL");
    pcEditor.applyChangesToData();
    QTest::ignoreMessage(QtWarningMsg, "DlgPcLineEditWidget::fillWithData():data == NULL");
    pcEditor.fillWithData({});
    QVERIFY(!pcEditor.isEnabled());
    QVERIFY(!pcEditor.getLine());

    DlgNpcLineEditWidget npcEditor;
    QTest::ignoreMessage(QtWarningMsg, "DlgNpcLineEditWidget::applyChangesToData(): line == NULL");
    npcEditor.applyChangesToData();
    QTest::ignoreMessage(QtWarningMsg, "DlgNpcLineEditWidget::fillWithData():data == NULL");
    npcEditor.fillWithData({});
    QVERIFY(!npcEditor.isEnabled());
}

void TestDialogueLineEditors::npcEditorEditsTextsAndCarriesTheRest()
{
    const auto line = npcLine(150, { "Hello", "Hi", "", "kept", "12", "gv 3 1" });
    const QString asRead = line->getCompleteLineText();
    DlgNpcLineEditWidget editor;
    editor.fillWithData(line);
    QCOMPARE(child<QSpinBox>(editor, "spinLineNumber")->value(), 150);
    QCOMPARE(child<QPlainTextEdit>(editor, "femaleText")->toPlainText(), QString("Hi"));
    // frameGoto stays hidden for this line.
    QVERIFY(child<QWidget>(editor, "frameGoto")->isHidden());
    QSignalSpy modifiedSpy(&editor, &DlgNpcLineEditWidget::wasModifiedSignal);

    // One typed character gives exactly one change signal.
    typeAtEnd(child<QPlainTextEdit>(editor, "maleText"), "!");
    QVERIFY(editor.isModified());
    QCOMPARE(modifiedSpy.size(), 1);
    QCOMPARE(editor.getLine()->getCompleteLineText(), QString("{150}{Hello!}{Hi}{}{kept}{12}{gv 3 1}"));
    auto* femaleText = child<QPlainTextEdit>(editor, "femaleText");
    femaleText->moveCursor(QTextCursor::End);
    // Text inserted directly rather than typed is filtered too: the braces of "}?}" are dropped,
    // leaving "Hi?".
    femaleText->insertPlainText("}?}");
    QCOMPARE(femaleText->toPlainText(), QString("Hi?"));
    QCOMPARE(editor.getLine()->getCompleteLineText(), QString("{150}{Hello!}{Hi?}{}{kept}{12}{gv 3 1}"));
    // The original line keeps its text throughout; only the working copy changes.
    QCOMPARE(line->getCompleteLineText(), asRead);

    QTest::mouseClick(child<QPushButton>(editor, "buttonReset"), Qt::LeftButton);
    QVERIFY(!editor.isModified());
    QCOMPARE(editor.getLine()->getCompleteLineText(), asRead);

    DlgNpcLineEditWidget noResponse;
    // A line whose groups are all empty except the text is written back with empty groups, not
    // filled with defaults.
    noResponse.fillWithData(npcLine(3, { "a", "", "", "", "", "" }));
    typeAtEnd(child<QPlainTextEdit>(noResponse, "maleText"), "b");
    QCOMPARE(noResponse.getLine()->getCompleteLineText(), QString("{3}{ab}{}{}{}{}{}"));
}

void TestDialogueLineEditors::npcResultRowsOfferOnlyNpcResults()
{
    DlgNpcLineEditWidget editor;
    editor.fillWithData(npcLine(1, { "a", "", "", "", "", "" }));
    // On an empty results list the add button creates the first row, whose default "$$ 0" is
    // written into the line at once.
    QTest::mouseClick(child<QPushButton>(editor, "addResults"), Qt::LeftButton);
    const QList<DialogueTestsWidget*> rows = rowsOf(editor, "resultsArea");
    QCOMPARE(rows.size(), 1);
    auto* comboOp = child<QComboBox>(*rows[0], "comboOp");
    // The operation list holds exactly as many entries as the NPC results, and "et", "jo" and "uw"
    // are not offered.
    QCOMPARE(comboOp->count(), dlg::result::ALL_NPC_RESULTS.size());
    QCOMPARE(comboOp->findText("et"), -1);
    QCOMPARE(comboOp->findText("jo"), -1);
    QCOMPARE(comboOp->findText("uw"), -1);
    QCOMPARE(editor.getLine()->getCompleteLineText(), QString("{1}{a}{}{}{}{}{$$ 0}"));
}

QTEST_MAIN(TestDialogueLineEditors)
#include "test_dialogue_line_editors.moc"
