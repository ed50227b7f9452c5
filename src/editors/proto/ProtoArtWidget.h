#pragma once

#include "Proto.h"
#include "ProtoArtIndex.h"

#include <QWidget>

#include <memory>
#include <string>

namespace Ui {
class ProtoArtWidget;
}

// One row that shows an item's art number split into its parts, with the
// image offset and palette editable.
class ProtoArtWidget : public QWidget {
    Q_OBJECT

public:
    explicit ProtoArtWidget(QWidget* parent = nullptr);
    ~ProtoArtWidget() override;

    void setArt(unsigned int art, const std::string& name, arcanum::Proto::ItemType type);
    // The number shown, with the edited image offset and palette.
    unsigned int getArt();

signals:
    void beenEdited();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_check_toggled(bool);
    void on_comboPalette_currentIndexChanged(int index);
    void on_spinImageOffset_valueChanged(int value);

private:
    void reportEdit();

    std::unique_ptr<Ui::ProtoArtWidget> ui;
    arcanum::Proto::ArtIndex index;
    bool updating = false;
};
