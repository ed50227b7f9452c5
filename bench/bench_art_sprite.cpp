// A large sprite (8 images of 32 frames, 256 x 256 pixels each): loading it
// against reading its bytes, and converting every frame against copying the
// same number of output bytes.
#include "Artfile.h"
#include "BenchRatio.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <memory>

namespace {

// Each frame converts to SIDE x SIDE = 65 536 output bytes, and IMAGES x FRAMES = 256 frames, so
// one conversion pass of the whole sprite writes 16 777 216 bytes.
constexpr std::uint32_t SIDE = 256;
constexpr std::uint32_t IMAGES = 8;
constexpr std::uint32_t FRAMES = 32;

// One row: a transparent margin, a body of varied pixels, a transparent
// margin, coded as the game codes it.
std::vector<std::uint8_t> runLengthFrame(std::uint32_t seed)
{
    std::vector<std::uint8_t> data;
    // Each row codes as two margin bytes, a literal of 127 pixels, a literal of 1 pixel and two
    // margin bytes again: 134 bytes per row. A literal count must stay below the 0x80 flag, so 127
    // is the largest it can take.
    for (std::uint32_t row = 0; row < SIDE; ++row) {
        data.push_back(64);
        data.push_back(0);
        for (std::uint32_t literal : { 127u, 1u }) {
            data.push_back(std::uint8_t(0x80 | literal));
            for (std::uint32_t i = 0; i < literal; ++i) {
                // This linear congruential step makes the pixels vary from row to row, while the
                // same seed always gives the same frame.
                seed = seed * 1103515245u + 12345u;
                // The value 1 + x % 255 lies between 1 and 255, so a body pixel never holds 0, the
                // value the margin bytes carry.
                data.push_back(std::uint8_t(1 + (seed >> 16) % 255));
            }
        }
        data.push_back(64);
        data.push_back(0);
    }
    return data;
}

// A raw frame holds one byte per pixel, 65 536 in all, and any byte value may appear, 0 included.
arcanum::PixelBuffer rawFrame(std::uint32_t seed)
{
    arcanum::PixelBuffer data(SIDE * SIDE);
    for (std::size_t i = 0; i < data.size(); ++i) {
        auto& pixel = data[i];
        seed = seed * 1103515245u + 12345u;
        pixel = std::uint8_t(seed >> 16);
    }
    return data;
}

// Each of the 8 x 32 slots gets its own seed, i * FRAMES + f, which runs from 0 to 255, so no two
// frames repeat the same pixels.
arcanum::Artfile buildSprite(bool runLength)
{
    arcanum::Artfile art;
    art.newFrame();
    for (std::uint32_t i = 0; i < IMAGES; ++i)
        art.newImage();
    while (art.getFrameCount() < FRAMES)
        art.newFrame();
    for (std::uint32_t i = 0; i < IMAGES; ++i)
        for (std::uint32_t f = 0; f < FRAMES; ++f) {
            arcanum::Artfile::Image* frame = art.getImage(i, f);
            frame->width = SIDE;
            frame->height = SIDE;
            if (runLength) {
                const std::vector<std::uint8_t> data = runLengthFrame(i * FRAMES + f);
                frame->pixels = arcanum::PixelBuffer(data.size());
                std::memcpy(frame->pixels.data(), data.data(), data.size());
            } else {
                frame->pixels = rawFrame(i * FRAMES + f);
            }
            // Here size is the stored byte count: 256 rows x 134 = 34 304 bytes for a run-length
            // frame and 65 536 for a raw one.
            frame->size = std::uint32_t(frame->pixels.size());
        }
    return art;
}

void convertAll(const arcanum::Artfile& art)
{
    // A single QImage is reused across all 256 conversions, so every call writes into the same
    // target.
    QImage image;
    for (std::uint32_t i = 0; i < IMAGES; ++i)
        for (std::uint32_t f = 0; f < FRAMES; ++f)
            art.convertTo(image, 0, i, f);
}

// The floor of a conversion: every frame's output bytes copied once.
void copyAll(const arcanum::Artfile& art, std::vector<std::uint8_t>& out)
{
    for (std::uint32_t i = 0; i < IMAGES; ++i)
        for (std::uint32_t f = 0; f < FRAMES; ++f) {
            const auto& pixels = art.getImage(i, f)->pixels;
            // The min keeps a short source from being over-read. It also keeps a long one from
            // overflowing out, which holds one frame's output.
            std::memcpy(out.data(), pixels.data(), std::min(out.size(), pixels.size()));
        }
}

} // namespace

int main()
{
    QTemporaryDir dir;
    // The load round takes a std::string, so the temporary path is encoded once, outside the
    // timing.
    const QString path = dir.filePath("large.art");
    const std::string name = QFile::encodeName(path).toStdString();
    arcanum::Artfile runLength = buildSprite(true);
    if (!runLength.save(path))
        return 1;

    bench::ratio(
        "art load, 8 x 32 run-length frames of 256 x 256, against reading the bytes",
        [&] {
            arcanum::Artfile art;
            art.load(name);
        },
        [&] {
            // The floor seeks to the end for the size, allocates once, then reads the whole file
            // back in a single call.
            std::ifstream in(name, std::ios::binary);
            in.seekg(0, std::ios::end);
            const auto size = std::streamsize(in.tellg());
            std::unique_ptr<char[]> bytes(new char[std::size_t(size)]);
            in.seekg(0);
            in.read(bytes.get(), size);
        },
        1.5);

    std::vector<std::uint8_t> out(SIDE * SIDE);
    // The raw sprite is kept in memory only, so the conversion rounds never touch the disk.
    const arcanum::Artfile raw = buildSprite(false);
    bench::ratio(
        "art convertTo, 256 raw frames of 256 x 256, against memcpy of the output", [&] { convertAll(raw); },
        [&] { copyAll(raw, out); }, 2.0);

    // Run-length input is shorter than its output, so the floor copies
    // output-sized blocks from the raw sprite.
    bench::ratio(
        "art convertTo, 256 run-length frames of 256 x 256, against memcpy of the output",
        [&] { convertAll(runLength); }, [&] { copyAll(raw, out); }, 0);
    return 0;
}
