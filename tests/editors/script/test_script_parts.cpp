/*
 * Tests the separate parts of the Script editor: the flow layout that wraps a row's tokens, the
 * statement and number-type choosers, and a single statement row. Layout tests give the layout
 * widgets with fixed size hints and a style whose spacing each case sets, then compare heights and
 * geometries. Chooser tests queue a scripted answer before exec() and read back the code or type
 * the dialog stores. Row tests fill a TokensWidget through tokensOf, then drive its editors while
 * spying on its signals, or compare its pixels with plain toolkit widgets. init() calls
 * failOnUnexpectedWarnings() before every test.
 */
#include "DialogNewStatement.h"
#include "DialogNumType.h"
#include "FlowLayout.h"
#include "Script.h"
#include "TokenEditorNum.h"
#include "TokenEditorObj.h"
#include "TokensWidget.h"
#include "Warnings.h"
#include "Wheel.h"
#include "WheelGuard.h"
#include "WidgetHelpers.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using arcanum::Script;
using namespace testsupport;

namespace {

// A style whose only say in the flow layout is the push-button spacing.
class SpacingStyle : public QProxyStyle {
public:
    explicit SpacingStyle(int spacing)
        : spacing(spacing)
    {
    }
    // Every control pair and both orientations get the same value, so the gap between items and
    // the gap between wrapped rows are equal: with 6, two 50-wide items in a 100-wide rectangle
    // give rows at y 0 and y 10 + 6 = 16.
    int layoutSpacing(QSizePolicy::ControlType, QSizePolicy::ControlType, Qt::Orientation,
        const QStyleOption*, const QWidget*) const override
    {
        return spacing;
    }

private:
    int spacing;
};

// The size hint is always width x 10, whatever the widget holds, so each item's expected geometry
// follows from its width alone. The widget takes the test's style, so any spacing asked through it
// comes from SpacingStyle.
class FixedHint : public QWidget {
public:
    FixedHint(int width, QStyle* style)
        : hint(width, 10)
    {
        setStyle(style);
    }
    QSize sizeHint() const override { return hint; }

private:
    QSize hint;
};

// Values go to the non-text tokens in order; extra values are ignored, and tokens past the last
// value keep what tokenize gave them. For "(num) = (num)" with { 3000000, 5 }, tokens 0 and 2 get
// 3000000 and 5, which is why rowKeepsEveryStoredValue reads back indices 0 and 2.
Script::Tokens tokensOf(const std::string& text, std::initializer_list<int> values)
{
    Script::Tokens tokens;
    Script::tokenize(text, tokens);
    auto value = values.begin();
    for (Script::Token& token : tokens)
        if (token.kind != Script::TOKEN_TEXT && value != values.end())
            token.value = *value++;
    return tokens;
}

} // namespace

class TestScriptParts : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void flowLayoutPlacement_data();
    void flowLayoutPlacement();
    void flowLayoutEmpty();
    void flowLayoutItemBounds();
    void statementChooser_data();
    void statementChooser();
    void numTypeChooser_data();
    void numTypeChooser();
    void choosersKeepTheirRowUnderTheWheel();
    void rowFillReportsNothing();
    void rowKeepsEveryStoredValue();
    void rowObjectOutsideTheTypes();
    void rowLineNumberToken();
    void rowEditorsPaintAsPlainWidgets();
    void rowLinesPaintAsFrames();
};

void TestScriptParts::flowLayoutPlacement_data()
{
    QTest::addColumn<int>("styleSpacing");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<QPoint>>("places");
    // The expected height is one row of 10, two rows of 20, or 10 + 6 + 10 = 26 when the spacing
    // also sits between rows.
    QTest::addColumn<int>("height");

    // All in a rectangle 100 wide from x 0 (right edge 99), items 10 high.
    QTest::newRow("last pixel on column 98")
        << 0 << QList<int> { 60, 39 } << QList<QPoint> { { 0, 0 }, { 60, 0 } } << 10;
    QTest::newRow("last pixel on column 99 wraps")
        << 0 << QList<int> { 60, 40 } << QList<QPoint> { { 0, 0 }, { 0, 10 } } << 20;
    QTest::newRow("wider than the rectangle")
        << 0 << QList<int> { 150, 10 } << QList<QPoint> { { 0, 0 }, { 0, 10 } } << 20;
    QTest::newRow("push-button spacing 6")
        << 6 << QList<int> { 50, 40 } << QList<QPoint> { { 0, 0 }, { 56, 0 } } << 10;
    QTest::newRow("spacing between rows")
        << 6 << QList<int> { 50, 50 } << QList<QPoint> { { 0, 0 }, { 0, 16 } } << 26;
}

void TestScriptParts::flowLayoutPlacement()
{
    QFETCH(int, styleSpacing);
    QFETCH(QList<int>, widths);
    QFETCH(QList<QPoint>, places);
    QFETCH(int, height);

    SpacingStyle style(styleSpacing);
    QWidget parent;
    auto* flow = new FlowLayout(&parent, 3, 0);
    QList<QWidget*> items;
    for (int width : widths) {
        items << new FixedHint(width, &style);
        flow->addWidget(items.back());
    }
    // heightForWidth and doLayout over the same 100-wide rectangle must report the same height, or
    // the layout would be sized for one result and placed by the other.
    QCOMPARE(flow->heightForWidth(100), height);
    QCOMPARE(flow->doLayout(QRect(0, 0, 100, 0), false), height);
    // Each item must land at its expected point and keep exactly its hinted size, with no
    // stretching.
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items[i]->geometry(), QRect(places[i], QSize(widths[i], 10)));
}

void TestScriptParts::flowLayoutEmpty()
{
    QWidget parent;
    FlowLayout* flow = new FlowLayout(&parent, 5, 0);
    // With no items the height is 0 at every width, including 0 and widths far beyond any item.
    for (int width : { 0, 1, 100, 5000 })
        QCOMPARE(flow->heightForWidth(width), 0);
    QCOMPARE(flow->minimumSize(), QSize(9, 9));
    QCOMPARE(flow->sizeHint(), QSize(9, 9));
    QCOMPARE(flow->expandingDirections(), Qt::Orientations());
    QVERIFY(flow->hasHeightForWidth());
}

void TestScriptParts::flowLayoutItemBounds()
{
    QWidget parent;
    auto* flow = new FlowLayout(&parent, 0, 0);
    flow->addWidget(new QWidget);
    flow->addWidget(new QWidget);
    // Out-of-range indices on either side give null and take nothing; the count stays 2 and index
    // 1 is still there.
    QVERIFY(!flow->itemAt(-1) && !flow->itemAt(2));
    QVERIFY(!flow->takeAt(-1) && !flow->takeAt(2));
    QCOMPARE(flow->count(), 2);
    QVERIFY(flow->itemAt(1));
}

void TestScriptParts::statementChooser_data()
{
    QTest::addColumn<bool>("conditions");
    QTest::addColumn<int>("row"); // -1: left where it opened
    QTest::addColumn<bool>("ok");
    // For conditions the stored code is the chosen row + 1 (row 0 gives 1, row 51 gives 52); for
    // actions it is the row itself (row 141 gives 141). The code after a cancel is never compared.
    QTest::addColumn<int>("code");

    QTest::newRow("condition unchanged") << true << -1 << true << 1;
    QTest::newRow("last condition") << true << 51 << true << 52;
    QTest::newRow("action unchanged") << false << -1 << true << 0;
    QTest::newRow("last action") << false << 141 << true << 141;
    QTest::newRow("cancel") << false << 12 << false << -1;
}

void TestScriptParts::statementChooser()
{
    QFETCH(bool, conditions);
    QFETCH(int, row);
    QFETCH(bool, ok);
    QFETCH(int, code);

    DialogNewStatement chooser(conditions ? DialogNewStatement::CONDITIONS : DialogNewStatement::ACTIONS);
    auto* list = chooser.findChild<QListWidget*>("listWidget");
    // 52 conditions and 142 actions, each list opening on its first row.
    QCOMPARE(list->count(), conditions ? 52 : 142);
    QCOMPARE(list->item(0)->text(), QString(conditions ? "it is daytime" : "do nothing"));
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(chooser.windowTitle(), QString("New statement"));

    // The answer must be queued before exec(), which keeps running until the dialog closes. A
    // pendingAnswers() of 0 afterwards shows the chooser used the queued answer.
    answerChooser(row, ok);
    const int result = chooser.exec();
    QCOMPARE(pendingAnswers(), 0);
    QCOMPARE(result, ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (ok)
        QCOMPARE(conditions ? chooser.ifcode : chooser.opcode, code);
}

void TestScriptParts::numTypeChooser_data()
{
    // opened is the type passed to the dialog and currentRow the row it opens on; a type with no
    // row in the 7-row list, such as 9 or -1, opens with no current row.
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("row"); // -1: left where it opened
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("numType");

    QTest::newRow("PC Var unchanged") << 5 << 5 << -1 << true << 5;
    QTest::newRow("chosen") << 5 << 5 << 0 << true << 0;
    QTest::newRow("cancelled") << 5 << 5 << 2 << false << -1;
    // A type without a text has no row; accepting without a choice keeps it.
    QTest::newRow("type without text kept") << 9 << -1 << -1 << true << 9;
    QTest::newRow("type without text replaced") << -1 << -1 << 6 << true << 6;
}

void TestScriptParts::numTypeChooser()
{
    QFETCH(int, opened);
    QFETCH(int, currentRow);
    QFETCH(int, row);
    QFETCH(bool, ok);
    QFETCH(int, numType);

    DialogNumType chooser(opened);
    auto* list = chooser.findChild<QListWidget*>("listWidget");
    QCOMPARE(list->count(), 7);
    // Type 5 opens on row 5, whose text is "PC Var"; the type and its row share the number.
    QCOMPARE(list->currentRow(), currentRow);
    if (currentRow == 5)
        QCOMPARE(list->currentItem()->text(), QString("PC Var"));
    QCOMPARE(chooser.windowTitle(), QString("Number type"));

    answerChooser(row, ok);
    const int result = chooser.exec();
    QCOMPARE(pendingAnswers(), 0);
    QCOMPARE(result, ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (ok)
        QCOMPARE(chooser.numType, numType);
}

// The choosers hold no spin box or combo box; a wheel turn over their lists
// scrolls them and never changes the row chosen.
void TestScriptParts::choosersKeepTheirRowUnderTheWheel()
{
    installWheelGuard();
    DialogNewStatement actions(DialogNewStatement::ACTIONS);
    DialogNumType types(5);
    for (QDialog* chooser : { static_cast<QDialog*>(&actions), static_cast<QDialog*>(&types) }) {
        chooser->show();
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        auto* list = chooser->findChild<QListWidget*>("listWidget");
        const int row = list->currentRow();
        // The wheel turns once while the button box has focus and once while the list has it, so
        // neither focus state may move the current row.
        chooser->findChild<QDialogButtonBox*>("buttonBox")->setFocus();
        turnWheel(list->viewport(), -3);
        list->setFocus();
        turnWheel(list->viewport(), -3);
        QCOMPARE(list->currentRow(), row);
        chooser->hide();
    }
    // The action list has more rows than it shows, so a scroll value above 0 proves the wheel
    // turns reached it even though the row stayed.
    QVERIFY(actions.findChild<QListWidget*>("listWidget")->verticalScrollBar()->value() > 0);
}

void TestScriptParts::rowFillReportsNothing()
{
    TokensWidget row;
    QSignalSpy changed(&row, &TokensWidget::tokenChanged);
    QSignalSpy change(&row, &TokensWidget::lineToChange);
    // Values as far apart as -3 and 4000000 must be stored without emitting tokenChanged; only an
    // edit by the user may report one.
    row.setTokens(tokensOf("(num) = (num) + (num)", { -3, 4000000, 7 }), 0, Script::LINE_DO, 1);
    QCOMPARE(changed.count(), 0);

    // A right double-click asks for nothing; a left one emits lineToChange once, carrying the row
    // itself.
    QTest::mouseDClick(&row, Qt::RightButton);
    QCOMPARE(change.count(), 0);
    QTest::mouseDClick(&row, Qt::LeftButton);
    QCOMPARE(change.count(), 1);
    QCOMPARE(change.at(0).at(0).value<TokensWidget*>(), &row);
}

void TestScriptParts::rowKeepsEveryStoredValue()
{
    TokensWidget row;
    row.setTokens(tokensOf("(num) = (num)", { 3000000, 5 }), 0, Script::LINE_DO, 1);
    QSignalSpy changed(&row, &TokensWidget::tokenChanged);
    const QList<token_controls::TokenEditorNum*> numbers = editorsIn<token_controls::TokenEditorNum>(&row);
    QCOMPARE(numbers.size(), 2);
    // The spin box shows the stored 3000000 unchanged, and it takes -2000001, so the stored value
    // reaches the token without being clamped.
    QCOMPARE(numbers[0]->valueSpin->value(), 3000000);
    numbers[1]->valueSpin->setValue(-2000001);
    // A single edit emits exactly one tokenChanged and changes token 2 only; token 0 keeps its
    // value.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(row.getTokens()[0].value, 3000000);
    QCOMPARE(row.getTokens()[2].value, -2000001);
}

void TestScriptParts::rowObjectOutsideTheTypes()
{
    TokensWidget row;
    row.setTokens(tokensOf("kill (obj)", { 30 }), 0, Script::LINE_DO, 1);
    auto* object = editorsIn<token_controls::TokenEditorObj>(&row).value(0);
    // Stored value 30 is outside the 24 entries, so the combo shows no entry (index -1) while the
    // token still holds 30.
    QCOMPARE(object->count(), 24);
    QCOMPARE(object->currentIndex(), -1);
    QCOMPARE(row.getTokens()[1].value, 30);

    QSignalSpy changed(&row, &TokensWidget::tokenChanged);
    // The index chosen is what the token stores: index 4 gives value 4.
    object->setCurrentIndex(4);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(row.getTokens()[1].value, 4);
}

void TestScriptParts::rowLineNumberToken()
{
    // A line-number token is edited like a number in its row but owns no
    // parameter slot: the number after it still fills slot 0.
    TokensWidget row;
    row.setTokens(tokensOf("goto (linenum) then (num)", { 2, 9 }), 0, Script::LINE_DO, 1);
    const QList<token_controls::TokenEditorNum*> numbers = editorsIn<token_controls::TokenEditorNum>(&row);
    QCOMPARE(numbers.size(), 2);
    numbers[0]->valueSpin->setValue(5);
    numbers[1]->valueSpin->setValue(11);
    QCOMPARE(row.getTokens()[1].value, 5);

    // Zero-initialized, so slot 1 reads 0 unless unloadTokens writes it; the number fills slot 0
    // and nothing fills slot 1.
    Script::Statement statement {};
    Script::unloadTokens(row.getTokens(), statement);
    QCOMPARE(statement.paramValues[0], 11);
    QCOMPARE(statement.paramValues[1], 0);
}

// The row's editors share what the style paints for them; each must still
// look exactly as the toolkit's own widget of its kind, palette, font, size
// and state, in an editable and a read-only row alike, whichever was painted
// first.
void TestScriptParts::rowEditorsPaintAsPlainWidgets()
{
    TokensWidget row;
    row.setTokens(tokensOf("(num) kills (obj)", { 7, 3 }), 0, Script::LINE_DO, 1);
    row.resize(600, 40);
    row.layout()->activate();
    auto* number = editorsIn<token_controls::TokenEditorNum>(&row).value(0);
    auto* object = editorsIn<token_controls::TokenEditorObj>(&row).value(0);
    QVERIFY(number && object);

    // The editor is grabbed first, and its font, palette and size are then copied onto the plain
    // widget, so any difference between the two images comes from painting alone.
    const auto same = [](QWidget* editor, QWidget* plain) {
        const QImage shown = editor->grab().toImage(); // lays the row out first
        plain->setFont(editor->font());
        plain->setPalette(editor->palette());
        plain->resize(editor->size());
        return shown == plain->grab().toImage();
    };
    // true, false, true paints the read-only state after the editable one and the editable state
    // after the read-only one.
    for (const bool enabled : { true, false, true }) {
        row.setEnabled(enabled);
        // In a parent of its own, as the editors are, with the row's state.
        QWidget host;
        host.setPalette(row.palette());
        host.setEnabled(enabled);
        QSpinBox spin(&host);
        // Range and value are copied because the spin box's text depends on them.
        spin.setRange(number->valueSpin->minimum(), number->valueSpin->maximum());
        spin.setValue(number->valueSpin->value());
        QToolButton button(&host);
        button.setText(number->typeButton->text());
        QComboBox combo(&host);
        // Sharing the editor's model gives the plain combo the same entries and the same current
        // text.
        combo.setModel(object->model());
        combo.setCurrentIndex(object->currentIndex());
        QVERIFY2(same(number->valueSpin, &spin), enabled ? "editable" : "read-only");
        QVERIFY2(same(number->typeButton, &button), enabled ? "editable" : "read-only");
        QVERIFY2(same(object, &combo), enabled ? "editable" : "read-only");
    }
}

// The separator after the line number and the line under the row look as a
// sunken vertical and a plain horizontal frame line in their places would.
void TestScriptParts::rowLinesPaintAsFrames()
{
    TokensWidget row;
    row.setTokens(tokensOf("do nothing", {}), 12, Script::LINE_DO, 20);
    row.resize(400, 40);
    row.layout()->activate();
    // Both the row and the reference lines are converted to ARGB32, so the comparisons depend only
    // on pixel values and not on the format grab() returns.
    const QImage shown = row.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto image
        = [](QWidget& line) { return line.grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    const QRect number = row.findChild<QLabel*>("labelLine")->geometry();
    // The separator is the 9 pixels to the right of the line-number label, above the bottom line;
    // the bottom line is the last 2 pixel rows across the whole row.
    const QRect separator(number.right() + 1, 0, 9, row.height() - 2);
    const QRect bottom(0, row.height() - 2, row.width(), 2);

    QWidget host;
    host.setPalette(row.palette());
    QFrame vertical(&host);
    vertical.setFrameShape(QFrame::VLine);
    vertical.setFrameShadow(QFrame::Sunken);
    // Each reference frame is sized to the rectangle cut from the row, so the two images have the
    // same size and can be compared directly.
    vertical.resize(separator.size());
    QFrame horizontal(&host);
    horizontal.setFrameShape(QFrame::HLine);
    horizontal.setFrameShadow(QFrame::Plain);
    horizontal.setLineWidth(0);
    horizontal.setMidLineWidth(2);
    horizontal.resize(bottom.size());
    QCOMPARE(shown.copy(separator), image(vertical));
    QCOMPARE(shown.copy(bottom), image(horizontal));
}

QTEST_MAIN(TestScriptParts)
#include "test_script_parts.moc"
