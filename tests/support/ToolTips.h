#pragma once

#include <QApplication>
#include <QToolTip>
#include <QWidget>

namespace testsupport {

// The text of the tooltip on screen; empty when none is.
inline QString shownToolTip()
{
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Takes the tooltip off the screen at once (QToolTip::hideText waits), so
// that one an earlier step left is not taken for the next.
inline void hideToolTip()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel"))
            window->hide();
}

} // namespace testsupport
