#include "Artfile.h"

#include "ByteReader.h"
#include "RunLength.h"
#include "WholeFile.h"

#include <QFile>
#include <QString>

#include <cstring>
#include <iostream>
#include <limits>

namespace arcanum {

namespace {

constexpr std::size_t HEADER_BYTES = Artfile::HEADER_WORDS * 4;
constexpr std::size_t PALETTE_BYTES = sizeof(Artfile::Palette);
constexpr std::size_t FRAME_HEADER_BYTES = 28;

// Header words the model interprets; words 9 to 32 are carried through.
enum HeaderWord : std::size_t {
    KIND = 0,
    SHAPE_1 = 1,
    SHAPE_2 = 2,
    FIRST_MARKER = 3,
    ANIMATED = 7,
    COUNT = 8,
};

// The one image count that has a kind word of its own.
constexpr std::uint32_t SQUARE_IMAGES = 225;

// How a load reads the header: the highest palette marker that is not zero
// counts the palettes, and kind word 0 or 2 means eight images.
std::uint32_t markedPalettes(const std::array<std::uint32_t, Artfile::HEADER_WORDS>& word)
{
    return word[FIRST_MARKER + 3] ? 4 : word[FIRST_MARKER + 2] ? 3 : word[FIRST_MARKER + 1] ? 2 : 1;
}

bool eightImagesKind(std::uint32_t kind)
{
    return kind == 0 || kind == 2;
}

// A palette marker only has to be non-zero for a load to count its palette.
// Palettes added to a file whose markers are all zero get this one.
constexpr std::uint32_t ADDED_PALETTE_MARKER = 1;

// 4096 x 4096, far more pixels than any sprite frame needs. Run-length data
// can announce a frame far larger than its bytes; such a frame is not turned
// into an image.
constexpr std::uint64_t MAX_CONVERTED_PIXELS = std::uint64_t(1) << 24;

static_assert(sizeof(Artfile::Palette) == 1024, "a palette is 256 four-byte colours");

void report(const std::string& line)
{
    std::cout << line << std::endl;
}

// The frame header's fields in file order, walked by both reader and writer.
template <typename ImageRef, typename Visit> void frameHeaderFields(ImageRef& image, Visit&& visit)
{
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
    if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc))
        return std::numeric_limits<std::uint64_t>::max();
    return abc;
}

// Walks the bytes of a file in order and refuses a file that ends early:
// each block is checked against the bytes left before it is taken, so nothing
// is read or allocated beyond them, and a refusal says what was wanted where.
class SpriteInput {
public:
    SpriteInput(const std::shared_ptr<std::uint8_t[]>& file, std::size_t size, Diagnostic& said)
        : file(file)
        , bytes(file.get(), size, ByteReader::RefuseShortData)
        , said(said)
    {
    }

    std::size_t left() const { return bytes.remaining(); }

    template <class T> bool read(T& value, const std::string& what)
    {
        return bytes.read(value) || refuse(sizeof value, what);
    }

    // The next `count` bytes where they lie, or null.
    const std::uint8_t* take(std::uint64_t count, const std::string& what)
    {
        const std::uint8_t* block = bytes.take(count);
        if (!block)
            refuse(count, what);
        return block;
    }

    // The next `count` bytes as a slice of the file, shared with it.
    bool takeSlice(PixelBuffer& to, std::uint64_t count, const std::string& what)
    {
        std::uint8_t* first = file.get() + bytes.tell();
        if (!take(count, what))
            return false;
        to = PixelBuffer(file, first, count);
        return true;
    }

private:
    bool refuse(std::uint64_t count, const std::string& what)
    {
        // One pass over the pattern: the path may hold a "%3" of its own.
        said.line = QStringLiteral("Cannot load %1: %2 at byte %3: %4 bytes wanted, %5 left.")
                        .arg(said.path, QString::fromStdString(what), QString::number(bytes.tell()),
                            QString::number(count), QString::number(left()));
        return false;
    }

    const std::shared_ptr<std::uint8_t[]>& file;
    ByteReader bytes;
    Diagnostic& said;
};

std::string frameName(std::size_t image, std::size_t frame)
{
    return "image " + std::to_string(image) + ", frame " + std::to_string(frame);
}

// Raw pixels into an image whose rows may be padded.
void copyRows(const std::uint8_t* pixels, std::size_t width, QImage& image)
{
    std::uint8_t* bits = image.bits();
    const auto stride = static_cast<std::size_t>(image.bytesPerLine());
    const auto height = static_cast<std::size_t>(image.height());
    if (stride == width) {
        std::memcpy(bits, pixels, width * height);
        return;
    }
    for (std::size_t row = 0; row < height; ++row)
        std::memcpy(bits + row * stride, pixels + row * width, width);
}

} // namespace

Artfile::Image Artfile::Image::blank()
{
    Image image;
    image.width = 16;
    image.height = 16;
    image.size = 256;
    image.pixels = PixelBuffer(256, 0);
    return image;
}

bool operator==(const Artfile::Image& a, const Artfile::Image& b)
{
    return a.width == b.width && a.height == b.height && a.size == b.size && a.left == b.left
        && a.top == b.top && a.dx == b.dx && a.dy == b.dy && a.pixels == b.pixels;
}

bool operator==(const Artfile& a, const Artfile& b)
{
    if (a.paletteMarker != b.paletteMarker || a.header != b.header || a.paletteCount != b.paletteCount
        || a.animated != b.animated || a.imageCount != b.imageCount || a.frameCount != b.frameCount
        || a.images != b.images || a.trailing != b.trailing)
        return false;
    for (std::uint32_t p = 0; p < a.paletteCount; ++p)
        if (a.palettes[p] != b.palettes[p])
            return false;
    return true;
}

bool Artfile::shapeFits(std::uint32_t imageCount, std::uint32_t frameCount)
{
    return imageCount == 8 || frameCount == 1;
}

// ---- reading and writing ----

bool Artfile::load(std::string path, Diagnostic* diagnostic)
{
    Diagnostic said { QFile::decodeName(path.c_str()) };
    QByteArray bytes;
    FileStamp stamp;
    const bool loaded = readWholeFile(said.path, MAX_ART_FILE_SIZE, bytes, &said, &stamp)
        && readWhole(std::move(bytes), said);
    if (loaded)
        onDisk = stamp;
    print(said, std::cout);
    if (diagnostic)
        *diagnostic = said;
    return loaded;
}

bool Artfile::read(QByteArray bytes, const std::string& origin, Diagnostic* diagnostic)
{
    Diagnostic said { QFile::decodeName(origin.c_str()) };
    const bool loaded = readWhole(std::move(bytes), said);
    print(said, std::cout);
    if (diagnostic)
        *diagnostic = said;
    return loaded;
}

bool Artfile::readWhole(QByteArray bytes, Diagnostic& said)
{
    // The frame records take more memory than the file, which may be large.
    return guarded(said, QStringLiteral("Cannot load %1: ").arg(said.path), false, [&] {
        const auto size = static_cast<std::size_t>(bytes.size());
        // The frames' pixels are slices of this one block, which lives as
        // long as the last of them.
        auto* held = new QByteArray(std::move(bytes));
        const std::shared_ptr<std::uint8_t[]> file(
            reinterpret_cast<std::uint8_t*>(held->data()), [held](std::uint8_t*) { delete held; });
        return parse(file, size, said);
    });
}

bool Artfile::parse(const std::shared_ptr<std::uint8_t[]>& file, std::size_t size, Diagnostic& said)
{
    SpriteInput input(file, size, said);
    Artfile sprite;
    if (!input.read(sprite.header, "the header"))
        return false;

    const auto& word = sprite.header;
    sprite.paletteCount = markedPalettes(word);
    sprite.paletteMarker = word[FIRST_MARKER + sprite.paletteCount - 1];
    sprite.animated = word[ANIMATED];
    const bool eightImages = eightImagesKind(word[KIND]);
    sprite.imageCount = eightImages ? 8 : word[COUNT];
    sprite.frameCount = eightImages ? word[COUNT] : 1;
    // Without an image the model holds no sprite: nothing to show and
    // nothing it may save. Eight images of no frames are a sprite still,
    // which frames can be added to.
    if (sprite.imageCount == 0) {
        said.line = QStringLiteral("Cannot load %1: its header counts 0 images; a sprite has at least one.")
                        .arg(said.path);
        return false;
    }

    for (std::uint32_t p = 0; p < sprite.paletteCount; ++p)
        if (!input.read(sprite.palettes[p], "palette " + std::to_string(p)))
            return false;

    // Every frame header is there before any image is made.
    const std::uint64_t headerBytes
        = checkedProduct(sprite.imageCount, sprite.frameCount, FRAME_HEADER_BYTES);
    const std::uint8_t* records = input.take(headerBytes,
        std::to_string(sprite.imageCount) + " x " + std::to_string(sprite.frameCount) + " frame headers");
    if (!records)
        return false;
    ByteReader frameHeaders(records, headerBytes, ByteReader::RefuseShortData);
    sprite.images.resize(sprite.imageCount);
    for (auto& image : sprite.images) {
        image.resize(sprite.frameCount);
        for (Image& frame : image)
            frameHeaderFields(frame, [&frameHeaders](auto& field) { frameHeaders.read(field); });
    }

    for (std::size_t i = 0; i < sprite.images.size(); ++i)
        for (std::size_t f = 0; f < sprite.images[i].size(); ++f) {
            Image& frame = sprite.images[i][f];
            if (!input.takeSlice(frame.pixels, frame.size, "the pixels of " + frameName(i, f)))
                return false;
        }
    input.takeSlice(sprite.trailing, input.left(), "the bytes after the last frame");

    *this = std::move(sprite);
    return true;
}

QByteArray Artfile::toBytes() const
{
    std::size_t total = HEADER_BYTES + paletteCount * PALETTE_BYTES + trailing.size();
    for (const auto& image : images)
        for (const Image& frame : image)
            total += FRAME_HEADER_BYTES + frame.pixels.size();
    QByteArray bytes(qsizetype(total), Qt::Uninitialized);
    char* out = bytes.data();
    const auto put = [&out](const void* from, std::size_t count) {
        if (count)
            std::memcpy(out, from, count);
        out += count;
    };
    put(header.data(), HEADER_BYTES);
    put(palettes.data(), paletteCount * PALETTE_BYTES);
    for (const auto& image : images)
        for (const Image& frame : image)
            frameHeaderFields(frame, [&put](const auto& field) { put(&field, sizeof field); });
    for (const auto& image : images)
        for (const Image& frame : image)
            put(frame.pixels.data(), frame.pixels.size());
    put(trailing.data(), trailing.size());
    return bytes;
}

bool Artfile::save(const QString& path, Diagnostic* diagnostic)
{
    Diagnostic said;
    const SaveStatus status = save(path, SaveConsent(), &said);
    // With no one to ask, a save held back is a failure like any other.
    if (isQuestion(status))
        print(said, std::cout);
    if (diagnostic)
        *diagnostic = said;
    return status == SaveStatus::Saved;
}

SaveStatus Artfile::save(const QString& path, SaveConsent consent, Diagnostic* diagnostic)
{
    Diagnostic said { path };
    // The whole file is built in memory, which may take much of it.
    const SaveStatus status = guarded(said, QStringLiteral("Cannot save %1: ").arg(path), SaveStatus::Failed,
        [&] { return writeFile(consent, said); });
    // A save held back for a question is the caller's to report, should the
    // answer be No.
    if (status == SaveStatus::Failed)
        print(said, std::cout);
    if (diagnostic)
        *diagnostic = said;
    return status;
}

SaveStatus Artfile::writeFile(SaveConsent consent, Diagnostic& said)
{
    if (images.empty()) {
        said.line = QStringLiteral("Cannot save: Artfile is empty.");
        return SaveStatus::Failed;
    }
    const std::string mismatch = frameSizeMismatch();
    if (!mismatch.empty()) {
        said.line = QString::fromStdString(mismatch);
        return SaveStatus::Failed;
    }
    return saveGameFile(said.path, toBytes(), onDisk, consent, &said);
}

// A frame whose size word disagrees with its pixels would shift every later
// frame when the file is read back.
std::string Artfile::frameSizeMismatch() const
{
    for (std::size_t i = 0; i < images.size(); ++i)
        for (std::size_t f = 0; f < images[i].size(); ++f) {
            const Image& frame = images[i][f];
            if (frame.pixels.size() != frame.size)
                return "Cannot save: " + frameName(i, f) + " holds " + std::to_string(frame.pixels.size())
                    + " pixel bytes but its size says " + std::to_string(frame.size) + ".";
        }
    return {};
}

// Words that still read back as the model holds them are kept as the file
// had them: a frame added to a sprite of kind 2 leaves its kind, and the
// palette markers change only with the number of palettes.
bool Artfile::combHeader()
{
    if (markedPalettes(header) != paletteCount) {
        header[FIRST_MARKER] = paletteMarker;
        for (std::uint32_t p = 1; p < MAX_PALETTES; ++p)
            header[FIRST_MARKER + p] = p < paletteCount ? paletteMarker : 0;
    }
    header[ANIMATED] = animated;
    if (imageCount == 8) {
        if (!eightImagesKind(header[KIND]))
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
    images.emplace_back(frameCount, Image::blank());
    ++imageCount;
    return combHeader();
}

bool Artfile::deleteImage(std::uint32_t imageIndex)
{
    if (imageIndex >= imageCount)
        return false;
    if (!shapeFits(imageCount - 1, frameCount))
        return refuseShape("deleteImage()", imageCount - 1, frameCount);
    images.erase(images.begin() + imageIndex);
    --imageCount;
    return combHeader();
}

bool Artfile::newFrame()
{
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
    onDisk = {};
    images.clear();
    trailing = PixelBuffer();
    paletteCount = 1;
    imageCount = 0;
    frameCount = 0;
}

// ---- pixel conversion ----

bool Artfile::convertTo(
    QImage& target, std::uint32_t paletteIndex, std::uint32_t imageIndex, std::uint32_t frameIndex) const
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
    if (frame->pixels.size() != frame->size) {
        report("Cannot convertTo: the frame's pixels do not match its size.");
        return false;
    }
    // In 64 bits, so that a product that wraps round in 32 bits is not taken
    // for the size of raw pixels.
    const std::uint64_t pixelCount = std::uint64_t(frame->width) * frame->height;
    if (pixelCount > MAX_CONVERTED_PIXELS) {
        report("Cannot convertTo: frame too large.");
        return false;
    }
    QImage image(int(frame->width), int(frame->height), QImage::Format_Indexed8);
    if (image.isNull() && pixelCount > 0) {
        report("Cannot convertTo: frame too large.");
        return false;
    }

    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | (palettes[paletteIndex][i] & 0x00FFFFFFu);
    image.setColorTable(colours);

    // A frame without pixels gives a null image.
    if (pixelCount > 0 && pixelCount == frame->size)
        copyRows(frame->pixels.data(), frame->width, image);
    else if (pixelCount > 0)
        decodeRunLength(frame->pixels.data(), frame->pixels.size(), image);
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
    const QImage indexed = source.convertToFormat(QImage::Format_Indexed8);
    const std::uint64_t pixelCount = std::uint64_t(indexed.width()) * std::uint64_t(indexed.height());
    if (indexed.isNull() || pixelCount > std::numeric_limits<std::uint32_t>::max()) {
        report("Cannot convertFrom: source is too large.");
        return false;
    }

    Image& frame = images[imageIndex][frameIndex];
    frame.width = std::uint32_t(indexed.width());
    frame.height = std::uint32_t(indexed.height());
    frame.size = std::uint32_t(pixelCount);
    frame.pixels = PixelBuffer(pixelCount);
    for (std::uint32_t row = 0; row < frame.height; ++row)
        std::memcpy(frame.pixels.data() + std::size_t(row) * frame.width, indexed.constScanLine(int(row)),
            frame.width);
    return combHeader();
}

} // namespace arcanum
