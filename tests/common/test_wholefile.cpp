#include "Mounts.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WholeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using arcanum::readWholeFile;
using arcanum::saveWholeFile;

class TestWholeFile : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void readsARegularFile();
    void refusesWhatIsNotAGameFile_data();
    void refusesWhatIsNotAGameFile();
    void savesAndKeepsPermissions();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void fullDiskKeepsTheOldFile();
    void readOnlyFolderIsRefusedWithoutWritingInPlace();

private:
    QTemporaryDir dir;
};

void TestWholeFile::readsARegularFile()
{
    const QString path = dir.filePath("four.bin");
    QVERIFY(testsupport::writeFile(path, "abcd"));
    QByteArray bytes = "old";
    QString error;
    QVERIFY(readWholeFile(path, 4, bytes, &error));
    QCOMPARE(bytes, QByteArray("abcd"));
    QVERIFY(error.isEmpty());
    QVERIFY(testsupport::writeFile(path, QByteArray()));
    QVERIFY(readWholeFile(path, 4, bytes));
    QVERIFY(bytes.isEmpty());
}

void TestWholeFile::refusesWhatIsNotAGameFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    const QString fifo = dir.filePath("fifo");
    QVERIFY(testsupport::makeFifo(fifo));
    const QString sparse = dir.filePath("sparse.bin");
    QVERIFY(testsupport::makeSparseFile(sparse, qint64(2) << 30));
    const QString justOver = dir.filePath("five.bin");
    QVERIFY(testsupport::writeFile(justOver, "abcde"));

    QTest::newRow("folder") << dir.path() << "it is a folder";
    QTest::newRow("FIFO, without waiting for a writer") << fifo << "it is a FIFO";
    QTest::newRow("device") << "/dev/zero"
                            << "it is a device";
    QTest::newRow("2 GiB sparse file") << sparse << "2147483648 bytes is more than";
    QTest::newRow("one byte over the limit") << justOver << "5 bytes is more than";
    QTest::newRow("missing") << dir.filePath("missing.bin") << "No such file";
}

void TestWholeFile::refusesWhatIsNotAGameFile()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QByteArray bytes = "old";
    QString error;
    QVERIFY(!readWholeFile(path, 4, bytes, &error));
    QVERIFY(bytes.isEmpty());
    QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
    QVERIFY(!error.contains(QLatin1Char('\n')));
}

void TestWholeFile::savesAndKeepsPermissions()
{
    const QString path = dir.filePath("saved.bin");
    QVERIFY(saveWholeFile(path, "first"));
    QCOMPARE(testsupport::readFile(path), QByteArray("first"));
    QVERIFY(QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions before = QFile::permissions(path);
    QVERIFY(saveWholeFile(path, "second, longer"));
    QCOMPARE(testsupport::readFile(path), QByteArray("second, longer"));
    QCOMPARE(QFile::permissions(path), before);
}

void TestWholeFile::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("old");
    QVERIFY(testsupport::writeFile(dir.filePath("plain"), "old"));
    QVERIFY(QDir(dir.path()).mkpath("folder"));
    // As root, permissions stop nothing; a path below a regular file fails for everyone.
    QTest::newRow("below a regular file") << dir.filePath("plain/new.bin") << dir.filePath("plain");
    QTest::newRow("missing folder") << dir.filePath("missing/new.bin") << QString();
    QTest::newRow("a folder") << dir.filePath("folder") << QString();
}

void TestWholeFile::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, path);
    QFETCH(QString, old);
    QString error;
    QVERIFY(!saveWholeFile(path, "new", &error));
    QVERIFY2(error.startsWith("Cannot save " + path + ": "), qPrintable(error));
    if (!old.isEmpty())
        QCOMPARE(testsupport::readFile(old), QByteArray("old"));
}

void TestWholeFile::fullDiskKeepsTheOldFile()
{
    testsupport::SmallFilesystem disk;
    TOMEWICK_REQUIRE_MOUNT(disk);
    const QString path = disk.filePath("game.mes");
    QVERIFY(testsupport::writeFile(path, "the old bytes"));
    QVERIFY(disk.fill());
    QString error;
    // Smaller than any write buffer, so that only the last flush meets the full disk.
    QVERIFY(!saveWholeFile(path, QByteArray(1000, 'n'), &error));
    QVERIFY2(error.contains("No space left on device"), qPrintable(error));
    QCOMPARE(testsupport::readFile(path), QByteArray("the old bytes"));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "filler", "game.mes" }));
}

void TestWholeFile::readOnlyFolderIsRefusedWithoutWritingInPlace()
{
    testsupport::ReadOnlyFolder folder("game.scr", "the old bytes");
    TOMEWICK_REQUIRE_MOUNT(folder);
    QString error;
    QVERIFY(!saveWholeFile(folder.filePath(), "new bytes", &error));
    QVERIFY2(error.contains(folder.folder()) && error.contains("Save As"), qPrintable(error));
    QCOMPARE(testsupport::readFile(folder.filePath()), QByteArray("the old bytes"));
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "test_wholefile.moc"
