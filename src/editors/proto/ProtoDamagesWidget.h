#pragma once

#include "Proto.h"
#include "RecordBeyondRows.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>

namespace Ui {
class ProtoDamagesWidget;
}
class QCheckBox;
class QSpinBox;

// Edits one Damages record: whether it is present, and which of its five
// kinds carry a value and what value. Every edit the user makes is signalled;
// filling the controls is not.
class ProtoDamagesWidget : public QWidget {
    Q_OBJECT

public:
    explicit ProtoDamagesWidget(QWidget* parent = nullptr);
    ~ProtoDamagesWidget() override;

    void setResistances(const arcanum::Proto::Damages* record, const std::string& title);
    void setDamages(const arcanum::Proto::Damages* record, const std::string& title);
    // Writes the controls into the record, followed by what the record held
    // beyond the rows when it was set; its kept words and the values past the
    // new count keep what they held.
    void getResistances(arcanum::Proto::Damages* record) const;
    void getDamages(arcanum::Proto::Damages* record) const;

    static constexpr int VALUE_MINIMUM = -200;
    static constexpr int VALUE_MAXIMUM = 200;

signals:
    void beenEdited();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_groupBox_toggled(bool);
    void on_check1_toggled(bool checked);
    void on_check2_toggled(bool checked);
    void on_check3_toggled(bool checked);
    void on_check4_toggled(bool checked);
    void on_check5_toggled(bool checked);
    void on_spin1_valueChanged(int);
    void on_spin2_valueChanged(int);
    void on_spin3_valueChanged(int);
    void on_spin4_valueChanged(int);
    void on_spin5_valueChanged(int);

private:
    static constexpr int ROWS = int(arcanum::Proto::RESISTANCE_TYPE_COUNT);

    void rowToggled(int row, bool checked);
    void showValue(int row, int value);
    void reportEdit();

    std::unique_ptr<Ui::ProtoDamagesWidget> ui;
    std::array<QCheckBox*, ROWS> checks {};
    std::array<QSpinBox*, ROWS> spins {};
    RecordBeyondRows<std::int32_t, arcanum::Proto::Damages::MAX_VALUES> beyondRows;
    bool updating = false;
};
