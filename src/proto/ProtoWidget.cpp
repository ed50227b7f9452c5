/*
 * Presents one prototype record as an editable Qt form and copies the form back into it on save.
 * updateData hides the form's top-level groups, shows those groupsOf picks for the item type and
 * has copyBody fill their controls; collectData runs copyBody the other way before a save. Control
 * edits reach edited(), which ignores them while the updating flag is set; sub-editor edits reach
 * subEditorEdited(), which also records the editor so only edited damage and script records are
 * read back. formRanges and formEntries keep the designer's spin box ranges and filled combo
 * counts, so widening done for one record is undone for the next.
 */
#include "ProtoWidget.h"
#include "ui_ProtoWidget.h"

#include "HexWidget.h"
#include "ProtoDamagesWidget.h"
#include "ProtoScriptsWidget.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QScopedValueRollback>

#include <algorithm>

using arcanum::Proto;

namespace {

// Title shared by the static, movable and armor resistance editors; the other damage editors get
// their own titles in copyWeaponData and copyArmorData.
const char* const RESISTANCES = "Resistances";

// Casts the raw number straight to Enum and converts toString's result from Latin-1, so fillCombos
// can pass plain loop counters and stored values alike.
template <class Enum> QString enumText(std::string (*toString)(Enum), std::uint32_t value)
{
    return QString::fromLatin1(toString(Enum(value)).c_str());
}

} // namespace

ProtoWidget::ProtoWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ProtoWidget>())
{
    ui->setupUi(this);
    // Before the sub-editors join the form, whose spin boxes have ranges of
    // their own.
    rememberFormRanges();
    {
        // updating stays true until the end of this block and is then restored, so signals emitted
        // while the controls are built and filled do not mark the form modified.
        QScopedValueRollback<bool> filling(updating, true);
        hexUnknown1 = new HexWidget;
        hexUnknown2 = new HexWidget;
        hexWall = new HexWidget;
        for (HexWidget* hex : { hexUnknown1, hexUnknown2, hexWall })
            hex->hide();
        staticResistancesWidget = new ProtoDamagesWidget;
        movableResistancesWidget = new ProtoDamagesWidget;
        scriptsWidget = new ProtoScriptsWidget;
        minimalDamagesWidget = new ProtoDamagesWidget;
        maximalDamagesWidget = new ProtoDamagesWidget;
        magickalDamagesWidget = new ProtoDamagesWidget;
        armorResistancesWidget = new ProtoDamagesWidget;
        magickalResistancesWidget = new ProtoDamagesWidget;

        ui->verticalLayout->insertWidget(2, hexUnknown1);
        ui->verticalLayout->insertWidget(3, hexUnknown2);
        ui->wallLayout->addRow(hexWall);
        placeSubEditors();
        fillCombos();
    }
    // With no record loaded yet, this hides the groups and shows the empty header;
    // setModified(false) then leaves both Save buttons disabled.
    updateData();
    setModified(false);
}

ProtoWidget::~ProtoWidget() = default;

// Keyed by the spin box pointer; copySpin starts from these stored bounds every time, so a range
// widened for one record does not carry over to the next.
void ProtoWidget::rememberFormRanges()
{
    for (const QSpinBox* spin : ui->scrollAreaWidgetContents->findChildren<QSpinBox*>())
        formRanges.insert(spin, { spin->minimum(), spin->maximum() });
}

// Each lambda passes its own editor pointer, captured by value from the loop, so subEditorEdited
// records which sub-editor changed.
void ProtoWidget::placeSubEditors()
{
    ui->staticLayout->addRow(staticResistancesWidget);
    ui->movableLayout->addRow(movableResistancesWidget);
    ui->movableLayout->addRow(scriptsWidget);
    ui->weaponLayout->addRow(minimalDamagesWidget);
    ui->weaponLayout->addRow(maximalDamagesWidget);
    ui->weaponLayout->addRow(magickalDamagesWidget);
    ui->armorLayout->addRow(armorResistancesWidget);
    ui->armorLayout->addRow(magickalResistancesWidget);

    connect(scriptsWidget, &ProtoScriptsWidget::beenEdited, this, [this] { subEditorEdited(scriptsWidget); });
    for (ProtoDamagesWidget* editor :
        { staticResistancesWidget, movableResistancesWidget, minimalDamagesWidget, maximalDamagesWidget,
            magickalDamagesWidget, armorResistancesWidget, magickalResistancesWidget })
        connect(editor, &ProtoDamagesWidget::beenEdited, this, [this, editor] { subEditorEdited(editor); });
}

// Each entry carries its enumeration value, which for every list but the ammo
// types is also its index.
void ProtoWidget::fillCombos()
{
    // Adds count entries for the values 0 to count - 1, each carrying its value as item data.
    const auto fill = [](QComboBox* combo, auto toString, std::uint32_t count) {
        for (std::uint32_t value = 0; value < count; ++value)
            combo->addItem(enumText(toString, value), value);
    };
    for (QComboBox* combo : { ui->staticMaterialCombo, ui->movableMaterialCombo })
        fill(combo, &Proto::materialTypeToString, Proto::MATERIAL_TYPE_COUNT);
    // AMMO_NONE is appended after the AMMO_FUEL entry, so showComboValue and copyCombo locate
    // entries by their data rather than by position.
    fill(ui->weaponAmmoType, &Proto::ammoTypeToString, Proto::AMMO_FUEL + 1);
    ui->weaponAmmoType->addItem(
        enumText(&Proto::ammoTypeToString, Proto::AMMO_NONE), std::uint32_t(Proto::AMMO_NONE));
    for (QComboBox* combo : { ui->weaponCriticalHit, ui->weaponCriticalHitMagic })
        fill(combo, &Proto::criticalHitToString, Proto::CRITICAL_HIT_COUNT);
    for (QComboBox* combo : { ui->weaponCriticalMiss, ui->weaponCriticalMissMagic })
        fill(combo, &Proto::criticalMissToString, Proto::CRITICAL_MISS_COUNT);
    fill(ui->schematicScrollType, &Proto::scrollTypeToString, Proto::SCROLL_TYPE_COUNT);

    // Counts are taken after filling, so showComboValue can drop any entry added later for an
    // unnamed value; each count is keyed by the combo pointer.
    for (const QComboBox* combo : ui->scrollAreaWidgetContents->findChildren<QComboBox*>())
        formEntries.insert(combo, combo->count());
}

void ProtoWidget::changeEvent(QEvent* event)
{
    // The base handler runs first for every event type; only a language change needs the form
    // retranslated.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The form's texts include placeholders for the header values.
        showHeader();
    }
}

// updateData fills the controls with updating set, so the fill itself marks nothing;
// setModified(false) then clears any earlier edit and refreshes the buttons.
bool ProtoWidget::loadProto(const std::string& path)
{
    proto.load(path);
    updateData();
    setModified(false);
    return true;
}

void ProtoWidget::showHeader()
{
    if (proto.isLoaded()) {
        ui->labelIndex->setText(QStringLiteral("%1").arg(proto.itemIndex));
        ui->labelItemType->setText(enumText(&Proto::itemTypeToString, proto.itemType));
    } else {
        ui->labelIndex->setText(tr("No item"));
        ui->labelItemType->clear();
    }
}

void ProtoWidget::updateData()
{
    QScopedValueRollback<bool> filling(updating, true);
    // Edits recorded for the previous record are dropped, so copyDamages and copyScripts read back
    // only sub-editors changed after this fill.
    editedSubEditors.clear();
    // Only direct child group boxes are hidden; groupsOf's groups are shown again below, so groups
    // of the previous item type disappear.
    for (QGroupBox* group :
        ui->scrollAreaWidgetContents->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        group->hide();
    showHeader();
    // Without a record the hex views keep whatever data they last held; only their labels lose the
    // offset ranges.
    if (!proto.isLoaded()) {
        hexUnknown1->setLabel(QStringLiteral("Unknown1"));
        hexUnknown2->setLabel(QStringLiteral("Unknown2"));
        return;
    }
    hexUnknown1->setLabel(QStringLiteral("Unknown1 [0x0006 - 0x0023]"));
    // The third argument is the start offset shown in the label: 6 is 0x0006, and 40 below is
    // 0x0028.
    hexUnknown1->setData(proto.unknown1.data(), proto.unknown1.size(), 6);
    hexUnknown2->setLabel(QStringLiteral("Unknown2 [0x0028 - 0x0033]"));
    hexUnknown2->setData(proto.unknown2.data(), proto.unknown2.size(), 40);
    for (QGroupBox* group : groupsOf(proto.itemType))
        group->show();
    // copyBody runs here only in the ToForm direction, with updating still true, so the change
    // signals it triggers are ignored by edited().
    copyBody(Direction::ToForm);
    ui->verticalLayout->update();
}

// Static item types get the static group plus one of their own, movable types the movable group
// plus one of their own; a value not listed returns an empty list, so no group is shown.
QList<QGroupBox*> ProtoWidget::groupsOf(Proto::ItemType type) const
{
    switch (type) {
    case Proto::ITEM_WALL:
        return { ui->wallGroup };
    case Proto::ITEM_PORTAL:
        return { ui->staticGroup, ui->portalGroup };
    case Proto::ITEM_CONTAINER:
        return { ui->staticGroup, ui->containerGroup };
    case Proto::ITEM_SCENERY:
        return { ui->staticGroup, ui->sceneryGroup };
    case Proto::ITEM_TRAP:
        return { ui->staticGroup, ui->trapGroup };
    case Proto::ITEM_PROJECTILE:
        return { ui->movableGroup, ui->projectileGroup };
    case Proto::ITEM_WEAPON:
        return { ui->movableGroup, ui->weaponGroup };
    case Proto::ITEM_AMMO:
        return { ui->movableGroup, ui->ammoGroup };
    case Proto::ITEM_ARMOR:
        return { ui->movableGroup, ui->armorGroup };
    case Proto::ITEM_GOLD:
        return { ui->movableGroup, ui->goldGroup };
    case Proto::ITEM_FOOD:
        return { ui->movableGroup, ui->foodGroup };
    case Proto::ITEM_SCROLL:
        return { ui->movableGroup, ui->scrollGroup };
    case Proto::ITEM_KEY:
        return { ui->movableGroup, ui->keyGroup };
    case Proto::ITEM_KEYRING:
        return { ui->movableGroup, ui->keyringGroup };
    case Proto::ITEM_SCHEMATIC:
        return { ui->movableGroup, ui->schematicGroup };
    case Proto::ITEM_GENERIC:
        return { ui->movableGroup, ui->genericGroup };
    case Proto::ITEM_PC:
    case Proto::ITEM_NPC:
        return { ui->npcGroup };
    }
    return {};
}

// Only the controls of the item type's groups are read or written; hidden
// groups keep what they last showed.
void ProtoWidget::copyBody(Direction direction)
{
    switch (proto.itemType) {
    case Proto::ITEM_WALL:
        // Walls are only filled into the hex view; a FromForm pass copies nothing for them.
        if (direction == Direction::ToForm)
            updateWallData();
        return;
    case Proto::ITEM_PORTAL:
    case Proto::ITEM_CONTAINER:
    case Proto::ITEM_SCENERY:
    case Proto::ITEM_TRAP:
        copyStaticData(direction);
        return;
    case Proto::ITEM_WEAPON:
        copyWeaponData(direction);
        return;
    case Proto::ITEM_ARMOR:
        copyArmorData(direction);
        return;
    case Proto::ITEM_SCHEMATIC:
        copySchematicData(direction);
        return;
    case Proto::ITEM_PROJECTILE:
    case Proto::ITEM_AMMO:
    case Proto::ITEM_GOLD:
    case Proto::ITEM_FOOD:
    case Proto::ITEM_SCROLL:
    case Proto::ITEM_KEY:
    case Proto::ITEM_KEYRING:
    case Proto::ITEM_GENERIC:
        copyMovableData(direction);
        return;
    // PC and NPC bodies are neither filled nor collected, although groupsOf shows the npc group
    // for them.
    case Proto::ITEM_PC:
    case Proto::ITEM_NPC:
        return;
    }
}

void ProtoWidget::updateWallData()
{
    Proto::WallData* wall = proto.asWall();
    hexWall->setLabel(QStringLiteral("Unknown [0x0038 - 0x00178]"));
    // The offset 56 is the label's start, 0x0038.
    hexWall->setData(wall->unknown.data(), wall->unknown.size(), 56);
}

template <class Block>
void ProtoWidget::copyObjectBlock(Direction direction, Block& block, const ObjectControls& controls)
{
    // Each copy helper works in both directions, so one field list covers both filling and
    // collecting.
    copySpin(direction, controls.internalIndex, block.internalIndex);
    copySpin(direction, controls.knownIndex, block.knownIndex);
    copySpin(direction, controls.hitPoints, block.hitPoints);
    copyCombo(direction, controls.material, block.material);
    // Entry i pairs controls.flags[i] with a byte and a bit, so the order must match the check
    // boxes the callers list: index 3, the NoBlock box, is bit 2 of objectFlags2, and index 8,
    // Stoned, is bit 0 of objectFlags5.
    const std::array<std::pair<std::uint8_t*, int>, 9> bits { { { &block.objectFlags1, 2 },
        { &block.objectFlags1, 4 }, { &block.objectFlags1, 5 }, { &block.objectFlags2, 2 },
        { &block.objectFlags2, 3 }, { &block.objectFlags3, 4 }, { &block.objectFlags3, 6 },
        { &block.objectFlags4, 7 }, { &block.objectFlags5, 0 } } };
    // Collecting touches only the listed bits; the other bits of each flag byte keep their stored
    // values.
    for (std::size_t i = 0; i < bits.size(); ++i)
        copyFlag(direction, controls.flags[i], *bits[i].first, bits[i].second);
    copyDamages(direction, controls.resistances, block.resistances, RESISTANCES);
}

void ProtoWidget::copyStaticData(Direction direction)
{
    // Portal, container, scenery and trap bodies are all handled as one static block through
    // asStatic.
    copyObjectBlock(direction, *proto.asStatic(),
        { ui->staticInternalIndexSpin, ui->staticKnownIndexSpin, ui->staticHitPointsSpin,
            ui->staticMaterialCombo,
            { ui->staticFlatCheck, ui->staticSeeThroughCheck, ui->staticShootThroughCheck,
                ui->staticNoBlockCheck, ui->staticClickThroughCheck, ui->staticDontLightCheck,
                ui->staticInvulnerableCheck, ui->staticIllusionCheck, ui->staticStonedCheck },
            staticResistancesWidget });
}

void ProtoWidget::copyMovableData(Direction direction)
{
    // Weapon, armor and schematic bodies also pass through here first, via asMovable, before their
    // own fields are copied.
    Proto::MovableData& body = *proto.asMovable();
    copyObjectBlock(direction, body,
        { ui->movableInternalIndexSpin, ui->movableKnownIndexSpin, ui->movableHitPointsSpin,
            ui->movableMaterialCombo,
            { ui->movableFlatCheck, ui->movableSeeThroughCheck, ui->movableShootThroughCheck,
                ui->movableNoBlockCheck, ui->movableClickThroughCheck, ui->movableDontLightCheck,
                ui->movableInvulnerableCheck, ui->movableIllusionCheck, ui->movableStonedCheck },
            movableResistancesWidget });
    copyScripts(direction, body.scripts);
    copySpin(direction, ui->movableSound, body.sound);
    // The array index equals the bit number: index 5, the NoDrop box, is mask 0x20 in itemFlags1.
    const std::array<QCheckBox*, 8> itemFlags1 { ui->movableIdentifiedCheck, ui->movableUnsellableCheck,
        ui->movableIsMagicalCheck, ui->movableTransferLightCheck, ui->movableNoDisplayCheck,
        ui->movableNoDropCheck, ui->movableHexedCheck, ui->movableCanUseBoxCheck };
    for (int bit = 0; bit < 8; ++bit)
        copyFlag(direction, itemFlags1[std::size_t(bit)], body.itemFlags1, bit);
    // In itemFlags2 and itemFlags3 only the listed bits are mapped; collecting keeps all their
    // other bits as stored.
    copyFlag(direction, ui->movableNeedsTargetCheck, body.itemFlags2, 0);
    copyFlag(direction, ui->movablePersistentCheck, body.itemFlags2, 5);
    copyFlag(direction, ui->movableStolenCheck, body.itemFlags2, 7);
    copyFlag(direction, ui->movableNoDecayCheck, body.itemFlags3, 1);
    copyFlag(direction, ui->movableUberCheck, body.itemFlags3, 2);
    copyFlag(direction, ui->movableNoNpcPickupCheck, body.itemFlags3, 3);
    copySpin(direction, ui->movableWeight, body.weight);
    copySpin(direction, ui->movableWeightMagical, body.magickalWeight);
    copySpin(direction, ui->movableWorth, body.worth);
    copySpin(direction, ui->movableManaStore, body.manaStore);
    copySpin(direction, ui->movableMagicComplexity, body.magickComplexity);
    copySpin(direction, ui->movableEffectIndex, body.effectIndex);
    copySpin(direction, ui->movableSpellsMana, body.spellsManaStore);
}

void ProtoWidget::copyWeaponData(Direction direction)
{
    // Reuses the movable copy for the fields the weapon body shares, then copies the weapon's own
    // fields.
    copyMovableData(direction);
    Proto::WeaponData& weapon = *proto.asWeapon();
    // Bit 5 of weaponFlags has no check box, so collecting leaves it as stored.
    const std::array<std::pair<QCheckBox*, int>, 6> flags { { { ui->weaponLoudCheck, 0 },
        { ui->weaponSilentCheck, 1 }, { ui->weaponTwoHandedCheck, 2 }, { ui->weaponHandCountFixedCheck, 3 },
        { ui->weaponThrowableCheck, 4 }, { ui->weaponBoomerangCheck, 6 } } };
    for (const auto& [check, bit] : flags)
        copyFlag(direction, check, weapon.weaponFlags, bit);
    copySpin(direction, ui->weaponToHit, weapon.bonusToHit);
    copySpin(direction, ui->weaponToHitMagic, weapon.magickalBonusToHit);
    copyDamages(direction, minimalDamagesWidget, weapon.minimalDamages, "Minimal damages");
    copyDamages(direction, maximalDamagesWidget, weapon.maximalDamages, "Maximal damages");
    copyDamages(direction, magickalDamagesWidget, weapon.magickalDamages, "Magickal damages");
    copySpin(direction, ui->weaponSpeed, weapon.speed);
    copySpin(direction, ui->weaponSpeedMagic, weapon.magickalSpeed);
    copySpin(direction, ui->weaponRange, weapon.range);
    copySpin(direction, ui->weaponRangeMagic, weapon.magickalRange);
    copySpin(direction, ui->weaponMSR, weapon.minimumStrengthRequired);
    copySpin(direction, ui->weaponMSRMagic, weapon.magickalMinimumStrengthRequired);
    copyCombo(direction, ui->weaponAmmoType, weapon.ammoType);
    copySpin(direction, ui->weaponAmmoUsage, weapon.ammoUsage);
    copyCombo(direction, ui->weaponCriticalHit, weapon.criticalHit);
    copyCombo(direction, ui->weaponCriticalHitMagic, weapon.magickalCriticalHit);
    copySpin(direction, ui->weaponCriticalHitMagicEfficiency, weapon.criticalHitMagickalEfficiency);
    copyCombo(direction, ui->weaponCriticalMiss, weapon.criticalMiss);
    copyCombo(direction, ui->weaponCriticalMissMagic, weapon.magickalCriticalMiss);
}

void ProtoWidget::copyArmorData(Direction direction)
{
    copyMovableData(direction);
    Proto::ArmorData& armor = *proto.asArmor();
    copySpin(direction, ui->armorArmorClass, armor.armorClass);
    copySpin(direction, ui->armorArmorClassMagical, armor.magickalArmorClass);
    copyDamages(direction, armorResistancesWidget, armor.armorResistances, RESISTANCES);
    copyDamages(direction, magickalResistancesWidget, armor.magickalResistances, "Magickal resistances");
    copySpin(direction, ui->armorSilentMove, armor.silentMove);
    copySpin(direction, ui->armorMagickalSilentMove, armor.magickalSilentMove);
}

void ProtoWidget::copySchematicData(Direction direction)
{
    copyMovableData(direction);
    Proto::SchematicData& schematic = *proto.asSchematic();
    copyCombo(direction, ui->schematicScrollType, schematic.scrollType);
    copySpin(direction, ui->schematicStartLine, schematic.startingLine);
    copySpin(direction, ui->schematicEndLine, schematic.endingLine);
}

// A stored value outside the form's range widens the range, so that it shows
// as stored and is written back unchanged unless the user edits it.
void ProtoWidget::copySpin(Direction direction, QSpinBox* spin, std::int32_t& field)
{
    if (direction == Direction::FromForm) {
        field = spin->value();
        return;
    }
    // With a form range of 0 to 100, a stored 250 sets the range to 0 to 250 and shows 250; a
    // later record holding 50 sets it back to 0 to 100, because both bounds start from formRanges
    // again.
    const auto [minimum, maximum] = formRanges.value(spin);
    spin->setRange(std::min(minimum, field), std::max(maximum, field));
    spin->setValue(field);
}

// Collecting is skipped when no entry is current (index -1), which leaves the field as it is;
// otherwise the entry's data, not its index, becomes the value. When filling, the field converts
// to std::uint32_t for showComboValue.
template <class Enum> void ProtoWidget::copyCombo(Direction direction, QComboBox* combo, Enum& field)
{
    if (direction == Direction::ToForm)
        showComboValue(combo, field);
    else if (combo->currentIndex() >= 0)
        field = Enum(combo->currentData().toUInt());
}

// A value the list does not name gets an entry of its own, showing the
// number, so that it is kept unless the user picks another entry.
void ProtoWidget::showComboValue(QComboBox* combo, std::uint32_t value)
{
    // Entries past the filled count were added for an earlier unnamed value and are removed first,
    // so at most one such entry exists at a time.
    const int entries = formEntries.value(combo);
    while (combo->count() > entries)
        combo->removeItem(combo->count() - 1);
    // If the list lacks a material value of 200, findData returns -1 and an entry "200" with data
    // 200 is added and selected; a later record with material 2 removes that entry and selects the
    // entry whose data is 2.
    int index = combo->findData(value);
    if (index < 0) {
        combo->addItem(QString::number(value), value);
        index = combo->count() - 1;
    }
    // Removing or selecting entries can emit currentIndexChanged; this runs only inside
    // updateData's fill, where edited() ignores it.
    combo->setCurrentIndex(index);
}

void ProtoWidget::copyFlag(Direction direction, QCheckBox* check, std::uint8_t& flags, int bit)
{
    // For bit 7 the mask is 0x80; collecting sets or clears just that bit of the byte.
    const std::uint8_t mask = std::uint8_t(1u << bit);
    if (direction == Direction::ToForm)
        check->setChecked((flags & mask) != 0);
    else if (check->isChecked())
        flags |= mask;
    else
        flags &= std::uint8_t(~mask);
}

void ProtoWidget::copyDamages(
    Direction direction, ProtoDamagesWidget* editor, Proto::Damages& record, const char* title)
{
    // Filling hands the editor a pointer to the record itself; collecting reads it back only if
    // the editor reported an edit since the last fill, otherwise the record keeps its loaded
    // values.
    if (direction == Direction::ToForm)
        editor->setDamages(&record, title);
    else if (editedSubEditors.contains(editor))
        editor->getDamages(&record);
}

void ProtoWidget::copyScripts(Direction direction, Proto::Scripts& record)
{
    // Same rule as copyDamages, for the single scripts editor.
    if (direction == Direction::ToForm)
        scriptsWidget->setScripts(&record);
    else if (editedSubEditors.contains(scriptsWidget))
        scriptsWidget->getScripts(&record);
}

void ProtoWidget::collectData()
{
    // Without a record there is nothing to collect.
    if (proto.isLoaded())
        copyBody(Direction::FromForm);
}

void ProtoWidget::updateControls()
{
    const bool loaded = proto.isLoaded();
    // Save needs a loaded record with edits; Save As needs only a loaded record.
    ui->buttonSave->setEnabled(loaded && modified);
    ui->buttonSaveAs->setEnabled(loaded);
}

void ProtoWidget::setModified(bool value)
{
    modified = value;
    updateControls();
}

void ProtoWidget::edited()
{
    // Changes that arrive during a fill, while updating is set, are dropped.
    if (!updating)
        setModified(true);
}

// Sub-editors send nothing while they are filled, so their edits need no
// look at the updating flag.
void ProtoWidget::subEditorEdited(const QWidget* editor)
{
    // The editor stays in the set until updateData clears it for the next fill.
    editedSubEditors.insert(editor);
    setModified(true);
}

bool ProtoWidget::saveTo(const std::string& path)
{
    // A nonzero result from proto.save counts as success; any other result shows a warning naming
    // the path, decoded with QFile::decodeName, and returns false.
    if (proto.save(path) != 0)
        return true;
    QMessageBox::warning(this, tr("Save Proto"),
        tr("The prototype could not be saved to %1.").arg(QFile::decodeName(path.c_str())));
    return false;
}

bool ProtoWidget::saveProto()
{
    // Writes to proto.fileName through saveTo, so a failure shows the same warning.
    return saveTo(proto.fileName);
}

// The form stays modified after a save, so Save stays enabled and saving
// again collects and writes again.
void ProtoWidget::on_buttonSave_clicked()
{
    if (!proto.isLoaded())
        return;
    // An unmodified form is not collected, so the record is saved as it currently holds.
    if (modified)
        collectData();
    saveProto();
}

void ProtoWidget::on_buttonSaveAs_clicked()
{
    if (!proto.isLoaded())
        return;
    const QString FILE_FILTER = tr("Arcanum Proto (*.pro)");
    // getSaveFileName returns a null string when the dialog is cancelled; nothing is then
    // collected or saved.
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Proto"), QString(), FILE_FILTER);
    if (path.isNull())
        return;
    if (modified)
        collectData();
    // QFile::encodeName turns the chosen path into the local 8-bit file name form carried by
    // saveTo's std::string.
    saveTo(QFile::encodeName(path).toStdString());
}

// Every control of the shown groups reports its change the same way.
// clang-format off
void ProtoWidget::on_staticInternalIndexSpin_valueChanged(int) { edited(); }
// setupUi connects these slots to their controls by name through Qt's connectSlotsByName, so each
// slot name must match an object name in the form.
void ProtoWidget::on_staticKnownIndexSpin_valueChanged(int) { edited(); }
void ProtoWidget::on_staticHitPointsSpin_valueChanged(int) { edited(); }
void ProtoWidget::on_staticMaterialCombo_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_staticFlatCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticSeeThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticShootThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticNoBlockCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticClickThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticDontLightCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticInvulnerableCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticIllusionCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticStonedCheck_toggled(bool) { edited(); }
// These movable slots cover the controls that copyMovableData fills for every movable item type,
// including weapons, armor and schematics.
void ProtoWidget::on_movableInternalIndexSpin_valueChanged(int) { edited(); }
void ProtoWidget::on_movableKnownIndexSpin_valueChanged(int) { edited(); }
void ProtoWidget::on_movableHitPointsSpin_valueChanged(int) { edited(); }
void ProtoWidget::on_movableMaterialCombo_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_movableSound_valueChanged(int) { edited(); }
void ProtoWidget::on_movableWeight_valueChanged(int) { edited(); }
void ProtoWidget::on_movableWeightMagical_valueChanged(int) { edited(); }
void ProtoWidget::on_movableWorth_valueChanged(int) { edited(); }
void ProtoWidget::on_movableManaStore_valueChanged(int) { edited(); }
void ProtoWidget::on_movableMagicComplexity_valueChanged(int) { edited(); }
void ProtoWidget::on_movableEffectIndex_valueChanged(int) { edited(); }
void ProtoWidget::on_movableSpellsMana_valueChanged(int) { edited(); }
void ProtoWidget::on_movableFlatCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableSeeThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableShootThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNoBlockCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableClickThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableDontLightCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableInvulnerableCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableIllusionCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableStonedCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableIdentifiedCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableUnsellableCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableIsMagicalCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableTransferLightCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNoDisplayCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNoDropCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableHexedCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableCanUseBoxCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNeedsTargetCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movablePersistentCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableStolenCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNoDecayCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableUberCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNoNpcPickupCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponToHit_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponToHitMagic_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponSpeed_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponSpeedMagic_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponRange_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponRangeMagic_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponMSR_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponMSRMagic_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponAmmoType_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_weaponAmmoUsage_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponCriticalHit_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_weaponCriticalHitMagic_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_weaponCriticalHitMagicEfficiency_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponCriticalMiss_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_weaponCriticalMissMagic_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_weaponLoudCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponSilentCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponTwoHandedCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponHandCountFixedCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponThrowableCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponBoomerangCheck_toggled(bool) { edited(); }
void ProtoWidget::on_armorArmorClass_valueChanged(int) { edited(); }
void ProtoWidget::on_armorArmorClassMagical_valueChanged(int) { edited(); }
void ProtoWidget::on_armorSilentMove_valueChanged(int) { edited(); }
void ProtoWidget::on_armorMagickalSilentMove_valueChanged(int) { edited(); }
void ProtoWidget::on_schematicScrollType_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_schematicStartLine_valueChanged(int) { edited(); }
// The damage and script sub-editors have no slot here; their changes come through beenEdited to
// subEditorEdited instead.
void ProtoWidget::on_schematicEndLine_valueChanged(int) { edited(); }
// clang-format on
