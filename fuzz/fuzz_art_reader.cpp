// Hostile .art bytes: the reader must refuse them, leaving the model as it
// was, or load them without reading outside the data. A loaded sprite must
// hold an image, convert every frame in every palette, write back the bytes it
// was read from, read back from those bytes as the same model (every field and
// pixel) and write the same bytes again.
#include "Artfile.h"

#include <QByteArray>
#include <QImage>

#include <cstdlib>
#include <iostream>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        std::cout.setstate(std::ios::failbit);
        return true;
    }();
    (void)quiet;

    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    arcanum::Artfile art;
    if (!art.read(input, "fuzz input")) {
        check(art == arcanum::Artfile());
        return 0;
    }
    // A sprite it cannot show or save is refused, not loaded empty.
    check(art.isLoaded());
    for (uint32_t p = 0; p < art.getPaletteCount(); ++p)
        for (uint32_t i = 0; i < art.getImageCount(); ++i)
            for (uint32_t f = 0; f < art.getFrameCount(); ++f) {
                QImage image;
                art.convertTo(image, p, i, f);
            }
    const QByteArray saved = art.toBytes();
    check(saved == input);
    arcanum::Artfile again;
    check(again.read(saved, "saved sprite"));
    check(again == art);
    check(again.toBytes() == saved);
    return 0;
}
