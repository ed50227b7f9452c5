/*
 * Tests loading, saving, comparing and editing whole .art sprites through Artfile, with sprites
 * built byte by byte by SpriteBytes. Loads are checked for the counts the header words give, for
 * byte-exact round trips through memory and disk, and for refusals of truncated or oversized input
 * that print one line and keep the model that was loaded before. Edits to images, frames and
 * palettes are checked against the header words the model rebuilds and against a reload of its own
 * output. Save cases cover refusals, files changed on disk, read-only folders, a full disk and
 * non-Latin names; the last slots round-trip real and sample sprites.
 */
#include "Artfile.h"
#include "Mounts.h"
#include "RealData.h"
#include "SpriteBytes.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WholeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using arcanum::Artfile;
using namespace testart;
using testsupport::StdoutCapture;

namespace {

using testsupport::localPath;
using testsupport::readFile;

// Reads from memory under the name "sprite", so each refusal line starts "Cannot load sprite: ".
bool readBytes(Artfile& art, const QByteArray& bytes)
{
    return art.read(bytes, "sprite");
}

// A sprite of the given shape: header words 0 to 8, palettes, 1 x 1 frames.
QByteArray shapedSprite(
    quint32 kind, quint32 count, int frames, QList<quint32> markers = { 7, 0, 0, 0 }, quint32 animated = 0)
{
    // One palette plus the index of the last non-zero marker after the first: { 5, 0, 7, 0 } gives
    // three, and { 7, 0, 0, 0 } or all zeros give one.
    int palettes = 1;
    for (int p = 1; p < 4; ++p)
        if (markers[p])
            palettes = p + 1;
    return sprite({ kind, 0, 0, markers[0], markers[1], markers[2], markers[3], animated, count }, palettes,
        tinyFrames(frames));
}

// Applies one edit written as "I+" (new image), "I-n", "F+", "F-n", "P+n", "P-n".
bool applyEdit(Artfile& art, const QString& edit)
{
    // The index is read after the two-character prefix, so "I-7" deletes image 7 and "P+1" copies
    // palette 1; qFatal ends the run on an edit outside this list.
    const uint index = edit.mid(2).toUInt();
    if (edit == "I+")
        return art.newImage();
    if (edit == "F+")
        return art.newFrame();
    if (edit.startsWith("I-"))
        return art.deleteImage(index);
    if (edit.startsWith("F-"))
        return art.deleteFrame(index);
    if (edit.startsWith("P+"))
        return art.newPalette(index);
    if (edit.startsWith("P-"))
        return art.deletePalette(index);
    qFatal("unknown edit");
}

// What the model writes must read back as the same model.
void verifyReadsBack(const Artfile& art)
{
    // Comparing the second write with the first, not only the counts, shows that a load of the
    // model's output rebuilds the same header and data.
    const QByteArray written = art.toBytes();
    Artfile again;
    QVERIFY(readBytes(again, written));
    QCOMPARE(again.getPaletteCount(), art.getPaletteCount());
    QCOMPARE(again.getImageCount(), art.getImageCount());
    QCOMPARE(again.getFrameCount(), art.getFrameCount());
    QCOMPARE(again.toBytes(), written);
}

} // namespace

class TestArtfile : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    // Each row gives the kind word, word 8, the four markers and word 7, then the palette, image
    // and frame counts and the animated flag a load must report. Kinds 0 and 2 give eight images
    // of word 8 frames; other kinds give word 8 images of one frame.
    void loadsCountsFromHeader_data()
    {
        QTest::addColumn<quint32>("kind");
        QTest::addColumn<quint32>("count");
        QTest::addColumn<QList<quint32>>("markers");
        QTest::addColumn<quint32>("animated");
        QTest::addColumn<uint>("palettes");
        QTest::addColumn<uint>("images");
        QTest::addColumn<uint>("frames");
        QTest::addColumn<bool>("isAnimated");

        QTest::newRow("all markers zero: one palette")
            << 1u << 2u << QList<quint32> { 0, 0, 0, 0 } << 0u << 1u << 2u << 1u << false;
        QTest::newRow("markers 9 9 0 9: four palettes")
            << 1u << 1u << QList<quint32> { 9, 9, 0, 9 } << 1u << 4u << 1u << 1u << false;
        // Word 7 values 0 and 1 read as not animated in these rows, while 2, 8 and 224 read as
        // animated.
        QTest::newRow("markers 5 0 7 0: three palettes")
            << 1u << 1u << QList<quint32> { 5, 0, 7, 0 } << 2u << 3u << 1u << 1u << true;
        QTest::newRow("kind 0: eight images")
            << 0u << 3u << QList<quint32> { 7, 7, 0, 0 } << 8u << 2u << 8u << 3u << true;
        QTest::newRow("kind 2: eight images")
            << 2u << 6u << QList<quint32> { 7, 0, 0, 0 } << 0u << 1u << 8u << 6u << false;
        QTest::newRow("kind 1: single frames")
            << 1u << 7u << QList<quint32> { 7, 0, 0, 0 } << 0u << 1u << 7u << 1u << false;
        // Kind 5 is neither 0 nor 2, so word 8 counts 225 single-frame images.
        QTest::newRow("kind 5: 225 images")
            << 5u << 225u << QList<quint32> { 7, 0, 0, 0 } << 224u << 1u << 225u << 1u << true;
        // Kind 0 with word 8 zero loads as eight images of no frames, while kind 1 with zero
        // images is refused (see headerCountsAgainstTheBytes).
        QTest::newRow("kind 0, no frames")
            << 0u << 0u << QList<quint32> { 7, 0, 0, 0 } << 0u << 1u << 8u << 0u << false;
    }

    void loadsCountsFromHeader()
    {
        QFETCH(quint32, kind);
        QFETCH(quint32, count);
        QFETCH(QList<quint32>, markers);
        QFETCH(quint32, animated);
        QFETCH(uint, palettes);
        QFETCH(uint, images);
        QFETCH(uint, frames);
        QFETCH(bool, isAnimated);

        Artfile art;
        QVERIFY(readBytes(art, shapedSprite(kind, count, int(images * frames), markers, animated)));
        QCOMPARE(art.getPaletteCount(), palettes);
        QCOMPARE(art.getImageCount(), images);
        QCOMPARE(art.getFrameCount(), frames);
        QCOMPARE(art.isAnimated(), isAnimated);
        QCOMPARE(art.isLoaded(), true);
        // Entry 200 of the last palette shows that every palette was read at its place.
        QCOMPARE((*art.getPalette(palettes - 1))[200], colour(int(palettes) - 1, 200));
        if (frames > 0) {
            const Artfile::Image* last = art.getImage(images - 1, frames - 1);
            // tinyFrames numbers pixels in file order, so the last frame holds images * frames -
            // 1; left and dy are the Frame defaults -3 and 6.
            QCOMPARE(last->pixels[0], std::uint8_t(images * frames - 1));
            QCOMPARE(last->left, -3);
            QCOMPARE(last->dy, 6);
        }
    }

    void roundTripIsByteExact_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        Frame raw { 3, 2, QByteArray("\x01\x02\x03\x04\x05\x06", 6), 10, -20, 30, -40 };
        // The extreme signed offsets 0x7FFFFFFF and -2^31 must come back unchanged in dx and dy.
        Frame runLength { 3, 2, QByteArray("\x05\x07\x81\x09", 4), -1, -2, 0x7FFFFFFF, -0x7FFFFFFF - 1 };
        QList<Frame> eightByTwo;
        // Eight images of two frames each, raw then run-length, matching word 8 = 2 for kinds 0
        // and 2.
        for (int i = 0; i < 8; ++i)
            eightByTwo << raw << runLength;

        QTest::newRow("one palette, kind 1")
            << sprite({ 1, 8, 8, 0x12F9F8, 0, 0, 0, 0, 2 }, 1, { raw, runLength });
        QTest::newRow("two palettes, kind 0") << sprite({ 0, 0, 0, 5, 5, 0, 0, 2, 2 }, 2, eightByTwo);
        QTest::newRow("three palettes, kind 2") << sprite({ 2, 17, 8, 9, 0, 9, 0, 9, 2 }, 3, eightByTwo);
        QTest::newRow("four palettes, kind 2") << sprite({ 2, 17, 8, 1, 2, 3, 4, 9, 2 }, 4, eightByTwo);
        // The shape that editsRebuildHeader shows written for 225 images: kind 5, shape words 8
        // and 8, word 7 224.
        QTest::newRow("225 images") << sprite({ 5, 8, 8, 3, 0, 0, 0, 224, 225 }, 1, tinyFrames(225));
        // Bytes after the last frame, including a zero and 0xFF, are kept and written back.
        QTest::newRow("bytes after the last frame")
            << sprite({ 1, 0, 0, 3, 0, 0, 0, 0, 1 }, 1, { runLength }, QByteArray("tail\0\xFF", 6));
        // A 0 x 0 frame and a 5 x 0 frame, both with no pixel bytes.
        QTest::newRow("empty frames")
            << sprite({ 1, 0, 0, 3, 0, 0, 0, 0, 2 }, 1, { Frame { 0, 0, {} }, Frame { 5, 0, {} } });
    }

    void roundTripIsByteExact()
    {
        QFETCH(QByteArray, bytes);
        Artfile art;
        QVERIFY(readBytes(art, bytes));
        QCOMPARE(art.toBytes(), bytes);

        // The disk round trip needs a loaded model, since save refuses an empty one (see
        // saveRefusals).
        if (!art.isLoaded())
            return;
        QTemporaryDir dir;
        const QString path = dir.filePath("saved.art");
        QVERIFY(art.save(path));
        QCOMPARE(readFile(path), bytes);
        Artfile again;
        // The model read back from disk must also compare equal to the one read from memory.
        QVERIFY(again.load(localPath(path)));
        QCOMPARE(again.toBytes(), bytes);
        QVERIFY(again == art);
    }

    // The comparison the fuzzer's oracle relies on sees a change anywhere.
    void comparisonSeesEveryChange_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : { "pixel", "offset", "spare byte", "header word 20", "trailing byte" })
            QTest::addRow("%s", change) << QString(change);
    }
    void comparisonSeesEveryChange()
    {
        QFETCH(QString, change);
        const QByteArray bytes = sprite({ 1, 0, 0, 3, 0, 0, 0, 0, 2 }, 1, tinyFrames(2), "tail");
        Artfile art;
        QVERIFY(readBytes(art, bytes));
        Artfile changed = art;
        QVERIFY(changed == art);
        QByteArray edited = bytes;
        // Pixel, offset and spare-byte changes go through the pointers getImage and getPalette
        // hand out; the other two edit the bytes and reload the copy. Byte 80 is the first byte of
        // word 20, one of the carried words, and the last byte turns the trailing "l" into "L".
        if (change == "pixel")
            changed.getImage(1, 0)->pixels[0] ^= 1;
        else if (change == "offset")
            changed.getImage(0, 0)->dy += 1;
        else if (change == "spare byte")
            (*changed.getPalette(0))[9] ^= 0x01000000u;
        else if (change == "header word 20")
            edited[80] = char(edited[80] ^ 1);
        else
            edited[edited.size() - 1] = 'L';
        // A change made through the model leaves `edited` equal to `bytes`, so nothing is
        // reloaded.
        if (edited != bytes)
            QVERIFY(readBytes(changed, edited));
        QVERIFY(changed != art);
    }

    // Every prefix of a sprite is refused with one line and leaves the loaded
    // model as it was.
    void refusesEveryTruncation()
    {
        // 17 bytes for 16 pixels make this run-length data, and all eight frames' pixel bytes end
        // the file, so the longest prefix lacks only the last of them.
        Frame runLength { 4, 4,
            QByteArray("\x90\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10", 17) };
        const QByteArray bytes = sprite({ 2, 0, 0, 1, 1, 0, 0, 0, 1 }, 2, QList<Frame>(8, runLength));
        // A different sprite, already loaded, whose bytes must survive every refusal.
        const QByteArray before = shapedSprite(1, 3, 3);
        Artfile art;
        QVERIFY(readBytes(art, before));
        for (int length = 0; length < bytes.size(); ++length) {
            StdoutCapture out;
            QVERIFY2(!readBytes(art, bytes.left(length)), qPrintable(QString::number(length)));
            // Each refusal prints exactly one line, however early the bytes stop.
            QCOMPARE(out.text().count('\n'), 1);
            QVERIFY(out.text().startsWith("Cannot load sprite: "));
        }
        QCOMPARE(art.toBytes(), before);
    }

    void refusesCountsTooLargeToHold_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");

        // Frame headers start at byte 1156, after 132 header bytes and one 1024-byte palette.
        // 4294967295 headers of 28 bytes want 120259084260 bytes, while two tiny frames leave 56 +
        // 2 = 58.
        QTest::newRow("2^32-1 single frames")
            << sprite({ 1, 0, 0, 1, 0, 0, 0, 0, 0xFFFFFFFF }, 1, tinyFrames(2))
            << "Cannot load sprite: 4294967295 x 1 frame headers at byte 1156: 120259084260 bytes wanted, "
               "58 left.\n";
        // Kind 0 wants eight times word 8 frame headers; eight tiny frames leave 8 * 28 + 8 = 232
        // bytes.
        QTest::newRow("eight images of 2^32-1 frames")
            << sprite({ 0, 0, 0, 1, 0, 0, 0, 0, 0xFFFFFFFF }, 1, tinyFrames(8))
            << "Cannot load sprite: 8 x 4294967295 frame headers at byte 1156: 962072674080 bytes wanted, "
               "232 left.\n";
        QByteArray hugeFrame = sprite({ 1, 0, 0, 1, 0, 0, 0, 0, 1 }, 1, tinyFrames(1));
        // Byte 1156 + 8 is the size word of the one frame header, and its pixels start at 1156 +
        // 28 = 1184, where one byte is left.
        qToLittleEndian(0xFFFFFFFFu, hugeFrame.data() + 1156 + 8);
        QTest::newRow("frame size 2^32-1")
            << hugeFrame
            << "Cannot load sprite: the pixels of image 0, frame 0 at byte 1184: 4294967295 bytes wanted, "
               "1 left.\n";
    }

    void refusesCountsTooLargeToHold()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Artfile art;
        StdoutCapture out;
        QVERIFY(!readBytes(art, bytes));
        QCOMPARE(out.text(), message);
        // The model was empty before, so a refusal leaves it not loaded.
        QVERIFY(!art.isLoaded());
    }

    // Every count and size word that slipped through once, or could, with
    // its neighbours: the sprite is refused with one line and the model kept
    // as it was, or it loads and writes back every byte. Word 8 counts the
    // images of kind 1 and the frames of each of the eight images of kind 0.
    void headerCountsAgainstTheBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");

        const auto singleFrames = [](quint32 count, int frames) {
            return sprite({ 1, 0, 0, 1, 0, 0, 0, 0, count }, 1, tinyFrames(frames));
        };
        // 58 bytes after the palette: two frame headers and their pixels.
        const QString headers(
            "Cannot load sprite: %1 x %2 frame headers at byte 1156: %3 bytes wanted, %4 left.");
        // The counts sit at and around 2^31 and 2^32 - 1, where count * 28 no longer fits in 32
        // bits, and also include 3, one past the two frames present. Each is refused with its
        // product formed in 64 bits.
        for (const quint32 count : { 0x80000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFEu, 3u })
            QTest::addRow("kind 1, %u images", count)
                << singleFrames(count, 2) << headers.arg(count).arg(1).arg(quint64(count) * 28).arg(58);
        // Two headers and two pixel bytes fill the 58 bytes exactly, so word 8 = 2 loads.
        QTest::addRow("kind 1, as many images as the bytes hold") << singleFrames(2, 2) << QString();
        QTest::addRow("kind 1, 1 image") << singleFrames(1, 1) << QString();
        const QString noImage("Cannot load sprite: its header counts 0 images; a sprite has at least one.");
        // Kind 1 with word 8 zero is refused whether or not bytes follow the palette.
        QTest::addRow("kind 1, 0 images") << singleFrames(0, 0) << noImage;
        QTest::addRow("kind 1, 0 images, bytes after the palette") << singleFrames(0, 2) << noImage;

        const auto eightImages = [](quint32 count, int frames) {
            return sprite({ 0, 0, 0, 1, 0, 0, 0, 0, count }, 1, tinyFrames(frames));
        };
        // 232 bytes after the palette: one frame for each of eight images.
        for (const quint32 count : { 0x80000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFEu, 2u })
            QTest::addRow("kind 0, %u frames", count)
                << eightImages(count, 8) << headers.arg(8).arg(count).arg(quint64(count) * 8 * 28).arg(232);
        // One frame for each of eight images uses all 232 bytes.
        QTest::addRow("kind 0, as many frames as the bytes hold") << eightImages(1, 8) << QString();
        // Eight images of no frames are a valid sprite, unlike kind 1 with no images.
        QTest::addRow("kind 0, 0 frames") << eightImages(0, 0) << QString();

        // The size word of the one frame, whose one pixel byte ends the file.
        const auto sized = [](quint32 size) {
            QByteArray bytes = sprite({ 1, 0, 0, 1, 0, 0, 0, 0, 1 }, 1, tinyFrames(1));
            qToLittleEndian(size, bytes.data() + 1156 + 8);
            return bytes;
        };
        const QString pixels(
            "Cannot load sprite: the pixels of image 0, frame 0 at byte 1184: %1 bytes wanted, 1 left.");
        // The same limits for the size word; 2 is one more than the single byte left.
        for (const quint32 size : { 0x80000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFEu, 2u })
            QTest::addRow("frame size %u", size) << sized(size) << pixels.arg(size);
        QTest::addRow("frame size 1, all the bytes left") << sized(1) << QString();
        // Size 0 reads no pixels, so the one byte left becomes trailing data and is written back.
        QTest::addRow("frame size 0, the byte left kept after it") << sized(0) << QString();

        // Width and height are not sizes of anything read: a frame far larger
        // than its pixels is run-length data, kept as it is.
        QByteArray huge = sized(1);
        // The width word is at 1156 and the height at 1160, while the size stays 1.
        qToLittleEndian(0xFFFFFFFFu, huge.data() + 1156);
        qToLittleEndian(0x80000000u, huge.data() + 1156 + 4);
        QTest::addRow("frame of 4294967295 x 2147483648 pixels") << huge << QString();
    }

    void headerCountsAgainstTheBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        // A loaded model first, so each refusal can be seen to keep it.
        const QByteArray before = shapedSprite(1, 3, 3);
        Artfile art;
        QVERIFY(readBytes(art, before));

        StdoutCapture out;
        const bool loaded = readBytes(art, bytes);
        if (!refusal.isEmpty()) {
            QVERIFY(!loaded);
            QCOMPARE(out.text(), refusal + "\n");
            QCOMPARE(art.toBytes(), before);
            return;
        }
        // An accepted sprite prints nothing and writes back, in memory and on disk, every byte it
        // was given.
        QVERIFY2(loaded, qPrintable(out.text()));
        QCOMPARE(out.text(), QString());
        QVERIFY(art.isLoaded());
        QCOMPARE(art.toBytes(), bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("saved.art");
        QVERIFY(art.save(path));
        QCOMPARE(readFile(path), bytes);
    }

    // Whatever is not a readable sprite file is refused before it is read,
    // with one line naming it, and the loaded model stays.
    void refusedFileKeepsModel_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("printed");
        QTest::addRow("missing") << "missing"
                                 << "Cannot open %1: No such file or directory";
        QTest::addRow("folder") << "folder"
                                << "Cannot read %1: it is a folder";
        QTest::addRow("FIFO without a writer") << "fifo"
                                               << "Cannot read %1: it is a FIFO";
        // 268435457 is one byte past MAX_ART_FILE_SIZE, made by notAFile as a sparse file.
        QTest::addRow("larger than any sprite")
            << "oversized"
            << "Cannot read %1: 268435457 bytes is more than this kind of file can hold";
    }
    void refusedFileKeepsModel()
    {
        QFETCH(QString, kind);
        QFETCH(QString, printed);
        QTemporaryDir dir;
        // The missing case is only a path in the fresh temporary folder; the other kinds are made
        // by notAFile.
        const QString path = kind == "missing" ? dir.filePath("x.art")
                                               : notAFile(dir.path(), kind, arcanum::MAX_ART_FILE_SIZE);
        QVERIFY(!path.isEmpty());
        const QByteArray before = shapedSprite(2, 2, 16);
        Artfile art;
        QVERIFY(readBytes(art, before));
        StdoutCapture out;
        arcanum::Diagnostic error;
        QVERIFY(!art.load(localPath(path), &error));
        QCOMPARE(out.text().count('\n'), 1);
        QVERIFY2(out.text().startsWith(printed.arg(path)), qPrintable(out.text()));
        // The Diagnostic carries the same line that was printed, without its newline.
        QCOMPARE(error.line + "\n", out.text());
        QCOMPARE(art.toBytes(), before);
    }

    // The line a refused sprite gives is handed to the caller too.
    void readFailureHandsOnItsLine()
    {
        Artfile art;
        StdoutCapture out;
        arcanum::Diagnostic error;
        // 140 bytes are the 132-byte header and 8 bytes of palette 0, so the palette read fails;
        // the name given to read becomes both the path and the name in the line.
        QVERIFY(!art.read(shapedSprite(1, 2, 2).left(140), "short.art", &error));
        QCOMPARE(error.line, "Cannot load short.art: palette 0 at byte 132: 1024 bytes wanted, 8 left.");
        QCOMPARE(error.path, "short.art");
        QCOMPARE(out.text(), error.line + "\n");
    }

    // Start from a sprite, apply edits in order and look at the rebuilt header
    // words 0, 1, 2, 7 and 8 and at the shape that a load of the result gives.
    void editsRebuildHeader_data()
    {
        // `results` is what each edit returns, in order, and `words` lists header words 0, 1, 2, 7
        // and 8 of the final write.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QList<bool>>("results");
        QTest::addColumn<QList<quint32>>("words");
        QTest::addColumn<uint>("images");
        QTest::addColumn<uint>("frames");

        // Eight images of six frames gain one frame each, so word 8 becomes 7 while kind 2 stays.
        QTest::newRow("kind 2, frame added")
            << shapedSprite(2, 6, 48) << QStringList { "F+" } << QList<bool> { true }
            << QList<quint32> { 2, 0, 0, 0, 7 } << 8u << 7u;
        QTest::newRow("kind 2, frame deleted")
            << shapedSprite(2, 2, 16) << QStringList { "F-0" } << QList<bool> { true }
            << QList<quint32> { 2, 0, 0, 0, 1 } << 8u << 1u;
        // Seven single frames plus one image become eight images of one frame, so the kind is
        // rewritten to 0 and word 8 counts frames.
        QTest::newRow("kind 1, eighth image added")
            << shapedSprite(1, 7, 7) << QStringList { "I+" } << QList<bool> { true }
            << QList<quint32> { 0, 0, 0, 0, 1 } << 8u << 1u;
        // At 225 images the rebuilt header has kind 5, shape words 8 and 8 and word 7 224,
        // although word 7 was read as 3.
        QTest::newRow("225th image added")
            << shapedSprite(1, 224, 224, { 7, 0, 0, 0 }, 3) << QStringList { "I+" } << QList<bool> { true }
            << QList<quint32> { 5, 8, 8, 224, 225 } << 225u << 1u;
        // At 226 images the kind goes back to 1 with shape words 0, and word 7 keeps the 224 it
        // was read with.
        QTest::newRow("226th image added")
            << shapedSprite(5, 225, 225, { 7, 0, 0, 0 }, 224) << QStringList { "I+" } << QList<bool> { true }
            << QList<quint32> { 1, 0, 0, 224, 226 } << 226u << 1u;
        // An image cannot be deleted while the eight images hold three frames; the row "frames
        // down to one" deletes frames first.
        QTest::newRow("image deleted from 8 x 3 refused")
            << shapedSprite(0, 3, 24) << QStringList { "I-0" } << QList<bool> { false }
            << QList<quint32> { 0, 0, 0, 0, 3 } << 8u << 3u;
        // Frame edits are refused on single-frame sprites of nine or seven images.
        QTest::newRow("frame added to 9 single frames refused")
            << shapedSprite(1, 9, 9) << QStringList { "F+" } << QList<bool> { false }
            << QList<quint32> { 1, 0, 0, 0, 9 } << 9u << 1u;
        QTest::newRow("single frame of 7 images deleted refused")
            << shapedSprite(1, 7, 7) << QStringList { "F-0" } << QList<bool> { false }
            << QList<quint32> { 1, 0, 0, 0, 7 } << 7u << 1u;
        // F-1 leaves eight single frames, so two images can then go, leaving kind 1 with six. F+
        // is then refused as in the rows with nine and seven images.
        QTest::newRow("frames down to one, then images")
            << shapedSprite(0, 2, 16) << QStringList { "F-1", "I-7", "I-0", "F+" }
            << QList<bool> { true, true, true, false } << QList<quint32> { 1, 0, 0, 0, 6 } << 6u << 1u;
        // Each index is one past what the sprite holds: eight images, two frames, one palette.
        QTest::newRow("names outside the sprite")
            << shapedSprite(0, 2, 16) << QStringList { "I-8", "F-2", "P-1", "P+1" }
            << QList<bool> { false, false, false, false } << QList<quint32> { 0, 0, 0, 0, 2 } << 8u << 2u;
        // Every frame can be deleted from the eight images and frames added back, and kind 2 is
        // kept.
        QTest::newRow("eight images of no frames")
            << shapedSprite(2, 1, 8) << QStringList { "F-0", "F+", "F+" } << QList<bool> { true, true, true }
            << QList<quint32> { 2, 0, 0, 0, 2 } << 8u << 2u;
    }

    void editsRebuildHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, edits);
        QFETCH(QList<bool>, results);
        QFETCH(QList<quint32>, words);
        QFETCH(uint, images);
        QFETCH(uint, frames);

        Artfile art;
        QVERIFY(readBytes(art, bytes));
        // A refused edit must leave every written byte as it was.
        for (int i = 0; i < edits.size(); ++i) {
            const QByteArray before = art.toBytes();
            QCOMPARE(applyEdit(art, edits[i]), results[i]);
            if (!results[i])
                QCOMPARE(art.toBytes(), before);
        }
        const QByteArray written = art.toBytes();
        QCOMPARE((QList<quint32> { word(written, 0), word(written, 1), word(written, 2), word(written, 7),
                     word(written, 8) }),
            words);
        QCOMPARE(art.getImageCount(), images);
        QCOMPARE(art.getFrameCount(), frames);
        // Word 20 still holds carriedWord(20), 0xC0DE0014, after any edits.
        QCOMPARE(word(written, 20), 0xC0DE0014u);
        verifyReadsBack(art);
    }

    // A structural edit rewrites the palette markers only when it changes
    // how many palettes there are; otherwise they stay as the file had them.
    void paletteMarkersChangeWithTheirCount_data()
    {
        // A changed count writes the last non-zero marker's value into the first count marker
        // words and zeros the rest, so { 5, 0, 7, 0 } with a palette added gives four 7s.
        QTest::addColumn<QList<quint32>>("markers");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QList<quint32>>("written");

        QTest::newRow("frame added") << QList<quint32> { 5, 0, 7, 0 } << "F+"
                                     << QList<quint32> { 5, 0, 7, 0 };
        QTest::newRow("frame deleted")
            << QList<quint32> { 9, 3, 0, 0 } << "F-0" << QList<quint32> { 9, 3, 0, 0 };
        QTest::newRow("palette added")
            << QList<quint32> { 5, 0, 7, 0 } << "P+0" << QList<quint32> { 7, 7, 7, 7 };
        QTest::newRow("palette deleted")
            << QList<quint32> { 5, 0, 7, 0 } << "P-1" << QList<quint32> { 7, 7, 0, 0 };
    }

    void paletteMarkersChangeWithTheirCount()
    {
        QFETCH(QList<quint32>, markers);
        QFETCH(QString, edit);
        QFETCH(QList<quint32>, written);

        Artfile art;
        QVERIFY(readBytes(art, shapedSprite(2, 2, 16, markers)));
        QVERIFY(applyEdit(art, edit));
        const QByteArray bytes = art.toBytes();
        QCOMPARE(
            (QList<quint32> { word(bytes, 3), word(bytes, 4), word(bytes, 5), word(bytes, 6) }), written);
        verifyReadsBack(art);
    }

    void newFramesAreBlankAndAppended()
    {
        Artfile art;
        QVERIFY(readBytes(art, shapedSprite(0, 1, 8)));
        QVERIFY(art.newFrame());
        // The new frame is appended after image 7's own frame, whose tinyFrames pixel 7 stays.
        // Once frame 0 is deleted, image 3 also shows the blank frame, so every image gained one.
        const Artfile::Image* added = art.getImage(7, 1);
        QVERIFY(added);
        QCOMPARE(added->width, 16u);
        QCOMPARE(added->height, 16u);
        QCOMPARE(added->size, 256u);
        QCOMPARE(added->pixels, arcanum::PixelBuffer(256, 0));
        QCOMPARE(added->left, 0);
        QCOMPARE(art.getImage(7, 0)->pixels[0], std::uint8_t(7));
        QVERIFY(art.deleteFrame(0));
        QCOMPARE(art.getImage(3, 0)->width, 16u);
    }

    void paletteEdits()
    {
        Artfile art;
        // Markers { 4, 0, 6, 0 } give three palettes.
        QVERIFY(readBytes(art, shapedSprite(1, 1, 1, { 4, 0, 6, 0 })));
        QCOMPARE(art.getPaletteCount(), 3u);

        // A copy always lands at the end; a fifth palette is refused.
        QVERIFY(art.newPalette(1));
        QCOMPARE(*art.getPalette(3), *art.getPalette(1));
        const QByteArray four = art.toBytes();
        // newPalette refuses a fifth palette without touching the bytes.
        QVERIFY(!art.newPalette(0));
        QCOMPARE(art.toBytes(), four);
        QCOMPARE(QList<quint32>({ word(four, 3), word(four, 4), word(four, 5), word(four, 6) }),
            QList<quint32>({ 6, 6, 6, 6 }));

        // Deleting palette 1 moves the later ones down.
        const Artfile::Palette third = *art.getPalette(2);
        // After palette 1 goes, the old palette 2 sits at index 1, and deleting index 2 then
        // removes the copy added above.
        QVERIFY(art.deletePalette(1));
        QVERIFY(art.deletePalette(2));
        QCOMPARE(*art.getPalette(1), third);
        const QByteArray two = art.toBytes();
        QCOMPARE(QList<quint32>({ word(two, 3), word(two, 4), word(two, 5), word(two, 6) }),
            QList<quint32>({ 6, 6, 0, 0 }));
        verifyReadsBack(art);

        Artfile::Palette grey;
        grey.fill(0x00808080);
        QVERIFY(art.setPalette(1, grey));
        QCOMPARE(*art.getPalette(1), grey);
        // Word (132 + 1024) / 4 + 100 = 389 is entry 100 of palette 1, which starts right after
        // palette 0.
        QCOMPARE(word(art.toBytes(), (132 + 1024) / 4 + 100), 0x00808080u);
    }

    void paletteIndexOutOfRange()
    {
        Artfile art;
        QVERIFY(readBytes(art, shapedSprite(1, 1, 1)));
        const QByteArray before = art.toBytes();
        StdoutCapture out;
        // Index 1 is past the single palette; newPalette's refusal prints getPalette's line, as
        // the expected text shows.
        QVERIFY(!art.getPalette(1));
        QVERIFY(!art.setPalette(1, Artfile::Palette {}));
        QVERIFY(!art.newPalette(1));
        QVERIFY(!art.getImage(0, 1));
        QCOMPARE(out.text(),
            QString("Cannot getPalette(): wrong palette index requested.\n"
                    "Cannot setPalette(): wrong palette index requested.\n"
                    "Cannot getPalette(): wrong palette index requested.\n"
                    "Cannot getImage(): wrong frame requested.\n"));
        QCOMPARE(art.toBytes(), before);
    }

    // The header cannot say "no palette": a load always reads one.
    void lastPaletteStays()
    {
        Artfile art;
        QVERIFY(readBytes(art, shapedSprite(1, 1, 1)));
        const QByteArray before = art.toBytes();
        // Deleting the only palette is refused and leaves the bytes unchanged.
        QVERIFY(!art.deletePalette(0));
        QCOMPARE(art.getPaletteCount(), 1u);
        QCOMPARE(art.toBytes(), before);
    }

    // Palettes added to a sprite whose markers are all zero are counted by
    // the next load.
    void palettesAddedToZeroMarkersCount()
    {
        Artfile art;
        QVERIFY(readBytes(art, shapedSprite(1, 1, 1, { 0, 0, 0, 0 })));
        QVERIFY(art.newPalette(0));
        QVERIFY(art.newPalette(0));
        const QByteArray written = art.toBytes();
        // Words 4 and 5 are the markers of palettes 1 and 2, and they must be non-zero for a
        // reload to count three palettes.
        QVERIFY(word(written, 4) != 0 && word(written, 5) != 0);
        verifyReadsBack(art);
        QVERIFY(art.deletePalette(0));
        verifyReadsBack(art);
    }

    void saveRefusals()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.art");
        const QByteArray old("old bytes");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }

        Artfile art;
        StdoutCapture out;
        QVERIFY(!art.save(path));
        QVERIFY(readBytes(art, shapedSprite(1, 1, 1)));
        // Size 2 against one pixel byte makes the frame inconsistent, so save refuses; the size is
        // then set back so the next refusal has another cause.
        art.getImage(0, 0)->size = 2;
        QVERIFY(!art.save(path));
        art.getImage(0, 0)->size = 1;
        arcanum::Diagnostic error;
        // A folder path cannot be saved as a file; only this refusal gets a Diagnostic, which must
        // hold its printed line.
        QVERIFY(!art.save(dir.path(), &error));
        const QStringList lines = out.text().split('\n');
        QCOMPARE(lines.mid(0, 2),
            (QStringList { "Cannot save: Artfile is empty.",
                "Cannot save: image 0, frame 0 holds 1 pixel bytes but its size says 2." }));
        QVERIFY2(lines[2].startsWith("Cannot save " + dir.path() + ": "), qPrintable(lines[2]));
        QCOMPARE(error.line, lines[2]);
        // Three lines and the empty text after the last newline.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(readFile(path), old);
        // No temporary or partial file is left beside kept.art.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "kept.art" });
    }

    // A save that cannot complete leaves the old file whole and says why:
    // a target below a regular file, a full disk, a folder that takes no new
    // file (where writing in place would leave a torn file behind a crash).
    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addRow("below a regular file") << "file";
        QTest::addRow("full disk") << "full";
        QTest::addRow("read-only folder") << "readonly";
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(QString, where);
        const QByteArray old = shapedSprite(1, 1, 1);
        // Larger than what is left on the full disk once the old file is there.
        const QByteArray bigger = shapedSprite(0, 40, 320);
        Artfile art;
        QVERIFY(readBytes(art, bigger));

        QTemporaryDir dir;
        std::unique_ptr<testsupport::SmallFilesystem> disk;
        std::unique_ptr<testsupport::ReadOnlyFolder> folder;
        QString path;
        QString reason;
        if (where == "file") {
            QVERIFY(testsupport::writeFile(dir.filePath("plain"), old));
            path = dir.filePath("plain/kept.art");
            reason = "Cannot save " + path + ": ";
        } else if (where == "full") {
            disk = std::make_unique<testsupport::SmallFilesystem>();
            TOMEWICK_REQUIRE_MOUNT(*disk);
            path = disk->filePath("kept.art");
            QVERIFY(testsupport::writeFile(path, old));
            // The disk is filled after the old file is in place, so the larger sprite cannot fit.
            QVERIFY(disk->fill());
            reason = "Cannot save " + path + ": ";
        } else {
            folder = std::make_unique<testsupport::ReadOnlyFolder>("kept.art", old);
            TOMEWICK_REQUIRE_MOUNT(*folder);
            path = folder->filePath();
            // Only the read-only case has a fixed reason text; the other two are checked by
            // prefix.
            reason = "Cannot save " + path + ": the folder " + folder->folder() + " does not take new files";
        }
        StdoutCapture out;
        arcanum::Diagnostic error;
        QVERIFY(!art.save(path, &error));
        QVERIFY2(error.line.startsWith(reason), qPrintable(error.line));
        QCOMPARE(out.text(), error.line + "\n");
        // In the "file" case the target runs through the regular file "plain", which must keep the
        // old bytes.
        QCOMPARE(readFile(where == "file" ? dir.filePath("plain") : path), old);
        // Only the filler and the old file remain on the full disk, with no half-written file
        // beside them.
        if (disk)
            QCOMPARE(QDir(disk->path()).entryList(QDir::Files), (QStringList { "filler", "kept.art" }));
    }

    // The loaded file is watched: a save over it after another program
    // changed it, or in place where its folder takes no new file, is held
    // back until the user consents, printing nothing, for the tab asks. A
    // copy saved elsewhere leaves the loaded file the one watched.
    void saveOverChangedFileIsHeldBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.art");
        QVERIFY(testsupport::writeFile(path, shapedSprite(1, 1, 1)));
        Artfile art;
        QVERIFY(art.load(localPath(path)));
        QVERIFY(art.newImage());
        // A save to another path needs no consent and does not change which file is watched.
        QCOMPARE(art.save(dir.filePath("copy.art"), {}, nullptr), arcanum::SaveStatus::Saved);

        const QByteArray theirs = shapedSprite(1, 2, 2);
        QVERIFY(testsupport::writeFile(path, theirs));
        StdoutCapture out;
        arcanum::Diagnostic error;
        // The held-back save prints nothing; its line goes only to the Diagnostic, and the file
        // keeps the other program's bytes.
        QCOMPARE(art.save(path, {}, &error), arcanum::SaveStatus::ChangedOnDisk);
        QCOMPARE(error.line, "Cannot save " + path + ": it changed on disk since it was opened");
        QCOMPARE(out.text(), QString());
        QCOMPARE(readFile(path), theirs);
        arcanum::SaveConsent overwrite;
        overwrite.overwriteChanged = true;
        // With overwriteChanged set, the same save now replaces the changed file.
        QCOMPARE(art.save(path, overwrite, nullptr), arcanum::SaveStatus::Saved);
        QCOMPARE(readFile(path), art.toBytes());
        QVERIFY(art.save(path)); // the file is the model's own again
    }

    void readOnlyFolderIsWrittenInPlaceOnConsent()
    {
        testsupport::ReadOnlyFolder folder("kept.art", shapedSprite(1, 1, 1));
        TOMEWICK_REQUIRE_MOUNT(folder);
        Artfile art;
        QVERIFY(art.load(localPath(folder.filePath())));
        QVERIFY(art.newImage());
        StdoutCapture out;
        arcanum::Diagnostic error;
        // Without consent an in-place write is held back and the old bytes stay.
        QCOMPARE(art.save(folder.filePath(), {}, &error), arcanum::SaveStatus::FolderTakesNoNewFiles);
        QCOMPARE(out.text(), QString());
        QCOMPARE(readFile(folder.filePath()), shapedSprite(1, 1, 1));
        arcanum::SaveConsent inPlace;
        inPlace.writeInPlace = true;
        // writeInPlace lets the save write the existing file directly.
        QCOMPARE(art.save(folder.filePath(), inPlace, &error), arcanum::SaveStatus::Saved);
        QCOMPARE(readFile(folder.filePath()), art.toBytes());
    }

    // A file name that Latin-1 cannot hold is written and read under its own name.
    void nonLatinFileName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8("спрайт.art"));
        const QByteArray bytes = shapedSprite(1, 2, 2);
        Artfile art;
        QVERIFY(readBytes(art, bytes));
        QVERIFY(art.save(path));
        QCOMPARE(readFile(path), bytes);
        Artfile again;
        QVERIFY(again.load(localPath(path)));
        QCOMPARE(again.toBytes(), bytes);
    }

    void realSpritesRoundTrip_data()
    {
        QTest::addColumn<QString>("path");
        // The folder is listed twice: once for the rows, once to skip the slot when no sprite was
        // found.
        TOMEWICK_REQUIRE_REAL_DATA();
        for (const QString& path : testsupport::realDataFiles("art", "*.[Aa][Rr][Tt]"))
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        if (testsupport::realDataFiles("art", "*.[Aa][Rr][Tt]").isEmpty())
            QSKIP("TOMEWICK_REAL_DATA/art holds no sprites");
    }

    void realSpritesRoundTrip() { verifyConvertsAndRoundTrips(); }

    void sampleSpritesRoundTrip_data()
    {
        QTest::addColumn<QString>("path");
        // Every .art file under the sample folder and its subfolders becomes a row named by its
        // relative path.
        QDirIterator it(
            TOMEWICK_SAMPLE_DIR "/data/art", { "*.art" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(QDir(TOMEWICK_SAMPLE_DIR "/data/art").relativeFilePath(path))) << path;
        }
    }

    void sampleSpritesRoundTrip() { verifyConvertsAndRoundTrips(); }

private:
    // Every palette, image and frame must convert, with the image as wide as its frame, before a
    // save that must match the source file byte for byte.
    void verifyConvertsAndRoundTrips()
    {
        QFETCH(QString, path);
        Artfile art;
        QVERIFY(art.load(localPath(path)));
        QVERIFY(art.isLoaded());
        for (uint p = 0; p < art.getPaletteCount(); ++p)
            for (uint i = 0; i < art.getImageCount(); ++i)
                for (uint f = 0; f < art.getFrameCount(); ++f) {
                    QImage image;
                    QVERIFY(art.convertTo(image, p, i, f));
                    QCOMPARE(image.width(), int(art.getImage(i, f)->width));
                }
        QTemporaryDir dir;
        const QString copy = dir.filePath("copy.art");
        QVERIFY(art.save(copy));
        QCOMPARE(readFile(copy), readFile(path));
    }
};

QTEST_GUILESS_MAIN(TestArtfile)
#include "test_artfile.moc"
