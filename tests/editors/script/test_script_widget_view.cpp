// The Script tab on screen: the mouse wheel over a row's controls, and a long
// script whose rows are made as they come near the view yet every one of
// them is there to scroll to, in its place, and edits at its end change
// exactly what they should.
#include "LineToolsWidget.h"
#include "Script.h"
#include "ScriptWidget.h"
#include "ScrolledForms.h"
#include "TokenEditorNum.h"
#include "TokenEditorObj.h"
#include "TokensWidget.h"
#include "Warnings.h"
#include "Wheel.h"
#include "WidgetHelpers.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using arcanum::Script;
using namespace testsupport;

namespace {

// Lines of every kind of statement, one in four conditional.
Script longScript(int lineCount)
{
    Script script;
    for (int i = 0; i < lineCount; ++i) {
        if (i % 4 == 0)
            script.addCondition(1 + i % Script::CONDITION_COUNT);
        else
            script.addAction(i % Script::ACTION_COUNT);
        script.lines.back().thenAction.code = i % Script::ACTION_COUNT;
        script.lines.back().elseAction.code = (i * 7) % Script::ACTION_COUNT;
        script.lines.back().thenAction.paramValues[0] = i;
    }
    return script;
}

QString labelOf(const TokensWidget* row)
{
    return row->findChild<QLabel*>("labelLine")->text();
}

// The rows the user sees in the view now, top to bottom.
QList<TokensWidget*> rowsInView(const ScriptWidget& editor)
{
    const QWidget* viewport = child<QScrollArea>(editor, "scrollArea")->viewport();
    QList<TokensWidget*> seen;
    for (TokensWidget* row : rows(editor)) {
        const QRect place(row->mapTo(viewport, QPoint()), row->size());
        if (row->isVisible() && place.intersects(viewport->rect()))
            seen << row;
    }
    return seen;
}

QScrollBar* scrollBar(const ScriptWidget& editor)
{
    return child<QScrollArea>(editor, "scrollArea")->verticalScrollBar();
}

// What the event loop does between two of the user's actions.
void settle()
{
    QTest::qWait(20);
    flushDeletes();
}

// Whether the user sees all of widget in the script's view.
bool wholeInView(const ScriptWidget& editor, const QWidget* widget)
{
    return testsupport::wholeInView(*child<QScrollArea>(editor, "scrollArea"), widget);
}

// The first number box the user sees whole in the view.
QSpinBox* firstNumberInView(const ScriptWidget& editor)
{
    for (TokensWidget* row : rowsInView(editor))
        for (QSpinBox* spin : row->findChildren<QSpinBox*>())
            if (wholeInView(editor, spin))
                return spin;
    return nullptr;
}

// What Tab should reach in a row, in order: each parameter's controls as the
// row reads, then the line tools that take the focus.
QList<QWidget*> tabStops(TokensWidget* row)
{
    QList<QWidget*> stops;
    QLayout* flow = row->findChild<QWidget*>("frame")->layout();
    for (int i = 0; i < flow->count(); ++i) {
        QWidget* piece = flow->itemAt(i)->widget();
        if (auto* number = dynamic_cast<token_controls::TokenEditorNum*>(piece))
            stops << number->typeButton << number->valueSpin;
        else if (dynamic_cast<token_controls::TokenEditorObj*>(piece))
            stops << piece;
    }
    if (LineToolsWidget* tools = row->getLineTools())
        for (QToolButton* button : { tools->buttonUp(), tools->buttonDelete(), tools->buttonDown() })
            if (button->isEnabled() && (button->focusPolicy() & Qt::TabFocus))
                stops << button;
    return stops;
}

} // namespace

class TestScriptWidgetView : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void wheelLeavesUnfocusedControlsAlone();
    void everyRowIsThereToScrollTo();
    void viewIsAlwaysFilled();
    void lineToolKeepsThePlaceInTheScript();
    void editsAtTheEndChangeOnlyWhatTheyConcern();
    void keyReachesTheFieldScrolledAway_data();
    void keyReachesTheFieldScrolledAway();
    void tabFollowsEachRowInReadingOrder_data();
    void tabFollowsEachRowInReadingOrder();
    void clickOutsideAFieldTakesItsFocus_data();
    void clickOutsideAFieldTakesItsFocus();
};

// A wheel turn over a row's number or object editor that the user has not
// picked scrolls the script instead of changing the value.
void TestScriptWidgetView::wheelLeavesUnfocusedControlsAlone()
{
    Script script = longScript(60);
    script.lines[1].thenAction.code = 23; // float line (num) above (obj)
    script.lines[1].thenAction.paramTypes = { 3, 1 };
    script.lines[1].thenAction.paramValues[0] = 500;
    QVERIFY(script.save(dir.filePath("00061.scr")));
    auto editor = shownEditor(dir.filePath("00061.scr"));
    QVERIFY(editor);
    settle();

    TokensWidget* row = rows(*editor)[3]; // line 0 takes the first three rows
    QCOMPARE(row->getLine(), 1);
    auto* number = editorsIn<token_controls::TokenEditorNum>(row).value(0);
    auto* object = editorsIn<token_controls::TokenEditorObj>(row).value(0);
    QVERIFY(number && object && number->valueSpin->isVisible() && object->isVisible());
    // The user's focus is elsewhere, in the description for example.
    child<QLineEdit>(*editor, "editDesc")->setFocus();
    QCOMPARE(number->valueSpin->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(object->focusPolicy(), Qt::StrongFocus);

    turnWheel(number->valueSpin);
    turnWheel(object);
    QCOMPARE(number->valueSpin->value(), 500);
    QCOMPARE(object->currentIndex(), 1);
    QCOMPARE(editor->getScript().lines[1].thenAction.paramValues[0], 500);
    QCOMPARE(editor->getScript().lines[1].thenAction.paramTypes[1], 1);
    QVERIFY(!editor->isModified());
    QVERIFY(scrollBar(*editor)->value() > 0); // the script scrolled instead

    // A picked control still takes the wheel.
    number->valueSpin->setFocus();
    turnWheel(number->valueSpin);
    QCOMPARE(number->valueSpin->value(), 499);
    QCOMPARE(editor->getScript().lines[1].thenAction.paramValues[0], 499);
    QVERIFY(editor->isModified());
}

// The rows in view, as the user sees them: each where the one above it ends,
// as wide as the column and as tall as its layout asks.
void checkRowsTile(const ScriptWidget& editor)
{
    const QList<TokensWidget*> shown = rowsInView(editor);
    QVERIFY(!shown.isEmpty());
    const QWidget* column = child<QScrollArea>(editor, "scrollArea")->widget();
    for (int i = 0; i < shown.size(); ++i) {
        TokensWidget* row = shown[i];
        if (i > 0)
            QCOMPARE(row->geometry().top(), shown[i - 1]->geometry().bottom() + 1);
        QCOMPARE(row->width(), column->width());
        QCOMPARE(row->height(), std::max(row->heightForWidth(row->width()), row->minimumHeight()));
    }
}

// Paging from the top to the end shows every row of the script once, in
// order, numbered, each where the one before it ends and as tall as its
// layout asks; the script is as long from the start as with every row made.
void TestScriptWidgetView::everyRowIsThereToScrollTo()
{
    Script script = longScript(400);
    QVERIFY(script.save(dir.filePath("00062.scr")));
    auto editor = shownEditor(dir.filePath("00062.scr"));
    QVERIFY(editor);
    settle();
    QScrollBar* scroll = scrollBar(*editor);
    QWidget* column = child<QScrollArea>(*editor, "scrollArea")->widget();
    const int maximum = scroll->maximum();
    QVERIFY(maximum > 0);

    QStringList expected;
    for (int i = 0; i < int(script.lines.size()); ++i) {
        if (script.lines[std::size_t(i)].condition.code != 0)
            expected << QString("%1 IF").arg(i) << "THEN"
                     << "ELSE";
        else
            expected << QString("%1 DO").arg(i);
    }
    const QStringList typeNames = { "DO", "IF", "THEN", "ELSE" };
    QStringList seen;
    int lastTop = -1;
    for (;;) {
        const QList<TokensWidget*> shown = rowsInView(*editor);
        if (shown.isEmpty()) { // only the filler in view, past the last row
            QVERIFY(scroll->value() > lastTop);
            break;
        }
        checkRowsTile(*editor);
        for (TokensWidget* row : shown) {
            if (row->y() <= lastTop)
                continue;
            lastTop = row->y();
            const QString type = typeNames[row->getlineType()];
            seen << (labelOf(row).isEmpty() ? type : labelOf(row) + " " + type);
        }
        QCOMPARE(scroll->maximum(), maximum);
        const int before = scroll->value();
        QTest::keyClick(scroll, Qt::Key_PageDown);
        settle();
        if (scroll->value() == before)
            break;
    }
    QCOMPARE(seen, expected);
    // The filler after the last row, as tall as a screen, ends the column.
    const TokensWidget* last = rows(*editor).back();
    QCOMPARE(last->getLine(), 399);
    QCOMPARE(column->height(), last->geometry().bottom() + 1 + 1200);
}

// Wherever the view is, it is covered by rows up to the last; Tab goes from
// control to control down the script, the view following.
void TestScriptWidgetView::viewIsAlwaysFilled()
{
    QVERIFY(longScript(400).save(dir.filePath("00063.scr")));
    auto editor = shownEditor(dir.filePath("00063.scr"));
    QVERIFY(editor);
    settle();
    auto* area = child<QScrollArea>(*editor, "scrollArea");
    const int end = area->widget()->height() - 1200;

    for (int value : { 0, end / 3, end - 10, scrollBar(*editor)->maximum(), end / 2 }) {
        scrollBar(*editor)->setValue(value);
        settle();
        const int bottom = std::min(value + area->viewport()->height(), end);
        int covered = value;
        for (TokensWidget* row : rowsInView(*editor)) {
            QVERIFY2(row->y() <= covered, qPrintable(QString("gap above line %1").arg(row->getLine())));
            covered = std::max(covered, row->geometry().bottom() + 1);
        }
        QVERIFY2(
            covered >= bottom, qPrintable(QString("%1 of %2 at %3").arg(covered).arg(bottom).arg(value)));
    }

    // Rows made after others below them, as when the user scrolled to the
    // end first, still come in order.
    const int start = end / 2 - area->viewport()->height();
    for (int value : { end / 2, start }) {
        scrollBar(*editor)->setValue(value);
        settle();
    }
    QSpinBox* first = nullptr;
    for (TokensWidget* row : rowsInView(*editor))
        first = first ? first : row->findChild<QSpinBox*>();
    QVERIFY(first && first->isVisible());
    first->setFocus();
    int lowest = start;
    for (int tab = 0; tab < 300; ++tab) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && area->widget()->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_Tab);
        settle();
        QWidget* next = QApplication::focusWidget();
        QVERIFY2(next && area->widget()->isAncestorOf(next) && next->isVisible(),
            qPrintable(QString::number(tab)));
        const int place = next->mapTo(area->widget(), QPoint()).y();
        QVERIFY2(place >= lowest - area->viewport()->height(), qPrintable(QString::number(tab)));
        lowest = std::max(lowest, place);
    }
    QVERIFY(lowest > start + 4 * area->viewport()->height());
    QVERIFY(scrollBar(*editor)->value() > start);
}

// A line tool rebuilds the rows; the view stays where the user was.
void TestScriptWidgetView::lineToolKeepsThePlaceInTheScript()
{
    QVERIFY(longScript(400).save(dir.filePath("00064.scr")));
    auto editor = shownEditor(dir.filePath("00064.scr"));
    QVERIFY(editor);
    settle();
    QScrollBar* scroll = scrollBar(*editor);
    scroll->setValue(scroll->maximum() / 2);
    settle();
    const int place = scroll->value();

    TokensWidget* inView = nullptr;
    for (TokensWidget* row : rows(*editor))
        if (row->isVisible() && row->getLineTools() && row->geometry().top() > place)
            inView = inView ? inView : row;
    QVERIFY(inView);
    const int line = inView->getLine();
    QTest::mouseClick(inView->getLineTools()->buttonDelete(), Qt::LeftButton);
    settle();
    QCOMPARE(editor->getScript().lines.size(), std::size_t(399));
    QCOMPARE(scroll->value(), place);
    for (TokensWidget* row : rows(*editor))
        if (row->getLine() == line)
            QVERIFY(row->isVisible());
}

// Scrolled to the end of a long script, the user types a number into the
// last line, moves that line up and deletes a line above it, then saves: the
// rows of the lines left alone keep their widgets and texts, the others show
// their new numbers, and the file changes in exactly those bytes.
void TestScriptWidgetView::editsAtTheEndChangeOnlyWhatTheyConcern()
{
    Script script = longScript(400);
    Script::Statement& print = script.lines[399].thenAction; // a DO line
    print.code = 24; // print line (num) with a message class of (num)
    print.paramTypes = { 3, 3 };
    print.paramValues = { 5, 6 };
    const QString path = dir.filePath("00065.scr");
    QVERIFY(script.save(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();
    auto editor = shownEditor(path);
    QVERIFY(editor);
    settle();

    // To the end, then back up past the filler until the last line shows.
    QTest::keyClick(scrollBar(*editor), Qt::Key_End);
    settle();
    while (rowsInView(*editor).isEmpty() || rowsInView(*editor).back()->getLine() != 399) {
        QTest::keyClick(scrollBar(*editor), Qt::Key_PageUp);
        settle();
    }
    while (rowsInView(*editor).size() < 8) {
        QTest::keyClick(scrollBar(*editor), Qt::Key_Up);
        settle();
    }
    struct Seen {
        QPointer<TokensWidget> row;
        int line;
        QString label;
        QString text;
    };
    QList<Seen> before;
    for (TokensWidget* row : rowsInView(*editor))
        before << Seen { row, row->getLine(), labelOf(row), statementText(row) };
    QVERIFY(before.size() > 5);
    QCOMPARE(before.back().line, 399);
    QVERIFY(before.front().line < 396);
    TokensWidget* last = before.back().row;

    QSpinBox* number = editorsIn<token_controls::TokenEditorNum>(last).value(0)->valueSpin;
    QTest::mouseClick(number, Qt::LeftButton);
    QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(number, "77");
    QTest::keyClick(number, Qt::Key_Enter);
    QTest::mouseClick(last->getLineTools()->buttonUp(), Qt::LeftButton);
    settle();
    TokensWidget* doomed = nullptr;
    for (TokensWidget* row : rowsInView(*editor))
        doomed = row->getLine() == 396 && row->getLineTools() ? row : doomed;
    QVERIFY(doomed);
    QTest::mouseClick(doomed->getLineTools()->buttonDelete(), Qt::LeftButton);
    settle();

    for (const Seen& seen : before) {
        if (seen.line == 396) {
            QVERIFY(!seen.row); // its rows are gone
            continue;
        }
        QVERIFY2(seen.row, qPrintable(QString("a row of line %1 was made anew").arg(seen.line)));
        const int now = seen.line < 396 ? seen.line : seen.line == 398 ? 398 : seen.line == 399 ? 397 : 396;
        QCOMPARE(seen.row->getLine(), now);
        QCOMPARE(labelOf(seen.row), seen.label.isEmpty() ? QString() : QString::number(now));
        QCOMPARE(statementText(seen.row), seen.text);
    }
    QCOMPARE(number->value(), 77);
    QVERIFY(last->getLineTools()->buttonDown()->isEnabled());
    QStringList labels;
    for (TokensWidget* row : rowsInView(*editor))
        if (!labelOf(row).isEmpty())
            labels << labelOf(row);
    QCOMPARE(labels.back(), QString("398"));
    QCOMPARE(labels.mid(labels.size() - 3), (QStringList { "396", "397", "398" }));

    answerMessageBox(QMessageBox::Yes);
    QTest::mouseClick(child<QPushButton>(*editor, "buttonSave"), Qt::LeftButton);
    QCOMPARE(pendingAnswers(), 0);
    QVERIFY(!editor->isModified());

    // Records 396 to 399 were A B C D; now they are B D' C, D' holding 77.
    const auto record = [&original](int line) { return original.mid(64 + 132 * line, 132); };
    QByteArray edited = record(399);
    const qint32 typed = 77;
    edited.replace(44 + 12, 4, reinterpret_cast<const char*>(&typed), 4);
    QByteArray expected = original.left(64 + 132 * 396) + record(397) + edited + record(398);
    const qint32 count = 399;
    expected.replace(52, 4, reinterpret_cast<const char*>(&count), 4);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
}

void TestScriptWidgetView::keyReachesTheFieldScrolledAway_data()
{
    QTest::addColumn<bool>("fromTheEnd");
    QTest::addColumn<double>("dragged"); // in track lengths, down

    QTest::newRow("a little down, out of view") << false << 0.02;
    QTest::newRow("to the end, out of the rows made") << false << 1.0;
    QTest::newRow("from the end to the start") << true << -1.0;
}

// The user clicks into a row's number, drags the scroll bar until that row is
// out of view and types a digit: the digit reaches the number, and the view
// goes back to it.
void TestScriptWidgetView::keyReachesTheFieldScrolledAway()
{
    QFETCH(bool, fromTheEnd);
    QFETCH(double, dragged);

    QVERIFY(longScript(400).save(dir.filePath("00067.scr")));
    auto editor = shownEditor(dir.filePath("00067.scr"));
    QVERIFY(editor);
    settle();
    QScrollBar* scroll = scrollBar(*editor);
    if (fromTheEnd) { // the last rows, above the filler
        scroll->setValue(scroll->maximum() - 1200);
        settle();
    }
    QPointer<QSpinBox> number = firstNumberInView(*editor);
    QVERIFY(number);
    const int before = number->value();
    QTest::mouseClick(number, Qt::LeftButton);
    QTest::keyClick(number, Qt::Key_End);
    QCOMPARE(QApplication::focusWidget(), number);

    const int track = scroll->height();
    dragHandle(scroll, int(dragged * track));
    settle();
    QVERIFY2(number, "the row holding the focus was dropped");
    QVERIFY(!wholeInView(*editor, number));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
    settle();
    QCOMPARE(number->value(), before * 10 + 9);
    QVERIFY(wholeInView(*editor, number));
}

void TestScriptWidgetView::tabFollowsEachRowInReadingOrder_data()
{
    QTest::addColumn<bool>("conditional");
    QTest::addColumn<bool>("movedFirst");

    QTest::newRow("DO lines") << false << false;
    QTest::newRow("an IF line between DO lines") << true << false;
    QTest::newRow("after a line moved down") << true << true;
}

// From the first control of the script, Tab goes through each row's
// parameters, then its line tools, then on to the next row.
void TestScriptWidgetView::tabFollowsEachRowInReadingOrder()
{
    QFETCH(bool, conditional);
    QFETCH(bool, movedFirst);

    Script script;
    script.addAction(69); // have critter (obj) walk to X:(num) Y:(num)
    if (conditional) {
        script.addCondition(2); // (obj) has at least (num) gold
        script.lines.back().thenAction.code = 58; // kill (obj)
        script.lines.back().elseAction.code = 35; // gold of (obj): adjust by (num)
    } else {
        script.addAction(24); // print line (num) with a message class of (num)
    }
    script.addAction(19); // loop end
    script.addAction(3); // goto line (num)
    QVERIFY(script.save(dir.filePath("00068.scr")));
    auto editor = shownEditor(dir.filePath("00068.scr"));
    QVERIFY(editor);
    settle();
    if (movedFirst) {
        QTest::mouseClick(rows(*editor)[0]->getLineTools()->buttonDown(), Qt::LeftButton);
        settle();
    }

    QList<QWidget*> expected;
    for (TokensWidget* row : rows(*editor))
        expected << tabStops(row);
    QVERIFY(expected.size() > 10);
    expected.front()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached { QApplication::focusWidget() };
    while (reached.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    QCOMPARE(reached, expected);
}

void TestScriptWidgetView::clickOutsideAFieldTakesItsFocus_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("keysReachTheField");

    QTest::newRow("a click on a row's text") << "text" << false;
    QTest::newRow("a click on a row's line number") << "line number" << false;
    QTest::newRow("a click between two rows") << "between rows" << false;
    QTest::newRow("a click beside a line number") << "beside line number" << false;
    QTest::newRow("a click on the script's number above the rows") << "header" << false;
    QTest::newRow("nothing more") << "" << true;
    QTest::newRow("a wheel turn over a row") << "wheel" << true;
}

// The user clicks into a row's number, drags the scroll bar to the middle of
// the script, and goes on to scroll with the keys as in any form: a click
// anywhere that is not a field takes the focus from the number, so that Down
// and Page Down scroll the script and edit nothing. Without such a click the
// number keeps the focus, and the keys reach it in view.
void TestScriptWidgetView::clickOutsideAFieldTakesItsFocus()
{
    QFETCH(QString, then);
    QFETCH(bool, keysReachTheField);

    QVERIFY(longScript(400).save(dir.filePath("00069.scr")));
    auto editor = shownEditor(dir.filePath("00069.scr"));
    QVERIFY(editor);
    settle();
    QScrollBar* scroll = scrollBar(*editor);
    QPointer<QSpinBox> number = firstNumberInView(*editor);
    QVERIFY(number);
    const int before = number->value();
    clickAt(number, number->rect().center());
    QCOMPARE(QApplication::focusWidget(), number);
    dragHandle(scroll, scroll->height() / 2);
    settle();
    QVERIFY(number && !wholeInView(*editor, number));

    // A numbered row below the first in view.
    TokensWidget* row = nullptr;
    for (TokensWidget* shown : rowsInView(*editor).mid(1))
        row = !row && !labelOf(shown).isEmpty() ? shown : row;
    QVERIFY(row);
    auto* lineNumber = row->findChild<QLabel*>("labelLine");
    QLabel* text = row->findChild<QWidget*>("frame")->findChild<QLabel*>();
    QVERIFY(text && text->isVisible());
    const QPoint between(row->width() / 2, row->height() - 1);
    const QPoint beside(lineNumber->geometry().right() + 4, row->height() / 2);
    QVERIFY(!row->childAt(between) && !row->childAt(beside));
    if (then == "text")
        clickAt(text, text->rect().center());
    else if (then == "line number")
        clickAt(lineNumber, lineNumber->rect().center());
    else if (then == "between rows")
        clickAt(row, between);
    else if (then == "beside line number")
        clickAt(row, beside);
    else if (then == "header")
        clickAt(child<QLabel>(*editor, "labelHeader"), QPoint(2, 2));
    else if (then == "wheel")
        turnWheel(text);
    settle();

    const int view = scroll->value();
    pressKey(editor.get(), Qt::Key_Down);
    pressKey(editor.get(), Qt::Key_PageDown);
    settle();
    if (keysReachTheField) {
        QVERIFY(number);
        QCOMPARE(number->value(), before - 11);
        QVERIFY(wholeInView(*editor, number));
        QVERIFY(editor->isModified());
        return;
    }
    // Its row, far from the view and no longer focused, may be gone.
    QVERIFY(!number || number->value() == before);
    QVERIFY(!editor->isModified());
    QCOMPARE(scroll->value(), view + scroll->singleStep() + scroll->pageStep());

    // A click on a number in view still hands it the keys.
    QSpinBox* other = firstNumberInView(*editor);
    QVERIFY(other);
    const int otherBefore = other->value();
    clickAt(other, other->rect().center());
    pressKey(editor.get(), Qt::Key_Up);
    QCOMPARE(other->value(), otherBefore + 1);
    QVERIFY(editor->isModified());
}

QTEST_MAIN(TestScriptWidgetView)
#include "test_script_widget_view.moc"
