#include "ArtWidget.h"
#include "ui_ArtWidget.h"

#include "ArtEditorWidget.h"
#include "ArtHeaderWidget.h"
#include "WheelGuard.h"

#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>

ArtWidget::ArtWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ArtWidget>())
{
    installWheelGuard();
    ui->setupUi(this);
    headerWidget = new ArtHeaderWidget;
    editorWidget = new ArtEditorWidget;
    ui->verticalLayout->addWidget(headerWidget);
    ui->verticalLayout->addWidget(editorWidget);

    connect(headerWidget, &ArtHeaderWidget::selectionChanged, this, &ArtWidget::selectionChanged);
    connect(headerWidget, &ArtHeaderWidget::paletteEdited, this, &ArtWidget::paletteEdited);
    connect(headerWidget, &ArtHeaderWidget::imagesAltered, this, &ArtWidget::imagesAltered);
    connect(headerWidget, &ArtHeaderWidget::framesAltered, this, &ArtWidget::framesAltered);
    connect(editorWidget, &ArtEditorWidget::edited, this, &ArtWidget::frameEdited);
    updateControls();
}

ArtWidget::~ArtWidget() = default;

void ArtWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void ArtWidget::loadArt(const std::string& path)
{
    artfile.load(path);
    headerWidget->setArtfile(&artfile);
    editorWidget->setArtfile(&artfile);
    updateControls();
}

void ArtWidget::updateControls()
{
    const bool loaded = artfile.isLoaded();
    headerWidget->setEnabled(loaded);
    editorWidget->setEnabled(loaded);
    ui->checkAnimated->setChecked(loaded && artfile.isAnimated());
    ui->buttonSave->setEnabled(loaded);
}

void ArtWidget::on_buttonSave_clicked()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save"), QStringLiteral("."), tr("Arcanum Art files (*.art);;All files (*.*)"));
    if (path.isEmpty())
        return;
    // The user would otherwise take a failed save for a saved sprite.
    if (!artfile.save(path))
        QMessageBox::warning(this, tr("Save"), tr("Cannot save the sprite to %1.").arg(path));
    updateControls();
}

void ArtWidget::selectionChanged(uint paletteIndex, uint imageIndex, uint frameIndex)
{
    editorWidget->setFrame(paletteIndex, imageIndex, frameIndex);
}

void ArtWidget::paletteEdited(uint)
{
    updateControls();
}

void ArtWidget::imagesAltered()
{
    updateControls();
}

void ArtWidget::framesAltered()
{
    updateControls();
}

void ArtWidget::frameEdited(uint, uint)
{
    updateControls();
}
