/*
 * Builds one row per script point, each a check box and a tool button, and keeps the arguments of
 * attached scripts in a map keyed by point. setScripts reads a 64-bit mask split across maskHigh
 * and maskLow and hands out the packed args in point order. getScripts packs the checked points
 * back in the same order and lets beyondRows append what the rows did not take. The updating flag
 * keeps filling from being reported, while check box toggles and the script dialog report through
 * reportEdit.
 */
#include "ProtoScriptsWidget.h"
#include "ui_ProtoScriptsWidget.h"

#include "DialogProtoScript.h"

#include <QCheckBox>
#include <QEvent>
#include <QScopedValueRollback>
#include <QToolButton>

using arcanum::Proto;

ProtoScriptsWidget::ProtoScriptsWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ProtoScriptsWidget>())
{
    ui->setupUi(this);
    for (int point = 0; point < POINTS; ++point) {
        auto* check
            = new QCheckBox(QString::fromStdString(Proto::scriptPointToString(Proto::ScriptPoint(point))));
        auto* button = new QToolButton;
        ui->formLayout->addRow(check, button);
        connect(check, &QCheckBox::toggled, this, &ProtoScriptsWidget::checkToggled);
        // The point is captured by value, so each button opens the dialog for its own row.
        connect(button, &QToolButton::clicked, this, [this, point] { editScript(point); });
        checks[point] = check;
        buttons[point] = button;
    }
}

ProtoScriptsWidget::~ProtoScriptsWidget() = default;

void ProtoScriptsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

Proto::ScriptArgs& ProtoScriptsWidget::argsAt(int point)
{
    // std::map's operator[] inserts default arguments for a point that has none, so this always
    // returns a usable reference.
    return argsByPoint[Proto::ScriptPoint(point)];
}

void ProtoScriptsWidget::setScripts(const Proto::Scripts* record)
{
    QScopedValueRollback<bool> filling(updating, true);
    // Cleared first so that the arguments of an earlier record do not carry over to points this
    // one leaves empty.
    argsByPoint.clear();
    const bool present = record->present != 0;
    ui->groupBox->setChecked(present);
    const std::uint64_t mask = present ? (std::uint64_t(record->maskHigh) << 32) | record->maskLow : 0;
    std::size_t next = 0;
    for (int point = 0; point < POINTS; ++point) {
        // For example, maskLow 0b101 with two args attaches the first to point 0 and the second to
        // point 2. A set bit with no args left for it leaves its point unchecked.
        const bool attached = ((mask >> point) & 1u) != 0 && next < record->args.size();
        if (attached)
            argsAt(point) = record->args[next++];
        checks[point]->setChecked(attached);
    }
    beyondRows.take(*record, record->args, POINTS, next);
    updateControls();
    updateButtons();
}

void ProtoScriptsWidget::getScripts(Proto::Scripts* record)
{
    record->present = ui->groupBox->isChecked() ? 1 : 0;
    std::uint64_t mask = 0;
    std::uint32_t count = 0;
    for (int point = 0; point < POINTS; ++point) {
        if (!checks[point]->isChecked())
            continue;
        record->args[count++] = argsAt(point);
        mask |= std::uint64_t(1) << point;
    }
    beyondRows.put(*record, record->args, mask, count, 12);
}

void ProtoScriptsWidget::updateControls()
{
    // Only attached points show their button.
    for (int point = 0; point < POINTS; ++point)
        buttons[point]->setVisible(checks[point]->isChecked());
    beyondRows.limitRows(checks);
}

void ProtoScriptsWidget::updateButtons()
{
    for (int point = 0; point < POINTS; ++point) {
        const auto found = argsByPoint.find(Proto::ScriptPoint(point));
        if (found == argsByPoint.end()) {
            buttons[point]->setText(tr("Click to attach a script"));
            continue;
        }
        const Proto::ScriptArgs& args = found->second;
        buttons[point]->setText(tr("%1: counters=(%2 %3 %4 %5), flags=0x%6")
                                    .arg(args.scriptIndex)
                                    .arg(args.counters[0])
                                    .arg(args.counters[1])
                                    .arg(args.counters[2])
                                    .arg(args.counters[3])
                                    .arg(args.flagBits, 0, 16));
    }
}

void ProtoScriptsWidget::reportEdit()
{
    if (!updating)
        emit beenEdited();
}

void ProtoScriptsWidget::checkToggled()
{
    updateControls();
    reportEdit();
}

// Switching the whole record on or off is an edit like any other: without it
// the change would only reach the file together with some other edit.
void ProtoScriptsWidget::on_groupBox_toggled(bool)
{
    reportEdit();
}

void ProtoScriptsWidget::editScript(int point)
{
    DialogProtoScript dialog(this);
    Proto::ScriptArgs& args = argsAt(point);
    dialog.setArgs(args);
    // Accepted edits go into the map entry through the reference, and a cancelled dialog leaves
    // that entry as it was; an edit is reported in both cases.
    if (dialog.exec() == QDialog::Accepted) {
        args = dialog.getArgs();
        updateButtons();
    }
    reportEdit();
}
