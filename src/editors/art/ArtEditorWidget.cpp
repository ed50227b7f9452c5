#include "ArtEditorWidget.h"
#include "ui_ArtEditorWidget.h"

#include "Artfile.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QStringList>

#include <iostream>

using arcanum::Artfile;

namespace {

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

} // namespace

ArtEditorWidget::ArtEditorWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ArtEditorWidget>())
{
    ui->setupUi(this);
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
    clear();
    if (artfile)
        setFrame(0, 0, 0);
}

void ArtEditorWidget::clear()
{
    QScopedValueRollback<bool> guard(updating, true);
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
// writes another frame's values into the other three.
void ArtEditorWidget::showOffsets()
{
    if (!artfile || imageIndex >= artfile->getImageCount() || frameIndex >= artfile->getFrameCount())
        return;
    const Artfile::Image* frame = artfile->getImage(imageIndex, frameIndex);
    ui->spinLeft->setValue(frame->left);
    ui->spinTop->setValue(frame->top);
    ui->spinDX->setValue(frame->dx);
    ui->spinDY->setValue(frame->dy);
}

void ArtEditorWidget::updateValues()
{
    if (updating || !artfile)
        return;
    Artfile::Image* frame = artfile->getImage(imageIndex, frameIndex);
    if (!frame)
        return;
    frame->left = ui->spinLeft->value();
    frame->top = ui->spinTop->value();
    frame->dx = ui->spinDX->value();
    frame->dy = ui->spinDY->value();
    emit edited(imageIndex, frameIndex);
}

void ArtEditorWidget::on_spinLeft_valueChanged(int)
{
    updateValues();
}

void ArtEditorWidget::on_spinTop_valueChanged(int)
{
    updateValues();
}

void ArtEditorWidget::on_spinDX_valueChanged(int)
{
    updateValues();
}

void ArtEditorWidget::on_spinDY_valueChanged(int)
{
    updateValues();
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
    QGuiApplication::clipboard()->setImage(shownFrame(), QClipboard::Clipboard);
}

void ArtEditorWidget::on_buttonFromClipboard_clicked()
{
    const QImage picture = QGuiApplication::clipboard()->image(QClipboard::Clipboard);
    if (picture.isNull()) {
        std::cout << "Clipboard is empty." << std::endl;
        return;
    }
    if (!artfile || !artfile->convertFrom(picture, imageIndex, frameIndex))
        return;
    setFrame(paletteIndex, imageIndex, frameIndex);
    emit edited(imageIndex, frameIndex);
}

void ArtEditorWidget::on_buttonExport_clicked()
{
    if (ui->view->pixmap().isNull())
        return;
    const QImage picture = shownFrame();
    QStringList failed;
    for (const ExportTarget& target : EXPORT_TARGETS)
        if (!picture.save(QString::fromLatin1(target.path), target.format, 100))
            failed << QString::fromLatin1(target.path);
    // The notice names what was not written rather than claiming success.
    const QString text = failed.isEmpty() ? QStringLiteral("Exported as BMP, JPG, PNG and TIFF.")
                                          : tr("Could not write %1.").arg(failed.join(QStringLiteral(", ")));
    QMessageBox box(failed.isEmpty() ? QMessageBox::NoIcon : QMessageBox::Warning, QStringLiteral("Export"),
        text, QMessageBox::Ok);
    box.exec();
}
