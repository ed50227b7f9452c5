#pragma once

#include "Artfile.h"
#include "WholeFile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

// The editor's own .vxp palette files: the 256 entries of one palette in the
// sprite's layout (blue, green, red, spare byte), entry i at byte 4 * i, and
// nothing else. Diagnostics go to standard output, one line each, and are
// handed to the caller as a Diagnostic; nothing throws.
namespace arcanum {

constexpr std::size_t PALETTE_FILE_BYTES = sizeof(Artfile::Palette);

// Replaces the entries that bytes holds whole, from entry 0 on; bytes after
// the first PALETTE_FILE_BYTES are not looked at. The other entries, and one
// that bytes holds only in part, keep their colours. Returns the number of
// entries replaced.
std::size_t readPaletteBytes(const QByteArray& bytes, Artfile::Palette& palette);

// The bytes of a palette file holding every entry.
QByteArray paletteFileBytes(const Artfile::Palette& palette);

// One .vxp file of the palette dialog: what the editor knew of the file it
// read, or first wrote, when it did, so that a save over that file can tell
// whether another program changed it since.
class PaletteFile {
public:
    // Reads the file at path into palette as readPaletteBytes does. A file
    // that cannot be read, or holds no whole entry, changes nothing;
    // diagnostic (when given) holds the line printed.
    bool load(const QString& path, Artfile::Palette& palette, Diagnostic* diagnostic = nullptr);
    // Replaces the file at path, or leaves it as it was; on failure
    // diagnostic (when given) holds the line printed, with the reason. Held
    // back without the user's consent when the file read changed on disk
    // since, or can only be written in place; diagnostic then holds the
    // reason, unprinted.
    SaveStatus save(const QString& path, const Artfile::Palette& palette, SaveConsent consent = {},
        Diagnostic* diagnostic = nullptr);
    // What is known of the file read or last written, for the question a
    // save of it would ask.
    const FileStamp& fileStamp() const { return onDisk; }
    // The file read, or first written; empty before either.
    const QString& fileName() const { return onDisk.path; }

private:
    FileStamp onDisk;
};

} // namespace arcanum
