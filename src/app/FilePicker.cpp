#include "FilePicker.h"

#include "EditorTab.h"
#include "YesNoDlg.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QSignalBlocker>

FilePicker::FilePicker(QAbstractItemView* view, EditorTab* editor, PathOf pathOf, Open open)
    : view(view)
    , editor(editor)
    , pathOf(std::move(pathOf))
    , open(std::move(open))
{
}

void FilePicker::choose(const QModelIndex& item)
{
    const QString path = pathOf(item);
    if (path.isEmpty())
        return;
    if (editor->isModified()
        && !yesNoDlg(QCoreApplication::translate("MainWindow", "Load new file?"),
            QCoreApplication::translate("MainWindow", "You have unsaved changes. Really load a new file?"))) {
        putBack();
        return;
    }
    held = item;
    open(path);
}

// The highlighted current item is the choice: giving a list the keyboard
// focus makes its first item current without highlighting it, and chooses
// nothing.
void FilePicker::chooseHighlighted()
{
    const QModelIndex highlighted = view->selectionModel()->selectedIndexes().value(0);
    if (!highlighted.isValid() || highlighted == held)
        return;
    // A view finishes a key press or a click by highlighting the item it
    // made current, even when the choice was taken back meanwhile.
    if (highlighted != view->currentIndex())
        putBack();
    else
        choose(highlighted);
}

// Quietly, so that the highlight going back is not taken for a choice; the
// view, which is not told either, is repainted.
void FilePicker::putBack()
{
    QItemSelectionModel* selection = view->selectionModel();
    {
        const QSignalBlocker quiet(selection);
        if (held.isValid()) {
            selection->setCurrentIndex(held, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            selection->clearSelection();
            selection->clearCurrentIndex();
        }
    }
    view->viewport()->update();
}
