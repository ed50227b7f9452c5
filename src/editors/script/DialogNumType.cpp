#include "DialogNumType.h"
#include "ui_DialogNumType.h"

#include "Script.h"

#include <QPushButton>

DialogNumType::DialogNumType(int type, QWidget* parent)
    : QDialog(parent)
    , numType(type)
    , ui(std::make_unique<Ui::DialogNumType>())
{
    ui->setupUi(this);
    for (int t = 0; t < arcanum::Script::NUM_TYPE_COUNT; ++t)
        ui->listWidget->addItem(QString::fromLatin1(arcanum::Script::numTypeToString(t).c_str()));
    // A type without a text leaves no row current. The list would make its
    // first row current when it takes the focus, so the focus starts on OK.
    if (numType >= 0 && numType < arcanum::Script::NUM_TYPE_COUNT)
        ui->listWidget->setCurrentRow(numType);
    else
        ui->buttonBox->button(QDialogButtonBox::Ok)->setFocus();
}

DialogNumType::~DialogNumType() = default;

// With no row chosen (a type without a text) the type stays as it was, so
// accepting unchanged does not turn it into -1.
void DialogNumType::on_buttonBox_clicked(QAbstractButton*)
{
    if (ui->listWidget->currentRow() >= 0)
        numType = ui->listWidget->currentRow();
}

void DialogNumType::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Number type"));
}
