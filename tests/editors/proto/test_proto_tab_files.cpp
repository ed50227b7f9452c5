#include "ModalAnswer.h"
#include "Mounts.h"
#include "Proto.h"
#include "ProtoBytes.h"
#include "ProtoTabTest.h"
#include "Warnings.h"

#include <QDir>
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
    void readOnlyFolderIsRefused();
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
    testsupport::answerMessageBox(QMessageBox::Ok);
    QTest::mouseClick(saveAs ? saveAsButton(widget) : saveButton(widget), Qt::LeftButton);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QVERIFY2(testsupport::lastMessageBoxText().contains("No space left on device"),
        qPrintable(testsupport::lastMessageBoxText()));
    QCOMPARE(readFile(path), original);
    QCOMPARE(readFile(other), QByteArray("the old bytes"));
    QVERIFY(widget.isModified());
    QVERIFY(saveButton(widget)->isEnabled());
}

// A folder that takes no new file is named, and no way out the tab lacks is
// advised; the file is not written in place.
void TestProtoTabFiles::readOnlyFolderIsRefused()
{
    const QByteArray original = protoFile(Proto::ITEM_SCHEMATIC, true);
    testsupport::ReadOnlyFolder folder("schematic.pro", original);
    TOMEWICK_REQUIRE_MOUNT(folder);
    ProtoWidget widget;
    widget.loadProto(localPath(folder.filePath()));
    child<QSpinBox>(widget, "schematicEndLine")->setValue(3);

    testsupport::answerMessageBox(QMessageBox::Ok);
    QTest::mouseClick(saveButton(widget), Qt::LeftButton);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    const QString box = testsupport::lastMessageBoxText();
    QVERIFY2(box.contains("the folder " + folder.folder()) && !box.contains("Save As"), qPrintable(box));
    QCOMPARE(readFile(folder.filePath()), original);
    QVERIFY(widget.isModified());
}

QTEST_MAIN(TestProtoTabFiles)
#include "test_proto_tab_files.moc"
