/*
 * Tests the functions that turn prototype enumeration values into names. texts checks chosen
 * values against expected strings, including values past the end of a table. everyValueNamed
 * checks that every value below a count has a non-empty name and that the count itself has an
 * empty one. The named template wraps each enumeration's function into one pointer type that takes
 * a plain uint32, so a single data column can carry functions for different enumerations.
 */
#include "Proto.h"
#include "Warnings.h"

#include <QtTest>

using arcanum::Proto;

class TestProtoTexts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function, so unexpected warnings fail the test every
    // time.
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void texts_data();
    void texts();
    void everyValueNamed_data();
    void everyValueNamed();
};

using Naming = std::string (*)(std::uint32_t);

// Each enumeration's function, called with a plain number.
template <class Enum, std::string (*function)(Enum)> std::string named(std::uint32_t value)
{
    // Converting the plain number to the enumeration leaves the function's own table bounds to
    // decide the text, including for values like 18 or 0xFFFFFFFF.
    return function(Enum(value));
}

template <class Enum, std::string (*function)(Enum)> Naming naming()
{
    // Each Enum and function pair instantiates its own named, so the returned address is a
    // distinct function for each enumeration, yet every one fits Naming.
    return &named<Enum, function>;
}

// Registers the function pointer type with Qt's metatype system so addColumn and QFETCH can carry
// it through a data row.
Q_DECLARE_METATYPE(Naming)

void TestProtoTexts::texts_data()
{
    QTest::addColumn<Naming>("naming");
    QTest::addColumn<std::uint32_t>("value");
    QTest::addColumn<QString>("text");
    // Both namings are used by several rows below, so they are made once here.
    const Naming itemType = naming<Proto::ItemType, Proto::itemTypeToString>();
    const Naming ammoType = naming<Proto::AmmoType, Proto::ammoTypeToString>();
    QTest::newRow("item type 0") << itemType << 0u << "Wall";
    QTest::newRow("item type 15") << itemType << 15u << "PC";
    QTest::newRow("item type 16") << itemType << 16u << "NPC";
    QTest::newRow("item type 17") << itemType << 17u << "Trap";
    QTest::newRow("ammo 10000") << ammoType << 10000u << "None";
    QTest::newRow("ammo 3") << ammoType << 3u << "Fuel";
    QTest::newRow("resistance 2") << naming<Proto::ResistanceType, Proto::resistanceTypeToString>() << 2u
                                  << "Electical";
    QTest::newRow("damage 2") << naming<Proto::DamageType, Proto::damageTypeToString>() << 2u << "Electical";
    QTest::newRow("critical hit 3") << naming<Proto::CriticalHit, Proto::criticalHitToString>() << 3u
                                    << "Electrical";
    QTest::newRow("material 10") << naming<Proto::MaterialType, Proto::materialTypeToString>() << 10u
                                 << "Unknown 10";
    QTest::newRow("script point 35") << naming<Proto::ScriptPoint, Proto::scriptPointToString>() << 35u
                                     << "Critical miss";
    QTest::newRow("script point 11") << naming<Proto::ScriptPoint, Proto::scriptPointToString>() << 11u
                                     << "Catching thieving PC";
    QTest::newRow("social class 10") << naming<Proto::SocialClass, Proto::socialClassToString>() << 10u
                                     << "Bandit";
    QTest::newRow("scroll type 5") << naming<Proto::ScrollType, Proto::scrollTypeToString>() << 5u
                                   << "Schema";
    QTest::newRow("cloth type 13") << naming<Proto::ClothType, Proto::clothTypeToString>() << 13u << "Locket";
    QTest::newRow("weapon type 6") << naming<Proto::WeaponType, Proto::weaponTypeToString>() << 6u
                                   << "TH Sword";
    QTest::newRow("critical miss 8") << naming<Proto::CriticalMiss, Proto::criticalMissToString>() << 8u
                                     << "Electricity";
    // Past the end of a table: an empty text, nothing read beyond it.
    QTest::newRow("item type 18") << itemType << 18u << "";
    QTest::newRow("ammo 4") << ammoType << 4u << "";
    QTest::newRow("script point 36") << naming<Proto::ScriptPoint, Proto::scriptPointToString>() << 36u << "";
    QTest::newRow("material 0xFFFFFFFF")
        << naming<Proto::MaterialType, Proto::materialTypeToString>() << 0xFFFFFFFFu << "";
}

void TestProtoTexts::texts()
{
    QFETCH(Naming, naming);
    QFETCH(std::uint32_t, value);
    QFETCH(QString, text);
    // An empty std::string converts to an empty QString, so the past-the-end rows compare equal to
    // their "" text.
    QCOMPARE(QString::fromStdString(naming(value)), text);
}

void TestProtoTexts::everyValueNamed_data()
{
    QTest::addColumn<Naming>("naming");
    QTest::addColumn<std::uint32_t>("count");
    // Item types 0 to 17 are named, with 17 being "Trap", and 18 must be empty, as the texts row
    // for 18 also shows.
    QTest::newRow("item types") << naming<Proto::ItemType, Proto::itemTypeToString>() << 18u;
    QTest::newRow("script points") << naming<Proto::ScriptPoint, Proto::scriptPointToString>()
                                   << std::uint32_t(Proto::SCRIPT_POINT_COUNT);
    QTest::newRow("materials") << naming<Proto::MaterialType, Proto::materialTypeToString>()
                               << std::uint32_t(Proto::MATERIAL_TYPE_COUNT);
    // Ammo values 0 to 3 are named and 4 is empty; 10000 lies outside this count even though it is
    // named "None".
    QTest::newRow("ammo types") << naming<Proto::AmmoType, Proto::ammoTypeToString>() << 4u;
    QTest::newRow("critical hits") << naming<Proto::CriticalHit, Proto::criticalHitToString>()
                                   << std::uint32_t(Proto::CRITICAL_HIT_COUNT);
    QTest::newRow("critical misses") << naming<Proto::CriticalMiss, Proto::criticalMissToString>()
                                     << std::uint32_t(Proto::CRITICAL_MISS_COUNT);
    QTest::newRow("scroll types") << naming<Proto::ScrollType, Proto::scrollTypeToString>()
                                  << std::uint32_t(Proto::SCROLL_TYPE_COUNT);
}

// The combo boxes of the editor take one entry per value up to the count;
// none of them may be empty.
void TestProtoTexts::everyValueNamed()
{
    QFETCH(Naming, naming);
    QFETCH(std::uint32_t, count);
    // The failure message carries the value, so a gap in a table shows which entry is empty.
    for (std::uint32_t value = 0; value < count; ++value)
        QVERIFY2(!naming(value).empty(), qPrintable(QString::number(value)));
    // The count must give an empty name, so it is exactly one past the last named value rather
    // than just any bound below the table's end.
    QVERIFY(naming(count).empty());
}

QTEST_GUILESS_MAIN(TestProtoTexts)
#include "test_proto_texts.moc"
