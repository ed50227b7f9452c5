#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <array>
#include <cstdint>

// Builds .scr bytes field by field, independently of the model's own layout,
// so the tests check the model against the format rather than against itself.
namespace scrbytes {

using testsupport::readFile;
using testsupport::writeFile;

struct HeaderFields {
    std::uint32_t opaque1 = 0;
    std::array<std::uint8_t, 4> opaqueBytes {};
    QByteArray desc;
    std::uint32_t opaque2 = 0;
    std::int32_t lineCount = 0;
    std::int32_t lineHighMark = 0;
    std::uint32_t opaque3 = 0;
};

struct StatementFields {
    std::int32_t code = 0;
    std::array<std::int8_t, 8> types {};
    std::array<std::int32_t, 8> values {};
};

struct LittleEndianWriter : QDataStream {
    explicit LittleEndianWriter(QByteArray* bytes)
        : QDataStream(bytes, QIODevice::WriteOnly)
    {
        setByteOrder(QDataStream::LittleEndian);
    }
};

inline QByteArray header(const HeaderFields& h)
{
    QByteArray bytes;
    LittleEndianWriter out(&bytes);
    out << h.opaque1;
    for (std::uint8_t b : h.opaqueBytes)
        out << b;
    QByteArray desc = h.desc.left(40);
    desc.append(QByteArray(40 - desc.size(), '\0'));
    out.writeRawData(desc.constData(), 40);
    out << h.opaque2 << h.lineCount << h.lineHighMark << h.opaque3;
    return bytes;
}

inline QByteArray statement(const StatementFields& s)
{
    QByteArray bytes;
    LittleEndianWriter out(&bytes);
    out << s.code;
    for (std::int8_t t : s.types)
        out << t;
    for (std::int32_t v : s.values)
        out << v;
    return bytes;
}

inline QByteArray line(const StatementFields& condition, const StatementFields& thenAction,
    const StatementFields& elseAction = {})
{
    return statement(condition) + statement(thenAction) + statement(elseAction);
}

// A line record whose every field differs, to catch fields read or written
// at the wrong place.
inline QByteArray busyLine(int seed, bool conditional)
{
    StatementFields s[3];
    for (int k = 0; k < 3; ++k) {
        s[k].code = (conditional || k > 0) ? seed + k + 1 : 0;
        for (int slot = 0; slot < 8; ++slot) {
            s[k].types[slot] = std::int8_t(seed * 3 + k * 8 + slot - 60);
            s[k].values[slot] = (seed + 1) * 100000 + k * 1000 - slot * 37;
        }
    }
    return line(s[0], s[1], s[2]);
}

} // namespace scrbytes
