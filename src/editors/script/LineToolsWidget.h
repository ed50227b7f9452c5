#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class LineToolsWidget;
}
class QToolButton;

// The three small buttons on the first row of a script line: move the line
// up, delete it, move it down.
class LineToolsWidget : public QWidget {
    Q_OBJECT

public:
    explicit LineToolsWidget(QWidget* parent = nullptr);
    ~LineToolsWidget() override;

    QToolButton* buttonUp() const;
    QToolButton* buttonDelete() const;
    QToolButton* buttonDown() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui::LineToolsWidget> ui;
};
