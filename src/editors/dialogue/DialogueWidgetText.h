#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

// The text of a line editor's text box as the user sees it. toPlainText()
// would also turn every non-breaking space into a blank, changing parts of a
// line the user never touched.
QString editorText(const QPlainTextEdit* edit);

// A group of a dialogue file ends at the first "}", so a text holding one
// would break its line apart when the file is read back: the text boxes
// drop it as it is typed or pasted. Connect it before the box's other
// textChanged receivers, which then see the text without it.
void dropGroupEnds(QPlainTextEdit* edit);

class QGridLayout;
class QLabel;

// A label at the foot of a line editor's form saying which parts of the
// line are kept as written; hidden while nothing is.
QLabel* addKeptAsReadLabel(QWidget* editor, QGridLayout* form);
// A group as read, for those notes: in quotes, or "empty".
QString groupAsShown(const QString& asRead);
void showKeptAsRead(QLabel* label, const QStringList& notes);
