#pragma once

#include "Artfile.h"
#include "PaletteFile.h"

#include <QDialog>
#include <QImage>

#include <memory>

namespace Ui {
class DialogEditPalette;
}

// Edits one 256-colour palette of a sprite as a 16 x 16 table of cells beside
// a frame shown in the edited colours. Palettes also travel through .vxp
// files and through the clipboard, as the colour table of an 8-bit image.
// The sprite itself changes only when the caller applies getPalette().
class DialogEditPalette : public QDialog {
    Q_OBJECT

public:
    explicit DialogEditPalette(QWidget* parent = nullptr);
    ~DialogEditPalette() override;

    void setImage(const QImage& image, const arcanum::Artfile::Palette& colours);
    const arcanum::Artfile::Palette& getPalette() const { return palette; }

    // A .vxp file; on failure error (when given) holds one line with the
    // reason. A file shorter than a palette replaces the entries it holds;
    // one holding no whole entry is refused. Without anyone to ask, a save
    // over a file changed on disk since it was read, or in place, fails.
    bool saveToFile(const QString& path, QString* error = nullptr);
    bool loadFromFile(const QString& path, QString* error = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_tablePalette_cellClicked(int row, int column);
    void on_buttonSave_clicked();
    void on_buttonLoad_clicked();
    void on_buttonCopy_clicked();
    void on_buttonPaste_clicked();
    void on_buttonOk_clicked();
    void on_buttonCancel_clicked();

private:
    // The 16 x 16 cells fill the table.
    void fitCells();
    void updateView();
    void updatePalette();
    void updateControls();
    void setPreviewColour(int index, QRgb colour);

    std::unique_ptr<Ui::DialogEditPalette> ui;
    arcanum::Artfile::Palette palette {};
    QImage preview;
    arcanum::PaletteFile paletteFile;
};
