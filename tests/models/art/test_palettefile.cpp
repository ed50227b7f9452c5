/*
 * Tests for reading and writing palette files: they drive arcanum::readPaletteBytes and
 * arcanum::PaletteFile's load and save, and compare palettes built by paletteOf and colour byte
 * for byte through bytesOf. Each check covers two channels: the line a call returns in a
 * Diagnostic, and the text it prints to stdout, which StdoutCapture collects. Data functions
 * supply rows that the test of the same name fetches. One temporary folder lives for the whole
 * test object, so every file written there needs its own name.
 */
#include "Mounts.h"
#include "PaletteFile.h"
#include "SpriteBytes.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WholeFile.h"

#include <QTemporaryDir>
#include <QTest>

using arcanum::Artfile;
using namespace testart;
using testsupport::StdoutCapture;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

} // namespace

// The folder member holds files written by several test functions and is removed when the test
// object goes away.
class TestPaletteFile : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    // QtTest calls init before every test function, so each one runs with unexpected warnings
    // counted as failures.
    void init() { testsupport::failOnUnexpectedWarnings(); }

    // A file shorter than a palette replaces only the entries it holds whole;
    // a longer one is read up to the end of the last entry. One that holds no
    // whole entry is refused, not taken for a palette loaded unchanged.
    void loadReplacesTheEntriesTheFileHolds_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("replaced");
        QTest::addRow("empty") << 0 << 0;
        QTest::addRow("three bytes") << 3 << 0;
        // Entries are four bytes wide, so 400 bytes hold 100 whole entries and the 401st byte
        // alone is not applied.
        QTest::addRow("400 bytes") << 400 << 100;
        QTest::addRow("401 bytes") << 401 << 100;
        // 1023 bytes give 255 whole entries; the last three bytes start entry 256 but do not
        // complete it.
        QTest::addRow("1023 bytes") << 1023 << 255;
        QTest::addRow("1024 bytes") << 1024 << 256;
        // The content is 1024 palette bytes followed by six filler bytes. Reading stops after
        // entry 256, so the filler never reaches the palette.
        QTest::addRow("1030 bytes") << 1030 << 256;
    }
    void loadReplacesTheEntriesTheFileHolds()
    {
        QFETCH(int, length);
        QFETCH(int, replaced);
        // Palette 1 followed by bytes that must not be taken for entries.
        const QByteArray content = (bytesOf(paletteOf(1)) + QByteArray(16, '\xEE')).left(length);
        // Expected is palette 0 with only its first `replaced` entries set to colour(1, i).
        Artfile::Palette expected = paletteOf(0);
        for (int i = 0; i < replaced; ++i)
            expected[std::size_t(i)] = colour(1, i);

        Artfile::Palette palette = paletteOf(0);
        // readPaletteBytes changes the palette in place and returns how many entries it replaced.
        QCOMPARE(arcanum::readPaletteBytes(content, palette), std::size_t(replaced));
        QCOMPARE(bytesOf(palette), bytesOf(expected));

        // Naming the file by its length keeps each row's file apart in the shared folder.
        const QString path = folder.filePath(QString::number(length) + ".vxp");
        QVERIFY(writeFile(path, content));
        // This reset is needed because readPaletteBytes already changed the palette. Without it, a
        // load that did nothing would still match expected.
        palette = paletteOf(0);
        StdoutCapture out;
        arcanum::Diagnostic error;
        // Load succeeds only when at least one entry is replaced. The empty and three-byte rows
        // fail and report the refusal.
        QCOMPARE(arcanum::PaletteFile().load(path, palette, &error), replaced > 0);
        QCOMPARE(bytesOf(palette), bytesOf(expected));
        const QString refusal
            = replaced > 0 ? QString() : "Cannot load " + path + ": it holds no palette entry";
        QCOMPARE(error.line, refusal);
        // A refusal is printed as the Diagnostic line plus a newline; a successful load prints
        // nothing.
        QCOMPARE(out.text(), replaced > 0 ? QString() : refusal + "\n");
    }

    void saveWritesEveryEntryAndLoadsBack()
    {
        const QString path = folder.filePath("round.vxp");
        arcanum::PaletteFile file;
        QCOMPARE(file.save(path, paletteOf(2)), arcanum::SaveStatus::Saved);
        const QByteArray written = readFile(path);
        // 256 entries of four bytes each make 1024 bytes.
        QCOMPARE(written.size(), 1024);
        QCOMPARE(word(written, 37), colour(2, 37));
        Artfile::Palette palette = paletteOf(0);
        QVERIFY(arcanum::PaletteFile().load(path, palette));
        QCOMPARE(palette, paletteOf(2));
    }

    // The file read, or first written, is watched: a save over it after
    // another program changed it is held back until the user consents; a
    // save elsewhere writes without a question and leaves that file watched.
    void changeOnDiskIsHeldBack_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addRow("file read") << true;
        QTest::addRow("file first written") << false;
    }
    void changeOnDiskIsHeldBack()
    {
        QFETCH(bool, loaded);
        const QString path = folder.filePath(QTest::currentDataTag() + QString(".vxp"));
        arcanum::PaletteFile file;
        Artfile::Palette palette = paletteOf(1);
        if (loaded) {
            QVERIFY(writeFile(path, bytesOf(paletteOf(1))));
            QVERIFY(file.load(path, palette));
        } else {
            QCOMPARE(file.save(path, palette), arcanum::SaveStatus::Saved);
        }
        QCOMPARE(file.fileName(), path);
        // A save to another path writes that file but leaves the watched name at the first file.
        QCOMPARE(file.save(folder.filePath("elsewhere.vxp"), paletteOf(2)), arcanum::SaveStatus::Saved);
        QCOMPARE(file.fileName(), path);

        const QByteArray theirs = bytesOf(paletteOf(3));
        // Writing palette 3 over the watched file plays the part of another program changing it.
        QVERIFY(writeFile(path, theirs));
        StdoutCapture out;
        arcanum::Diagnostic error;
        // ChangedOnDisk writes nothing and prints nothing. It only fills the Diagnostic so the
        // caller can ask the user.
        QCOMPARE(file.save(path, paletteOf(2), {}, &error), arcanum::SaveStatus::ChangedOnDisk);
        QCOMPARE(error.line, "Cannot save " + path + ": it changed on disk since it was opened");
        QCOMPARE(out.text(), QString()); // a question for the caller, not a failure
        QCOMPARE(readFile(path), theirs);
        arcanum::SaveConsent overwrite;
        overwrite.overwriteChanged = true;
        // With overwriteChanged set, the same save goes through and replaces the other program's
        // bytes.
        QCOMPARE(file.save(path, paletteOf(2), overwrite), arcanum::SaveStatus::Saved);
        QCOMPARE(readFile(path), bytesOf(paletteOf(2)));
        // After the consented save, its own content is what is watched, so a plain save succeeds
        // without asking again.
        QCOMPARE(file.save(path, paletteOf(0)), arcanum::SaveStatus::Saved);
    }

    // Whatever is not a readable palette file is refused with one line before
    // it is read, and the palette stays.
    void refusedFileKeepsPalette_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("printed");
        QTest::addRow("missing") << "missing"
                                 << "Cannot open %1: No such file or directory";
        QTest::addRow("folder") << "folder"
                                << "Cannot read %1: it is a folder";
        QTest::addRow("FIFO without a writer") << "fifo"
                                               << "Cannot read %1: it is a FIFO";
        QTest::addRow("larger than any palette file")
            << "oversized"
            << "Cannot read %1: 16777217 bytes is more than this kind of file can hold";
    }
    void refusedFileKeepsPalette()
    {
        QFETCH(QString, kind);
        QFETCH(QString, printed);
        // Each row gets a fresh folder, so the folder and FIFO it creates stay out of the shared
        // one.
        QTemporaryDir dir;
        const QString path = kind == "missing" ? dir.filePath("x.vxp")
                                               : notAFile(dir.path(), kind, arcanum::MAX_PALETTE_FILE_SIZE);
        // An empty path means notAFile could not create the requested kind.
        QVERIFY(!path.isEmpty());
        Artfile::Palette palette = paletteOf(0);
        StdoutCapture out;
        arcanum::Diagnostic error;
        QVERIFY(!arcanum::PaletteFile().load(path, palette, &error));
        // A refusal prints exactly one line, and it must be the same as the returned Diagnostic
        // line.
        QCOMPARE(out.text().count('\n'), 1);
        QVERIFY2(out.text().startsWith(printed.arg(path)), qPrintable(out.text()));
        QCOMPARE(error.line + "\n", out.text());
        // A refused file leaves the palette as it was before the load.
        QCOMPARE(palette, paletteOf(0));
    }

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<QString>("where");
        for (const char* where : { "below a regular file", "read-only folder", "full disk" })
            QTest::addRow("%s", where) << QString::fromLatin1(where);
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(QString, where);
        const QByteArray old = bytesOf(paletteOf(3));
        // The read-only mount is created only for its row, so it sits behind a pointer.
        std::unique_ptr<testsupport::ReadOnlyFolder> mounted;
        testsupport::SmallFilesystem disk;
        QString path;
        QString oldFile;
        QString reason;
        if (where == "read-only folder") {
            mounted = std::make_unique<testsupport::ReadOnlyFolder>("kept.vxp", old);
            TOMEWICK_REQUIRE_MOUNT(*mounted);
            path = oldFile = mounted->filePath();
            reason = "Cannot save " + path + ": the folder " + mounted->folder() + " does not take new files";
        } else if (where == "full disk") {
            TOMEWICK_REQUIRE_MOUNT(disk);
            path = oldFile = disk.filePath("kept.vxp");
            QVERIFY(writeFile(oldFile, old));
            QVERIFY(disk.fill());
            reason = "Cannot save " + path + ": No space left on device";
        } else {
            oldFile = folder.filePath("plain");
            QVERIFY(writeFile(oldFile, old));
            // A path below a regular file cannot be created. Only the prefix of the reason is
            // fixed, because the system's message follows it.
            path = oldFile + "/kept.vxp";
            reason = "Cannot save " + path + ": ";
        }
        // The folder that takes no new file leaves a question for the caller
        // (whether to write in place), printed by no one here.
        const bool question = where == "read-only folder";
        StdoutCapture out;
        arcanum::Diagnostic error;
        QCOMPARE(arcanum::PaletteFile().save(path, paletteOf(1), {}, &error),
            question ? arcanum::SaveStatus::FolderTakesNoNewFiles : arcanum::SaveStatus::Failed);
        QVERIFY2(error.line.startsWith(reason), qPrintable(error.line));
        // Failures are printed; the read-only-folder question is left unprinted for the caller.
        QCOMPARE(out.text(), question ? QString() : error.line + "\n");
        // No failed save may change the file that was already there.
        QCOMPARE(readFile(oldFile), old);
    }
};

// This builds main without a GUI application. The moc include after it supplies the Q_OBJECT code
// for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPaletteFile)
#include "test_palettefile.moc"
