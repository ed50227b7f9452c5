#pragma once

#include "ModalAnswer.h"
#include "ScriptWidget.h"
#include "TokensWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

// Answers the next statement or number-type chooser: makes row current
// (-1: leaves the selection as it is) and clicks OK or Cancel, as a user does.
inline void answerChooser(int row, bool ok)
{
    testsupport::answerNextModal([row, ok](QWidget* modal) {
        if (row >= 0)
            modal->findChild<QListWidget*>("listWidget")->setCurrentRow(row);
        auto* box = modal->findChild<QDialogButtonBox*>("buttonBox");
        box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
}

// Deletes the widgets that wait for the event loop to delete them.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The statement rows made below editor, top to bottom as the user sees them.
inline QList<TokensWidget*> rows(const QWidget& editor)
{
    flushDeletes();
    QList<TokensWidget*> found = editor.findChildren<TokensWidget*>();
    std::stable_sort(found.begin(), found.end(),
        [](const TokensWidget* a, const TokensWidget* b) { return a->y() < b->y(); });
    return found;
}

// The texts of a statement row's token frame, in order, joined.
inline QString statementText(QWidget* row)
{
    QString text;
    for (const QLabel* label : row->findChild<QWidget*>("frame")->findChildren<QLabel*>())
        text += label->text();
    return text;
}

// The parameter editors of type T below parent, in order. The editors have
// no meta-object of their own, so findChild cannot tell them apart.
template <typename T> QList<T*> editorsIn(const QWidget* parent)
{
    QList<T*> found;
    for (QWidget* widget : parent->findChildren<QWidget*>())
        if (T* editor = dynamic_cast<T*>(widget))
            found << editor;
    return found;
}

// An editor on screen showing the script at path, read-only off; null when
// it cannot be shown or the script not loaded.
inline std::unique_ptr<ScriptWidget> shownEditor(const QString& path)
{
    auto editor = std::make_unique<ScriptWidget>();
    editor->resize(900, 500);
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor.get()) || !editor->loadScript(path))
        return nullptr;
    editor->findChild<QCheckBox*>("checkReadOnly")->setChecked(false);
    return editor;
}
