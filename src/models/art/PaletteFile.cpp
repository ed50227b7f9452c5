/*
 * Reads and writes the editor's .vxp palette files. readPaletteBytes copies whole four-byte
 * entries into a palette, and paletteFileBytes gives all of its entries as bytes.
 * PaletteFile::load and save wrap these around the whole-file helpers, keeping the stamp of the
 * file last read or written so that a later save can be weighed against it.
 */
#include "PaletteFile.h"

#include "LittleEndian.h"
#include "WholeFile.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace arcanum {

namespace {

constexpr std::size_t ENTRY_BYTES = sizeof(Artfile::Colour);

} // namespace

std::size_t readPaletteBytes(const QByteArray& bytes, Artfile::Palette& palette)
{
    // Only whole entries count: 10 bytes give min(10, PALETTE_FILE_BYTES) / 4 = 2 entries, and the
    // last two bytes are ignored.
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

bool PaletteFile::load(const QString& path, Artfile::Palette& palette, Diagnostic* diagnostic)
{
    Diagnostic said { path };
    QByteArray bytes;
    FileStamp stamp;
    bool loaded = readWholeFile(path, MAX_PALETTE_FILE_SIZE, bytes, &said, &stamp);
    // Nothing taken would look like a palette loaded unchanged.
    if (loaded && readPaletteBytes(bytes, palette) == 0) {
        said.line = QStringLiteral("Cannot load %1: it holds no palette entry").arg(path);
        loaded = false;
    }
    // The stamp is replaced only on success, so a failed load leaves the earlier file's stamp for
    // the next save.
    if (loaded)
        onDisk = stamp;
    print(said, std::cout);
    if (diagnostic)
        *diagnostic = said;
    return loaded;
}

SaveStatus PaletteFile::save(
    const QString& path, const Artfile::Palette& palette, SaveConsent consent, Diagnostic* diagnostic)
{
    Diagnostic said { path };
    // onDisk goes to saveGameFile so the save can be held back; only a failure is printed, and a
    // held-back line reaches the caller alone.
    const SaveStatus status = saveGameFile(path, paletteFileBytes(palette), onDisk, consent, &said);
    if (status == SaveStatus::Failed)
        print(said, std::cout);
    if (diagnostic)
        *diagnostic = said;
    return status;
}

} // namespace arcanum
