// The .scr reader and writer on what the file system does to them: special
// and oversized files refused before they are read, and saves that meet a
// full disk or a folder that takes no new file leaving the old file whole.
#include "Mounts.h"
#include "ScrBytes.h"
#include "Script.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WholeFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using arcanum::Script;
using namespace scrbytes;

// Each slot is one test. The temporary folder is shared by all of them, so each test uses its own
// script number.
class TestScriptFile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void refusesWhatIsNotAScript_data();
    void refusesWhatIsNotAScript();
    void fullDiskKeepsTheOldFile();
    void readOnlyFolderIsWrittenInPlaceOnlyWithConsent();
};

void TestScriptFile::fullDiskKeepsTheOldFile()
{
    // Loads while the small filesystem still has room and only then fills it, so the load succeeds
    // and only the save meets the full disk.
    testsupport::SmallFilesystem disk;
    TOMEWICK_REQUIRE_MOUNT(disk);
    HeaderFields h;
    h.lineCount = 1;
    const QByteArray old = header(h) + busyLine(3, false);
    QVERIFY(writeFile(disk.filePath("00012.scr"), old));
    Script script;
    QVERIFY(script.load(disk.filePath("00012.scr")));
    // The added line makes the model's bytes differ from the file's, so comparing the file
    // afterwards shows whether the failed save left it whole.
    script.addAction(19);
    QVERIFY(disk.fill());

    arcanum::Diagnostic error;
    QVERIFY(!script.save(disk.filePath("00012.scr"), &error));
    // The reason carries the system's own "No space left on device" text, not a message of the
    // model's own.
    QVERIFY2(error.line.contains("No space left on device"), qPrintable(error.line));
    QCOMPARE(readFile(disk.filePath("00012.scr")), old);
}

// A save into a folder that takes no new file fails with a reason that names the folder and does
// not point to Save As. Only with SaveConsent::writeInPlace set does the save return Saved, and
// the file then holds exactly what toBytes() gives.
void TestScriptFile::readOnlyFolderIsWrittenInPlaceOnlyWithConsent()
{
    HeaderFields h;
    const QByteArray old = header(h);
    testsupport::ReadOnlyFolder folder("00013.scr", old);
    TOMEWICK_REQUIRE_MOUNT(folder);
    Script script;
    QVERIFY(script.load(folder.filePath()));
    script.addAction(19);
    arcanum::Diagnostic error;
    QVERIFY(!script.save(folder.filePath(), &error));
    QVERIFY2(error.line.contains(folder.folder()) && !error.line.contains("Save As"), qPrintable(error.line));
    QCOMPARE(readFile(folder.filePath()), old);
    arcanum::SaveConsent inPlace;
    inPlace.writeInPlace = true;
    QCOMPARE(script.save(folder.filePath(), inPlace, &error), arcanum::SaveStatus::Saved);
    QCOMPARE(readFile(folder.filePath()), script.toBytes());
}

void TestScriptFile::refusesWhatIsNotAScript_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    // The entries are made once, when the data function runs: a folder named like a script, a
    // FIFO, and a sparse file one byte past MAX_SCRIPT_FILE_SIZE, which uses little disk space
    // though its size is over the limit.
    QVERIFY(QDir(dir.path()).mkpath("00021.scr"));
    QVERIFY(testsupport::makeFifo(path("00022.scr")));
    QVERIFY(testsupport::makeSparseFile(path("00023.scr"), arcanum::MAX_SCRIPT_FILE_SIZE + 1));

    QTest::newRow("folder") << "00021.scr"
                            << "it is a folder";
    QTest::newRow("FIFO, without waiting for a writer") << "00022.scr"
                                                        << "it is a FIFO";
    QTest::newRow("sparse file over the limit") << "00023.scr"
                                                << "bytes is more than";
}

void TestScriptFile::refusesWhatIsNotAScript()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    Script script;
    // The model first holds a line, so finding lines and fileName empty afterwards shows that the
    // refused load cleared it.
    script.addAction(19);
    arcanum::Diagnostic said;
    QVERIFY(!script.load(path(name), &said));
    const QString error = said.line;
    QVERIFY2(
        error.startsWith("Cannot read " + path(name) + ": ") && error.contains(reason), qPrintable(error));
    // The reason must fit on one line, whatever the file system reports.
    QVERIFY(!error.contains('\n'));
    QVERIFY(script.lines.empty());
    QVERIFY(script.fileName.isEmpty());
}

QTEST_GUILESS_MAIN(TestScriptFile)
#include "test_script_file.moc"
