/*
 * Wraps an editor in a frameless, resizable scroll area whose size hint is the editor's own.
 */
#include "TabScrollArea.h"

TabScrollArea::TabScrollArea(QWidget* editor)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(editor);
}

QSize TabScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}
