#pragma once

#include "DialogueFileNew.h"
#include "DialogueRows.h"
#include "ui_DlgNpcLineEditWidget.h"

#include <QWidget>

// Edits one NPC line of the open dialogue file: its male and female texts
// and its results. Like the PC line editor it edits a deep copy of the line;
// the line's tests text and response line are carried along unchanged.
class DlgNpcLineEditWidget : public QWidget {
    Q_OBJECT

public:
    explicit DlgNpcLineEditWidget(QWidget* parent = nullptr);
    ~DlgNpcLineEditWidget() override;

    // Shows p and starts a new working copy of it.
    void fillWithData(arcanum::DialogueFileNew::NPCLinePtr p);
    // Copies the controls into the working copy when it holds edits.
    void applyChangesToData();
    QList<arcanum::dlg::TestOrResultData> getResults() const;

    // The file's own handle of the line shown.
    arcanum::DialogueFileNew::NPCLinePtr getOriginalLine() const { return originalLine; }
    // The working copy, null before the first line is shown.
    arcanum::DialogueFileNew::NPCLinePtr getLine() const { return line; }
    bool isModified() const { return modified; }
    // The working copy would be written otherwise than the file's line:
    // false again once an edit is undone or the line is reset.
    bool holdsChange() const;

signals:
    void wasModifiedSignal();
    // "Reset data" put the file's line back into the editor.
    void lineRestored();
    void newLineNumber(int newNumber);

public slots:
    void wasModified();
    void lineNumberChanged(int value);
    void on_buttonReset_clicked();
    void addResultWidgetAfter(int count);
    void removeResultWidget(int count);
    void on_addResults_clicked();

private:
    void allowEditsThatAreKept();
    void showWhatIsKeptAsRead();
    dialogue_rows::Area resultsArea();

    Ui::DlgNpcLineEditWidgetClass ui;
    // Says which parts of the line are kept as written.
    QLabel* keptAsRead;
    bool modified = false;
    bool updating = false;
    dialogue_rows::Rows resultWidgets;
    arcanum::DialogueFileNew::NPCLinePtr line;
    arcanum::DialogueFileNew::NPCLinePtr originalLine;
};
