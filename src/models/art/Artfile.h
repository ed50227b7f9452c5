#pragma once

#include <QByteArray>
#include <QImage>

#include "PixelBuffer.h"
#include "WholeFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QString;

namespace arcanum {

// One .art sprite file in memory: the 132-byte header as 33 words, up to four
// palettes of 256 colours, and images of frames, each frame an 8-bit picture
// stored raw or run-length coded. Diagnostics go to standard output, one line
// each; the reader and the writer also hand their line to the caller, who
// shows it, as a Diagnostic. No operation throws.
class Artfile {
public:
    // 0xSSRRGGBB: blue, green, red and a spare byte, in that order in memory
    // and in files. The spare byte is kept as read; it never reaches the screen.
    using Colour = std::uint32_t;
    using Palette = std::array<Colour, 256>;

    // One frame: its 28-byte header and its pixel bytes, `size` of them.
    struct Image {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t size = 0;
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        PixelBuffer pixels;

        // What newImage and newFrame add: 16 x 16, all pixels 0.
        static Image blank();

        friend bool operator==(const Image& a, const Image& b);
        friend bool operator!=(const Image& a, const Image& b) { return !(a == b); }
    };

    static constexpr std::uint32_t HEADER_WORDS = 33;
    static constexpr std::uint32_t MAX_PALETTES = 4;

    // True when the header can say how many images of how many frames there
    // are: eight images of any number of frames, or any number of images of
    // one frame. Structural edits that would leave any other shape are refused.
    static bool shapeFits(std::uint32_t imageCount, std::uint32_t frameCount);

    // Reads a file; on any failure the model stays as it was and diagnostic
    // (when given) holds the one line printed, naming the file and the first
    // problem. It is empty after a load. A file that announces more than it
    // holds, or no image at all, is refused; a loaded model is never empty.
    bool load(std::string path, Diagnostic* diagnostic = nullptr);
    // Reads a sprite from the bytes of a whole file; `origin` names it in
    // diagnostics. Failures as for load.
    bool read(QByteArray bytes, const std::string& origin, Diagnostic* diagnostic = nullptr);
    // Builds every byte first, then replaces the file through a temporary one
    // beside it; a failed save leaves the old file as it was and diagnostic
    // (when given) holds the one line printed, with the reason.
    bool save(const QString& path, Diagnostic* diagnostic = nullptr);
    // The same, held back without the user's consent when the loaded file
    // changed on disk since it was loaded or saved, or can only be written
    // in place; diagnostic then holds the line without printing it. A copy
    // saved elsewhere leaves what is known of the loaded file as it was.
    SaveStatus save(const QString& path, SaveConsent consent, Diagnostic* diagnostic);
    // What is known of the file read or last written, for the question a
    // save of it would ask.
    const FileStamp& fileStamp() const { return onDisk; }
    // The bytes that save writes.
    QByteArray toBytes() const;

    bool combHeader();

    std::uint32_t getPaletteCount() const { return paletteCount; }
    std::uint32_t getImageCount() const { return imageCount; }
    std::uint32_t getFrameCount() const { return frameCount; }
    bool isLoaded() const { return !images.empty(); }
    bool isAnimated() const { return animated > 1; }

    Palette* getPalette(std::uint32_t paletteIndex);
    const Palette* getPalette(std::uint32_t paletteIndex) const;
    bool setPalette(std::uint32_t paletteIndex, const Palette& colours);
    bool newPalette(std::uint32_t paletteIndex);
    bool deletePalette(std::uint32_t paletteIndex);

    Image* getImage(std::uint32_t imageIndex, std::uint32_t frameIndex);
    const Image* getImage(std::uint32_t imageIndex, std::uint32_t frameIndex) const;
    bool newImage();
    bool deleteImage(std::uint32_t imageIndex);
    bool newFrame();
    bool deleteFrame(std::uint32_t frameIndex);

    void clear();

    // The frame as an 8-bit indexed image in the given palette, every colour
    // opaque. `target` is left alone when this fails.
    bool convertTo(
        QImage& target, std::uint32_t paletteIndex, std::uint32_t imageIndex, std::uint32_t frameIndex) const;
    // Replaces the frame's pixels with the image's 8-bit indices, stored raw.
    bool convertFrom(const QImage& source, std::uint32_t imageIndex, std::uint32_t frameIndex);

    // Every field, every palette in use and every pixel byte, including the
    // bytes kept after the last frame.
    friend bool operator==(const Artfile& a, const Artfile& b);
    friend bool operator!=(const Artfile& a, const Artfile& b) { return !(a == b); }

private:
    // Reads the bytes into the model; said, which names the file, gets the
    // line saying why they were refused.
    bool readWhole(QByteArray bytes, Diagnostic& said);
    bool parse(const std::shared_ptr<std::uint8_t[]>& file, std::size_t size, Diagnostic& said);
    // Builds the file's bytes and saves them; said, which names the file,
    // gets the line saying why they were not.
    SaveStatus writeFile(SaveConsent consent, Diagnostic& said);
    bool refuseShape(const char* operation, std::uint32_t images, std::uint32_t frames) const;
    std::string frameSizeMismatch() const;

    std::uint32_t paletteMarker = 0;
    std::array<std::uint32_t, HEADER_WORDS> header {};
    std::array<Palette, MAX_PALETTES> palettes {};
    std::uint32_t paletteCount = 1;
    std::uint32_t animated = 0;
    std::uint32_t imageCount = 0;
    std::uint32_t frameCount = 0;
    std::vector<std::vector<Image>> images;
    // Whatever follows the last frame's pixels, written back unchanged.
    PixelBuffer trailing;
    // The loaded file as it was read or last saved.
    FileStamp onDisk;
};

} // namespace arcanum
