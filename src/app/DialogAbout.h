/*
 * Declares the about dialog and the program's version string, which the dialog shows and sets
 * again after every language change.
 */
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class DialogAbout;
}

namespace arcanum {
extern const QString VERSION_STRING;
}

// The credits and the program's version.
class DialogAbout : public QDialog {
    Q_OBJECT

public:
    explicit DialogAbout(QWidget* parent = nullptr);
    ~DialogAbout() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui::DialogAbout> ui;
};
