#include "Mounts.h"
#include "Proto.h"
#include "ProtoBytes.h"
#include "RealData.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sstream>

using arcanum::Proto;

namespace {

using testsupport::localPath;
using testsupport::readFile;
using testsupport::writeFile;

// A model whose diagnostic lines are captured.
struct Model {
    Proto proto;
    std::ostringstream log;
    Model() { proto.diagnostics = &log; }
    QString lines() const { return QString::fromStdString(log.str()); }
};

} // namespace

class TestProtoModel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void refusedLoads_data();
    void refusedLoads();
    void refusesWhatIsNotAPrototypeFile_data();
    void refusesWhatIsNotAPrototypeFile();
    void incompleteFileLoadsAndSaysSo();
    void failedLoadForgetsThePreviousPrototype();
    void headerOfPrototype();
    void accessorsFollowTheBodyClass_data();
    void accessorsFollowTheBodyClass();
    void roundTripOnDiskEveryItemType();
    void saveWithoutBodyWritesNothing();
    void failedSaveKeepsTheOldFile();
    void fullDiskKeepsTheOldFile();
    void readOnlyFolderIsRefused();
    void changeOnDiskIsHeldBack();
    void pathBeyondLatin1();
    void everyFileRoundTrips_data();
    void everyFileRoundTrips();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString path(const QString& name) const { return dir->filePath(name); }
};

void TestProtoModel::init()
{
    testsupport::failOnUnexpectedWarnings();
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestProtoModel::refusedLoads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("diagnostic");
    QTest::addColumn<bool>("keepsName");
    QTest::newRow("no such file") << QByteArray()
                                  << "Proto::load() failed: Cannot open %1: No such file or directory\n"
                                  << false;
    QTest::newRow("empty file") << QByteArray("") << "Proto::load() failed: wrong signature.\n" << false;
    // Shorter than the signature: the missing bytes must not make it up.
    QTest::newRow("1 byte") << QByteArray("\x77", 1) << "Proto::load() failed: wrong signature.\n" << false;
    QTest::newRow("2 bytes") << QByteArray("\x77\0", 2) << "Proto::load() failed: wrong signature.\n"
                             << false;
    QTest::newRow("3 bytes") << QByteArray("\x77\0\0", 3) << "Proto::load() failed: wrong signature.\n"
                             << false;
    QTest::newRow("signature 120") << QByteArray("\x78\0\0\0", 4) + protoFile(0, false).mid(4)
                                   << "Proto::load() failed: wrong signature.\n"
                                   << false;
    QTest::newRow("item type 18") << ProtoBytes().header(18).bytes + QByteArray(400, '\0')
                                  << "Read method unimplemented fot ItemType: 18\n"
                                  << true;
    QTest::newRow("item type FF FF FF FF")
        << ProtoBytes().header(0xFFFFFFFF).bytes << "Read method unimplemented fot ItemType: -1\n"
        << true;
}

void TestProtoModel::refusedLoads()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, diagnostic);
    QFETCH(bool, keepsName);
    const QString name = path("refused.pro");
    if (!file.isNull())
        QVERIFY(writeFile(name, file));
    Model model;
    QCOMPARE(model.proto.load(localPath(name)), 0);
    QCOMPARE(model.lines(), QString(diagnostic).replace(QStringLiteral("%1"), name));
    QVERIFY(!model.proto.isLoaded());
    QVERIFY(!model.proto.data);
    QCOMPARE(QString::fromStdString(model.proto.fileName), keepsName ? name : QString());
}

void TestProtoModel::refusesWhatIsNotAPrototypeFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << "folder.pro"
                            << "it is a folder";
    QTest::newRow("FIFO, without waiting for a writer") << "fifo.pro"
                                                        << "it is a FIFO";
    QTest::newRow("sparse file above the limit")
        << "sparse.pro"
        << "16777217 bytes is more than this kind of file can hold (16777216)";
}

// Refused with one line before a byte is read: no exception, no wait, no
// memory taken for a file no prototype can be.
void TestProtoModel::refusesWhatIsNotAPrototypeFile()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(dir->path()).mkdir("folder.pro"));
    QVERIFY(testsupport::makeFifo(path("fifo.pro")));
    QFile sparse(path("sparse.pro"));
    QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.write(protoFile(Proto::ITEM_WALL, false)) == 377);
    QVERIFY(sparse.resize(arcanum::MAX_PROTO_FILE_SIZE + 1));
    sparse.close();

    Model model;
    arcanum::Diagnostic diagnostic { "old", "old" };
    QCOMPARE(model.proto.load(localPath(path(name)), &diagnostic), 0);
    QCOMPARE(model.lines(), "Proto::load() failed: Cannot read " + path(name) + ": " + reason + "\n");
    QCOMPARE(diagnostic.line + "\n", model.lines());
    QCOMPARE(diagnostic.path, path(name));
    QVERIFY(!model.proto.isLoaded());
    QVERIFY(model.proto.fileName.empty());
}

// A file that ends before its layout does loads as the format says, the
// missing fields at zero, and says so in one line that the caller gets too.
void TestProtoModel::incompleteFileLoadsAndSaysSo()
{
    const QByteArray whole = protoFile(Proto::ITEM_ARMOR, false);
    QVERIFY(writeFile(path("short.pro"), whole.left(whole.size() - 6)));
    QVERIFY(writeFile(path("whole.pro"), whole));
    Model model;
    arcanum::Diagnostic diagnostic;
    QCOMPARE(model.proto.load(localPath(path("short.pro")), &diagnostic), 1);
    QVERIFY(model.proto.isLoaded());
    const QString line
        = QString("Proto::load() incomplete: %1 ends after %2 bytes, inside the layout of its item "
                  "type; the fields past its end read as zero")
              .arg(path("short.pro"))
              .arg(whole.size() - 6);
    QCOMPARE(diagnostic.line, line);
    QCOMPARE(model.lines(), line + "\n");

    // Only the signature: a wall of zeros, incomplete.
    QVERIFY(writeFile(path("signature.pro"), QByteArray("\x77\0\0\0", 4)));
    QCOMPARE(model.proto.load(localPath(path("signature.pro")), &diagnostic), 1);
    QVERIFY(model.proto.asWall());
    QVERIFY(diagnostic.line.startsWith("Proto::load() incomplete: " + path("signature.pro")));

    // A whole file leaves nothing behind from the load before.
    model.log.str("");
    QCOMPARE(model.proto.load(localPath(path("whole.pro")), &diagnostic), 1);
    QVERIFY(diagnostic.isEmpty());
    QCOMPARE(model.lines(), QString());
}

void TestProtoModel::failedLoadForgetsThePreviousPrototype()
{
    QVERIFY(writeFile(path("pc.pro"), protoFile(Proto::ITEM_PC, true)));
    QVERIFY(writeFile(path("bad.pro"), QByteArray("\x78\0\0\0", 4)));
    Model model;
    QCOMPARE(model.proto.load(localPath(path("pc.pro"))), 1);
    QVERIFY(!model.proto.trailing.empty());
    QCOMPARE(model.proto.load(localPath(path("bad.pro"))), 0);
    QVERIFY(!model.proto.data);
    QVERIFY(model.proto.trailing.empty());
    QVERIFY(model.proto.fileName.empty());
}

void TestProtoModel::headerOfPrototype()
{
    ProtoBytes header;
    header.u32(119).u16(0xFFFF).kept(30).u32(6220).kept(12).u32(Proto::ITEM_WALL);
    const QByteArray file = header.bytes + protoFile(Proto::ITEM_WALL, false).mid(56);
    QCOMPARE(file.size(), 377);
    QVERIFY(writeFile(path("wall.pro"), file));
    Model model;
    QCOMPARE(model.proto.load(localPath(path("wall.pro"))), 1);
    QCOMPARE(model.proto.unknown0, std::uint16_t(0xFFFF));
    QCOMPARE(model.proto.unknown1[0], std::uint8_t(file[6]));
    QCOMPARE(model.proto.unknown1[29], std::uint8_t(file[35]));
    QCOMPARE(model.proto.itemIndex, 6220u);
    QCOMPARE(model.proto.unknown2[11], std::uint8_t(file[51]));
    QCOMPARE(model.proto.asWall()->unknown[320], std::uint8_t(file[376]));
    // Saving elsewhere writes the same file and leaves the model's own name.
    QCOMPARE(model.proto.save(localPath(path("copy.pro"))), 1);
    QCOMPARE(readFile(path("copy.pro")), file);
    QCOMPARE(QString::fromStdString(model.proto.fileName), path("wall.pro"));
    QCOMPARE(model.lines(), QString());
}

void TestProtoModel::accessorsFollowTheBodyClass_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QString>("accessors"); // W all, S tatic, M ovable, w eapon, a rmor, s croll, c schematic
    QTest::newRow("wall") << 0 << "W";
    QTest::newRow("portal") << 1 << "S";
    QTest::newRow("trap") << 17 << "S";
    QTest::newRow("projectile") << 4 << "M";
    QTest::newRow("weapon") << 5 << "Mw";
    QTest::newRow("armor") << 7 << "Ma";
    QTest::newRow("scroll") << 10 << "Ms";
    QTest::newRow("schematic") << 13 << "Mc";
    QTest::newRow("PC") << 15 << "";
    QTest::newRow("NPC") << 16 << "";
}

void TestProtoModel::accessorsFollowTheBodyClass()
{
    QFETCH(int, itemType);
    QFETCH(QString, accessors);
    Model model;
    arcanum::ibytestream in(protoFile(std::uint32_t(itemType), false).toStdString());
    QCOMPARE(model.proto.read(in, "x.pro"), 1);
    QString found;
    const Proto& p = model.proto;
    for (auto [letter, present] : { std::pair { 'W', p.asWall() != nullptr },
             { 'S', p.asStatic() != nullptr }, { 'M', p.asMovable() != nullptr },
             { 'w', p.asWeapon() != nullptr }, { 'a', p.asArmor() != nullptr },
             { 's', p.asScroll() != nullptr }, { 'c', p.asSchematic() != nullptr } }) {
        if (present)
            found += QChar(letter);
    }
    QCOMPARE(found, accessors);
    QVERIFY(p.isLoaded());
}

// Every item type, with and without its sized records, comes back byte for
// byte through the disk; character bodies included.
void TestProtoModel::roundTripOnDiskEveryItemType()
{
    for (std::uint32_t type = 0; type <= 17; ++type) {
        for (bool withRecords : { false, true }) {
            const QByteArray file = protoFile(type, withRecords) + QByteArray("tail");
            QVERIFY(writeFile(path("in.pro"), file));
            Model model;
            QCOMPARE(model.proto.load(localPath(path("in.pro"))), 1);
            QCOMPARE(model.proto.save(localPath(path("out.pro"))), 1);
            QCOMPARE(readFile(path("out.pro")), file);
        }
    }
}

void TestProtoModel::saveWithoutBodyWritesNothing()
{
    Model fresh;
    QCOMPARE(fresh.proto.save(localPath(path("new.pro"))), 0);
    QVERIFY(!QFile::exists(path("new.pro")));
    QCOMPARE(fresh.lines(), "Proto::save() failed: no prototype body to write to " + path("new.pro") + "\n");

    const QByteArray unsupported = ProtoBytes().header(18).bytes + QByteArray(100, 'x');
    QVERIFY(writeFile(path("type18.pro"), unsupported));
    Model model;
    QCOMPARE(model.proto.load(localPath(path("type18.pro"))), 0);
    QCOMPARE(model.proto.save(model.proto.fileName), 0);
    QCOMPARE(readFile(path("type18.pro")), unsupported);
}

void TestProtoModel::failedSaveKeepsTheOldFile()
{
    const QByteArray file = protoFile(Proto::ITEM_ARMOR, true);
    QVERIFY(writeFile(path("armor.pro"), file));
    Model model;
    QCOMPARE(model.proto.load(localPath(path("armor.pro"))), 1);
    model.proto.asArmor()->armorResistances.count = 6;
    QCOMPARE(model.proto.save(model.proto.fileName), 0);
    QCOMPARE(readFile(path("armor.pro")), file);
    QVERIFY(model.lines().startsWith("Proto::save() failed: Damages count 6 above 5"));

    model.log.str("");
    model.proto.asArmor()->armorResistances.count = 1;
    // As root, permissions stop nothing; a path below a regular file fails for everyone.
    const QString below = path("armor.pro/copy.pro");
    arcanum::Diagnostic diagnostic;
    QCOMPARE(model.proto.save(localPath(below), &diagnostic), 0);
    QVERIFY2(model.lines().startsWith("Proto::save() failed: Cannot save " + below + ": "),
        qPrintable(model.lines()));
    QCOMPARE(diagnostic.line + "\n", model.lines());
    QCOMPARE(readFile(path("armor.pro")), file);
}

// A full disk meets the last flush only: the old bytes stay.
void TestProtoModel::fullDiskKeepsTheOldFile()
{
    testsupport::SmallFilesystem disk;
    TOMEWICK_REQUIRE_MOUNT(disk);
    const QByteArray file = protoFile(Proto::ITEM_WEAPON, true);
    const QString name = disk.filePath("weapon.pro");
    QVERIFY(writeFile(name, file));
    Model model;
    QCOMPARE(model.proto.load(localPath(name)), 1);
    model.proto.asWeapon()->speed = 99;
    QVERIFY(disk.fill());
    QCOMPARE(model.proto.save(localPath(name)), 0);
    QVERIFY2(model.lines().contains("No space left on device"), qPrintable(model.lines()));
    QCOMPARE(readFile(name), file);
}

// A folder that takes no new file is refused rather than written in place.
void TestProtoModel::readOnlyFolderIsRefused()
{
    const QByteArray file = protoFile(Proto::ITEM_KEY, true);
    testsupport::ReadOnlyFolder folder("key.pro", file);
    TOMEWICK_REQUIRE_MOUNT(folder);
    Model model;
    QCOMPARE(model.proto.load(localPath(folder.filePath())), 1);
    QCOMPARE(model.proto.save(model.proto.fileName), 0);
    QVERIFY2(model.lines().contains(folder.folder()) && !model.lines().contains("Save As"),
        qPrintable(model.lines()));
    QCOMPARE(readFile(folder.filePath()), file);

    // Written in place only with the user's consent, which the tab asks for.
    model.log.str("");
    model.proto.asMovable()->worth = 77;
    arcanum::SaveConsent inPlace;
    inPlace.writeInPlace = true;
    arcanum::Diagnostic diagnostic;
    QCOMPARE(
        model.proto.save(model.proto.fileName, {}, &diagnostic), arcanum::SaveStatus::FolderTakesNoNewFiles);
    QVERIFY(diagnostic.line.contains(folder.folder()));
    QCOMPARE(model.lines(), QString()); // a question to ask, not a failure to print
    QCOMPARE(model.proto.save(model.proto.fileName, inPlace, &diagnostic), arcanum::SaveStatus::Saved);
    Model reader;
    QCOMPARE(reader.proto.load(localPath(folder.filePath())), 1);
    QCOMPARE(reader.proto.asMovable()->worth, 77);
}

// A file another program changed since the load is not overwritten without
// consent; a copy saved elsewhere leaves the loaded file the one watched, and
// once saved over, the loaded file is the model's own again.
void TestProtoModel::changeOnDiskIsHeldBack()
{
    const QByteArray file = protoFile(Proto::ITEM_WEAPON, true);
    QVERIFY(writeFile(path("weapon.pro"), file));
    Model model;
    QCOMPARE(model.proto.load(localPath(path("weapon.pro"))), 1);
    model.proto.asWeapon()->speed = 99;
    QCOMPARE(model.proto.save(localPath(path("copy.pro")), {}, nullptr), arcanum::SaveStatus::Saved);

    const QByteArray theirs = protoFile(Proto::ITEM_ARMOR, true);
    QVERIFY(writeFile(path("weapon.pro"), theirs));
    arcanum::Diagnostic diagnostic;
    QCOMPARE(model.proto.save(model.proto.fileName, {}, &diagnostic), arcanum::SaveStatus::ChangedOnDisk);
    QCOMPARE(diagnostic.line,
        "Proto::save() failed: Cannot save " + path("weapon.pro")
            + ": it changed on disk since it was opened");
    QCOMPARE(readFile(path("weapon.pro")), theirs);
    // Without anyone to ask, the plain save fails and says why.
    QCOMPARE(model.proto.save(model.proto.fileName), 0);
    QCOMPARE(model.lines(), diagnostic.line + "\n");

    arcanum::SaveConsent overwrite;
    overwrite.overwriteChanged = true;
    QCOMPARE(model.proto.save(model.proto.fileName, overwrite, nullptr), arcanum::SaveStatus::Saved);
    QCOMPARE(readFile(path("weapon.pro")), readFile(path("copy.pro")));
    QCOMPARE(model.proto.save(model.proto.fileName), 1);

    // A new load starts from what the file holds then.
    QVERIFY(writeFile(path("weapon.pro"), file));
    QCOMPARE(model.proto.load(localPath(path("weapon.pro"))), 1);
    QCOMPARE(model.proto.save(model.proto.fileName), 1);
}

void TestProtoModel::pathBeyondLatin1()
{
    const QString name = path(QString::fromUtf8("Ключ – 鍵.pro"));
    QVERIFY(writeFile(name, protoFile(Proto::ITEM_KEY, true)));
    Model model;
    QCOMPARE(model.proto.load(localPath(name)), 1);
    const QString copy = path(QString::fromUtf8("Ключ – копия.pro"));
    QCOMPARE(model.proto.save(localPath(copy)), 1);
    QCOMPARE(readFile(copy), protoFile(Proto::ITEM_KEY, true));
}

void TestProtoModel::everyFileRoundTrips_data()
{
    QTest::addColumn<QByteArray>("file");
    // Where the body's layout ends, when known: the bytes after it are kept.
    QTest::addColumn<int>("layoutEnd");
    const QDir sample(TOMEWICK_SAMPLE_DIR "/data/proto");
    const QStringList samples = sample.entryList({ "*.pro" }, QDir::Files, QDir::Name);
    QVERIFY(samples.size() >= 12);
    // The sample prototypes end where their layout ends; a character's
    // layout is its header.
    for (const QString& name : samples) {
        const QByteArray file = readFile(sample.filePath(name));
        const auto type = qFromLittleEndian<std::uint32_t>(file.constData() + Proto::PROTO_HEADER_SIZE - 4);
        const bool character = type == Proto::ITEM_PC || type == Proto::ITEM_NPC;
        QTest::newRow(qPrintable("sample " + name))
            << file << int(character ? Proto::PROTO_HEADER_SIZE : file.size());
    }
    const QByteArray armor = protoFile(Proto::ITEM_ARMOR, true);
    QTest::newRow("armor with 4 bytes after its layout")
        << armor + QByteArray("\0\0\x80\x3f", 4) << int(armor.size());
    for (const QString& file : testsupport::realDataFiles("pro", "*.pro"))
        QTest::newRow(qPrintable("real data " + QFileInfo(file).fileName())) << readFile(file) << -1;
}

// Any prototype loads and saves back byte for byte, with the bytes after
// its body's layout (for characters, the whole body) kept as they were: the
// layout written without them is the file up to where they begin, and it
// reaches at least as far as the shortest layout of its item type.
void TestProtoModel::everyFileRoundTrips()
{
    QFETCH(QByteArray, file);
    QFETCH(int, layoutEnd);
    QVERIFY(writeFile(path("file.pro"), file));
    Model model;
    QCOMPARE(model.proto.load(localPath(path("file.pro"))), 1);
    QVERIFY(model.proto.isLoaded());
    QCOMPARE(model.proto.save(localPath(path("copy.pro"))), 1);
    QCOMPARE(readFile(path("copy.pro")), file);
    QCOMPARE(model.lines(), QString());

    const qsizetype end = file.size() - qsizetype(model.proto.trailing.size());
    if (layoutEnd >= 0)
        QCOMPARE(end, qsizetype(layoutEnd));
    const Proto::ItemType type = model.proto.itemType;
    if (type == Proto::ITEM_PC || type == Proto::ITEM_NPC)
        QCOMPARE(end, qsizetype(Proto::PROTO_HEADER_SIZE));
    else
        QVERIFY2(end >= protoFile(type, false).size(), qPrintable(QString::number(end)));
    model.proto.trailing.clear();
    QCOMPARE(model.proto.save(localPath(path("layout.pro"))), 1);
    QCOMPARE(readFile(path("layout.pro")), file.left(end));
}

QTEST_GUILESS_MAIN(TestProtoModel)
#include "test_proto_model.moc"
