#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace testsupport {

// Turns the mouse wheel by one notch over the middle of widget (negative:
// towards the user), delivered as the window system delivers it: focus by
// wheel, and the event passed on to the parents when the widget ignores it.
inline void turnWheel(QWidget* widget, int notches = -1)
{
    const QPointF local = QRectF(widget->rect()).center();
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(widget, &event);
}

} // namespace testsupport
