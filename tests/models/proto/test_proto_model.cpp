#include "Proto.h"
#include "ProtoBytes.h"
#include "RealData.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

using arcanum::Proto;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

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
    void failedLoadForgetsThePreviousPrototype();
    void headerOfPrototype();
    void accessorsFollowTheBodyClass_data();
    void accessorsFollowTheBodyClass();
    void roundTripOnDiskEveryItemType();
    void saveWithoutBodyWritesNothing();
    void failedSaveKeepsTheOldFile();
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
    QTest::newRow("no such file") << QByteArray() << "Proto::load() failed: can't open %1\n" << false;
    QTest::newRow("empty file") << QByteArray("") << "Proto::load() failed: wrong signature.\n" << false;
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
    const QString missing = path("no-such-folder/armor.pro");
    QCOMPARE(model.proto.save(localPath(missing)), 0);
    QCOMPARE(model.lines(), "Proto::save() failed: can't open " + missing + "\n");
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
    QTest::addColumn<QString>("file");
    const QDir sample(TOMEWICK_SAMPLE_DIR "/data/proto");
    const QStringList samples = sample.entryList({ "*.pro" }, QDir::Files, QDir::Name);
    QVERIFY(samples.size() >= 12);
    for (const QString& name : samples)
        QTest::newRow(qPrintable("sample " + name)) << sample.filePath(name);
    for (const QString& file : testsupport::realDataFiles("pro", "*.pro"))
        QTest::newRow(qPrintable("real data " + QFileInfo(file).fileName())) << file;
}

// The sample prototypes and every real one load and save back byte for byte;
// they end where their body's layout ends, so only character bodies are kept
// whole after the header.
void TestProtoModel::everyFileRoundTrips()
{
    QFETCH(QString, file);
    Model model;
    QCOMPARE(model.proto.load(localPath(file)), 1);
    QVERIFY(model.proto.isLoaded());
    const bool character = model.proto.itemType == Proto::ITEM_PC || model.proto.itemType == Proto::ITEM_NPC;
    QCOMPARE(model.proto.trailing.empty(), !character);
    QCOMPARE(model.proto.save(localPath(path("copy.pro"))), 1);
    QCOMPARE(readFile(path("copy.pro")), readFile(file));
    QCOMPARE(model.lines(), QString());
}

QTEST_GUILESS_MAIN(TestProtoModel)
#include "test_proto_model.moc"
