#pragma once

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QString>
#include <QTextCursor>

// The text of a line editor's text box as the user sees it. toPlainText()
// would also turn every non-breaking space into a blank, changing parts of a
// line the user never touched.
inline QString editorText(const QPlainTextEdit* edit)
{
    return edit->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// A group of a dialogue file ends at the first "}", so a text holding one
// would break its line apart when the file is read back: the text boxes
// drop it as it is typed or pasted. Connect it before the box's other
// textChanged receivers, which then see the text without it.
inline void dropGroupEnds(QPlainTextEdit* edit)
{
    const QSignalBlocker quiet(edit);
    for (QTextCursor found = edit->document()->find(QStringLiteral("}")); !found.isNull();
         found = edit->document()->find(QStringLiteral("}"), found))
        found.removeSelectedText();
}
