#pragma once

#include "Artfile.h"
#include "EditorTab.h"

#include <QWidget>

#include <memory>
#include <string>

namespace Ui {
class ArtWidget;
}
class ArtHeaderWidget;
class ArtEditorWidget;

// The Art tab: one sprite with its palette, image and frame lists above the
// frame editor, whether it is animated, and Save As.
class ArtWidget : public EditorTab {
    Q_OBJECT

public:
    explicit ArtWidget(QWidget* parent = nullptr);
    ~ArtWidget() override;

    // A file that cannot be read is named in a message box with its first
    // problem, and the tab is left empty rather than showing another sprite
    // as if it were the one chosen. Never asks about edits: the caller does.
    void loadArt(const std::string& path);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_buttonSave_clicked();
    void selectionChanged(uint paletteIndex, uint imageIndex, uint frameIndex);
    void paletteEdited(uint paletteIndex);
    void imagesAltered();
    void framesAltered();
    void frameEdited(uint imageIndex, uint frameIndex);

private:
    // The one place the modified state changes.
    void setModified(bool value);
    void updateControls();

    std::unique_ptr<Ui::ArtWidget> ui;
    ArtHeaderWidget* headerWidget = nullptr;
    ArtEditorWidget* editorWidget = nullptr;
    arcanum::Artfile artfile;
    // The file the sprite was loaded from, where Save As starts.
    QString loadedFile;
};
