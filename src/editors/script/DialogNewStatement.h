#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class DialogNewStatement;
}
class QAbstractButton;

// Lists every condition or every action text; the caller reads the chosen
// code after exec() returned Accepted.
class DialogNewStatement : public QDialog {
    Q_OBJECT

public:
    enum Type { ACTIONS = 0, CONDITIONS = 1 };

    DialogNewStatement(Type type, QWidget* parent = nullptr);
    ~DialogNewStatement() override;

    Type type;
    int opcode;
    int ifcode;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_buttonBox_clicked(QAbstractButton* button);

private:
    std::unique_ptr<Ui::DialogNewStatement> ui;
};
