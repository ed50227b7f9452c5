#pragma once

#include <QPoint>
#include <Qt>

class QScrollArea;
class QScrollBar;
class QWidget;

namespace testsupport {

// Drags the scroll bar's handle by distance pixels (down, or to the right)
// with the mouse, as a user does: press on the handle, move, let go.
void dragHandle(QScrollBar* bar, int distance);

// Scrolls area along bar, forwards (direction 1) or back (-1), until the user
// no longer sees all of widget: by the wheel over the view, a notch at a
// time, or by dragging the handle by half the bar's length.
void scrollOutOfView(QScrollArea& area, QScrollBar* bar, int direction, bool wheeled, const QWidget* widget);

// Whether the user sees all of widget in the view of area.
bool wholeInView(const QScrollArea& area, const QWidget* widget);

// A press and release of the left button at point of widget, which lies
// there on top of every other widget, as the window system delivers it.
void clickAt(QWidget* widget, QPoint point);

// Presses key where the keyboard sends it: to the widget holding the focus,
// or to window while no widget holds it.
void pressKey(QWidget* window, Qt::Key key);

} // namespace testsupport
