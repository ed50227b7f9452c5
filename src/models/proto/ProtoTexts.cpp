/*
 * Turns the values of Proto's enumerations into display names. Each enumeration has its own table
 * of C strings indexed by the value, and a compile-time check ties each table's length to the
 * matching count constant in Proto. Every public function hands its value to one bounds-checking
 * lookup. The ammunition function is the only one that answers a value itself, AMMO_NONE, before
 * it reaches its table.
 */
#include "Proto.h"

#include <iterator>

// The enumeration texts, exactly as the game's tools name the values. A value
// outside a table gives an empty text rather than a read past its end.
namespace arcanum {

namespace {

// Entry n is the name of item type n, so the order must follow ItemType; the check below makes
// Trap the last value this table covers.
constexpr const char* ITEM_TYPE_TEXTS[] = {
    "Wall",
    "Portal",
    "Container",
    "Scenery",
    "Projectile",
    "Weapon",
    "Ammo",
    "Armor",
    "Gold",
    "Food",
    "Scroll",
    "Key",
    "Keyring",
    "Schematic",
    "Generic",
    "PC",
    "NPC",
    "Trap",
};

// Indexed by ScriptPoint value. Its length equals SCRIPT_POINT_COUNT, the same count that sizes
// the script slots of a Scripts record, so every point such a record can hold has a name here.
constexpr const char* SCRIPT_POINT_TEXTS[] = {
    "Examine",
    "Use",
    "Destroy",
    "Unlock",
    "Get",
    "Drop",
    "Throw",
    "Hit",
    "Miss",
    "Dialog",
    "First heartbeat",
    "Catching thieving PC",
    "Dying",
    "Enter combat",
    "Exit combat",
    "Start combat",
    "End combat",
    "Buy object",
    "Resurrect",
    "Heartbeat",
    "Leader killing",
    "Insert item",
    "Will kill on sight",
    "Taking damage",
    "Wield on",
    "Wield off",
    "Critter hits",
    "New sector",
    "Remove item",
    "Leader sleeping",
    "Bust",
    "Dialog override",
    "Transfer",
    "Caught thief",
    "Critical hit",
    "Critical miss",
};

constexpr const char* DAMAGE_TYPE_TEXTS[] = {
    "Normal",
    "Poison",
    "Electical",
    "Fire",
    "Fatigue",
};

constexpr const char* RESISTANCE_TYPE_TEXTS[] = {
    "Damage",
    "Fire",
    "Electical",
    "Poison",
    "Magic",
};

constexpr const char* SOCIAL_CLASS_TEXTS[] = {
    "Noble",
    "Priest",
    "Mage",
    "Technologist",
    "Shopkeeper",
    "Guard",
    "Townsman",
    "Villager",
    "Beggar",
    "Thief",
    "Bandit",
};

// The placeholder entries keep every position filled, so material n still finds entry n when the
// values between the named ones have no known name.
constexpr const char* MATERIAL_TYPE_TEXTS[] = {
    "Unknown 0",
    "Unknown 1",
    "Wood",
    "Unknown 3",
    "Flesh",
    "Metal",
    "Unknown 6",
    "Leather",
    "Unknown 8",
    "Paper",
    "Unknown 10",
    "Unknown 11",
    "Unknown 12",
    "Unknown 13",
    "Unknown 14",
};

constexpr const char* SCROLL_TYPE_TEXTS[] = {
    "Book",
    "Note",
    "Newspaper",
    "Telegram",
    "Image",
    "Schema",
};

constexpr const char* CLOTH_TYPE_TEXTS[] = {
    "Wool",
    "Leather",
    "Chainmail",
    "Machined",
    "Robe",
    "Plate",
    "Horror",
    "Suit",
    "Shield",
    "Helm",
    "Gloves",
    "Boots",
    "Ring",
    "Locket",
};

constexpr const char* WEAPON_TYPE_TEXTS[] = {
    "Boomerang",
    "Knife",
    "Sword",
    "Axe",
    "Mace",
    "Pistol",
    "TH Sword",
    "Bow",
    "Rifle",
    "Staff",
};

// Covers values 0 through AMMO_FUEL only; ammoTypeToString answers AMMO_NONE before this table is
// consulted.
constexpr const char* AMMO_TYPE_TEXTS[] = {
    "Arrow",
    "Bullet",
    "Battery",
    "Fuel",
};

constexpr const char* CRITICAL_HIT_TEXTS[] = {
    "Cutting",
    "Crushing",
    "Impaling",
    "Electrical",
    "Fire",
};

constexpr const char* CRITICAL_MISS_TEXTS[] = {
    "Blade",
    "Bludgeon",
    "Handled",
    "Gun",
    "Bow",
    "Barehand",
    "Explosive",
    "Fire",
    "Electricity",
};

// A table that falls out of step with its enumeration's count stops the build, instead of leaving
// a value without a name or a name without a value.
static_assert(std::size(ITEM_TYPE_TEXTS) == Proto::ITEM_TRAP + 1);
static_assert(std::size(SCRIPT_POINT_TEXTS) == Proto::SCRIPT_POINT_COUNT);
static_assert(std::size(DAMAGE_TYPE_TEXTS) == Proto::DAMAGE_TYPE_COUNT);
static_assert(std::size(RESISTANCE_TYPE_TEXTS) == Proto::RESISTANCE_TYPE_COUNT);
static_assert(std::size(SOCIAL_CLASS_TEXTS) == Proto::SOCIAL_CLASS_COUNT);
static_assert(std::size(MATERIAL_TYPE_TEXTS) == Proto::MATERIAL_TYPE_COUNT);
static_assert(std::size(SCROLL_TYPE_TEXTS) == Proto::SCROLL_TYPE_COUNT);
static_assert(std::size(CLOTH_TYPE_TEXTS) == Proto::CLOTH_TYPE_COUNT);
static_assert(std::size(WEAPON_TYPE_TEXTS) == Proto::WEAPON_TYPE_COUNT);
static_assert(std::size(AMMO_TYPE_TEXTS) == Proto::AMMO_FUEL + 1);
static_assert(std::size(CRITICAL_HIT_TEXTS) == Proto::CRITICAL_HIT_COUNT);
static_assert(std::size(CRITICAL_MISS_TEXTS) == Proto::CRITICAL_MISS_COUNT);

// N is deduced from the array itself, so the bound can never drift from the table. The value is
// taken as unsigned: with 18 item types, 18 yields an empty text, and a negative value converts to
// a large unsigned number and yields an empty text too.
template <std::size_t N> std::string textAt(const char* const (&texts)[N], std::uint32_t value)
{
    return value < N ? texts[value] : std::string();
}

} // namespace

std::string Proto::itemTypeToString(ItemType type)
{
    return textAt(ITEM_TYPE_TEXTS, type);
}

std::string Proto::scriptPointToString(ScriptPoint point)
{
    return textAt(SCRIPT_POINT_TEXTS, point);
}

std::string Proto::damageTypeToString(DamageType type)
{
    return textAt(DAMAGE_TYPE_TEXTS, type);
}

std::string Proto::resistanceTypeToString(ResistanceType type)
{
    return textAt(RESISTANCE_TYPE_TEXTS, type);
}

std::string Proto::socialClassToString(SocialClass socialClass)
{
    return textAt(SOCIAL_CLASS_TEXTS, socialClass);
}

std::string Proto::materialTypeToString(MaterialType material)
{
    return textAt(MATERIAL_TYPE_TEXTS, material);
}

std::string Proto::scrollTypeToString(ScrollType type)
{
    return textAt(SCROLL_TYPE_TEXTS, type);
}

std::string Proto::clothTypeToString(ClothType type)
{
    return textAt(CLOTH_TYPE_TEXTS, type);
}

std::string Proto::weaponTypeToString(WeaponType type)
{
    return textAt(WEAPON_TYPE_TEXTS, type);
}

std::string Proto::ammoTypeToString(AmmoType type)
{
    // AMMO_NONE has no place in AMMO_TYPE_TEXTS, so it is named here; every other value goes
    // through the table.
    if (type == AMMO_NONE)
        return "None";
    return textAt(AMMO_TYPE_TEXTS, type);
}

std::string Proto::criticalHitToString(CriticalHit hit)
{
    return textAt(CRITICAL_HIT_TEXTS, hit);
}

std::string Proto::criticalMissToString(CriticalMiss miss)
{
    return textAt(CRITICAL_MISS_TEXTS, miss);
}

} // namespace arcanum
