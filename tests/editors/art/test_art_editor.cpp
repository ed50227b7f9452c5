#include "ArtEditorWidget.h"
#include "Artfile.h"
#include "ModalAnswer.h"
#include "SpriteBytes.h"
#include "Warnings.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using arcanum::Artfile;
using namespace testart;

namespace {

// Eight images of two frames; frame (0, 0) is 3 x 2 run-length coded, the
// others 1 x 1 raw.
QByteArray eightByTwo()
{
    QList<Frame> frames = tinyFrames(16);
    frames[0].width = 3;
    frames[0].height = 2;
    frames[0].pixels = QByteArray("\x05\x07\x81\x09", 4);
    return sprite({ 0, 0, 0, 5, 5, 0, 0, 0, 2 }, 2, frames);
}

void readInto(Artfile& art, const QByteArray& bytes)
{
    QVERIFY(art.read(bytes, "sprite"));
}

QImage pixelsOf(const Artfile& art, uint image, uint frame)
{
    QImage picture;
    art.convertTo(picture, 0, image, frame);
    return picture;
}

// The 8-bit indices of an indexed image, row by row.
QByteArray indices(const QImage& picture)
{
    QByteArray bytes;
    for (int row = 0; row < picture.height(); ++row)
        bytes.append(reinterpret_cast<const char*>(picture.constScanLine(row)), picture.width());
    return bytes;
}

struct Offsets {
    int left, top, dx, dy;
    bool operator==(const Offsets& o) const
    {
        return left == o.left && top == o.top && dx == o.dx && dy == o.dy;
    }
};

Offsets frameOffsets(const Artfile& art, uint image, uint frame)
{
    const Artfile::Image* f = art.getImage(image, frame);
    return { f->left, f->top, f->dx, f->dy };
}

} // namespace

class TestArtEditor : public QObject {
    Q_OBJECT

    Artfile art;
    std::unique_ptr<ArtEditorWidget> editor;

    QSpinBox* spin(const char* name) { return editor->findChild<QSpinBox*>(name); }
    QPushButton* button(const char* name) { return editor->findChild<QPushButton*>(name); }
    QLabel* view() { return editor->findChild<QLabel*>("view"); }
    Offsets shownOffsets()
    {
        return { spin("spinLeft")->value(), spin("spinTop")->value(), spin("spinDX")->value(),
            spin("spinDY")->value() };
    }

private slots:
    void init()
    {
        testsupport::failOnUnexpectedWarnings();
        art = Artfile();
        readInto(art, eightByTwo());
        editor = std::make_unique<ArtEditorWidget>();
        editor->setArtfile(&art);
    }

    void controlsFollowTheModel_data()
    {
        QTest::addColumn<int>("state");
        QTest::addRow("no model") << 0;
        QTest::addRow("empty model") << 1;
        QTest::addRow("loaded model") << 2;
    }
    void controlsFollowTheModel()
    {
        QFETCH(int, state);
        Artfile empty;
        ArtEditorWidget widget;
        widget.setArtfile(state == 0 ? nullptr : state == 1 ? &empty : &art);
        const bool loaded = state == 2;
        for (const char* name : { "buttonExport", "buttonToClipboard", "buttonFromClipboard" })
            QCOMPARE(widget.findChild<QPushButton*>(name)->isEnabled(), loaded);
        for (const char* name : { "spinLeft", "spinTop", "spinDX", "spinDY" })
            QCOMPARE(widget.findChild<QSpinBox*>(name)->isEnabled(), loaded);
        const QLabel* shown = widget.findChild<QLabel*>("view");
        QCOMPARE(shown->pixmap().isNull(), !loaded);
        if (loaded)
            QCOMPARE(shown->pixmap().size(), QSize(3, 2));
    }

    // Showing a frame fills the spin boxes without writing them back.
    void setFrameShowsFrameAndOffsets()
    {
        art.getImage(5, 1)->left = 300000;
        const QByteArray before = art.toBytes();
        QSignalSpy edits(editor.get(), &ArtEditorWidget::edited);
        editor->setFrame(1, 5, 1);
        QCOMPARE(view()->pixmap().size(), QSize(1, 1));
        QVERIFY((shownOffsets() == Offsets { 200000, 4, -5, 6 }));
        QCOMPARE(edits.count(), 0);
        QCOMPARE(art.toBytes(), before);
    }

    void typedOffsetIsStoredPerKeystroke()
    {
        QSignalSpy edits(editor.get(), &ArtEditorWidget::edited);
        QSpinBox* top = spin("spinTop");
        top->selectAll();
        QTest::keyClicks(top, "12");
        QCOMPARE(edits.count(), 2);
        QCOMPARE(edits.last().at(0).toUInt(), 0u);
        QCOMPARE(edits.last().at(1).toUInt(), 0u);
        QVERIFY((frameOffsets(art, 0, 0) == Offsets { -3, 12, -5, 6 }));
        QVERIFY((frameOffsets(art, 0, 1) == Offsets { -3, 4, -5, 6 }));
    }

    // A clamped offset is stored as shown once any of the four is edited.
    void editStoresAllFourShownValues_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<int>("value");
        for (const char* name : { "spinLeft", "spinTop", "spinDX", "spinDY" })
            QTest::addRow("%s", name) << QString(name) << 77;
    }
    void editStoresAllFourShownValues()
    {
        QFETCH(QString, edited);
        QFETCH(int, value);
        art.getImage(2, 1)->dy = -250000;
        editor->setFrame(0, 2, 1);
        QCOMPARE(art.getImage(2, 1)->dy, -250000);
        QSignalSpy edits(editor.get(), &ArtEditorWidget::edited);
        spin(edited.toLatin1())->setValue(value);
        QCOMPARE(edits.count(), 1);
        QVERIFY((frameOffsets(art, 2, 1) == shownOffsets()));
        QCOMPARE(art.getImage(2, 1)->dy, edited == "spinDY" ? value : -200000);
    }

    // A frame whose pixels cannot be shown still shows its own offsets, so an
    // edit never copies another frame's offsets into it.
    void unshownFrameKeepsItsOwnOffsets()
    {
        Artfile::Image* huge = art.getImage(3, 0);
        huge->width = 5000;
        huge->height = 5000;
        huge->left = 11;
        huge->top = 22;
        huge->dx = 33;
        huge->dy = 44;
        editor->setFrame(0, 3, 0);
        QVERIFY(view()->pixmap().isNull());
        QVERIFY((shownOffsets() == Offsets { 11, 22, 33, 44 }));
        spin("spinLeft")->setValue(12);
        QVERIFY((frameOffsets(art, 3, 0) == Offsets { 12, 22, 33, 44 }));
    }

    void copyThenPasteKeepsPixelIndices()
    {
        const QByteArray shown = indices(pixelsOf(art, 0, 0));
        QCOMPARE(shown, QByteArray("\x07\x07\x07\x07\x07\x09", 6));
        button("buttonToClipboard")->click();
        QCOMPARE(QGuiApplication::clipboard()->image().format(), QImage::Format_Indexed8);

        art.getImage(6, 1)->left = 99;
        editor->setFrame(1, 6, 1);
        QSignalSpy edits(editor.get(), &ArtEditorWidget::edited);
        button("buttonFromClipboard")->click();
        QCOMPARE(edits.count(), 1);
        const Artfile::Image* pasted = art.getImage(6, 1);
        QCOMPARE(pasted->width, 3u);
        QCOMPARE(pasted->size, 6u);
        QCOMPARE(pasted->left, 99);
        QCOMPARE(indices(pixelsOf(art, 6, 1)), shown);
        QCOMPARE(view()->pixmap().size(), QSize(3, 2));
    }

    void pasteTakesAnyPictureOrNothing_data()
    {
        QTest::addColumn<QImage>("clipboard");
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<QString>("printed");
        QImage rgb(10, 3, QImage::Format_ARGB32);
        rgb.fill(Qt::red);
        QTest::addRow("32-bit picture") << rgb << QSize(10, 3) << QString();
        QTest::addRow("empty clipboard") << QImage() << QSize(1, 1) << QString("Clipboard is empty.\n");
    }
    void pasteTakesAnyPictureOrNothing()
    {
        QFETCH(QImage, clipboard);
        QFETCH(QSize, frameSize);
        QFETCH(QString, printed);
        if (clipboard.isNull())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setImage(clipboard);
        editor->setFrame(0, 4, 1);
        QSignalSpy edits(editor.get(), &ArtEditorWidget::edited);
        StdoutCapture out;
        button("buttonFromClipboard")->click();
        QCOMPARE(out.text(), printed);
        const Artfile::Image* frame = art.getImage(4, 1);
        QCOMPARE(QSize(int(frame->width), int(frame->height)), frameSize);
        QCOMPARE(frame->size, uint(frameSize.width() * frameSize.height()));
        QVERIFY((frameOffsets(art, 4, 1) == Offsets { -3, 4, -5, 6 }));
        QCOMPARE(edits.count(), printed.isEmpty() ? 1 : 0);
    }

    // Export writes next to the working folder; without its "data" folder the
    // notice says what was not written.
    void exportWritesFourFiles_data()
    {
        QTest::addColumn<bool>("dataFolder");
        QTest::addRow("data folder") << true;
        QTest::addRow("no data folder") << false;
    }
    void exportWritesFourFiles()
    {
        QFETCH(bool, dataFolder);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        if (dataFolder)
            QVERIFY(QDir().mkdir("data"));

        testsupport::answerMessageBox(QMessageBox::Ok);
        button("buttonExport")->click();
        QDir::setCurrent(previous);
        QCOMPARE(testsupport::pendingAnswers(), 0);

        const QStringList names { "BMP", "JPG", "PNG", "TIF" };
        for (const QString& suffix : names) {
            const QString path = work.filePath("data/Tomewick.export." + suffix);
            QCOMPARE(QFile::exists(path), dataFolder);
            if (dataFolder)
                QCOMPARE(QImageReader(path).size(), QSize(3, 2));
        }
        if (dataFolder)
            QCOMPARE(testsupport::lastMessageBoxText(), QString("Exported as BMP, JPG, PNG and TIFF."));
        else
            QCOMPARE(testsupport::lastMessageBoxText(),
                QString("Could not write data/Tomewick.export.BMP, data/Tomewick.export.JPG, "
                        "data/Tomewick.export.PNG, data/Tomewick.export.TIF."));
    }
};

QTEST_MAIN(TestArtEditor)
#include "test_art_editor.moc"
