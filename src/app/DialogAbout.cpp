#include "DialogAbout.h"
#include "ui_DialogAbout.h"

#include <QEvent>

namespace arcanum {
// The project's version, as CMake knows it.
const QString VERSION_STRING = QStringLiteral(TOMEWICK_VERSION);
} // namespace arcanum

DialogAbout::DialogAbout(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DialogAbout>())
{
    ui->setupUi(this);
    ui->labelVersion->setText(arcanum::VERSION_STRING);
}

DialogAbout::~DialogAbout() = default;

void DialogAbout::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi puts the form's placeholder back.
        ui->labelVersion->setText(arcanum::VERSION_STRING);
    }
}
