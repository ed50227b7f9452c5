#pragma once

#include <QPersistentModelIndex>
#include <QString>

#include <functional>

class EditorTab;
class QAbstractItemView;

// One list or tree of the main window from which the user picks the file an
// editor tab opens. Every choice takes the same steps: when the tab holds
// edits no save has written, ask first; No leaves the tab as it is and puts
// the highlight back on the file it holds, quietly, so that this does not
// count as a choice; otherwise the tab opens the chosen file, which the
// picker remembers as the one it holds.
class FilePicker {
public:
    // The path of the file an item names, or an empty path for an item that
    // names none (a group, a folder, a file of another kind).
    using PathOf = std::function<QString(const QModelIndex& item)>;
    using Open = std::function<void(const QString& path)>;

    FilePicker(QAbstractItemView* view, EditorTab* editor, PathOf pathOf, Open open);

    // Opens the file the item names, as the user chose it.
    void choose(const QModelIndex& item);
    // Opens the file the view now highlights, unless the tab holds it
    // already. A highlight that went away (a list being refilled) chooses
    // nothing.
    void chooseHighlighted();
    // The tab now holds the file at path by its own doing (a Save As that
    // reopens the copy): the item naming that file is held and highlighted,
    // quietly, or none when no item names it.
    void hold(const QString& path);
    // After the view was refilled, its items are new: the one naming the file
    // the tab holds, if any, is held and highlighted again, quietly.
    void findHeldAgain();

private:
    void putBack();
    QModelIndex itemNaming(const QString& path) const;
    QModelIndex findBelow(const QModelIndex& parent, const QString& name, const QString& identity) const;

    QAbstractItemView* view;
    EditorTab* editor;
    PathOf pathOf;
    Open open;
    // The file the tab holds, and the item naming it while there is one; the
    // item lapses when the view is refilled.
    QString heldPath;
    QPersistentModelIndex held;
};
