/*
 * Splits an art number into its parts through an ArtIndex kept as a member, shows them, and puts
 * the number back together with the user's image offset and palette. setArt decodes and fills the
 * controls while updating is set, so the control slots neither change the index nor emit
 * beenEdited. Afterwards the offset and palette slots write into the index, and getArt encodes it.
 */
#include "ProtoArtWidget.h"
#include "ui_ProtoArtWidget.h"

#include "WheelGuard.h"

#include <QEvent>
#include <QScopedValueRollback>

using arcanum::Proto;

ProtoArtWidget::ProtoArtWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ProtoArtWidget>())
{
    // Its spin and combo boxes take the wheel only once picked, also where
    // the editor is used on its own.
    installWheelGuard();
    ui->setupUi(this);
}

ProtoArtWidget::~ProtoArtWidget() = default;

void ProtoArtWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void ProtoArtWidget::setArt(unsigned int art, const std::string& name, Proto::ItemType type)
{
    // The rollback clears updating again on every return, the early one below included.
    QScopedValueRollback<bool> filling(updating, true);
    ui->check->setText(QString::fromLatin1(name.c_str()));
    index = Proto::ArtIndex(art, type);
    index.decode();
    const bool itemArt = index.hasArt && index.isItemArt;
    ui->check->setChecked(itemArt);
    for (QWidget* part : std::initializer_list<QWidget*> { ui->editGroup, ui->labelImageBase,
             ui->editImageBase, ui->labelImageOffset, ui->spinImageOffset, ui->comboPalette })
        part->setVisible(itemArt);
    // For art that is not item art, the hidden controls keep whatever an earlier call put in them.
    if (!itemArt)
        return;
    // Stays empty for item types other than weapon and armor, so the group field then shows
    // nothing.
    std::string kind;
    if (type == Proto::ITEM_WEAPON)
        kind = Proto::weaponTypeToString(Proto::WeaponType(index.weaponIndex));
    else if (type == Proto::ITEM_ARMOR)
        kind = Proto::clothTypeToString(Proto::ClothType(index.clothIndex));
    ui->editGroup->setText(QString::fromLatin1(kind.c_str()));
    ui->editImageBase->setText(QString::number(index.imageBase));
    ui->spinImageOffset->setValue(int(index.imageOffset));
    ui->comboPalette->setCurrentIndex(int(index.palette));
}

unsigned int ProtoArtWidget::getArt()
{
    index.encode();
    return index.art;
}

void ProtoArtWidget::reportEdit()
{
    if (!updating)
        emit beenEdited();
}

void ProtoArtWidget::on_check_toggled(bool)
{
    reportEdit();
}

void ProtoArtWidget::on_comboPalette_currentIndexChanged(int palette)
{
    if (updating)
        return;
    index.palette = std::uint32_t(palette);
    reportEdit();
}

void ProtoArtWidget::on_spinImageOffset_valueChanged(int value)
{
    if (updating)
        return;
    index.imageOffset = std::uint32_t(value);
    reportEdit();
}
