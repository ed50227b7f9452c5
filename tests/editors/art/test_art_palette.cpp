/*
 * Drives DialogEditPalette the way a user would and checks the results. Most tests build the
 * dialog through OpenDialog, which supplies a 4 x 2 indexed frame and a test palette. The test
 * then clicks cells, buttons or the clipboard and reads back the palette from getPalette, the 16 x
 * 16 table's cell colours, the preview label and the bytes of .vxp files. File choosers, colour
 * choosers and message boxes get their answers queued through testsupport before the click that
 * opens them, and pendingAnswers() of 0 afterwards shows that each queued answer was used. The
 * temporary folder lives as long as the test object, so files written by earlier tests and rows
 * are still in it.
 */
#include "DialogEditPalette.h"
#include "ModalAnswer.h"
#include "Mounts.h"
#include "SaveQuestionTexts.h"
#include "SpriteBytes.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using arcanum::Artfile;
using namespace testart;
using testsupport::StdoutCapture;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// A 4 x 2 frame using colours 0 to 7, coloured by the palette as the sprite
// model does it.
QImage frameIn(const Artfile::Palette& palette)
{
    // Indexed 8-bit, so the preview shows the frame through its colour table, which is how a
    // sprite frame is shown.
    QImage frame(4, 2, QImage::Format_Indexed8);
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = 0xFF000000u | palette[std::size_t(i)];
    frame.setColorTable(table);
    // Pixel (x, y) takes index y * 4 + x, so the top row holds colours 0 to 3 and the bottom row 4
    // to 7; pixel (3, 1), which later tests read from the preview, is colour 7.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            frame.setPixel(x, y, uint(y * 4 + x));
    return frame;
}

// A dialog as the art tab opens it, shown so that its cells can be clicked.
struct OpenDialog {
    // Held by value, so the dialog is destroyed with the OpenDialog when each test ends.
    DialogEditPalette dialog;
    explicit OpenDialog(int p)
    {
        // The frame and the palette both come from paletteOf(p), so the preview starts out
        // matching the table.
        dialog.setImage(frameIn(paletteOf(p)), paletteOf(p));
        dialog.show();
        // Clicks land on real cell positions, so the window must be shown and exposed before any
        // test clicks.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    // Buttons are looked up by object name; a wrong name gives null.
    QPushButton* button(const char* name) { return dialog.findChild<QPushButton*>(name); }
    QTableWidget* table() { return dialog.findChild<QTableWidget*>("tablePalette"); }
    // The preview is read back from the label's pixmap; a dialog given no frame leaves it null.
    QImage preview() { return dialog.findChild<QLabel*>("view")->pixmap().toImage(); }
    void clickCell(int row, int column)
    {
        QTableWidget* cells = table();
        // Clicks the centre of the cell's rectangle in the viewport, so the dialog's own click
        // handling picks the entry, as it would for a user's click.
        const QRect place = cells->visualItemRect(cells->item(row, column));
        QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, place.center());
    }
};

} // namespace

class TestArtPalette : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    // Every test function and data row starts by turning unexpected Qt warnings into failures.
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void cellClickPicksColour_data()
    {
        QTest::addColumn<QColor>("chosen");
        QTest::addRow("chosen") << QColor(0x12, 0x34, 0x56);
        // An invalid QColor is the answer a cancelled colour chooser gives, and it must leave
        // entry 37 as it was.
        QTest::addRow("cancelled") << QColor();
    }
    void cellClickPicksColour()
    {
        QFETCH(QColor, chosen);
        OpenDialog open(0);
        // Cell (2, 5) of the 16-column table is entry 2 * 16 + 5 = 37; a picked colour is stored
        // with a spare byte of 0.
        Artfile::Palette expected = paletteOf(0);
        if (chosen.isValid())
            expected[37] = 0x00123456;
        testsupport::answerColorDialog(chosen);
        open.clickCell(2, 5);
        // No answer is left over, which shows the click really opened the colour chooser.
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QCOMPARE(bytesOf(open.dialog.getPalette()), bytesOf(expected));
        // The clicked cell's background shows the resulting entry, made opaque.
        QCOMPARE(open.table()->item(2, 5)->background().color().rgb(), 0xFF000000u | expected[37]);
        // The frame uses colours 0 to 7 only; entry 37 shows in the copied
        // colour table.
        open.dialog.findChild<QPushButton*>("buttonCopy")->click();
        // The clipboard image carries all 256 entries, not only the eight the frame uses.
        QCOMPARE(QGuiApplication::clipboard()->image().color(37), 0xFF000000u | expected[37]);

        if (chosen.isValid()) {
            const QString path = folder.filePath("picked.vxp");
            // Only a picked colour is saved, so the file can be checked at the changed entry.
            QVERIFY(open.dialog.saveToFile(path));
            // Entries are 4 bytes each from the start of the file, so entry 37 starts at byte 4 *
            // 37 = 148 and is stored as blue, green, red, then the spare byte.
            QCOMPARE(readFile(path).mid(148, 4), QByteArray("\x56\x34\x12\x00", 4));
        }
    }

    // Whatever is saved loads back byte for byte, spare bytes included.
    void vxpRoundTripsByteForByte()
    {
        const QString path = folder.filePath("round.vxp");
        OpenDialog first(1);
        testsupport::answerFileDialog(path);
        first.button("buttonSave")->click();
        // A saved file is exactly the palette's bytes, with nothing before or after them.
        QCOMPARE(readFile(path), bytesOf(paletteOf(1)));

        OpenDialog second(2);
        testsupport::answerFileDialog(path);
        // Loading into a dialog opened with palette 2 must replace every entry with palette 1's.
        second.button("buttonLoad")->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QCOMPARE(bytesOf(second.dialog.getPalette()), bytesOf(paletteOf(1)));
        // Cell (15, 15) is entry 255, the last one.
        QCOMPARE(second.table()->item(15, 15)->background().color().rgb(), 0xFF000000u | colour(1, 255));
        // Preview pixel (3, 1) is colour 7, so the frame is redrawn with the loaded palette.
        QCOMPARE(second.preview().pixelColor(3, 1).rgb(), 0xFF000000u | colour(1, 7));

        const QString again = folder.filePath("again.vxp");
        // Saving the loaded palette again gives the same bytes, so spare bytes pass through a load
        // unchanged.
        QVERIFY(second.dialog.saveToFile(again));
        QCOMPARE(readFile(again), readFile(path));
    }

    // A file shorter than a palette replaces the entries it holds whole and
    // keeps the rest; bytes after the first 1024 are not looked at.
    void loadReplacesTheEntriesTheFileHolds_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("replaced");
        const QByteArray other = bytesOf(paletteOf(3));
        QTest::addRow("exact") << other << 256;
        QTest::addRow("longer") << other + "tail" << 256;
        // 400 bytes are 100 whole entries; a 401st byte starts no whole entry and is ignored, so
        // both of these rows replace only entries 0 to 99.
        QTest::addRow("400 bytes") << other.left(400) << 100;
        QTest::addRow("401 bytes") << other.left(401) << 100;
    }
    void loadReplacesTheEntriesTheFileHolds()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, replaced);
        // Each row writes its own file, named by its data tag.
        const QString path = folder.filePath(QTest::currentDataTag() + QString(".vxp"));
        QVERIFY(writeFile(path, content));
        Artfile::Palette expected = paletteOf(0);
        // Expected result: the replaced entries come from palette 3 and the rest stay as in
        // palette 0.
        for (int i = 0; i < replaced; ++i)
            expected[std::size_t(i)] = colour(3, i);
        OpenDialog open(0);
        testsupport::answerFileDialog(path);
        open.button("buttonLoad")->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QCOMPARE(bytesOf(open.dialog.getPalette()), bytesOf(expected));
        // Cells (6, 3) and (6, 4) are entries 99 and 100, on either side of the boundary of the
        // short rows.
        QCOMPARE(open.table()->item(6, 3)->background().color().rgb(), 0xFF000000u | expected[99]);
        QCOMPARE(open.table()->item(6, 4)->background().color().rgb(), 0xFF000000u | expected[100]);
        QCOMPARE(open.preview().pixelColor(3, 1).rgb(), 0xFF000000u | expected[7]);
    }

    // A palette file that cannot be read, or holds no whole entry, is named
    // in a box with the reason, and the palette stays.
    void refusedLoadIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addRow("missing") << "missing"
                                 << "Cannot open %1: No such file or directory";
        QTest::addRow("folder") << "folder"
                                << "Cannot read %1: it is a folder";
        QTest::addRow("empty") << "empty"
                               << "Cannot load %1: it holds no palette entry";
        // Three bytes are fewer than one 4-byte entry.
        QTest::addRow("three bytes") << "three bytes"
                                     << "Cannot load %1: it holds no palette entry";
    }
    void refusedLoadIsReported()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = folder.filePath(kind + ".vxp");
        // The missing row creates nothing; the folder row puts a directory where the file should
        // be.
        if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        if (kind == "empty" || kind == "three bytes")
            QVERIFY(writeFile(path, bytesOf(paletteOf(3)).left(kind == "empty" ? 0 : 3)));
        OpenDialog open(0);
        testsupport::answerFileDialog(path);
        // The error box is answered with OK ahead of the click.
        testsupport::answerMessageBox(QMessageBox::Ok);
        StdoutCapture out;
        open.button("buttonLoad")->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        // The box names the file on its first line and gives the reason on the second; standard
        // output gets only the reason.
        QCOMPARE(
            testsupport::lastMessageBoxText(), "Cannot load the palette " + path + ".\n" + reason.arg(path));
        QCOMPARE(out.text(), reason.arg(path) + "\n");
        // After a refused load the dialog keeps the palette it was opened with.
        QCOMPARE(bytesOf(open.dialog.getPalette()), bytesOf(paletteOf(0)));
    }

    void cancelledChooserChangesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addRow("save") << "buttonSave";
        QTest::addRow("load") << "buttonLoad";
    }
    void cancelledChooserChangesNothing()
    {
        QFETCH(QString, button);
        OpenDialog open(0);
        // Files present before the click, to show afterwards that a cancelled Save wrote nothing.
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        // An empty name answers the file chooser as cancelled.
        testsupport::answerFileDialog(QString());
        open.button(button.toLatin1())->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QCOMPARE(bytesOf(open.dialog.getPalette()), bytesOf(paletteOf(0)));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
    }

    // The box says why; an old file in the way stays as it was.
    void failedSaveIsReported_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addRow("missing folder") << QString();
        QTest::addRow("below a regular file") << "plain";
    }
    void failedSaveIsReported()
    {
        QFETCH(QString, blocker);
        OpenDialog open(0);
        // The blocked row writes a regular file and aims the save below it as if it were a folder;
        // the other row aims into folders that do not exist.
        if (!blocker.isEmpty())
            QVERIFY(writeFile(folder.filePath(blocker), "old"));
        const QString path = folder.filePath((blocker.isEmpty() ? "no/such/folder" : blocker) + "/p.vxp");
        testsupport::answerFileDialog(path);
        testsupport::answerMessageBox(QMessageBox::Ok);
        StdoutCapture out;
        open.button("buttonSave")->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        // The expected reason depends on the row: a missing folder, or a path that runs through a
        // regular file.
        const QString reason = blocker.isEmpty() ? "No such file or directory" : "Not a directory";
        // The chooser itself may place a name in a missing folder below the
        // folder it shows; either way the save fails and says so.
        const QString text = testsupport::lastMessageBoxText();
        const QString named
            = text.section('\n', 0, 0).mid(QString("Cannot save the palette to ").size()).chopped(1);
        // In the missing-folder row only the tail below the temporary folder must match; the
        // blocked row must match the whole path.
        QVERIFY2(named.endsWith(path.mid(blocker.isEmpty() ? folder.path().size() : 0)), qPrintable(text));
        QCOMPARE(text, "Cannot save the palette to " + named + ".\nCannot save " + named + ": " + reason);
        // Standard output gets the box's second line alone.
        QCOMPARE(out.text(), text.section('\n', 1) + "\n");
        // Nothing appears at the named path, and the blocking file keeps its content.
        QVERIFY(!QFile::exists(named));
        if (!blocker.isEmpty())
            QCOMPARE(readFile(folder.filePath(blocker)), QByteArray("old"));
    }

    // Save starts at the palette file read and gives a name typed without
    // one the extension.
    void saveStartsAtThePaletteFileAndAddsTheExtension()
    {
        const QString path = folder.filePath("start.vxp");
        // Loading start.vxp first makes it the file that the Save chooser starts at.
        QVERIFY(writeFile(path, bytesOf(paletteOf(1))));
        OpenDialog open(0);
        testsupport::answerFileDialog(path);
        open.button("buttonLoad")->click();
        testsupport::ChooserStart start;
        // The ChooserStart records the folder and name the chooser opened with; the typed name has
        // no extension.
        testsupport::answerFileDialog(folder.filePath("start_copy"), &start);
        open.button("buttonSave")->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QCOMPARE(start.folder, folder.path());
        QCOMPARE(start.name, QString("start.vxp"));
        // Only start_copy.vxp is written, and it holds the loaded palette.
        QVERIFY(!QFile::exists(folder.filePath("start_copy")));
        QCOMPARE(readFile(folder.filePath("start_copy.vxp")), bytesOf(paletteOf(1)));
    }

    // After a save to another name the dialog still watches the file it
    // read, or else the first it wrote: a later Save starts there.
    void laterSaveStartsAtTheWatchedFile_data()
    {
        QTest::addColumn<bool>("loadFirst");
        QTest::addRow("palette file loaded, then saved elsewhere") << true;
        QTest::addRow("saved twice") << false;
    }
    void laterSaveStartsAtTheWatchedFile()
    {
        QFETCH(bool, loadFirst);
        QVERIFY(QDir(folder.path()).mkpath("watched"));
        QVERIFY(QDir(folder.path()).mkpath("other"));
        const QString watched = folder.filePath("watched/first.vxp");
        // The temporary folder persists across rows, so files left by an earlier row are removed
        // first.
        QFile::remove(watched);
        OpenDialog open(0);
        // One row makes first.vxp the watched file by loading it; the other row does so by saving
        // to it while no file is watched.
        if (loadFirst) {
            QVERIFY(writeFile(watched, bytesOf(paletteOf(1))));
            testsupport::answerFileDialog(watched);
            open.button("buttonLoad")->click();
        } else {
            testsupport::answerFileDialog(watched);
            open.button("buttonSave")->click();
        }
        const QString copy = folder.filePath("other/second.vxp");
        QFile::remove(copy);
        testsupport::answerFileDialog(copy);
        open.button("buttonSave")->click();
        QVERIFY(QFile::exists(copy));

        testsupport::ChooserStart start;
        // The third chooser is cancelled, because only where it started matters here.
        testsupport::answerFileDialog(QString(), &start);
        open.button("buttonSave")->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        QCOMPARE(start.folder, folder.filePath("watched"));
        QCOMPARE(start.name, QString("first.vxp"));
    }

    // Save over the palette file read asks when another program changed it
    // since, or when its folder takes no new file: Yes writes, No keeps the
    // file and the dialog's palette.
    void saveOverThePaletteFileAsks_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        for (const char* where : { "changed on disk", "read-only folder" }) {
            QTest::addRow("%s, Yes", where) << where << QMessageBox::Yes;
            QTest::addRow("%s, No", where) << where << QMessageBox::No;
        }
    }
    void saveOverThePaletteFileAsks()
    {
        QFETCH(QString, where);
        QFETCH(QMessageBox::StandardButton, answer);
        const QByteArray original = bytesOf(paletteOf(1));
        std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
        QString path = folder.filePath("watched.vxp");
        // The changed-on-disk row expects a question about the path itself; the read-only row
        // replaces both the path and the question.
        QString question = testsupport::changedOnDiskQuestion(path);
        if (where == "read-only folder") {
            // The file sits with the original bytes in a folder that takes no new file.
            readOnly = std::make_unique<testsupport::ReadOnlyFolder>("watched.vxp", original);
            TOMEWICK_REQUIRE_MOUNT(*readOnly);
            path = readOnly->filePath();
            question = testsupport::inPlaceQuestion(readOnly->folder(), "watched.vxp");
        } else {
            QVERIFY(writeFile(path, original));
        }
        OpenDialog open(0);
        testsupport::answerFileDialog(path);
        open.button("buttonLoad")->click();
        testsupport::answerColorDialog(QColor(0x12, 0x34, 0x56));
        open.clickCell(2, 5);
        // The colour pick must really change the palette, or the later comparison could not tell
        // Yes from No.
        const QByteArray edited = bytesOf(open.dialog.getPalette());
        QVERIFY(edited != original);
        // In the changed-on-disk row the file is rewritten with palette 3 after it was loaded; in
        // the read-only row it keeps the original bytes.
        const QByteArray before = readOnly ? original : bytesOf(paletteOf(3));
        if (!readOnly)
            QVERIFY(writeFile(path, before));

        testsupport::answerFileDialog(path);
        // Exactly one box is shown during Save: the expected question, answered with this row's
        // button.
        QCOMPARE(testsupport::messageBoxesDuring([&] { open.button("buttonSave")->click(); }, answer),
            QStringList { question });
        QCOMPARE(testsupport::pendingAnswers(), 0);
        // Yes writes the edited palette and No keeps the file's bytes; either way the dialog keeps
        // the edit.
        QCOMPARE(readFile(path), answer == QMessageBox::Yes ? edited : before);
        QCOMPARE(bytesOf(open.dialog.getPalette()), edited);
    }

    // Copy carries the palette as the preview's colour table; Paste takes its
    // red, green and blue, and the colour's alpha as the spare byte.
    void copiedPalettePastesIntoAnotherDialog()
    {
        OpenDialog from(1);
        // Copy from a dialog showing palette 1 puts its colour table on the clipboard.
        from.button("buttonCopy")->click();
        OpenDialog to(2);
        // Paste is enabled because the clipboard now holds an 8-bit image.
        QVERIFY(to.button("buttonPaste")->isEnabled());
        to.button("buttonPaste")->click();
        for (int i = 0; i < 256; ++i)
            QCOMPARE(to.dialog.getPalette()[std::size_t(i)], 0xFF000000u | colour(1, i));
        QCOMPARE(to.preview().pixelColor(2, 0).rgb(), 0xFF000000u | colour(1, 2));
        QCOMPARE(to.table()->item(0, 9)->background().color().rgb(), 0xFF000000u | colour(1, 9));
    }

    // A short colour table replaces only its own entries.
    void pasteOfShortColourTableKeepsTheRest()
    {
        QImage few(2, 2, QImage::Format_Indexed8);
        // The alphas 0x80, 0xFF and 0x00 become the spare bytes of entries 0 to 2, alongside their
        // red, green and blue.
        few.setColorTable({ 0x80010203u, 0xFF040506u, 0x00070809u });
        QGuiApplication::clipboard()->setImage(few);
        OpenDialog open(0);
        open.button("buttonPaste")->click();
        // Entries 3 to 255 keep palette 0.
        Artfile::Palette expected = paletteOf(0);
        expected[0] = 0x80010203u;
        expected[1] = 0xFF040506u;
        expected[2] = 0x00070809u;
        QCOMPARE(bytesOf(open.dialog.getPalette()), bytesOf(expected));
    }

    void pasteNeedsAnEightBitImage_data()
    {
        QTest::addColumn<bool>("opensWithEightBit");
        QTest::addRow("32-bit when opened") << false;
        QTest::addRow("32-bit after opening") << true;
    }
    void pasteNeedsAnEightBitImage()
    {
        QFETCH(bool, opensWithEightBit);
        QImage wide(3, 3, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        // The clipboard's content when the dialog opens decides whether Paste is enabled; a 32-bit
        // image disables it.
        QGuiApplication::clipboard()->setImage(opensWithEightBit ? frameIn(paletteOf(3)) : wide);
        OpenDialog open(0);
        QCOMPARE(open.button("buttonPaste")->isEnabled(), opensWithEightBit);
        // Either way the clipboard then holds a 32-bit image. The slot is invoked directly because
        // a disabled button cannot be clicked, so the slot itself must refuse.
        QGuiApplication::clipboard()->setImage(wide);
        StdoutCapture out;
        QMetaObject::invokeMethod(&open.dialog, "on_buttonPaste_clicked");
        // The refusal is printed, and the palette stays as it was.
        QCOMPARE(out.text(), QString("Paste: bad clipboard image palette.\n"));
        QCOMPARE(bytesOf(open.dialog.getPalette()), bytesOf(paletteOf(0)));
    }

    // Without a frame to show the palette still edits.
    void nullPreviewStillEdits()
    {
        DialogEditPalette dialog;
        // A null image gives the dialog no frame to show.
        dialog.setImage(QImage(), paletteOf(0));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* cells = dialog.findChild<QTableWidget*>("tablePalette");
        testsupport::answerColorDialog(QColor(1, 2, 3));
        // Cell (0, 1) is entry 1, and the picked colour is stored with a spare byte of 0.
        QTest::mouseClick(
            cells->viewport(), Qt::LeftButton, {}, cells->visualItemRect(cells->item(0, 1)).center());
        QCOMPARE(dialog.getPalette()[1], 0x00010203u);
        // The preview stays empty after the edit.
        QVERIFY(dialog.findChild<QLabel*>("view")->pixmap().isNull());
    }

    // Small cells too: the table's own smallest column width must not win.
    void cellsFillTheTable_data()
    {
        QTest::addColumn<QSize>("dialogSize");
        QTest::addRow("large") << QSize(900, 700);
        QTest::addRow("small") << QSize(520, 240);
    }
    void cellsFillTheTable()
    {
        QFETCH(QSize, dialogSize);
        OpenDialog open(0);
        open.dialog.resize(dialogSize);
        // The resize must take effect, or the row would not test the size it names.
        QCOMPARE(open.dialog.size(), dialogSize);
        QTableWidget* cells = open.table();
        for (int i = 0; i < 16; ++i) {
            // Every row and column gets a sixteenth of the table's size less 2 pixels, rounded
            // down: a table 482 pixels wide gives columns of (482 - 2) / 16 = 30.
            QCOMPARE(cells->rowHeight(i), (cells->height() - 2) / 16);
            QCOMPARE(cells->columnWidth(i), (cells->width() - 2) / 16);
        }
    }

    void okAndCancelCloseTheDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addRow("ok") << "buttonOk" << int(QDialog::Accepted);
        QTest::addRow("cancel") << "buttonCancel" << int(QDialog::Rejected);
    }
    void okAndCancelCloseTheDialog()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        DialogEditPalette dialog;
        dialog.setImage(QImage(), paletteOf(0));
        // exec() blocks, so the button is clicked from the modal answer once the dialog is
        // running, and exec's return code is compared.
        testsupport::answerNextModal(
            [button](QWidget* modal) { modal->findChild<QPushButton*>(button)->click(); });
        QCOMPARE(dialog.exec(), result);
    }
};

QTEST_MAIN(TestArtPalette)
#include "test_art_palette.moc"
