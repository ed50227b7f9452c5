#pragma once

#include <QString>

class QTextDocument;

// A QTextDocument holds every line end of a plain text, whatever its kind,
// as a paragraph separator, and QTextDocument::toPlainText turns no-break
// spaces into spaces and line and paragraph separators into line ends: a
// text shown in a text box and read back through it changes where nobody
// typed. This reads back exactly what was shown, with the user's typing in it.
namespace exacttext {

// shown: the text last put into document by setPlainText, or last returned
// by this function for it. The result is shown with what the user changed in
// document since, a typed line end written "\n".
QString afterTyping(const QString& shown, const QTextDocument& document);

} // namespace exacttext
