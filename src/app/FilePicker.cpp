#include "FilePicker.h"

#include "EditorTab.h"
#include "YesNoDlg.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QSignalBlocker>

namespace {

// The file a path names however it is spelled, e.g. through a linked folder
// or as a file chooser gives it back.
QString fileIdentity(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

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
    heldPath = path;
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

void FilePicker::hold(const QString& path)
{
    heldPath = path;
    findHeldAgain();
}

void FilePicker::findHeldAgain()
{
    held = itemNaming(heldPath);
    putBack();
    // A copy may be listed anywhere, out of sight.
    if (held.isValid())
        view->scrollTo(held);
}

QModelIndex FilePicker::itemNaming(const QString& path) const
{
    if (path.isEmpty())
        return QModelIndex();
    const QString identity = fileIdentity(path);
    return findBelow(view->rootIndex(), QFileInfo(identity).fileName(), identity);
}

// Among the items the model has now: a folder not read yet is not read for
// this. Only an item of the file's own name is looked at more closely, which
// asks the file system.
QModelIndex FilePicker::findBelow(
    const QModelIndex& parent, const QString& name, const QString& identity) const
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex item = model->index(row, 0, parent);
        const QString path = pathOf(item);
        if (!path.isEmpty() && QFileInfo(path).fileName() == name && fileIdentity(path) == identity)
            return item;
        const QModelIndex below = findBelow(item, name, identity);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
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
