#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class ArtHeaderWidget;
}
namespace arcanum {
class Artfile;
}
class QListWidget;
class QListWidgetItem;

// The sprite's palettes, images and frames as three lists, each with New and
// Delete. Every change of the chosen rows is announced as a whole selection;
// a double-click on a palette opens the palette dialog.
class ArtHeaderWidget : public QWidget {
    Q_OBJECT

public:
    explicit ArtHeaderWidget(QWidget* parent = nullptr);
    ~ArtHeaderWidget() override;

    void setArtfile(arcanum::Artfile* art);

signals:
    void selectionChanged(uint paletteIndex, uint imageIndex, uint frameIndex);
    void paletteEdited(uint paletteIndex);
    void imagesAltered();
    void framesAltered();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_listPalettes_currentRowChanged(int);
    void on_listImages_currentRowChanged(int);
    void on_listFrames_currentRowChanged(int);
    void on_listPalettes_itemDoubleClicked(QListWidgetItem*);
    void on_paletteButtonNew_clicked();
    void on_paletteButtonDelete_clicked();
    void on_imageButtonNew_clicked();
    void on_imageButtonDelete_clicked();
    void on_frameButtonNew_clicked();
    void on_frameButtonDelete_pressed();

private:
    void updateHeader();
    void updateControls();
    void clear();
    void emitSelection();
    void emitPalette();
    void emitImages();
    void emitFrames();
    using Announce = void (ArtHeaderWidget::*)();
    // One structural edit of the model, given the current row of rowOf. A
    // refused edit leaves the lists and their rows as they were and announces
    // nothing. After a Delete the same row stays current, or the new last one.
    void applyEdit(
        const std::function<bool(uint row)>& edit, QListWidget* rowOf, Announce announce, bool keepsRow);

    std::unique_ptr<Ui::ArtHeaderWidget> ui;
    arcanum::Artfile* artfile = nullptr;
    bool updating = false;
};
