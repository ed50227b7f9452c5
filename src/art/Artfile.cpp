/*
 * Loads, edits and saves .art sprites, laid out as header words, the counted 256-colour palettes,
 * one frame header per frame, every frame's pixel bytes and any bytes after them. read parses into
 * a fresh Artfile through the bounds-checked Input and replaces *this only once every block has
 * arrived, so a failed load leaves the object as it was. Palette, image and frame edits first
 * check that the header can express the new shape, then combHeader rewrites the header words from
 * the counts. convertTo and convertFrom move one frame to and from an 8-bit indexed QImage.
 */
#include "Artfile.h"

#include "RunLength.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>

namespace arcanum {

// Words, colours and frame headers are copied between file and memory as
// they stand.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the .art format is little-endian");

namespace {

constexpr std::size_t HEADER_BYTES = Artfile::HEADER_WORDS * 4;
constexpr std::size_t PALETTE_BYTES = sizeof(Artfile::Palette);
constexpr std::size_t FRAME_HEADER_BYTES = 28;

// Header words the model interprets; words 9 to 32 are carried through.
enum HeaderWord : std::size_t {
    KIND = 0,
    SHAPE_1 = 1,
    SHAPE_2 = 2,
    // Words 3 onward hold one palette marker per palette slot.
    FIRST_MARKER = 3,
    ANIMATED = 7,
    // For eight-image kinds this word counts the frames of each image; for the other kinds it
    // counts images.
    COUNT = 8,
};

// The one image count that has a kind word of its own.
constexpr std::uint32_t SQUARE_IMAGES = 225;

// A palette marker only has to be non-zero for a load to count its palette.
// Palettes added to a file whose markers are all zero get this one.
constexpr std::uint32_t ADDED_PALETTE_MARKER = 1;

// More pixels than any sprite frame needs; run-length data can announce a
// frame far larger than its bytes, and such a frame is not turned into an image.
constexpr std::uint64_t MAX_CONVERTED_PIXELS = std::uint64_t(1) << 26;

static_assert(sizeof(Artfile::Palette) == 1024, "a palette is 256 four-byte colours");

void report(const std::string& line)
{
    std::cout << line << std::endl;
}

// The frame header's fields in file order, walked by both reader and writer.
template <typename ImageRef, typename Visit>
void frameHeaderFields(ImageRef& image, Visit&& visit)
{
    // This order is the on-disk order in both directions, so changing it changes what read expects
    // and what toBytes writes alike.
    visit(image.width);
    visit(image.height);
    visit(image.size);
    visit(image.left);
    visit(image.top);
    visit(image.dx);
    visit(image.dy);
}

// a * b * c, or the largest value when that does not fit in 64 bits.
std::uint64_t checkedProduct(std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
    std::uint64_t ab = 0;
    std::uint64_t abc = 0;
    // Saturating to the maximum makes Input::holds refuse the block, since a measured length
    // always leaves fewer bytes than that.
    if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc))
        return std::numeric_limits<std::uint64_t>::max();
    return abc;
}

// Reads a stream whose length is known up front, so every block is checked
// against the bytes left before anything is allocated for it.
class Input
{
public:
    Input(std::istream& in, const std::string& origin)
        : in(in)
        , origin(origin)
    {
        // The length is measured from the current position, so a stream already partway in is read
        // from there on; the position is restored afterwards.
        const std::streamoff start = in.tellg();
        in.seekg(0, std::ios::end);
        const std::streamoff end = in.tellg();
        in.seekg(start);
        // tellg gives -1 when the position cannot be told, which fails the first test and leaves
        // length UNKNOWN, so ok() is false.
        if (start >= 0 && end >= start && in)
            length = static_cast<std::uint64_t>(end - start);
        else
            report("Cannot load " + origin + ": cannot tell the length of the file.");
    }

    bool ok() const { return length != UNKNOWN; }
    std::uint64_t left() const { return length - offset; }

    bool holds(std::uint64_t bytes, const std::string& what) const
    {
        if (bytes <= left())
            return true;
        report("Cannot load " + origin + ": " + what + " at byte " + std::to_string(offset) + ": "
               + std::to_string(bytes) + " bytes wanted, " + std::to_string(left()) + " left.");
        return false;
    }

    bool read(void* to, std::uint64_t bytes, const std::string& what)
    {
        if (!holds(bytes, what))
            return false;
        in.read(static_cast<char*>(to), static_cast<std::streamsize>(bytes));
        // The stream can still deliver fewer bytes than measured; offset advances only after a
        // full read, so a report names the byte where the block began.
        if (static_cast<std::uint64_t>(in.gcount()) != bytes) {
            report("Cannot load " + origin + ": reading " + what + " at byte " + std::to_string(offset)
                   + " failed.");
            return false;
        }
        offset += bytes;
        return true;
    }

    bool readBytes(std::vector<std::uint8_t>& to, std::uint64_t bytes, const std::string& what)
    {
        if (!holds(bytes, what))
            return false;
        // Checked before resize, so a size word announcing gigabytes with ten bytes left is
        // refused without allocating anything.
        to.resize(bytes);
        return read(to.data(), bytes, what);
    }

private:
    static constexpr std::uint64_t UNKNOWN = std::numeric_limits<std::uint64_t>::max();
    std::istream& in;
    const std::string& origin;
    std::uint64_t length = UNKNOWN;
    std::uint64_t offset = 0;
};

std::string frameName(std::size_t image, std::size_t frame)
{
    return "image " + std::to_string(image) + ", frame " + std::to_string(frame);
}

} // namespace

// 16 by 16 with size 256, so size equals width times height and convertTo copies these zero pixels
// as raw instead of decoding them.
Artfile::Image Artfile::Image::blank()
{
    Image image;
    image.width = 16;
    image.height = 16;
    image.size = 256;
    image.pixels.assign(256, 0);
    return image;
}

bool Artfile::shapeFits(std::uint32_t imageCount, std::uint32_t frameCount)
{
    // The header can state eight images of any number of frames, or any number of images of one
    // frame each: 8 x 5 fits, 12 x 1 fits, 9 x 2 does not.
    return imageCount == 8 || frameCount == 1;
}

// ---- reading and writing ----

bool Artfile::load(std::string path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report("Cannot open file: " + path);
        return false;
    }
    return read(in, path);
}

bool Artfile::read(std::istream& in, const std::string& origin)
{
    Input input(in, origin);
    if (!input.ok())
        return false;
    Artfile sprite;
    if (!input.read(sprite.header.data(), HEADER_BYTES, "the header"))
        return false;

    const auto& word = sprite.header;
    // Markers 7, 7, 0, 0 in words 3 to 6 leave word 4 as the last non-zero one, so two palettes
    // are read, and paletteMarker becomes 7.
    sprite.paletteCount = word[6] ? 4 : word[5] ? 3 : word[4] ? 2 : 1;
    sprite.paletteMarker = word[FIRST_MARKER + sprite.paletteCount - 1];
    sprite.animated = word[ANIMATED];
    // Kinds 0 and 2 mean eight images of COUNT frames each; any other kind means COUNT images of
    // one frame, so kind 1 with COUNT 12 gives 12 x 1.
    const bool eightImages = word[KIND] == 0 || word[KIND] == 2;
    sprite.imageCount = eightImages ? 8 : word[COUNT];
    sprite.frameCount = eightImages ? word[COUNT] : 1;

    for (std::uint32_t p = 0; p < sprite.paletteCount; ++p)
        if (!input.read(sprite.palettes[p].data(), PALETTE_BYTES, "palette " + std::to_string(p)))
            return false;

    // Eight images of four frames want 8 x 4 x 28 = 896 bytes; an overflowing product saturates
    // and readBytes refuses it before allocating.
    const std::uint64_t headerBytes = checkedProduct(sprite.imageCount, sprite.frameCount, FRAME_HEADER_BYTES);
    std::vector<std::uint8_t> records;
    if (!input.readBytes(records, headerBytes,
                         std::to_string(sprite.imageCount) + " x " + std::to_string(sprite.frameCount)
                             + " frame headers"))
        return false;

    const std::uint8_t* record = records.data();
    sprite.images.resize(sprite.imageCount);
    for (auto& image : sprite.images) {
        image.resize(sprite.frameCount);
        for (Image& frame : image)
            frameHeaderFields(frame, [&record](auto& field) {
                std::memcpy(&field, record, sizeof field);
                record += sizeof field;
            });
    }

    // Pixel blocks follow all frame headers in the same image-then-frame order, each as long as
    // its frame's size word.
    for (std::size_t i = 0; i < sprite.images.size(); ++i)
        for (std::size_t f = 0; f < sprite.images[i].size(); ++f) {
            Image& frame = sprite.images[i][f];
            if (!input.readBytes(frame.pixels, frame.size, "the pixels of " + frameName(i, f)))
                return false;
        }
    // Whatever remains, possibly nothing, is kept as trailing so that toBytes writes it back
    // unchanged.
    if (!input.readBytes(sprite.trailing, input.left(), "the bytes after the last frame"))
        return false;

    *this = std::move(sprite);
    return true;
}

QByteArray Artfile::toBytes() const
{
    QByteArray bytes;
    // The header goes out whole, as read it or as combHeader last set it, followed by only the
    // counted palettes and then all frame headers before any pixels.
    bytes.append(reinterpret_cast<const char*>(header.data()), HEADER_BYTES);
    bytes.append(reinterpret_cast<const char*>(palettes.data()), paletteCount * PALETTE_BYTES);
    for (const auto& image : images)
        for (const Image& frame : image)
            frameHeaderFields(frame, [&bytes](const auto& field) {
                bytes.append(reinterpret_cast<const char*>(&field), sizeof field);
            });
    for (const auto& image : images)
        for (const Image& frame : image)
            bytes.append(reinterpret_cast<const char*>(frame.pixels.data()), frame.pixels.size());
    bytes.append(reinterpret_cast<const char*>(trailing.data()), trailing.size());
    return bytes;
}

bool Artfile::save(const QString& path) const
{
    if (images.empty()) {
        report("Cannot save: Artfile is empty.");
        return false;
    }
    if (!framesMatchSizes())
        return false;
    const std::string name = QFile::encodeName(path).toStdString();
    QSaveFile file(path);
    // QSaveFile writes a temporary file and renames it over the target on commit; the fallback
    // writes the target directly when no temporary file can be made beside it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        report("Cannot open file: " + name);
        return false;
    }
    const QByteArray bytes = toBytes();
    // A short write or a failed commit is reported as failure; without a commit the temporary file
    // is discarded.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        report("Cannot write file: " + name);
        return false;
    }
    return true;
}

// A frame whose size word disagrees with its pixels would shift every later
// frame when the file is read back.
bool Artfile::framesMatchSizes() const
{
    for (std::size_t i = 0; i < images.size(); ++i)
        for (std::size_t f = 0; f < images[i].size(); ++f) {
            const Image& frame = images[i][f];
            if (frame.pixels.size() != frame.size) {
                report("Cannot save: " + frameName(i, f) + " holds " + std::to_string(frame.pixels.size())
                       + " pixel bytes but its size says " + std::to_string(frame.size) + ".");
                return false;
            }
        }
    return true;
}

bool Artfile::combHeader()
{
    // Slots below paletteCount carry the marker and the rest zero, so a load counts the same
    // palettes again: three palettes with marker 5 give words 3 to 6 as 5, 5, 5, 0.
    header[FIRST_MARKER] = paletteMarker;
    for (std::uint32_t p = 1; p < MAX_PALETTES; ++p)
        header[FIRST_MARKER + p] = p < paletteCount ? paletteMarker : 0;
    header[ANIMATED] = animated;
    // Eight images stay kind 0 whatever their frame count, which read maps back to eight images of
    // COUNT frames.
    if (imageCount == 8) {
        header[KIND] = 0;
        header[COUNT] = frameCount;
    } else if (imageCount == SQUARE_IMAGES) {
        header[KIND] = 5;
        header[SHAPE_1] = 8;
        header[SHAPE_2] = 8;
        header[ANIMATED] = SQUARE_IMAGES - 1;
        header[COUNT] = SQUARE_IMAGES;
    } else {
        header[KIND] = 1;
        header[COUNT] = imageCount;
    }
    return true;
}

// ---- palettes ----

Artfile::Palette* Artfile::getPalette(std::uint32_t paletteIndex)
{
    return const_cast<Palette*>(static_cast<const Artfile*>(this)->getPalette(paletteIndex));
}

const Artfile::Palette* Artfile::getPalette(std::uint32_t paletteIndex) const
{
    if (paletteIndex >= paletteCount) {
        report("Cannot getPalette(): wrong palette index requested.");
        return nullptr;
    }
    return &palettes[paletteIndex];
}

bool Artfile::setPalette(std::uint32_t paletteIndex, const Palette& colours)
{
    if (paletteIndex >= paletteCount) {
        report("Cannot setPalette(): wrong palette index requested.");
        return false;
    }
    palettes[paletteIndex] = colours;
    return true;
}

bool Artfile::newPalette(std::uint32_t paletteIndex)
{
    if (paletteCount >= MAX_PALETTES)
        return false;
    // The copy is appended after the last palette whatever paletteIndex names; getPalette has
    // already reported a bad index.
    const Palette* source = getPalette(paletteIndex);
    if (!source)
        return false;
    palettes[paletteCount] = *source;
    ++paletteCount;
    // A zero marker would make the next load see one palette only.
    if (paletteMarker == 0)
        paletteMarker = ADDED_PALETTE_MARKER;
    return combHeader();
}

bool Artfile::deletePalette(std::uint32_t paletteIndex)
{
    if (paletteIndex >= paletteCount)
        return false;
    // The header cannot say "no palette": a load always reads at least one.
    if (paletteCount == 1) {
        report("Cannot deletePalette(): a sprite keeps at least one palette.");
        return false;
    }
    // Later palettes shift down one; the freed last slot keeps its old colours, but toBytes writes
    // only counted palettes and newPalette overwrites that slot before counting it.
    for (std::uint32_t p = paletteIndex; p + 1 < paletteCount; ++p)
        palettes[p] = palettes[p + 1];
    --paletteCount;
    return combHeader();
}

// ---- images and frames ----

Artfile::Image* Artfile::getImage(std::uint32_t imageIndex, std::uint32_t frameIndex)
{
    return const_cast<Image*>(static_cast<const Artfile*>(this)->getImage(imageIndex, frameIndex));
}

const Artfile::Image* Artfile::getImage(std::uint32_t imageIndex, std::uint32_t frameIndex) const
{
    if (imageIndex >= imageCount || frameIndex >= frameCount) {
        report("Cannot getImage(): wrong frame requested.");
        return nullptr;
    }
    return &images[imageIndex][frameIndex];
}

bool Artfile::refuseShape(const char* operation, std::uint32_t images, std::uint32_t frames) const
{
    report(std::string("Cannot ") + operation + ": the file header cannot hold " + std::to_string(images)
           + " images of " + std::to_string(frames) + " frames.");
    return false;
}

bool Artfile::newImage()
{
    if (!shapeFits(imageCount + 1, frameCount))
        return refuseShape("newImage()", imageCount + 1, frameCount);
    // Each new image gets frameCount blank frames: a one-frame sprite of 5 images grows to 6,
    // while eight images of 3 frames cannot take a ninth.
    images.emplace_back(frameCount, Image::blank());
    ++imageCount;
    return combHeader();
}

bool Artfile::deleteImage(std::uint32_t imageIndex)
{
    if (imageIndex >= imageCount)
        return false;
    // Removing one of eight images that have several frames is refused, since seven images can
    // have only one frame.
    if (!shapeFits(imageCount - 1, frameCount))
        return refuseShape("deleteImage()", imageCount - 1, frameCount);
    images.erase(images.begin() + imageIndex);
    --imageCount;
    return combHeader();
}

bool Artfile::newFrame()
{
    // Only an eight-image sprite, or one with no frames yet, can gain a frame; each image gets a
    // blank one at its end.
    if (!shapeFits(imageCount, frameCount + 1))
        return refuseShape("newFrame()", imageCount, frameCount + 1);
    for (auto& image : images)
        image.push_back(Image::blank());
    ++frameCount;
    return combHeader();
}

bool Artfile::deleteFrame(std::uint32_t frameIndex)
{
    if (frameIndex >= frameCount)
        return false;
    if (!shapeFits(imageCount, frameCount - 1))
        return refuseShape("deleteFrame()", imageCount, frameCount - 1);
    for (auto& image : images)
        image.erase(image.begin() + frameIndex);
    --frameCount;
    return combHeader();
}

void Artfile::clear()
{
    // Header words, palette colours, the marker and the animated flag stay as they were; the next
    // edit's combHeader rewrites the header from the counts.
    images.clear();
    trailing.clear();
    paletteCount = 1;
    imageCount = 0;
    frameCount = 0;
}

// ---- pixel conversion ----

bool Artfile::convertTo(QImage& target, std::uint32_t paletteIndex, std::uint32_t imageIndex,
                        std::uint32_t frameIndex) const
{
    if (images.empty()) {
        report("Cannot convertTo: Artfile is empty.");
        return false;
    }
    if (paletteIndex >= paletteCount) {
        report("Cannot convertTo: wrong palette requested.");
        return false;
    }
    const Image* frame = getImage(imageIndex, frameIndex);
    if (!frame) {
        report("Cannot convertTo: wrong frame requested.");
        return false;
    }
    // The raw copy below reads size bytes from pixels, so the two must agree before either path
    // runs.
    if (frame->pixels.size() != frame->size) {
        report("Cannot convertTo: the frame's pixels do not match its size.");
        return false;
    }
    // In 64 bits, so that a product that wraps round in 32 bits is not taken
    // for the size of raw pixels.
    const std::uint64_t pixelCount = std::uint64_t(frame->width) * frame->height;
    // The limit is 2^26 = 67,108,864 pixels, for example 8192 x 8192.
    if (pixelCount > MAX_CONVERTED_PIXELS) {
        report("Cannot convertTo: frame too large.");
        return false;
    }
    QImage image(int(frame->width), int(frame->height), QImage::Format_Indexed8);
    // QImage is null when its memory cannot be allocated, and also for a zero-sized frame, which
    // is let through and returns true with a null image.
    if (image.isNull() && pixelCount > 0) {
        report("Cannot convertTo: frame too large.");
        return false;
    }

    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | (palettes[paletteIndex][i] & 0x00FFFFFFu);
    image.setColorTable(colours);

    if (pixelCount == 0) {
        // nothing to draw: the image stays null
    } else if (pixelCount == frame->size) {
        for (std::uint32_t row = 0; row < frame->height; ++row)
            std::memcpy(image.scanLine(int(row)), frame->pixels.data() + std::size_t(row) * frame->width,
                        frame->width);
    } else {
        decodeRunLength(frame->pixels.data(), frame->pixels.size(), image);
    }
    target = image;
    return true;
}

bool Artfile::convertFrom(const QImage& source, std::uint32_t imageIndex, std::uint32_t frameIndex)
{
    if (imageIndex >= imageCount || frameIndex >= frameCount) {
        report("Cannot convertFrom: wrong frame requested.");
        return false;
    }
    if (source.isNull()) {
        report("Cannot convertFrom: source is null.");
        return false;
    }
    // The stored bytes are the converted image's colour indices as the conversion leaves them; no
    // sprite palette is consulted.
    const QImage indexed = source.convertToFormat(QImage::Format_Indexed8);
    const std::uint64_t pixelCount = std::uint64_t(indexed.width()) * std::uint64_t(indexed.height());
    // The size word is 32 bits, so a frame of more pixels than it can count is refused.
    if (indexed.isNull() || pixelCount > std::numeric_limits<std::uint32_t>::max()) {
        report("Cannot convertFrom: source is too large.");
        return false;
    }

    Image& frame = images[imageIndex][frameIndex];
    frame.width = std::uint32_t(indexed.width());
    frame.height = std::uint32_t(indexed.height());
    // Stored raw, with size equal to width times height, so convertTo copies it back instead of
    // decoding: 20 x 10 gives size 200.
    frame.size = std::uint32_t(pixelCount);
    frame.pixels.resize(pixelCount);
    for (std::uint32_t row = 0; row < frame.height; ++row)
        std::memcpy(frame.pixels.data() + std::size_t(row) * frame.width, indexed.constScanLine(int(row)),
                    frame.width);
    return combHeader();
}

} // namespace arcanum
