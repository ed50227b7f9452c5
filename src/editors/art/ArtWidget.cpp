/*
 * The tab for one sprite: it owns the Artfile, hands it to a header widget and an editor widget,
 * and forwards the header's selection to the editor's frame. Every edit signal from either child
 * marks the tab modified. Only a load, failed or not, or a completed save clears that mark. The
 * Save button and the children are enabled only while a sprite is loaded.
 */
#include "ArtWidget.h"
#include "ui_ArtWidget.h"

#include "ArtEditorWidget.h"
#include "ArtHeaderWidget.h"
#include "FocusGuard.h"
#include "SaveQuestions.h"
#include "WheelGuard.h"

#include <QEvent>
#include <QFile>
#include <QMessageBox>

ArtWidget::ArtWidget(QWidget* parent)
    : EditorTab(parent)
    , ui(std::make_unique<Ui::ArtWidget>())
{
    installWheelGuard();
    installFocusGuard();
    ui->setupUi(this);
    // Created without a parent; addWidget gives them this tab as parent.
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
    arcanum::Diagnostic problem;
    const bool loaded = artfile.load(path, &problem);
    // A failed load may leave the model partly filled, so it is replaced by an empty one.
    if (!loaded)
        artfile = arcanum::Artfile();
    // An empty loadedFile gives the save dialog no file name to start from.
    loadedFile = loaded ? QFile::decodeName(path.c_str()) : QString();
    // A refused file leaves the tab as it is before the first load.
    headerWidget->setArtfile(loaded ? &artfile : nullptr);
    editorWidget->setArtfile(loaded ? &artfile : nullptr);
    setModified(false);
    if (!loaded)
        QMessageBox::warning(
            this, tr("Open"), tr("Cannot open the sprite %1.\n%2").arg(problem.path, problem.line));
}

void ArtWidget::setModified(bool value)
{
    setModifiedFlag(value);
    updateControls();
}

void ArtWidget::updateControls()
{
    const bool loaded = artfile.isLoaded();
    headerWidget->setEnabled(loaded);
    editorWidget->setEnabled(loaded);
    // The checkbox only mirrors the model; nothing here reads it back.
    ui->checkAnimated->setChecked(loaded && artfile.isAnimated());
    ui->buttonSave->setEnabled(loaded);
}

void ArtWidget::on_buttonSave_clicked()
{
    const SaveAsChoice choice { tr("Save"), loadedFile, tr("Arcanum Art files (*.art);;All files (*.*)"),
        QStringLiteral("art") };
    // A failed save keeps the edits, still marked as not saved.
    const QString path
        = saveAsAsking(this, choice, artfile.fileStamp(), { tr("Save"), tr("Cannot save the sprite to %1.") },
            [&](const QString& target, arcanum::SaveConsent consent, arcanum::Diagnostic* problem) {
                return artfile.save(target, consent, problem);
            });
    // An empty path means no save took place, so the tab stays marked modified.
    if (!path.isEmpty())
        setModified(false);
}

void ArtWidget::selectionChanged(uint paletteIndex, uint imageIndex, uint frameIndex)
{
    editorWidget->setFrame(paletteIndex, imageIndex, frameIndex);
}

void ArtWidget::paletteEdited(uint)
{
    // Header edits arrive together with a selectionChanged that redraws the editor, so these slots
    // only mark the tab.
    setModified(true);
}

void ArtWidget::imagesAltered()
{
    setModified(true);
}

void ArtWidget::framesAltered()
{
    setModified(true);
}

void ArtWidget::frameEdited(uint, uint)
{
    setModified(true);
}
