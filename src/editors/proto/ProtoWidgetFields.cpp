/*
 * Walks the form and the prototype body together. copyBody picks a copier from the item type.
 * Weapon, armor and schematic copiers first run the movable copier and then add their own fields,
 * and static and movable bodies share copyObjectBlock through an ObjectControls bundle. Every
 * copier takes a Direction. ToForm sets controls from the body, widening spin ranges or adding
 * combo entries against the remembered formRanges and formEntries. FromForm writes the controls
 * back, but writes a damages or scripts sub-editor only when editedSubEditors lists it.
 */
#include "ProtoWidget.h"
#include "ui_ProtoWidget.h"

#include "HexWidget.h"
#include "ProtoDamagesWidget.h"
#include "ProtoScriptsWidget.h"

#include <algorithm>
#include <array>
#include <utility>

// The Proto tab's form against the prototype's fields: which groups show for
// an item type, and each field copied between its control and the body in
// either direction, so that showing and collecting can never disagree.

using arcanum::Proto;

namespace {

// One title shared by the static, movable and armor resistance editors.
const char* const RESISTANCES = "Resistances";

} // namespace

// Walls and PC/NPC show a single group. Every other type pairs the shared static or movable group
// with a group of its own. A value no case names gets the empty list below.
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
    // A wall is only shown, as raw bytes in the hex view, and FromForm copies nothing for it. PC
    // and NPC bodies are not copied in either direction.
    switch (proto.itemType) {
    case Proto::ITEM_WALL:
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
    case Proto::ITEM_PC:
    case Proto::ITEM_NPC:
        return;
    }
}

void ProtoWidget::updateWallData()
{
    Proto::WallData* wall = proto.asWall();
    hexWall->setLabel(QStringLiteral("Unknown [0x0038 - 0x00178]"));
    // 56 is 0x38, the offset the label gives the first shown byte.
    hexWall->setData(wall->unknown.data(), wall->unknown.size(), 56);
}

template <class Block>
void ProtoWidget::copyObjectBlock(Direction direction, Block& block, const ObjectControls& controls)
{
    copySpin(direction, controls.internalIndex, block.internalIndex);
    copySpin(direction, controls.knownIndex, block.knownIndex);
    copySpin(direction, controls.hitPoints, block.hitPoints);
    copyCombo(direction, controls.material, block.material);
    // Entry i goes with controls.flags[i], in the order ObjectControls lists the check boxes: flat
    // is objectFlags1 bit 2 and stoned is objectFlags5 bit 0. Reordering either side alone ties a
    // box to the wrong bit.
    const std::array<std::pair<std::uint8_t*, int>, 9> bits { { { &block.objectFlags1, 2 },
        { &block.objectFlags1, 4 }, { &block.objectFlags1, 5 }, { &block.objectFlags2, 2 },
        { &block.objectFlags2, 3 }, { &block.objectFlags3, 4 }, { &block.objectFlags3, 6 },
        { &block.objectFlags4, 7 }, { &block.objectFlags5, 0 } } };
    // Several entries share one flags byte. copyFlag changes only its own bit, so they do not
    // overwrite one another.
    for (std::size_t i = 0; i < bits.size(); ++i)
        copyFlag(direction, controls.flags[i], *bits[i].first, bits[i].second);
    copyDamages(direction, controls.resistances, block.resistances, RESISTANCES);
}

void ProtoWidget::copyStaticData(Direction direction)
{
    // The ObjectControls bundle is built for each call from the static group's controls, in the
    // field order of the struct.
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
    Proto::MovableData& body = *proto.asMovable();
    copyObjectBlock(direction, body,
        { ui->movableInternalIndexSpin, ui->movableKnownIndexSpin, ui->movableHitPointsSpin,
            ui->movableMaterialCombo,
            { ui->movableFlatCheck, ui->movableSeeThroughCheck, ui->movableShootThroughCheck,
                ui->movableNoBlockCheck, ui->movableClickThroughCheck, ui->movableDontLightCheck,
                ui->movableInvulnerableCheck, ui->movableIllusionCheck, ui->movableStonedCheck },
            movableResistancesWidget });
    // Scripts go through their sub-editor, under the same edited-only rule as the damages records.
    copyScripts(direction, body.scripts);
    copySpin(direction, ui->movableSound, body.sound);
    const std::array<QCheckBox*, 8> itemFlags1 { ui->movableIdentifiedCheck, ui->movableUnsellableCheck,
        ui->movableIsMagicalCheck, ui->movableTransferLightCheck, ui->movableNoDisplayCheck,
        ui->movableNoDropCheck, ui->movableHexedCheck, ui->movableCanUseBoxCheck };
    // The array position is the bit: identified is itemFlags1 bit 0 and can use box is bit 7.
    for (int bit = 0; bit < 8; ++bit)
        copyFlag(direction, itemFlags1[std::size_t(bit)], body.itemFlags1, bit);
    // itemFlags2 and itemFlags3 have controls for only some bits. The others keep what the file
    // holds, because copyFlag touches one bit at a time.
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
    // The movable group shows beside the weapon group, so its fields are copied first in both
    // directions.
    copyMovableData(direction);
    Proto::WeaponData& weapon = *proto.asWeapon();
    // Bit 5 has no control and keeps its stored value.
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
    // Collecting takes the spin value as it stands. The value is within the range ToForm set,
    // which always includes the stored value.
    if (direction == Direction::FromForm) {
        field = spin->value();
        return;
    }
    // Example: a form range of 0..100 and a stored -5 give a range of -5..100. Loading a later
    // value of 50 goes back to 0..100, because the range is rebuilt from the remembered one each
    // time.
    const auto [minimum, maximum] = formRanges.value(spin);
    spin->setRange(std::min(minimum, field), std::max(maximum, field));
    spin->setValue(field);
}

template <class Enum> void ProtoWidget::copyCombo(Direction direction, QComboBox* combo, Enum& field)
{
    // When collecting, a combo with no current entry (index -1) leaves the field as it was.
    if (direction == Direction::ToForm)
        showComboValue(combo, field);
    else if (combo->currentIndex() >= 0)
        field = Enum(combo->currentData().toUInt());
}

// A value the list does not name gets an entry of its own, showing the
// number, so that it is kept unless the user picks another entry.
void ProtoWidget::showComboValue(QComboBox* combo, std::uint32_t value)
{
    // Entries past the remembered count were added for an earlier value; they are removed first so
    // they do not pile up. Example: five entries, value 9 not among them. An entry "9" is added at
    // index 5, and it is removed again on the next refresh.
    const int entries = formEntries.value(combo);
    while (combo->count() > entries)
        combo->removeItem(combo->count() - 1);
    // Entries are matched on their item data, not their text, so the added entry holds the raw
    // number as data too.
    int index = combo->findData(value);
    if (index < 0) {
        combo->addItem(QString::number(value), value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

void ProtoWidget::copyFlag(Direction direction, QCheckBox* check, std::uint8_t& flags, int bit)
{
    // bit is taken as 0..7, one bit of the byte.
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
    // ToForm shows every editor whether or not it was edited. FromForm asks only the editors the
    // user changed for their record, so getDamages never touches a record that was only shown.
    if (direction == Direction::ToForm)
        editor->setDamages(&record, title);
    else if (editedSubEditors.contains(editor))
        editor->getDamages(&record);
}

void ProtoWidget::copyScripts(Direction direction, Proto::Scripts& record)
{
    // The one scripts editor belongs to the movable group and follows the same rule as
    // copyDamages.
    if (direction == Direction::ToForm)
        scriptsWidget->setScripts(&record);
    else if (editedSubEditors.contains(scriptsWidget))
        scriptsWidget->getScripts(&record);
}

void ProtoWidget::collectData()
{
    // Without a loaded prototype the form is the empty one, and nothing is copied into the model.
    if (proto.isLoaded())
        copyBody(Direction::FromForm);
}
