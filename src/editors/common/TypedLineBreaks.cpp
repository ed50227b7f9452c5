/*
 * A filter on one text box types a plain newline at the cursor in place of the line separator key
 * sequence.
 */
#include "TypedLineBreaks.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

class ShiftEnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress
            || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::InsertLineSeparator))
            return false;
        auto* edit = static_cast<QPlainTextEdit*>(watched);
        if (edit->isReadOnly())
            return false;
        edit->textCursor().insertText(QStringLiteral("\n"));
        edit->ensureCursorVisible();
        // Returning true keeps the key from the box, which would otherwise insert its own
        // separator.
        return true;
    }
};

} // namespace

void breakLinesOnShiftEnter(QPlainTextEdit* edit)
{
    // The box is the filter's parent, so the filter is deleted with it.
    edit->installEventFilter(new ShiftEnterFilter(edit));
}
