/*
 * Edits a copy of a prototype's script arguments: setArgs fills the form from one set, and each
 * spin box or flag box the user changes writes its field into currentArgs at once. While filling,
 * updating is set so the value-changed slots leave the copy alone as the form catches up.
 */
#include "DialogProtoScript.h"
#include "ui_DialogProtoScript.h"

#include "WheelGuard.h"

#include <QCheckBox>
#include <QEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <climits>

DialogProtoScript::DialogProtoScript(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DialogProtoScript>())
{
    // Its spin and combo boxes take the wheel only once picked, also where
    // the editor is used on its own.
    installWheelGuard();
    ui->setupUi(this);
    // One check box per bit, filled down FLAG_ROWS rows and then across; e.g. with 8 rows, bit 10
    // lands in row 2, column 1.
    for (int bit = 0; bit < FLAG_BITS; ++bit) {
        auto* box = new QCheckBox(QString::number(bit));
        ui->gridLayout->addWidget(box, bit % FLAG_ROWS, bit / FLAG_ROWS);
        connect(box, &QCheckBox::toggled, this, &DialogProtoScript::onBitToggled);
        flagBoxes[bit] = box;
    }
}

DialogProtoScript::~DialogProtoScript() = default;

void DialogProtoScript::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void DialogProtoScript::setArgs(const arcanum::Proto::ScriptArgs& args)
{
    QScopedValueRollback<bool> filling(updating, true);
    // currentArgs starts as the given set; the slots below then overwrite single fields of it.
    currentArgs = args;
    // A script number beyond the form's range widens it, so that it shows as
    // stored; the spin box cannot go past the largest int.
    const int scriptIndex = int(std::min<std::uint32_t>(args.scriptIndex, INT_MAX));
    // The maximum is never below 2000000 and grows to fit a larger stored number.
    ui->script->setMaximum(std::max(scriptIndex, 2000000));
    ui->script->setValue(scriptIndex);
    ui->counter0->setValue(args.counters[0]);
    ui->counter1->setValue(args.counters[1]);
    ui->counter2->setValue(args.counters[2]);
    ui->counter3->setValue(args.counters[3]);
    for (int bit = 0; bit < FLAG_BITS; ++bit)
        flagBoxes[bit]->setChecked((args.flagBits >> bit) & 1u);
}

void DialogProtoScript::on_script_valueChanged(int value)
{
    if (!updating)
        currentArgs.scriptIndex = std::uint32_t(value);
}

void DialogProtoScript::setCounter(int counter, int value)
{
    // Narrowed to a byte: a value above 255 would keep only its low eight bits.
    if (!updating)
        currentArgs.counters[counter] = std::uint8_t(value);
}

void DialogProtoScript::on_counter0_valueChanged(int value)
{
    setCounter(0, value);
}
void DialogProtoScript::on_counter1_valueChanged(int value)
{
    setCounter(1, value);
}
void DialogProtoScript::on_counter2_valueChanged(int value)
{
    setCounter(2, value);
}
void DialogProtoScript::on_counter3_valueChanged(int value)
{
    setCounter(3, value);
}

void DialogProtoScript::onBitToggled(bool)
{
    if (updating)
        return;
    // The mask is built again from every box rather than flipping the toggled bit, so bits at
    // FLAG_BITS and above end up zero.
    std::uint32_t bits = 0;
    for (int bit = 0; bit < FLAG_BITS; ++bit)
        if (flagBoxes[bit]->isChecked())
            bits |= 1u << bit;
    currentArgs.flagBits = bits;
}
