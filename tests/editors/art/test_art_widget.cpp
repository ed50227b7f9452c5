#include "ArtEditorWidget.h"
#include "ArtHeaderWidget.h"
#include "ArtWidget.h"
#include "ModalAnswer.h"
#include "RealData.h"
#include "SpriteBytes.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QCheckBox>
#include <QFile>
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

namespace {

using testsupport::readFile;

QString sample(const QString& name)
{
    return QStringLiteral(TOMEWICK_SAMPLE_DIR "/data/art/") + name;
}

std::string pathOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

Artfile loadedModel(const QString& path)
{
    Artfile art;
    art.load(pathOf(path));
    return art;
}

} // namespace

class TestArtWidget : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<ArtWidget> tab;

    QListWidget* list(const char* name) { return tab->findChild<QListWidget*>(name); }
    QPushButton* button(const char* name) { return tab->findChild<QPushButton*>(name); }
    ArtHeaderWidget* header() { return tab->findChild<ArtHeaderWidget*>(); }
    ArtEditorWidget* editor() { return tab->findChild<ArtEditorWidget*>(); }
    QImage shownFrame() { return editor()->findChild<QLabel*>("view")->pixmap().toImage(); }
    QList<int> counts()
    {
        return { list("listPalettes")->count(), list("listImages")->count(), list("listFrames")->count() };
    }
    QList<int> currentRows()
    {
        return { list("listPalettes")->currentRow(), list("listImages")->currentRow(),
            list("listFrames")->currentRow() };
    }
    // Reads back what the tab would save now.
    Artfile savedModel()
    {
        const QString path = folder.filePath("state.art");
        testsupport::answerFileDialog(path);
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
        QTest::addRow("one of everything") << "items/coin.art" << QList<int> { 1, 1, 1 } << false << "NdNdnd";
    }
    void loadFillsLists()
    {
        QFETCH(QString, file);
        QFETCH(QList<int>, expectedCounts);
        QFETCH(bool, animated);
        QFETCH(QString, enabledButtons);
        QSignalSpy selections(header(), &ArtHeaderWidget::selectionChanged);
        tab->loadArt(pathOf(sample(file)));
        QCOMPARE(counts(), expectedCounts);
        QCOMPARE(currentRows(), (QList<int> { 0, 0, 0 }));
        QCOMPARE(list("listImages")->item(expectedCounts[1] - 1)->text(),
            QString("Image %1").arg(expectedCounts[1] - 1));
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
        tab->loadArt(pathOf(sample("critters/beetle.art")));
        QSignalSpy selections(header(), &ArtHeaderWidget::selectionChanged);
        QListWidget* chosen = list(listName.toLatin1());
        QTest::mouseClick(
            chosen->viewport(), Qt::LeftButton, {}, chosen->visualItemRect(chosen->item(row)).center());
        QCOMPARE(selections.count(), 1);
        const QList<QVariant> emitted = selections.first();
        QCOMPARE((QList<uint> { emitted[0].toUInt(), emitted[1].toUInt(), emitted[2].toUInt() }), selection);
        QImage expected;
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
        tab->loadArt(pathOf(sample(file)));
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
        QCOMPARE(currentRows(), rowsAfter);
        QVERIFY(selections.count() >= 1);
        const QList<QVariant> last = selections.last();
        QCOMPARE((QList<int> { last[0].toInt(), last[1].toInt(), last[2].toInt() }), rowsAfter);
        if (buttonName == "frameButtonDelete")
            QTest::mouseRelease(edit, Qt::LeftButton);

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
        tab->loadArt(pathOf(sample(file)));
        list("listImages")->setCurrentRow(list("listImages")->count() - 1);
        list("listPalettes")->setCurrentRow(list("listPalettes")->count() - 1);
        const QList<int> rows = currentRows();
        const QList<int> before = counts();
        QSignalSpy selections(header(), &ArtHeaderWidget::selectionChanged);
        QVERIFY(QMetaObject::invokeMethod(header(), slot.toLatin1()));
        QCOMPARE(counts(), before);
        QCOMPARE(currentRows(), rows);
        QCOMPARE(selections.count(), 0);
        QCOMPARE(savedModel().toBytes(), readFile(sample(file)));
    }

    void offsetEditReachesModel()
    {
        tab->loadArt(pathOf(sample("critters/beetle.art")));
        list("listImages")->setCurrentRow(2);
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
        tab->loadArt(pathOf(sample("critters/beetle.art")));
        QListWidget* palettes = list("listPalettes");
        palettes->setCurrentRow(1);
        QSignalSpy edited(header(), &ArtHeaderWidget::paletteEdited);
        QSignalSpy selections(header(), &ArtHeaderWidget::selectionChanged);

        uchar index = 0;
        {
            QImage indexed;
            QVERIFY(loadedModel(sample("critters/beetle.art")).convertTo(indexed, 1, 0, 0));
            index = indexed.constScanLine(0)[0];
        }
        bool opened = false;
        testsupport::answerNextModal([accept, index, &opened](QWidget* modal) {
            opened = true;
            QVERIFY(QTest::qWaitForWindowExposed(modal));
            auto* cells = modal->findChild<QTableWidget*>("tablePalette");
            testsupport::answerColorDialog(QColor(0x12, 0x34, 0x56));
            QTest::mouseClick(cells->viewport(), Qt::LeftButton, {},
                cells->visualItemRect(cells->item(index / 16, index % 16)).center());
            modal->findChild<QPushButton*>(accept ? "buttonOk" : "buttonCancel")->click();
        });
        // A double-click is a click and a second press that counts as double.
        const QPoint place = palettes->visualItemRect(palettes->item(1)).center();
        QTest::mouseClick(palettes->viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(palettes->viewport(), Qt::LeftButton, {}, place);
        QTest::mouseRelease(palettes->viewport(), Qt::LeftButton, {}, place);
        QVERIFY(opened);
        QCOMPARE(testsupport::pendingAnswers(), 0);

        QCOMPARE(edited.count(), accept ? 1 : 0);
        QCOMPARE(selections.count(), accept ? 1 : 0);
        if (accept)
            QCOMPARE(edited.first().first().toUInt(), 1u);
        QCOMPARE(shownFrame().pixel(0, 0) == 0xFF123456u, accept);
        const Artfile saved = savedModel();
        QCOMPARE(((*saved.getPalette(1))[index] & 0xFFFFFFu) == 0x123456u, accept);
    }

    void saveAsWritesChosenFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("warning");
        QTest::addRow("chosen") << "copy.art" << true << QString();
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
        tab->loadArt(pathOf(sample("items/potion_rle.art")));
        const QString path = name.isEmpty() ? QString() : folder.filePath(name);
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        testsupport::answerFileDialog(path);
        if (!warning.isEmpty())
            testsupport::answerMessageBox(QMessageBox::Ok);
        StdoutCapture out;
        button("buttonSave")->click();
        QCOMPARE(testsupport::pendingAnswers(), 0);
        if (written) {
            QCOMPARE(readFile(path), readFile(sample("items/potion_rle.art")));
        } else {
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
        }
        // The chooser itself may place a name in a missing folder elsewhere;
        // either way the save fails and says so.
        if (!warning.isEmpty())
            QVERIFY(testsupport::lastMessageBoxText().startsWith(warning.arg(QString())));
        if (name.isEmpty())
            QCOMPARE(out.text(), QString());
    }

    void failedLoadKeepsShownSprite()
    {
        tab->loadArt(pathOf(sample("critters/beetle.art")));
        list("listImages")->setCurrentRow(3);
        StdoutCapture out;
        tab->loadArt(pathOf(folder.filePath("absent.art")));
        QVERIFY(out.text().startsWith("Cannot open file: "));
        QCOMPARE(counts(), (QList<int> { 2, 8, 4 }));
        QCOMPARE(currentRows(), (QList<int> { 0, 0, 0 }));
        QVERIFY(button("buttonSave")->isEnabled());
        QVERIFY(!shownFrame().isNull());
    }

    void realSpritesShowEveryFrame()
    {
        TOMEWICK_REQUIRE_REAL_DATA();
        const QStringList files = testsupport::realDataFiles("art", "*");
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            tab->loadArt(pathOf(file));
            const Artfile art = loadedModel(file);
            QCOMPARE(counts(),
                (QList<int> {
                    int(art.getPaletteCount()), int(art.getImageCount()), int(art.getFrameCount()) }));
            QListWidget* frames = list("listFrames");
            frames->setCurrentRow(frames->count() - 1);
            QVERIFY2(!shownFrame().isNull(), qPrintable(file));
        }
    }
};

QTEST_MAIN(TestArtWidget)
#include "test_art_widget.moc"
