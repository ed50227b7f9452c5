// Every field of every prototype layout, found in the model where the format
// puts it: the file is built field by field from the format's tables
// (ProtoBytes), and each field of the model, looked up by the format's name
// for it, must hold the bytes written at that field's place.
#include "Proto.h"
#include "ProtoBytes.h"
#include "Warnings.h"

#include <QtTest>

#include <functional>
#include <sstream>
#include <type_traits>

using arcanum::Proto;

namespace {

// A value as the file stores it: little-endian in its width.
template <class T> QByteArray fileBytes(const T& value)
{
    // An enum is written as its underlying integer, so its width in the file is the width of that
    // type.
    if constexpr (std::is_enum_v<T>) {
        return fileBytes(std::underlying_type_t<T>(value));
    } else if constexpr (std::is_integral_v<T>) {
        QByteArray bytes;
        for (std::size_t i = 0; i < sizeof value; ++i)
            bytes.append(char(std::make_unsigned_t<T>(value) >> (8 * i)));
        return bytes;
    } else {
        // Any other type, such as a run of kept bytes, is copied exactly as it is held in memory,
        // element by element from data().
        return QByteArray(reinterpret_cast<const char*>(value.data()), qsizetype(value.size()));
    }
}

template <class Record> QByteArray recordBytes(const Record& record, const QByteArray& payload)
{
    // An absent record is only its present byte. A present one follows the order sizedRecord
    // writes: sizes, kept1, payload, kept2, then the two masks.
    QByteArray bytes = fileBytes(record.present);
    if (record.present != 0)
        bytes += fileBytes(record.elementSize) + fileBytes(record.count) + fileBytes(record.kept1) + payload
            + fileBytes(record.kept2) + fileBytes(record.maskLow) + fileBytes(record.maskHigh);
    return bytes;
}

QByteArray fileBytes(const Proto::Optional& record)
{
    return recordBytes(record,
        QByteArray(reinterpret_cast<const char*>(record.buffer.data()), qsizetype(record.buffer.size())));
}

QByteArray fileBytes(const Proto::Damages& record)
{
    QByteArray payload;
    // Stops at the array size as well as at count, so a count larger than the array never indexes
    // past it.
    for (std::size_t i = 0; i < std::min<std::size_t>(record.count, record.values.size()); ++i)
        payload += fileBytes(record.values[i]);
    return recordBytes(record, payload);
}

QByteArray fileBytes(const Proto::Scripts& record)
{
    QByteArray payload;
    for (std::size_t i = 0; i < std::min<std::size_t>(record.count, record.args.size()); ++i) {
        const Proto::ScriptArgs& args = record.args[i];
        // Each script contributes its flagBits, counters and scriptIndex, in that order.
        payload += fileBytes(args.flagBits) + fileBytes(args.counters) + fileBytes(args.scriptIndex);
    }
    return recordBytes(record, payload);
}

// A field of the model by the format's name for it, as file bytes.
struct ModelField {
    QByteArray name;
    std::function<QByteArray(const Proto&)> bytes;
};
using ModelFields = QList<ModelField>;

// The body as the class the table is for; a body of another class reads as
// a fresh one, whose zeros no field of the built files holds.
template <class Body> const Body& bodyAs(const Proto& proto)
{
    static const Body none;
    const auto* body = dynamic_cast<const Body*>(proto.data.get());
    return body ? *body : none;
}

// #member turns the member's name into the field name, so the member must carry the same name the
// layouts in ProtoBytes place.
#define HEADER_FIELD(member)                                                                                 \
    ModelField                                                                                               \
    {                                                                                                        \
#member, [](const Proto& p) { return fileBytes(p.member); }                                          \
    }
// Needs a type named Body in scope, given either by the template parameter or by a using line in
// the table function.
#define FIELD(member)                                                                                        \
    ModelField                                                                                               \
    {                                                                                                        \
#member, [](const Proto& p) { return fileBytes(bodyAs<Body>(p).member); }                            \
    }

ModelFields headerFields()
{
    // The signature is taken from Proto::PROTO_SIGNATURE, so the check is that the built file
    // holds that constant at its place.
    return { { "signature", [](const Proto&) { return fileBytes(Proto::PROTO_SIGNATURE); } },
        HEADER_FIELD(unknown0), HEADER_FIELD(unknown1), HEADER_FIELD(itemIndex), HEADER_FIELD(unknown2),
        HEADER_FIELD(itemType) };
}

template <class Body> ModelFields objectBlockFields()
{
    // Order matters, because the lists are compared index by index with ProtoBytes::fields, which
    // are in file order.
    return { FIELD(kept1), FIELD(kept2), FIELD(kept3), FIELD(optional1), FIELD(optional2), FIELD(optional3),
        FIELD(kept4), FIELD(optional4), FIELD(kept5), FIELD(objectFlags1), FIELD(objectFlags2),
        FIELD(objectFlags3), FIELD(kept6), FIELD(objectFlags4), FIELD(objectFlags5), FIELD(kept7),
        FIELD(internalIndex), FIELD(knownIndex), FIELD(kept8), FIELD(kept9), FIELD(hitPoints), FIELD(kept10),
        FIELD(material), FIELD(resistances) };
}

template <class Body> ModelFields movableBlockFields()
{
    // The movable block is the object block followed by the movable fields, and the item tables
    // below extend it.
    return objectBlockFields<Body>()
        + ModelFields { FIELD(scripts), FIELD(sound), FIELD(kept11), FIELD(itemFlags1), FIELD(itemFlags2),
              FIELD(itemFlags3), FIELD(kept12), FIELD(weight), FIELD(magickalWeight), FIELD(worth),
              FIELD(manaStore), FIELD(kept13), FIELD(kept14), FIELD(kept15), FIELD(magickComplexity),
              FIELD(kept16), FIELD(kept17), FIELD(effectIndex), FIELD(kept18), FIELD(spellsManaStore) };
}

template <class Body> ModelFields staticWithKeptTail()
{
    return objectBlockFields<Body>() + ModelFields { FIELD(kept11) };
}

template <class Body> ModelFields movableWithKeptTail()
{
    return movableBlockFields<Body>() + ModelFields { FIELD(kept19) };
}

ModelFields wallFields()
{
    using Body = Proto::WallData;
    return { FIELD(unknown) };
}

ModelFields weaponFields()
{
    using Body = Proto::WeaponData;
    return movableBlockFields<Body>()
        + ModelFields { FIELD(kept19), FIELD(weaponFlags), FIELD(kept20), FIELD(kept21), FIELD(bonusToHit),
              FIELD(magickalBonusToHit), FIELD(minimalDamages), FIELD(maximalDamages), FIELD(magickalDamages),
              FIELD(speed), FIELD(magickalSpeed), FIELD(range), FIELD(magickalRange),
              FIELD(minimumStrengthRequired), FIELD(magickalMinimumStrengthRequired), FIELD(ammoType),
              FIELD(ammoUsage), FIELD(kept22), FIELD(criticalHit), FIELD(magickalCriticalHit),
              FIELD(criticalHitMagickalEfficiency), FIELD(criticalMiss), FIELD(magickalCriticalMiss),
              FIELD(kept23) };
}

ModelFields armorFields()
{
    using Body = Proto::ArmorData;
    return movableBlockFields<Body>()
        + ModelFields { FIELD(kept19), FIELD(kept20), FIELD(armorClass), FIELD(magickalArmorClass),
              FIELD(armorResistances), FIELD(magickalResistances), FIELD(silentMove),
              FIELD(magickalSilentMove), FIELD(kept21) };
}

ModelFields schematicFields()
{
    using Body = Proto::SchematicData;
    return movableBlockFields<Body>()
        + ModelFields { FIELD(kept19), FIELD(scrollType), FIELD(startingLine), FIELD(endingLine) };
}

#undef FIELD
#undef HEADER_FIELD

ModelFields bodyFields(std::uint32_t itemType)
{
    // PC, NPC and any value outside the cases get an empty list. The data rows leave PC and NPC
    // out.
    switch (itemType) {
    case Proto::ITEM_WALL:
        return wallFields();
    case Proto::ITEM_PORTAL:
        return staticWithKeptTail<Proto::PortalData>();
    case Proto::ITEM_CONTAINER:
        return staticWithKeptTail<Proto::ContainerData>();
    case Proto::ITEM_SCENERY:
        return staticWithKeptTail<Proto::SceneryData>();
    case Proto::ITEM_TRAP:
        return staticWithKeptTail<Proto::TrapData>();
    case Proto::ITEM_PROJECTILE:
        return movableWithKeptTail<Proto::ProjectileData>();
    case Proto::ITEM_WEAPON:
        return weaponFields();
    case Proto::ITEM_AMMO:
        return movableWithKeptTail<Proto::AmmoData>();
    case Proto::ITEM_ARMOR:
        return armorFields();
    case Proto::ITEM_GOLD:
        return movableWithKeptTail<Proto::GoldData>();
    case Proto::ITEM_FOOD:
        return movableWithKeptTail<Proto::FoodData>();
    case Proto::ITEM_SCROLL:
        return movableWithKeptTail<Proto::ScrollData>();
    case Proto::ITEM_KEY:
        return movableWithKeptTail<Proto::KeyData>();
    case Proto::ITEM_KEYRING:
        return movableWithKeptTail<Proto::KeyringData>();
    case Proto::ITEM_SCHEMATIC:
        return schematicFields();
    case Proto::ITEM_GENERIC:
        return movableWithKeptTail<Proto::GenericData>();
    }
    return {};
}

QStringList namesOf(const QList<QByteArray>& names)
{
    QStringList list;
    for (const QByteArray& name : names)
        list << QString::fromLatin1(name);
    return list;
}

} // namespace

class TestProtoLayout : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void everyFieldAtItsPlace_data();
    void everyFieldAtItsPlace();
};

void TestProtoLayout::everyFieldAtItsPlace_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<bool>("withRecords");
    // Every type up to ITEM_TRAP gets two rows, one with records absent and one with records
    // present.
    for (std::uint32_t type = 0; type <= Proto::ITEM_TRAP; ++type) {
        if (type == Proto::ITEM_PC || type == Proto::ITEM_NPC)
            continue; // no layout: their bodies are kept whole
        const QByteArray name = QByteArray::fromStdString(Proto::itemTypeToString(Proto::ItemType(type)));
        QTest::newRow(name + ", records absent") << int(type) << false;
        QTest::newRow(name + ", records present") << int(type) << true;
    }
}

// Fields without a value of their own hold kept bytes unlike any other run of
// the file, so a field that the model reads one place too early or too late,
// or on the wrong side of a neighbour, holds bytes that are not its own.
void TestProtoLayout::everyFieldAtItsPlace()
{
    QFETCH(int, itemType);
    QFETCH(bool, withRecords);
    const ProtoBytes file = prototype(std::uint32_t(itemType), withRecords);
    Proto proto;
    std::ostringstream log;
    proto.diagnostics = &log;
    arcanum::ibytestream in(file.bytes.toStdString());
    // The built file must load with no diagnostic at all before any field is compared.
    QCOMPARE(proto.read(in, "layout.pro"), 1);
    QCOMPARE(log.str(), std::string());

    const ModelFields model = headerFields() + bodyFields(std::uint32_t(itemType));
    QList<QByteArray> held, placed;
    for (const ModelField& field : model)
        held << field.name;
    for (const ProtoBytes::Field& field : file.fields)
        placed << field.name;
    // Comparing names first proves both lists have the same length and order, so file.fields[i]
    // below is always in range and belongs to the same field as model[i].
    QCOMPARE(namesOf(held), namesOf(placed));

    QStringList misplaced;
    for (qsizetype i = 0; i < model.size(); ++i) {
        const ProtoBytes::Field& field = file.fields[i];
        const QByteArray found = model[i].bytes(proto);
        // Mismatches are collected rather than failing on the first one, so one run reports every
        // misplaced field with its offset and the hex of both byte runs.
        if (found != field.bytes)
            misplaced << QString("%1 at byte %2 holds %3, not %4")
                             .arg(QString::fromLatin1(field.name))
                             .arg(field.offset)
                             .arg(QString::fromLatin1(found.toHex(' ')),
                                 QString::fromLatin1(field.bytes.toHex(' ')));
    }
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join("; ")));
}

QTEST_GUILESS_MAIN(TestProtoLayout)
#include "test_proto_layout.moc"
