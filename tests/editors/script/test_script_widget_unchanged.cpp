// What the user did not change stays as the file holds it: a value outside
// what a control could once show survives an edit beside it, and an edit
// taken back leaves the Script tab with nothing to save.
#include "LineToolsWidget.h"
#include "ScrBytes.h"
#include "Script.h"
#include "ScriptWidget.h"
#include "TokenEditorNum.h"
#include "TokenEditorObj.h"
#include "Typing.h"
#include "Warnings.h"
#include "WidgetHelpers.h"
#include "WidgetLookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <limits>

using arcanum::Script;
using namespace testsupport;

namespace {

using Steps = std::function<void(ScriptWidget&)>;

// The largest value a 32-bit parameter field can hold, used to check that an extreme untouched
// value survives an edit beside it.
constexpr std::int32_t LARGEST = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t SMALLEST = std::numeric_limits<std::int32_t>::min();

// Each of the eight parameter types and values is left out by the callers past the ones they list;
// std::array aggregate initialisation fills the rest with zeros, so unlisted slots are type 0 with
// value 0.
scrbytes::StatementFields action(
    std::int32_t code, std::array<std::int8_t, 8> types, std::array<std::int32_t, 8> values = {})
{
    return { code, types, values };
}

// A script of DO lines with this description (its 40 bytes as given,
// NUL-padded) and high mark.
QByteArray doLines(const QList<scrbytes::StatementFields>& actions, const QByteArray& desc = "Kept",
    std::int32_t highMark = 0)
{
    // The header's line count is taken from the list, so it always matches the number of lines
    // appended below.
    scrbytes::HeaderFields h;
    h.desc = desc;
    h.lineCount = std::int32_t(actions.size());
    h.lineHighMark = highMark;
    QByteArray bytes = scrbytes::header(h);
    for (const scrbytes::StatementFields& statement : actions)
        bytes += scrbytes::line({}, statement);
    return bytes;
}

// Where the then-action of line 0 keeps the value of this parameter slot.
int valueOffset(int slot)
{
    return 64 + 44 + 12 + 4 * slot;
}

// Takes bytes by value, so the caller's file bytes stay as read and the result is the expected
// file after one edit.
QByteArray withValue(QByteArray bytes, int offset, std::int32_t value)
{
    // Writes the value little-endian, byte i holding bits 8i to 8i+7; the cast to unsigned keeps
    // the shift defined for negatives, so -6 becomes FA FF FF FF.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(std::uint32_t(value) >> (8 * i));
    return bytes;
}

// Replaces what a number box of the row shows by text, as typed; index
// counts the row's number boxes.
void typeValue(ScriptWidget& editor, int row, int index, const QString& text)
{
    QSpinBox* spin
        = editorsIn<token_controls::TokenEditorNum>(rows(editor).value(row)).value(index)->valueSpin;
    // The click gives the box focus, and Ctrl+A selects its whole text so the typed text replaces
    // it rather than adding to it; Enter then commits the value.
    QTest::mouseClick(spin, Qt::LeftButton);
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Enter);
}

void chooseNumberType(ScriptWidget& editor, int type)
{
    // The answer is queued before the click that opens the chooser; cleanup fails the test if it
    // is left unused.
    answerChooser(type, true);
    QTest::mouseClick(
        editorsIn<token_controls::TokenEditorNum>(rows(editor)[0]).value(0)->typeButton, Qt::LeftButton);
}

void clickLineTool(ScriptWidget& editor, int row, QToolButton* (LineToolsWidget::*tool)() const)
{
    // The tool is chosen by member pointer, so one helper serves Up, Down and Delete.
    QTest::mouseClick((rows(editor)[row]->getLineTools()->*tool)(), Qt::LeftButton);
    // Deletion is flushed so that rows looked up afterwards are only the ones left after the
    // click.
    flushDeletes();
}

void replaceStatement(ScriptWidget& editor, int row, int code)
{
    // A double-click on the row opens the statement chooser, which takes this queued code.
    answerChooser(code, true);
    QTest::mouseDClick(rows(editor)[row], Qt::LeftButton);
    flushDeletes();
}

void typeDescription(ScriptWidget& editor, const QList<int>& keys)
{
    auto* desc = child<QLineEdit>(editor, "editDesc");
    // Moving to the end first makes the keys add to the description already shown instead of
    // landing at the cursor's start.
    QTest::keyClick(desc, Qt::Key_End);
    for (int key : keys)
        QTest::keyClick(desc, Qt::Key(key));
}

// The texts a row of this statement shows, joined.
QString textOf(const Script& script, const TokensWidget* row)
{
    // The row's line and type pick the statement out of the editor's script, so the text is
    // rebuilt from the data a save writes, not from the row's labels.
    const Script::Statement& statement = *script.getStatement(row->getLine(), row->getlineType());
    QString text;
    // IF rows show the condition and every other row type an action, so the tokenizer follows the
    // row type.
    for (const Script::Token& token : row->getlineType() == Script::LINE_IF
            ? Script::tokenizeCondition(statement)
            : Script::tokenizeAction(statement))
        text += QString::fromLatin1(token.text.c_str());
    return text;
}

bool saveAnsweringYes(ScriptWidget& editor)
{
    // The Yes is queued before Save is clicked; the result is true only if Save asked and took
    // that answer, leaving no answer pending.
    answerMessageBox(QMessageBox::Yes);
    QTest::mouseClick(child<QPushButton>(editor, "buttonSave"), Qt::LeftButton);
    return pendingAnswers() == 0;
}

} // namespace

// Needed so a std::function can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Steps)

class TestScriptWidgetUnchanged : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    // An editor on screen showing the script of these bytes, read-only off.
    std::unique_ptr<ScriptWidget> shownEditor(const QByteArray& bytes)
    {
        const QString path = dir.filePath("00070.scr");
        // A failed write gives nullptr, which each test checks with QVERIFY before using the
        // editor.
        return scrbytes::writeFile(path, bytes) ? ::shownEditor(path) : nullptr;
    }

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    // Every answer a case queued must have been taken by a chooser or message box.
    void cleanup() { QCOMPARE(pendingAnswers(), 0); }
    void untouchedFieldsKeepTheirBytes_data();
    void untouchedFieldsKeepTheirBytes();
    void editTakenBackLeavesNothingToSave_data();
    void editTakenBackLeavesNothingToSave();
    void descriptionTakesOnlyWhatTheFileCanHold();
    void refusedCharacterIsExplained_data();
    void refusedCharacterIsExplained();
};

void TestScriptWidgetUnchanged::untouchedFieldsKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("spin"); // the number box typed into, in the row's order
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("slot"); // the parameter slot it writes

    // Both parameters default to type 3, the number type; leftType lets a case give the left one
    // an odd number type instead.
    const auto assign = [](std::int32_t left, std::int32_t right, std::int8_t leftType = 3) {
        return doLines({ action(10, { leftType, 3 }, { left, right }) }); // (num) = (num)
    };
    // have critter (obj) walk to X:(num) Y:(num), the object's word unused
    const auto walk = [](std::int8_t object) {
        // The object slot holds 99999, and X and Y are in slots 1 and 2; the rows below use box 0
        // for slot 1 and box 1 for slot 2, so the object has no number box of its own.
        return doLines({ action(69, { object, 3, 3 }, { 99999, 10, 20 }) });
    };

    // For assign, box 0 writes slot 0 and box 1 writes slot 1; typing 6 into box 1 must change
    // only bytes 124 to 127, from 05 00 00 00 to 06 00 00 00, while 2000001 in slot 0 stays.
    QTest::newRow("beside a number above the old maximum") << assign(2000001, 5) << 1 << "6" << 1;
    QTest::newRow("beside a number below the old minimum") << assign(-2000001, 5) << 1 << "6" << 1;
    QTest::newRow("beside the field's largest number") << assign(LARGEST, 5) << 1 << "-6" << 1;
    QTest::newRow("beside the field's smallest number") << assign(SMALLEST, 5) << 1 << "6" << 1;
    // Here the typed value is itself the out-of-range or extreme one, and it must land unchanged
    // in slot 0.
    QTest::newRow("typed above the old maximum") << assign(1, 5) << 0 << "3000000" << 0;
    QTest::newRow("typed: the field's smallest") << assign(1, 5) << 0 << "-2147483648" << 0;
    QTest::newRow("typed: the field's largest") << assign(1, 5) << 0 << "2147483647" << 0;
    QTest::newRow("beside an object past the list") << walk(24) << 0 << "11" << 1;
    QTest::newRow("beside an object of -1") << walk(-1) << 1 << "11" << 2;
    QTest::newRow("beside an object of -128") << walk(-128) << 0 << "11" << 1;
    QTest::newRow("beside an object of 127") << walk(127) << 0 << "11" << 1;
    // The number type 7, -1 or -128 sits in the left parameter's type byte; typing into that
    // parameter's box must change the value while the odd type byte stays.
    QTest::newRow("number type past the list, value typed") << assign(1, 5, 7) << 0 << "8" << 0;
    QTest::newRow("number type -1, value typed") << assign(1, 5, -1) << 0 << "8" << 0;
    QTest::newRow("number type -128, value typed") << assign(1, 5, -128) << 0 << "8" << 0;
    // A 15-byte description with a NUL inside; the bytes after the NUL must survive a save
    // untouched.
    QTest::newRow("description with bytes after its end")
        << doLines({ action(10, { 3, 3 }, { 1, 5 }) }, QByteArray("Short\0left over", 15)) << 1 << "6" << 1;
    // 31 letters plus nine digits fill all 40 description bytes, leaving no NUL after them.
    QTest::newRow("description of 40 characters")
        << doLines({ action(10, { 3, 3 }, { 1, 5 }) }, QByteArray(31, 'd') + "012345678") << 1 << "6" << 1;
}

// Every number box shows the value the file holds; the user types into one,
// saves, and the file changes in that value's four bytes alone.
void TestScriptWidgetUnchanged::untouchedFieldsKeepTheirBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, spin);
    QFETCH(QString, typed);
    QFETCH(int, slot);

    auto editor = shownEditor(file);
    QVERIFY(editor);
    // A reference into the loaded script: its number tokens are what the boxes must show before
    // any edit.
    const Script::Statement& shown = editor->getScript().lines[0].thenAction;
    QList<int> stored;
    for (const Script::Token& token : Script::tokenizeAction(shown))
        if (token.kind == Script::TOKEN_NUM)
            stored << token.value;
    QList<int> boxes;
    for (const auto* number : editorsIn<token_controls::TokenEditorNum>(rows(*editor)[0]))
        boxes << number->valueSpin->value();
    // Only TOKEN_NUM tokens are compared, in token order, with the boxes in the row's order.
    QCOMPARE(boxes, stored);

    typeValue(*editor, 0, spin, typed);
    QVERIFY(saveAnsweringYes(*editor));
    // typed.toInt turns the text into the expected stored value, for example "-2147483648" into
    // SMALLEST.
    QCOMPARE(
        scrbytes::readFile(dir.filePath("00070.scr")), withValue(file, valueOffset(slot), typed.toInt()));
}

void TestScriptWidgetUnchanged::editTakenBackLeavesNothingToSave_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("modified");

    // (num) = (num); kill (obj); loop end.
    const QList<scrbytes::StatementFields> lines
        = { action(10, { 3, 3 }, { 5, 6 }), action(58, { 1 }), action(19, {}) };
    // The high mark of 10 lies above the three lines, so a fourth line added here does not raise
    // it.
    const QByteArray plain = doLines(lines, "Undo", 10);

    QTest::newRow("value typed and typed back") << plain << Steps([](ScriptWidget& editor) {
        typeValue(editor, 0, 0, "9");
        typeValue(editor, 0, 0, "5");
    }) << false;
    QTest::newRow("number type chosen and chosen back") << plain << Steps([](ScriptWidget& editor) {
        chooseNumberType(editor, 5);
        chooseNumberType(editor, 3);
    }) << false;
    QTest::newRow("object chosen and chosen back") << plain << Steps([](ScriptWidget& editor) {
        auto* object = editorsIn<token_controls::TokenEditorObj>(rows(editor)[1]).value(0);
        // Down and then Up move the object choice one step away and back.
        QTest::keyClick(object, Qt::Key_Down);
        QTest::keyClick(object, Qt::Key_Up);
    }) << false;
    QTest::newRow("line moved down and up again") << plain << Steps([](ScriptWidget& editor) {
        clickLineTool(editor, 0, &LineToolsWidget::buttonDown);
        clickLineTool(editor, 1, &LineToolsWidget::buttonUp);
    }) << false;
    QTest::newRow("statement replaced and chosen back") << plain << Steps([](ScriptWidget& editor) {
        // Row 2 is the loop-end line, since each of the three DO lines takes one row.
        replaceStatement(editor, 2, 0); // do nothing
        replaceStatement(editor, 2, 19); // loop end
    }) << false;
    QTest::newRow("line added and deleted below the high mark") << plain << Steps([](ScriptWidget& editor) {
        // The new DO line is appended as row 3, which the Delete click below removes.
        answerChooser(20, true);
        QTest::mouseClick(child<QPushButton>(editor, "buttonNewDO"), Qt::LeftButton);
        clickLineTool(editor, 3, &LineToolsWidget::buttonDelete);
    }) << false;
    QTest::newRow("description typed and erased") << plain << Steps([](ScriptWidget& editor) {
        typeDescription(editor, { Qt::Key_X, Qt::Key_Backspace });
    }) << false;
    QTest::newRow("description of 40 characters cut and typed back") << doLines(
        lines, QByteArray(31, 'd') + "012345678") << Steps([](ScriptWidget& editor) {
        typeDescription(editor, { Qt::Key_Backspace, Qt::Key_7 });
    }) << false;
    QTest::newRow("description with bytes after its end, typed and erased") << doLines(
        lines, QByteArray("Short\0left over", 15)) << Steps([](ScriptWidget& editor) {
        typeDescription(editor, { Qt::Key_X, Qt::Key_Backspace });
    }) << false;

    // A save would still change the file.
    QTest::newRow("line added and deleted, raising the high mark") << doLines(
        lines, "Undo", 3) << Steps([](ScriptWidget& editor) {
        answerChooser(20, true);
        QTest::mouseClick(child<QPushButton>(editor, "buttonNewDO"), Qt::LeftButton);
        clickLineTool(editor, 3, &LineToolsWidget::buttonDelete);
    }) << true;
    // After the save the file holds 9, so typing 5 back is a change from the file, not a return to
    // it.
    QTest::newRow("value saved, then typed back") << plain << Steps([](ScriptWidget& editor) {
        typeValue(editor, 0, 0, "9");
        QVERIFY(saveAnsweringYes(editor));
        typeValue(editor, 0, 0, "5");
    }) << true;
}

// The user edits, then takes the edit back: the tab is modified exactly while
// a save would change the file, and Save is enabled exactly then.
void TestScriptWidgetUnchanged::editTakenBackLeavesNothingToSave()
{
    QFETCH(QByteArray, file);
    QFETCH(Steps, steps);
    QFETCH(bool, modified);

    auto editor = shownEditor(file);
    QVERIFY(editor);
    // The spy proves the tab did turn modified during the steps, even when it ends unmodified.
    QSignalSpy flips(editor.get(), &EditorTab::modifiedChanged);
    steps(*editor);
    QVERIFY(!flips.isEmpty()); // the edit did count while it stood
    QCOMPARE(editor->isModified(), modified);
    QCOMPARE(child<QPushButton>(*editor, "buttonSave")->isEnabled(), modified);
    for (TokensWidget* row : rows(*editor)) // what a save would write
        QCOMPARE(statementText(row), textOf(editor->getScript(), row));
}

// The description is 8-bit text: a character it cannot hold is not taken,
// so what the box shows is what Save writes.
void TestScriptWidgetUnchanged::descriptionTakesOnlyWhatTheFileCanHold()
{
    const QByteArray file = doLines({ action(19, {}) });
    auto editor = shownEditor(file);
    QVERIFY(editor);
    auto* desc = child<QLineEdit>(*editor, "editDesc");
    desc->setFocus();
    desc->end(false);
    // é is in Latin-1 and is taken; the euro sign and omega are not, so they are dropped and the
    // spaces and digits around them stay.
    typeText(desc, QString::fromUtf8(" caf\u00e9 \u20ac5 \u03a9!"));
    QCOMPARE(desc->text(), QString::fromUtf8("Kept caf\u00e9 5 !"));
    QVERIFY(saveAnsweringYes(*editor));
    // é is written as its single Latin-1 byte, and the description is padded with NULs to its 40
    // bytes.
    QByteArray written = QByteArray("Kept caf\xE9 5 !").leftJustified(40, '\0');
    // The description occupies bytes 8 to 47 of the header.
    QCOMPARE(scrbytes::readFile(dir.filePath("00070.scr")).mid(8, 40), written);
}

void TestScriptWidgetUnchanged::refusedCharacterIsExplained_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("named");

    QTest::newRow("a Cyrillic letter")
        << QString::fromUtf8("\u042f") << false << QString::fromUtf8("\"\u042f\"");
    QTest::newRow("the euro sign") << QString::fromUtf8("\u20ac") << false << QString::fromUtf8("\"\u20ac\"");
    // A character outside the 16-bit range, which a QString holds as two code units, must still be
    // named as one character.
    QTest::newRow("a sign beyond the first 65536 characters")
        << QString::fromUtf8("\U0001F600") << false << QString::fromUtf8("\"\U0001F600\"");
    // An invisible character is named by its code point, since quoting it would show nothing.
    QTest::newRow("an invisible character") << QString::fromUtf8("\u200b") << false << QString("U+200B");
    // The whole paste is refused, digit included, since the box must still read "Kept" afterwards.
    QTest::newRow("a letter pasted with a digit") << QString::fromUtf8("\u0416"
                                                                       "1")
                                                  << true << QString::fromUtf8("\"\u0416\"");
    // Past three refused characters only the first three are quoted; the six letters give "and 3
    // others".
    QTest::newRow("a word pasted") << QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442") << true
                                   << QString::fromUtf8("\"\u041f\", \"\u0440\", \"\u0438\" and 3 others");
}

// A character the description cannot hold is refused and the tab says why,
// for the status bar, until the next edit taken or the next file.
void TestScriptWidgetUnchanged::refusedCharacterIsExplained()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, named);

    auto editor = shownEditor(doLines({ action(19, {}) }));
    QVERIFY(editor);
    QSignalSpy notices(editor.get(), &EditorTab::notice);
    auto* desc = child<QLineEdit>(*editor, "editDesc");
    desc->setFocus();
    desc->end(false);
    const auto refuse = [&] {
        if (pasted) {
            QApplication::clipboard()->setText(typed);
            QTest::keyClick(desc, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeText(desc, typed);
        }
    };
    const QString why = QString("The description cannot hold %1: a script file stores it in 8-bit (Latin-1) "
                                "characters only.")
                            .arg(named);

    // The first refusal leaves the text and the modified state as they were, and exactly one
    // notice carries the reason.
    refuse();
    QCOMPARE(desc->text(), QString("Kept"));
    QVERIFY(!editor->isModified());
    QCOMPARE(editor->noticeText(), why);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.last().at(0).toString(), why);

    // A Latin-1 character is an edit taken, which clears the notice by emitting an empty text.
    typeText(desc, QString::fromUtf8("\u00e9"));
    QCOMPARE(desc->text(), QString::fromUtf8("Kept\u00e9"));
    QCOMPARE(editor->noticeText(), QString());
    QCOMPARE(notices.last().at(0).toString(), QString());

    refuse();
    QCOMPARE(editor->noticeText(), why);
    // Reloading reads the unsaved file again, whose description is still "Kept", and clears the
    // notice too.
    QVERIFY(editor->loadScript(dir.filePath("00070.scr")));
    QCOMPARE(editor->noticeText(), QString());
    QCOMPARE(notices.last().at(0).toString(), QString());
}

QTEST_MAIN(TestScriptWidgetUnchanged)
#include "test_script_widget_unchanged.moc"
