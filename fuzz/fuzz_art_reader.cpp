// Hostile .art bytes: the reader must refuse or load them without reading
// outside the data, every loaded frame must convert in every palette, and a
// loaded sprite must write back the bytes it was read from.
#include "Artfile.h"

#include <QByteArray>
#include <QImage>

#include <cstdlib>
#include <iostream>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        std::cout.setstate(std::ios::failbit);
        return true;
    }();
    (void)quiet;

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    arcanum::Artfile art;
    if (!art.read(in, "fuzz input"))
        return 0;
    for (uint32_t p = 0; p < art.getPaletteCount(); ++p)
        for (uint32_t i = 0; i < art.getImageCount(); ++i)
            for (uint32_t f = 0; f < art.getFrameCount(); ++f) {
                QImage image;
                art.convertTo(image, p, i, f);
            }
    if (art.toBytes() != QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
        std::abort();
    return 0;
}
