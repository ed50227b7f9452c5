/*
 * Shows the frame that setFrame chooses, in the chosen palette. The four offset spin boxes edit
 * that frame, and its picture can be copied to or pasted from the clipboard or exported as four
 * image files. setFrame records the indices, draws the picture and fills the spin boxes from the
 * model while updating is set. That way only the user's own spin changes reach updateValue and are
 * stored. Each stored offset and each pasted picture is announced through edited with the frame's
 * indices.
 */
#include "ArtEditorWidget.h"
#include "ui_ArtEditorWidget.h"

#include "WholeFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMessageBox>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QStringList>

#include <algorithm>
#include <iostream>

using arcanum::Artfile;

namespace {

// Where one export goes, and the QImageWriter format that encodes it.
struct ExportTarget {
    const char* path;
    const char* format;
};

// Relative to the working folder, overwritten on every export.
constexpr ExportTarget EXPORT_TARGETS[] = {
    { "data/Tomewick.export.BMP", "BMP" },
    { "data/Tomewick.export.JPG", "JPG" },
    { "data/Tomewick.export.PNG", "PNG" },
    { "data/Tomewick.export.TIF", "TIFF" },
};

// Writes the picture in one format to path, replacing an earlier export only
// once the new one is whole; on failure error holds one line with the reason,
// naming the whole path tried, as the working folder is nowhere in sight.
bool exportAs(const QImage& picture, const ExportTarget& target, QString& error)
{
    const QString path = QDir::current().absoluteFilePath(QString::fromLatin1(target.path));
    // Encoding into memory first means a failed encoder leaves the earlier export on disk
    // untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, target.format);
    writer.setQuality(100);
    if (!writer.write(picture)) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, writer.errorString());
        return false;
    }
    return arcanum::saveWholeFile(path, bytes, &error);
}

} // namespace

ArtEditorWidget::ArtEditorWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ArtEditorWidget>())
{
    ui->setupUi(this);
    // The ranges are read from the form before any frame widens them, so clearOffsets and
    // showOffsets can always return to them.
    offsets = { {
        { ui->spinLeft, &Artfile::Image::left, ui->spinLeft->minimum(), ui->spinLeft->maximum() },
        { ui->spinTop, &Artfile::Image::top, ui->spinTop->minimum(), ui->spinTop->maximum() },
        { ui->spinDX, &Artfile::Image::dx, ui->spinDX->minimum(), ui->spinDX->maximum() },
        { ui->spinDY, &Artfile::Image::dy, ui->spinDY->minimum(), ui->spinDY->maximum() },
    } };
    // Starts as if no sprite were given: picture and offsets cleared, controls disabled.
    setArtfile(nullptr);
}

ArtEditorWidget::~ArtEditorWidget() = default;

void ArtEditorWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void ArtEditorWidget::setArtfile(Artfile* art)
{
    artfile = art;
    updateEditor();
    updateControls();
}

void ArtEditorWidget::updateEditor()
{
    // A new sprite opens at palette 0, image 0, frame 0.
    if (artfile) {
        setFrame(0, 0, 0);
        return;
    }
    clear();
    clearOffsets();
}

// Without a sprite the offsets of the one shown before would go on showing.
void ArtEditorWidget::clearOffsets()
{
    // updating stays set so that zeroing the boxes stores nothing through updateValue.
    QScopedValueRollback<bool> guard(updating, true);
    for (const Offset& offset : offsets) {
        offset.spin->setRange(offset.formMinimum, offset.formMaximum);
        offset.spin->setValue(0);
    }
}

void ArtEditorWidget::clear()
{
    // Setting an empty text would keep the picture when the text is empty already.
    ui->view->clear();
}

void ArtEditorWidget::updateControls()
{
    const bool enabled = artfile && artfile->isLoaded();
    for (QWidget* control : std::initializer_list<QWidget*> { ui->buttonExport, ui->buttonToClipboard,
             ui->buttonFromClipboard, ui->spinLeft, ui->spinTop, ui->spinDX, ui->spinDY })
        control->setEnabled(enabled);
}

void ArtEditorWidget::setFrame(uint palette, uint image, uint frame)
{
    // The indices are stored before drawing, so updateValue and shownFrame act on this frame even
    // when it cannot be drawn.
    paletteIndex = palette;
    imageIndex = image;
    frameIndex = frame;
    QScopedValueRollback<bool> guard(updating, true);
    QImage picture;
    if (artfile && artfile->convertTo(picture, paletteIndex, imageIndex, frameIndex))
        ui->view->setPixmap(QPixmap::fromImage(picture));
    else
        ui->view->clear();
    showOffsets();
}

// Shown even when the pixels cannot be, so that editing one offset never
// writes another frame's values into the other three. A stored value beyond
// the form's range widens it for this frame, so that it shows as stored.
void ArtEditorWidget::showOffsets()
{
    // Indices beyond the sprite leave the boxes showing what they showed before.
    if (!artfile || imageIndex >= artfile->getImageCount() || frameIndex >= artfile->getFrameCount())
        return;
    const Artfile::Image* frame = artfile->getImage(imageIndex, frameIndex);
    for (const Offset& offset : offsets) {
        const int value = frame->*offset.field;
        // Example: with a form range of -100..100 and a stored 250, the box runs -100..250 for
        // this frame and returns to the form's range on the next one.
        offset.spin->setRange(std::min(offset.formMinimum, value), std::max(offset.formMaximum, value));
        offset.spin->setValue(value);
    }
}

void ArtEditorWidget::updateValue(std::int32_t Artfile::Image::*field, int value)
{
    // updating marks values this widget set itself, which must not be stored back. getImage gives
    // null for indices beyond the sprite.
    if (updating || !artfile)
        return;
    Artfile::Image* frame = artfile->getImage(imageIndex, frameIndex);
    if (!frame)
        return;
    frame->*field = value;
    emit edited(imageIndex, frameIndex);
}

void ArtEditorWidget::on_spinLeft_valueChanged(int value)
{
    updateValue(&Artfile::Image::left, value);
}

void ArtEditorWidget::on_spinTop_valueChanged(int value)
{
    updateValue(&Artfile::Image::top, value);
}

void ArtEditorWidget::on_spinDX_valueChanged(int value)
{
    updateValue(&Artfile::Image::dx, value);
}

void ArtEditorWidget::on_spinDY_valueChanged(int value)
{
    updateValue(&Artfile::Image::dy, value);
}

QImage ArtEditorWidget::shownFrame() const
{
    QImage picture;
    if (artfile)
        artfile->convertTo(picture, paletteIndex, imageIndex, frameIndex);
    return picture;
}

void ArtEditorWidget::on_buttonToClipboard_clicked()
{
    // A frame that cannot be converted puts a null image on the clipboard.
    QGuiApplication::clipboard()->setImage(shownFrame(), QClipboard::Clipboard);
}

void ArtEditorWidget::on_buttonFromClipboard_clicked()
{
    const QImage picture = QGuiApplication::clipboard()->image(QClipboard::Clipboard);
    if (picture.isNull()) {
        // Reported only on standard output; the frame and view stay as they were.
        std::cout << "Clipboard is empty." << std::endl;
        return;
    }
    // A refused picture leaves the frame and the view as they were.
    if (!artfile || !artfile->convertFrom(picture, imageIndex, frameIndex))
        return;
    // Redraws from the model, so the view and offsets show the frame as stored rather than the
    // clipboard picture.
    setFrame(paletteIndex, imageIndex, frameIndex);
    emit edited(imageIndex, frameIndex);
}

void ArtEditorWidget::on_buttonExport_clicked()
{
    // No export while nothing is drawn, as when the frame could not be converted.
    if (ui->view->pixmap().isNull())
        return;
    const QImage picture = shownFrame();
    QStringList failures;
    // Every format is tried even after one fails, and each failure's line is listed in a single
    // warning.
    for (const ExportTarget& target : EXPORT_TARGETS) {
        QString error;
        if (!exportAs(picture, target, error))
            failures << error;
    }
    if (!failures.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Export"),
            tr("Could not export every format:") + QLatin1Char('\n') + failures.join(QLatin1Char('\n')));
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Export"),
        QStringLiteral("Exported as BMP, JPG, PNG and TIFF."), QMessageBox::Ok);
    box.exec();
}
