// Hostile .vxp bytes: the reader replaces exactly the entries the bytes hold
// whole (at most 256) and keeps the rest; the palette written from that reads
// back as the same palette and writes the same bytes again.
#include "PaletteFile.h"

#include <QByteArray>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

arcanum::Artfile::Palette pattern(std::uint32_t seed)
{
    arcanum::Artfile::Palette palette;
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = seed * 0x9E3779B9u + std::uint32_t(i) * 0x01010101u;
    return palette;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const arcanum::Artfile::Palette before = pattern(1);
    arcanum::Artfile::Palette loaded = before;
    const std::size_t replaced = arcanum::readPaletteBytes(input, loaded);
    check(replaced == std::min(size, arcanum::PALETTE_FILE_BYTES) / 4);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        arcanum::Artfile::Colour expected = before[i];
        if (i < replaced)
            std::memcpy(&expected, data + 4 * i, 4);
        check(loaded[i] == expected);
    }

    const QByteArray saved = arcanum::paletteFileBytes(loaded);
    check(std::size_t(saved.size()) == arcanum::PALETTE_FILE_BYTES);
    arcanum::Artfile::Palette again = pattern(2);
    check(arcanum::readPaletteBytes(saved, again) == again.size());
    check(again == loaded);
    check(arcanum::paletteFileBytes(again) == saved);
    return 0;
}
