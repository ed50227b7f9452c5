/*
 * Drives scroll areas and widgets with simulated mouse and key input, as a user would, and checks
 * whether a widget is fully visible in a scroll area's viewport. scrollOutOfView repeats input
 * until wholeInView turns false or the bar reaches its end.
 */
#include "ScrolledForms.h"

#include "Wheel.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace testsupport {

void dragHandle(QScrollBar* bar, int distance)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    // The option mirrors the bar's current state, so the style reports where it draws the handle
    // right now.
    const QPoint handle = bar->style()
                              ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
                              .center();
    const QPoint along = bar->orientation() == Qt::Vertical ? QPoint(0, distance) : QPoint(distance, 0);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, handle);
    // A midway move makes the bar see a drag in progress before the final position.
    QTest::mouseMove(bar, handle + along / 2);
    QTest::mouseMove(bar, handle + along);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, handle + along);
}

void scrollOutOfView(QScrollArea& area, QScrollBar* bar, int direction, bool wheeled, const QWidget* widget)
{
    if (!wheeled) {
        const int length = bar->orientation() == Qt::Vertical ? bar->height() : bar->width();
        // For a 200 pixel bar and direction 1, the handle moves 100 pixels forward.
        dragHandle(bar, direction * length / 2);
        return;
    }
    const int end = direction > 0 ? bar->maximum() : bar->minimum();
    // A negative notch scrolls forward, hence -direction; stopping at the bar's end keeps the loop
    // finite when widget never leaves the view.
    while (wholeInView(area, widget) && bar->value() != end)
        turnWheel(area.viewport(), -direction, bar->orientation());
}

bool wholeInView(const QScrollArea& area, const QWidget* widget)
{
    const QWidget* viewport = area.viewport();
    return widget->isVisible()
        && viewport->rect().contains(QRect(widget->mapTo(viewport, QPoint()), widget->size()));
}

void clickAt(QWidget* widget, QPoint point)
{
    // The window system hands a click to the innermost widget under it.
    if (QWidget* inner = widget->childAt(point)) {
        point = inner->mapFrom(widget, point);
        widget = inner;
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
}

void pressKey(QWidget* window, Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, key);
}

} // namespace testsupport
