#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Builds .scr bytes field by field, each at the offset the format gives it,
// independently of the model's own layout, so the tests check the model
// against the format rather than against itself.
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

// Appends fields one after the other, each little-endian in its width, and
// stops the test program when a field would not lie at the offset the format
// gives it, so the builder cannot drift from the format's tables.
class FieldWriter {
public:
    template <class T> FieldWriter& at(int offset, T value)
    {
        check(offset);
        for (std::size_t i = 0; i < sizeof value; ++i)
            bytes.append(char(std::make_unsigned_t<T>(value) >> (8 * i)));
        return *this;
    }
    template <class T, std::size_t N> FieldWriter& at(int offset, const std::array<T, N>& values)
    {
        check(offset);
        for (T value : values)
            at(int(bytes.size()), value);
        return *this;
    }
    FieldWriter& at(int offset, const QByteArray& run)
    {
        check(offset);
        bytes += run;
        return *this;
    }

    QByteArray bytes;

private:
    void check(int offset) const
    {
        if (bytes.size() != offset)
            qFatal("ScrBytes: a field would lie at %d, not at %d where the format puts it", int(bytes.size()),
                offset);
    }
};

// The 64-byte header. A description longer than 40 bytes is cut, a shorter
// one padded with NUL bytes.
inline QByteArray header(const HeaderFields& h)
{
    QByteArray desc = h.desc.left(40);
    desc.append(QByteArray(40 - desc.size(), '\0'));
    return FieldWriter()
        .at(0, h.opaque1)
        .at(4, h.opaqueBytes)
        .at(8, desc)
        .at(48, h.opaque2)
        .at(52, h.lineCount)
        .at(56, h.lineHighMark)
        .at(60, h.opaque3)
        .bytes;
}

// One 44-byte statement.
inline QByteArray statement(const StatementFields& s)
{
    return FieldWriter().at(0, s.code).at(4, s.types).at(12, s.values).bytes;
}

// One 132-byte line record.
inline QByteArray line(const StatementFields& condition, const StatementFields& thenAction,
    const StatementFields& elseAction = {})
{
    return FieldWriter()
        .at(0, statement(condition))
        .at(44, statement(thenAction))
        .at(88, statement(elseAction))
        .bytes;
}

// The statements of a line record whose every field differs, to catch fields
// read or written at the wrong place: condition, then-action, else-action.
inline std::array<StatementFields, 3> busyStatements(int seed, bool conditional)
{
    std::array<StatementFields, 3> s;
    for (int k = 0; k < 3; ++k) {
        s[k].code = (conditional || k > 0) ? seed + k + 1 : 0;
        for (int slot = 0; slot < 8; ++slot) {
            s[k].types[slot] = std::int8_t(seed * 3 + k * 8 + slot - 60);
            s[k].values[slot] = (seed + 1) * 100000 + k * 1000 - slot * 37;
        }
    }
    return s;
}

inline QByteArray busyLine(int seed, bool conditional)
{
    const auto s = busyStatements(seed, conditional);
    return line(s[0], s[1], s[2]);
}

} // namespace scrbytes
