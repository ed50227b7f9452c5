/*
 * Edits a copy of a sprite palette. palette holds the colours, preview is a frame whose colour
 * table follows them, and the 16 x 16 table shows one cell per entry. A cell click, a paste or a
 * load changes palette; updatePalette then copies it into preview's colour table, and
 * setImage(preview, palette) rebuilds the cells. Saving and loading go through paletteFile, whose
 * stamp a later Save As checks.
 */
#include "DialogEditPalette.h"
#include "ui_DialogEditPalette.h"

#include "SaveQuestions.h"

#include <QClipboard>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>

#include <iostream>

using arcanum::Artfile;

namespace {

// Entries per row and per column, so 16 x 16 cells cover the 256 colours of a palette.
constexpr int SIDE = 16;

QString paletteFilter()
{
    return DialogEditPalette::tr("Arcanum .art Palettes (*.vxp)");
}

// Problems that no box shows go to standard output, one per line.
void report(const std::string& line)
{
    std::cout << line << std::endl;
}

// Hands the model's line on when the caller wants it.
bool passOn(bool done, const arcanum::Diagnostic& problem, QString* error)
{
    // The line is copied only on failure, so the caller's error text stays as it was after a
    // success.
    if (!done && error)
        *error = problem.line;
    return done;
}

} // namespace

DialogEditPalette::DialogEditPalette(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DialogEditPalette>())
{
    ui->setupUi(this);
    updateControls();
}

DialogEditPalette::~DialogEditPalette() = default;

void DialogEditPalette::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void DialogEditPalette::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitCells();
}

void DialogEditPalette::fitCells()
{
    // Two pixels are held back before dividing: a table 322 pixels high gives rows of (322 - 2) /
    // 16 = 20 pixels, and any remainder stays unused.
    const int rowHeight = (ui->tablePalette->height() - 2) / SIDE;
    const int columnWidth = (ui->tablePalette->width() - 2) / SIDE;
    for (int i = 0; i < SIDE; ++i) {
        ui->tablePalette->setRowHeight(i, rowHeight);
        ui->tablePalette->setColumnWidth(i, columnWidth);
    }
}

void DialogEditPalette::setImage(const QImage& image, const Artfile::Palette& colours)
{
    preview = image;
    updateView();
    ui->tablePalette->setRowCount(SIDE);
    ui->tablePalette->setColumnCount(SIDE);
    for (int row = 0; row < SIDE; ++row)
        for (int column = 0; column < SIDE; ++column) {
            // Entries run row by row, so row 2, column 3 is entry 2 * 16 + 3 = 35.
            const Artfile::Colour entry = colours[std::size_t(row * SIDE + column)];
            palette[std::size_t(row * SIDE + column)] = entry;
            auto* cell = new QTableWidgetItem;
            cell->setBackground(QColor(qRed(entry), qGreen(entry), qBlue(entry)));
            ui->tablePalette->setItem(row, column, cell);
        }
}

void DialogEditPalette::updateView()
{
    ui->view->setPixmap(QPixmap::fromImage(preview));
}

// A preview that could not be made, or one without a colour table, has no
// colours to follow the palette.
void DialogEditPalette::setPreviewColour(int index, QRgb colour)
{
    // Indices past the preview's colour table are skipped, so a 16-colour preview takes only
    // entries 0 to 15.
    if (index < preview.colorCount())
        preview.setColor(index, colour);
}

void DialogEditPalette::updatePalette()
{
    for (int i = 0; i < int(palette.size()); ++i)
        setPreviewColour(i, 0xFF000000u | palette[std::size_t(i)]);
}

void DialogEditPalette::updateControls()
{
    ui->buttonCopy->setEnabled(true);
    const QImage held = QGuiApplication::clipboard()->image(QClipboard::Clipboard);
    // Paste is enabled only for an 8-bit image, the kind whose colour table can carry a palette.
    ui->buttonPaste->setEnabled(!held.isNull() && held.depth() == 8);
}

void DialogEditPalette::on_tablePalette_cellClicked(int row, int column)
{
    QTableWidgetItem* cell = ui->tablePalette->item(row, column);
    if (!cell)
        return;
    // An invalid colour means the chooser was cancelled, and the cell stays as it was.
    const QColor chosen = QColorDialog::getColor(cell->background().color(), this);
    if (!chosen.isValid())
        return;
    cell->setBackground(chosen);
    const int index = row * SIDE + column;
    // Packed as 0x00RRGGBB, so red 255, green 128 and blue 0 give 0xFF8000.
    palette[std::size_t(index)] = Artfile::Colour(chosen.red() << 16 | chosen.green() << 8 | chosen.blue());
    setPreviewColour(index, chosen.rgb());
    updateView();
}

void DialogEditPalette::on_buttonCopy_clicked()
{
    // The preview goes out with its colour table, which is what Paste reads back, and then Paste
    // is checked again.
    QGuiApplication::clipboard()->setImage(preview, QClipboard::Clipboard);
    updateControls();
}

// A colour table shorter than 256 entries replaces only the entries it has;
// the rest keep their colours.
void DialogEditPalette::on_buttonPaste_clicked()
{
    const QImage held = QGuiApplication::clipboard()->image(QClipboard::Clipboard);
    if (held.isNull() || held.depth() != 8) {
        report("Paste: bad clipboard image palette.");
        return;
    }
    const QList<QRgb> colours = held.colorTable();
    // Entries are taken as the clipboard gives them, alpha included; updatePalette then makes them
    // opaque in the preview.
    for (int i = 0; i < colours.size() && i < int(palette.size()); ++i)
        palette[std::size_t(i)] = colours[i];
    updatePalette();
    setImage(preview, palette);
}

void DialogEditPalette::on_buttonSave_clicked()
{
    // The user would otherwise take a failed save for a saved palette.
    saveAsAsking(this, { tr("Save Palette"), paletteFile.fileName(), paletteFilter(), QStringLiteral("vxp") },
        paletteFile.fileStamp(), { tr("Save Palette"), tr("Cannot save the palette to %1.") },
        [&](const QString& path, arcanum::SaveConsent consent, arcanum::Diagnostic* problem) {
            // saveAsAsking calls this with the chosen path and the consent the user gave, and it
            // writes the palette as it stands at that moment.
            return paletteFile.save(path, palette, consent, problem);
        });
}

void DialogEditPalette::on_buttonLoad_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Load Palette"), QString(), paletteFilter());
    if (path.isEmpty())
        return;
    QString error;
    if (!loadFromFile(path, &error)) {
        QMessageBox::warning(
            this, tr("Load Palette"), tr("Cannot load the palette %1.\n%2").arg(path, error));
        return;
    }
    // A failed load returns above, before the preview and the cells are refreshed.
    updatePalette();
    setImage(preview, palette);
}

void DialogEditPalette::on_buttonOk_clicked()
{
    done(QDialog::Accepted);
}

void DialogEditPalette::on_buttonCancel_clicked()
{
    done(QDialog::Rejected);
}

bool DialogEditPalette::saveToFile(const QString& path, QString* error)
{
    arcanum::Diagnostic problem;
    const arcanum::SaveStatus status = paletteFile.save(path, palette, {}, &problem);
    // With no one to ask, a save held back is a failure like any other.
    if (arcanum::isQuestion(status))
        report(problem.line.toStdString());
    // True only for Saved; every other status, a question included, becomes false with its line in
    // error.
    return passOn(status == arcanum::SaveStatus::Saved, problem, error);
}

bool DialogEditPalette::loadFromFile(const QString& path, QString* error)
{
    arcanum::Diagnostic problem;
    return passOn(paletteFile.load(path, palette, &problem), problem, error);
}
