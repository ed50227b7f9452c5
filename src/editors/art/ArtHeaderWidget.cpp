/*
 * Lists the sprite's palettes, images and frames, and turns the New and Delete buttons and a
 * palette double-click into edits of the Artfile. A current-row change in any list becomes one
 * selectionChanged carrying all three rows. While the lists are refilled, updating is set so that
 * their own row changes announce nothing. Every accepted edit goes through applyEdit. It refills
 * the lists, enables the buttons the new shape allows, then emits what changed followed by the
 * selection.
 */
#include "ArtHeaderWidget.h"
#include "ui_ArtHeaderWidget.h"

#include "Artfile.h"
#include "DialogEditPalette.h"

#include <QEvent>
#include <QScopedValueRollback>

using arcanum::Artfile;

namespace {

// The item texts are the program's own and are not translated.
void fill(QListWidget* list, const char* name, std::uint32_t count)
{
    // Example: count 3 with "Image %1" gives Image 0, Image 1 and Image 2. With count 0,
    // setCurrentRow(0) leaves no row current.
    for (std::uint32_t i = 0; i < count; ++i)
        list->addItem(QString::fromLatin1(name).arg(i));
    list->setCurrentRow(0);
}

} // namespace

ArtHeaderWidget::ArtHeaderWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ArtHeaderWidget>())
{
    ui->setupUi(this);
    setArtfile(nullptr);
}

ArtHeaderWidget::~ArtHeaderWidget() = default;

void ArtHeaderWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void ArtHeaderWidget::setArtfile(Artfile* art)
{
    artfile = art;
    updateHeader();
    updateControls();
}

void ArtHeaderWidget::updateHeader()
{
    // Every refill returns all three lists to their first row, whichever list the edit touched.
    clear();
    // Set after clear, which sets its own guard, so the row changes from filling emit no
    // selection.
    QScopedValueRollback<bool> guard(updating, true);
    if (!artfile)
        return;
    fill(ui->listPalettes, "Palette %1", artfile->getPaletteCount());
    fill(ui->listImages, "Image %1", artfile->getImageCount());
    fill(ui->listFrames, "Frame %1", artfile->getFrameCount());
}

void ArtHeaderWidget::clear()
{
    QScopedValueRollback<bool> guard(updating, true);
    ui->listPalettes->clear();
    ui->listImages->clear();
    ui->listFrames->clear();
}

// Buttons whose edit the model would refuse (no palette left, a fifth one,
// or a shape the file header cannot hold) are disabled.
void ArtHeaderWidget::updateControls()
{
    const bool loaded = artfile && artfile->isLoaded();
    const std::uint32_t palettes = loaded ? artfile->getPaletteCount() : 0;
    const std::uint32_t images = loaded ? artfile->getImageCount() : 0;
    const std::uint32_t frames = loaded ? artfile->getFrameCount() : 0;
    ui->paletteButtonNew->setEnabled(loaded && palettes < Artfile::MAX_PALETTES);
    ui->paletteButtonDelete->setEnabled(loaded && palettes > 1);
    ui->imageButtonNew->setEnabled(loaded && Artfile::shapeFits(images + 1, frames));
    // Example: with 3 images and 2 frames, image Delete needs shapeFits(2, 2).
    ui->imageButtonDelete->setEnabled(loaded && images > 1 && Artfile::shapeFits(images - 1, frames));
    ui->frameButtonNew->setEnabled(loaded && Artfile::shapeFits(images, frames + 1));
    ui->frameButtonDelete->setEnabled(loaded && frames > 1 && Artfile::shapeFits(images, frames - 1));
}

void ArtHeaderWidget::emitSelection()
{
    if (updating)
        return;
    // A list with no current row reports -1, which arrives here as the largest uint value.
    emit selectionChanged(uint(ui->listPalettes->currentRow()), uint(ui->listImages->currentRow()),
        uint(ui->listFrames->currentRow()));
}

void ArtHeaderWidget::emitPalette()
{
    // The selection is announced after every edit, as the rows may have moved.
    emit paletteEdited(uint(ui->listPalettes->currentRow()));
    emitSelection();
}

void ArtHeaderWidget::emitImages()
{
    emit imagesAltered();
    emitSelection();
}

void ArtHeaderWidget::emitFrames()
{
    emit framesAltered();
    emitSelection();
}

void ArtHeaderWidget::on_listPalettes_currentRowChanged(int)
{
    emitSelection();
}

void ArtHeaderWidget::on_listImages_currentRowChanged(int)
{
    emitSelection();
}

void ArtHeaderWidget::on_listFrames_currentRowChanged(int)
{
    emitSelection();
}

void ArtHeaderWidget::applyEdit(
    const std::function<bool(uint row)>& edit, QListWidget* rowOf, Announce announce, bool keepsRow)
{
    // The row is read before the edit, because updateHeader resets every list to row 0.
    const int row = rowOf->currentRow();
    if (!artfile || !edit(uint(row)))
        return;
    updateHeader();
    // Outside updating: a row kept after a Delete is announced at once.
    if (keepsRow)
        rowOf->setCurrentRow(row < rowOf->count() ? row : row - 1);
    updateControls();
    (this->*announce)();
}

void ArtHeaderWidget::on_paletteButtonNew_clicked()
{
    // newPalette receives the current row; newImage and newFrame ignore it.
    applyEdit([this](uint row) { return artfile->newPalette(row); }, ui->listPalettes,
        &ArtHeaderWidget::emitPalette, false);
}

void ArtHeaderWidget::on_paletteButtonDelete_clicked()
{
    applyEdit([this](uint row) { return artfile->deletePalette(row); }, ui->listPalettes,
        &ArtHeaderWidget::emitPalette, false);
}

void ArtHeaderWidget::on_imageButtonNew_clicked()
{
    applyEdit(
        [this](uint) { return artfile->newImage(); }, ui->listImages, &ArtHeaderWidget::emitImages, false);
}

void ArtHeaderWidget::on_imageButtonDelete_clicked()
{
    applyEdit([this](uint row) { return artfile->deleteImage(row); }, ui->listImages,
        &ArtHeaderWidget::emitImages, true);
}

void ArtHeaderWidget::on_frameButtonNew_clicked()
{
    applyEdit(
        [this](uint) { return artfile->newFrame(); }, ui->listFrames, &ArtHeaderWidget::emitFrames, false);
}

// Acts as soon as the button goes down, not on release.
void ArtHeaderWidget::on_frameButtonDelete_pressed()
{
    applyEdit([this](uint row) { return artfile->deleteFrame(row); }, ui->listFrames,
        &ArtHeaderWidget::emitFrames, true);
}

void ArtHeaderWidget::on_listPalettes_itemDoubleClicked(QListWidgetItem*)
{
    const uint palette = uint(ui->listPalettes->currentRow());
    // Without a sprite, or for a row with no palette, no dialog opens.
    const Artfile::Palette* colours = artfile ? artfile->getPalette(palette) : nullptr;
    if (!colours)
        return;
    DialogEditPalette dialog(this);
    QImage frame;
    // The frame at the current image and frame rows is drawn in this palette for the dialog;
    // whether the conversion succeeded is not checked.
    artfile->convertTo(
        frame, palette, uint(ui->listImages->currentRow()), uint(ui->listFrames->currentRow()));
    dialog.setImage(frame, *colours);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Cancelling leaves the palette as it was; an accepted palette is stored, then announced
    // together with the selection.
    artfile->setPalette(palette, dialog.getPalette());
    emitPalette();
}
