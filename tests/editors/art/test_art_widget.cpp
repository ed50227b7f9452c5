/*
 * Drives ArtWidget, the Art tab, through clicks, key presses, wheel turns and queued answers to
 * its choosers and boxes. It checks the lists, the header's buttons and signals, the frame the
 * editor shows and the modified state, all against the Artfile model. Sample sprites are loaded
 * with loadArt, and edits are then confirmed either by savedModel, which saves through the Save
 * button to a fresh file and reloads it, or by comparing saved bytes with the sample's. A new tab
 * is made in init and destroyed in cleanup, while the temporary folder lasts for all tests.
 * Answers must be queued before the click that opens their dialog, and pendingAnswers() of 0 shows
 * each one was used.
 */
#include "ArtEditorWidget.h"
#include "ArtHeaderWidget.h"
#include "ArtWidget.h"
#include "ModalAnswer.h"
#include "Mounts.h"
#include "RealData.h"
#include "SaveQuestionTexts.h"
#include "SpriteBytes.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "Wheel.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using arcanum::Artfile;
using namespace testart;
using testsupport::StdoutCapture;

namespace {

using testsupport::localPath;
using testsupport::readFile;

// Path of a sample sprite below the data/art folder of the directory that TOMEWICK_SAMPLE_DIR
// names.
QString sample(const QString& name)
{
    return QStringLiteral(TOMEWICK_SAMPLE_DIR "/data/art/") + name;
}

// Reads a sprite with the model alone, apart from the tab, so tests can compare what the tab shows
// or saves with the file itself.
Artfile loadedModel(const QString& path)
{
    Artfile art;
    art.load(localPath(path));
    return art;
}

} // namespace

class TestArtWidget : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    // Created afresh in init and destroyed in cleanup, so each test and row starts with an empty
    // tab.
    std::unique_ptr<ArtWidget> tab;

    QListWidget* list(const char* name) { return tab->findChild<QListWidget*>(name); }
    QPushButton* button(const char* name) { return tab->findChild<QPushButton*>(name); }
    // The header and the editor are each found by type, as the first child of that type.
    ArtHeaderWidget* header() { return tab->findChild<ArtHeaderWidget*>(); }
    ArtEditorWidget* editor() { return tab->findChild<ArtEditorWidget*>(); }
    // The frame the editor shows, read back from its label's pixmap; it is null when nothing is
    // shown.
    QImage shownFrame() { return editor()->findChild<QLabel*>("view")->pixmap().toImage(); }
    // Counts come in the order palettes, images, frames, matching the data rows below.
    QList<int> counts()
    {
        return { list("listPalettes")->count(), list("listImages")->count(), list("listFrames")->count() };
    }
    QList<int> currentRows()
    {
        return { list("listPalettes")->currentRow(), list("listImages")->currentRow(),
            list("listFrames")->currentRow() };
    }
    // Double-clicks palette row and runs inside in the palette dialog, which
    // inside must close.
    void inPaletteDialog(int row, const std::function<void(QWidget* dialog)>& inside)
    {
        QListWidget* palettes = list("listPalettes");
        // Set by the modal answer, so a double-click that opened no dialog fails at the check
        // below.
        bool opened = false;
        testsupport::answerNextModal([&opened, &inside](QWidget* modal) {
            opened = true;
            QVERIFY(QTest::qWaitForWindowExposed(modal));
            inside(modal);
        });
        // A double-click is a click and a second press that counts as double.
        const QPoint place = palettes->visualItemRect(palettes->item(row)).center();
        QTest::mouseClick(palettes->viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(palettes->viewport(), Qt::LeftButton, {}, place);
        QTest::mouseRelease(palettes->viewport(), Qt::LeftButton, {}, place);
        QVERIFY(opened);
        QCOMPARE(testsupport::pendingAnswers(), 0);
    }
    // Reads back what the tab would save now.
    Artfile savedModel()
    {
        // A new file each time: nothing to ask.
        const QString path = folder.filePath("state.art");
        QFile::remove(path);
        testsupport::answerFileDialog(path);
        // A written Save As also clears the tab's modified state, so callers read isModified
        // before they call this.
        button("buttonSave")->click();
        return loadedModel(path);
    }

private slots:
    void init()
    {
        testsupport::failOnUnexpectedWarnings();
        tab = std::make_unique<ArtWidget>();
        tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    }
    void cleanup() { tab.reset(); }

    void emptyBeforeLoad()
    {
        // Before any load, all three lists are empty and the controls are off.
        QCOMPARE(counts(), (QList<int> { 0, 0, 0 }));
        QVERIFY(!header()->isEnabled());
        QVERIFY(!editor()->isEnabled());
        QVERIFY(!button("buttonSave")->isEnabled());
        QVERIFY(!tab->findChild<QCheckBox*>("checkAnimated")->isChecked());
    }

    // Buttons that the model would refuse are disabled: New and Delete of
    // palettes, images and frames in that order.
    void loadFillsLists_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("expectedCounts");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<QString>("enabledButtons");
        QTest::addRow("eight images of four frames")
            << "critters/beetle.art" << QList<int> { 2, 8, 4 } << true << "NDndND";
        QTest::addRow("four palettes") << "items/potion.art" << QList<int> { 4, 3, 1 } << false << "nDNDnd";
        // Buttons are written as letters, uppercase when enabled and lowercase when disabled.
        // Example: coin's "NdNdnd" has a single palette, so palette Delete is off, and frame New
        // is off as well.
        QTest::addRow("one of everything") << "items/coin.art" << QList<int> { 1, 1, 1 } << false << "NdNdnd";
    }
    void loadFillsLists()
    {
        QFETCH(QString, file);
        QFETCH(QList<int>, expectedCounts);
        QFETCH(bool, animated);
        QFETCH(QString, enabledButtons);
        QSignalSpy selections(header(), &ArtHeaderWidget::selectionChanged);
        tab->loadArt(localPath(sample(file)));
        QCOMPARE(counts(), expectedCounts);
        QCOMPARE(currentRows(), (QList<int> { 0, 0, 0 }));
        QCOMPARE(list("listImages")->item(expectedCounts[1] - 1)->text(),
            QString("Image %1").arg(expectedCounts[1] - 1));
        // Loading fills the lists and picks row 0 in each without emitting selectionChanged.
        QCOMPARE(selections.count(), 0);
        QVERIFY(header()->isEnabled() && editor()->isEnabled() && button("buttonSave")->isEnabled());
        QCOMPARE(tab->findChild<QCheckBox*>("checkAnimated")->isChecked(), animated);

        const char* names[] = { "paletteButtonNew", "paletteButtonDelete", "imageButtonNew",
            "imageButtonDelete", "frameButtonNew", "frameButtonDelete" };
        QString enabled;
        for (int i = 0; i < 6; ++i)
            enabled += QChar(button(names[i])->isEnabled() ? "NDNDND"[i] : "ndndnd"[i]);
        QCOMPARE(enabled, enabledButtons);

        QImage first;
        // Palette 0, image 0, frame 0 is rendered by the model directly and compared with the
        // label after conversion to 32-bit.
        QVERIFY(loadedModel(sample(file)).convertTo(first, 0, 0, 0));
        QCOMPARE(shownFrame(), first.convertToFormat(QImage::Format_RGB32));
    }

    void choosingRowsShowsThatFrame_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<uint>>("selection");
        QTest::addRow("palette") << "listPalettes" << 1 << QList<uint> { 1, 0, 0 };
        QTest::addRow("image") << "listImages" << 5 << QList<uint> { 0, 5, 0 };
        QTest::addRow("frame") << "listFrames" << 3 << QList<uint> { 0, 0, 3 };
    }
    void choosingRowsShowsThatFrame()
    {
        QFETCH(QString, listName);
        QFETCH(int, row);
        QFETCH(QList<uint>, selection);
        tab->loadArt(localPath(sample("critters/beetle.art")));
        // The spy starts after the load, so it sees only the click.
        QSignalSpy selections(header(), &ArtHeaderWidget::selectionChanged);
        QListWidget* chosen = list(listName.toLatin1());
        QTest::mouseClick(
            chosen->viewport(), Qt::LeftButton, {}, chosen->visualItemRect(chosen->item(row)).center());
        QCOMPARE(selections.count(), 1);
        const QList<QVariant> emitted = selections.first();
        // The single emission carries the palette, image and frame rows, in that order.
        QCOMPARE((QList<uint> { emitted[0].toUInt(), emitted[1].toUInt(), emitted[2].toUInt() }), selection);
        QImage expected;
        // The frame shown must match the model's own rendering of the selection the signal
        // announced.
        QVERIFY(loadedModel(sample("critters/beetle.art"))
                    .convertTo(expected, selection[0], selection[1], selection[2]));
        QCOMPARE(shownFrame(), expected.convertToFormat(QImage::Format_RGB32));
    }

    // Each edit reaches the lists and the model; the chosen rows afterwards
    // are row 0 except for the row a Delete keeps.
    void editsUpdateListsAndModel_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QList<int>>("rowsBefore");
        QTest::addColumn<QList<int>>("expectedCounts");
        QTest::addColumn<QList<int>>("rowsAfter");
        QTest::addRow("new palette") << "items/potion_rle.art"
                                     << "paletteButtonNew" << QList<int> { 1, 2, 0 } << QList<int> { 3, 3, 1 }
                                     << QList<int> { 0, 0, 0 };
        QTest::addRow("delete palette") << "items/potion_rle.art"
                                        << "paletteButtonDelete" << QList<int> { 1, 2, 0 }
                                        << QList<int> { 1, 3, 1 } << QList<int> { 0, 0, 0 };
        QTest::addRow("new image") << "items/potion.art"
                                   << "imageButtonNew" << QList<int> { 2, 1, 0 } << QList<int> { 4, 4, 1 }
                                   << QList<int> { 0, 0, 0 };
        QTest::addRow("delete last image") << "items/potion.art"
                                           << "imageButtonDelete" << QList<int> { 0, 2, 0 }
                                           << QList<int> { 4, 2, 1 } << QList<int> { 0, 1, 0 };
        QTest::addRow("delete middle image") << "items/potion.art"
                                             << "imageButtonDelete" << QList<int> { 0, 1, 0 }
                                             << QList<int> { 4, 2, 1 } << QList<int> { 0, 1, 0 };
        QTest::addRow("delete image 0") << "items/potion.art"
                                        << "imageButtonDelete" << QList<int> { 0, 0, 0 }
                                        << QList<int> { 4, 2, 1 } << QList<int> { 0, 0, 0 };
        QTest::addRow("new frame") << "critters/beetle.art"
                                   << "frameButtonNew" << QList<int> { 1, 3, 2 } << QList<int> { 2, 8, 5 }
                                   << QList<int> { 0, 0, 0 };
        QTest::addRow("delete last frame") << "critters/beetle.art"
                                           << "frameButtonDelete" << QList<int> { 0, 4, 3 }
                                           << QList<int> { 2, 8, 3 } << QList<int> { 0, 0, 2 };
    }
    void editsUpdateListsAndModel()
    {
        QFETCH(QString, file);
        QFETCH(QString, buttonName);
        QFETCH(QList<int>, rowsBefore);
        QFETCH(QList<int>, expectedCounts);
        QFETCH(QList<int>, rowsAfter);
        tab->loadArt(localPath(sample(file)));
        // Rows are set before the spy starts, so only the edit's own emissions are counted.
        list("listPalettes")->setCurrentRow(rowsBefore[0]);
        list("listImages")->setCurrentRow(rowsBefore[1]);
        list("listFrames")->setCurrentRow(rowsBefore[2]);
        QSignalSpy selections(header(), &ArtHeaderWidget::selectionChanged);

        QPushButton* edit = button(buttonName.toLatin1());
        QVERIFY(edit->isEnabled());
        // The frame Delete button acts as soon as it goes down.
        if (buttonName == "frameButtonDelete")
            QTest::mousePress(edit, Qt::LeftButton);
        else
            edit->click();

        QCOMPARE(counts(), expectedCounts);
        // Example: deleting image 2, the last of potion's three, leaves two images and selects row
        // 1; deleting row 1 of three also selects row 1, the image that moved up.
        QCOMPARE(currentRows(), rowsAfter);
        // An edit may emit selectionChanged more than once; the last emission names the rows
        // finally chosen.
        QVERIFY(selections.count() >= 1);
        const QList<QVariant> last = selections.last();
        QCOMPARE((QList<int> { last[0].toInt(), last[1].toInt(), last[2].toInt() }), rowsAfter);
        // The release comes only after the checks, so those checks show the delete happened on the
        // press.
        if (buttonName == "frameButtonDelete")
            QTest::mouseRelease(edit, Qt::LeftButton);

        // The counts are checked once more in the model, by saving and reloading.
        const Artfile saved = savedModel();
        QCOMPARE((QList<int> {
                     int(saved.getPaletteCount()), int(saved.getImageCount()), int(saved.getFrameCount()) }),
            expectedCounts);
    }

    // An edit the model refuses leaves the lists, their rows and the model
    // as they were and announces nothing.
    void refusedEditChangesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("slot");
        QTest::addRow("ninth image of four frames") << "critters/beetle.art"
                                                    << "on_imageButtonNew_clicked";
        QTest::addRow("second frame of one image") << "items/coin.art"
                                                   << "on_frameButtonNew_clicked";
        QTest::addRow("fifth palette") << "items/potion.art"
                                       << "on_paletteButtonNew_clicked";
        QTest::addRow("only palette") << "items/coin.art"
                                      << "on_paletteButtonDelete_clicked";
    }
    void refusedEditChangesNothing()
    {
        QFETCH(QString, file);
        QFETCH(QString, slot);
        tab->loadArt(localPath(sample(file)));
        // The last image and palette rows are chosen, so a refused edit that moved rows would
        // show.
        list("listImages")->setCurrentRow(list("listImages")->count() - 1);
        list("listPalettes")->setCurrentRow(list("listPalettes")->count() - 1);
        const QList<int> rows = currentRows();
        const QList<int> before = counts();
        QSignalSpy selections(header(), &ArtHeaderWidget::selectionChanged);
        // The slot is invoked directly because its button is disabled for these files, and the
        // model refuses the edit.
        QVERIFY(QMetaObject::invokeMethod(header(), slot.toLatin1()));
        QCOMPARE(counts(), before);
        QCOMPARE(currentRows(), rows);
        QCOMPARE(selections.count(), 0);
        // Saving the tab writes the sample's bytes unchanged, which shows the model was not
        // touched.
        QCOMPARE(savedModel().toBytes(), readFile(sample(file)));
    }

    void offsetEditReachesModel()
    {
        tab->loadArt(localPath(sample("critters/beetle.art")));
        list("listImages")->setCurrentRow(2);
        // The spin box edits frame 0 of the chosen image 2.
        editor()->findChild<QSpinBox*>("spinDX")->setValue(-123);
        QCOMPARE(savedModel().getImage(2, 0)->dx, -123);
    }

    // OK applies the dialog's palette and redraws the frame; Cancel leaves
    // everything and announces nothing.
    void paletteDoubleClickEditsPalette_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addRow("ok") << true;
        QTest::addRow("cancel") << false;
    }
    void paletteDoubleClickEditsPalette()
    {
        QFETCH(bool, accept);
        tab->loadArt(localPath(sample("critters/beetle.art")));
        list("listPalettes")->setCurrentRow(1);
        QSignalSpy edited(header(), &ArtHeaderWidget::paletteEdited);
        QSignalSpy selections(header(), &ArtHeaderWidget::selectionChanged);

        // The index is that of the top-left pixel of palette 1, image 0, frame 0, so the cell
        // picked below is the entry that this pixel uses.
        uchar index = 0;
        {
            QImage indexed;
            QVERIFY(loadedModel(sample("critters/beetle.art")).convertTo(indexed, 1, 0, 0));
            index = indexed.constScanLine(0)[0];
        }
        inPaletteDialog(1, [accept, index](QWidget* modal) {
            auto* cells = modal->findChild<QTableWidget*>("tablePalette");
            testsupport::answerColorDialog(QColor(0x12, 0x34, 0x56));
            QTest::mouseClick(cells->viewport(), Qt::LeftButton, {},
                cells->visualItemRect(cells->item(index / 16, index % 16)).center());
            modal->findChild<QPushButton*>(accept ? "buttonOk" : "buttonCancel")->click();
        });

        // OK emits paletteEdited once, carrying palette row 1, plus one selectionChanged; Cancel
        // emits neither.
        QCOMPARE(edited.count(), accept ? 1 : 0);
        QCOMPARE(selections.count(), accept ? 1 : 0);
        if (accept)
            QCOMPARE(edited.first().first().toUInt(), 1u);
        // The redrawn top-left pixel takes the picked colour, opaque, only after OK.
        QCOMPARE(shownFrame().pixel(0, 0) == 0xFF123456u, accept);
        const Artfile saved = savedModel();
        // Only red, green and blue are compared; the spare top byte is masked off.
        QCOMPARE(((*saved.getPalette(1))[index] & 0xFFFFFFu) == 0x123456u, accept);
    }

    void saveAsWritesChosenFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("warning");
        QTest::addRow("chosen") << "copy.art" << true << QString();
        // A name with non-ASCII letters covers paths outside ASCII.
        QTest::addRow("non-ASCII name")
            << QString::fromUtf8("k\u00e4fer \u0436\u0443\u043a.art") << true << QString();
        QTest::addRow("cancelled") << QString() << false << QString();
        QTest::addRow("unwritable") << "missing/folder/x.art" << false << "Cannot save the sprite to %1";
    }
    void saveAsWritesChosenFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        QFETCH(QString, warning);
        tab->loadArt(localPath(sample("items/potion_rle.art")));
        // An empty path answers the chooser as cancelled.
        const QString path = name.isEmpty() ? QString() : folder.filePath(name);
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        testsupport::answerFileDialog(path);
        if (!warning.isEmpty())
            testsupport::answerMessageBox(QMessageBox::Ok);
        StdoutCapture out;
        button("buttonSave")->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        if (written) {
            // A written copy equals the loaded file byte for byte.
            QCOMPARE(readFile(path), readFile(sample("items/potion_rle.art")));
        } else {
            // A cancelled or failed Save As adds no file to the folder.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
        }
        // The chooser itself may place a name in a missing folder elsewhere;
        // either way the save fails and says so.
        if (!warning.isEmpty())
            QVERIFY(testsupport::lastMessageBoxText().startsWith(warning.arg(QString())));
        // A cancelled Save As prints nothing.
        if (name.isEmpty())
            QCOMPARE(out.text(), QString());
    }

    // A file that cannot be read gets one box naming it and its first
    // problem, and the tab is left empty: it never goes on showing the sprite
    // before as if it were the one chosen.
    void refusedLoadClearsTab_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::addRow("truncated") << "truncated"
                                   << "Cannot load %1: the pixels of image ";
        QTest::addRow("missing") << "missing"
                                 << "Cannot open %1: No such file or directory";
        QTest::addRow("folder") << "folder"
                                << "Cannot read %1: it is a folder";
        QTest::addRow("no images")
            << "no images"
            << "Cannot load %1: its header counts 0 images; a sprite has at least one.";
    }
    void refusedLoadClearsTab()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        const QString path = folder.filePath(kind + ".art");
        // Each row makes its own bad file: the beetle cut to 5000 bytes, a directory named like a
        // sprite, or a header the load refuses for holding no images.
        if (kind == "truncated")
            QVERIFY(testsupport::writeFile(path, readFile(sample("critters/beetle.art")).left(5000)));
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (kind == "no images")
            QVERIFY(testsupport::writeFile(path, sprite({ 1, 0, 0, 3, 0, 0, 0, 0, 0 }, 1, {})));
        // Image 3, frame 0 of the sprite shown before has a top beyond the
        // form's range, which widens it.
        QByteArray far = readFile(sample("critters/beetle.art"));
        // The offset skips the 132-byte header and beetle's two 1024-byte palettes, then 12
        // records of 28 bytes for images 0 to 2 of four frames each, and lands 16 bytes into image
        // 3's frame 0.
        qToLittleEndian<qint32>(250005, far.data() + 132 + 2 * 1024 + 3 * 4 * 28 + 16);
        QVERIFY(testsupport::writeFile(folder.filePath("far.art"), far));
        // Before the bad load, the tab shows a sprite with a widened control and an unsaved edit,
        // all of which the failed load must clear.
        tab->loadArt(localPath(folder.filePath("far.art")));
        list("listImages")->setCurrentRow(3);
        QCOMPARE(editor()->findChild<QSpinBox*>("spinTop")->value(), 250005);
        editor()->findChild<QSpinBox*>("spinLeft")->setValue(5);
        QVERIFY(tab->isModified());

        StdoutCapture out;
        const QStringList boxes = testsupport::messageBoxesDuring([&] { tab->loadArt(localPath(path)); });
        QCOMPARE(boxes.size(), 1);
        const QString expected = "Cannot open the sprite " + path + ".\n" + problem.arg(path);
        // Compared with startsWith, because the truncated row's problem goes on to name the image.
        QVERIFY2(boxes[0].startsWith(expected), qPrintable(boxes[0]));
        // The box holds exactly two lines.
        QCOMPARE(boxes[0].count('\n'), 1);
        // Standard output gets only the box's second line.
        QCOMPARE(out.text(), boxes[0].section('\n', 1) + "\n");

        QCOMPARE(counts(), (QList<int> { 0, 0, 0 }));
        QVERIFY(!header()->isEnabled() && !editor()->isEnabled());
        QVERIFY(!button("buttonSave")->isEnabled());
        QVERIFY(!tab->findChild<QCheckBox*>("checkAnimated")->isChecked());
        QVERIFY(shownFrame().isNull());
        // Every offset spin box returns to 0 and to the usual maximum of 200000, which undoes the
        // widening of the top.
        for (const char* name : { "spinLeft", "spinTop", "spinDX", "spinDY" }) {
            QCOMPARE(editor()->findChild<QSpinBox*>(name)->value(), 0);
            QCOMPARE(editor()->findChild<QSpinBox*>(name)->maximum(), 200000);
        }
        QVERIFY(!tab->isModified());

        // A good load after the failure shows no box and fills the lists again.
        QCOMPARE(testsupport::messageBoxesDuring([&] { tab->loadArt(localPath(sample("items/coin.art"))); }),
            QStringList());
        QCOMPARE(counts(), (QList<int> { 1, 1, 1 }));
    }

    // Eight images of no frames are a sprite the header can describe: it
    // opens, frames can be added to it, and unedited it is saved as it was.
    void spriteOfNoFramesOpensAndSavesAsItWas()
    {
        const QString path = folder.filePath("no frames.art");
        const QByteArray bytes = sprite({ 0, 0, 0, 3, 0, 0, 0, 0, 0 }, 1, {});
        QVERIFY(testsupport::writeFile(path, bytes));
        StdoutCapture out;
        QCOMPARE(testsupport::messageBoxesDuring([&] { tab->loadArt(localPath(path)); }), QStringList());
        // One palette, eight images and no frames.
        QCOMPARE(counts(), (QList<int> { 1, 8, 0 }));
        QVERIFY(header()->isEnabled());
        // Frame New stays enabled, so frames can still be added to a frameless sprite.
        QVERIFY(button("frameButtonNew")->isEnabled());
        QVERIFY(button("buttonSave")->isEnabled());

        const QString copy = folder.filePath("no frames copy.art");
        testsupport::answerFileDialog(copy);
        button("buttonSave")->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        // Unedited, the copy is byte for byte what was loaded.
        QCOMPARE(readFile(copy), bytes);
    }

    // Every edit of the sprite marks the tab modified, and only an edit does;
    // a save of the tab then differs from the file exactly when it is.
    void editsMarkTabModified_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("modifies");
        const QString beetle = "critters/beetle.art";
        const QString potion = "items/potion.art";
        QTest::addRow("new palette") << beetle << "paletteButtonNew" << true;
        QTest::addRow("deleted palette") << beetle << "paletteButtonDelete" << true;
        QTest::addRow("new image") << potion << "imageButtonNew" << true;
        QTest::addRow("deleted image") << potion << "imageButtonDelete" << true;
        QTest::addRow("new frame") << beetle << "frameButtonNew" << true;
        QTest::addRow("deleted frame") << beetle << "frameButtonDelete" << true;
        QTest::addRow("offset") << beetle << "offset" << true;
        QTest::addRow("pasted frame") << beetle << "paste" << true;
        QTest::addRow("palette colour picked") << beetle << "pick colour" << true;
        QTest::addRow("palette loaded from .vxp") << beetle << "load palette" << true;
        QTest::addRow("rows chosen") << beetle << "choose rows" << false;
        QTest::addRow("frame copied") << beetle << "copy" << false;
        QTest::addRow("palette dialog cancelled") << beetle << "cancel palette" << false;
        QTest::addRow("refused edit") << beetle << "refused" << false;
    }
    void editsMarkTabModified()
    {
        QFETCH(QString, file);
        QFETCH(QString, action);
        QFETCH(bool, modifies);
        tab->loadArt(localPath(sample(file)));
        QVERIFY(!tab->isModified());
        // Action names that start with palette or image, and frameButtonNew, are the button names
        // themselves.
        if (action.startsWith("palette") || action.startsWith("image") || action == "frameButtonNew") {
            button(action.toLatin1())->click();
        } else if (action == "frameButtonDelete") {
            // Frame Delete acts on press, so the release follows separately.
            QTest::mousePress(button("frameButtonDelete"), Qt::LeftButton);
            QTest::mouseRelease(button("frameButtonDelete"), Qt::LeftButton);
        } else if (action == "offset") {
            editor()->findChild<QSpinBox*>("spinDX")->setValue(-123);
        } else if (action == "paste" || action == "copy") {
            // A 5 x 4 green picture goes to the clipboard; pasting it into the current frame is an
            // edit, while copying the frame out is not.
            QImage picture(5, 4, QImage::Format_RGB32);
            picture.fill(Qt::green);
            QGuiApplication::clipboard()->setImage(picture);
            button(action == "paste" ? "buttonFromClipboard" : "buttonToClipboard")->click();
        } else if (action == "choose rows") {
            list("listImages")->setCurrentRow(4);
            list("listFrames")->setCurrentRow(2);
        } else if (action == "refused") {
            // A ninth image of four frames, which the header cannot hold.
            QVERIFY(QMetaObject::invokeMethod(header(), "on_imageButtonNew_clicked"));
        } else if (action == "load palette") {
            const QString vxp = folder.filePath("grey.vxp");
            // 400 bytes of 0x80 are 100 whole entries, which replace the first 100 entries of
            // palette 0.
            QVERIFY(testsupport::writeFile(vxp, QByteArray(400, '\x80')));
            inPaletteDialog(0, [vxp](QWidget* dialog) {
                testsupport::answerFileDialog(vxp);
                dialog->findChild<QPushButton*>("buttonLoad")->click();
                dialog->findChild<QPushButton*>("buttonOk")->click();
            });
        } else {
            const bool cancel = action == "cancel palette";
            inPaletteDialog(0, [cancel](QWidget* dialog) {
                auto* cells = dialog->findChild<QTableWidget*>("tablePalette");
                testsupport::answerColorDialog(QColor(0x12, 0x34, 0x56));
                // Cell (5, 5) is entry 85.
                QTest::mouseClick(
                    cells->viewport(), Qt::LeftButton, {}, cells->visualItemRect(cells->item(5, 5)).center());
                dialog->findChild<QPushButton*>(cancel ? "buttonCancel" : "buttonOk")->click();
            });
        }
        QCOMPARE(tab->isModified(), modifies);
        // The saved bytes differ from the sample exactly when the tab reported a modification, and
        // the write itself then clears the state.
        QCOMPARE(savedModel().toBytes() != readFile(sample(file)), modifies);
        QVERIFY(!tab->isModified());
    }

    // Only a Save As that wrote the file clears the modified state; after a
    // failed one the box says why and the edits are all still there.
    void onlyWrittenSaveClearsModified()
    {
        tab->loadArt(localPath(sample("critters/beetle.art")));
        list("listImages")->setCurrentRow(2);
        editor()->findChild<QSpinBox*>("spinDX")->setValue(-77);
        QVERIFY(tab->isModified());

        // A cancelled chooser leaves the edit unsaved.
        testsupport::answerFileDialog(QString());
        button("buttonSave")->click();
        QVERIFY(tab->isModified());

        // A regular file where a folder is needed makes the write fail.
        const QString blocker = folder.filePath("plain");
        QVERIFY(testsupport::writeFile(blocker, "not a folder"));
        const QString path = blocker + "/copy.art";
        testsupport::answerFileDialog(path);
        testsupport::answerMessageBox(QMessageBox::Ok);
        StdoutCapture out;
        button("buttonSave")->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        const QString text = testsupport::lastMessageBoxText();
        // The box names the target on its first line and repeats it on the second before the
        // reason.
        QVERIFY2(text.startsWith("Cannot save the sprite to " + path + ".\nCannot save " + path + ": "),
            qPrintable(text));
        QCOMPARE(out.text(), text.section('\n', 1) + "\n");
        QVERIFY(tab->isModified());
        QVERIFY(button("buttonSave")->isEnabled());
        // The failed save leaves the blocking file as it was.
        QCOMPARE(readFile(blocker), QByteArray("not a folder"));

        // The edit is still in the model, and a successful save now clears the flag.
        QCOMPARE(savedModel().getImage(2, 0)->dx, -77);
        QVERIFY(!tab->isModified());
    }

    // Save As starts at the sprite's own file and gives a name typed without
    // one the extension.
    void saveAsStartsAtTheSpriteAndAddsTheExtension()
    {
        const QString path = folder.filePath("start.art");
        // Working on a copy means the sample itself is never written.
        QVERIFY(QFile::copy(sample("critters/beetle.art"), path));
        tab->loadArt(localPath(path));
        button("frameButtonNew")->click();
        testsupport::ChooserStart start;
        testsupport::answerFileDialog(folder.filePath("start_copy"), &start);
        button("buttonSave")->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        // The chooser opens in the sprite's own folder, with the sprite's own name.
        QCOMPARE(start.folder, folder.path());
        QCOMPARE(start.name, QString("start.art"));
        // The extension is added to the typed name; the new file has one more frame, and the
        // loaded file stays untouched.
        QVERIFY(!QFile::exists(folder.filePath("start_copy")));
        QCOMPARE(loadedModel(folder.filePath("start_copy.art")).getFrameCount(),
            loadedModel(path).getFrameCount() + 1);
        QCOMPARE(readFile(path), readFile(sample("critters/beetle.art")));
        QVERIFY(!tab->isModified());
    }

    // Save As over the sprite's own file asks when another program changed
    // it since it was loaded, or when its folder takes no new file: Yes
    // writes, No keeps the file and the edits.
    void saveAsOverTheSpriteAsks_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        for (const char* where : { "changed on disk", "read-only folder" }) {
            QTest::addRow("%s, Yes", where) << where << QMessageBox::Yes;
            QTest::addRow("%s, No", where) << where << QMessageBox::No;
        }
    }
    void saveAsOverTheSpriteAsks()
    {
        QFETCH(QString, where);
        QFETCH(QMessageBox::StandardButton, answer);
        const QByteArray original = readFile(sample("items/coin.art"));
        std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
        QString path = folder.filePath("watched.art");
        // The changed-on-disk row expects a question about the path itself; the read-only row
        // replaces both the path and the question.
        QString question = testsupport::changedOnDiskQuestion(path);
        if (where == "read-only folder") {
            readOnly = std::make_unique<testsupport::ReadOnlyFolder>("watched.art", original);
            TOMEWICK_REQUIRE_MOUNT(*readOnly);
            path = readOnly->filePath();
            question = testsupport::inPlaceQuestion(readOnly->folder(), "watched.art");
        } else {
            QVERIFY(testsupport::writeFile(path, original));
        }
        tab->loadArt(localPath(path));
        // Coin's one image becomes two, which is the edit to save.
        button("imageButtonNew")->click();
        QVERIFY(tab->isModified());
        // The changed-on-disk row rewrites the loaded file with potion's bytes, as another program
        // would; the read-only file keeps coin's bytes.
        const QByteArray before = readOnly ? original : readFile(sample("items/potion.art"));
        if (!readOnly)
            QVERIFY(testsupport::writeFile(path, before));

        testsupport::answerFileDialog(path);
        // Exactly one box is shown during Save: the expected question, answered with this row's
        // button.
        QCOMPARE(testsupport::messageBoxesDuring([&] { button("buttonSave")->click(); }, answer),
            QStringList { question });
        QCOMPARE(testsupport::pendingAnswers(), 0);
        const bool yes = answer == QMessageBox::Yes;
        // Yes writes the two-image sprite and clears modified; No keeps the file's bytes and the
        // unsaved edit, and the tab still shows two images.
        QCOMPARE(tab->isModified(), !yes);
        QCOMPARE(counts()[1], 2);
        if (yes)
            QCOMPARE(loadedModel(path).getImageCount(), 2u);
        else
            QCOMPARE(readFile(path), before);
    }

    void loadingAnotherFileClearsModified()
    {
        tab->loadArt(localPath(sample("critters/beetle.art")));
        button("frameButtonNew")->click();
        QVERIFY(tab->isModified());
        // Loading another file drops the unsaved edit without asking and shows the new sprite.
        tab->loadArt(localPath(sample("items/coin.art")));
        QVERIFY(!tab->isModified());
        QCOMPARE(counts(), (QList<int> { 1, 1, 1 }));
    }

    // The wheel over an offset the user has not picked scrolls rather than
    // changing it; a picked one takes the wheel.
    void wheelChangesOnlyPickedOffset()
    {
        tab->loadArt(localPath(sample("critters/beetle.art")));
        QVERIFY(QTest::qWaitForWindowActive(tab.get()));
        // Focus sits on the image list, so no offset spin box is picked.
        list("listImages")->setFocus();
        const QList<QSpinBox*> spins
            = { editor()->findChild<QSpinBox*>("spinLeft"), editor()->findChild<QSpinBox*>("spinTop"),
                  editor()->findChild<QSpinBox*>("spinDX"), editor()->findChild<QSpinBox*>("spinDY") };
        for (QSpinBox* spin : spins) {
            const int before = spin->value();
            // A wheel turn over an unfocused spin box leaves its value unchanged.
            testsupport::turnWheel(spin, 1);
            QCOMPARE(spin->value(), before);
        }
        QVERIFY(!tab->isModified());
        // The wheel did not move focus to any spin box.
        QVERIFY(list("listImages")->hasFocus());

        QSpinBox* picked = spins[2];
        const int before = picked->value();
        // Once focused, the spin box takes the turn as one step up, and that counts as an edit.
        picked->setFocus();
        testsupport::turnWheel(picked, 1);
        QCOMPARE(picked->value(), before + 1);
        QVERIFY(tab->isModified());
    }

    // The palette dialog has no spin or combo box of its own; the colour
    // chooser it opens has, and the same guard holds there.
    void wheelLeavesColourChooserAlone()
    {
        tab->loadArt(localPath(sample("critters/beetle.art")));
        QList<int> before, after;
        inPaletteDialog(0, [&before, &after](QWidget* dialog) {
            // The palette dialog itself holds no spin or combo boxes.
            QVERIFY(dialog->findChildren<QAbstractSpinBox*>().isEmpty());
            QVERIFY(dialog->findChildren<QComboBox*>().isEmpty());
            testsupport::answerNextModal([&before, &after](QWidget* modal) {
                auto* chooser = qobject_cast<QColorDialog*>(modal);
                QVERIFY(chooser && QTest::qWaitForWindowExposed(chooser));
                // Every value in the middle of its range, where a turn would show.
                chooser->setCurrentColor(QColor(100, 120, 140));
                // Focus goes to Cancel, so none of the chooser's spin boxes is picked.
                chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->setFocus();
                for (QSpinBox* spin : chooser->findChildren<QSpinBox*>()) {
                    // Hidden spin boxes are skipped.
                    if (!spin->isVisible())
                        continue;
                    before << spin->value();
                    testsupport::turnWheel(spin, 1);
                    after << spin->value();
                }
                // Rejected, so the cell keeps its colour, and the palette dialog is then
                // cancelled.
                chooser->reject();
            });
            auto* cells = dialog->findChild<QTableWidget*>("tablePalette");
            QTest::mouseClick(
                cells->viewport(), Qt::LeftButton, {}, cells->visualItemRect(cells->item(3, 3)).center());
            dialog->findChild<QPushButton*>("buttonCancel")->click();
        });
        // At least six visible spin boxes were turned, and none of them changed.
        QVERIFY(before.size() >= 6);
        QCOMPARE(after, before);
        QVERIFY(!tab->isModified());
    }

    // Every real sprite opens without a box and shows every frame.
    void realSpritesShowEveryFrame()
    {
        // Needs the real data folder; if it holds no .art files, the test is skipped.
        TOMEWICK_REQUIRE_REAL_DATA();
        const QStringList files = testsupport::realDataFiles("art", "*.art");
        if (files.isEmpty())
            QSKIP("TOMEWICK_REAL_DATA/art holds no sprites");
        // Boxes from all files are gathered and checked once at the end, so every file is still
        // loaded and shown.
        QStringList boxes;
        for (const QString& file : files) {
            boxes << testsupport::messageBoxesDuring([&] { tab->loadArt(localPath(file)); });
            const Artfile art = loadedModel(file);
            QCOMPARE(counts(),
                (QList<int> {
                    int(art.getPaletteCount()), int(art.getImageCount()), int(art.getFrameCount()) }));
            QListWidget* frames = list("listFrames");
            // The last frame of each sprite must render.
            frames->setCurrentRow(frames->count() - 1);
            QVERIFY2(!shownFrame().isNull(), qPrintable(file));
        }
        QCOMPARE(boxes, QStringList());
    }
};

QTEST_MAIN(TestArtWidget)
#include "test_art_widget.moc"
