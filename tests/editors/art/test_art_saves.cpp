#include "ArtWidget.h"
#include "ModalAnswer.h"
#include "SpriteBytes.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WidgetLookup.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace testart;

namespace {

using testsupport::localPath;
using testsupport::readFile;

// Eight images of one frame each, with these frames.
QByteArray eightImages(const QList<Frame>& frames)
{
    return sprite({ 0, 0, 0, 5, 0, 0, 0, 0, 1 }, 1, frames);
}

constexpr qint32 LOWEST = std::numeric_limits<qint32>::min();
constexpr qint32 HIGHEST = std::numeric_limits<qint32>::max();

} // namespace

// What the Art tab writes when the user edits one thing, and which file it
// holds after it wrote another.
class TestArtSaves : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<ArtWidget> tab;

    template <class T> T* child(const char* name) { return testsupport::child<T>(*tab, name); }
    // Chooses the row as the user does, with a click.
    void clickRow(const char* list, int row)
    {
        auto* rows = child<QListWidget>(list);
        QTest::mouseClick(
            rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(row)).center());
    }
    // Clicks into the spin box, selects its text and types over it.
    void typeInto(const char* spin, const QString& text)
    {
        auto* box = child<QSpinBox>(spin);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Double-clicks palette 0 and picks this colour for cell (row, column).
    void pickColour(int row, int column, const QColor& colour)
    {
        testsupport::answerNextModal([=](QWidget* dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            auto* cells = dialog->findChild<QTableWidget*>("tablePalette");
            testsupport::answerColorDialog(colour);
            QTest::mouseClick(cells->viewport(), Qt::LeftButton, {},
                cells->visualItemRect(cells->item(row, column)).center());
            dialog->findChild<QPushButton*>("buttonOk")->click();
        });
        auto* palettes = child<QListWidget>("listPalettes");
        const QPoint place = palettes->visualItemRect(palettes->item(0)).center();
        QTest::mouseClick(palettes->viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(palettes->viewport(), Qt::LeftButton, {}, place);
        QTest::mouseRelease(palettes->viewport(), Qt::LeftButton, {}, place);
    }
    void saveAs(const QString& path, testsupport::ChooserStart* start = nullptr)
    {
        testsupport::answerFileDialog(path, start);
        QTest::mouseClick(child<QPushButton>("buttonSave"), Qt::LeftButton);
        QCOMPARE(testsupport::pendingAnswers(), 0);
    }

private slots:
    void init()
    {
        testsupport::failOnUnexpectedWarnings();
        tab = std::make_unique<ArtWidget>();
        tab->resize(900, 700);
        tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
        tab->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tab.get()));
    }
    void cleanup() { tab.reset(); }

    // A stored value that a control could not show (beyond the offsets' form
    // range of -200000 to 200000) is saved as it was when the user edits
    // another field of the sprite, and what the user edited is saved too.
    void valueBeyondAControlSurvivesAnotherEdit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("image");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("saved");

        const QList<Frame> frames = tinyFrames(8);
        const auto row = [&frames](const char* name, int image, auto field, qint32 stored,
                             const char* control, const char* typed, auto editedField) {
            QList<Frame> before = frames;
            before[image].*field = stored;
            QList<Frame> after = before;
            after[image].*editedField = QString(typed).toInt();
            QTest::newRow(name) << eightImages(before) << image << control << typed << eightImages(after);
        };
        row("left above the range, top typed", 0, &Frame::left, 200001, "spinTop", "12", &Frame::top);
        row("top below the range, dX typed", 0, &Frame::top, -200001, "spinDX", "-7", &Frame::dx);
        row("dX the lowest 32-bit value, dY typed", 0, &Frame::dx, LOWEST, "spinDY", "9", &Frame::dy);
        row("dY the highest 32-bit value, left typed", 0, &Frame::dy, HIGHEST, "spinLeft", "5", &Frame::left);
        row("frame of image 5 chosen, top typed", 5, &Frame::left, -300000, "spinTop", "0", &Frame::top);

        // Header words no control shows: the kind word 2, words 1 and 2, an
        // animated word beyond any frame count and words 9 to 32.
        QList<Frame> typedTop = frames;
        typedTop[3].top = 8;
        const QList<quint32> words { 2, 17, 8, 5, 0, 0, 0, 0xFFFFFFFF, 1 };
        QTest::newRow("header words no control shows, top typed")
            << sprite(words, 1, frames) << 3 << "spinTop"
            << "8" << sprite(words, 1, typedTop);

        QList<Frame> far = frames;
        far[0].left = HIGHEST;
        far[0].dy = LOWEST;
        // Entry 37 of palette 0 picked as red 0x12, green 0x34, blue 0x56.
        QByteArray picked = eightImages(far);
        picked.replace(132 + 4 * 37, 4, QByteArray("\x56\x34\x12\x00", 4));
        QTest::newRow("palette colour picked") << eightImages(far) << 0 << "palette" << QString() << picked;
    }
    void valueBeyondAControlSurvivesAnotherEdit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, image);
        QFETCH(QString, control);
        QFETCH(QString, typed);
        const QString path = folder.filePath("far.art");
        QVERIFY(testsupport::writeFile(path, bytes));
        tab->loadArt(localPath(path));
        if (image != 0)
            clickRow("listImages", image);
        if (control == "palette")
            pickColour(2, 5, QColor(0x12, 0x34, 0x56));
        else
            typeInto(control.toLatin1(), typed);
        QVERIFY(tab->isModified());

        const QString copy = folder.filePath("copy.art");
        QFile::remove(copy);
        saveAs(copy);
        QTEST(readFile(copy), "saved");
        QCOMPARE(readFile(path), bytes);
    }

    // The tab keeps the file it loaded as its own after a Save As to another
    // name: a later Save As starts at that file, in its folder, as the first
    // one did.
    void laterSaveAsStartsAtTheLoadedFile()
    {
        QVERIFY(QDir(folder.path()).mkpath("game/data/art"));
        QVERIFY(QDir(folder.path()).mkpath("elsewhere"));
        const QString path = folder.filePath("game/data/art/beetle.art");
        QVERIFY(testsupport::writeFile(path, eightImages(tinyFrames(8))));
        tab->loadArt(localPath(path));
        typeInto("spinTop", "12");
        const QString copy = folder.filePath("elsewhere/copy.art");
        QFile::remove(copy);
        saveAs(copy);
        QVERIFY(QFile::exists(copy));
        QVERIFY(!tab->isModified());

        typeInto("spinTop", "13");
        testsupport::ChooserStart start;
        saveAs(QString(), &start);
        QCOMPARE(start.folder, folder.filePath("game/data/art"));
        QCOMPARE(start.name, QString("beetle.art"));
        QVERIFY(tab->isModified());
    }
};

QTEST_MAIN(TestArtSaves)
#include "test_art_saves.moc"
