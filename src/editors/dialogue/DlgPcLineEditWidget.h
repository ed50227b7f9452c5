#pragma once

#include "DialogueFileNew.h"
#include "DialogueRows.h"
#include "ui_DlgPcLineEditWidget.h"

#include <QWidget>

// Edits one PC line of the open dialogue file: its text, gender and
// intelligence requirements, response line, tests and results. Every edit
// goes at once into a deep copy of the line; the file's own line stays as it
// was until the Dialogue tab puts the copy in its place.
class DlgPcLineEditWidget : public QWidget {
    Q_OBJECT

public:
    explicit DlgPcLineEditWidget(QWidget* parent = nullptr);
    ~DlgPcLineEditWidget() override;

    // Shows p and starts a new working copy of it.
    void fillWithData(arcanum::DialogueFileNew::PCLinePtr p);
    // Copies the controls into the working copy when it holds edits.
    void applyChangesToData();
    QList<arcanum::dlg::TestOrResultData> getTests() const;
    QList<arcanum::dlg::TestOrResultData> getResults() const;
    arcanum::DialogueFileNew::Gender getGender() const;
    void setGender(arcanum::DialogueFileNew::Gender gender);
    // Negative: a maximum.
    int getIntelligence() const;
    void setIntelligence(int value);

    // The file's own handle of the line shown.
    arcanum::DialogueFileNew::PCLinePtr getOriginalLine() const { return originalLine; }
    // The working copy, null before the first line is shown.
    arcanum::DialogueFileNew::PCLinePtr getLine() const { return line; }
    bool isModified() const { return modified; }
    // The working copy would be written otherwise than the file's line:
    // false again once an edit is undone or the line is reset.
    bool holdsChange() const;

signals:
    void wasModifiedSignal();
    // "Set original data" put the file's line back into the editor.
    void lineRestored();
    void newLineNumber(int newNumber);

public slots:
    void wasModified();
    void lineNumberChanged(int value);
    void on_buttonReset_clicked();
    void addTestWidgetAfter(int count);
    void removeTestWidget(int count);
    void addResultWidgetAfter(int count);
    void removeResultWidget(int count);
    void on_addTests_clicked();
    void on_addResults_clicked();

private:
    void allowEditsThatAreKept();
    void showWhatIsKeptAsRead();
    // The user set group: it is no longer kept as read.
    void setGroupAnew(int group);
    dialogue_rows::Area testsArea();
    dialogue_rows::Area resultsArea();

    Ui::DlgPcLineEditWidgetClass ui;
    // Says which parts of the line are kept as written.
    QLabel* keptAsRead;
    bool modified = false;
    bool updating = false;
    dialogue_rows::Rows testWidgets;
    dialogue_rows::Rows resultWidgets;
    arcanum::DialogueFileNew::PCLinePtr line;
    arcanum::DialogueFileNew::PCLinePtr originalLine;
};
