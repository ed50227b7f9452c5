#pragma once

#include "DialogueTestsWidget.h"

#include <QList>
#include <QScrollArea>

#include <functional>

class QBoxLayout;
class QPushButton;
class QToolBox;

// The scroll area a line editor shows its rows in. It scrolls down through
// many rows, never sideways: it asks for the width of its widest row, which
// grows as a value is typed, and leaves room for its scroll bar.
class RowsScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
};

// The lists of test and result rows that both line editors keep: an area
// whose layout holds the area's add button first and the rows after it, row
// i with index i.
namespace dialogue_rows {

using ConnectRow = std::function<void(DialogueTestsWidget*)>;

struct Area {
    QWidget* widget;
    QBoxLayout* layout;
    QPushButton* addButton;
    const arcanum::dlg::TestOrResultList* catalogue;
    // Run on every row the area gets, from fill() or insertAfter().
    ConnectRow connectRow;
};

using Rows = QList<DialogueTestsWidget*>;

void clear(Rows& rows);
// One row per item, in order; the add button shows only when there is none.
void fill(Rows& rows, const Area& area, const QList<arcanum::dlg::TestOrResultData>& items);
// A blank row after row count (-1: the first row); false, with a warning,
// when there is no row count.
bool insertAfter(Rows& rows, const Area& area, int count);
// Deletes row count; false, with warning, when there is no such row.
bool remove(Rows& rows, const Area& area, int count, const char* outOfRangeWarning);
QList<arcanum::dlg::TestOrResultData> values(const Rows& rows);

// A tool box shows each page in a scroll area of its own, which would scroll
// a page of rows sideways rather than ask for its width: box is kept as wide
// as its widest page needs, as that grows and shrinks.
void keepPagesWhole(QToolBox* box);

// Routes a row's buttons to the editor's insert and remove slots of its list,
// and the row's edits to the editor's modified sequence.
template <class Editor>
ConnectRow connectingTo(Editor* editor, void (Editor::*addAfter)(int), void (Editor::*removeRow)(int))
{
    return [=](DialogueTestsWidget* row) {
        QObject::connect(row, &DialogueTestsWidget::plusButtonPressed, editor, addAfter);
        QObject::connect(row, &DialogueTestsWidget::minusButtonPressed, editor, removeRow);
        QObject::connect(row, &DialogueTestsWidget::valuesEdited, editor, &Editor::wasModified);
    };
}

} // namespace dialogue_rows
