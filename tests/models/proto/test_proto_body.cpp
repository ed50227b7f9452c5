/*
 * Checks how Proto reads and writes prototype bodies, using files built by ProtoBytes (protoFile,
 * prototype) and by the local helpers sizedRecord and withRecord. Loaded reads a file once, in its
 * constructor, and collects every diagnostic in a string stream. written gives the bytes a write
 * produces, or nothing when the write is refused. The tests check the typed fields, the offsets
 * fields are written at, the one-line refusals for records the bytes cannot hold, reading a
 * truncated file as zeros, and that writing back gives the same bytes as the input.
 */
#include "Proto.h"
#include "ProtoBytes.h"
#include "Warnings.h"

#include <QtTest>

#include <sstream>
#include <tuple>

using arcanum::Proto;

namespace {

// Reads the file as "sample.pro", which is the name every expected diagnostic quotes; result keeps
// what read returned, 1 on a load and 0 on a refusal in these tests.
struct Loaded {
    Proto proto;
    std::ostringstream log;
    int result = 0;

    explicit Loaded(const QByteArray& file)
    {
        // Set before read so that every message read emits, including the incomplete and failed
        // lines, lands in log and can be compared whole.
        proto.diagnostics = &log;
        arcanum::ibytestream in(file.toStdString());
        result = proto.read(in, "sample.pro");
    }
};

// An empty result stands for a refused write, so it never compares equal to a non-empty expected
// file.
QByteArray written(const Proto& proto)
{
    arcanum::obytestream out;
    if (proto.write(out) == 0)
        return {};
    return QByteArray::fromStdString(out.bytes());
}

// memcpy reads four bytes from any offset, aligned or not, in host byte order; the caller must
// keep offset + 4 within bytes, since nothing here checks it.
std::int32_t int32At(const QByteArray& bytes, int offset)
{
    std::int32_t value;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

// Length of the header; body offsets in these tests are counted from here, so BODY + 95 is the hit
// points of a body.
constexpr int BODY = 56;

// A present sized record whose words say elementSize and count, with a
// payload of payloadBytes kept bytes whatever they say.
ProtoBytes& sizedRecord(ProtoBytes& b, std::uint32_t elementSize, std::uint32_t count, int payloadBytes)
{
    // Writes the present byte 1, elementSize, count, four kept bytes, the payload, four kept
    // bytes, maskLow 0x1F and maskHigh 0, which is 25 bytes plus the payload. The payload length
    // does not follow count or elementSize, so a test can state a count the bytes do not match.
    return b.u8(1).u32(elementSize).u32(count).kept(4).kept(payloadBytes).kept(4).u32(0x1F).u32(0);
}

// A whole prototype around one sized record: the resistances of a trap, the
// scripts of a key or the first Optional of a portal, every other record
// absent.
QByteArray withRecord(
    const QByteArray& record, std::uint32_t elementSize, std::uint32_t count, int payloadBytes)
{
    ProtoBytes b;
    if (record == "Damages") {
        // With each absent record one byte long, the trap's resistances start at 56 + 29 + 3 + 29
        // + 1 + 49 = 167, which is body offset 111, and the payload starts 13 bytes later at 180,
        // the offset the Damages refusals quote.
        b.header(Proto::ITEM_TRAP).kept(29).absent().absent().absent().kept(29).absent().kept(49);
        return sizedRecord(b, elementSize, count, payloadBytes).kept(1).bytes;
    }
    if (record == "Scripts") {
        // The key's scripts start at 56 + 33 + 3 + 29 + 1 + 49 + 1 = 172, so their payload starts
        // at 185, the offset the Scripts refusals quote.
        b.header(Proto::ITEM_KEY).kept(33).absent().absent().absent().kept(29).absent().kept(49).absent();
        return sizedRecord(b, elementSize, count, payloadBytes).kept(83 + 24).bytes;
    }
    // The portal's first Optional starts right after the 29 kept bytes, at 85, so its payload
    // starts at 98, the offset every Optional refusal quotes.
    b.header(Proto::ITEM_PORTAL).kept(29);
    sizedRecord(b, elementSize, count, payloadBytes);
    return b.absent().absent().kept(29).absent().kept(49).absent().kept(37).bytes;
}

} // namespace

class TestProtoBody : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void roundTripEveryItemType_data();
    void roundTripEveryItemType();
    void fieldsAfterSizedRecords_data();
    void fieldsAfterSizedRecords();
    void positionsWithRecordsAbsent_data();
    void positionsWithRecordsAbsent();
    void sizedRecordPayloads();
    void recordEnabledFromAbsentWritesZeroKeptWords();
    void truncatedFileReadsZeros_data();
    void truncatedFileReadsZeros();
    void oversizedRecordsRefused_data();
    void oversizedRecordsRefused();
    void inconsistentRecordNotWritten_data();
    void inconsistentRecordNotWritten();
    void recordCountsAgainstTheBytes_data();
    void recordCountsAgainstTheBytes();
};

void TestProtoBody::roundTripEveryItemType_data()
{
    QTest::addColumn<QByteArray>("file");
    // Runs over every type from 0 to 17, PC and NPC included, whose bodies are kept as one run of
    // bytes.
    for (std::uint32_t type = 0; type <= 17; ++type) {
        const QByteArray name = QByteArray::fromStdString(Proto::itemTypeToString(Proto::ItemType(type)));
        QTest::newRow(name + " bare") << protoFile(type, false);
        QTest::newRow(name + " with records") << protoFile(type, true);
        // Bytes past the end of the body must come back from the write too, so the round trip also
        // covers data the layout does not name.
        QTest::newRow(name + " with bytes after the body")
            << protoFile(type, true) + QByteArray("\x01\x02\x03", 3);
    }
}

void TestProtoBody::roundTripEveryItemType()
{
    QFETCH(QByteArray, file);
    Loaded loaded(file);
    QCOMPARE(loaded.result, 1);
    QVERIFY(loaded.proto.isLoaded());
    QCOMPARE(loaded.log.str(), std::string());
    QCOMPARE(written(loaded.proto), file);
}

void TestProtoBody::fieldsAfterSizedRecords_data()
{
    QTest::addColumn<bool>("withRecords");
    QTest::newRow("records absent") << false;
    QTest::newRow("records present") << true;
}

void TestProtoBody::fieldsAfterSizedRecords()
{
    QFETCH(bool, withRecords);
    // Loads each type from the file with its records absent or present. When records are present,
    // the fields after them are only found if every record's length was read right. Any type here
    // whose body is neither movable nor static fails the QVERIFY.
    for (std::uint32_t type : { 1u, 2u, 3u, 17u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u }) {
        Loaded loaded(protoFile(type, withRecords));
        if (const auto* movable = loaded.proto.asMovable()) {
            QCOMPARE(movable->internalIndex, sample::INTERNAL_INDEX);
            QCOMPARE(movable->knownIndex, sample::KNOWN_INDEX);
            // HIT_POINTS is wider than 16 bits, so a field read with the wrong width shows here.
            QCOMPARE(movable->hitPoints, sample::HIT_POINTS);
            QCOMPARE(std::uint32_t(movable->material), sample::MATERIAL);
            QCOMPARE(movable->sound, sample::SOUND);
            QCOMPARE(movable->weight, sample::WEIGHT);
            QCOMPARE(movable->spellsManaStore, sample::SPELLS_MANA_STORE);
        } else {
            const auto* stat = loaded.proto.asStatic();
            QVERIFY(stat);
            QCOMPARE(stat->internalIndex, sample::INTERNAL_INDEX);
            QCOMPARE(stat->knownIndex, sample::KNOWN_INDEX);
            QCOMPARE(stat->hitPoints, sample::HIT_POINTS);
            QCOMPARE(std::uint32_t(stat->material), sample::MATERIAL);
        }
    }
    Loaded weapon(protoFile(Proto::ITEM_WEAPON, withRecords));
    QCOMPARE(weapon.proto.asWeapon()->speed, sample::SPEED);
    QCOMPARE(std::uint32_t(weapon.proto.asWeapon()->ammoType), sample::AMMO_TYPE);
    QCOMPARE(std::uint32_t(weapon.proto.asWeapon()->criticalMiss), sample::CRITICAL_MISS);
    Loaded armor(protoFile(Proto::ITEM_ARMOR, withRecords));
    QCOMPARE(armor.proto.asArmor()->magickalSilentMove, sample::MAGICKAL_SILENT_MOVE);
    Loaded schematic(protoFile(Proto::ITEM_SCHEMATIC, withRecords));
    QCOMPARE(std::uint32_t(schematic.proto.asSchematic()->scrollType), sample::SCROLL_TYPE);
    QCOMPARE(schematic.proto.asSchematic()->endingLine, sample::ENDING_LINE);
}

void TestProtoBody::positionsWithRecordsAbsent_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<int>("bodyLength");
    // Expected body length when every record is absent: for a trap, 111 bytes up to its
    // resistances, then one absent byte and one kept byte, which gives 113. The PC has no layout,
    // so its body is empty.
    QTest::newRow("wall") << int(Proto::ITEM_WALL) << 321;
    QTest::newRow("portal") << int(Proto::ITEM_PORTAL) << 149;
    QTest::newRow("container") << int(Proto::ITEM_CONTAINER) << 112 + 34;
    QTest::newRow("trap") << int(Proto::ITEM_TRAP) << 112 + 1;
    QTest::newRow("projectile") << int(Proto::ITEM_PROJECTILE) << 200 + 56;
    QTest::newRow("weapon") << int(Proto::ITEM_WEAPON) << 200 + 103;
    QTest::newRow("armor") << int(Proto::ITEM_ARMOR) << 200 + 44 + 2;
    QTest::newRow("keyring") << int(Proto::ITEM_KEYRING) << 200 + 25;
    QTest::newRow("schematic") << int(Proto::ITEM_SCHEMATIC) << 200 + 26;
    QTest::newRow("PC") << int(Proto::ITEM_PC) << 0;
}

// A fresh body written with a few fields set: the fields land where the
// format puts them, and the body has its stated length.
void TestProtoBody::positionsWithRecordsAbsent()
{
    QFETCH(int, itemType);
    QFETCH(int, bodyLength);
    // Only the header is loaded, so read gives a body whose fields past the end read as zero. The
    // edits below set each field to its own body offset.
    Loaded loaded(protoFile(std::uint32_t(itemType), false).left(BODY));
    QCOMPARE(loaded.result, 1);
    if (auto* stat = loaded.proto.asStatic()) {
        stat->internalIndex = 75;
        stat->hitPoints = 95;
        stat->material = Proto::MaterialType(107);
    }
    if (auto* movable = loaded.proto.asMovable()) {
        movable->sound = 117;
        movable->weight = 132;
        movable->spellsManaStore = 196;
    }
    const QByteArray file = written(loaded.proto);
    QCOMPARE(file.size() - BODY, bodyLength);
    // Each value equals its body offset, so reading four bytes at BODY + value must return the
    // value. For example, hitPoints set to 95 must show up at byte 56 + 95.
    for (int position : { 75, 95, 107 }) {
        if (loaded.proto.asStatic())
            QCOMPARE(int32At(file, BODY + position), position);
    }
    for (int position : { 117, 132, 196 }) {
        if (loaded.proto.asMovable())
            QCOMPARE(int32At(file, BODY + position), position);
    }
}

void TestProtoBody::sizedRecordPayloads()
{
    Loaded weapon(protoFile(Proto::ITEM_WEAPON, true));
    const Proto::WeaponData* body = weapon.proto.asWeapon();
    // Damages by sparse mask: the present kinds are packed in ascending order,
    // and elementSize 8 still means values of four bytes.
    QCOMPARE(body->resistances.maskLow, 0x14u);
    QCOMPARE(body->resistances.values[0], -7);
    QCOMPARE(body->resistances.values[1], 12);
    QCOMPARE(body->minimalDamages.elementSize, 8u);
    QCOMPARE(body->minimalDamages.count, 2u);
    QCOMPARE(body->minimalDamages.values[1], 9);
    QCOMPARE(body->maximalDamages.present, std::uint8_t(0));
    QCOMPARE(body->magickalDamages.values[4], 5);
    // Scripts at points 1, 33 and 35: the last two live in maskHigh.
    QCOMPARE(body->scripts.count, 3u);
    // Point 1 is bit 1 of maskLow (0x2). Points 33 and 35 are bits 1 and 3 of maskHigh, because 33
    // = 32 + 1 and 35 = 32 + 3, which gives 0xA.
    QCOMPARE(body->scripts.maskLow, 0x2u);
    QCOMPARE(body->scripts.maskHigh, 0xAu);
    // Script index 500 + point, so the second script, at point 33, gives 533.
    QCOMPARE(body->scripts.args[1].scriptIndex, 533u);
    QCOMPARE(body->scripts.args[2].flagBits, 0x80000001u + 35);
    // Optionals keep elementSize x count bytes, odd sizes and empty ones alike.
    QCOMPARE(body->optional1.buffer.size(), std::size_t(15));
    QCOMPARE(body->optional2.present, std::uint8_t(0));
    QCOMPARE(body->optional3.present, std::uint8_t(1));
    QVERIFY(body->optional3.buffer.empty());
    QCOMPARE(body->optional4.buffer.size(), std::size_t(21));
}

void TestProtoBody::recordEnabledFromAbsentWritesZeroKeptWords()
{
    // The trap's resistances are absent in this file, so the kept words were never read. They must
    // be written as zero.
    Loaded loaded(protoFile(Proto::ITEM_TRAP, false));
    Proto::Damages& resistances = loaded.proto.asStatic()->resistances;
    resistances.present = 1;
    resistances.elementSize = 4;
    resistances.count = 1;
    resistances.values[0] = 42;
    resistances.maskLow = 0x8;
    QByteArray expected = protoFile(Proto::ITEM_TRAP, false);
    // 29 bytes: present 1, elementSize 4, count 1, kept word 0, value 42 (0x2a), kept word 0,
    // maskLow 8 and maskHigh 0.
    const QByteArray record("\x01\x04\0\0\0\x01\0\0\0\0\0\0\0\x2a\0\0\0\0\0\0\0\x08\0\0\0\0\0\0\0", 29);
    // The record replaces the single absent byte at body offset 111. Everything after it moves 28
    // bytes later.
    expected.replace(BODY + 111, 1, record);
    QCOMPARE(written(loaded.proto), expected);
}

void TestProtoBody::truncatedFileReadsZeros_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<int>("cut");
    QTest::addColumn<std::int32_t>("internalIndex");
    QTest::addColumn<std::int32_t>("hitPoints");
    // A cut at BODY + 95 ends the file right before hit points, so they read 0, while
    // internalIndex, which lies before the cut, keeps its value.
    QTest::newRow("portal cut before hit points") << 1 << BODY + 95 << sample::INTERNAL_INDEX << 0;
    // A cut at BODY + 97 keeps two of the four little-endian bytes of 0x12345, so hit points read
    // 0x2345.
    QTest::newRow("portal cut inside hit points")
        << 1 << BODY + 97 << sample::INTERNAL_INDEX << (sample::HIT_POINTS & 0xFFFF);
    // Only the header is left, so every body field reads 0.
    QTest::newRow("portal cut at the body") << 1 << BODY << 0 << 0;
    // Gold keeps everything up to its spells mana store at body offset 196, which then reads 0.
    QTest::newRow("gold cut before spells mana")
        << 8 << BODY + 196 << sample::INTERNAL_INDEX << sample::HIT_POINTS;
}

void TestProtoBody::truncatedFileReadsZeros()
{
    QFETCH(int, itemType);
    QFETCH(int, cut);
    QFETCH(std::int32_t, internalIndex);
    QFETCH(std::int32_t, hitPoints);
    const QByteArray full = protoFile(std::uint32_t(itemType), false);
    Loaded loaded(full.left(cut));
    QCOMPARE(loaded.result, 1);
    QVERIFY(loaded.proto.asStatic() || loaded.proto.asMovable());
    const auto* movable = loaded.proto.asMovable();
    QCOMPARE(movable ? movable->internalIndex : loaded.proto.asStatic()->internalIndex, internalIndex);
    QCOMPARE(movable ? movable->hitPoints : loaded.proto.asStatic()->hitPoints, hitPoints);
    if (movable)
        QCOMPARE(movable->spellsManaStore, 0);
    // Loaded all the same, but said to be incomplete.
    QCOMPARE(QString::fromStdString(loaded.log.str()),
        QString(
            "Proto::load() incomplete: sample.pro ends after %1 bytes, inside the layout of its item type; "
            "the fields past its end read as zero\n")
            .arg(cut));
    // The save gives the whole layout: what the file held, then zeros.
    const QByteArray saved = written(loaded.proto);
    QCOMPARE(saved.size(), full.size());
    QCOMPARE(saved.left(cut), full.left(cut));
    // Every byte past the cut must be zero, because the count of zero bytes in the rest equals its
    // length.
    QCOMPARE(saved.mid(cut).count('\0'), saved.size() - cut);
}

void TestProtoBody::oversizedRecordsRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("diagnostic");
    ProtoBytes damages;
    damages.header(Proto::ITEM_TRAP);
    damages.kept(29).absent().absent().absent().kept(29).absent().kept(49);
    // Mask 0x3F has bits 0 to 5 set, which means six values, one more than Damages holds.
    damages.damages(0x3F, { 1, 2, 3, 4, 5, 6 });
    QTest::newRow("six damages")
        << damages.bytes << "Proto::load() failed: Damages count 6 above 5 at offset 180 in sample.pro\n";
    ProtoBytes scripts;
    scripts.header(Proto::ITEM_KEY);
    scripts.kept(33).absent().absent().absent().kept(29).absent().kept(49).absent();
    QList<int> points;
    // Points 0 to 36 make 37 scripts, one more than Scripts holds.
    for (int p = 0; p < 37; ++p)
        points << p;
    scripts.scripts(points);
    QTest::newRow("37 scripts")
        << scripts.bytes << "Proto::load() failed: Scripts count 37 above 36 at offset 185 in sample.pro\n";
    ProtoBytes overflow;
    // 0x10000 x 0x10000 is 2^32, which wraps to 0 in 32 bits. Only 64 payload bytes follow, and
    // the file ends there.
    overflow.header(Proto::ITEM_PORTAL).kept(29).u8(1).u32(0x10000).u32(0x10000).kept(4).kept(64);
    QTest::newRow("optional size beyond 32 bits")
        << overflow.bytes
        << "Proto::load() failed: Optional of 65536 x 65536 bytes beyond the end of the file at offset 98 in "
           "sample.pro\n";
    QByteArray cutOptional = protoFile(Proto::ITEM_PORTAL, true);
    // Keeps the 13-byte head of the Optional and 14 of its 15 payload bytes, one byte short.
    cutOptional.truncate(BODY + 29 + 13 + 14);
    QTest::newRow("optional cut off") << cutOptional
                                      << "Proto::load() failed: Optional of 3 x 5 bytes beyond the end of "
                                         "the file at offset 98 in sample.pro\n";
}

// Nothing is read past the arrays of Damages and Scripts or past the end of
// the file: such a file is refused with one line and the model stays empty.
void TestProtoBody::oversizedRecordsRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, diagnostic);
    Loaded loaded(file);
    QCOMPARE(loaded.result, 0);
    QCOMPARE(QString::fromStdString(loaded.log.str()), diagnostic);
    QVERIFY(!loaded.proto.isLoaded());
    QVERIFY(!loaded.proto.data);
    QVERIFY(loaded.proto.fileName.empty());
}

void TestProtoBody::inconsistentRecordNotWritten_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QString>("reason");
    QTest::newRow("damages") << int(Proto::ITEM_ARMOR) << "Damages count 6 above 5";
    QTest::newRow("scripts") << int(Proto::ITEM_FOOD) << "Scripts count 40 above 36";
    QTest::newRow("optional") << int(Proto::ITEM_CONTAINER) << "Optional of 3 x 6 bytes holding 15";
}

// A record edited into a state the file cannot hold refuses the write instead
// of writing bytes from outside its arrays.
void TestProtoBody::inconsistentRecordNotWritten()
{
    QFETCH(int, itemType);
    QFETCH(QString, reason);
    Loaded loaded(protoFile(std::uint32_t(itemType), true));
    // The branch order picks one record per row: the armor row edits Damages, the food row edits
    // Scripts, and the container row edits the first Optional.
    if (auto* armor = loaded.proto.asArmor())
        armor->magickalResistances.count = 6;
    else if (auto* movable = loaded.proto.asMovable())
        movable->scripts.count = 40;
    else
        loaded.proto.asStatic()->optional1.count = 6;
    arcanum::obytestream out;
    QCOMPARE(loaded.proto.write(out), 0);
    // Only the start of the reason is checked, so any text after it may vary.
    QVERIFY(QString::fromStdString(out.refusalReason()).startsWith(reason));
}

void TestProtoBody::recordCountsAgainstTheBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");

    // Damages and Scripts hold at most 5 and 36 elements, whatever their
    // element size says; the count words, as unsigned, with their neighbours.
    const QString above("Proto::load() failed: %1 count %2 above %3 at offset %4 in sample.pro\n");
    for (const auto& [record, largest, element, offset] :
        { std::tuple { "Damages", 5u, 4u, 180 }, std::tuple { "Scripts", 36u, 12u, 185 } }) {
        // Counts around the sign bit catch a count read as signed, and ones near the top catch a
        // count times an element size that wraps. The payload stays at largest x element bytes, so
        // only the count decides the refusal.
        for (const quint32 count : { 0x80000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFEu, largest + 1 }) {
            const QString refusal = above.arg(record).arg(count).arg(largest).arg(offset);
            QTest::addRow("%s count %u", record, count)
                << withRecord(record, element, count, int(largest * element)) << refusal;
        }
        // Counts up to the largest, with a payload that fits exactly, load with no message and
        // write back unchanged.
        for (const quint32 count : { largest, 1u, 0u })
            QTest::addRow("%s count %u", record, count)
                << withRecord(record, element, count, int(count * element)) << QString();
        // The element size word is not used for the length of Damages or Scripts. Two elements of
        // the real size follow, and the file loads and writes back as it was.
        QTest::addRow("%s of element size 0xFFFFFFFF", record)
            << withRecord(record, 0xFFFFFFFFu, 2, int(2 * element)) << QString();
    }

    // An Optional holds element size x count bytes, a product that must not
    // wrap round in 32 bits, and no more than the bytes left after its head.
    const QString beyond(
        "Proto::load() failed: Optional of %1 x %2 bytes beyond the end of the file at offset "
        "98 in sample.pro\n");
    const auto optional = [](quint32 elementSize, quint32 count, int payloadBytes) {
        return withRecord("Optional", elementSize, count, payloadBytes);
    };
    // optional(1, 15, 15).size() - 98 is the number of bytes from the payload start to the end of
    // the file. One more than that is a count that overruns the file by one byte. The payload
    // stays 15 bytes, so every file built in this loop has the same length.
    const quint32 oneMoreThanLeft = quint32(optional(1, 15, 15).size() - 98 + 1);
    for (const quint32 count : { 0x80000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFEu, oneMoreThanLeft })
        QTest::addRow("Optional of 1 x %u", count) << optional(1, count, 15) << beyond.arg(1).arg(count);
    // The product is 2^32, which is 0 in 32 bits. A product taken in 32 bits would accept a record
    // with no payload.
    QTest::addRow("Optional of 0x10000 x 0x10000, 0 in 32 bits")
        << optional(0x10000, 0x10000, 0) << beyond.arg(65536).arg(65536);
    // (2^32 - 1)^2 wraps to 1 in 32 bits, which would pass a 32-bit check against the bytes left.
    QTest::addRow("Optional of 0xFFFFFFFF x 0xFFFFFFFF")
        << optional(0xFFFFFFFFu, 0xFFFFFFFFu, 0) << beyond.arg(4294967295u).arg(4294967295u);
    QTest::addRow("Optional of 3 x 5") << optional(3, 5, 15) << QString();
    QTest::addRow("Optional of 1 x 1") << optional(1, 1, 1) << QString();
    // A zero factor makes the product zero whatever the other one is, so the record loads with an
    // empty payload.
    QTest::addRow("Optional of 0 x 0xFFFFFFFF") << optional(0, 0xFFFFFFFFu, 0) << QString();
    QTest::addRow("Optional of 0xFFFFFFFF x 0") << optional(0xFFFFFFFFu, 0, 0) << QString();
}

// A count the bytes or the record cannot hold is refused with one line and
// leaves the model empty; any other count loads and writes back every byte.
void TestProtoBody::recordCountsAgainstTheBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    Loaded loaded(file);
    QCOMPARE(QString::fromStdString(loaded.log.str()), refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(loaded.result, 0);
        QVERIFY(!loaded.proto.data);
        QVERIFY(loaded.proto.fileName.empty());
        return;
    }
    QCOMPARE(loaded.result, 1);
    // An accepted count must write back every byte, the payload and the words around it included.
    QCOMPARE(written(loaded.proto), file);
}

QTEST_GUILESS_MAIN(TestProtoBody)
#include "test_proto_body.moc"
