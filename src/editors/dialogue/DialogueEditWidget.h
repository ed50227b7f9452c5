#pragma once

#include "DialogueFileNew.h"
#include "EditorTab.h"
#include "ui_DialogueEditWidget.h"

#include <QWidget>

#include <memory>

class DlgNpcLineEditWidget;
class DlgPcLineEditWidget;
class QTreeWidgetItem;

// The Dialogue tab: one .dlg file with its NPC lines and PC lines in two
// trees, one line at a time in its line editor. An edit goes at once into
// the editor's working copy of the line, into the file's line lists when the
// user next clicks an item in either tree, and onto disk only through
// "Save as...", which writes the file and reads it back.
class DialogueEditWidget : public EditorTab {
    Q_OBJECT

public:
    explicit DialogueEditWidget(QWidget* parent = nullptr);
    ~DialogueEditWidget() override;

    // Asks before discarding unsaved changes; a file that fails to load, or
    // from which not one line could be read, is reported in a message box
    // and leaves the tab empty, and so is a file with entries that could not
    // be read, which are kept as written. After each load the notice tells
    // the encoding of a file that is not UTF-8 and what the file held that is
    // kept as written, e.g. "Encoding: Windows-1251; 27 lines kept as
    // written; first: line 42: ...". The tab is modified while changes are
    // not on disk, in the file's lists or in a line editor.
    void loadFile(const QString& path);
    void fillTrees();
    void rebuildContents();
    // Puts the shown editor's working copy into the file in place of its line.
    void saveLineEditChangesToMem();

    // The open file, or the file that failed to load; null before the first.
    const arcanum::DialogueFileNew* dialogueFile() const { return dlgfile.get(); }

signals:
    void pcListChanged();
    void npcListChanged();

public slots:
    void on_buttonOpenFile_clicked();
    void on_buttonSaveAs_clicked();
    void on_treeNPC_itemClicked(QTreeWidgetItem* item, int column);
    void on_treeNPC_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_treePC_itemClicked(QTreeWidgetItem* item, int column);
    void on_treePC_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void rebuildPCList();
    void rebuildNPCList();
    void setModifiedState();

private:
    // The one place the modified state changes.
    void setModified(bool value);
    void updateControls();
    void openFile(const QString& path, bool tellIncomplete);
    // Empty when the user cancelled.
    QString chooseFileToOpen();
    // The file the tab holds; empty before the first and after a refused load.
    QString heldPath() const;
    // No file: what a refused load leaves.
    void clearTab();
    arcanum::DialogueFileNew::NPCLinePtr findNpcLine(int number) const;
    bool showPcLine(int number);
    bool showNpcLine(int number);

    Ui::DialogueEditWidgetClass ui;
    std::unique_ptr<arcanum::DialogueFileNew> dlgfile;
    // The file's line lists hold a changed line that no save has written.
    bool linesChanged = false;
    // Owned through the layout that holds them.
    DlgPcLineEditWidget* pcLineEdit;
    DlgNpcLineEditWidget* npcLineEdit;
};
