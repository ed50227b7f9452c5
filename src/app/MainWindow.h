#pragma once

#include "Manager.h"

#include <QHash>
#include <QMainWindow>
#include <QModelIndex>
#include <QStringList>

#include <memory>

namespace Ui {
class MainWindowClass;
}
class QCloseEvent;
class QTreeWidgetItem;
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

    // Refills the script list, the message-file tree and the prototype list
    // from the manager's lists.
    void updateFileList();

    // Adds one expanded group with the given files to the message-file tree.
    void addToMesTable(QStringList header, const QStringList& files);

protected:
    // Asks once, naming the tabs that hold unsaved edits, before the window
    // closes; File > Exit closes it too.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_actionConfigure_triggered();
    void on_actionExit_triggered();
    void on_actionAbout_triggered();
    void on_listScripts_itemSelectionChanged();
    void on_treeMes_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_artTree_activated(QModelIndex index);
    void on_protoList_itemSelectionChanged();

private:
    // True when the editor holds no edits or the user agrees to lose them.
    bool mayReplaceEdits(bool editorModified);
    QStringList tabsWithEdits() const;
    // What an editor says of the file it just opened stays with its tab and
    // shows in the status bar while that tab is the current one.
    void keepNotice(const QWidget* editor, const QString& text);
    void showCurrentNotice();

    std::unique_ptr<Ui::MainWindowClass> ui;
    // Each editor belongs to the tab page whose layout holds it.
    ScriptWidget* scriptWidget = nullptr;
    MesWidget* mesWidget = nullptr;
    DialogueEditWidget* dialogueWidget = nullptr;
    ArtWidget* artWidget = nullptr;
    ProtoWidget* protoWidget = nullptr;
    // The files the list-fed editors hold, so that a choice the user takes
    // back can put the selection where it was.
    QString shownScript;
    QString shownProto;
    QString shownSprite;
    QHash<const QWidget*, QString> notices;
    arcanum::Manager manager;
};
