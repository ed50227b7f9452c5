#pragma once

#include <QPlainTextEdit>
#include <QString>

// The text of a line editor's text box as the user sees it. toPlainText()
// would also turn every non-breaking space into a blank, changing parts of a
// line the user never touched.
inline QString editorText(const QPlainTextEdit* edit)
{
    return edit->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}
