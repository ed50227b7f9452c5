/*
 * Reads and writes the typed body blocks of a prototype record through byte streams. Each block
 * type's read and write call the same field-list template, so the order that fills fields from an
 * ibytestream is exactly the order that writes them to an obytestream. Weapon, armor and schematic
 * bodies first transfer the movable part, then a tail of their own fields. Every method returns
 * streamResult of the stream it used.
 */
#include "Proto.h"

namespace arcanum {

namespace {

// Each list below names a block's fields once, in file order; read and write
// both go through it.

template <class Self, class Stream>
void transferMovable(Self& self, Stream& stream)
{
    // The object block is transferred before the movable fields; swapping the two calls would
    // shift every later field in both directions.
    ObjectBlock<13>::transfer(self, stream);
    stream.io(self.scripts, self.sound, self.kept11, self.itemFlags1, self.itemFlags2, self.itemFlags3,
              self.kept12, self.weight, self.magickalWeight, self.worth, self.manaStore, self.kept13,
              self.kept14, self.kept15, self.magickComplexity, self.kept16, self.kept17, self.effectIndex,
              self.kept18, self.spellsManaStore);
}

// The write methods are const, so Self is deduced as a const type there and the same list serves
// both directions; this tail starts right after the movable part in the stream.
template <class Self, class Stream>
void transferWeaponTail(Self& self, Stream& stream)
{
    stream.io(self.kept19, self.weaponFlags, self.kept20, self.kept21, self.bonusToHit, self.magickalBonusToHit,
              self.minimalDamages, self.maximalDamages, self.magickalDamages, self.speed, self.magickalSpeed,
              self.range, self.magickalRange, self.minimumStrengthRequired,
              self.magickalMinimumStrengthRequired, self.ammoType, self.ammoUsage, self.kept22,
              self.criticalHit, self.magickalCriticalHit, self.criticalHitMagickalEfficiency,
              self.criticalMiss, self.magickalCriticalMiss, self.kept23);
}

template <class Self, class Stream>
void transferArmorTail(Self& self, Stream& stream)
{
    stream.io(self.kept19, self.kept20, self.armorClass, self.magickalArmorClass, self.armorResistances,
              self.magickalResistances, self.silentMove, self.magickalSilentMove, self.kept21);
}

template <class Self, class Stream>
void transferSchematicTail(Self& self, Stream& stream)
{
    stream.io(self.kept19, self.scrollType, self.startingLine, self.endingLine);
}

} // namespace

int Proto::WallData::read(ibytestream& in)
{
    // The wall body is a single field, transferred whole.
    in.io(unknown);
    return streamResult(in);
}

int Proto::WallData::write(obytestream& out) const
{
    out.io(unknown);
    return streamResult(out);
}

int Proto::StaticData::read(ibytestream& in)
{
    transfer(*this, in);
    return streamResult(in);
}

int Proto::StaticData::write(obytestream& out) const
{
    transfer(*this, out);
    return streamResult(out);
}

int Proto::MovableData::read(ibytestream& in)
{
    transferMovable(*this, in);
    return streamResult(in);
}

int Proto::MovableData::write(obytestream& out) const
{
    transferMovable(*this, out);
    return streamResult(out);
}

int Proto::WeaponData::read(ibytestream& in)
{
    // The base part's own result is not kept; the tail is transferred after it either way, and the
    // returned value comes from the stream once both parts have passed.
    MovableData::read(in);
    transferWeaponTail(*this, in);
    return streamResult(in);
}

int Proto::WeaponData::write(obytestream& out) const
{
    MovableData::write(out);
    transferWeaponTail(*this, out);
    return streamResult(out);
}

int Proto::ArmorData::read(ibytestream& in)
{
    MovableData::read(in);
    transferArmorTail(*this, in);
    return streamResult(in);
}

int Proto::ArmorData::write(obytestream& out) const
{
    MovableData::write(out);
    transferArmorTail(*this, out);
    return streamResult(out);
}

int Proto::SchematicData::read(ibytestream& in)
{
    MovableData::read(in);
    transferSchematicTail(*this, in);
    return streamResult(in);
}

int Proto::SchematicData::write(obytestream& out) const
{
    MovableData::write(out);
    transferSchematicTail(*this, out);
    return streamResult(out);
}

} // namespace arcanum
