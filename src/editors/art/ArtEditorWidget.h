#pragma once

#include "Artfile.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

namespace Ui {
class ArtEditorWidget;
}
class QSpinBox;

// One frame of a sprite shown in one palette, with its four offsets to edit,
// copy and paste through the clipboard, and export as four image files. What
// it shows is chosen from outside with setFrame.
class ArtEditorWidget : public QWidget {
    Q_OBJECT

public:
    explicit ArtEditorWidget(QWidget* parent = nullptr);
    ~ArtEditorWidget() override;

    void setArtfile(arcanum::Artfile* art);
    void setFrame(uint paletteIndex, uint imageIndex, uint frameIndex);

signals:
    // The frame's offsets or pixels were changed through this widget.
    void edited(uint aImageIndex, uint aFrameIndex);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_spinLeft_valueChanged(int);
    void on_spinTop_valueChanged(int);
    void on_spinDX_valueChanged(int);
    void on_spinDY_valueChanged(int);
    void on_buttonToClipboard_clicked();
    void on_buttonFromClipboard_clicked();
    void on_buttonExport_clicked();

private:
    // One of the four offset spin boxes, the frame field it edits and the
    // range the form gives it.
    struct Offset {
        QSpinBox* spin;
        std::int32_t arcanum::Artfile::Image::*field;
        int formMinimum;
        int formMaximum;
    };

    void updateEditor();
    void updateControls();
    void clear();
    // Stores the one offset edited; the other three stay as stored.
    void updateValue(std::int32_t arcanum::Artfile::Image::*field, int value);
    void showOffsets();
    void clearOffsets();
    // The shown frame as an 8-bit image; null when it cannot be converted.
    QImage shownFrame() const;

    std::unique_ptr<Ui::ArtEditorWidget> ui;
    std::array<Offset, 4> offsets;
    arcanum::Artfile* artfile = nullptr;
    std::uint32_t paletteIndex = 0;
    std::uint32_t imageIndex = 0;
    std::uint32_t frameIndex = 0;
    bool updating = false;
};
