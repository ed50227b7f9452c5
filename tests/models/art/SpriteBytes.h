#pragma once

#include "Artfile.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QtEndian>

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

// Header words 0 to 8 as given (missing ones 0); words 9 to 32 carry a
// pattern that must come back unchanged.
inline QByteArray header(const QList<quint32>& firstWords)
{
    QByteArray bytes(132, '\0');
    for (int w = 0; w < 33; ++w) {
        const quint32 value = w < firstWords.size() ? firstWords[w] : w < 9 ? 0 : 0xC0DE0000u + quint32(w);
        qToLittleEndian(value, bytes.data() + 4 * w);
    }
    return bytes;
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

// `size` is the pixel count unless given.
inline QByteArray sprite(const QList<quint32>& firstWords, int paletteCount, const QList<Frame>& frames,
    const QByteArray& trailing = {})
{
    QByteArray bytes = header(firstWords) + palettes(paletteCount);
    for (const Frame& f : frames)
        for (quint32 v : { f.width, f.height, quint32(f.pixels.size()), quint32(f.left), quint32(f.top),
                 quint32(f.dx), quint32(f.dy) }) {
            char word[4];
            qToLittleEndian(v, word);
            bytes.append(word, 4);
        }
    for (const Frame& f : frames)
        bytes += f.pixels;
    return bytes + trailing;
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
