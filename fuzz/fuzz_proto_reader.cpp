#include "Proto.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <tuple>

// Any input is refused or loads. A loaded prototype is saved, and what it
// saved loads again whole into the same model, field by field, and saves to
// the same bytes; a prototype that did not run past the end of its bytes
// saves them unchanged.

namespace arcanum {

// Every field of the records, the payload arrays whole: entries past count
// must stay as the reader left them too.
static auto recordFields(const SizedRecord& r)
{
    return std::tie(r.present, r.elementSize, r.count, r.kept1, r.kept2, r.maskLow, r.maskHigh);
}

static bool operator==(const Proto::ScriptArgs& a, const Proto::ScriptArgs& b)
{
    return std::tie(a.flagBits, a.counters, a.scriptIndex) == std::tie(b.flagBits, b.counters, b.scriptIndex);
}

static bool operator==(const Proto::Optional& a, const Proto::Optional& b)
{
    return recordFields(a) == recordFields(b) && a.buffer == b.buffer;
}

static bool operator==(const Proto::Damages& a, const Proto::Damages& b)
{
    return recordFields(a) == recordFields(b) && a.values == b.values;
}

static bool operator==(const Proto::Scripts& a, const Proto::Scripts& b)
{
    return recordFields(a) == recordFields(b) && a.args == b.args;
}

} // namespace arcanum

namespace {

using arcanum::Proto;

template <class Block> auto objectFields(const Block& b)
{
    return std::tie(b.kept1, b.kept2, b.kept3, b.optional1, b.optional2, b.optional3, b.kept4, b.optional4,
        b.kept5, b.objectFlags1, b.objectFlags2, b.objectFlags3, b.kept6, b.objectFlags4, b.objectFlags5,
        b.kept7, b.internalIndex, b.knownIndex, b.kept8, b.kept9, b.hitPoints, b.kept10, b.material,
        b.resistances);
}

auto movableFields(const Proto::MovableData& m)
{
    return std::tuple_cat(objectFields(m),
        std::tie(m.scripts, m.sound, m.kept11, m.itemFlags1, m.itemFlags2, m.itemFlags3, m.kept12, m.weight,
            m.magickalWeight, m.worth, m.manaStore, m.kept13, m.kept14, m.kept15, m.magickComplexity,
            m.kept16, m.kept17, m.effectIndex, m.kept18, m.spellsManaStore));
}

template <class Body, class Fields> bool sameBody(const Proto& a, const Proto& b, Fields fields)
{
    const auto* x = dynamic_cast<const Body*>(a.data.get());
    const auto* y = dynamic_cast<const Body*>(b.data.get());
    return x && y && fields(*x) == fields(*y);
}

bool sameBody(const Proto& a, const Proto& b)
{
    const auto wall = [](const Proto::WallData& x) { return std::tie(x.unknown); };
    const auto staticTail = [](const auto& x) { return std::tuple_cat(objectFields(x), std::tie(x.kept11)); };
    const auto movableTail
        = [](const auto& x) { return std::tuple_cat(movableFields(x), std::tie(x.kept19)); };
    const auto weapon = [](const Proto::WeaponData& x) {
        return std::tuple_cat(movableFields(x),
            std::tie(x.kept19, x.weaponFlags, x.kept20, x.kept21, x.bonusToHit, x.magickalBonusToHit,
                x.minimalDamages, x.maximalDamages, x.magickalDamages, x.speed, x.magickalSpeed, x.range,
                x.magickalRange, x.minimumStrengthRequired, x.magickalMinimumStrengthRequired, x.ammoType,
                x.ammoUsage, x.kept22, x.criticalHit, x.magickalCriticalHit, x.criticalHitMagickalEfficiency,
                x.criticalMiss, x.magickalCriticalMiss, x.kept23));
    };
    const auto armor = [](const Proto::ArmorData& x) {
        return std::tuple_cat(movableFields(x),
            std::tie(x.kept19, x.kept20, x.armorClass, x.magickalArmorClass, x.armorResistances,
                x.magickalResistances, x.silentMove, x.magickalSilentMove, x.kept21));
    };
    const auto schematic = [](const Proto::SchematicData& x) {
        return std::tuple_cat(
            movableFields(x), std::tie(x.kept19, x.scrollType, x.startingLine, x.endingLine));
    };
    const auto nothing = [](const Proto::Data&) { return std::tuple<>(); };

    switch (a.itemType) {
    case Proto::ITEM_WALL:
        return sameBody<Proto::WallData>(a, b, wall);
    case Proto::ITEM_PORTAL:
        return sameBody<Proto::PortalData>(a, b, staticTail);
    case Proto::ITEM_CONTAINER:
        return sameBody<Proto::ContainerData>(a, b, staticTail);
    case Proto::ITEM_SCENERY:
        return sameBody<Proto::SceneryData>(a, b, staticTail);
    case Proto::ITEM_TRAP:
        return sameBody<Proto::TrapData>(a, b, staticTail);
    case Proto::ITEM_PROJECTILE:
        return sameBody<Proto::ProjectileData>(a, b, movableTail);
    case Proto::ITEM_WEAPON:
        return sameBody<Proto::WeaponData>(a, b, weapon);
    case Proto::ITEM_AMMO:
        return sameBody<Proto::AmmoData>(a, b, movableTail);
    case Proto::ITEM_ARMOR:
        return sameBody<Proto::ArmorData>(a, b, armor);
    case Proto::ITEM_GOLD:
        return sameBody<Proto::GoldData>(a, b, movableTail);
    case Proto::ITEM_FOOD:
        return sameBody<Proto::FoodData>(a, b, movableTail);
    case Proto::ITEM_SCROLL:
        return sameBody<Proto::ScrollData>(a, b, movableTail);
    case Proto::ITEM_KEY:
        return sameBody<Proto::KeyData>(a, b, movableTail);
    case Proto::ITEM_KEYRING:
        return sameBody<Proto::KeyringData>(a, b, movableTail);
    case Proto::ITEM_SCHEMATIC:
        return sameBody<Proto::SchematicData>(a, b, schematic);
    case Proto::ITEM_GENERIC:
        return sameBody<Proto::GenericData>(a, b, movableTail);
    case Proto::ITEM_PC:
        return sameBody<Proto::PCData>(a, b, nothing);
    case Proto::ITEM_NPC:
        return sameBody<Proto::NPCData>(a, b, nothing);
    }
    return false;
}

bool sameModel(const Proto& a, const Proto& b)
{
    return std::tie(a.unknown0, a.unknown1, a.itemIndex, a.unknown2, a.itemType, a.fileName, a.trailing)
        == std::tie(b.unknown0, b.unknown1, b.itemIndex, b.unknown2, b.itemType, b.fileName, b.trailing)
        && a.isLoaded() && b.isLoaded() && sameBody(a, b);
}

// The file the model writes; aborts when a loaded model cannot write itself.
std::string saved(const Proto& proto)
{
    arcanum::obytestream out;
    if (proto.write(out) == 0)
        std::abort();
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ostringstream log;
    Proto proto;
    proto.diagnostics = &log;
    arcanum::ibytestream in(input);
    std::string diagnostic;
    if (proto.read(in, "fuzz.pro", &diagnostic) == 0) {
        // A refused file leaves no body behind.
        if (proto.isLoaded() || diagnostic.empty())
            std::abort();
        return 0;
    }
    // Only a file that ends early says anything when it loads.
    if (diagnostic.empty() == in.ranShort())
        std::abort();
    const std::string first = saved(proto);
    if (!in.ranShort() && first != input)
        std::abort();

    Proto again;
    again.diagnostics = &log;
    arcanum::ibytestream reread(first);
    if (again.read(reread, "fuzz.pro", &diagnostic) == 0 || !diagnostic.empty() || reread.ranShort())
        std::abort();
    if (!sameModel(proto, again) || saved(again) != first)
        std::abort();
    return 0;
}
