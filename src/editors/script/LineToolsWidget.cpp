#include "LineToolsWidget.h"
#include "ui_LineToolsWidget.h"

#include "EmbeddedImages.h"

LineToolsWidget::LineToolsWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::LineToolsWidget>())
{
    registerEmbeddedImages();
    ui->setupUi(this);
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
