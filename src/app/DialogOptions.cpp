/*
 * Lets the user set the manager's base directory by typing it or by browsing for it. Each change
 * goes straight to the manager, and the field then shows what the manager accepted.
 */
#include "DialogOptions.h"
#include "ui_DialogOptions.h"

#include "Manager.h"

#include <QEvent>
#include <QFileDialog>

DialogOptions::DialogOptions(QWidget* parent, arcanum::Manager* manager)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DialogOptions>())
    , manager(manager)
{
    ui->setupUi(this);
    // Without a manager the field stays empty and both slots return at once.
    if (manager)
        ui->baseDirLineEdit->setText(manager->getBaseDirPath());
}

DialogOptions::~DialogOptions() = default;

void DialogOptions::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void DialogOptions::on_baseDirLineEdit_editingFinished()
{
    if (!manager)
        return;
    manager->setBaseDir(ui->baseDirLineEdit->text());
    // Shows the path the manager now reports rather than the typed text.
    ui->baseDirLineEdit->setText(manager->getBaseDirPath());
}

void DialogOptions::on_baseDirBrowse_clicked()
{
    if (!manager)
        return;
    const QString path = QFileDialog::getExistingDirectory(
        this, tr("Choose Arcanum base directory"), manager->getBaseDirPath(), QFileDialog::ShowDirsOnly);
    // The field changes only when the manager accepts the chosen path.
    if (manager->setBaseDir(path))
        ui->baseDirLineEdit->setText(path);
}
