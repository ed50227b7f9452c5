#pragma once

#include "ByteStream.h"
#include "WholeFile.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace arcanum {

// One object prototype (.pro file): the 56-byte header, the body object of its
// item type, the bytes that follow the body's layout, and the path it was
// loaded from. Failures are reported as one line on the diagnostics stream
// (standard output unless a caller redirects it) and by a result of 0; the
// caller that asks is handed the line too, as a Diagnostic.
class Proto {
public:
    enum ItemType : std::uint32_t {
        ITEM_WALL,
        ITEM_PORTAL,
        ITEM_CONTAINER,
        ITEM_SCENERY,
        ITEM_PROJECTILE,
        ITEM_WEAPON,
        ITEM_AMMO,
        ITEM_ARMOR,
        ITEM_GOLD,
        ITEM_FOOD,
        ITEM_SCROLL,
        ITEM_KEY,
        ITEM_KEYRING,
        ITEM_SCHEMATIC,
        ITEM_GENERIC,
        ITEM_PC,
        ITEM_NPC,
        ITEM_TRAP,
    };
    // The bit numbers of the Scripts mask, below SCRIPT_POINT_COUNT.
    enum ScriptPoint : std::uint32_t { SCRIPT_POINT_COUNT = 36 };
    // The bit numbers of a Damages mask, below DAMAGE_TYPE_COUNT, read as damages
    // or as resistances.
    enum DamageType : std::uint32_t { DAMAGE_TYPE_COUNT = 5 };
    enum ResistanceType : std::uint32_t { RESISTANCE_TYPE_COUNT = 5 };
    enum SocialClass : std::uint32_t { SOCIAL_CLASS_COUNT = 11 };
    enum MaterialType : std::uint32_t { MATERIAL_TYPE_COUNT = 15 };
    enum ScrollType : std::uint32_t { SCROLL_TYPE_COUNT = 6 };
    enum ClothType : std::uint32_t { CLOTH_TYPE_COUNT = 14 };
    enum WeaponType : std::uint32_t { WEAPON_TYPE_COUNT = 10 };
    enum AmmoType : std::uint32_t { AMMO_ARROW, AMMO_BULLET, AMMO_BATTERY, AMMO_FUEL, AMMO_NONE = 10000 };
    enum CriticalHit : std::uint32_t { CRITICAL_HIT_COUNT = 5 };
    enum CriticalMiss : std::uint32_t { CRITICAL_MISS_COUNT = 9 };

    static constexpr std::uint32_t PROTO_SIGNATURE = 119;
    static constexpr std::size_t PROTO_HEADER_SIZE = 56;

    // Sized records (ProtoRecords.h).
    struct ScriptArgs;
    struct Optional;
    struct Damages;
    struct Scripts;
    // An art number split into its parts (ProtoArtIndex.h).
    struct ArtIndex;
    // Body classes, one per item type (ProtoData.h).
    class Data;
    class WallData;
    class StaticData;
    class PortalData;
    class ContainerData;
    class SceneryData;
    class TrapData;
    class MovableData;
    class ProjectileData;
    class WeaponData;
    class AmmoData;
    class ArmorData;
    class GoldData;
    class FoodData;
    class ScrollData;
    class KeyData;
    class KeyringData;
    class SchematicData;
    class GenericData;
    class PCData;
    class NPCData;

    Proto();
    ~Proto();
    Proto(const Proto&) = delete;
    Proto& operator=(const Proto&) = delete;

    // 1 on success, 0 on failure; replaces the whole content either way. A
    // file that ends before its layout does still loads, its missing fields
    // at zero, with a diagnostic line that says so. The line written, if any,
    // also goes to diagnostic (when given), which is empty otherwise.
    int load(const std::string& path, Diagnostic* diagnostic = nullptr);
    // The same from bytes already in memory; name becomes fileName.
    int read(ibytestream& in, const std::string& name, Diagnostic* diagnostic = nullptr);
    // Builds the whole file first, then replaces the old one through a
    // temporary file, so a failed save leaves it as it was. 1 on success, 0
    // on failure, with the diagnostic line as for load; fileName is kept.
    int save(const std::string& path, Diagnostic* diagnostic = nullptr);
    // The same, held back without the user's consent when the loaded file
    // changed on disk since it was loaded or saved, or can only be written
    // in place; the line is then handed to the caller, not written. A copy
    // saved elsewhere leaves what is known of the loaded file as it was.
    SaveStatus save(const std::string& path, SaveConsent consent, Diagnostic* diagnostic);
    // What is known of the file read or last written, for the question a
    // save of it would ask.
    const FileStamp& fileStamp() const { return onDisk; }
    // The whole file into memory; 0 when there is no body or a record cannot
    // be written consistently.
    int write(obytestream& out) const;

    void clear();
    bool isLoaded() const { return !fileName.empty() && data != nullptr; }

    // Calls visit with a null pointer to the body class of the item type, so
    // that code written once for every body class runs for the right one;
    // false, without a call, for a type that has no body class.
    template <class Visit> static bool withBodyClass(ItemType type, Visit&& visit);

    WallData* asWall() const;
    StaticData* asStatic() const;
    MovableData* asMovable() const;
    WeaponData* asWeapon() const;
    ArmorData* asArmor() const;
    ScrollData* asScroll() const;
    SchematicData* asSchematic() const;

    // Fixed English names of the enumeration values; an empty text for a
    // value outside the enumeration.
    static std::string itemTypeToString(ItemType type);
    static std::string scriptPointToString(ScriptPoint point);
    static std::string damageTypeToString(DamageType type);
    static std::string resistanceTypeToString(ResistanceType type);
    static std::string socialClassToString(SocialClass socialClass);
    static std::string materialTypeToString(MaterialType material);
    static std::string scrollTypeToString(ScrollType type);
    static std::string clothTypeToString(ClothType type);
    static std::string weaponTypeToString(WeaponType type);
    static std::string ammoTypeToString(AmmoType type);
    static std::string criticalHitToString(CriticalHit hit);
    static std::string criticalMissToString(CriticalMiss miss);

    std::uint16_t unknown0 = 0;
    std::array<std::uint8_t, 30> unknown1 {};
    std::uint32_t itemIndex = 0;
    std::array<std::uint8_t, 12> unknown2 {};
    ItemType itemType = ITEM_WALL;
    std::unique_ptr<Data> data;
    std::string fileName;
    // Whatever the file holds after the end of the body's layout (for PC and
    // NPC prototypes, the whole body), written back unchanged.
    std::vector<std::uint8_t> trailing;
    // Where the diagnostic lines go.
    std::ostream* diagnostics;

private:
    static std::unique_ptr<Data> createBody(ItemType type);
    // Reads the file into the model; said, which names it, gets the line
    // saying why it was refused or what it lacks.
    int parse(ibytestream& in, const std::string& name, Diagnostic& said);
    // Builds the file's bytes and saves them; said, which names the file,
    // gets the line saying why they were not.
    SaveStatus writeFile(SaveConsent consent, Diagnostic& said);
    // The loaded file as it was read or last saved.
    FileStamp onDisk;
};

} // namespace arcanum

// Every user of the model reaches the fields of its records and bodies.
#include "ProtoData.h"
#include "ProtoRecords.h"
