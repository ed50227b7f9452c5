#include "DialogNewStatement.h"
#include "ui_DialogNewStatement.h"

#include "Script.h"

DialogNewStatement::DialogNewStatement(Type type, QWidget* parent)
    : QDialog(parent)
    , type(type)
    , opcode(0)
    , ifcode(1)
    , ui(std::make_unique<Ui::DialogNewStatement>())
{
    ui->setupUi(this);
    // Row r is condition code r + 1, or action code r.
    if (type == CONDITIONS) {
        for (int index = 0; index < arcanum::Script::CONDITION_COUNT; ++index)
            ui->listWidget->addItem(QString::fromLatin1(arcanum::Script::conditionString(index).c_str()));
    } else {
        for (int code = 0; code < arcanum::Script::ACTION_COUNT; ++code)
            ui->listWidget->addItem(QString::fromLatin1(arcanum::Script::actionString(code).c_str()));
    }
    ui->listWidget->setCurrentRow(0);
}

DialogNewStatement::~DialogNewStatement() = default;

// The box reports the clicked button before it accepts or rejects, so the
// code is set when exec() returns; on Cancel the caller ignores it.
void DialogNewStatement::on_buttonBox_clicked(QAbstractButton*)
{
    if (type == CONDITIONS)
        ifcode = ui->listWidget->currentRow() + 1;
    else
        opcode = ui->listWidget->currentRow();
}

void DialogNewStatement::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("New statement"));
}
