#include "ModalAnswer.h"
#include "Mounts.h"
#include "Proto.h"
#include "ProtoBytes.h"
#include "ProtoTabTest.h"
#include "SaveQuestionTexts.h"
#include "Warnings.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>

using arcanum::Proto;
using namespace prototab;
using testsupport::child;
using testsupport::localPath;
using testsupport::readFile;
using testsupport::writeFile;

// The Proto tab against files that cannot be read whole and saves that fail.
class TestProtoTabFiles : public ProtoTabTest {
    Q_OBJECT

private slots:
    void init();
    void refusedLoadClearsTheTab_data();
    void refusedLoadClearsTheTab();
    void incompleteLoadStaysWithOneBox();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void readOnlyFolderAsksToWriteInPlace_data();
    void readOnlyFolderAsksToWriteInPlace();
    void changeOnDiskAsksBeforeOverwriting_data();
    void changeOnDiskAsksBeforeOverwriting();
    void saveAsCopyLeavesTheLoadedFileAsItsOwn();

private:
    // Clicks the button, choosing chosen in the chooser Save As opens, and
    // answers the one question that follows: its text.
    static QString saveAnswering(
        ProtoWidget& widget, bool saveAs, const QString& chosen, QMessageBox::StandardButton answer);
};

void TestProtoTabFiles::init()
{
    testsupport::failOnUnexpectedWarnings();
    makeFolder();
}

void TestProtoTabFiles::refusedLoadClearsTheTab_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("diagnostic");
    QTest::newRow("missing") << "missing.pro"
                             << "Proto::load() failed: Cannot open %1: No such file or directory";
    QTest::newRow("3 bytes") << "three.pro"
                             << "Proto::load() failed: wrong signature.";
    QTest::newRow("item type 18") << "type18.pro"
                                  << "Read method unimplemented fot ItemType: 18";
    QTest::newRow("folder") << "folder.pro"
                            << "Proto::load() failed: Cannot read %1: it is a folder";
    QTest::newRow("FIFO") << "fifo.pro"
                          << "Proto::load() failed: Cannot read %1: it is a FIFO";
}

// One box names the file and the problem; the tab then shows no file at all,
// not the one before, and has nothing to save.
void TestProtoTabFiles::refusedLoadClearsTheTab()
{
    QFETCH(QString, name);
    QFETCH(QString, diagnostic);
    QVERIFY(writeFile(dir->filePath("three.pro"), QByteArray("\x77\0\0", 3)));
    QVERIFY(writeFile(dir->filePath("type18.pro"), ProtoBytes().header(18).bytes + QByteArray(400, '\0')));
    QVERIFY(QDir(dir->path()).mkdir("folder.pro"));
    QVERIFY(testsupport::makeFifo(dir->filePath("fifo.pro")));

    ProtoWidget widget;
    const QString before = load(widget, protoFile(Proto::ITEM_WEAPON, true));
    child<QSpinBox>(widget, "movableWeight")->setValue(3);
    QVERIFY(widget.isModified());

    const QString path = dir->filePath(name);
    const QStringList boxes
        = testsupport::messageBoxesDuring([&] { QVERIFY(widget.loadProto(localPath(path))); });
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains("The prototype " + path + " could not be opened.")
            && boxes[0].contains(QString(diagnostic).replace("%1", path)),
        qPrintable(boxes[0]));
    QCOMPARE(child<QLabel>(widget, "labelIndex")->text(), QString("No item"));
    QCOMPARE(child<QLabel>(widget, "labelItemType")->text(), QString());
    QCOMPARE(visibleGroups(widget), QStringList());
    QVERIFY(!saveButton(widget)->isEnabled());
    QVERIFY(!saveAsButton(widget)->isEnabled());
    QVERIFY(!widget.isModified());
    QTest::mouseClick(saveButton(widget), Qt::LeftButton);
    QCOMPARE(readFile(before), protoFile(Proto::ITEM_WEAPON, true));
}

// Loaded as the format says, the missing fields at zero, but the user hears
// that a save would write those zeros as values.
void TestProtoTabFiles::incompleteLoadStaysWithOneBox()
{
    const QByteArray whole = protoFile(Proto::ITEM_WEAPON, true);
    ProtoWidget widget;
    QString path;
    const QStringList boxes
        = testsupport::messageBoxesDuring([&] { path = load(widget, whole.left(whole.size() - 20)); });
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains("The prototype " + path + " is incomplete")
            && boxes[0].contains(
                QString("Proto::load() incomplete: %1 ends after %2 bytes").arg(path).arg(whole.size() - 20)),
        qPrintable(boxes[0]));
    QCOMPARE(child<QLabel>(widget, "labelItemType")->text(), QString("Weapon"));
    QCOMPARE(visibleGroups(widget), (QStringList { "movableGroup", "weaponGroup" }));
    QCOMPARE(child<QSpinBox>(widget, "movableSound")->value(), sample::SOUND);
    QVERIFY(!saveButton(widget)->isEnabled());
    QVERIFY(saveAsButton(widget)->isEnabled());
    QVERIFY(!widget.isModified());

    // A whole file after it opens without a word.
    QCOMPARE(testsupport::messageBoxesDuring([&] { load(widget, whole); }), QStringList());
}

void TestProtoTabFiles::failedSaveIsReported_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("save") << false;
    QTest::newRow("save as") << true;
}

// As root, permissions stop nothing: the save goes below a regular file.
void TestProtoTabFiles::failedSaveIsReported()
{
    QFETCH(bool, saveAs);
    const QByteArray original = protoFile(Proto::ITEM_ARMOR, true);
    QVERIFY(QDir(dir->path()).mkdir("folder"));
    ProtoWidget widget;
    const QString path = load(widget, original, "folder/proto.pro");
    child<QSpinBox>(widget, "armorArmorClass")->setValue(12);

    QString kept = path;
    QString target = path;
    if (saveAs) {
        target = dir->filePath("folder/proto.pro/copy.pro");
        testsupport::answerFileDialog(target);
    } else {
        // The folder was moved away while the prototype was open, and a file
        // took its name.
        QVERIFY(QDir(dir->path()).rename("folder", "moved"));
        QVERIFY(writeFile(dir->filePath("folder"), "a file"));
        kept = dir->filePath("moved/proto.pro");
    }
    testsupport::answerMessageBox(QMessageBox::Ok);
    QTest::mouseClick(saveAs ? saveAsButton(widget) : saveButton(widget), Qt::LeftButton);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    const QString box = testsupport::lastMessageBoxText();
    QVERIFY2(box.contains("The prototype could not be saved to " + target)
            && box.contains("Proto::save() failed: Cannot save " + target + ": "),
        qPrintable(box));
    QCOMPARE(readFile(kept), original);
    QVERIFY(!QFile::exists(target));
    QVERIFY(saveButton(widget)->isEnabled());
    QVERIFY(widget.isModified());
    QCOMPARE(child<QSpinBox>(widget, "armorArmorClass")->value(), 12);
}

void TestProtoTabFiles::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("save") << false;
    QTest::newRow("save as over another prototype") << true;
}

// The disk fills up while the prototype is open: the box gives the reason
// and the file keeps its old bytes.
void TestProtoTabFiles::fullDiskKeepsTheOldFile()
{
    QFETCH(bool, saveAs);
    testsupport::SmallFilesystem disk;
    TOMEWICK_REQUIRE_MOUNT(disk);
    const QByteArray original = protoFile(Proto::ITEM_WEAPON, true);
    const QString path = disk.filePath("weapon.pro");
    const QString other = disk.filePath("other.pro");
    QVERIFY(writeFile(path, original));
    QVERIFY(writeFile(other, "the old bytes"));
    ProtoWidget widget;
    widget.loadProto(localPath(path));
    child<QSpinBox>(widget, "weaponSpeed")->setValue(42);
    QVERIFY(disk.fill());

    if (saveAs)
        testsupport::answerFileDialog(other);
    const QStringList shown = testsupport::messageBoxesDuring(
        [&] { QTest::mouseClick(saveAs ? saveAsButton(widget) : saveButton(widget), Qt::LeftButton); },
        QMessageBox::Yes);
    // Save As over another file asks first whether to replace it.
    QCOMPARE(shown.size(), saveAs ? 2 : 1);
    if (saveAs)
        QCOMPARE(shown.first(), testsupport::replaceQuestion(other));
    QVERIFY2(shown.last().contains("No space left on device"), qPrintable(shown.last()));
    QCOMPARE(readFile(path), original);
    QCOMPARE(readFile(other), QByteArray("the old bytes"));
    QVERIFY(widget.isModified());
    QVERIFY(saveButton(widget)->isEnabled());
}

QString TestProtoTabFiles::saveAnswering(
    ProtoWidget& widget, bool saveAs, const QString& chosen, QMessageBox::StandardButton answer)
{
    if (saveAs)
        testsupport::answerFileDialog(chosen);
    const QStringList boxes = testsupport::messageBoxesDuring(
        [&] { QTest::mouseClick(saveAs ? saveAsButton(widget) : saveButton(widget), Qt::LeftButton); },
        answer);
    if (testsupport::pendingAnswers() != 0 || boxes.size() != 1)
        return "not one question: " + boxes.join(" | ");
    return boxes[0];
}

void TestProtoTabFiles::readOnlyFolderAsksToWriteInPlace_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("save, Yes writes in place") << false << QMessageBox::Yes;
    QTest::newRow("save, No keeps file and edits") << false << QMessageBox::No;
    QTest::newRow("save as over it, Yes writes in place") << true << QMessageBox::Yes;
    QTest::newRow("save as over it, No keeps file and edits") << true << QMessageBox::No;
}

// A folder that takes no new file leaves writing in place as the only way to
// save over the prototype: the tab asks, naming the risk, and advises no
// action it lacks.
void TestProtoTabFiles::readOnlyFolderAsksToWriteInPlace()
{
    QFETCH(bool, saveAs);
    QFETCH(QMessageBox::StandardButton, answer);
    const QByteArray original = protoFile(Proto::ITEM_SCHEMATIC, true);
    testsupport::ReadOnlyFolder folder("schematic.pro", original);
    TOMEWICK_REQUIRE_MOUNT(folder);
    ProtoWidget widget;
    widget.loadProto(localPath(folder.filePath()));
    child<QSpinBox>(widget, "schematicEndLine")->setValue(3);

    QCOMPARE(saveAnswering(widget, saveAs, folder.filePath(), answer),
        testsupport::inPlaceQuestion(folder.folder(), "schematic.pro"));
    const bool yes = answer == QMessageBox::Yes;
    const QByteArray written = readFile(folder.filePath());
    QCOMPARE(written == original, !yes);
    QCOMPARE(widget.isModified(), !yes);
    QCOMPARE(child<QSpinBox>(widget, "schematicEndLine")->value(), 3);
    if (yes) {
        ProtoWidget reader;
        reader.loadProto(localPath(folder.filePath()));
        QCOMPARE(child<QSpinBox>(reader, "schematicEndLine")->value(), 3);
    }
}

void TestProtoTabFiles::changeOnDiskAsksBeforeOverwriting_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes overwrites") << QMessageBox::Yes;
    QTest::newRow("No keeps the other program's file") << QMessageBox::No;
}

void TestProtoTabFiles::changeOnDiskAsksBeforeOverwriting()
{
    QFETCH(QMessageBox::StandardButton, answer);
    ProtoWidget widget;
    const QString path = load(widget, protoFile(Proto::ITEM_WEAPON, true));
    child<QSpinBox>(widget, "weaponSpeed")->setValue(42);
    const QByteArray theirs = protoFile(Proto::ITEM_ARMOR, true);
    QVERIFY(writeFile(path, theirs));

    QCOMPARE(saveAnswering(widget, false, QString(), answer), testsupport::changedOnDiskQuestion(path));
    const bool yes = answer == QMessageBox::Yes;
    QCOMPARE(readFile(path) == theirs, !yes);
    QCOMPARE(widget.isModified(), !yes);
    QCOMPARE(child<QSpinBox>(widget, "weaponSpeed")->value(), 42);

    // Once saved, the file is the tab's own again: the next save asks nothing.
    if (yes) {
        child<QSpinBox>(widget, "weaponSpeed")->setValue(43);
        QCOMPARE(
            testsupport::messageBoxesDuring([&] { QTest::mouseClick(saveButton(widget), Qt::LeftButton); }),
            QStringList());
        QVERIFY(!widget.isModified());
    }
}

// Save As starts at the loaded file and gives a name typed without one the
// extension, so that the copy is listed among the prototypes. The loaded file
// still lacks the edits, and a later change to it by another program is
// still caught.
void TestProtoTabFiles::saveAsCopyLeavesTheLoadedFileAsItsOwn()
{
    ProtoWidget widget;
    const QByteArray original = protoFile(Proto::ITEM_WEAPON, true);
    const QString path = load(widget, original, "005031.pro");
    child<QSpinBox>(widget, "weaponSpeed")->setValue(42);

    testsupport::ChooserStart start;
    testsupport::answerFileDialog(dir->filePath("005031_copy"), &start);
    QCOMPARE(
        testsupport::messageBoxesDuring([&] { QTest::mouseClick(saveAsButton(widget), Qt::LeftButton); }),
        QStringList());
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(start.folder, dir->path());
    QCOMPARE(start.name, QString("005031.pro"));
    QVERIFY(!QFile::exists(dir->filePath("005031_copy")));
    ProtoWidget reader;
    reader.loadProto(localPath(dir->filePath("005031_copy.pro")));
    QCOMPARE(child<QSpinBox>(reader, "weaponSpeed")->value(), 42);
    QCOMPARE(readFile(path), original);
    QVERIFY(widget.isModified());

    QVERIFY(writeFile(path, protoFile(Proto::ITEM_ARMOR, true)));
    QCOMPARE(
        saveAnswering(widget, false, QString(), QMessageBox::No), testsupport::changedOnDiskQuestion(path));
}

QTEST_MAIN(TestProtoTabFiles)
#include "test_proto_tab_files.moc"
