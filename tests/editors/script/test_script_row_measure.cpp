// Every row of the Script tab has its place in the column before it is made,
// sized by a measure of its shape. The row made there must be exactly that
// size, or rows overlap or leave gaps, and nothing else would tell.
#include "LineToolsWidget.h"
#include "RowMeasure.h"
#include "Script.h"
#include "ScriptWidget.h"
#include "TokensWidget.h"
#include "Warnings.h"
#include "WidgetHelpers.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using arcanum::Script;
using namespace testsupport;

namespace {

// Each number type with a text and some without one, each object type and
// some outside the list; cycled through the slots so that every statement
// shows several of them.
const std::int8_t TYPES[] = { 0, 1, 2, 3, 4, 5, 6, -1, 12, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20,
    21, 22, 23, 24, 30, -128, 127 };
constexpr int TYPE_COUNT = int(sizeof TYPES);

void fillTypes(Script::Statement& statement, int seed)
{
    for (int slot = 0; slot < Script::PARAM_SLOTS; ++slot)
        statement.paramTypes[std::size_t(slot)] = TYPES[(seed + slot * 5) % TYPE_COUNT];
}

// Appends every condition as an IF line and every action as a DO line, with
// a code of each kind that has no text; seed picks their types.
void addEveryStatement(Script& script, int seed)
{
    for (int code = 1; code <= Script::CONDITION_COUNT + 1; ++code) {
        script.addCondition(code == Script::CONDITION_COUNT + 1 ? 77 : code);
        Script::Line& line = script.lines.back();
        line.thenAction.code = (code * 3 + seed) % Script::ACTION_COUNT;
        line.elseAction.code = (code * 7 + seed) % Script::ACTION_COUNT;
        fillTypes(line.condition, code + seed);
        fillTypes(line.thenAction, code + seed + 1);
        fillTypes(line.elseAction, code + seed + 2);
    }
    for (int code = 0; code <= Script::ACTION_COUNT; ++code) {
        script.addAction(code == Script::ACTION_COUNT ? 300 : code);
        fillTypes(script.lines.back().thenAction, code + seed);
    }
}

// Lines of each length of line number up to five digits: every statement
// twice with three digits (with other number and object types the second
// time), then after lines that only loop, every statement again with five.
constexpr int STATEMENTS = Script::CONDITION_COUNT + 1 + Script::ACTION_COUNT + 1;
constexpr int FIVE_DIGITS = 10000;

Script everyShape()
{
    Script script;
    addEveryStatement(script, 0);
    addEveryStatement(script, 11);
    while (script.lines.size() < std::size_t(FIVE_DIGITS))
        script.addAction(19); // loop end
    addEveryStatement(script, 0);
    return script;
}

QString nameOf(const TokensWidget* row)
{
    static const char* const types[] = { "DO", "IF", "THEN", "ELSE" };
    return QString("the %1 row of line %2").arg(types[row->getlineType()]).arg(row->getLine());
}

// Every row made has the size its layout asks at the column's width: what
// was measured ahead, as the row took it.
bool rowsAsMeasured(const ScriptWidget& editor, QString& mismatch)
{
    const int columnWidth = child<QScrollArea>(editor, "scrollArea")->viewport()->width();
    for (TokensWidget* row : rows(editor)) {
        const QSize made(std::max(columnWidth, row->minimumWidth()), RowMeasure::heightOf(row, row->width()));
        if (row->size() != made) {
            mismatch = QString("%1 at a column %2 wide: placed as %3 x %4, made as %5 x %6")
                           .arg(nameOf(row))
                           .arg(columnWidth)
                           .arg(row->width())
                           .arg(row->height())
                           .arg(made.width())
                           .arg(made.height());
            return false;
        }
    }
    return true;
}

// The user pages through the statements at the start of the script and
// those at its end: each row made is as large as the place it was measured
// for. False, with the first row that is not, when one differs.
bool pageThrough(const ScriptWidget& editor, QString& mismatch)
{
    QScrollBar* scroll = child<QScrollArea>(editor, "scrollArea")->verticalScrollBar();
    const auto rowsAt = [&](int place) {
        scroll->setValue(place);
        QCoreApplication::processEvents();
        return rows(editor);
    };
    // Past the end only the filler shows, and no row is made.
    for (int place = 0;; place += scroll->pageStep()) {
        const QList<TokensWidget*> made = rowsAt(place);
        if (!rowsAsMeasured(editor, mismatch))
            return false;
        if (made.isEmpty() || made.back()->getLine() > 2 * STATEMENTS)
            break;
    }
    for (int place = scroll->maximum();; place -= scroll->pageStep()) {
        const QList<TokensWidget*> made = rowsAt(place);
        if (!rowsAsMeasured(editor, mismatch))
            return false;
        if (!made.isEmpty() && made.front()->getLine() < FIVE_DIGITS - 1)
            break;
    }
    return true;
}

// Loops up to line 9999, then two long statements, whose rows wrap at more
// widths than a short one's.
Script acrossFiveDigits()
{
    Script script;
    while (script.lines.size() < std::size_t(FIVE_DIGITS))
        script.addAction(19); // loop end
    for (int i = 0; i < 2; ++i) {
        script.addAction(102); // fade and teleport: ...
        fillTypes(script.lines.back().thenAction, i);
    }
    return script;
}

} // namespace

class TestScriptRowMeasure : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void initTestCase() { QVERIFY(everyShape().save(dir.filePath("00080.scr"))); }
    void rowsAreMadeAsMeasured_data();
    void rowsAreMadeAsMeasured();
    void renumberedRowsKeepTheirMeasure_data();
    void renumberedRowsKeepTheirMeasure();
};

void TestScriptRowMeasure::rowsAreMadeAsMeasured_data()
{
    QTest::addColumn<QList<int>>("widths"); // the editor's, in turn
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("400 wide, then 900, editable") << QList<int> { 400, 900 } << false;
    QTest::newRow("900 wide, then 400, read-only") << QList<int> { 900, 400 } << true;
    QTest::newRow("600 wide, then 1500, read-only") << QList<int> { 600, 1500 } << true;
    QTest::newRow("1500 wide, then 600, editable") << QList<int> { 1500, 600 } << false;
}

// At each width the editor takes, every row made is as large as the place
// it was measured for.
void TestScriptRowMeasure::rowsAreMadeAsMeasured()
{
    QFETCH(QList<int>, widths);
    QFETCH(bool, readOnly);

    ScriptWidget editor;
    editor.resize(widths.front(), 500);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    child<QCheckBox>(editor, "checkReadOnly")->setChecked(readOnly);
    QVERIFY(editor.loadScript(dir.filePath("00080.scr")));
    QString mismatch;
    for (int width : widths) {
        editor.resize(width, 500);
        QCoreApplication::processEvents();
        QVERIFY2(pageThrough(editor, mismatch), qPrintable(mismatch));
    }
}

void TestScriptRowMeasure::renumberedRowsKeepTheirMeasure_data()
{
    QTest::addColumn<int>("line"); // whose tool is pressed
    QTest::addColumn<int>("tool"); // 0 up, 1 delete, 2 down

    QTest::newRow("the loop above deleted") << FIVE_DIGITS - 1 << 1;
    QTest::newRow("the loop above moved down") << FIVE_DIGITS - 1 << 2;
    QTest::newRow("the first long line moved up") << FIVE_DIGITS << 0;
}

// A line of five digits gets four when a line above it goes or it moves up.
// At a width where that changes the height of its row, the row, kept, shows
// the new number and is as large as its place measured anew.
void TestScriptRowMeasure::renumberedRowsKeepTheirMeasure()
{
    QFETCH(int, line);
    QFETCH(int, tool);

    QVERIFY(acrossFiveDigits().save(dir.filePath("00081.scr")));
    ScriptWidget editor;
    editor.resize(400, 500);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    child<QCheckBox>(editor, "checkReadOnly")->setChecked(false);
    QVERIFY(editor.loadScript(dir.filePath("00081.scr")));
    QCoreApplication::processEvents(); // the scroll bar comes

    auto* area = child<QScrollArea>(editor, "scrollArea");
    const Script::Statement& wide = editor.getScript().lines[FIVE_DIGITS].thenAction;
    RowMeasure probe(area->widget()->font());
    int columnWidth = 0;
    for (int width = 380; width < 1600 && !columnWidth; ++width)
        if (probe.measure(wide, Script::LINE_DO, FIVE_DIGITS, width).height()
            != probe.measure(wide, Script::LINE_DO, FIVE_DIGITS - 1, width).height())
            columnWidth = width;
    QVERIFY(columnWidth);
    editor.resize(editor.width() + columnWidth - area->viewport()->width(), 500);
    QCoreApplication::processEvents();
    QCOMPARE(area->viewport()->width(), columnWidth);
    // The last rows, above the filler.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() - 1200);
    QCoreApplication::processEvents();

    TokensWidget* pressed = nullptr;
    for (TokensWidget* row : rows(editor))
        pressed = row->getLine() == line ? row : pressed;
    QVERIFY(pressed);
    LineToolsWidget* tools = pressed->getLineTools();
    QTest::mouseClick(
        QList<QToolButton*> { tools->buttonUp(), tools->buttonDelete(), tools->buttonDown() }[tool],
        Qt::LeftButton);
    QCOMPARE(editor.getScript().lines[FIVE_DIGITS - 1].thenAction.code, 102);
    QCoreApplication::processEvents(); // the rows' layouts take their new numbers
    QString mismatch;
    QVERIFY2(rowsAsMeasured(editor, mismatch), qPrintable(mismatch));
}

QTEST_MAIN(TestScriptRowMeasure)
#include "test_script_row_measure.moc"
