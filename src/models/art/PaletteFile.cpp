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

bool PaletteFile::load(const QString& path, Artfile::Palette& palette, std::string* error)
{
    QByteArray bytes;
    QString refusal;
    FileStamp stamp;
    if (!readWholeFile(path, MAX_PALETTE_FILE_SIZE, bytes, &refusal, &stamp))
        return fail(error, refusal);
    // Nothing taken would look like a palette loaded unchanged.
    if (readPaletteBytes(bytes, palette) == 0)
        return fail(error, QStringLiteral("Cannot load %1: it holds no palette entry").arg(path));
    onDisk = stamp;
    return true;
}

SaveStatus PaletteFile::save(
    const QString& path, const Artfile::Palette& palette, SaveConsent consent, std::string* error)
{
    QString reason;
    const SaveStatus status = saveGameFile(path, paletteFileBytes(palette), onDisk, consent, &reason);
    if (status == SaveStatus::Failed)
        fail(error, reason);
    else if (status != SaveStatus::Saved && error)
        *error = reason.toStdString();
    return status;
}

} // namespace arcanum
