/*
 * Runs readWholeFile, saveWholeFile, saveGameFile and questionBeforeSaving against real files. The
 * cases cover a temporary folder, a small filled file system, read-only and shared folders,
 * symbolic links and loops. Each test builds the file on disk, reads it when a FileStamp is
 * needed, then checks the returned status or error line, the bytes left in the file and what else
 * is left in the folder. A read fills the stamp and saves update it, and later saves compare
 * against it to spot a change on disk, so the order of read, outside change and save matters in
 * each test.
 */
#include "Mounts.h"
#include "OtherUser.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <fcntl.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using arcanum::Diagnostic;
using arcanum::FileStamp;
using arcanum::readWholeFile;
using arcanum::SaveConsent;
using arcanum::saveGameFile;
using arcanum::SaveStatus;
using arcanum::saveWholeFile;

Q_DECLARE_METATYPE(SaveStatus)

// What is found beside a game file under a name like a killed save's.
enum Beside { File, Folder, Link, HardLink };
// Needed for the addColumn<Beside> and QFETCH in saveRemovesOnlyWhatKilledSavesOfItsFileLeft.
Q_DECLARE_METATYPE(Beside)

namespace {

// Results from another user's process come back as strings, so statuses are compared by enumerator
// name; "?" covers a value outside the five cases.
QString named(SaveStatus status)
{
    switch (status) {
    case SaveStatus::Saved:
        return "Saved";
    case SaveStatus::ChangedOnDisk:
        return "ChangedOnDisk";
    case SaveStatus::FolderTakesNoNewFiles:
        return "FolderTakesNoNewFiles";
    case SaveStatus::OnlyOwnerMayReplace:
        return "OnlyOwnerMayReplace";
    case SaveStatus::Failed:
        return "Failed";
    }
    return "?";
}

// The result of stat is ignored, so a failed stat returns an all-zero struct.
struct stat statusOf(const QString& path)
{
    struct stat status { };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Sets the file's modification time back to what it was, as a program that
// restores times after writing does.
bool restoreTime(const QString& path, const struct stat& before)
{
    // Slot 0 is the access time and slot 1 the modification time. Flag 0 follows a symbolic link
    // at path.
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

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
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void sizeLimitIsReportedWithItsReason();
    void longestNamesSaveAgain();
    void nameThatCannotBeWrittenIsRefused();
    void keepsOwnerGroupAndWholeMode_data();
    void keepsOwnerGroupAndWholeMode();
    void symbolicLinkIsFollowed();
    void linkToAMissingFileCreatesIt();
    void linkLoopIsRefused_data();
    void linkLoopIsRefused();
    void saveRemovesOnlyWhatKilledSavesOfItsFileLeft_data();
    void saveRemovesOnlyWhatKilledSavesOfItsFileLeft();
    void changeOnDiskHoldsTheSaveBack_data();
    void changeOnDiskHoldsTheSaveBack();
    void ownSavesAndVanishedFilesNeedNoQuestion();
    void readOnlyFolderWritesInPlaceOnlyWithConsent();
    void anotherUsersFileInAStickyFolderIsWrittenInPlaceOnlyWithConsent();
    void lockKeptByAnotherProgramFailsTheSave_data();
    void lockKeptByAnotherProgramFailsTheSave();

private:
    // One folder for the whole test object, shared by every slot and its _data function, so each
    // test uses names or subfolders of its own.
    QTemporaryDir dir;
};

void TestWholeFile::readsARegularFile()
{
    const QString path = dir.filePath("four.bin");
    QVERIFY(testsupport::writeFile(path, "abcd"));
    // Starts non-empty, to show that a read replaces the contents rather than appending to them.
    QByteArray bytes = "old";
    Diagnostic problem;
    FileStamp stamp;
    // The limit of 4 equals the file's size, so a file exactly at the limit is accepted.
    QVERIFY(readWholeFile(path, 4, bytes, &problem, &stamp));
    QCOMPARE(bytes, QByteArray("abcd"));
    QVERIFY(problem.isEmpty());
    QCOMPARE(stamp.path, path);
    QCOMPARE(stamp.size, 4);
    // An empty file reads as empty and still succeeds, clearing the "abcd" left in bytes.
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
    // The size alone, 2 << 30 = 2147483648 bytes, is over the limit of 4 while taking almost no
    // disk space.
    QVERIFY(testsupport::makeSparseFile(sparse, qint64(2) << 30));
    const QString justOver = dir.filePath("five.bin");
    QVERIFY(testsupport::writeFile(justOver, "abcde"));
    const QString placeholders = dir.filePath("five %1 %2.bin");
    QVERIFY(testsupport::writeFile(placeholders, "abcde"));

    QTest::newRow("folder") << dir.path() << "it is a folder";
    QTest::newRow("FIFO, without waiting for a writer") << fifo << "it is a FIFO";
    QTest::newRow("device") << "/dev/zero"
                            << "it is a device";
    QTest::newRow("2 GiB sparse file") << sparse << "2147483648 bytes is more than";
    QTest::newRow("one byte over the limit") << justOver << "5 bytes is more than";
    // The name is not taken for the line's own "%1" and "%2".
    QTest::newRow("over the limit, a name with placeholders") << placeholders << "5 bytes is more than";
    QTest::newRow("missing") << dir.filePath("missing.bin") << "No such file";
}

void TestWholeFile::refusesWhatIsNotAGameFile()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QByteArray bytes = "old";
    Diagnostic problem;
    QVERIFY(!readWholeFile(path, 4, bytes, &problem));
    // A refused read leaves bytes empty rather than "old", so a caller never keeps stale contents.
    QVERIFY(bytes.isEmpty());
    QCOMPARE(problem.path, path);
    QVERIFY2(problem.line.contains(path) && problem.line.contains(reason), qPrintable(problem.line));
    // The line stays one line even with the system's message in it.
    QVERIFY(!problem.line.contains(QLatin1Char('\n')));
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
    QTest::addColumn<QString>("reason");
    // Made in the _data function, in the shared dir, so the files exist when the rows run.
    QVERIFY(testsupport::writeFile(dir.filePath("plain"), "old"));
    QVERIFY(QDir(dir.path()).mkpath("folder"));
    // As root, permissions stop nothing; a path below a regular file fails for everyone.
    QTest::newRow("below a regular file")
        << dir.filePath("plain/new.bin") << dir.filePath("plain") << "Not a directory";
    QTest::newRow("missing folder") << dir.filePath("missing/new.bin") << QString() << "No such file";
    QTest::newRow("a folder") << dir.filePath("folder") << QString() << "it is a folder";
    // 300 bytes is over the 255 that longestNamesSaveAgain uses as the longest name the file
    // system takes.
    QTest::newRow("a name longer than the folder takes")
        << dir.filePath(QString(300, QLatin1Char('n'))) << QString() << "File name too long";
}

void TestWholeFile::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, path);
    QFETCH(QString, old);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!saveWholeFile(path, "new", &error));
    QVERIFY2(error.startsWith("Cannot save " + path + ": ") && error.contains(reason), qPrintable(error));
    // Only the first row has an existing file whose bytes must stay "old".
    if (!old.isEmpty())
        QCOMPARE(testsupport::readFile(old), QByteArray("old"));
}

void TestWholeFile::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("name");
    // Smaller than any write buffer, so that only the last flush meets the full disk.
    QTest::newRow("only the flush fails") << 1000 << "game.mes";
    // 256 KiB is larger than any write buffer, so a write itself meets the full disk before the
    // flush.
    QTest::newRow("a write fails part-way") << 256 * 1024 << "game.mes";
    // A 255-byte name that is one of its own temporary names as they were
    // once made: a dot, its first 238 bytes, ".tomewick-" and six letters.
    QTest::newRow("a name that looks like its own temporary name")
        << 256 * 1024 << QString(240, QLatin1Char('.')) + "tomewick-abc123";
}

void TestWholeFile::fullDiskKeepsTheOldFile()
{
    QFETCH(int, size);
    QFETCH(QString, name);
    testsupport::SmallFilesystem disk;
    TOMEWICK_REQUIRE_MOUNT(disk);
    const QString path = disk.filePath(name);
    QVERIFY(testsupport::writeFile(path, "the old bytes"));
    // fill() leaves a file named filler, which the listing below expects.
    QVERIFY(disk.fill());
    Diagnostic problem;
    FileStamp stamp;
    // An empty stamp and default consent, as for a file not read before.
    QCOMPARE(saveGameFile(path, QByteArray(size, 'n'), stamp, {}, &problem), SaveStatus::Failed);
    QCOMPARE(problem.path, path);
    QCOMPARE(problem.line, "Cannot save " + path + ": No space left on device");
    QCOMPARE(testsupport::readFile(path), QByteArray("the old bytes"));
    // Only the filler and the game file may remain: no temporary file survives. In the third row,
    // a dot, 238 more dots and one dot make the 240, and "tomewick-abc123" fills the last 15 of
    // 255 bytes. That name matches the temporary-name shape, yet it must not be removed as if it
    // were one.
    QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QStringList expected { "filler", name };
    expected.sort();
    QCOMPARE(left, expected);
}

void TestWholeFile::sizeLimitIsReportedWithItsReason()
{
    const QString path = dir.filePath("limited.mes");
    QVERIFY(testsupport::writeFile(path, "the old bytes"));
    // The limit's signal would end the process before the write could fail.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved { };
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    struct rlimit limited = saved;
    // Only the soft limit drops, to 4096 bytes, which the 8192-byte save must exceed; the hard
    // limit stays as it was.
    limited.rlim_cur = 4096;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &limited) == 0);
    QString error;
    const bool saved4 = saveWholeFile(path, QByteArray(8192, 'n'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    QVERIFY(!saved4);
    QCOMPARE(error, "Cannot save " + path + ": File too large");
    QCOMPARE(testsupport::readFile(path), QByteArray("the old bytes"));
}

void TestWholeFile::longestNamesSaveAgain()
{
    // Names the file system takes, up to its limit, with a multi-byte
    // character where a shortened temporary name would be cut.
    for (const int length : { 249, 252, 255 }) {
        // "é" takes two bytes in UTF-8 and ".mes" four, so 255 is 249 'a's + 2 + 4. The next line
        // checks that the local encoding gives exactly that.
        const QString name = QString(length - 6, QLatin1Char('a')) + QStringLiteral("é.mes");
        QCOMPARE(QFile::encodeName(name).size(), length);
        const QString path = dir.filePath(name);
        QVERIFY2(saveWholeFile(path, "first"), qPrintable(path));
        QString error;
        QVERIFY2(saveWholeFile(path, "second"), qPrintable(error));
        QCOMPARE(testsupport::readFile(path), QByteArray("second"));
        QVERIFY(QFile::remove(path));
    }
    // The three patterns cover the temporary-name shapes; none may remain in the shared dir after
    // the saves.
    QCOMPARE(
        QDir(dir.path()).entryList({ "*XXXXXX*", "*.??????", "*.tomewick-*" }, QDir::Files | QDir::Hidden),
        QStringList());
}

void TestWholeFile::nameThatCannotBeWrittenIsRefused()
{
    // How a name read from disk looks when its bytes were not valid: saving
    // it would write a file of another name.
    const QString path = dir.filePath(QStringLiteral("bad\uFFFDname.mes"));
    QString error;
    QVERIFY(!saveWholeFile(path, "bytes", &error));
    QVERIFY2(error.startsWith("Cannot save " + path + ": the name"), qPrintable(error));
    // A lone high surrogate has no UTF-8 form, so the name cannot be encoded at all.
    const QString unpaired = dir.filePath(QString("half") + QChar(0xD800) + ".mes");
    QVERIFY(!saveWholeFile(unpaired, "bytes", &error));
    // The patterns catch whatever bytes either name might have become on disk: no file of either
    // shape may exist.
    QCOMPARE(QDir(dir.path()).entryList({ "*name.mes", "half*" }, QDir::Files), QStringList());
}

void TestWholeFile::keepsOwnerGroupAndWholeMode_data()
{
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("mode");
    QTest::newRow("another user's file") << 1234u << 2345u << 0640u;
    QTest::newRow("read-only for everyone") << 0u << 0u << 0444u;
    // 06755 sets the set-user and set-group bits; the check below compares all twelve bits under
    // 07777.
    QTest::newRow("set-user and set-group bits") << 1234u << 2345u << 06755u;
    // 01664 adds the sticky bit to a group-writable mode.
    QTest::newRow("sticky, group writable") << 0u << 2345u << 01664u;
}

void TestWholeFile::keepsOwnerGroupAndWholeMode()
{
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    // Giving a file to uid 1234 needs root.
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    const QString path = dir.filePath("owned.pro");
    QVERIFY(testsupport::writeFile(path, "old"));
    const QByteArray local = QFile::encodeName(path);
    // chown comes before chmod, because changing the owner can clear the set-user and set-group
    // bits that chmod then sets.
    QVERIFY(::chown(local.constData(), owner, group) == 0);
    QVERIFY(::chmod(local.constData(), mode) == 0);
    FileStamp stamp;
    QByteArray bytes;
    QVERIFY(readWholeFile(path, 100, bytes, nullptr, &stamp));
    QCOMPARE(saveGameFile(path, "new bytes", stamp), SaveStatus::Saved);
    const struct stat after = statusOf(path);
    QCOMPARE(uint(after.st_uid), owner);
    QCOMPARE(uint(after.st_gid), group);
    QCOMPARE(uint(after.st_mode & 07777), mode);
    QCOMPARE(testsupport::readFile(path), QByteArray("new bytes"));
    QVERIFY(QFile::remove(path));
}

void TestWholeFile::symbolicLinkIsFollowed()
{
    const QString target = dir.filePath("target.scr");
    const QString link = dir.filePath("link.scr");
    QVERIFY(testsupport::writeFile(target, "old"));
    // QFile::link makes a symbolic link.
    QVERIFY(QFile::link(target, link));
    FileStamp stamp;
    QByteArray bytes;
    QVERIFY(readWholeFile(link, 100, bytes, nullptr, &stamp));
    QCOMPARE(saveGameFile(link, "new", stamp), SaveStatus::Saved);
    // The link is still a link, not replaced by a regular file, and the new bytes went to its
    // target.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(testsupport::readFile(target), QByteArray("new"));
}

void TestWholeFile::linkToAMissingFileCreatesIt()
{
    const QString link = dir.filePath("dangling.scr");
    // The target name does not exist yet, so the link dangles until the save creates created.scr.
    QVERIFY(QFile::link(dir.filePath("created.scr"), link));
    FileStamp stamp;
    QCOMPARE(saveGameFile(link, "new", stamp), SaveStatus::Saved);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(testsupport::readFile(dir.filePath("created.scr")), QByteArray("new"));
}

void TestWholeFile::linkLoopIsRefused_data()
{
    // Each row: the links, as name and what it points to; the save goes
    // through the first.
    QTest::addColumn<QStringList>("links");
    // The first row reads t to b and b to t; the third enters at t and then cycles between u and
    // v.
    QTest::newRow("two links pointing at each other") << QStringList { "t", "b", "b", "t" };
    QTest::newRow("a link to itself") << QStringList { "t", "t" };
    QTest::newRow("a loop further along") << QStringList { "t", "u", "u", "v", "v", "u" };
}

void TestWholeFile::linkLoopIsRefused()
{
    QFETCH(QStringList, links);
    // A fresh subfolder per row, so the short link names of one row never meet another's.
    const QTemporaryDir folder(dir.filePath("loop-XXXXXX"));
    const QByteArray local = QFile::encodeName(folder.path());
    for (qsizetype i = 0; i < links.size(); i += 2)
        QVERIFY(::symlink(QFile::encodeName(links[i + 1]).constData(),
                    (local + '/' + QFile::encodeName(links[i])).constData())
            == 0);
    const QString path = folder.filePath(links[0]);

    FileStamp stamp;
    // The loop raises no question before the save; it is the save that fails, with the system's
    // message for a symbolic link loop.
    QCOMPARE(questionBeforeSaving(path, stamp), SaveStatus::Saved);
    Diagnostic problem;
    QCOMPARE(saveGameFile(path, "new", stamp, {}, &problem), SaveStatus::Failed);
    QCOMPARE(problem.path, path);
    QCOMPARE(problem.line, "Cannot save " + path + ": Too many levels of symbolic links");
    // Every link keeps its target.
    for (qsizetype i = 0; i < links.size(); i += 2)
        QCOMPARE(QFile::symLinkTarget(folder.filePath(links[i])), folder.filePath(links[i + 1]));
    // The folder holds only the links, links.size() / 2 of them, so the failed save left no
    // temporary file.
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                 .size(),
        links.size() / 2);
}

void TestWholeFile::saveRemovesOnlyWhatKilledSavesOfItsFileLeft_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<Beside>("kind");
    QTest::addColumn<QString>("name");
    const QString game = "game.mes";
    // Only this shape is removed: a dot, the file's whole name, ".tomewick-" and six letters or
    // digits, as a regular file and not a second name of the saved file.
    QTest::newRow("a killed save's file of this file") << game << true << File << ".game.mes.tomewick-Ab12Cd";
    QTest::newRow("a killed save's file of another file")
        << game << false << File << ".other.mes.tomewick-Ab12Cd";
    QTest::newRow("six letters after the file's own name") << game << false << File << "game.mes.Ab12Cd";
    QTest::newRow("one letter short") << game << false << File << ".game.mes.tomewick-Ab12C";
    QTest::newRow("not a letter or digit") << game << false << File << ".game.mes.tomewick-Ab12C~";
    QTest::newRow("a folder of that name") << game << false << Folder << ".game.mes.tomewick-Ab12Cd";
    QTest::newRow("a symbolic link of that name") << game << false << Link << ".game.mes.tomewick-Ab12Cd";
    QTest::newRow("a second name of the file itself")
        << game << false << HardLink << ".game.mes.tomewick-Ab12Cd";
    // Two names too long to be repeated whole in a temporary name, alike in
    // their first 238 bytes: neither save takes the other's file for its own.
    const QString longName = QString(240, QLatin1Char('a')) + "-first.mes";
    // The leftover name is 1 + 238 + 16 = 255 bytes. Cut to 238 bytes, it matches any file sharing
    // them, so the save of longName must leave it.
    QTest::newRow("a file of a long name alike in its first 238 bytes")
        << longName << false << File << "." + longName.left(238) + ".tomewick-Ab12Cd";
}

void TestWholeFile::saveRemovesOnlyWhatKilledSavesOfItsFileLeft()
{
    QFETCH(QString, target);
    QFETCH(bool, removed);
    QFETCH(Beside, kind);
    QFETCH(QString, name);
    // A fresh subfolder per row, so a leftover of one row cannot meet another's save.
    const QTemporaryDir folder(dir.filePath("beside-XXXXXX"));
    const QString path = folder.filePath(name);
    const QString linked = folder.filePath("linked");
    const QString saved = folder.filePath(target);
    // linked is what the Link row points at; the final check shows the save neither wrote through
    // nor removed it.
    QVERIFY(testsupport::writeFile(linked, "someone's"));
    QVERIFY(testsupport::writeFile(saved, "old"));
    if (kind == Folder)
        QVERIFY(QDir(folder.path()).mkdir(name));
    else if (kind == Link)
        QVERIFY(QFile::link(linked, path));
    else if (kind == HardLink)
        QVERIFY(::link(QFile::encodeName(saved).constData(), QFile::encodeName(path).constData()) == 0);
    else
        QVERIFY(testsupport::writeFile(path, "left"));

    QVERIFY(saveWholeFile(saved, "saved"));
    // isSymLink still sees a link whose target exists() follows, so the link counts as left in
    // place.
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !removed);
    QCOMPARE(testsupport::readFile(linked), QByteArray("someone's"));
}

void TestWholeFile::changeOnDiskHoldsTheSaveBack_data()
{
    QTest::addColumn<QByteArray>("changedTo");
    QTest::addColumn<bool>("restoreTime");
    QTest::newRow("another size") << QByteArray("changed elsewhere") << false;
    // "0ld bytes" has the same 9 bytes as the original and gets its times put back, so neither
    // size nor modification time tells this change apart.
    QTest::newRow("same size, time put back") << QByteArray("0ld bytes") << true;
    // Identical bytes with a newer time still count as changed: the check does not compare
    // contents.
    QTest::newRow("same bytes, newer time") << QByteArray("old bytes") << false;
}

void TestWholeFile::changeOnDiskHoldsTheSaveBack()
{
    QFETCH(QByteArray, changedTo);
    QFETCH(bool, restoreTime);
    const QString path = dir.filePath("changed.dlg");
    QVERIFY(testsupport::writeFile(path, "old bytes"));
    FileStamp stamp;
    QByteArray bytes;
    QVERIFY(readWholeFile(path, 100, bytes, nullptr, &stamp));

    const struct stat before = statusOf(path);
    // The pause gives the rewrite a modification time different from the read's in the rows that
    // do not restore it.
    QTest::qSleep(10);
    QVERIFY(testsupport::writeFile(path, changedTo));
    if (restoreTime)
        QVERIFY(::restoreTime(path, before));

    // Told before the save as by it, with nothing written.
    QCOMPARE(questionBeforeSaving(path, stamp), SaveStatus::ChangedOnDisk);
    Diagnostic problem;
    QCOMPARE(saveGameFile(path, "mine", stamp, {}, &problem), SaveStatus::ChangedOnDisk);
    QCOMPARE(problem.path, path);
    QVERIFY2(
        problem.line.contains(path) && problem.line.contains("changed on disk"), qPrintable(problem.line));
    QCOMPARE(testsupport::readFile(path), changedTo);

    SaveConsent overwrite;
    overwrite.overwriteChanged = true;
    // With overwriteChanged, the same stale stamp now saves.
    QCOMPARE(saveGameFile(path, "mine", stamp, overwrite), SaveStatus::Saved);
    QCOMPARE(testsupport::readFile(path), QByteArray("mine"));
}

void TestWholeFile::ownSavesAndVanishedFilesNeedNoQuestion()
{
    const QString path = dir.filePath("own.mes");
    QVERIFY(testsupport::writeFile(path, "old"));
    FileStamp stamp;
    QByteArray bytes;
    QVERIFY(readWholeFile(path, 100, bytes, nullptr, &stamp));
    QCOMPARE(questionBeforeSaving(path, stamp), SaveStatus::Saved);
    QCOMPARE(saveGameFile(path, "first save", stamp), SaveStatus::Saved);
    // The first save updated the stamp, so the second raises no question.
    QCOMPARE(questionBeforeSaving(path, stamp), SaveStatus::Saved);
    QCOMPARE(saveGameFile(path, "second save", stamp), SaveStatus::Saved);

    // A copy saved elsewhere leaves the stamp on the model's own file.
    const QString copy = dir.filePath("copy.mes");
    QVERIFY(testsupport::writeFile(copy, "someone else's"));
    QCOMPARE(saveGameFile(copy, "copy", stamp), SaveStatus::Saved);
    // A save to another path leaves the stamp's own path, so the next save of path is still
    // checked against it.
    QCOMPARE(stamp.path, path);
    QCOMPARE(saveGameFile(path, "third save", stamp), SaveStatus::Saved);

    QVERIFY(QFile::remove(path));
    // A file that has vanished since the stamp was taken is recreated with no question.
    QCOMPARE(saveGameFile(path, "back again", stamp), SaveStatus::Saved);
    QCOMPARE(testsupport::readFile(path), QByteArray("back again"));

    // Nothing known yet: the first save tells the stamp its file.
    FileStamp fresh;
    QCOMPARE(saveGameFile(copy, "new file", fresh), SaveStatus::Saved);
    QCOMPARE(fresh.path, copy);
}

void TestWholeFile::readOnlyFolderWritesInPlaceOnlyWithConsent()
{
    testsupport::ReadOnlyFolder folder("game.scr", "the old bytes");
    TOMEWICK_REQUIRE_MOUNT(folder);
    FileStamp stamp;
    QByteArray bytes;
    QVERIFY(readWholeFile(folder.filePath(), 100, bytes, nullptr, &stamp));
    QCOMPARE(questionBeforeSaving(folder.filePath(), stamp), SaveStatus::FolderTakesNoNewFiles);
    Diagnostic problem;
    QCOMPARE(saveGameFile(folder.filePath(), "new", stamp, {}, &problem), SaveStatus::FolderTakesNoNewFiles);
    QCOMPARE(problem.path, folder.filePath());
    // The line names the folder, and does not send the user to Save As.
    QVERIFY2(problem.line.contains(folder.folder()) && !problem.line.contains("Save As"),
        qPrintable(problem.line));
    QCOMPARE(testsupport::readFile(folder.filePath()), QByteArray("the old bytes"));

    // A one-off write never goes in place.
    QString error;
    // saveWholeFile takes no consent, so it never writes in place.
    QVERIFY(!saveWholeFile(folder.filePath(), "new", &error));
    QCOMPARE(testsupport::readFile(folder.filePath()), QByteArray("the old bytes"));

    SaveConsent inPlace;
    inPlace.writeInPlace = true;
    QCOMPARE(saveGameFile(folder.filePath(), "new", stamp, inPlace, &problem), SaveStatus::Saved);
    QCOMPARE(testsupport::readFile(folder.filePath()), QByteArray("new"));
    // The stamp knows the bytes written in place: the next save asks nothing.
    QCOMPARE(saveGameFile(folder.filePath(), "newer", stamp, inPlace), SaveStatus::Saved);
    QCOMPARE(testsupport::readFile(folder.filePath()), QByteArray("newer"));
}

// As a user who may write the file but not replace it, which a folder with
// the sticky bit lets only the file's owner do: written in place on consent,
// as for a folder that takes no new file, and the owner stays.
void TestWholeFile::anotherUsersFileInAStickyFolderIsWrittenInPlaceOnlyWithConsent()
{
    const testsupport::SharedFolder folder("shared.mes", "the old bytes");
    if (!folder.isReady())
        QSKIP(qPrintable(folder.why()));
    const QString path = folder.filePath();
    // The lambda runs as another user; only its returned strings come back, hence named().
    const QStringList told = testsupport::linesAsAnotherUser([&path] {
        FileStamp stamp;
        QByteArray bytes;
        if (!readWholeFile(path, 100, bytes, nullptr, &stamp))
            return QStringList { "not read" };
        Diagnostic problem;
        // A braced list is evaluated left to right. The question, then the save, then that save's
        // problem.line, then the file's bytes appear in that order.
        QStringList lines { named(questionBeforeSaving(path, stamp)),
            named(saveGameFile(path, "new", stamp, {}, &problem)), problem.line,
            QString::fromLatin1(testsupport::readFile(path)) };
        SaveConsent inPlace;
        inPlace.writeInPlace = true;
        lines << named(saveGameFile(path, "new", stamp, inPlace, &problem));
        // The stamp knows the bytes written in place: the next save asks nothing.
        lines << named(saveGameFile(path, "newer", stamp, inPlace));
        return lines;
    });
    QCOMPARE(told,
        QStringList({ "OnlyOwnerMayReplace", "OnlyOwnerMayReplace",
            "Cannot save " + path + ": only its owner may replace it in the folder " + folder.folder(),
            "the old bytes", "Saved", "Saved" }));
    QCOMPARE(testsupport::readFile(path), QByteArray("newer"));
    const struct stat after = statusOf(path);
    // Written in place, so the file keeps its root owner and its 0666 mode.
    QCOMPARE(uint(after.st_uid), 0u);
    QCOMPARE(uint(after.st_mode & 07777), 0666u);
    // The folder holds only the file: writing in place left no temporary file.
    QCOMPARE(QDir(folder.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "shared.mes" });
}

void TestWholeFile::lockKeptByAnotherProgramFailsTheSave_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("a new file in its place") << false;
    QTest::newRow("written in place, with consent") << true;
}

// A save waits for another editor's save of the same file, but not for ever
// on a lock some other program keeps: it fails, saying why, and writes
// nothing, in place or otherwise.
void TestWholeFile::lockKeptByAnotherProgramFailsTheSave()
{
    QFETCH(bool, inPlace);
    std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
    QString path = dir.filePath("locked.scr");
    if (inPlace) {
        // The in-place row needs a folder that takes no new file, so the consent is what lets the
        // save write.
        readOnly = std::make_unique<testsupport::ReadOnlyFolder>("locked.scr", "the old bytes");
        TOMEWICK_REQUIRE_MOUNT(*readOnly);
        path = readOnly->filePath();
    } else {
        QVERIFY(testsupport::writeFile(path, "the old bytes"));
    }
    FileStamp stamp;
    QByteArray bytes;
    QVERIFY(readWholeFile(path, 100, bytes, nullptr, &stamp));
    SaveConsent consent;
    consent.writeInPlace = inPlace;
    {
        QFile other(path);
        QVERIFY(other.open(QIODevice::ReadOnly));
        // flock takes an exclusive lock on a read-only descriptor. It holds until other is closed
        // at the end of this block.
        QVERIFY(::flock(other.handle(), LOCK_EX) == 0);
        Diagnostic problem;
        QCOMPARE(saveGameFile(path, "new", stamp, consent, &problem), SaveStatus::Failed);
        QCOMPARE(problem.line,
            "Cannot save " + path + ": another program has kept it locked for more than 5 seconds");
        QCOMPARE(testsupport::readFile(path), QByteArray("the old bytes"));
    }
    // With other closed, the lock is gone and the same stamp and consent save.
    QCOMPARE(saveGameFile(path, "new", stamp, consent), SaveStatus::Saved);
    QCOMPARE(testsupport::readFile(path), QByteArray("new"));
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "test_wholefile.moc"
