#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

// Builds .pro files byte by byte from the layout of the format, without the
// model, so that the model's reader and writer are checked against an
// independent account of where each field lies.
class ProtoBytes {
public:
    ProtoBytes& u8(std::uint8_t value);
    ProtoBytes& u16(std::uint16_t value);
    ProtoBytes& u32(std::uint32_t value);
    // Kept bytes: a run that differs from every other run of the file.
    ProtoBytes& kept(int length);

    ProtoBytes& absent();
    ProtoBytes& optional(std::uint32_t elementSize, std::uint32_t count);
    ProtoBytes& damages(
        std::uint32_t maskLow, const QList<std::int32_t>& values, std::uint32_t elementSize = 4);
    // One script per point, with script index 500 + point.
    ProtoBytes& scripts(const QList<int>& points);

    ProtoBytes& header(std::uint32_t itemType, std::uint32_t itemIndex = 6220);

    // Where a field of a layout went: its name as the format names it, its
    // offset in the file and the bytes written for it.
    struct Field {
        QByteArray name;
        int offset = 0;
        QByteArray bytes;
    };

    QByteArray bytes;
    // Every field the layouts named, in file order; hand-written bytes
    // (u8, kept, ...) name none.
    QList<Field> fields;

    // Used by the layouts: a block starts here, and positions count from its
    // start or from the end of the last sized record written since.
    void beginBlock() { anchor = int(bytes.size()); }
    // Checks that the next field lies at `position` and names what is
    // written until the next call.
    void place(const char* name, int position);
    void endField();
    void endRecord();

private:
    std::uint8_t nextKept = 0x11;
    int anchor = 0;
};

// Values the prototypes built by protoFile() carry in their interpreted fields.
namespace sample {
constexpr std::int32_t INTERNAL_INDEX = 1001;
constexpr std::int32_t KNOWN_INDEX = -1002;
constexpr std::int32_t HIT_POINTS = 0x12345; // wider than 16 bits, to show a field cut in two
constexpr std::uint32_t MATERIAL = 5;
constexpr std::int32_t SOUND = 1004;
constexpr std::int32_t WEIGHT = -1005;
constexpr std::int32_t SPELLS_MANA_STORE = 1006;
constexpr std::int32_t SPEED = 1007;
constexpr std::uint32_t AMMO_TYPE = 10000;
constexpr std::uint32_t CRITICAL_MISS = 8;
constexpr std::int32_t MAGICKAL_SILENT_MOVE = 1008;
constexpr std::uint32_t SCROLL_TYPE = 4;
constexpr std::int32_t STARTING_LINE = 7;
constexpr std::int32_t ENDING_LINE = 1009;
} // namespace sample

// A whole prototype of the item type (0..17), every field of its layout named
// in `fields`. With records, every sized record of the body is present (an
// Optional of odd size, Damages with sparse masks, Scripts at points above
// 31); without, every one is absent. The fields without a sample value hold
// kept bytes, each run unlike any other, so a field read from another place
// shows. Character bodies have no layout: their bytes are one unnamed run.
ProtoBytes prototype(std::uint32_t itemType, bool withRecords);
// Its bytes.
QByteArray protoFile(std::uint32_t itemType, bool withRecords);
