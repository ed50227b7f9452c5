#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class DialogOptions;
}
namespace arcanum {
class Manager;
}

// Edits the manager's base directory. Each change is applied and stored the
// moment it is made, so Ok and Cancel only close the dialog.
class DialogOptions : public QDialog {
    Q_OBJECT

public:
    DialogOptions(QWidget* parent, arcanum::Manager* manager);
    ~DialogOptions() override;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_baseDirLineEdit_editingFinished();
    void on_baseDirBrowse_clicked();

private:
    std::unique_ptr<Ui::DialogOptions> ui;
    arcanum::Manager* manager;
};
