/*
 * Maps a Damages record onto five rows, each a check box and a spin box: a set bit in maskLow
 * means that row has a value, and the values are packed in row order. setResistances fills the
 * rows under the updating flag so nothing is reported, and hands beyondRows whatever the rows did
 * not consume. getResistances packs the checked rows back and lets beyondRows append that
 * remainder. The damage variants are the same calls under another name.
 */
#include "ProtoDamagesWidget.h"
#include "ui_ProtoDamagesWidget.h"

#include "WheelGuard.h"

#include <QEvent>
#include <QScopedValueRollback>

#include <algorithm>

using arcanum::Proto;

ProtoDamagesWidget::ProtoDamagesWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ProtoDamagesWidget>())
{
    // Its spin and combo boxes take the wheel only once picked, also where
    // the editor is used on its own.
    installWheelGuard();
    ui->setupUi(this);
    // The arrays let every loop address a row by index rather than by control name.
    checks = { ui->check1, ui->check2, ui->check3, ui->check4, ui->check5 };
    spins = { ui->spin1, ui->spin2, ui->spin3, ui->spin4, ui->spin5 };
}

ProtoDamagesWidget::~ProtoDamagesWidget() = default;

void ProtoDamagesWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void ProtoDamagesWidget::setResistances(const Proto::Damages* record, const std::string& title)
{
    QScopedValueRollback<bool> filling(updating, true);
    // Every row is reset first, so a row whose bit is clear shows unchecked, disabled and zero.
    for (int row = 0; row < ROWS; ++row) {
        checks[row]->setText(
            QString::fromStdString(Proto::resistanceTypeToString(Proto::ResistanceType(row))));
        checks[row]->setChecked(false);
        spins[row]->setEnabled(false);
        showValue(row, 0);
    }
    ui->groupBox->setTitle(QString::fromLatin1(title.c_str()));
    const bool present = record->present != 0;
    ui->groupBox->setChecked(present);
    std::size_t shown = 0;
    // For example, maskLow 0b10110 with values {5, -3, 7} fills row 1 with 5, row 2 with -3 and
    // row 4 with 7, and leaves shown at 3. An absent record or a short value list stops the loop
    // early.
    for (int row = 0; present && row < ROWS && shown < record->values.size(); ++row) {
        if ((record->maskLow & (1u << row)) == 0)
            continue;
        checks[row]->setChecked(true);
        showValue(row, record->values[shown++]);
        spins[row]->setEnabled(true);
    }
    beyondRows.take(*record, record->values, ROWS, shown);
    beyondRows.limitRows(checks);
}

void ProtoDamagesWidget::setDamages(const Proto::Damages* record, const std::string& title)
{
    setResistances(record, title);
}

void ProtoDamagesWidget::getResistances(Proto::Damages* record) const
{
    record->present = ui->groupBox->isChecked() ? 1 : 0;
    std::uint32_t mask = 0;
    std::uint32_t count = 0;
    for (int row = 0; row < ROWS; ++row) {
        if (!checks[row]->isChecked())
            continue;
        // Checked rows 1 and 4 give values[0] from spin2, values[1] from spin5, and a mask of
        // 0b10010.
        record->values[count++] = spins[row]->value();
        mask |= 1u << row;
    }
    beyondRows.put(*record, record->values, mask, count, 4);
}

void ProtoDamagesWidget::getDamages(Proto::Damages* record) const
{
    getResistances(record);
}

// A stored value beyond the form's range widens the range rather than being
// clamped, so collecting writes it back unchanged.
void ProtoDamagesWidget::showValue(int row, int value)
{
    // With 250 stored, the range becomes -200 to 250.
    spins[row]->setRange(std::min(value, VALUE_MINIMUM), std::max(value, VALUE_MAXIMUM));
    spins[row]->setValue(value);
}

void ProtoDamagesWidget::reportEdit()
{
    if (!updating)
        emit beenEdited();
}

void ProtoDamagesWidget::rowToggled(int row, bool checked)
{
    // An unchecked row's spin box is disabled, and getResistances skips that row.
    spins[row]->setEnabled(checked);
    beyondRows.limitRows(checks);
    reportEdit();
}

void ProtoDamagesWidget::on_groupBox_toggled(bool)
{
    reportEdit();
}

void ProtoDamagesWidget::on_check1_toggled(bool checked)
{
    rowToggled(0, checked);
}
void ProtoDamagesWidget::on_check2_toggled(bool checked)
{
    rowToggled(1, checked);
}
void ProtoDamagesWidget::on_check3_toggled(bool checked)
{
    rowToggled(2, checked);
}
void ProtoDamagesWidget::on_check4_toggled(bool checked)
{
    rowToggled(3, checked);
}
void ProtoDamagesWidget::on_check5_toggled(bool checked)
{
    rowToggled(4, checked);
}
void ProtoDamagesWidget::on_spin1_valueChanged(int)
{
    reportEdit();
}
void ProtoDamagesWidget::on_spin2_valueChanged(int)
{
    reportEdit();
}
void ProtoDamagesWidget::on_spin3_valueChanged(int)
{
    reportEdit();
}
void ProtoDamagesWidget::on_spin4_valueChanged(int)
{
    reportEdit();
}
void ProtoDamagesWidget::on_spin5_valueChanged(int)
{
    reportEdit();
}
