#pragma once

// The nested class arcanum::Proto::ArtIndex; include it after Proto.h.

#include "Proto.h"

#include <array>
#include <cstdint>

namespace arcanum {

// Indexed by WeaponType and ClothType: the key bits of an item art number for
// each kind, and the base number of its images.
extern const std::array<std::uint32_t, Proto::WEAPON_TYPE_COUNT> protoArtWeapon;
extern const std::array<std::uint32_t, Proto::WEAPON_TYPE_COUNT> protoArtWeaponBase;
extern const std::array<std::uint32_t, Proto::CLOTH_TYPE_COUNT> protoArtCloth;
extern const std::array<std::uint32_t, Proto::CLOTH_TYPE_COUNT> protoArtClothBase;

// An item's 32-bit art number split into the parts that identify its art.
struct Proto::ArtIndex {
    ArtIndex() = default;
    ArtIndex(std::uint32_t art, ItemType type)
        : art(art)
        , itemType(type)
    {
    }

    // Fills the parts from art and itemType.
    void decode();
    // Puts imageOffset and palette back into art; every other bit stays as it
    // was, and a number that is no item art is left alone.
    void encode();

    static constexpr std::uint32_t ITEM_ART_MASK = 0xFE000000;
    static constexpr std::uint32_t ITEM_ART = 0x60000000;
    static constexpr std::uint32_t KIND_MASK = 0x1CFCF;
    static constexpr int PALETTE_SHIFT = 4;
    static constexpr std::uint32_t PALETTE_MASK = 0x3;
    static constexpr int IMAGE_OFFSET_SHIFT = 17;
    static constexpr std::uint32_t IMAGE_OFFSET_MASK = 0xFF;

    std::uint32_t art = 0;
    ItemType itemType = ITEM_WALL;
    bool hasArt = false;
    bool isItemArt = false;
    std::uint32_t weaponIndex = 0;
    std::uint32_t clothIndex = 0;
    std::uint32_t imageBase = 0;
    std::uint32_t imageOffset = 0;
    std::uint32_t palette = 0;
};

} // namespace arcanum
