/*
 * Helpers shared by the NPC and PC line editors. They read a text box's raw text, strip "}" from
 * it as it changes, and manage a hidden note label at the foot of the form that lists the parts of
 * a line kept as written.
 */
#include "DialogueWidgetText.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextCursor>

QString editorText(const QPlainTextEdit* edit)
{
    // toRawText keeps non-breaking spaces but gives paragraph ends as U+2029, so those are turned
    // back into newlines.
    return edit->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void dropGroupEnds(QPlainTextEdit* edit)
{
    // Each removal edits the document, and the blocker keeps those edits from emitting textChanged
    // again while the loop runs.
    const QSignalBlocker quiet(edit);
    for (QTextCursor found = edit->document()->find(QStringLiteral("}")); !found.isNull();
         found = edit->document()->find(QStringLiteral("}"), found))
        found.removeSelectedText();
}

QLabel* addKeptAsReadLabel(QWidget* editor, QGridLayout* form)
{
    auto* label = new QLabel(editor);
    label->setObjectName(QStringLiteral("labelKeptAsRead"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->hide();
    form->addWidget(label, form->rowCount(), 0, 1, form->columnCount());
    return label;
}

QString groupAsShown(const QString& asRead)
{
    if (asRead.trimmed().isEmpty())
        return QCoreApplication::translate("DialogueWidgetText", "empty");
    return QLatin1Char('"') + asRead + QLatin1Char('"');
}

void showKeptAsRead(QLabel* label, const QStringList& notes)
{
    label->setText(notes.join(QLatin1Char('\n')));
    label->setVisible(!notes.isEmpty());
}
