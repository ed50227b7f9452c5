#include "LineToolsWidget.h"
#include "ui_LineToolsWidget.h"

#include "RowResources.h"

LineToolsWidget::LineToolsWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::LineToolsWidget>())
{
    // Set before the buttons are made, which then take it as they are made.
    setFont(row_resources::lineToolsFont());
    ui->setupUi(this);
    // Every line shows the same three images, decoded once.
    ui->buttonUp->setIcon(row_resources::lineUpIcon());
    ui->buttonDelete->setIcon(row_resources::lineDeleteIcon());
    ui->buttonDown->setIcon(row_resources::lineDownIcon());
}

LineToolsWidget::~LineToolsWidget() = default;

QToolButton* LineToolsWidget::buttonUp() const
{
    return ui->buttonUp;
}

QToolButton* LineToolsWidget::buttonDelete() const
{
    return ui->buttonDelete;
}

QToolButton* LineToolsWidget::buttonDown() const
{
    return ui->buttonDown;
}

void LineToolsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
