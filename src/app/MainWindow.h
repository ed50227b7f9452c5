#pragma once

#include "FilePicker.h"
#include "Manager.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QStringList>

#include <memory>

namespace Ui {
class MainWindowClass;
}
class QCloseEvent;
class QMoveEvent;
class EditorTab;
class ScriptWidget;
class MesWidget;
class DialogueEditWidget;
class ArtWidget;
class ProtoWidget;

// The one top-level window: the menu, the five editor tabs and the lists and
// trees from which the user picks the file each editor opens.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Gives the window the size at which every tab shows its controls
    // whole, as far as the screen's free area allows, in the middle of it.
    void fitInto(const QRect& available);

    // Refills the script list, the message-file tree and the prototype list
    // from the manager's lists.
    void updateFileList();

    // Adds one expanded group with the given files to the message-file tree.
    void addToMesTable(QStringList header, const QStringList& files);

protected:
    // Asks once, naming the tabs that hold unsaved edits, before the window
    // closes; File > Exit closes it too.
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private slots:
    void on_actionConfigure_triggered();
    void on_actionExit_triggered();
    void on_actionAbout_triggered();
    void on_listScripts_itemSelectionChanged();
    void on_treeMes_itemSelectionChanged();
    void on_artTree_activated(QModelIndex index);
    void on_protoList_itemSelectionChanged();

private:
    std::unique_ptr<FilePicker> makePicker(
        QAbstractItemView* view, EditorTab* editor, FilePicker::PathOf pathOf, FilePicker::Open open);
    // Lists the base directory's files again.
    void reloadLists();
    void createArtTree();
    // The editor of each tab, in the order of the tabs.
    QList<EditorTab*> editors() const;
    QStringList tabsWithEdits() const;
    // What the current tab says of its file shows in the status bar.
    void showCurrentNotice();
    QString listedFile(const QString& folder, const QModelIndex& item) const;
    QString messageFile(const QModelIndex& item) const;
    QString spriteFile(const QModelIndex& item) const;
    void fit(const QRect& available);

    std::unique_ptr<Ui::MainWindowClass> ui;
    // The free area the window was fitted into at start, until its frame is
    // known.
    QRect startArea;
    // Each editor belongs to the tab page whose layout holds it.
    ScriptWidget* scriptWidget = nullptr;
    MesWidget* mesWidget = nullptr;
    DialogueEditWidget* dialogueWidget = nullptr;
    ArtWidget* artWidget = nullptr;
    ProtoWidget* protoWidget = nullptr;
    std::unique_ptr<FilePicker> scriptPicker;
    std::unique_ptr<FilePicker> mesPicker;
    std::unique_ptr<FilePicker> artPicker;
    std::unique_ptr<FilePicker> protoPicker;
    arcanum::Manager manager;
};
