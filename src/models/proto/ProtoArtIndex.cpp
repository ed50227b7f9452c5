/*
 * Splits an item's 32-bit art number into its weapon or cloth kind, image base, palette and image
 * offset, and writes the last two back. decode matches the kind bits against the weapon or cloth
 * key tables for those two item types and gives every other type a fixed base. encode rewrites
 * only the palette and offset bits.
 */
#include "ProtoArtIndex.h"

#include <algorithm>

namespace arcanum {

// Entries at the same position belong together: weapon key 0x80 sits at index 1, and its base is
// 40.
const std::array<std::uint32_t, Proto::WEAPON_TYPE_COUNT> protoArtWeapon { 0x40, 0x80, 0xC0, 0x100, 0x140,
    0x180, 0x1C0, 0x200, 0x280, 0x340 };
const std::array<std::uint32_t, Proto::WEAPON_TYPE_COUNT> protoArtWeaponBase { 20, 40, 60, 80, 100, 120, 140,
    160, 200, 260 };
const std::array<std::uint32_t, Proto::CLOTH_TYPE_COUNT> protoArtCloth { 0x42, 0x82, 0xC2, 0x102, 0x142,
    0x182, 0x1C2, 0x202, 0x4002, 0x8002, 0xC002, 0x10002, 0x14002, 0x18002 };
const std::array<std::uint32_t, Proto::CLOTH_TYPE_COUNT> protoArtClothBase { 2020, 2040, 2060, 2080, 2100,
    2120, 2140, 2160, 2300, 2400, 2500, 2600, 2700, 2800 };

namespace {

// The first kind whose key matches gives its index and base number; with no
// match both stay as they were.
template <std::size_t N>
void findKind(std::uint32_t key, const std::array<std::uint32_t, N>& keys,
    const std::array<std::uint32_t, N>& bases, std::uint32_t& index, std::uint32_t& base)
{
    const auto found = std::find(keys.begin(), keys.end(), key);
    if (found == keys.end())
        return;
    index = std::uint32_t(found - keys.begin());
    base = bases[index];
}

std::uint32_t simpleImageBase(Proto::ItemType type)
{
    switch (type) {
    case Proto::ITEM_AMMO:
        return 1000;
    case Proto::ITEM_GOLD:
        return 3000;
    case Proto::ITEM_FOOD:
        return 4000;
    case Proto::ITEM_SCROLL:
        return 5000;
    case Proto::ITEM_KEY:
        return 6000;
    case Proto::ITEM_KEYRING:
        return 7000;
    case Proto::ITEM_SCHEMATIC:
        return 8000;
    case Proto::ITEM_GENERIC:
        return 9000;
    default:
        // Every item type not listed, walls and characters included, gets this base.
        return 8888;
    }
}

} // namespace

void Proto::ArtIndex::decode()
{
    hasArt = art != 0;
    // With art 0, every part other than hasArt keeps whatever it held before.
    if (!hasArt)
        return;
    isItemArt = (art & ITEM_ART_MASK) == ITEM_ART;
    if (!isItemArt) {
        weaponIndex = clothIndex = imageBase = imageOffset = palette = 0;
        return;
    }
    // KIND_MASK leaves out the palette bits 4 and 5 and the offset bits from 17 up. So for a
    // weapon with art 0x60020090 the key is 0x80, giving weapon index 1, base 40, palette 1 and
    // image offset 1.
    const std::uint32_t key = art & KIND_MASK;
    if (itemType == ITEM_WEAPON)
        findKind(key, protoArtWeapon, protoArtWeaponBase, weaponIndex, imageBase);
    else if (itemType == ITEM_ARMOR)
        findKind(key, protoArtCloth, protoArtClothBase, clothIndex, imageBase);
    else
        imageBase = simpleImageBase(itemType);
    palette = (art >> PALETTE_SHIFT) & PALETTE_MASK;
    imageOffset = (art >> IMAGE_OFFSET_SHIFT) & IMAGE_OFFSET_MASK;
}

void Proto::ArtIndex::encode()
{
    if ((art & ITEM_ART_MASK) != ITEM_ART)
        return;
    // An offset above 255 is clamped to 255, while a palette above 3 keeps only its low two bits,
    // so 5 becomes 1.
    art &= ~((IMAGE_OFFSET_MASK << IMAGE_OFFSET_SHIFT) | (PALETTE_MASK << PALETTE_SHIFT));
    art |= (std::min(imageOffset, IMAGE_OFFSET_MASK) << IMAGE_OFFSET_SHIFT)
        | ((palette & PALETTE_MASK) << PALETTE_SHIFT);
}

} // namespace arcanum
