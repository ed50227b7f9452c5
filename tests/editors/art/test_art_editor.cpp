/*
 * Qt Test suite that drives an ArtEditorWidget against an Artfile read from a small built sprite.
 * Before each test, init resets the model, reads eight images of two frames and attaches a fresh
 * editor. Tests then select frames or press child controls found by object name, and check the
 * model, the edited signal through QSignalSpy, the spin boxes and the view label's pixmap. The
 * clipboard, stdout, message boxes and the working folder belong to the whole process, so the
 * export test puts the folder back and checks that its queued message box answer was used.
 */
#include "ArtEditorWidget.h"
#include "Artfile.h"
#include "ModalAnswer.h"
#include "Mounts.h"
#include "SpriteBytes.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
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
using testsupport::StdoutCapture;

namespace {

// Eight images of two frames; frame (0, 0) is 3 x 2 run-length coded, the
// others 1 x 1 raw.
QByteArray eightByTwo()
{
    // Sixteen frames make eight images of two frames each; every unchanged frame keeps the offsets
    // -3, 4, -5, 6 that the tests below expect.
    QList<Frame> frames = tinyFrames(16);
    frames[0].width = 3;
    frames[0].height = 2;
    // These four coded bytes decode to the six indices 7, 7, 7, 7, 7, 9 checked in
    // copyThenPasteKeepsPixelIndices.
    frames[0].pixels = QByteArray("\x05\x07\x81\x09", 4);
    return sprite({ 0, 0, 0, 5, 5, 0, 0, 0, 2 }, 2, frames);
}

void readInto(Artfile& art, const QByteArray& bytes)
{
    // A failing QVERIFY returns only from this helper: the failure is recorded, but init goes on
    // with whatever the model holds.
    QVERIFY(art.read(bytes, "sprite"));
}

// Renders one frame into a fresh QImage; indices() reads it one byte per pixel, so callers rely on
// an 8-bit indexed result.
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
    // Scan lines can be padded, so only width bytes are taken from each row: a 3 x 2 frame gives 6
    // bytes, not the padded row length.
    for (int row = 0; row < picture.height(); ++row)
        bytes.append(reinterpret_cast<const char*>(picture.constScanLine(row)), picture.width());
    return bytes;
}

// The tests write QVERIFY((a == Offsets { ... })) with doubled parentheses so the braces' commas
// do not split the macro argument.
struct Offsets {
    int left, top, dx, dy;
    bool operator==(const Offsets& o) const
    {
        return left == o.left && top == o.top && dx == o.dx && dy == o.dy;
    }
};

Offsets frameOffsets(const Artfile& art, uint image, uint frame)
{
    // getImage's result is dereferenced unchecked, so the image and frame must exist in the model.
    const Artfile::Image* f = art.getImage(image, frame);
    return { f->left, f->top, f->dx, f->dy };
}

} // namespace

class TestArtEditor : public QObject {
    Q_OBJECT

    Artfile art;
    // The editor keeps a pointer to art given through setArtfile; art is a member, so it outlives
    // every editor that init creates.
    std::unique_ptr<ArtEditorWidget> editor;

    // findChild returns null if no child has that name, and the tests would then crash on the
    // call.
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
        // Assigning a fresh Artfile drops every edit left by the previous test before the sprite
        // is read again.
        art = Artfile();
        readInto(art, eightByTwo());
        // Replacing the pointer destroys the previous test's editor, so no signal spy or state
        // carries over.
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
        // State 0 passes no model, 1 passes a default-constructed Artfile, and 2 passes the loaded
        // sprite.
        widget.setArtfile(state == 0 ? nullptr : state == 1 ? &empty : &art);
        const bool loaded = state == 2;
        for (const char* name : { "buttonExport", "buttonToClipboard", "buttonFromClipboard" })
            QCOMPARE(widget.findChild<QPushButton*>(name)->isEnabled(), loaded);
        for (const char* name : { "spinLeft", "spinTop", "spinDX", "spinDY" })
            QCOMPARE(widget.findChild<QSpinBox*>(name)->isEnabled(), loaded);
        const QLabel* shown = widget.findChild<QLabel*>("view");
        QCOMPARE(shown->pixmap().isNull(), !loaded);
        // The 3 x 2 size is frame (0, 0), which the editor shows right after setArtfile.
        if (loaded)
            QCOMPARE(shown->pixmap().size(), QSize(3, 2));
    }

    // Showing a frame fills the spin boxes without writing them back, each
    // offset as stored, also beyond the form's range.
    void setFrameShowsFrameAndOffsets()
    {
        // 300000 lies outside the ±200000 spin range checked in editChangesOnlyThatOffset.
        art.getImage(5, 1)->left = 300000;
        // The byte snapshot proves that filling the spin boxes writes nothing back to the model.
        const QByteArray before = art.toBytes();
        QSignalSpy edits(editor.get(), &ArtEditorWidget::edited);
        editor->setFrame(1, 5, 1);
        QCOMPARE(view()->pixmap().size(), QSize(1, 1));
        QVERIFY((shownOffsets() == Offsets { 300000, 4, -5, 6 }));
        QCOMPARE(edits.count(), 0);
        QCOMPARE(art.toBytes(), before);
    }

    void typedOffsetIsStoredPerKeystroke()
    {
        QSignalSpy edits(editor.get(), &ArtEditorWidget::edited);
        QSpinBox* top = spin("spinTop");
        // With the text selected, "1" and then "12" replace it, and each keystroke emits edited
        // for image 0, frame 0, giving two signals.
        top->selectAll();
        QTest::keyClicks(top, "12");
        QCOMPARE(edits.count(), 2);
        QCOMPARE(edits.last().at(0).toUInt(), 0u);
        QCOMPARE(edits.last().at(1).toUInt(), 0u);
        QVERIFY((frameOffsets(art, 0, 0) == Offsets { -3, 12, -5, 6 }));
        // The second frame of image 0 keeps top 4, so the edit touched only the frame shown.
        QVERIFY((frameOffsets(art, 0, 1) == Offsets { -3, 4, -5, 6 }));
    }

    // Offsets beyond the form's range are kept when another one is edited:
    // an edit changes only the field edited. The next frame gets the form's
    // range back.
    void editChangesOnlyThatOffset_data()
    {
        QTest::addColumn<QString>("edited");
        for (const char* name : { "spinLeft", "spinTop", "spinDX", "spinDY" })
            QTest::addRow("%s", name) << QString(name);
    }
    void editChangesOnlyThatOffset()
    {
        QFETCH(QString, edited);
        Artfile::Image* frame = art.getImage(2, 1);
        frame->left = 250000;
        frame->dy = -250000;
        editor->setFrame(0, 2, 1);
        QVERIFY((shownOffsets() == Offsets { 250000, 4, -5, -250000 }));
        QSignalSpy edits(editor.get(), &ArtEditorWidget::edited);
        // A single setValue emits edited once, whichever box is changed.
        spin(edited.toLatin1())->setValue(77);
        QCOMPARE(edits.count(), 1);
        const Offsets expected { edited == "spinLeft" ? 77 : 250000, edited == "spinTop" ? 77 : 4,
            edited == "spinDX" ? 77 : -5, edited == "spinDY" ? 77 : -250000 };
        QVERIFY((frameOffsets(art, 2, 1) == expected));
        QVERIFY((shownOffsets() == expected));

        // Showing another frame brings back the ±200000 range; the stored 250000 and -250000
        // survive that change.
        editor->setFrame(0, 3, 1);
        for (const char* name : { "spinLeft", "spinTop", "spinDX", "spinDY" }) {
            QCOMPARE(spin(name)->minimum(), -200000);
            QCOMPARE(spin(name)->maximum(), 200000);
        }
        QVERIFY((frameOffsets(art, 2, 1) == expected));
    }

    // A frame whose pixels cannot be shown still shows its own offsets, so an
    // edit never copies another frame's offsets into it.
    void unshownFrameKeepsItsOwnOffsets()
    {
        Artfile::Image* huge = art.getImage(3, 0);
        // Only the size changes while the pixel data stays the 1 x 1 raw bytes; the test expects
        // the view to show nothing for such a frame.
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
        // The clipboard picture stays 8-bit indexed, so the pasted frame gets the same palette
        // indices.
        QCOMPARE(QGuiApplication::clipboard()->image().format(), QImage::Format_Indexed8);

        // Setting left to 99 before the paste shows that pasting replaces pixels but keeps the
        // target's offsets.
        art.getImage(6, 1)->left = 99;
        editor->setFrame(1, 6, 1);
        QSignalSpy edits(editor.get(), &ArtEditorWidget::edited);
        button("buttonFromClipboard")->click();
        QCOMPARE(edits.count(), 1);
        const Artfile::Image* pasted = art.getImage(6, 1);
        QCOMPARE(pasted->width, 3u);
        // A size of 6 is 3 x 2 bytes, not the four coded bytes of the source frame.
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
        // A 32-bit picture is accepted too: the frame becomes 10 x 3 with size 30.
        QImage rgb(10, 3, QImage::Format_ARGB32);
        rgb.fill(Qt::red);
        QTest::addRow("32-bit picture") << rgb << QSize(10, 3) << QString();
        // With an empty clipboard the editor only prints a line, and frame (4, 1) stays 1 x 1.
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
        // edited fires only when a picture was pasted.
        QCOMPARE(edits.count(), printed.isEmpty() ? 1 : 0);
    }

    // Export writes next to the working folder. Where it cannot, one box
    // names each file not written with the reason, and an earlier export of
    // that format stays whole: each file is encoded in memory first and
    // replaces the old one only once it is complete.
    void exportWritesFourFiles_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("reason");
        QTest::addRow("data folder") << "folder" << QString();
        QTest::addRow("no data folder") << "missing"
                                        << "No such file or directory";
        QTest::addRow("data is a regular file") << "file"
                                                << "Not a directory";
        QTest::addRow("full disk") << "full"
                                   << "No space left on device";
    }
    void exportWritesFourFiles()
    {
        QFETCH(QString, data);
        QFETCH(QString, reason);
        QTemporaryDir temporary;
        std::unique_ptr<testsupport::SmallFilesystem> disk;
        QString work = temporary.path();
        const QStringList suffixes { "BMP", "JPG", "PNG", "TIF" };
        if (data == "full") {
            disk = std::make_unique<testsupport::SmallFilesystem>();
            TOMEWICK_REQUIRE_MOUNT(*disk);
            work = disk->path();
        }
        // A regular file named data makes the export path fail with "Not a directory"; in the
        // "missing" case nothing is created.
        if (data == "file")
            QVERIFY(testsupport::writeFile(work + "/data", "a file"));
        else if (data != "missing")
            QVERIFY(QDir(work).mkdir("data"));
        // The old files are written before the disk is filled, so the test can show that a failed
        // export leaves them intact.
        if (data == "full") {
            for (const QString& suffix : suffixes)
                QVERIFY(testsupport::writeFile(
                    work + "/data/Tomewick.export." + suffix, "old " + suffix.toLatin1()));
            QVERIFY(disk->fill());
        }
        const QString previous = QDir::currentPath();
        // Export writes relative to the current folder, which is restored right after the click,
        // before any check could return early and leave later tests in the wrong folder.
        QVERIFY(QDir::setCurrent(work));
        // The answer is queued before the click because the box is modal; pendingAnswers then
        // shows that a box consumed it.
        testsupport::answerMessageBox(QMessageBox::Ok);
        button("buttonExport")->click();
        QDir::setCurrent(previous);
        QCOMPARE(testsupport::pendingAnswers(), 0);

        const QString text = testsupport::lastMessageBoxText();
        if (data == "folder") {
            QCOMPARE(text, QString("Exported as BMP, JPG, PNG and TIFF."));
        } else {
            const QStringList lines = text.split('\n');
            // One heading line plus one line per format gives five lines.
            QCOMPARE(lines.size(), 5);
            QCOMPARE(lines[0], QString("Could not export every format:"));
            // The whole path: the working folder is nowhere in sight.
            for (int i = 0; i < 4; ++i) {
                // canonicalPath resolves any links in the temporary path, giving the full path the
                // message must name.
                QCOMPARE(lines[i + 1],
                    "Cannot save " + QDir(work).canonicalPath() + "/data/Tomewick.export." + suffixes[i]
                        + ": " + reason);
            }
        }
        for (const QString& suffix : suffixes) {
            const QString path = work + "/data/Tomewick.export." + suffix;
            if (data == "folder")
                QCOMPARE(QImageReader(path).size(), QSize(3, 2));
            else if (data == "full")
                QCOMPARE(testsupport::readFile(path), "old " + suffix.toLatin1());
            else
                QVERIFY(!QFile::exists(path));
        }
        if (data == "full")
            QCOMPARE(QDir(work + "/data").entryList(QDir::Files).size(), 4);
    }
};

QTEST_MAIN(TestArtEditor)
#include "test_art_editor.moc"
