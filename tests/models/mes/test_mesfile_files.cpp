/*
 * Tests how the message-file model reads from and writes to disk, driving each case through
 * Mesfile or DialogueFile with an explicit codec and checking the return value, the one-line
 * Diagnostic text and the bytes left on disk. Before every slot, init calls
 * testsupport::failOnUnexpectedWarnings, so each expected warning is announced with
 * QTest::ignoreMessage before the call that emits it. Data-driven slots pair a _data function that
 * fills columns with a slot that fetches them. guessEncoding is checked on its own and then picks
 * the codec for every file in the round-trip test.
 */
#include "DialogueFile.h"
#include "EncodingGuess.h"
#include "MesFixtures.h"
#include "Mesfile.h"
#include "Mounts.h"
#include "RealData.h"
#include "TextEncoding.h"
#include "Warnings.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include <csignal>
#include <memory>
#include <new>
#include <sys/resource.h>

using arcanum::DialogueFile;
using arcanum::Mesfile;

using namespace mesfixtures;

namespace {

// A code page that runs out of memory in every conversion, as any does with
// a file too large for the machine.
class ExhaustingCodec : public QTextCodec {
public:
    QByteArray name() const override { return "x-tomewick-exhausting"; }
    int mibEnum() const override { return 3999; }

protected:
    // Both directions throw, so a load meets the failure while decoding and a save meets it while
    // encoding; memoryRunningOutIsOneFailure expects the text of std::bad_alloc::what() in both
    // messages.
    QString convertToUnicode(const char*, int, ConverterState*) const override { throw std::bad_alloc(); }
    QByteArray convertFromUnicode(const QChar*, int, ConverterState*) const override
    {
        throw std::bad_alloc();
    }
};

// Codecs belong to the toolkit once made.
QTextCodec* exhausting()
{
    // A function-local static, so the instance is made on first use and every later call returns
    // that same one.
    static QTextCodec* const codec = new ExhaustingCodec;
    return codec;
}

} // namespace

// Message files read from and written to disk: what is refused, what a failed
// save leaves, and what each text encoding reads and writes.
class TestMesfileFiles : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so the warning check covers every case.
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void refusesMissingEmptyAndUnreadableFiles();
    void refusesWhatIsNotAFile_data();
    void refusesWhatIsNotAFile();
    void warnsAboutOtherEndingsButLoads();
    void failedSaveLeavesOldFile();
    void saveToDirectoryFails();
    void saveUnderARegularFileFails_data();
    void saveUnderARegularFileFails();
    void saveOnFullDiskKeepsOldBytes_data();
    void saveOnFullDiskKeepsOldBytes();
    void fileNotReadExactlyIsNotSaved_data();
    void fileNotReadExactlyIsNotSaved();
    void saveAsksBeforeReplacingAChangedFile_data();
    void saveAsksBeforeReplacingAChangedFile();
    void memoryRunningOutIsOneFailure();
    void rightEncodingChangesOnlyTheEditedLine();
    void unwritableCharacterNamedWithItsLine_data();
    void unwritableCharacterNamedWithItsLine();
    void guessesTheFilesEncoding_data();
    void guessesTheFilesEncoding();
    void fileRoundTrip_data();
    void fileRoundTrip();
};

void TestMesfileFiles::refusesMissingEmptyAndUnreadableFiles()
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.mes");
    QVERIFY(writeFile(good, "{1}{a}\r\n"));
    Mesfile model(good);
    QVERIFY(model.load(codec("UTF-8")));
    // The file is removed after a good load, so the next load on this same model finds nothing on
    // disk.
    QVERIFY(QFile::remove(good));

    // A model that loaded once stays loaded after a failed load, but empty.
    QTest::ignoreMessage(QtWarningMsg, "File doesn't exist.");
    QVERIFY(!model.load(codec("UTF-8")));
    // isLoaded stays true while the entry count drops to 0: a failed reload empties the model but
    // does not unload it.
    QVERIFY(model.isLoaded());
    QCOMPARE(model.getEntryCount(), 0);

    const QString empty = dir.filePath("empty.mes");
    QVERIFY(writeFile(empty, ""));
    Mesfile emptyModel(empty);
    // Without a Diagnostic pointer an empty file is refused with no warning, as no ignoreMessage
    // is announced here.
    QVERIFY(!emptyModel.load(codec("UTF-8"))); // silently
    QVERIFY(!emptyModel.isLoaded());

    arcanum::Diagnostic error;
    // With a Diagnostic the reason is filled in, and still no warning may be emitted, since none
    // is announced and init makes unexpected warnings fail.
    QVERIFY(!emptyModel.load(codec("UTF-8"), &error));
    QCOMPARE(error.line, "Cannot read " + empty + ": the file is empty");
}

void TestMesfileFiles::refusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    // Static, so the folder, FIFO and sparse file outlive this function and still exist when the
    // rows run; a local directory would be deleted on return.
    static QTemporaryDir dir;
    const QString folder = dir.filePath("folder.mes");
    QDir().mkdir(folder);
    const QString fifo = dir.filePath("fifo.mes");
    testsupport::makeFifo(fifo);
    const QString sparse = dir.filePath("sparse.mes");
    // 1 << 30 is 1073741824 bytes, the figure the row's reason begins with; a sparse file reports
    // that size while using little disk space. qFatal ends the whole run.
    if (!testsupport::makeSparseFile(sparse, qint64(1) << 30))
        qFatal("cannot make a sparse file");
    QTest::newRow("folder") << folder << "it is a folder";
    QTest::newRow("FIFO, without waiting for a writer") << fifo << "it is a FIFO";
    QTest::newRow("1 GiB sparse file") << sparse << "1073741824 bytes is more than";
    // Reading /dev/zero never reaches an end, so it has to be refused before any read.
    QTest::newRow("endless device") << "/dev/zero"
                                    << "it is a device";
}

void TestMesfileFiles::refusesWhatIsNotAFile()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    // Every path is checked with both the plain model and the dialogue model, which must refuse it
    // the same way.
    for (bool dialogue : { false, true }) {
        const std::unique_ptr<Mesfile> model(dialogue ? new DialogueFile(path) : new Mesfile(path));
        // Anchored only at the start, so the escaped reason only has to be a prefix; "1073741824
        // bytes is more than" matches whatever limit follows it.
        const QString line
            = "^Cannot read " + QRegularExpression::escape(path) + ": " + QRegularExpression::escape(reason);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(line));
        arcanum::Diagnostic error;
        QVERIFY(!model->load(codec("UTF-8"), &error));
        QVERIFY2(QRegularExpression(line).match(error.line).hasMatch(), qPrintable(error.line));
        // The whole reason has to fit on one line of the Diagnostic.
        QVERIFY(!error.line.contains('\n'));
        QCOMPARE(model->getEntryCount(), 0);
        QVERIFY(!model->isLoaded());
    }
}

void TestMesfileFiles::warnsAboutOtherEndingsButLoads()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("messages.txt");
    QVERIFY(writeFile(path, "{1}{a}\r\n"));
    Mesfile model(path);
    // A name without .mes or .dlg costs only a warning; the load itself goes ahead and finds the
    // entry.
    QTest::ignoreMessage(QtWarningMsg, "Mesfile::load(): WARNING: filename doesn'tend with .mes or .dlg\n");
    QVERIFY(model.load(codec("UTF-8")));
    QCOMPARE(model.getEntryCount(), 1);
}

void TestMesfileFiles::failedSaveLeavesOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mes");
    const QByteArray old = "{1}{old text}\r\n";
    QVERIFY(writeFile(path, old));

    Mesfile model;
    // The 64 KiB item makes the encoded file far larger than the 4096-byte limit set below, so the
    // write stops part way.
    QVERIFY(model.read("{1}{" + QByteArray(64 * 1024, 'x') + "}\r\n", codec("UTF-8")));

    // A file-size limit makes the write fail part way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit limited = saved;
    // Only the soft limit is lowered, so the saved limits can be put back.
    limited.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot save .*old\\.mes: "));
    const bool written = model.save(path, codec("UTF-8"));
    // Restored before any check, so a failing QVERIFY cannot leave the limit in place for later
    // tests.
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(!written);
    QCOMPARE(readFile(path), old);
    // Besides keeping the old bytes, the failed save must leave no other file in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "old.mes" });
}

void TestMesfileFiles::saveToDirectoryFails()
{
    QTemporaryDir dir;
    Mesfile model;
    QVERIFY(model.read("{1}{a}\r\n", codec("UTF-8")));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Cannot save " + QRegularExpression::escape(dir.path())));
    QVERIFY(!model.save(dir.path(), codec("UTF-8")));
    // The directory the save was pointed at is still a directory afterwards.
    QVERIFY(QFileInfo(dir.path()).isDir());
}

void TestMesfileFiles::saveUnderARegularFileFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("message file") << "a.mes";
    QTest::newRow("old-style dialogue table") << "a.dlg";
}

void TestMesfileFiles::saveUnderARegularFileFails()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain");
    QVERIFY(writeFile(plain, "not a folder"));
    // The parent of this path is a regular file, so nothing can be created under it.
    const QString path = plain + "/" + name;
    const std::unique_ptr<Mesfile> model(Mesfile::getInstance(path));
    // One key and six item groups, the shape a dialogue table has, so the same text reads in both
    // rows.
    QVERIFY(model->read("{1}{a}{}{}{}{}{}\r\n", codec("UTF-8")));
    arcanum::Diagnostic error;
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Cannot save " + QRegularExpression::escape(path) + ": "));
    QVERIFY(!model->save(path, codec("UTF-8"), &error));
    QVERIFY2(error.line.startsWith("Cannot save " + path + ": "), qPrintable(error.line));
    // The regular file standing in the path is left as it was.
    QCOMPARE(readFile(plain), QByteArray("not a folder"));
}

void TestMesfileFiles::saveOnFullDiskKeepsOldBytes_data()
{
    // The same two file names, message and dialogue, are reused here.
    saveUnderARegularFileFails_data();
}

void TestMesfileFiles::saveOnFullDiskKeepsOldBytes()
{
    QFETCH(QString, name);
    testsupport::SmallFilesystem disk;
    TOMEWICK_REQUIRE_MOUNT(disk);
    const QString path = disk.filePath(name);
    const QByteArray old = "{1}{old}{}{}{}{}{}\r\n";
    QVERIFY(writeFile(path, old));
    const std::unique_ptr<Mesfile> model(Mesfile::getInstance(path));
    QVERIFY(model->load(codec("UTF-8")));
    // Under 16 KB, the size at which a full disk used to leave an empty file.
    model->entries[0]->setItemAt(0, QString(8000, 'x'));
    QVERIFY(disk.fill());

    arcanum::Diagnostic error;
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Cannot save " + QRegularExpression::escape(path)));
    QVERIFY(!model->save(path, codec("UTF-8"), &error));
    QVERIFY2(error.line.startsWith("Cannot save " + path + ": "), qPrintable(error.line));
    QCOMPARE(readFile(path), old);
    // A failed save keeps the edit in memory, so the user can still save it elsewhere.
    QCOMPARE(model->entries[0]->getItemAt(0), QString(8000, 'x'));
}

void TestMesfileFiles::fileNotReadExactlyIsNotSaved_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("codecName");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("likely");
    QTest::addColumn<QString>("shown");

    // Columns: the file's bytes, the codec it is loaded with, the expected encoding problem, the
    // encoding the model suggests, and the expected first item of the last entry.
    QTest::newRow("Windows-1252 read as UTF-8")
        << QByteArray("{1}{plain}\r\n{2}{Caf\xE9}\r\n") << "UTF-8"
        << "line 2: byte 0xE9 cannot be read as UTF-8"
        << "windows-1252" << QString("Caf") + QChar::ReplacementCharacter;
    QTest::newRow("cut in a character") << QByteArray("{1}{\xC3\xA9}\r\n{2}{x}\xC3") << "UTF-8"
                                        << "line 2: byte 0xC3 cannot be read as UTF-8"
                                        << "windows-1252" << QString("x");
    // The length is given because the bytes contain NULs, which would otherwise end the literal at
    // the first zero.
    QTest::newRow("UTF-16 mark, UTF-8 chosen")
        << QByteArray("\xFF\xFE{\0001\0}\0{\0\xE9\0}\0\r\0\n\0", 18) << "UTF-8"
        << "line 1: the file begins with the byte-order mark of UTF-16LE, not UTF-8"
        << "UTF-16LE" << QString::fromUtf8("é");
    QTest::newRow("UTF-8 mark, windows-1252 chosen")
        << QByteArray("\xEF\xBB\xBF{1}{\xC3\xA9}\r\n") << "windows-1252"
        << "line 1: the file begins with the byte-order mark of UTF-8, "
           "not windows-1252"
        << "UTF-8" << QString::fromUtf8("é");
    // Every byte comes back, but the letters do not.
    QTest::newRow("UTF-8 read as windows-1252")
        << QByteArray("{1}{plain}\r\n{2}{Let\xE2\x80\x99s}\r\n") << "windows-1252"
        << QString::fromUtf8(
               "line 2: the bytes E2 80 99 are UTF-8 for '’', which windows-1252 reads as 'â€™'")
        << "UTF-8" << QString::fromUtf8("Letâ€™s");
    QTest::newRow("UTF-8 read as windows-1251")
        << QByteArray("{1}{\xD0\x9F\xD1\x80\xD0\xB8}\r\n") << "windows-1251"
        << QString::fromUtf8("line 1: the bytes D0 9F are UTF-8 for 'П', which windows-1251 reads as 'Рџ'")
        << "UTF-8" << QString::fromUtf8("РџСЂРё");
}

void TestMesfileFiles::fileNotReadExactlyIsNotSaved()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, codecName);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath("other.mes");
    QVERIFY(writeFile(path, input));
    Mesfile model(path);
    // A load in the wrong encoding still succeeds; the mismatch is recorded as the problem and the
    // likely encoding, not as a failed load.
    QVERIFY(model.load(codec(codecName.toLatin1())));
    QCOMPARE(model.getEncodingProblem(), problem);
    QTEST(model.getLikelyEncoding(), "likely");
    QTEST(model.entries.back()->getItemAt(0), "shown");

    // Nothing is written, edited or not: the replacement characters would
    // change bytes nobody touched.
    model.entries[0]->setItemAt(0, "edited");
    arcanum::Diagnostic error;
    const QString expected = "Cannot save " + path + ": the file was not read exactly (" + problem
        + "); saving it would change what nobody edited";
    QTest::ignoreMessage(QtWarningMsg, qPrintable(expected));
    QVERIFY(!model.save(path, codec(codecName.toLatin1()), &error));
    QCOMPARE(error.line, expected);
    // The refused save leaves the file's bytes exactly as they were first written.
    QCOMPARE(readFile(path), input);
}

void TestMesfileFiles::saveAsksBeforeReplacingAChangedFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("message file") << "a.mes" << QByteArray("{1}{a}\r\n");
    QTest::newRow("old-style dialogue table") << "a.dlg" << QByteArray("{1}{a}{}{}{}{}{}\r\n");
}

// The model's own file is not replaced once another program changed it,
// without consent; a copy saved elsewhere leaves that as it is.
void TestMesfileFiles::saveAsksBeforeReplacingAChangedFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, bytes));
    const std::unique_ptr<Mesfile> model(Mesfile::getInstance(path));
    QVERIFY(model->load(codec("UTF-8")));
    model->entries[0]->setItemAt(0, "b");
    // Rewriting the file after the load stands for another program changing it behind the model.
    const QByteArray theirs = QByteArray(bytes).replace("{a}", "{theirs}");
    QVERIFY(writeFile(path, theirs));

    using arcanum::SaveStatus;
    arcanum::Diagnostic error;
    // With default options the save reports ChangedOnDisk and writes nothing, as the next check on
    // the file's bytes shows.
    QCOMPARE(model->save(path, codec("UTF-8"), {}, &error), SaveStatus::ChangedOnDisk);
    QCOMPARE(readFile(path), theirs);
    // The shorter overload signals the same refusal as a false result.
    QVERIFY(!model->save(path, codec("UTF-8")));
    const QString copy = dir.filePath("copy." + QFileInfo(name).suffix());
    // Saving a copy to another path succeeds and leaves the model's own filename unchanged, so the
    // following save to the own path is still refused.
    QCOMPARE(model->save(copy, codec("UTF-8"), {}, &error), SaveStatus::Saved);
    QCOMPARE(model->getFilename(), path);
    QCOMPARE(model->save(path, codec("UTF-8"), {}, &error), SaveStatus::ChangedOnDisk);

    const QByteArray ours = QByteArray(bytes).replace("{a}", "{b}");
    // With options { true, false } the changed file is replaced by the model's text.
    QCOMPARE(model->save(path, codec("UTF-8"), { true, false }, &error), SaveStatus::Saved);
    QCOMPARE(readFile(path), ours);
    // The file is the model's own again.
    QCOMPARE(model->save(path, codec("UTF-8"), {}, &error), SaveStatus::Saved);
    // A file that vanished is simply written.
    QVERIFY(QFile::remove(path));
    QCOMPARE(model->save(path, codec("UTF-8"), {}, &error), SaveStatus::Saved);
    QCOMPARE(readFile(path), ours);
}

// Memory running out while a file is decoded or encoded ends the load or
// the save as a failure told in one line, and the program goes on.
void TestMesfileFiles::memoryRunningOutIsOneFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("large.mes");
    QVERIFY(writeFile(path, "{1}{a}\r\n"));
    Mesfile model(path);
    // The expected text is built from std::bad_alloc::what(), so it matches whatever message the
    // standard library gives.
    const QString outOfMemory = QString::fromLocal8Bit(std::bad_alloc().what());
    arcanum::Diagnostic said;
    const QString unread = "Cannot read " + path + ": " + outOfMemory;
    QTest::ignoreMessage(QtWarningMsg, qPrintable(unread));
    // The exhausting codec fails the load while it decodes, and the entry count is 0 afterwards.
    QVERIFY(!model.load(exhausting(), &said));
    QCOMPARE(said.line, unread);
    QCOMPARE(model.getEntryCount(), 0);

    // A normal reload gives the model entries again before the failing save.
    QVERIFY(model.load(codec("UTF-8")));
    // A failed save carries the prefix "In Mesfile::save(): ", unlike the "Cannot read <path>: "
    // of a failed load.
    const QString unsaved = "In Mesfile::save(): " + outOfMemory;
    QTest::ignoreMessage(QtWarningMsg, qPrintable(unsaved));
    QVERIFY(!model.save(path, exhausting(), &said));
    QCOMPARE(said.line, unsaved);
    // The codec throws before anything is written, so the file keeps its original bytes.
    QCOMPARE(readFile(path), QByteArray("{1}{a}\r\n"));
}

void TestMesfileFiles::rightEncodingChangesOnlyTheEditedLine()
{
    // Besides the entries, the input holds a comment line, bytes after a closing brace and a
    // trailing comment; after one edit, the expected output is the input with only entry 2's
    // braces replaced, so nothing else is re-encoded.
    const QByteArray input("// Stra\xDF"
                           "e\r\n{1}{Caf\xE9 \x80 5}\r\n{2}{\xFC"
                           "ber}  // \xA0x\r\n{3}{\x93quoted\x94}\r\n");
    Mesfile model;
    QVERIFY(model.read(input, codec("windows-1252")));
    // An empty problem means every byte read exactly in windows-1252.
    QCOMPARE(model.getEncodingProblem(), QString());
    QCOMPARE(model.entries[0]->getItemAt(0), QString::fromUtf8("Café € 5"));
    model.entries[1]->setItemAt(0, QString::fromUtf8("Übermorgen"));
    QByteArray expected = input;
    expected.replace("{2}{\xFC"
                     "ber}",
        "{2}{\xDC"
        "bermorgen}");
    QCOMPARE(encoded(model, codec("windows-1252")), expected);
}

void TestMesfileFiles::unwritableCharacterNamedWithItsLine_data()
{
    QTest::addColumn<QString>("codecName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    QTest::newRow("Greek in windows-1252")
        << "windows-1252" << QString::fromUtf8("x Ω y")
        << QString::fromUtf8("line 3: 'Ω' U+03A9 cannot be written in windows-1252");
    QTest::newRow("euro in Latin-1") << "ISO-8859-1" << QString::fromUtf8("5 €")
                                     << QString::fromUtf8(
                                            "line 3: '€' U+20AC cannot be written in ISO-8859-1");
    // The text holds '%', yet the message must still name only the unwritable character.
    QTest::newRow("percent sign kept")
        << "windows-1252" << QString::fromUtf8("100% ✓")
        << QString::fromUtf8("line 3: '✓' U+2713 cannot be written in windows-1252");
    // A lone surrogate has no character to show, so the message gives only its code point.
    QTest::newRow("lone surrogate in UTF-8") << "UTF-8" << QString("a") + QChar(0xD800) + "b"
                                             << "line 3: U+D800 cannot be written in UTF-8";
}

void TestMesfileFiles::unwritableCharacterNamedWithItsLine()
{
    QFETCH(QString, codecName);
    QFETCH(QString, typed);
    Mesfile model;
    QVERIFY(model.read("// head\r\n{1}{a}\r\n{2}{b}\r\n", codec(codecName.toLatin1())));
    model.entries[1]->setItemAt(0, typed);
    QByteArray bytes = "untouched";
    QString problem;
    // encode reports failure through its result and the problem string, and leaves bytes empty
    // instead of keeping "untouched".
    QVERIFY(!model.encode(codec(codecName.toLatin1()), bytes, &problem));
    QTEST(problem, "problem");
    QVERIFY(bytes.isEmpty());
}

void TestMesfileFiles::guessesTheFilesEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("likely");
    QTest::newRow("UTF-8") << QByteArray("{1}{Caf\xC3\xA9}\r\n") << QByteArray("UTF-8");
    // Only the four bytes of the mark and the first character are given; they are enough for the
    // guess.
    QTest::newRow("UTF-16 mark") << QByteArray("\xFF\xFE{\0", 4) << QByteArray("UTF-16LE");
    QTest::newRow("German") << QByteArray("{1}{Gr\xF6\xDF"
                                          "e und \xDC"
                                          "bermut}\r\n")
                            << QByteArray("windows-1252");
    QTest::newRow("French") << QByteArray("{1}{\xC9l\xE8ve \xE0 l'\xE9"
                                          "cole, \xAB"
                                          "ma\xEEtre\xBB}\r\n")
                            << QByteArray("windows-1252");
    QTest::newRow("Spanish") << QByteArray("{1}{\xBFQu\xE9 pasa, se\xF1or? \xA1"
                                           "Ad\xF3nde!}\r\n")
                             << QByteArray("windows-1252");
    QTest::newRow("Russian") << QByteArray(
        "{1}{\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 \xE8 \xE4\xF0\xF3\xE7\xFC\xFF}\r\n")
                             << QByteArray("windows-1251");
    QTest::newRow("Polish") << QByteArray("{1}{Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1}\r\n")
                            << QByteArray("windows-1250");
}

void TestMesfileFiles::guessesTheFilesEncoding()
{
    QFETCH(QByteArray, bytes);
    // guessEncoding returns a codec name as a QByteArray, compared with the "likely" column.
    QTEST(arcanum::guessEncoding(bytes), "likely");
}

void TestMesfileFiles::fileRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<bool>("asMessages");
    // Shapes of the files of mods, each in a file of that name.
    QList<std::pair<QString, QByteArray>> files {
        { "zero_padded.mes",
            "// names\n{0001}{Sword}\n{0002}{Shield}  // round\n{ 0010 }{Helm}\n{-007}{Boots}\n{x}{kept}\n" },
        { "blank_padded.dlg",
            "{  1 }{Hello.}{Hello, lady.}{}{}{}{}\n\t{ 2}{B:}{}{ 1}{}{  1 }{}Barter\n{3 }{a}{}{}{}{}\n" },
        { "windows-1252.mes", "{1}{Caf\xE9}\n{02}{Na\xEFve}\n" },
    };
    const QStringList real
        = testsupport::realDataFiles("mes", "*.mes") + testsupport::realDataFiles("dlg", "*.dlg");
    // A row with an empty name stands for missing real data; fileRoundTrip hands it to
    // TOMEWICK_REQUIRE_REAL_DATA.
    if (real.isEmpty())
        QTest::newRow("no real data") << QString() << QByteArray() << false << false;
    // The message files of the sample game directory go the same way (other
    // files there belong to other editors and may use other encodings).
    QStringList paths = real;
    const QDir sample(TOMEWICK_SAMPLE_DIR "/data");
    // Only files matching sample_*.mes or old_table.dlg are taken from these folders.
    for (const char* group : { "mes", "rules", "semes", "oemes", "dlg" }) {
        const QDir folder(sample.filePath(group));
        for (const QString& name : folder.entryList({ "sample_*.mes", "old_table.dlg" }, QDir::Files))
            paths << folder.absoluteFilePath(name);
    }
    for (const QString& path : paths)
        files.append({ QFileInfo(path).fileName(), readFile(path) });
    for (const auto& [name, bytes] : files) {
        // Each file is tried as it is and with CR LF endings; a .dlg file is also read as a plain
        // message file, which gives 1 item group instead of 6.
        for (bool crlf : { false, true }) {
            QTest::addRow("%s %s", qPrintable(name), crlf ? "CR LF" : "as is")
                << name << bytes << crlf << false;
            if (name.endsWith(".dlg"))
                QTest::addRow("%s %s as messages", qPrintable(name), crlf ? "CR LF" : "as is")
                    << name << bytes << crlf << true;
        }
    }
}

// Any file, read in the encoding its bytes suggest and saved unedited in it,
// comes back as the format says: its entries are those the format finds,
// each parsed or kept as the format has it, and the bytes are the file's
// with the format's own normalisations.
void TestMesfileFiles::fileRoundTrip()
{
    QFETCH(QString, name);
    if (name.isEmpty())
        TOMEWICK_REQUIRE_REAL_DATA();
    QFETCH(QByteArray, bytes);
    QFETCH(bool, crlf);
    QFETCH(bool, asMessages);

    const QByteArray input = crlf ? testsupport::toCrLf(bytes) : bytes;
    QTemporaryDir dir;
    const QString copy = dir.filePath(name);
    QVERIFY(writeFile(copy, input));

    // codecForName returns null for a name it does not know, so the QVERIFY below checks that the
    // guess names a real codec.
    QTextCodec* const likely = QTextCodec::codecForName(arcanum::guessEncoding(input));
    QVERIFY(likely);
    const std::unique_ptr<Mesfile> model(asMessages ? new Mesfile(copy) : Mesfile::getInstance(copy));
    QVERIFY(model->load(likely));
    QCOMPARE(model->getEncodingProblem(), QString());
    const int itemGroups = model->getItemCount();
    // A dialogue file read as a dialogue has six item groups; every other case has one.
    QCOMPARE(itemGroups, name.endsWith(".dlg") && !asMessages ? 6 : 1);
    QList<bool> parsed;
    for (const auto& entry : model->entries)
        parsed << entry->isValid();
    // Entry by entry, validity has to match what entriesThatParse finds in the same bytes for that
    // number of groups.
    QCOMPARE(parsed, entriesThatParse(input, itemGroups));

    const QString saved = dir.filePath("saved." + QFileInfo(name).suffix());
    // Saved unedited under another name, in the same codec the file was read with.
    QVERIFY(model->save(saved, likely));
    // savedForm gives the input with the format's normalisations, and the saved bytes have to
    // equal it.
    QCOMPARE(readFile(saved), savedForm(input, itemGroups));
}

QTEST_GUILESS_MAIN(TestMesfileFiles)
#include "test_mesfile_files.moc"
