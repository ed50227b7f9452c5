#include "ProtoBytes.h"

ProtoBytes& ProtoBytes::u8(std::uint8_t value)
{
    bytes.append(char(value));
    return *this;
}

ProtoBytes& ProtoBytes::u16(std::uint16_t value)
{
    return u8(value & 0xFF).u8(value >> 8);
}

ProtoBytes& ProtoBytes::u32(std::uint32_t value)
{
    return u16(value & 0xFFFF).u16(value >> 16);
}

ProtoBytes& ProtoBytes::kept(int length)
{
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
    u8(1).u32(elementSize).u32(count).kept(4);
    kept(int(elementSize * count));
    return kept(4).u32(0xA5A5A5A5).u32(0x5A5A5A5A);
}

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
    std::uint64_t mask = 0;
    for (int point : points)
        mask |= std::uint64_t(1) << point;
    u8(1).u32(12).u32(std::uint32_t(points.size())).kept(4);
    for (int point : points)
        u32(0x80000001u + std::uint32_t(point)).kept(4).u32(500 + std::uint32_t(point));
    return kept(4).u32(std::uint32_t(mask)).u32(std::uint32_t(mask >> 32));
}

ProtoBytes& ProtoBytes::header(std::uint32_t itemType, std::uint32_t itemIndex)
{
    return u32(119).kept(2).kept(30).u32(itemIndex).kept(12).u32(itemType);
}

namespace {

void objectBlock(ProtoBytes& b, int kept3Size, bool withRecords)
{
    b.kept(16 + 4 + kept3Size);
    if (withRecords)
        b.optional(3, 5).absent().optional(1, 0).kept(29).optional(7, 3);
    else
        b.absent().absent().absent().kept(29).absent();
    b.kept(13).u32(sample::INTERNAL_INDEX).u32(std::uint32_t(sample::KNOWN_INDEX)).kept(12);
    b.u32(sample::HIT_POINTS).kept(8).u32(sample::MATERIAL);
    if (withRecords)
        b.damages(0x14, { -7, 12 });
    else
        b.absent();
}

void movableBlock(ProtoBytes& b, bool withRecords)
{
    objectBlock(b, 13, withRecords);
    if (withRecords)
        b.scripts({ 1, 33, 35 });
    else
        b.absent();
    b.u32(sample::SOUND).kept(6 + 3 + 2).u32(std::uint32_t(sample::WEIGHT)).kept(3 * 4 + 12 + 4 + 8 + 4 + 20);
    b.u32(sample::SPELLS_MANA_STORE);
}

void weaponTail(ProtoBytes& b, bool withRecords)
{
    b.kept(10 + 1 + 3 + 4 + 4 + 4);
    if (withRecords)
        b.damages(0x5, { 3, 9 }, 8).absent().damages(0x1F, { 1, 2, 3, 4, 5 });
    else
        b.absent().absent().absent();
    b.u32(sample::SPEED).kept(5 * 4).u32(sample::AMMO_TYPE).kept(4 + 8 + 4 + 4 + 4);
    b.u32(sample::CRITICAL_MISS).kept(4 + 14);
}

void armorTail(ProtoBytes& b, bool withRecords)
{
    b.kept(14 + 4 + 4 + 4);
    if (withRecords)
        b.damages(0x1, { 50 }).damages(0x1E, { -1, -2, -3, -4 });
    else
        b.absent().absent();
    b.kept(4).u32(sample::MAGICKAL_SILENT_MOVE).kept(10);
}

int simpleTailSize(std::uint32_t itemType)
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

} // namespace

QByteArray protoFile(std::uint32_t itemType, bool withRecords)
{
    ProtoBytes b;
    b.header(itemType);
    const bool isStatic = itemType >= 1 && (itemType <= 3 || itemType == 17);
    const bool isMovable = itemType >= 4 && itemType <= 14;
    if (itemType == 0)
        b.kept(321);
    else if (itemType == 15 || itemType == 16)
        b.kept(withRecords ? 895 : 40); // a character body, never interpreted
    else if (isStatic) {
        objectBlock(b, 9, withRecords);
        b.kept(simpleTailSize(itemType));
    } else if (isMovable) {
        movableBlock(b, withRecords);
        if (itemType == 5)
            weaponTail(b, withRecords);
        else if (itemType == 7)
            armorTail(b, withRecords);
        else if (itemType == 13)
            b.kept(14).u32(4).u32(7).u32(sample::ENDING_LINE);
        else
            b.kept(simpleTailSize(itemType));
    }
    return b.bytes;
}
