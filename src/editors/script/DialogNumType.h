#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class DialogNumType;
}
class QAbstractButton;

// Lists the seven number types; numType is the type shown at the start and,
// after a button, the chosen one.
class DialogNumType : public QDialog {
    Q_OBJECT

public:
    explicit DialogNumType(int type, QWidget* parent = nullptr);
    ~DialogNumType() override;

    int numType;

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_buttonBox_clicked(QAbstractButton* button);

private:
    std::unique_ptr<Ui::DialogNumType> ui;
};
