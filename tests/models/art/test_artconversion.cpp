/*
 * Checks how an Artfile turns a frame into an 8-bit indexed QImage and back again. Each case
 * builds a two-palette sprite of eight images that all hold one chosen frame, converts that frame
 * under both palettes, and compares the image rows and colour table with what the frame's raw or
 * run-length bytes should give. The failure cases check the exact lines printed to standard output
 * and that the caller's image is left untouched. The convertFrom cases replace a frame with a
 * picture, and a copy then paste must keep every index.
 */
#include "Artfile.h"
#include "SpriteBytes.h"
#include "StdoutCapture.h"
#include "Warnings.h"

#include <QTest>

using arcanum::Artfile;
using namespace testart;
using testsupport::StdoutCapture;

namespace {

using Rows = QList<QByteArray>;

// A two-palette sprite holding the one frame given.
Artfile spriteOf(const Frame& frame)
{
    // Header words 0 to 8: kind 2 makes eight images of word 8's count (one frame each), and the
    // two non-zero markers in words 3 and 4 make two palettes. The one frame is repeated for all
    // eight images.
    Artfile art;
    if (!art.read(sprite({ 2, 0, 0, 1, 1, 0, 0, 0, 1 }, 2, QList<Frame>(8, frame)), "sprite"))
        qFatal("test sprite did not load");
    return art;
}

// Copies only `width` bytes of each scan line, so the padding QImage adds to align its rows stays
// out of the comparison; a 3-pixel Indexed8 row is stored in 4 bytes.
Rows rowsOf(const QImage& image)
{
    Rows rows;
    for (int y = 0; y < image.height(); ++y)
        rows << QByteArray(reinterpret_cast<const char*>(image.constScanLine(y)), image.width());
    return rows;
}

} // namespace

class TestArtConversion : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    // Data exactly width times height long is taken raw, and anything else as run-length data. The
    // expected rows show that a byte below 0x80 repeats the next byte that many times, that a byte
    // with its top bit set copies that many following bytes, and that pixels left unwritten stay
    // 0.
    void convertTo_data()
    {
        QTest::addColumn<quint32>("width");
        QTest::addColumn<quint32>("height");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<Rows>("rows");

        QTest::newRow("raw, rows padded in the image")
            << 3u << 2u << QByteArray("\x01\x02\x03\x04\x05\x06", 6)
            << Rows { "\x01\x02\x03", "\x04\x05\x06" };
        QTest::newRow("runs across a row end")
            << 3u << 2u << QByteArray("\x05\x07\x81\x09", 4) << Rows { "\x07\x07\x07", "\x07\x07\x09" };
        QTest::newRow("runs that write nothing")
            << 2u << 2u << QByteArray("\x80\x00\x33\x84\x01\x02\x03\x04", 8)
            << Rows { "\x01\x02", "\x03\x04" };
        QTest::newRow("run-length data as long as the pixels is raw")
            << 2u << 2u << QByteArray("\x84\x01\x02\x03", 4)
            << Rows { QByteArray("\x84\x01", 2), "\x02\x03" };
        QTest::newRow("repeat run past the last row")
            << 2u << 2u << QByteArray("\x7F\x05\x81\x09\x7F", 5) << Rows { "\x05\x05", "\x05\x05" };
        QTest::newRow("literal run past the last row")
            << 2u << 1u << QByteArray("\x84\x01\x02\x03\x04\x02\x08", 7) << Rows { "\x01\x02" };
        QTest::newRow("literal run cut short by the data")
            << 4u << 1u << QByteArray("\x85\x01\x02", 3) << Rows { QByteArray("\x01\x02\0\0", 4) };
        QTest::newRow("repeat run without its value")
            << 2u << 1u << QByteArray("\x81\x04\x05", 3) << Rows { QByteArray("\x04\0", 2) };
        QTest::newRow("data shorter than the frame")
            << 3u << 3u << QByteArray("\x02\xFF", 2)
            << Rows { QByteArray("\xFF\xFF\0", 3), QByteArray(3, '\0'), QByteArray(3, '\0') };
        QTest::newRow("no data at all")
            << 2u << 2u << QByteArray() << Rows { QByteArray(2, '\0'), QByteArray(2, '\0') };
        // A frame with no pixels converts successfully to a null image whatever data it holds, as
        // this row and the next two check.
        QTest::newRow("empty frame") << 0u << 0u << QByteArray() << Rows {};
        QTest::newRow("no rows") << 5u << 0u << QByteArray("\x03\x01", 2) << Rows {};
        QTest::newRow("no columns") << 0u << 5u << QByteArray("\x03\x01", 2) << Rows {};
    }

    void convertTo()
    {
        QFETCH(quint32, width);
        QFETCH(quint32, height);
        QFETCH(QByteArray, data);
        QFETCH(Rows, rows);

        const Artfile art = spriteOf(Frame { width, height, data });
        // Both palettes are tried so the colour table is shown to follow the palette asked for;
        // image 7 is the last of the eight.
        for (uint palette = 0; palette < 2; ++palette) {
            QImage image;
            QVERIFY(art.convertTo(image, palette, 7, 0));
            QCOMPARE(rowsOf(image), rows);
            if (rows.isEmpty()) {
                QVERIFY(image.isNull());
                continue;
            }
            QCOMPARE(image.format(), QImage::Format_Indexed8);
            QCOMPARE(image.size(), QSize(int(width), int(height)));
            QCOMPARE(image.colorCount(), 256);
            // Each entry is the palette word with its spare top byte replaced by full opacity:
            // colour(1, 0) is 0x1100FF25, shown as 0xFF00FF25.
            for (int i = 0; i < 256; ++i)
                QCOMPARE(image.color(i), 0xFF000000u | (colour(int(palette), i) & 0x00FFFFFF));
        }
    }

    void convertToFailures_data()
    {
        QTest::addColumn<uint>("palette");
        QTest::addColumn<uint>("image");
        QTest::addColumn<uint>("frame");
        QTest::addColumn<quint32>("width");
        QTest::addColumn<QString>("message");

        // Every failure uses a square frame of side `width` with no data. Palette 2 is one past
        // the two palettes, image 8 is one past the eight images, and frame 1 is one past the
        // single frame.
        QTest::newRow("wrong palette")
            << 2u << 0u << 0u << 2u << "Cannot convertTo: wrong palette requested.\n";
        // An out-of-range image or frame prints getImage's line before convertTo's own.
        QTest::newRow("wrong image") << 0u << 8u << 0u << 2u
                                     << "Cannot getImage(): wrong frame requested.\n"
                                        "Cannot convertTo: wrong frame requested.\n";
        QTest::newRow("wrong frame") << 0u << 0u << 1u << 2u
                                     << "Cannot getImage(): wrong frame requested.\n"
                                        "Cannot convertTo: wrong frame requested.\n";
        // 65536 x 65536 wraps round to 0 in 32 bits, the size of the data.
        QTest::newRow("pixel count wraps round")
            << 0u << 0u << 0u << 65536u << "Cannot convertTo: frame too large.\n";
        // 4096 x 4096 still converts, as convertToLargestFrame shows, so 4097 is the first side
        // refused.
        QTest::newRow("over 4096 x 4096")
            << 0u << 0u << 0u << 4097u << "Cannot convertTo: frame too large.\n";
    }

    void convertToFailures()
    {
        QFETCH(uint, palette);
        QFETCH(uint, image);
        QFETCH(uint, frame);
        QFETCH(quint32, width);
        QFETCH(QString, message);

        const Artfile art = spriteOf(Frame { width, width, QByteArray() });
        // A filled RGB32 target must come back equal after every refusal, so no failure clears or
        // reformats the caller's image.
        QImage target(3, 3, QImage::Format_RGB32);
        target.fill(Qt::red);
        const QImage before = target;
        StdoutCapture out;
        QVERIFY(!art.convertTo(target, palette, image, frame));
        QCOMPARE(out.text(), message);
        QCOMPARE(target, before);
    }

    void convertToLargestFrame()
    {
        // Two bytes for 16777216 pixels are run-length data: a run of two 9s opens row 0 and every
        // later pixel stays 0.
        const Artfile art = spriteOf(Frame { 4096, 4096, QByteArray("\x02\x09", 2) });
        QImage image;
        QVERIFY(art.convertTo(image, 0, 0, 0));
        QCOMPARE(image.size(), QSize(4096, 4096));
        QCOMPARE(image.pixelIndex(1, 0), 9);
        QCOMPARE(image.pixelIndex(4095, 4095), 0);
    }

    void convertToEmptyModel()
    {
        Artfile art;
        QImage target;
        StdoutCapture out;
        // A model that never read a sprite refuses with its own line rather than an index error.
        QVERIFY(!art.convertTo(target, 0, 0, 0));
        QCOMPARE(out.text(), "Cannot convertTo: Artfile is empty.\n");
    }

    // A picture from elsewhere keeps its size and offsets and is stored raw.
    void convertFromTrueColour()
    {
        // Image 3 starts as a 3 x 2 run-length frame with four distinct offsets; a 10 x 3 picture
        // replaces it.
        Artfile art = spriteOf(Frame { 3, 2, QByteArray("\x05\x07\x81\x09", 4), 11, -12, 13, -14 });
        QImage picture(10, 3, QImage::Format_ARGB32);
        picture.fill(qRgb(10, 200, 30));
        picture.setPixel(9, 2, qRgb(250, 0, 0));
        QVERIFY(art.convertFrom(picture, 3, 0));

        const Artfile::Image* frame = art.getImage(3, 0);
        QCOMPARE(frame->width, 10u);
        QCOMPARE(frame->height, 3u);
        QCOMPARE(frame->size, 30u);
        QCOMPARE(frame->pixels.size(), std::size_t(30));
        QCOMPARE((QList<qint32> { frame->left, frame->top, frame->dx, frame->dy }),
            (QList<qint32> { 11, -12, 13, -14 }));
        // The library's indices are kept; its colour table is not.
        const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 10; ++x)
                QCOMPARE(frame->pixels[std::size_t(y * 10 + x)], std::uint8_t(indexed.pixelIndex(x, y)));
        // The kind word read as 2 still reads back as the model's shape.
        QCOMPARE(word(art.toBytes(), 0), 2u);

        QImage back;
        QVERIFY(art.convertTo(back, 0, 3, 0));
        QCOMPARE(back.size(), QSize(10, 3));
    }

    // Copy and paste of a frame keeps every index; run-length data becomes raw.
    void convertToThenFromKeepsIndices()
    {
        // 0x05 0xF7 gives five 0xF7 and 0x81 0x09 one 0x09, the six indices the pasted frame must
        // hold.
        Artfile art = spriteOf(Frame { 3, 2, QByteArray("\x05\xF7\x81\x09", 4) });
        QImage copied;
        QVERIFY(art.convertTo(copied, 1, 5, 0));
        QVERIFY(art.convertFrom(copied, 5, 0));
        const Artfile::Image* frame = art.getImage(5, 0);
        QCOMPARE(frame->size, 6u);
        QCOMPARE(frame->pixels, (arcanum::PixelBuffer { 0xF7, 0xF7, 0xF7, 0xF7, 0xF7, 0x09 }));
        QImage again;
        QVERIFY(art.convertTo(again, 1, 5, 0));
        // The pasted raw frame converts to the same image as its run-length original did.
        QCOMPARE(again, copied);
    }

    void convertFromFailures()
    {
        // A default 1 x 1 frame; none of the refusals below may change any byte the model writes.
        Artfile art = spriteOf(Frame {});
        const QByteArray before = art.toBytes();
        StdoutCapture out;
        // Image 8 and frame 1 are one past the eight images of one frame; a null QImage is refused
        // too.
        QVERIFY(!art.convertFrom(QImage(2, 2, QImage::Format_Indexed8), 8, 0));
        QVERIFY(!art.convertFrom(QImage(2, 2, QImage::Format_Indexed8), 0, 1));
        QVERIFY(!art.convertFrom(QImage(), 0, 0));
        QCOMPARE(out.text(),
            "Cannot convertFrom: wrong frame requested.\n"
            "Cannot convertFrom: wrong frame requested.\n"
            "Cannot convertFrom: source is null.\n");
        QCOMPARE(art.toBytes(), before);
    }
};

QTEST_GUILESS_MAIN(TestArtConversion)
#include "test_artconversion.moc"
