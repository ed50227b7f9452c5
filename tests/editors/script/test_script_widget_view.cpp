// The Script tab on screen: the mouse wheel over a row's controls, and a long
// script that shows its rows as they come near the view yet lays out and
// scrolls as it would with every row shown.
#include "LineToolsWidget.h"
#include "Script.h"
#include "ScriptWidget.h"
#include "TokenEditorNum.h"
#include "TokenEditorObj.h"
#include "TokensWidget.h"
#include "Warnings.h"
#include "Wheel.h"
#include "WidgetHelpers.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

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

QList<TokensWidget*> rows(const ScriptWidget& editor)
{
    flushDeletes();
    return editor.findChildren<TokensWidget*>();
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

} // namespace

class TestScriptWidgetView : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    // An editor on screen showing the script at path, read-only off.
    std::unique_ptr<ScriptWidget> shownEditor(const QString& path)
    {
        auto editor = std::make_unique<ScriptWidget>();
        editor->resize(900, 500);
        editor->show();
        if (!QTest::qWaitForWindowExposed(editor.get()) || !editor->loadScript(path))
            return nullptr;
        child<QCheckBox>(*editor, "checkReadOnly")->setChecked(false);
        settle();
        return editor;
    }

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void wheelLeavesUnfocusedControlsAlone();
    void longScriptLaysOutAsWithEveryRowShown();
    void rowsNearTheViewAreShown();
    void lineToolKeepsThePlaceInTheScript();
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

// Rows far from the view are shown only when they come near it, yet every
// row has the place it would have with all shown, so the script is as long
// and scrolls as far.
void TestScriptWidgetView::longScriptLaysOutAsWithEveryRowShown()
{
    QVERIFY(longScript(400).save(dir.filePath("00062.scr")));
    auto onScreen = shownEditor(dir.filePath("00062.scr"));
    QVERIFY(onScreen);

    // The same script loaded while the tab is hidden shows every row at once.
    ScriptWidget whole;
    QVERIFY(whole.loadScript(dir.filePath("00062.scr")));
    child<QCheckBox>(whole, "checkReadOnly")->setChecked(false);
    whole.resize(900, 500);
    whole.show();
    QVERIFY(QTest::qWaitForWindowExposed(&whole));
    settle();

    const QList<TokensWidget*> lazy = rows(*onScreen);
    const QList<TokensWidget*> all = rows(whole);
    QCOMPARE(lazy.size(), all.size());
    QVERIFY(!lazy.back()->isVisible());
    QVERIFY(all.back()->isVisible());
    QCOMPARE(scrollBar(*onScreen)->maximum(), scrollBar(whole)->maximum());
    for (int i = 0; i < lazy.size(); ++i)
        QCOMPARE(lazy[i]->geometry(), all[i]->geometry());

    // Scrolled to the last row, it shows, in the same place.
    scrollBar(*onScreen)->setValue(lazy.back()->geometry().top());
    settle();
    QVERIFY(lazy.back()->isVisible());
    QCOMPARE(scrollBar(*onScreen)->maximum(), scrollBar(whole)->maximum());
    for (int i = 0; i < lazy.size(); ++i)
        QCOMPARE(lazy[i]->geometry(), all[i]->geometry());
}

// Every row in view, and those within a view's height of it, are shown:
// nothing blank scrolls into sight, and Tab reaches the next row's controls.
void TestScriptWidgetView::rowsNearTheViewAreShown()
{
    QVERIFY(longScript(400).save(dir.filePath("00063.scr")));
    auto editor = shownEditor(dir.filePath("00063.scr"));
    QVERIFY(editor);
    auto* area = child<QScrollArea>(*editor, "scrollArea");

    const int lastRow = rows(*editor).back()->geometry().top();
    for (int value : { 0, lastRow / 3, lastRow - 10, lastRow }) {
        scrollBar(*editor)->setValue(value);
        settle();
        const int top = value - area->viewport()->height();
        const int bottom = value + 2 * area->viewport()->height();
        int shown = 0;
        for (TokensWidget* row : rows(*editor)) {
            const QRect place = row->geometry();
            if (place.bottom() >= top && place.top() <= bottom) {
                QVERIFY2(row->isVisible(),
                    qPrintable(QString("line %1 at %2").arg(row->getLine()).arg(place.y())));
                ++shown;
            }
        }
        QVERIFY(shown > 0);
    }

    // Tab goes from control to control down the script, the view following,
    // as far as the rows go.
    scrollBar(*editor)->setValue(0);
    settle();
    auto* first = area->widget()->findChild<QSpinBox*>();
    QVERIFY(first && first->isVisible());
    first->setFocus();
    int lowest = 0;
    for (int tab = 0; tab < 300; ++tab) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && area->widget()->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_Tab);
        QCoreApplication::sendPostedEvents();
        QWidget* next = QApplication::focusWidget();
        QVERIFY2(next && area->widget()->isAncestorOf(next) && next->isVisible(),
            qPrintable(QString::number(tab)));
        lowest = std::max(lowest, next->mapTo(area->widget(), QPoint()).y());
    }
    QVERIFY(lowest > 4 * area->viewport()->height());
    QVERIFY(scrollBar(*editor)->value() > 0);
}

// A line tool rebuilds the rows; the view stays where the user was.
void TestScriptWidgetView::lineToolKeepsThePlaceInTheScript()
{
    QVERIFY(longScript(400).save(dir.filePath("00064.scr")));
    auto editor = shownEditor(dir.filePath("00064.scr"));
    QVERIFY(editor);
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

QTEST_MAIN(TestScriptWidgetView)
#include "test_script_widget_view.moc"
