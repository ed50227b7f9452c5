#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace testsupport {

// Turns the mouse wheel by one notch over the middle of widget (negative:
// towards the user, or to the right), delivered as the window system
// delivers it: focus by wheel, and the event passed on to the parents when
// the widget ignores it. A horizontal turn is a tilt of the wheel, or a
// swipe on a touchpad.
inline void turnWheel(QWidget* widget, int notches = -1, Qt::Orientation orientation = Qt::Vertical)
{
    const QPointF local = QRectF(widget->rect()).center();
    const QPoint angle = orientation == Qt::Vertical ? QPoint(0, 120 * notches) : QPoint(120 * notches, 0);
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(widget, &event);
}

} // namespace testsupport
