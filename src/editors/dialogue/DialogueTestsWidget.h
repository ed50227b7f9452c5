#pragma once

#include "DialogueCatalogue.h"

#include <QWidget>

#include <memory>

namespace Ui {
class DialogueTestsWidget;
}

// One row of a line editor: a test or result chosen from one catalogue list,
// with up to two values, and the "-" and "+" buttons that the line editor
// answers by deleting the row or inserting a blank row after it. The row
// never touches the dialogue file.
class DialogueTestsWidget : public QWidget {
    Q_OBJECT

public:
    // A blank row: the list's first entry with both values 0.
    DialogueTestsWidget(QWidget* parent, int index, const arcanum::dlg::TestOrResultList* catalogue);
    DialogueTestsWidget(QWidget* parent, int index, const arcanum::dlg::TestOrResultList* catalogue,
        arcanum::dlg::TestOrResultData data);
    ~DialogueTestsWidget() override;

    // The chosen entry with the values its hints read from the controls.
    arcanum::dlg::TestOrResultData getCalculatedValue() const;

    // Position in the line editor's list of rows; the editor renumbers it.
    int index;

signals:
    void plusButtonPressed(int count);
    void minusButtonPressed(int count);
    // The user changed the operation or a value, and the row has finished
    // its own handling of the change.
    void valuesEdited();

public slots:
    void timeToEmitPlusButtonPressed();
    void timeToEmitMinusButtonPressed();
    void onValuesChanged();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_comboOp_currentIndexChanged(int newIndex);

private:
    void init();
    void showControlsOfEntry();
    void fillQualifiers();
    void showFirstValue(int value1);
    void updateToolTips();
    arcanum::dlg::RowControls controls() const;
    const arcanum::dlg::TestOrResultGuiSettings& settings() const;
    const arcanum::dlg::TestOrResultType* chosenEntry() const;

    const arcanum::dlg::TestOrResultList* catalogue;
    std::unique_ptr<Ui::DialogueTestsWidget> ui;
    // The current entry and the values the row was created with.
    arcanum::dlg::TestOrResultData data;
    bool updating = false;
};
