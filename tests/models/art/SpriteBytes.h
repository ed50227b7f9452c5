#pragma once

#include "Artfile.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QtEndian>

#include <array>
#include <cstddef>

// Small sprites built byte by byte for the tests, and files that are not
// sprites.
namespace testart {

struct Frame {
    quint32 width = 1;
    quint32 height = 1;
    QByteArray pixels = QByteArray(1, '\x07');
    qint32 left = -3;
    qint32 top = 4;
    qint32 dx = -5;
    qint32 dy = 6;
};

// The 132-byte header by the format's names for its words, word w at byte
// 4 * w. Words 9 to 32 are carried through by the model; they hold
// carriedWord(w), which must come back unchanged.
struct Header {
    quint32 kind = 0; // word 0: 0 or 2 for eight images of `count` frames, else `count` images of one
    quint32 shape1 = 0; // word 1
    quint32 shape2 = 0; // word 2
    std::array<quint32, 4> markers {}; // words 3 to 6: the palette markers
    quint32 animated = 0; // word 7
    quint32 count = 0; // word 8
};

inline quint32 carriedWord(int w)
{
    return 0xC0DE0000u + quint32(w);
}

inline QByteArray header(const Header& h)
{
    QByteArray bytes(132, '\0');
    const auto put = [&bytes](int offset, quint32 value) { qToLittleEndian(value, bytes.data() + offset); };
    put(0, h.kind);
    put(4, h.shape1);
    put(8, h.shape2);
    for (int p = 0; p < 4; ++p)
        put(12 + 4 * p, h.markers[std::size_t(p)]);
    put(28, h.animated);
    put(32, h.count);
    for (int w = 9; w < 33; ++w)
        put(4 * w, carriedWord(w));
    return bytes;
}

// Header words 0 to 8 in order, missing ones 0.
inline QByteArray header(const QList<quint32>& firstWords)
{
    const auto at = [&firstWords](int w) { return w < firstWords.size() ? firstWords[w] : 0u; };
    return header(Header { at(0), at(1), at(2), { at(3), at(4), at(5), at(6) }, at(7), at(8) });
}

// Palette p, entry i: distinct colours with a spare byte that is not 0.
inline quint32 colour(int p, int i)
{
    return quint32(0x10 + p) << 24 | quint32(i) << 16 | quint32(255 - i) << 8 | quint32(i ^ (p * 37));
}

// Palette p as the model holds it.
inline arcanum::Artfile::Palette paletteOf(int p)
{
    arcanum::Artfile::Palette palette;
    for (int i = 0; i < 256; ++i)
        palette[std::size_t(i)] = colour(p, i);
    return palette;
}

// The 1024 bytes of a palette as a sprite or a .vxp file holds them; also
// how tests compare palettes, so that a failure shows the bytes.
inline QByteArray bytesOf(const arcanum::Artfile::Palette& palette)
{
    QByteArray bytes(1024, '\0');
    for (int i = 0; i < 256; ++i)
        qToLittleEndian(palette[std::size_t(i)], bytes.data() + 4 * i);
    return bytes;
}

inline QByteArray palettes(int count)
{
    QByteArray bytes;
    for (int p = 0; p < count; ++p)
        bytes += bytesOf(paletteOf(p));
    return bytes;
}

// The 28-byte header of a frame; its size is the number of its pixel bytes.
inline QByteArray frameHeader(const Frame& f)
{
    QByteArray bytes(28, '\0');
    const auto put = [&bytes](int offset, quint32 value) { qToLittleEndian(value, bytes.data() + offset); };
    put(0, f.width);
    put(4, f.height);
    put(8, quint32(f.pixels.size()));
    put(12, quint32(f.left));
    put(16, quint32(f.top));
    put(20, quint32(f.dx));
    put(24, quint32(f.dy));
    return bytes;
}

// A whole sprite: the header, the palettes, the frame headers and the pixels.
inline QByteArray sprite(const QByteArray& headerBytes, int paletteCount, const QList<Frame>& frames,
    const QByteArray& trailing = {})
{
    QByteArray bytes = headerBytes + palettes(paletteCount);
    for (const Frame& f : frames)
        bytes += frameHeader(f);
    for (const Frame& f : frames)
        bytes += f.pixels;
    return bytes + trailing;
}

// The same with header words 0 to 8 in order.
inline QByteArray sprite(const QList<quint32>& firstWords, int paletteCount, const QList<Frame>& frames,
    const QByteArray& trailing = {})
{
    return sprite(header(firstWords), paletteCount, frames, trailing);
}

// `count` frames of 1 x 1 raw pixels 0, 1, 2, ...
inline QList<Frame> tinyFrames(int count)
{
    QList<Frame> frames(count);
    for (int i = 0; i < count; ++i)
        frames[i].pixels = QByteArray(1, char(i));
    return frames;
}

inline quint32 word(const QByteArray& bytes, int index)
{
    return qFromLittleEndian<quint32>(bytes.constData() + 4 * index);
}

// Something other than a readable file of its kind at `folder`/name: "folder"
// a directory, "fifo" a FIFO with no writer, "oversized" a sparse file one byte
// larger than maxSize. Returns its path, or an empty string when it could not
// be made.
inline QString notAFile(const QString& folder, const QString& kind, qint64 maxSize)
{
    const QString path = folder + "/" + kind;
    if (kind == "folder")
        return QDir().mkdir(path) ? path : QString();
    if (kind == "fifo")
        return testsupport::makeFifo(path) ? path : QString();
    return testsupport::makeSparseFile(path, maxSize + 1) ? path : QString();
}

} // namespace testart
