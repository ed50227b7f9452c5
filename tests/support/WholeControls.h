#pragma once

#include <QStringList>

class QWidget;

namespace testsupport {

// The visible controls inside area that the user cannot see or use whole,
// each named with what is wrong with it; none when every control is whole.
// A control is whole when it is at least as large as it needs to be (its
// minimum size hint, and for a push button the width of its size hint, as a
// narrower one cuts its text; a maximum size its form gives it is the size
// it was drawn for) and lies inside what its window shows, or inside the
// contents of the scroll area it scrolls in, which scrolling brings into
// view.
QStringList cutControls(const QWidget& area);

// The forms inside area that scroll sideways (scroll areas whose contents
// are wider than their view), each named; none when every form shows its
// whole width.
QStringList scrolledSideways(const QWidget& area);

// Runs the event loop until a pass of it moves, resizes, shows and hides
// nothing in window and delivers no layout request: a window takes a new
// size, and layouts and scroll areas their new geometry, through events that
// each step posts for the next. False when the window never comes to rest.
bool settleLayouts(const QWidget& window);

} // namespace testsupport
