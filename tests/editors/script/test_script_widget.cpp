/*
 * Drives ScriptWidget the way a user would, through child controls looked up by object name. Each
 * test then checks the rows shown, the Script model returned by getScript and the bytes saved to
 * disk. Before each test, init writes a three-line sample script to 00042.scr in a temporary
 * folder, so a save made by one test never reaches the next. A chooser or message box is answered
 * by queuing a reply with answerChooser or answerMessageBox before the action that opens it;
 * pendingAnswers() being zero afterwards proves the dialog appeared and took the reply. Removed
 * rows are deleted later from the event loop, so counts taken right after a change must flush
 * those deletions first.
 */
#include "LineToolsWidget.h"
#include "ScrBytes.h"
#include "Script.h"
#include "ScriptWidget.h"
#include "TokenEditorNum.h"
#include "TokenEditorObj.h"
#include "TokensWidget.h"
#include "Warnings.h"
#include "WidgetHelpers.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using arcanum::Script;
using namespace testsupport;

namespace {

// DO goto line 2; IF (obj) has at least (num) gold THEN kill (obj) ELSE gold
// of (obj): adjust by (num); DO loop end.
Script sampleScript()
{
    Script script;
    script.header.setDesc("Sample for the editor");
    // addAction appends a DO line, which becomes lines[0]; its first parameter gets type 3 and
    // value 2.
    script.addAction(3);
    script.lines[0].thenAction.paramTypes[0] = 3;
    script.lines[0].thenAction.paramValues[0] = 2;
    // addCondition appends an IF line, lines[1], which is shown as three rows: IF, THEN and ELSE.
    script.addCondition(2);
    Script::Line& line = script.lines[1];
    line.condition.paramTypes = { 0, 3 };
    // 3000000 checks that a large number is shown as stored and is kept when another parameter of
    // the row is edited.
    line.condition.paramValues = { 77, 3000000 };
    line.thenAction.code = 58;
    line.thenAction.paramTypes[0] = 21;
    line.elseAction.code = 35;
    line.elseAction.paramTypes = { 1, 2 };
    // The ELSE action's second parameter is its number; parameterEditsReachTheModel changes it
    // from -50 to -1234.
    line.elseAction.paramValues = { 0, -50 };
    // A third line, a DO with code 19, so that moves and deletes can be checked by which code ends
    // up at which index.
    script.addAction(19);
    return script;
}

// Everything in the scrolling column: the rows and the filler.
QList<QWidget*> contents(const ScriptWidget& editor)
{
    // Rows removed by deleteLater are still children until the event loop deletes them, so they
    // would be counted without this flush.
    flushDeletes();
    // Direct children only, so editors nested inside a row are not counted; a loaded script gives
    // its rows plus one filler widget.
    return editor.findChild<QWidget*>("scrollAreaWidgetContents")
        ->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// Each row's labelLine text, in row order; for the sample this is "0", "1", "", "", "2", because
// THEN and ELSE rows show no number.
QStringList lineLabels(const ScriptWidget& editor)
{
    QStringList labels;
    for (TokensWidget* row : rows(editor))
        labels << row->findChild<QLabel*>("labelLine")->text();
    return labels;
}

using testsupport::child;

} // namespace

class TestScriptWidget : public QObject {
    Q_OBJECT

private:
    // One folder for the whole test object; init rewrites the sample file inside it before every
    // test.
    QTemporaryDir dir;
    QString samplePath;

    // An editor showing the sample script, read-only switched off.
    std::unique_ptr<ScriptWidget> editableSample()
    {
        auto editor = std::make_unique<ScriptWidget>();
        // A failed load gives nullptr, so every caller checks the result with QVERIFY before using
        // it.
        if (!editor->loadScript(samplePath))
            return nullptr;
        // Unchecking read-only enables the rows and, once something is modified, the Save button.
        child<QCheckBox>(*editor, "checkReadOnly")->setChecked(false);
        return editor;
    }

private slots:
    void init();
    void startsEmpty();
    void loadShowsRows();
    void failedLoads();
    void parameterEditsReachTheModel();
    void numberTypeChooser();
    void statementReplacedThroughChooser();
    void cancelledChooserStillRebuilds();
    void lineTools();
    void rowsDeletedLaterFromTheEventLoop();
    void movedLineKeepsItsRows();
    void deleteOnlyLineLeavesFiller();
    void appendLines();
    void descriptionBox();
    void readOnlySwitch();
    void saveQuestion();
    void failedSaveStaysModified();
    void unknownCodesShowAndStay();
};

void TestScriptWidget::init()
{
    testsupport::failOnUnexpectedWarnings();
    // The header label takes its number from the file name, so "00042.scr" is shown as "42"; a
    // name without a leading number is refused.
    samplePath = dir.filePath("00042.scr");
    // Written again before each test because saveQuestion and descriptionBox overwrite this file.
    QVERIFY(sampleScript().save(samplePath));
}

void TestScriptWidget::startsEmpty()
{
    ScriptWidget editor;
    QCOMPARE(child<QLabel>(editor, "labelHeader")->text(), QString("No script"));
    for (const char* name : { "editDesc", "buttonNewDO", "buttonNewIF", "buttonSave" })
        QVERIFY2(!child<QWidget>(editor, name)->isEnabled(), name);
    QVERIFY(child<QCheckBox>(editor, "checkReadOnly")->isChecked());
    QVERIFY(child<QCheckBox>(editor, "checkReadOnly")->isEnabled());
    QVERIFY(rows(editor).isEmpty());
    // 39 characters fit: descriptionBox shows a stored 40-character description cut to 39 and
    // saved as 39 characters followed by a NUL.
    QCOMPARE(child<QLineEdit>(editor, "editDesc")->maxLength(), 39);
}

void TestScriptWidget::loadShowsRows()
{
    ScriptWidget editor;
    QVERIFY(editor.loadScript(samplePath));
    QCOMPARE(child<QLabel>(editor, "labelHeader")->text(), QString("42"));
    QCOMPARE(child<QLineEdit>(editor, "editDesc")->text(), QString("Sample for the editor"));
    QVERIFY(!editor.isModified());
    QVERIFY(!child<QWidget>(editor, "buttonSave")->isEnabled());

    const QList<TokensWidget*> shown = rows(editor);
    QCOMPARE(lineLabels(editor), (QStringList { "0", "1", "", "", "2" }));
    const QList<Script::LineType> types
        = { Script::LINE_DO, Script::LINE_IF, Script::LINE_THEN, Script::LINE_ELSE, Script::LINE_DO };
    const QStringList visibleLabel = { "", "labelIf", "labelThen", "labelElse", "" };
    // For each row: its type, disabled while read-only, only its own keyword label visible, and
    // line tools only on DO and IF rows.
    for (int i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i]->getlineType(), types[i]);
        QVERIFY(!shown[i]->isEnabled()); // read-only at start
        for (const char* name : { "labelIf", "labelThen", "labelElse" }) {
            const QLabel* label = shown[i]->findChild<QLabel*>(name);
            // A label that does not exist in the row counts as not visible.
            QCOMPARE(label && !label->isHidden(), visibleLabel[i] == name);
        }
        QCOMPARE(
            shown[i]->getLineTools() != nullptr, types[i] == Script::LINE_DO || types[i] == Script::LINE_IF);
    }
    // statementText leaves gaps where the parameter editors sit, so "goto line " ends in a space.
    QCOMPARE(statementText(shown[0]), QString("goto line "));
    QCOMPARE(statementText(shown[1]), QString(" has at least  gold"));
    QCOMPARE(statementText(shown[2]), QString("kill "));

    // The first line cannot go up, the last cannot go down.
    QVERIFY(!shown[0]->getLineTools()->buttonUp()->isEnabledTo(shown[0]));
    QVERIFY(shown[0]->getLineTools()->buttonDown()->isEnabledTo(shown[0]));
    QVERIFY(shown[4]->getLineTools()->buttonUp()->isEnabledTo(shown[4]));
    QVERIFY(!shown[4]->getLineTools()->buttonDown()->isEnabledTo(shown[4]));
    QVERIFY(shown[4]->getLineTools()->buttonDelete()->isEnabledTo(shown[4]));
    // Every line tool shows its image; a button without one is invisible yet
    // still deletes or moves a line when clicked.
    LineToolsWidget* tools = shown[0]->getLineTools();
    for (QToolButton* button : { tools->buttonUp(), tools->buttonDelete(), tools->buttonDown() })
        QVERIFY2(!button->icon().pixmap(button->iconSize()).isNull(), qPrintable(button->objectName()));

    // Parameters show the stored values, however large.
    auto* gold = editorsIn<token_controls::TokenEditorNum>(shown[1]).value(0);
    QCOMPARE(gold->valueSpin->value(), 3000000);
    QCOMPARE(gold->typeButton->text(), QString("Number"));
    QCOMPARE(editorsIn<token_controls::TokenEditorObj>(shown[2]).value(0)->currentText(), QString("Player"));
}

void TestScriptWidget::failedLoads()
{
    ScriptWidget editor;
    QVERIFY(editor.loadScript(samplePath));
    // Modifying the sample first checks that a failed load also drops the modified state.
    child<QCheckBox>(editor, "checkReadOnly")->setChecked(false);
    QTest::keyClick(child<QLineEdit>(editor, "editDesc"), Qt::Key_Z);
    QVERIFY(editor.isModified());

    // A refused file is named in a box with the reason, and the tab no
    // longer shows the script before it as if it were the one chosen.
    QVERIFY(scrbytes::writeFile(dir.filePath("guard.scr"), QByteArray(64, '\0')));
    // The answer is queued before the load, and pendingAnswers() being zero afterwards shows the
    // box was shown.
    answerMessageBox(QMessageBox::Ok);
    QVERIFY(!editor.loadScript(dir.filePath("guard.scr")));
    QCOMPARE(pendingAnswers(), 0);
    QVERIFY2(lastMessageBoxText().contains(
                 dir.filePath("guard.scr") + ": the file name does not begin with a script number"),
        qPrintable(lastMessageBoxText()));
    QCOMPARE(child<QLabel>(editor, "labelHeader")->text(), QString("No script"));
    QVERIFY(!child<QWidget>(editor, "buttonNewDO")->isEnabled());
    QVERIFY(!child<QWidget>(editor, "buttonSave")->isEnabled());
    QVERIFY(!editor.isModified());
    QVERIFY(rows(editor).isEmpty());
    QCOMPARE(child<QLineEdit>(editor, "editDesc")->text(), QString());

    // Loading the sample again makes the second failure start from a loaded script rather than an
    // empty tab.
    QVERIFY(editor.loadScript(samplePath));
    answerMessageBox(QMessageBox::Ok);
    QVERIFY(!editor.loadScript(dir.filePath("00777.scr")));
    QCOMPARE(pendingAnswers(), 0);
    QVERIFY2(lastMessageBoxText().contains("Cannot open " + dir.filePath("00777.scr") + ": No such file"),
        qPrintable(lastMessageBoxText()));
    QCOMPARE(child<QLabel>(editor, "labelHeader")->text(), QString("No script"));
    QVERIFY(!child<QWidget>(editor, "buttonNewDO")->isEnabled());
    // Unlike deleting the last line, a failed load leaves not even the filler in the column.
    QVERIFY(contents(editor).isEmpty()); // no rows and no filler
    QCOMPARE(child<QLineEdit>(editor, "editDesc")->text(), QString());
}

void TestScriptWidget::parameterEditsReachTheModel()
{
    auto editor = editableSample();
    QVERIFY(editor);
    QList<TokensWidget*> shown = rows(*editor);
    QVERIFY(shown[1]->isEnabled());

    // The gold row: the object changes, the clamped number is left alone.
    auto* who = editorsIn<token_controls::TokenEditorObj>(shown[1]).value(0);
    // The object chooser's index becomes the parameter type: index 9 gives paramTypes[0] == 9.
    who->setCurrentIndex(9);
    const Script::Statement& condition = editor->getScript().lines[1].condition;
    QCOMPARE(condition.paramTypes[0], 9);
    QCOMPARE(condition.paramValues[0], 77); // objects keep the value word
    QCOMPARE(condition.paramValues[1], 3000000);
    QVERIFY(editor->isModified());
    QVERIFY(child<QWidget>(*editor, "buttonSave")->isEnabled());

    // The ELSE row's number; the THEN row is untouched.
    auto* amount = editorsIn<token_controls::TokenEditorNum>(shown[3]).value(0);
    // shown[3] is the ELSE row; its only number editor is the second parameter of "adjust by
    // (num)", so the edit lands in paramValues[1].
    amount->valueSpin->setValue(-1234);
    QCOMPARE(editor->getScript().lines[1].elseAction.paramValues[1], -1234);
    QCOMPARE(editor->getScript().lines[1].thenAction.paramTypes[0], 21);

    // A parameter edit does not rebuild the rows.
    QCOMPARE(rows(*editor), shown);
}

void TestScriptWidget::numberTypeChooser()
{
    auto editor = editableSample();
    QVERIFY(editor);
    // Row 0 is the goto line; its number editor holds type 3 and value 2.
    auto* number = editorsIn<token_controls::TokenEditorNum>(rows(*editor)[0]).value(0);

    // A cancelled chooser, even with no choice, leaves the type, the button text and the modified
    // state alone.
    answerChooser(-1, false);
    number->typeButton->click();
    QCOMPARE(pendingAnswers(), 0);
    QVERIFY(!editor->isModified());
    QCOMPARE(number->typeButton->text(), QString("Number"));

    // Accepting row 5 sets the type to 5 and relabels the button, while the value 2 stays as it
    // was.
    answerChooser(5, true);
    number->typeButton->click();
    QCOMPARE(pendingAnswers(), 0);
    QCOMPARE(number->typeButton->text(), QString("PC Var"));
    QCOMPARE(editor->getScript().lines[0].thenAction.paramTypes[0], 5);
    QCOMPARE(editor->getScript().lines[0].thenAction.paramValues[0], 2);
    QVERIFY(editor->isModified());
}

void TestScriptWidget::statementReplacedThroughChooser()
{
    auto editor = editableSample();
    QVERIFY(editor);
    const Script::Line before = editor->getScript().lines[1];

    const QList<TokensWidget*> shown = rows(*editor);
    // The THEN row opens the action chooser on a double click; code 68 is chosen.
    answerChooser(68, true); // destroy (obj)
    QTest::mouseDClick(shown[2], Qt::LeftButton);
    QCOMPARE(pendingAnswers(), 0);
    // Only the row of the replaced statement is made anew.
    const QList<TokensWidget*> remade = rows(*editor);
    QCOMPARE(remade.size(), 5);
    for (int i : { 0, 1, 3, 4 })
        QCOMPARE(remade[i], shown[i]);
    QVERIFY(!remade.contains(shown[2]));

    const Script::Line& after = editor->getScript().lines[1];
    QCOMPARE(after.thenAction.code, 68);
    // The new action's parameters equal a default-constructed value of their type: nothing of the
    // killed action's parameters is carried over.
    QVERIFY(after.thenAction.paramTypes == decltype(after.thenAction.paramTypes) {});
    QVERIFY(after.thenAction.paramValues == decltype(after.thenAction.paramValues) {});
    // The condition and the ELSE action of the same line keep their parameters.
    QVERIFY(after.condition.paramValues == before.condition.paramValues);
    QCOMPARE(after.condition.code, before.condition.code);
    QCOMPARE(after.elseAction.paramValues[1], before.elseAction.paramValues[1]);
    QCOMPARE(statementText(rows(*editor)[2]), QString("destroy "));
    QVERIFY(editor->isModified());

    // The IF row lists the conditions; the line stays an IF line.
    answerChooser(51, true);
    QTest::mouseDClick(rows(*editor)[1], Qt::LeftButton);
    QCOMPARE(editor->getScript().lines[1].condition.code, 52);
    QCOMPARE(rows(*editor).size(), 5);

    // A right double click asks nothing.
    QTest::mouseDClick(rows(*editor)[0], Qt::RightButton);
    QCOMPARE(editor->getScript().lines[0].thenAction.code, 3);
}

void TestScriptWidget::cancelledChooserStillRebuilds()
{
    auto editor = editableSample();
    QVERIFY(editor);
    // QPointer becomes null if the row is deleted, which tells a rebuild from a kept row.
    QPointer<TokensWidget> first = rows(*editor)[0];

    // Not modified: a cancel keeps the rows.
    answerChooser(10, false);
    QTest::mouseDClick(first, Qt::LeftButton);
    QVERIFY(first && rows(*editor).contains(first));

    child<QLineEdit>(*editor, "editDesc")->setText("x");
    // The key press makes the script modified; the next cancel then rebuilds the rows even though
    // the script keeps code 3.
    QTest::keyClick(child<QLineEdit>(*editor, "editDesc"), Qt::Key_Y);
    QVERIFY(editor->isModified());
    answerChooser(10, false);
    QTest::mouseDClick(first, Qt::LeftButton);
    QCOMPARE(pendingAnswers(), 0);
    QVERIFY(!rows(*editor).contains(first));
    QCOMPARE(editor->getScript().lines[0].thenAction.code, 3);
}

void TestScriptWidget::lineTools()
{
    auto editor = editableSample();
    QVERIFY(editor);

    QTest::mouseClick(rows(*editor)[0]->getLineTools()->buttonDown(), Qt::LeftButton);
    QCOMPARE(lineLabels(*editor), (QStringList { "0", "", "", "1", "2" }));
    QCOMPARE(editor->getScript().lines[1].thenAction.code, 3);
    // The goto moves to lines[1] but its parameter still says 2; moving a line does not renumber
    // parameters.
    QCOMPARE(editor->getScript().lines[1].thenAction.paramValues[0], 2); // the goto keeps its number
    QVERIFY(editor->isModified());

    // rows[4] is now the DO row with code 19; moving it up swaps it with the goto, giving 19 at
    // lines[1] and 3 at lines[2].
    QTest::mouseClick(rows(*editor)[4]->getLineTools()->buttonUp(), Qt::LeftButton);
    QCOMPARE(editor->getScript().lines[1].thenAction.code, 19);
    QCOMPARE(editor->getScript().lines[2].thenAction.code, 3);

    QTest::mouseClick(rows(*editor)[0]->getLineTools()->buttonDelete(), Qt::LeftButton);
    QCOMPARE(lineLabels(*editor), (QStringList { "0", "1" }));
    QCOMPARE(editor->getScript().header.lineCount, 2);
}

void TestScriptWidget::rowsDeletedLaterFromTheEventLoop()
{
    auto editor = editableSample();
    QVERIFY(editor);
    // rows[1] is the IF row; deleting it removes the whole IF line and its THEN and ELSE rows.
    QPointer<TokensWidget> row = rows(*editor)[1];
    QPointer<QToolButton> remove = row->getLineTools()->buttonDelete();

    // The press deletes the line from inside the row's own signal; the row
    // and its button must outlive that, and the release that follows.
    QTest::mousePress(remove, Qt::LeftButton);
    QVERIFY(row && remove);
    // Until the event loop runs, the row is only hidden, so the release can still reach a live
    // button.
    QVERIFY(row->isHidden());
    QTest::mouseRelease(remove, Qt::LeftButton);
    // After the deferred deletes run, both guarded pointers are null.
    flushDeletes();
    QVERIFY(!row && !remove);
    // The DO line with code 19 moves up to index 1.
    QCOMPARE(editor->getScript().lines[1].thenAction.code, 19);
    QCOMPARE(lineLabels(*editor), (QStringList { "0", "1" }));
}

// A line moved keeps the rows it had; they show its new number, and the line
// tools follow it to the first line.
void TestScriptWidget::movedLineKeepsItsRows()
{
    auto editor = editableSample();
    QVERIFY(editor);
    const QList<TokensWidget*> before = rows(*editor);
    QPointer<TokensWidget> row = before[1];
    QPointer<QToolButton> up = row->getLineTools()->buttonUp();

    // The IF line moves to index 0; its three rows come first and the goto row follows them.
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(editor->getScript().lines[0].condition.code, 2);
    const QList<TokensWidget*> after = rows(*editor);
    QCOMPARE(after, (QList<TokensWidget*> { before[1], before[2], before[3], before[0], before[4] }));
    QCOMPARE(lineLabels(*editor), (QStringList { "0", "", "", "1", "2" }));
    QVERIFY(!up->isEnabled());
    QVERIFY(before[0]->getLineTools()->buttonUp()->isEnabled());
    QCOMPARE(row->getLine(), 0);
    // The THEN row reports the same line as its IF row.
    QCOMPARE(after[1]->getLine(), 0);
}

void TestScriptWidget::deleteOnlyLineLeavesFiller()
{
    Script one;
    one.addAction(1);
    QVERIFY(one.save(dir.filePath("00001.scr")));
    ScriptWidget editor;
    QVERIFY(editor.loadScript(dir.filePath("00001.scr")));
    child<QCheckBox>(editor, "checkReadOnly")->setChecked(false);

    LineToolsWidget* tools = rows(editor)[0]->getLineTools();
    // The only line can move neither up nor down, but it can be deleted.
    QVERIFY(!tools->buttonUp()->isEnabled() && !tools->buttonDown()->isEnabled());
    QTest::mouseClick(tools->buttonDelete(), Qt::LeftButton);
    QVERIFY(rows(editor).isEmpty());
    // The header still shows the script number 1, taken from the file name, after the last line is
    // gone.
    QCOMPARE(child<QLabel>(editor, "labelHeader")->text(), QString("1"));
    QCOMPARE(contents(editor).size(), 1); // the filler
}

void TestScriptWidget::appendLines()
{
    ScriptWidget editor; // read-only does not stop appending
    QVERIFY(editor.loadScript(samplePath));

    // Accepting with no choice gives the first action, code 0; this appends a DO line.
    answerChooser(-1, true); // the first action unless moved
    QTest::mouseClick(child<QPushButton>(editor, "buttonNewDO"), Qt::LeftButton);
    // Chooser row 51 appends an IF line with condition code 52.
    answerChooser(51, true);
    QTest::mouseClick(child<QPushButton>(editor, "buttonNewIF"), Qt::LeftButton);
    // A cancelled chooser appends nothing: the script ends with 3 + 2 = 5 lines.
    answerChooser(7, false);
    QTest::mouseClick(child<QPushButton>(editor, "buttonNewDO"), Qt::LeftButton);
    QCOMPARE(pendingAnswers(), 0);

    const Script& script = editor.getScript();
    QCOMPARE(script.lines.size(), std::size_t(5));
    QCOMPARE(script.lines[3].thenAction.code, 0);
    QCOMPARE(script.lines[3].condition.code, 0);
    QCOMPARE(script.lines[4].condition.code, 52);
    // The 5 sample rows, one row for the new DO line and three for the new IF line.
    QCOMPARE(lineLabels(editor).size(), 5 + 1 + 3);
    QVERIFY(editor.isModified());
    // Appending marks the script modified, but Save stays off while read-only is checked.
    QVERIFY(!child<QWidget>(editor, "buttonSave")->isEnabled()); // still read-only
}

void TestScriptWidget::descriptionBox()
{
    Script forty = sampleScript();
    // 30 'd' characters plus ten digits make 40 characters, one more than the box holds.
    forty.header.setDesc(std::string(30, 'd') + "0123456789");
    QVERIFY(forty.save(samplePath));

    ScriptWidget editor;
    QVERIFY(editor.loadScript(samplePath));
    auto* desc = child<QLineEdit>(editor, "editDesc");
    // The box shows the first 39 characters, so the final '9' is not shown.
    QCOMPARE(desc->text(), QString(std::string(30, 'd').c_str()) + "012345678");
    QVERIFY(!editor.isModified()); // showing is not editing

    // Backspace removes '8' and X adds 'x': 30 + 9 = 39 characters, saved as "01234567x" and a NUL
    // in 40 bytes.
    QTest::keyClick(desc, Qt::Key_Backspace);
    QVERIFY(editor.isModified());
    // Modified but still read-only, so Save is off until the box is unchecked.
    QVERIFY(!child<QWidget>(editor, "buttonSave")->isEnabled());
    child<QCheckBox>(editor, "checkReadOnly")->setChecked(false);
    QVERIFY(child<QWidget>(editor, "buttonSave")->isEnabled());
    QTest::keyClick(desc, Qt::Key_X);

    // Yes answers the "Overwrite file?" question the Save button asks.
    answerMessageBox(QMessageBox::Yes);
    child<QPushButton>(editor, "buttonSave")->click();
    QCOMPARE(pendingAnswers(), 0);
    Script saved;
    QVERIFY(saved.load(samplePath));
    QCOMPARE(QByteArray(saved.header.desc.data(), 40), QByteArray(30, 'd') + "01234567x" + '\0');
}

void TestScriptWidget::readOnlySwitch()
{
    auto editor = editableSample();
    QVERIFY(editor);
    QTest::keyClick(child<QLineEdit>(*editor, "editDesc"), Qt::Key_Z);
    QVERIFY(child<QWidget>(*editor, "buttonSave")->isEnabled());
    QVERIFY(rows(*editor)[0]->isEnabled());

    // Read-only turns off Save and every row, but appending lines and editing the description stay
    // possible.
    child<QCheckBox>(*editor, "checkReadOnly")->setChecked(true);
    QVERIFY(!child<QWidget>(*editor, "buttonSave")->isEnabled());
    for (TokensWidget* row : rows(*editor))
        QVERIFY(!row->isEnabled());
    QVERIFY(child<QWidget>(*editor, "buttonNewDO")->isEnabled());
    QVERIFY(child<QWidget>(*editor, "editDesc")->isEnabled());
}

void TestScriptWidget::saveQuestion()
{
    auto editor = editableSample();
    QVERIFY(editor);
    const QByteArray before = scrbytes::readFile(samplePath);
    // The goto's number goes from 2 to 1.
    editorsIn<token_controls::TokenEditorNum>(rows(*editor)[0]).value(0)->valueSpin->setValue(1);

    // No: the file is left as it was and the script stays modified.
    answerMessageBox(QMessageBox::No);
    child<QPushButton>(*editor, "buttonSave")->click();
    QCOMPARE(pendingAnswers(), 0);
    QCOMPARE(lastMessageBoxText(), QString("Overwrite file?"));
    QVERIFY(editor->isModified());
    QCOMPARE(scrbytes::readFile(samplePath), before);

    answerMessageBox(QMessageBox::Yes);
    child<QPushButton>(*editor, "buttonSave")->click();
    QCOMPARE(pendingAnswers(), 0);
    QVERIFY(!editor->isModified());
    QVERIFY(!child<QWidget>(*editor, "buttonSave")->isEnabled());
    QByteArray expected = before;
    // 64 bytes of header, then 44 + 12 into the first line's record; comparing whole files shows
    // that this byte is the only one that changes.
    expected[64 + 44 + 12] = 1; // goto line 1
    QCOMPARE(scrbytes::readFile(samplePath), expected);
}

void TestScriptWidget::failedSaveStaysModified()
{
    QTemporaryDir gone;
    const QString path = gone.filePath("00042.scr");
    // The file lives in its own folder, so removing that folder makes the later save fail.
    QVERIFY(sampleScript().save(path));
    ScriptWidget editor;
    QVERIFY(editor.loadScript(path));
    child<QCheckBox>(editor, "checkReadOnly")->setChecked(false);
    QTest::keyClick(child<QLineEdit>(editor, "editDesc"), Qt::Key_Z);
    QVERIFY(gone.remove());

    // Two answers: Yes to "Overwrite file?", then Ok to the box reporting the failure.
    answerMessageBox(QMessageBox::Yes);
    answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(editor, "buttonSave")->click();
    QCOMPARE(pendingAnswers(), 0);
    QVERIFY2(lastMessageBoxText().contains("The script was not saved.\nCannot save " + path + ": "),
        qPrintable(lastMessageBoxText()));
    // After a failed save the edits are kept as unsaved, so the user can try again.
    QVERIFY(editor.isModified());
    QVERIFY(child<QWidget>(editor, "buttonSave")->isEnabled());
}

void TestScriptWidget::unknownCodesShowAndStay()
{
    Script odd;
    odd.addCondition(77);
    // Eight values and unknown parameter types are stored so the test can check that loading and
    // saving keep them unchanged.
    odd.lines[0].condition.paramValues = { 1, 2, 3, 4, 5, 6, 7, 8 };
    odd.lines[0].thenAction.code = 300;
    odd.lines[0].thenAction.paramTypes = { -1, 9, 9 };
    // Type 12 has no name, so the type button shows "Type 12".
    odd.lines[0].elseAction.code = 4; // dialog (num), of a type without a text
    odd.lines[0].elseAction.paramTypes[0] = 12;
    QVERIFY(odd.save(dir.filePath("00066.scr")));

    ScriptWidget editor;
    QVERIFY(editor.loadScript(dir.filePath("00066.scr")));
    child<QCheckBox>(editor, "checkReadOnly")->setChecked(false);
    const QList<TokensWidget*> shown = rows(editor);
    QCOMPARE(shown.size(), 3);
    QCOMPARE(statementText(shown[0]), QString("unknown condition 77"));
    QCOMPARE(statementText(shown[1]), QString("unknown action 300"));
    auto* number = editorsIn<token_controls::TokenEditorNum>(shown[2]).value(0);
    QCOMPARE(number->typeButton->text(), QString("Type 12"));

    // Accepting the type chooser without a choice keeps the type.
    answerChooser(-1, true);
    number->typeButton->click();
    QCOMPARE(editor.getScript().lines[0].elseAction.paramTypes[0], 12);

    // The key press makes the script modified, which turns Save on.
    QTest::keyClick(child<QLineEdit>(editor, "editDesc"), Qt::Key_Z);
    answerMessageBox(QMessageBox::Yes);
    child<QPushButton>(editor, "buttonSave")->click();
    Script saved;
    QVERIFY(saved.load(dir.filePath("00066.scr")));
    // The unknown codes and their parameters come back from the file as they were written.
    QCOMPARE(saved.lines[0].condition.code, 77);
    QVERIFY(saved.lines[0].condition.paramValues == odd.lines[0].condition.paramValues);
    QCOMPARE(saved.lines[0].thenAction.code, 300);
    QVERIFY(saved.lines[0].thenAction.paramTypes == odd.lines[0].thenAction.paramTypes);
    QCOMPARE(saved.lines[0].elseAction.paramTypes[0], 12);
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestScriptWidget)
#include "test_script_widget.moc"
