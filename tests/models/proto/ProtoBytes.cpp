/*
 * Builds byte images of prototype files for tests. ProtoBytes appends little-endian integers to
 * its bytes, while place, endField and endRecord record each named field's offset and contents and
 * stop the run if a field would not lie where the layout puts it. A layout lists fields with
 * positions counted from the start of the block or from the end of the last sized record;
 * writeBlock walks it, writing sample values into 4-, 2- or 1-byte fields and kept bytes
 * everywhere else. prototype picks the body layouts from the item type, and protoFile keeps only
 * the bytes.
 */
#include "ProtoBytes.h"

#include <QHash>

ProtoBytes& ProtoBytes::u8(std::uint8_t value)
{
    bytes.append(char(value));
    return *this;
}

ProtoBytes& ProtoBytes::u16(std::uint16_t value)
{
    // Low byte first: 0x1234 becomes 0x34 then 0x12; u32 does the same with two halves.
    return u8(value & 0xFF).u8(value >> 8);
}

ProtoBytes& ProtoBytes::u32(std::uint32_t value)
{
    return u16(value & 0xFFFF).u16(value >> 16);
}

ProtoBytes& ProtoBytes::kept(int length)
{
    // nextKept keeps counting across calls, so consecutive kept runs continue the same sequence of
    // bytes.
    for (int i = 0; i < length; ++i)
        u8(nextKept++);
    return *this;
}

ProtoBytes& ProtoBytes::absent()
{
    return u8(0);
}

ProtoBytes& ProtoBytes::optional(std::uint32_t elementSize, std::uint32_t count)
{
    // A present record: a 1 flag, element size, count and 4 kept bytes, then size times count kept
    // data bytes; optional(3, 5) writes 13 + 15 + 12 = 40 bytes in all.
    u8(1).u32(elementSize).u32(count).kept(4);
    kept(int(elementSize * count));
    return kept(4).u32(0xA5A5A5A5).u32(0x5A5A5A5A);
}

// Each value is written as 4 bytes whatever elementSize says; elementSize only goes into the
// record's header, so minimalDamages with 8 and two values writes 8 data bytes.
ProtoBytes& ProtoBytes::damages(
    std::uint32_t maskLow, const QList<std::int32_t>& values, std::uint32_t elementSize)
{
    u8(1).u32(elementSize).u32(std::uint32_t(values.size())).kept(4);
    for (std::int32_t value : values)
        u32(std::uint32_t(value));
    return kept(4).u32(maskLow).u32(0x80000000);
}

ProtoBytes& ProtoBytes::scripts(const QList<int>& points)
{
    // One bit per script point: points 1, 33 and 35 give a low word of 0x2 and a high word of 0xA.
    std::uint64_t mask = 0;
    for (int point : points)
        mask |= std::uint64_t(1) << point;
    u8(1).u32(12).u32(std::uint32_t(points.size())).kept(4);
    // Each element is a u32, 4 kept bytes and a u32, 12 bytes in all, the element size written
    // above.
    for (int point : points)
        u32(0x80000001u + std::uint32_t(point)).kept(4).u32(500 + std::uint32_t(point));
    return kept(4).u32(std::uint32_t(mask)).u32(std::uint32_t(mask >> 32));
}

void ProtoBytes::place(const char* name, int position)
{
    // The offset is counted from anchor, which endRecord moves to the end of each sized record.
    const int found = int(bytes.size()) - anchor;
    if (found != position)
        qFatal("ProtoBytes: %s would lie at %d, not at %d where the format puts it", name, found, position);
    // The field's bytes stay empty until endField or endRecord copies them.
    fields.append({ name, int(bytes.size()), {} });
}

void ProtoBytes::endField()
{
    Field& field = fields.last();
    // Everything from the field's offset to the current end, so it has to run before the next
    // field begins.
    field.bytes = bytes.mid(field.offset);
}

void ProtoBytes::endRecord()
{
    endField();
    // Positions of the fields after a sized record are counted from here.
    anchor = int(bytes.size());
}

namespace {

enum class Kind { Bytes, Optional, Damages, Scripts };

// One row of a layout as the format tables it: where the field lies (from the
// start of its block, or from the end of the last sized record above it), its
// width (a sized record has none of its own) and its name.
struct Entry {
    int position;
    int width;
    const char* name;
    Kind kind = Kind::Bytes;
};

using Layout = QList<Entry>;

// A sized record has width 0; its length comes from what presentRecord or absent writes.
Entry sized(int position, const char* name, Kind kind)
{
    return { position, 0, name, kind };
}

// Consecutive widths sum to the next position, so the header spans 56 bytes and itemType starts at
// 52.
const Layout HEADER { { 0, 4, "signature" }, { 4, 2, "unknown0" }, { 6, 30, "unknown1" },
    { 36, 4, "itemIndex" }, { 40, 12, "unknown2" }, { 52, 4, "itemType" } };

const Layout WALL { { 0, 321, "unknown" } };

// The block that static and movable bodies start with; only kept3 differs.
Layout objectBlock(int kept3Size)
{
    // Positions restart at 0 after each sized record: kept4 lies at 0 after optional3, and
    // optional4 at 29, just past kept4's 29 bytes.
    return { { 0, 16, "kept1" }, { 16, 4, "kept2" }, { 20, kept3Size, "kept3" },
        sized(20 + kept3Size, "optional1", Kind::Optional), sized(0, "optional2", Kind::Optional),
        sized(0, "optional3", Kind::Optional), { 0, 29, "kept4" }, sized(29, "optional4", Kind::Optional),
        { 0, 1, "kept5" }, { 1, 1, "objectFlags1" }, { 2, 1, "objectFlags2" }, { 3, 1, "objectFlags3" },
        { 4, 2, "kept6" }, { 6, 1, "objectFlags4" }, { 7, 1, "objectFlags5" }, { 8, 5, "kept7" },
        { 13, 4, "internalIndex" }, { 17, 4, "knownIndex" }, { 21, 4, "kept8" }, { 25, 8, "kept9" },
        { 33, 4, "hitPoints" }, { 37, 8, "kept10" }, { 45, 4, "material" },
        sized(49, "resistances", Kind::Damages) };
}

// Concatenated after objectBlock(13) in one block, so scripts at 0 means right after the
// resistances record.
const Layout MOVABLE_AFTER_RESISTANCES { sized(0, "scripts", Kind::Scripts), { 0, 4, "sound" },
    { 4, 6, "kept11" }, { 10, 1, "itemFlags1" }, { 11, 1, "itemFlags2" }, { 12, 1, "itemFlags3" },
    { 13, 2, "kept12" }, { 15, 4, "weight" }, { 19, 4, "magickalWeight" }, { 23, 4, "worth" },
    { 27, 4, "manaStore" }, { 31, 4, "kept13" }, { 35, 4, "kept14" }, { 39, 4, "kept15" },
    { 43, 4, "magickComplexity" }, { 47, 4, "kept16" }, { 51, 4, "kept17" }, { 55, 4, "effectIndex" },
    { 59, 20, "kept18" }, { 79, 4, "spellsManaStore" } };

const Layout WEAPON_TAIL { { 0, 10, "kept19" }, { 10, 1, "weaponFlags" }, { 11, 3, "kept20" },
    { 14, 4, "kept21" }, { 18, 4, "bonusToHit" }, { 22, 4, "magickalBonusToHit" },
    sized(26, "minimalDamages", Kind::Damages), sized(0, "maximalDamages", Kind::Damages),
    sized(0, "magickalDamages", Kind::Damages), { 0, 4, "speed" }, { 4, 4, "magickalSpeed" },
    { 8, 4, "range" }, { 12, 4, "magickalRange" }, { 16, 4, "minimumStrengthRequired" },
    { 20, 4, "magickalMinimumStrengthRequired" }, { 24, 4, "ammoType" }, { 28, 4, "ammoUsage" },
    { 32, 8, "kept22" }, { 40, 4, "criticalHit" }, { 44, 4, "magickalCriticalHit" },
    { 48, 4, "criticalHitMagickalEfficiency" }, { 52, 4, "criticalMiss" }, { 56, 4, "magickalCriticalMiss" },
    { 60, 14, "kept23" } };

const Layout ARMOR_TAIL { { 0, 14, "kept19" }, { 14, 4, "kept20" }, { 18, 4, "armorClass" },
    { 22, 4, "magickalArmorClass" }, sized(26, "armorResistances", Kind::Damages),
    sized(0, "magickalResistances", Kind::Damages), { 0, 4, "silentMove" }, { 4, 4, "magickalSilentMove" },
    { 8, 10, "kept21" } };

const Layout SCHEMATIC_TAIL { { 0, 14, "kept19" }, { 14, 4, "scrollType" }, { 18, 4, "startingLine" },
    { 22, 4, "endingLine" } };

// The length of the one kept run that ends the other bodies.
int keptTailSize(std::uint32_t itemType)
{
    switch (itemType) {
    case 1:
        return 37;
    case 2:
        return 34;
    case 3:
        return 26;
    case 17:
        return 1;
    case 4:
        return 56;
    case 6:
        return 32;
    case 8:
        return 28;
    case 12:
        return 25;
    default:
        return 24; // food, scroll, key, generic
    }
}

using Values = QHash<QByteArray, std::uint32_t>;

// Keyed by field name; every value named here, and in the header, sits in a 4-byte field. Fields
// not named are written as kept bytes.
const Values SAMPLE_VALUES { { "internalIndex", sample::INTERNAL_INDEX },
    { "knownIndex", std::uint32_t(sample::KNOWN_INDEX) }, { "hitPoints", sample::HIT_POINTS },
    { "material", sample::MATERIAL }, { "sound", sample::SOUND }, { "weight", std::uint32_t(sample::WEIGHT) },
    { "spellsManaStore", sample::SPELLS_MANA_STORE }, { "speed", sample::SPEED },
    { "ammoType", sample::AMMO_TYPE }, { "criticalMiss", sample::CRITICAL_MISS },
    { "magickalSilentMove", sample::MAGICKAL_SILENT_MOVE }, { "scrollType", sample::SCROLL_TYPE },
    { "startingLine", sample::STARTING_LINE }, { "endingLine", sample::ENDING_LINE } };

void presentRecord(ProtoBytes& b, const QByteArray& name)
{
    // optional3 is present with a count of 0, so its record has a header but no data bytes.
    if (name == "optional1")
        b.optional(3, 5);
    else if (name == "optional3")
        b.optional(1, 0);
    else if (name == "optional4")
        b.optional(7, 3);
    else if (name == "resistances")
        b.damages(0x14, { -7, 12 });
    else if (name == "scripts")
        b.scripts({ 1, 33, 35 });
    else if (name == "minimalDamages")
        b.damages(0x5, { 3, 9 }, 8);
    else if (name == "magickalDamages")
        b.damages(0x1F, { 1, 2, 3, 4, 5 });
    else if (name == "armorResistances")
        b.damages(0x1, { 50 });
    else if (name == "magickalResistances")
        b.damages(0x1E, { -1, -2, -3, -4 });
    else
        b.absent(); // optional2, maximalDamages
}

void writeBlock(ProtoBytes& b, const Layout& layout, const Values& values, bool withRecords)
{
    b.beginBlock();
    for (const Entry& entry : layout) {
        b.place(entry.name, entry.position);
        // A sized record is written present or as a single 0 byte, and endRecord then moves the
        // anchor past it.
        if (entry.kind != Kind::Bytes) {
            if (withRecords)
                presentRecord(b, entry.name);
            else
                b.absent();
            b.endRecord();
            continue;
        }
        const auto value = values.constFind(entry.name);
        // Widths other than 4 and 2 get one byte, which suits no value given here; unnamed fields
        // of any width become kept bytes.
        if (value == values.constEnd())
            b.kept(entry.width);
        else if (entry.width == 4)
            b.u32(*value);
        else if (entry.width == 2)
            b.u16(std::uint16_t(*value));
        else
            b.u8(std::uint8_t(*value));
        b.endField();
    }
}

} // namespace

ProtoBytes& ProtoBytes::header(std::uint32_t itemType, std::uint32_t itemIndex)
{
    // The header holds no sized records, so withRecords is false here.
    writeBlock(
        *this, HEADER, { { "signature", 119 }, { "itemIndex", itemIndex }, { "itemType", itemType } }, false);
    return *this;
}

ProtoBytes prototype(std::uint32_t itemType, bool withRecords)
{
    ProtoBytes b;
    b.header(itemType);
    // Types 1 to 3 and 17 count as static, 4 to 14 as movable, 15 and 16 as characters, and 0 as a
    // wall.
    const bool isStatic = itemType >= 1 && (itemType <= 3 || itemType == 17);
    const bool isMovable = itemType >= 4 && itemType <= 14;
    if (itemType == 0)
        writeBlock(b, WALL, {}, withRecords);
    else if (itemType == 15 || itemType == 16)
        b.kept(withRecords ? 895 : 40); // a character body, never interpreted
    else if (isStatic) {
        writeBlock(b, objectBlock(9), SAMPLE_VALUES, withRecords);
        // A static body ends with one kept run whose length depends on the item type.
        writeBlock(b, { { 0, keptTailSize(itemType), "kept11" } }, {}, withRecords);
    } else if (isMovable) {
        writeBlock(b, objectBlock(13) + MOVABLE_AFTER_RESISTANCES, SAMPLE_VALUES, withRecords);
        // Weapons, armour and schematics each get their own tail; other movable types end with one
        // kept run.
        if (itemType == 5)
            writeBlock(b, WEAPON_TAIL, SAMPLE_VALUES, withRecords);
        else if (itemType == 7)
            writeBlock(b, ARMOR_TAIL, SAMPLE_VALUES, withRecords);
        else if (itemType == 13)
            writeBlock(b, SCHEMATIC_TAIL, SAMPLE_VALUES, withRecords);
        else
            writeBlock(b, { { 0, keptTailSize(itemType), "kept19" } }, {}, withRecords);
    }
    return b;
}

QByteArray protoFile(std::uint32_t itemType, bool withRecords)
{
    // Only the bytes are kept; the recorded fields are dropped.
    return prototype(itemType, withRecords).bytes;
}
