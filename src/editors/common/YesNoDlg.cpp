/*
 * Shows a modal box with no parent that has Yes and No buttons, and reports which one was pressed.
 */
#include "YesNoDlg.h"

#include <QMessageBox>

bool yesNoDlg(const QString& title, const QString& text)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
