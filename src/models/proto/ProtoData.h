#pragma once

// The nested classes of arcanum::Proto for the body classes; Proto.h includes this
// file after the class, so include Proto.h rather than this file.

#include "ProtoRecords.h"

#include <array>
#include <cstdint>

// The body classes of a prototype, one per item type. Each reads and writes
// its fields in file order, its base class's block first; runs of bytes the
// editor does not interpret are kept as they were read. A new body is all
// zeros with every sized record absent, so a file that ends early leaves the
// fields past its end at zero.
namespace arcanum {

class Proto::Data {
public:
    Data() = default;
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    virtual ~Data() = default;

    // Both return 1, or 0 when the stream refused a record.
    virtual int read(ibytestream& in) = 0;
    virtual int write(obytestream& out) const = 0;
};

template <class Stream> int streamResult(const Stream& stream)
{
    return stream.refused() ? 0 : 1;
}

// A body read and written through the one list of its fields in file order,
// Body::transfer(self, stream), so that both directions (and anything else
// that walks the fields) see the same layout.
template <class Body, class Base> class TransferredBody : public Base {
public:
    int read(ibytestream& in) override
    {
        Body::transfer(static_cast<Body&>(*this), in);
        return streamResult(in);
    }
    int write(obytestream& out) const override
    {
        Body::transfer(static_cast<const Body&>(*this), out);
        return streamResult(out);
    }
};

// A body that is its base class's block followed by a tail, which
// Derived::transferTail lists.
template <class Derived, class Base> class WithTail : public TransferredBody<Derived, Base> {
public:
    template <class Self, class Stream> static void transfer(Self& self, Stream& stream)
    {
        Base::transfer(self, stream);
        Derived::transferTail(self, stream);
    }
};

class Proto::WallData : public TransferredBody<WallData, Data> {
public:
    std::array<std::uint8_t, 321> unknown {};

    template <class Self, class Stream> static void transfer(Self& self, Stream& stream)
    {
        stream.io(self.unknown);
    }
};

// The fields that static and movable objects share; only the length of kept3
// differs between the two.
template <std::size_t Kept3Size> struct ObjectBlock {
    std::array<std::uint8_t, 16> kept1 {};
    std::array<std::uint8_t, 4> kept2 {};
    std::array<std::uint8_t, Kept3Size> kept3 {};
    Proto::Optional optional1;
    Proto::Optional optional2;
    Proto::Optional optional3;
    std::array<std::uint8_t, 29> kept4 {};
    Proto::Optional optional4;
    std::uint8_t kept5 = 0;
    std::uint8_t objectFlags1 = 0; // bit 2 flat, 4 see through, 5 shoot through
    std::uint8_t objectFlags2 = 0; // bit 2 no block, 3 click through
    std::uint8_t objectFlags3 = 0; // bit 4 don't light, 6 invulnerable
    std::array<std::uint8_t, 2> kept6 {};
    std::uint8_t objectFlags4 = 0; // bit 7 illusion
    std::uint8_t objectFlags5 = 0; // bit 0 stoned
    std::array<std::uint8_t, 5> kept7 {};
    std::int32_t internalIndex = 0;
    std::int32_t knownIndex = 0;
    std::array<std::uint8_t, 4> kept8 {};
    std::array<std::uint8_t, 8> kept9 {};
    std::int32_t hitPoints = 0;
    std::array<std::uint8_t, 8> kept10 {};
    Proto::MaterialType material {};
    Proto::Damages resistances;

    template <class Self, class Stream> static void transfer(Self& self, Stream& stream)
    {
        stream.io(self.kept1, self.kept2, self.kept3, self.optional1, self.optional2, self.optional3,
            self.kept4, self.optional4, self.kept5, self.objectFlags1, self.objectFlags2, self.objectFlags3,
            self.kept6, self.objectFlags4, self.objectFlags5, self.kept7, self.internalIndex, self.knownIndex,
            self.kept8, self.kept9, self.hitPoints, self.kept10, self.material, self.resistances);
    }
};

class Proto::StaticData : public TransferredBody<StaticData, Data>, public ObjectBlock<9> { };

// A static object whose own tail is one kept run.
template <std::size_t TailSize>
class StaticWithKeptTail : public WithTail<StaticWithKeptTail<TailSize>, Proto::StaticData> {
public:
    std::array<std::uint8_t, TailSize> kept11 {};

    template <class Self, class Stream> static void transferTail(Self& self, Stream& stream)
    {
        stream.io(self.kept11);
    }
};

class Proto::PortalData : public StaticWithKeptTail<37> { };
class Proto::ContainerData : public StaticWithKeptTail<34> { };
class Proto::SceneryData : public StaticWithKeptTail<26> { };
class Proto::TrapData : public StaticWithKeptTail<1> { };

class Proto::MovableData : public TransferredBody<MovableData, Data>, public ObjectBlock<13> {
public:
    Scripts scripts;
    std::int32_t sound = 0;
    std::array<std::uint8_t, 6> kept11 {};
    // bit 0 identified, 1 unsellable, 2 is magickal, 3 transfer light,
    // 4 no display, 5 no drop, 6 hexed, 7 can use box
    std::uint8_t itemFlags1 = 0;
    std::uint8_t itemFlags2 = 0; // bit 0 needs target, 5 persistent, 7 stolen
    std::uint8_t itemFlags3 = 0; // bit 1 no decay, 2 uber, 3 no NPC pickup
    std::array<std::uint8_t, 2> kept12 {};
    std::int32_t weight = 0;
    std::int32_t magickalWeight = 0;
    std::int32_t worth = 0;
    std::int32_t manaStore = 0;
    std::array<std::uint8_t, 4> kept13 {};
    std::array<std::uint8_t, 4> kept14 {};
    std::array<std::uint8_t, 4> kept15 {};
    std::int32_t magickComplexity = 0;
    std::array<std::uint8_t, 4> kept16 {};
    std::array<std::uint8_t, 4> kept17 {};
    std::int32_t effectIndex = 0;
    std::array<std::uint8_t, 20> kept18 {};
    std::int32_t spellsManaStore = 0;

    template <class Self, class Stream> static void transfer(Self& self, Stream& stream)
    {
        ObjectBlock<13>::transfer(self, stream);
        stream.io(self.scripts, self.sound, self.kept11, self.itemFlags1, self.itemFlags2, self.itemFlags3,
            self.kept12, self.weight, self.magickalWeight, self.worth, self.manaStore, self.kept13,
            self.kept14, self.kept15, self.magickComplexity, self.kept16, self.kept17, self.effectIndex,
            self.kept18, self.spellsManaStore);
    }
};

// A movable object whose own tail is one kept run.
template <std::size_t TailSize>
class MovableWithKeptTail : public WithTail<MovableWithKeptTail<TailSize>, Proto::MovableData> {
public:
    std::array<std::uint8_t, TailSize> kept19 {};

    template <class Self, class Stream> static void transferTail(Self& self, Stream& stream)
    {
        stream.io(self.kept19);
    }
};

class Proto::ProjectileData : public MovableWithKeptTail<56> { };
class Proto::AmmoData : public MovableWithKeptTail<32> { };
class Proto::GoldData : public MovableWithKeptTail<28> { };
class Proto::FoodData : public MovableWithKeptTail<24> { };
class Proto::ScrollData : public MovableWithKeptTail<24> { };
class Proto::KeyData : public MovableWithKeptTail<24> { };
class Proto::KeyringData : public MovableWithKeptTail<25> { };
class Proto::GenericData : public MovableWithKeptTail<24> { };

class Proto::WeaponData : public WithTail<Proto::WeaponData, Proto::MovableData> {
public:
    std::array<std::uint8_t, 10> kept19 {};
    // bit 0 loud, 1 silent, 2 two handed, 3 hand count fixed, 4 throwable, 6 boomerang
    std::uint8_t weaponFlags = 0;
    std::array<std::uint8_t, 3> kept20 {};
    std::array<std::uint8_t, 4> kept21 {};
    std::int32_t bonusToHit = 0;
    std::int32_t magickalBonusToHit = 0;
    Damages minimalDamages;
    Damages maximalDamages;
    Damages magickalDamages;
    std::int32_t speed = 0;
    std::int32_t magickalSpeed = 0;
    std::int32_t range = 0;
    std::int32_t magickalRange = 0;
    std::int32_t minimumStrengthRequired = 0;
    std::int32_t magickalMinimumStrengthRequired = 0;
    AmmoType ammoType {};
    std::int32_t ammoUsage = 0;
    std::array<std::uint8_t, 8> kept22 {};
    CriticalHit criticalHit {};
    CriticalHit magickalCriticalHit {};
    std::int32_t criticalHitMagickalEfficiency = 0;
    CriticalMiss criticalMiss {};
    CriticalMiss magickalCriticalMiss {};
    std::array<std::uint8_t, 14> kept23 {};

    template <class Self, class Stream> static void transferTail(Self& self, Stream& stream)
    {
        stream.io(self.kept19, self.weaponFlags, self.kept20, self.kept21, self.bonusToHit,
            self.magickalBonusToHit, self.minimalDamages, self.maximalDamages, self.magickalDamages,
            self.speed, self.magickalSpeed, self.range, self.magickalRange, self.minimumStrengthRequired,
            self.magickalMinimumStrengthRequired, self.ammoType, self.ammoUsage, self.kept22,
            self.criticalHit, self.magickalCriticalHit, self.criticalHitMagickalEfficiency, self.criticalMiss,
            self.magickalCriticalMiss, self.kept23);
    }
};

class Proto::ArmorData : public WithTail<Proto::ArmorData, Proto::MovableData> {
public:
    std::array<std::uint8_t, 14> kept19 {};
    std::array<std::uint8_t, 4> kept20 {};
    std::int32_t armorClass = 0;
    std::int32_t magickalArmorClass = 0;
    Damages armorResistances;
    Damages magickalResistances;
    std::int32_t silentMove = 0;
    std::int32_t magickalSilentMove = 0;
    std::array<std::uint8_t, 10> kept21 {};

    template <class Self, class Stream> static void transferTail(Self& self, Stream& stream)
    {
        stream.io(self.kept19, self.kept20, self.armorClass, self.magickalArmorClass, self.armorResistances,
            self.magickalResistances, self.silentMove, self.magickalSilentMove, self.kept21);
    }
};

class Proto::SchematicData : public WithTail<Proto::SchematicData, Proto::MovableData> {
public:
    std::array<std::uint8_t, 14> kept19 {};
    ScrollType scrollType {};
    std::int32_t startingLine = 0;
    std::int32_t endingLine = 0;

    template <class Self, class Stream> static void transferTail(Self& self, Stream& stream)
    {
        stream.io(self.kept19, self.scrollType, self.startingLine, self.endingLine);
    }
};

// Character bodies are not interpreted: they read and write nothing, and the
// model keeps their bytes in Proto::trailing.
template <class Body> class UninterpretedBody : public TransferredBody<Body, Proto::Data> {
public:
    template <class Self, class Stream> static void transfer(Self&, Stream&) { }
};

class Proto::PCData : public UninterpretedBody<PCData> { };
class Proto::NPCData : public UninterpretedBody<NPCData> { };

template <class Visit> bool Proto::withBodyClass(ItemType type, Visit&& visit)
{
    const auto call = [&visit](auto* body) {
        visit(body);
        return true;
    };
    switch (type) {
    case ITEM_WALL:
        return call(static_cast<WallData*>(nullptr));
    case ITEM_PORTAL:
        return call(static_cast<PortalData*>(nullptr));
    case ITEM_CONTAINER:
        return call(static_cast<ContainerData*>(nullptr));
    case ITEM_SCENERY:
        return call(static_cast<SceneryData*>(nullptr));
    case ITEM_PROJECTILE:
        return call(static_cast<ProjectileData*>(nullptr));
    case ITEM_WEAPON:
        return call(static_cast<WeaponData*>(nullptr));
    case ITEM_AMMO:
        return call(static_cast<AmmoData*>(nullptr));
    case ITEM_ARMOR:
        return call(static_cast<ArmorData*>(nullptr));
    case ITEM_GOLD:
        return call(static_cast<GoldData*>(nullptr));
    case ITEM_FOOD:
        return call(static_cast<FoodData*>(nullptr));
    case ITEM_SCROLL:
        return call(static_cast<ScrollData*>(nullptr));
    case ITEM_KEY:
        return call(static_cast<KeyData*>(nullptr));
    case ITEM_KEYRING:
        return call(static_cast<KeyringData*>(nullptr));
    case ITEM_SCHEMATIC:
        return call(static_cast<SchematicData*>(nullptr));
    case ITEM_GENERIC:
        return call(static_cast<GenericData*>(nullptr));
    case ITEM_PC:
        return call(static_cast<PCData*>(nullptr));
    case ITEM_NPC:
        return call(static_cast<NPCData*>(nullptr));
    case ITEM_TRAP:
        return call(static_cast<TrapData*>(nullptr));
    }
    return false;
}

} // namespace arcanum
