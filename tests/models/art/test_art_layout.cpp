// Every word of the .art header and every field of the frame headers, found
// in the model where the format puts them: the file is built field by field
// at the format's offsets (SpriteBytes), each field holding its own value.
#include "Artfile.h"
#include "SpriteBytes.h"
#include "Warnings.h"

#include <QTest>

using arcanum::Artfile;
using namespace testart;

namespace {

// Collects every field whose value the model does not hold, by name.
class Misplaced {
public:
    void check(const QString& field, qint64 held, qint64 written)
    {
        if (held != written)
            names << QString("%1 holds %2, not %3").arg(field).arg(held, 0, 16).arg(written, 0, 16);
    }

    QStringList names;
};

// Frame f of a sprite: every field differs from every other field and frame.
Frame distinctFrame(int f)
{
    const int base = 0x100 * (f + 1);
    return Frame { quint32(1 + f), quint32(2 + f), QByteArray((1 + f) * (2 + f), char(0x40 + f)), base + 0x11,
        base + 0x22, -(base + 0x33), -(base + 0x44) };
}

} // namespace

Q_DECLARE_METATYPE(testart::Header)

class TestArtLayout : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void everyFieldAtItsPlace_data();
    void everyFieldAtItsPlace();
};

void TestArtLayout::everyFieldAtItsPlace_data()
{
    QTest::addColumn<Header>("header");
    QTest::addColumn<uint>("palettes");
    QTest::addColumn<uint>("images");
    QTest::addColumn<uint>("frames");
    QTest::addColumn<bool>("animated");

    // The last non-zero marker decides the palette count and is the marker.
    QTest::newRow("eight images of two frames, three palettes")
        << Header { 2, 0x5A1, 0x5A2, { 0x31, 0x32, 0x33, 0 }, 0x0A, 2 } << 3u << 8u << 2u << true;
    QTest::newRow("three single frames, four palettes")
        << Header { 1, 0x5A1, 0x5A2, { 0x31, 0, 0, 0x34 }, 1, 3 } << 4u << 3u << 1u << false;
}

// What the model read from each word shows in what it makes of it, and in
// the header it writes once it rebuilds the words it interprets.
void TestArtLayout::everyFieldAtItsPlace()
{
    QFETCH(Header, header);
    QFETCH(uint, palettes);
    QFETCH(uint, images);
    QFETCH(uint, frames);
    QFETCH(bool, animated);

    QList<Frame> written;
    for (uint f = 0; f < images * frames; ++f)
        written << distinctFrame(int(f));
    Artfile art;
    QVERIFY(art.read(sprite(testart::header(header), int(palettes), written), "layout.art"));

    Misplaced misplaced;
    misplaced.check("palette count (markers)", art.getPaletteCount(), palettes);
    misplaced.check("image count (kind and count)", art.getImageCount(), images);
    misplaced.check("frame count (kind and count)", art.getFrameCount(), frames);
    misplaced.check("animated", art.isAnimated(), animated);
    for (uint p = 0; p < art.getPaletteCount(); ++p)
        if (*art.getPalette(p) != paletteOf(int(p)))
            misplaced.names << QString("palette %1").arg(p);
    for (uint i = 0; i < art.getImageCount(); ++i)
        for (uint f = 0; f < art.getFrameCount(); ++f) {
            const Artfile::Image* held = art.getImage(i, f);
            const Frame& frame = written[int(i * frames + f)];
            const QString name = QString("image %1, frame %2: ").arg(i).arg(f);
            misplaced.check(name + "width", held->width, frame.width);
            misplaced.check(name + "height", held->height, frame.height);
            misplaced.check(name + "size", held->size, frame.pixels.size());
            misplaced.check(name + "left", held->left, frame.left);
            misplaced.check(name + "top", held->top, frame.top);
            misplaced.check(name + "dx", held->dx, frame.dx);
            misplaced.check(name + "dy", held->dy, frame.dy);
            if (QByteArray(reinterpret_cast<const char*>(held->pixels.data()), qsizetype(held->pixels.size()))
                != frame.pixels)
                misplaced.names << name + "pixels";
        }

    // A rebuild of a sprite as it was read keeps every word as written.
    QVERIFY(art.combHeader());
    const QByteArray rebuilt = art.toBytes();
    misplaced.check("rebuilt kind", word(rebuilt, 0), header.kind);
    misplaced.check("shape1", word(rebuilt, 1), header.shape1);
    misplaced.check("shape2", word(rebuilt, 2), header.shape2);
    for (uint p = 0; p < 4; ++p)
        misplaced.check(QString("marker %1").arg(p), word(rebuilt, int(3 + p)), header.markers[p]);
    misplaced.check("rebuilt animated", word(rebuilt, 7), header.animated);
    misplaced.check("rebuilt count", word(rebuilt, 8), images == 8 ? frames : images);
    for (int w = 9; w < 33; ++w)
        misplaced.check(QString("carried word %1").arg(w), word(rebuilt, w), carriedWord(w));
    QVERIFY2(misplaced.names.isEmpty(), qPrintable(misplaced.names.join("; ")));
}

QTEST_GUILESS_MAIN(TestArtLayout)
#include "test_art_layout.moc"
