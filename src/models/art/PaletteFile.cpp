#include "PaletteFile.h"

#include "LittleEndian.h"
#include "WholeFile.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace arcanum {

namespace {

constexpr std::size_t ENTRY_BYTES = sizeof(Artfile::Colour);

bool fail(std::string* error, const QString& line)
{
    const std::string text = line.toStdString();
    std::cout << text << std::endl;
    if (error)
        *error = text;
    return false;
}

} // namespace

std::size_t readPaletteBytes(const QByteArray& bytes, Artfile::Palette& palette)
{
    const std::size_t entries
        = std::min(static_cast<std::size_t>(bytes.size()), PALETTE_FILE_BYTES) / ENTRY_BYTES;
    if (entries)
        std::memcpy(palette.data(), bytes.constData(), entries * ENTRY_BYTES);
    return entries;
}

QByteArray paletteFileBytes(const Artfile::Palette& palette)
{
    return QByteArray(reinterpret_cast<const char*>(palette.data()), qsizetype(PALETTE_FILE_BYTES));
}

bool loadPaletteFile(const QString& path, Artfile::Palette& palette, std::string* error)
{
    QByteArray bytes;
    QString refusal;
    if (!readWholeFile(path, MAX_PALETTE_FILE_SIZE, bytes, &refusal))
        return fail(error, refusal);
    readPaletteBytes(bytes, palette);
    return true;
}

bool savePaletteFile(const QString& path, const Artfile::Palette& palette, std::string* error)
{
    QString reason;
    if (!saveWholeFile(path, paletteFileBytes(palette), &reason))
        return fail(error, reason);
    return true;
}

} // namespace arcanum
