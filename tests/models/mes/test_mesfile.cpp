/*
 * Tests the message-file model and its dialogue subclass. Covered are how one entry's chunk splits
 * into index, item and comment and is written back, and how index numbers at the signed 32-bit
 * edges are taken. Also covered are how load and save carry bytes through a codec, where the
 * reader starts each chunk, and the dialogue entries' items, titles and tooltips. Most tests are
 * data driven: a _data slot fills named columns that the slot of the same name reads with QFETCH
 * and QTEST. roundTrip goes through a temporary file with load and save; the rest use read and the
 * fixtures' encoded helper in memory.
 */
#include "DialogueFile.h"
#include "MesFixtures.h"
#include "Mesfile.h"
#include "Warnings.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include <memory>

using arcanum::DialogueFile;
using arcanum::Mesfile;

using namespace mesfixtures;

// Entries parsed and written, as text and bytes in memory.
class TestMesfile : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. The warnings a test expects are announced with
    // QTest::ignoreMessage.
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void parsesEntry_data();
    void parsesEntry();
    void indexNumbersAtThe32BitEdges_data();
    void indexNumbersAtThe32BitEdges();
    void roundTrip_data();
    void roundTrip();
    void chunksStartAtBraceLines_data();
    void chunksStartAtBraceLines();
    void textsOutliveTheModel();
    void reportsEntriesKeptAsWritten();
    void editsReachTheWriter();
    void itemIndexBeyondFirstWarns();
    void columnTitles_data();
    void columnTitles();
    void getInstanceFollowsEnding_data();
    void getInstanceFollowsEnding();
    void parsesDialogueLine_data();
    void parsesDialogueLine();
    void dialogueTooltips_data();
    void dialogueTooltips();
    void dialogueItemWithBracesKeepsGroups();
};

// Each row gives one entry's chunk and what the entry then holds: whether it is valid, its error
// text, its index, its item, its comment, and the line getLine writes.
void TestMesfile::parsesEntry_data()
{
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");
    QTest::addColumn<unsigned>("index");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("line");

    const QString ok = "No error";
    // The blanks between the two groups are in no field, yet they survive in the line. The comment
    // is everything after the item group up to the final line end.
    QTest::newRow("text between and after groups") << "{100}  {Hello}  // greeting\n"
                                                   << true << ok << 100u << "Hello"
                                                   << "  // greeting"
                                                   << "{100}  {Hello}  // greeting\n";
    // Blanks inside the index group are accepted, and the line is written with the plain number
    // {7}.
    QTest::newRow("blanks inside the index") << "{ 7 }{x}\n"
                                             << true << ok << 7u << "x"
                                             << ""
                                             << "{7}{x}\n";
    QTest::newRow("leading zeros") << "{007}{x}\n"
                                   << true << ok << 7u << "x"
                                   << ""
                                   << "{7}{x}\n";
    // The index is unsigned, so -5 reads as unsigned(-5), 4294967291. The line still writes {-5}.
    QTest::newRow("negative number kept") << "{-5}{x}\n"
                                          << true << ok << unsigned(-5) << "x"
                                          << ""
                                          << "{-5}{x}\n";
    // 2147483648 does not fit a signed 32-bit number, so the entry is invalid and its index is 0.
    // The chunk is kept unchanged as its line.
    QTest::newRow("number beyond 32 bits") << "{2147483648}{x}\n"
                                           << false << "Index could not be parsed" << 0u << ""
                                           << ""
                                           << "{2147483648}{x}\n";
    // The toolkit's number conversion stops at a NUL; taking the digits
    // before it would write the index back without the rest of its group.
    QTest::newRow("NUL inside the index")
        << QString::fromLatin1("{10\0junk}{x}\n", 13) << false << "Index could not be parsed" << 0u << ""
        << "" << QString::fromLatin1("{10\0junk}{x}\n", 13);
    // The index still reads as 1 although the entry is invalid.
    QTest::newRow("no item group") << "{1}\n"
                                   << false << "no '{' for entry in line" << 1u << ""
                                   << ""
                                   << "{1}\n";
    QTest::newRow("text as number") << "{text}\n"
                                    << false << "Index could not be parsed" << 0u << ""
                                    << ""
                                    << "{text}\n";
    // The error names the position of the '{' in the chunk: '{1}{' puts it at index 3.
    QTest::newRow("unclosed item") << "{1}{unclosed\n"
                                   << false << "'{' at index 3 has no matching '}'" << 1u << ""
                                   << ""
                                   << "{1}{unclosed\n";
    QTest::newRow("no braces") << "plain\n"
                               << false << "Entry contains no '{' or '}'" << 0u << ""
                               << ""
                               << "plain\n";
    // Only the first group after the index is the item. A further group becomes part of the
    // comment.
    QTest::newRow("further group is comment") << "{1}{a}{b}\n"
                                              << true << ok << 1u << "a"
                                              << "{b}"
                                              << "{1}{a}{b}\n";
    QTest::newRow("item spanning lines") << "{1}{first line\nsecond line}\n"
                                         << true << ok << 1u << "first line\nsecond line"
                                         << ""
                                         << "{1}{first line\nsecond line}\n";
    // The remark on the next line belongs to the comment with the line end before it, but not with
    // the final one.
    QTest::newRow("remark line below") << "{1}{a}\n// note\n"
                                       << true << ok << 1u << "a"
                                       << "\n// note"
                                       << "{1}{a}\n// note\n";
    QTest::newRow("blank last line") << "{1}{a}\n\n"
                                     << true << ok << 1u << "a"
                                     << "\n"
                                     << "{1}{a}\n\n";
    // Text between the groups, a stray '}' included, is skipped when reading, and the line is kept
    // as it was.
    QTest::newRow("brace between groups") << "{1}x}{a}\n"
                                          << true << ok << 1u << "a"
                                          << ""
                                          << "{1}x}{a}\n";
    // The item ends at the first '}', so an opening brace inside it is part of the item.
    QTest::newRow("item may hold an opening brace") << "{1}{a{b}\n"
                                                    << true << ok << 1u << "a{b"
                                                    << ""
                                                    << "{1}{a{b}\n";
    // A chunk without a final line end gets one in its line.
    QTest::newRow("closing brace last") << "{1}{a}" << true << ok << 1u << "a"
                                        << ""
                                        << "{1}{a}\n";
}

void TestMesfile::parsesEntry()
{
    QFETCH(QString, chunk);
    const Mesfile::MesEntry entry(chunk);
    QTEST(entry.isValid(), "valid");
    QTEST(entry.getValidationError(), "error");
    QTEST(entry.getMesIndex(), "index");
    QTEST(entry.getComment(), "comment");
    QTEST(entry.getLine(), "line");
    QFETCH(bool, valid);
    // The item is checked only for valid rows; invalid rows carry an empty item column.
    if (valid)
        QTEST(entry.getItemAt(0), "item");
}

void TestMesfile::indexNumbersAtThe32BitEdges_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<unsigned>("index");

    // Nine digits take the quick path, ten the toolkit's conversion; a number
    // that is not signed 32-bit is kept as written, never wrapped round.
    QTest::newRow("999999999") << "999999999" << true << 999999999u;
    // Ten digits still within signed 32 bits: this takes the toolkit's conversion and is valid.
    QTest::newRow("1000000000") << "1000000000" << true << 1000000000u;
    QTest::newRow("2147483647") << "2147483647" << true << 2147483647u;
    QTest::newRow("2147483648") << "2147483648" << false << 0u;
    QTest::newRow("4294967295") << "4294967295" << false << 0u;
    // -1 is kept as its 32-bit pattern, 0xFFFFFFFF.
    QTest::newRow("-1") << "-1" << true << 0xFFFFFFFFu;
    // The lowest signed 32-bit value reads as 0x80000000; one below it, -2147483649, is invalid.
    QTest::newRow("-2147483648") << "-2147483648" << true << 0x80000000u;
    QTest::newRow("-2147483649") << "-2147483649" << false << 0u;
    QTest::newRow("0") << "0" << true << 0u;
}

void TestMesfile::indexNumbersAtThe32BitEdges()
{
    QFETCH(QString, number);
    const QString chunk = "{" + number + "}{x}\n";
    const Mesfile::MesEntry entry(chunk);
    QTEST(entry.isValid(), "valid");
    QTEST(entry.getMesIndex(), "index");
    // In every row the line is the chunk unchanged, because each valid number here is already
    // written in plain decimal.
    QCOMPARE(entry.getLine(), chunk);
}

// Each row gives a file's bytes, the codec name, and the bytes a save writes. An empty saved
// column means the save is identical to the input.
void TestMesfile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("codecName");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray same;
    QTest::newRow("CR LF kept") << QByteArray("{1}{a}\r\n{2}{b}\r\n") << "UTF-8" << same;
    QTest::newRow("LF, none after last")
        << QByteArray("{1}{a}\n{2}{b}") << "UTF-8" << QByteArray("{1}{a}\r\n{2}{b}\r\n");
    QTest::newRow("mixed line ends") << QByteArray("{1}{a}\r\n{2}{b}\n{3}{c}\r\n") << "UTF-8"
                                     << QByteArray("{1}{a}\r\n{2}{b}\r\n{3}{c}\r\n");
    QTest::newRow("none after last, CR LF")
        << QByteArray("{1}{a}\r\n{2}{b}") << "UTF-8" << QByteArray("{1}{a}\r\n{2}{b}\r\n");
    QTest::newRow("UTF-8 byte-order mark dropped") << QByteArray("\xEF\xBB\xBF{1}{\xC3\xA9t\xC3\xA9}\r\n")
                                                   << "UTF-8" << QByteArray("{1}{\xC3\xA9t\xC3\xA9}\r\n");
    // In a string literal "\0001" is a NUL followed by '1', because an octal escape takes at most
    // three digits. Dropping the two-byte mark FF FE takes the file from 18 bytes to 16.
    QTest::newRow("UTF-16 mark with UTF-16 chosen, written without it")
        << QByteArray("\xFF\xFE{\0001\0}\0{\0\xE9\0}\0\r\0\n\0", 18) << "UTF-16LE"
        << QByteArray("{\0001\0}\0{\0\xE9\0}\0\r\0\n\0", 16);
    QTest::newRow("Windows-1251") << QByteArray("{1}{\xCF\xF0\xE8\xE2\xE5\xF2}\r\n{2}{\xC0\xE1\xE2}\r\n")
                                  << "windows-1251" << same;
    QTest::newRow("Windows-1252") << QByteArray("{1}{Caf\xE9 \x80 \xFC}\r\n") << "windows-1252" << same;
    QTest::newRow("commentary, blank and remark lines")
        << QByteArray("// header\r\n\r\n{1}{a}  // c\r\n// note\r\n\r\n{2}{b}\r\n\r\n") << "UTF-8" << same;
    QTest::newRow("indented lines") << QByteArray("  {5}{x}\n\t// r\n \t{6}{y}\r\n") << "UTF-8"
                                    << QByteArray("{5}{x}\r\n// r\r\n{6}{y}\r\n");
    QTest::newRow("items spanning lines")
        << QByteArray("{1}{first line\r\n\r\nsecond line}\r\n{2}{b}\r\n") << "UTF-8" << same;
    // Entries that fail to parse are written back with their lines exactly as they were, including
    // an unclosed item that runs to the end.
    QTest::newRow("entries that fail to parse")
        << QByteArray("{1}\r\n{text}\r\n{2147483648}{x}\r\n{1}{unclosed\r\nstill unclosed\r\n") << "UTF-8"
        << same;
    // A failed entry keeps the text of its lines but loses their leading blanks, like every other
    // line.
    QTest::newRow("failed entry keeps its lines, not their blanks")
        << QByteArray("{1}{unclosed\n  more\n") << "UTF-8" << QByteArray("{1}{unclosed\r\nmore\r\n");
    // A carriage return not followed by a line feed is dropped as well, so a\rb becomes ab.
    QTest::newRow("stray carriage return")
        << QByteArray("{1}{a\rb}\r\n") << "UTF-8" << QByteArray("{1}{ab}\r\n");
    // Every index that parses is written in plain decimal: ' 7 ' and '007' become 7, and '+3'
    // becomes 3.
    QTest::newRow("index groups made plain") << QByteArray("{ 7 }{x}\r\n{007}{y}\r\n{+3}{z}\r\n") << "UTF-8"
                                             << QByteArray("{7}{x}\r\n{7}{y}\r\n{3}{z}\r\n");
    QTest::newRow("negative numbers kept")
        << QByteArray("{-5}{x}\r\n{-2147483648}{y}\r\n") << "UTF-8" << same;
    // A file with no entry is all commentary and still gains a final CR LF.
    QTest::newRow("commentary only") << QByteArray("just text\r\nmore") << "UTF-8"
                                     << QByteArray("just text\r\nmore\r\n");
    // Every byte but CR, LF and the braces comes back unchanged through Latin-1 and through
    // windows-1252.
    QTest::newRow("every byte through Latin-1")
        << QByteArray("{1}{" + allBytesBut("\r\n{}") + "}\r\n") << "ISO-8859-1" << same;
    QTest::newRow("every byte through windows-1252")
        << QByteArray("{1}{" + allBytesBut("\r\n{}") + "}\r\n") << "windows-1252" << same;
}

void TestMesfile::roundTrip()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, codecName);
    QFETCH(QByteArray, saved);
    // An empty expectation stands for the input itself.
    if (saved.isEmpty())
        saved = input;

    QTemporaryDir dir;
    const QString path = dir.filePath("round.mes");
    QVERIFY(writeFile(path, input));
    QTextCodec* textCodec = codec(codecName.toLatin1());
    QVERIFY(textCodec);

    Mesfile model(path);
    QVERIFY(model.load(textCodec));
    QVERIFY(model.isLoaded());
    QCOMPARE(model.getEncodingProblem(), QString());
    // The file is saved over the path it was loaded from, and the bytes on disk are compared.
    QVERIFY(model.save(path, textCodec));
    QCOMPARE(readFile(path), saved);
    // The saved form is stable: loading and saving it again changes nothing.
    QVERIFY(model.load(textCodec));
    QCOMPARE(encoded(model, textCodec), saved);
}

// Each row gives a file's bytes, the commentary the reader keeps, and the line of each entry chunk
// in LF form.
void TestMesfile::chunksStartAtBraceLines_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("commentary");
    QTest::addColumn<QStringList>("lines");

    // Without any line that starts with '{', the whole file is commentary, and its indentation is
    // dropped.
    QTest::newRow("no entry at all") << QByteArray("// no entries\n\tindented\n")
                                     << "// no entries\nindented\n"
                                     << QStringList {};
    QTest::newRow("entry first") << QByteArray("{1}{a}\n") << "" << QStringList { "{1}{a}\n" };
    // A brace later in a line starts no chunk. 'note {1}{a}' is commentary, and '{2}{b} {3}{c}' is
    // a single chunk.
    QTest::newRow("brace later in a line starts nothing") << QByteArray(
        "note {1}{a}\n{2}{b} {3}{c}\n") << "note {1}{a}\n" << QStringList { "{2}{b} {3}{c}\n" };
    // A line that starts with '{' begins a new chunk even inside an item still open, so the
    // unclosed item ends there.
    QTest::newRow("further line of a message beginning with a brace")
        << QByteArray("{1}{first\n{second}\n") << "" << QStringList { "{1}{first\n", "{second}\n" };
    QTest::newRow("indented brace line")
        << QByteArray("{1}{a}\n \t{2}{b}\n") << "" << QStringList { "{1}{a}\n", "{2}{b}\n" };
    // With only a byte-order mark, the mark is dropped and the commentary is a single line end.
    QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF") << "\n" << QStringList {};
}

void TestMesfile::chunksStartAtBraceLines()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, lines);
    Mesfile model;
    // read takes the bytes directly, without a file.
    QVERIFY(model.read(input, codec("UTF-8")));
    QVERIFY(model.isLoaded());
    QTEST(model.commentary, "commentary");
    QCOMPARE(model.getEntryCount(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(model.entries[i]->getLine(), lines[i]);
}

// Texts taken from entries stay usable after the model is destroyed, and changing a copy does not
// change the model.
void TestMesfile::textsOutliveTheModel()
{
    QString item, comment, raw;
    {
        Mesfile model;
        QVERIFY(model.read("{1}{first} one\r\n{2}{second}\r\n{x}{broken}\r\n", codec("UTF-8")));
        item = model.entries[0]->getItemAt(0);
        comment = model.entries[0]->getComment();
        raw = model.entries[2]->getLine();
        // A copy changed on its own leaves the model's text alone.
        QString changed = model.entries[1]->getItemAt(0);
        changed.append(" and more");
        changed[0] = 'S';
        QCOMPARE(model.entries[1]->getItemAt(0), QString("second"));
        QCOMPARE(changed, QString("Second and more"));
    }
    QCOMPARE(item, QString("first"));
    QCOMPARE(comment, QString(" one"));
    // The entry whose index does not parse keeps its raw text, with the CR LF of the input turned
    // into LF.
    QCOMPARE(raw, QString("{x}{broken}\n"));
    // The characters of every kept text end as a QString's do.
    QCOMPARE(item.utf16()[item.size()], u'\0');
    QCOMPARE(comment.utf16()[comment.size()], u'\0');
    item.append('!');
    QCOMPARE(item, QString("first!"));
}

void TestMesfile::reportsEntriesKeptAsWritten()
{
    Mesfile model;
    QVERIFY(model.read("// head\r\n// more\r\n{1}{a\r\nspanning}\r\n// remark\r\n{x}{b}\r\n{3}{c}\r\n{4}\r\n",
        codec("UTF-8")));
    // Starting from -2 shows that countInvalidEntries writes the index of the first invalid entry,
    // here entry 1, {x}. {x} and {4} make the count 2.
    int first = -2;
    QCOMPARE(model.countInvalidEntries(&first), 2);
    QCOMPARE(first, 1);
    // lineOfEntry counts file lines from 1, including the commentary, the lines of a spanning item
    // and the remark lines.
    QCOMPARE(model.lineOfEntry(0), 3);
    QCOMPARE(model.lineOfEntry(first), 6);
    QCOMPARE(model.lineOfEntry(3), 8);
    QCOMPARE(model.entries[first]->getValidationError(), QString("Index could not be parsed"));

    Mesfile sound;
    QVERIFY(sound.read("{1}{a}\r\n", codec("UTF-8")));
    QCOMPARE(sound.countInvalidEntries(&first), 0);
    // With no invalid entry, the first index is set to -1.
    QCOMPARE(first, -1);
}

void TestMesfile::editsReachTheWriter()
{
    Mesfile model;
    QVERIFY(model.read("head\n{1}{a} c\n{x}{broken}\n{3}{b}\n", codec("UTF-8")));
    QCOMPARE(model.getEntryCount(), 3);
    model.commentary = "new head"; // a commentary without final line end gets one
    // The item, comment and index of the first entry are all changed, and the index -7 is written
    // back as {-7}.
    model.entries[0]->setItemAt(0, "edited");
    model.entries[0]->setComment(" new");
    model.entries[0]->setMesIndex(unsigned(-7));
    model.entries[1]->setItemAt(0, "ignored"); // an entry that failed keeps its raw text
    // The entry with index 3 is given an item holding '}'. It is written unchanged, so on reading
    // back the item ends at that brace and 'y}' becomes the comment.
    model.entries[2]->setItemAt(0, "x}y"); // written as typed
    QVERIFY(!model.entries[1]->isValid());
    QCOMPARE(encoded(model, codec("UTF-8")),
        QByteArray("new head\r\n{-7}{edited} new\r\n{x}{broken}\r\n{3}{x}y}\r\n"));

    Mesfile reread;
    QVERIFY(reread.read(encoded(model, codec("UTF-8")), codec("UTF-8")));
    QCOMPARE(reread.entries[2]->getItemAt(0), QString("x"));
    QCOMPARE(reread.entries[2]->getComment(), QString("y}"));
    QCOMPARE(reread.entries[0]->getMesIndex(), unsigned(-7));
}

// Message entries hold one item, so item index 1 prints a warning. Reading it gives an empty text,
// and writing it leaves the line unchanged.
void TestMesfile::itemIndexBeyondFirstWarns()
{
    Mesfile::MesEntry entry(QStringLiteral("{1}{a}\n"));
    QTest::ignoreMessage(QtWarningMsg, "Mesfile::MesEntry::getItemAt(): index > 0\n");
    QCOMPARE(entry.getItemAt(1), QString());
    QTest::ignoreMessage(QtWarningMsg, "Mesfile::MesEntry::setItemAt(): index > 0\n");
    entry.setItemAt(1, "b");
    QCOMPARE(entry.getLine(), QString("{1}{a}\n"));
    QCOMPARE(entry.getInfoAbout(Mesfile::ENTRY_INDEX), QString("Index: 1"));
    // getInfoAbout on the item column returns the item text itself.
    QCOMPARE(entry.getInfoAbout(Mesfile::EntryType(0)), QString("a"));
}

// Column -1 is the number column and -2 the comment column. A message file titles item columns as
// given here, and a dialogue file titles its six item columns in order.
void TestMesfile::columnTitles_data()
{
    QTest::addColumn<bool>("dialogue");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("title");
    QTest::newRow("mes #") << false << -1 << "#";
    QTest::newRow("mes item") << false << 0 << "Item 1";
    QTest::newRow("mes comment") << false << -2 << "Comment";
    QTest::newRow("mes other") << false << 3 << "Item 3";
    const QStringList dialogueTitles = { "Text", "Gender or female line", "Int. Test", "Condition",
        "Response", "Result", "Invalid col. id" };
    for (int i = 0; i < dialogueTitles.size(); ++i)
        QTest::addRow("dlg %d", i) << true << i << dialogueTitles[i];
    QTest::newRow("dlg #") << true << -1 << "#";
    QTest::newRow("dlg comment") << true << -2 << "Comment";
}

void TestMesfile::columnTitles()
{
    QFETCH(bool, dialogue);
    QFETCH(int, column);
    // Both kinds are created through the base class, so getColumnTitle and getItemCount are
    // reached through a Mesfile pointer.
    const std::unique_ptr<Mesfile> model(dialogue ? new DialogueFile : new Mesfile);
    QTEST(model->getColumnTitle(Mesfile::EntryType(column)), "title");
    QCOMPARE(model->getItemCount(), dialogue ? 6 : 1);
}

// Each row gives a path and whether getInstance should return a dialogue file for it.
void TestMesfile::getInstanceFollowsEnding_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("dialogue");
    // The ending is matched regardless of case and after a directory. A bare 'dlg' has no ending,
    // so it gives a message file.
    QTest::newRow("X.DLG") << "X.DLG" << true;
    QTest::newRow("x.dlg") << "dir/x.dlg" << true;
    QTest::newRow("x.mes") << "x.mes" << false;
    QTest::newRow("x.txt") << "x.txt" << false;
    QTest::newRow("dlg") << "dlg" << false;
}

void TestMesfile::getInstanceFollowsEnding()
{
    QFETCH(QString, path);
    const std::unique_ptr<Mesfile> model(Mesfile::getInstance(path));
    QTEST(dynamic_cast<DialogueFile*>(model.get()) != nullptr, "dialogue");
    QCOMPARE(model->getFilename(), path);
    // getInstance only keeps the path; nothing is read, so the model is not loaded.
    QVERIFY(!model->isLoaded());
}

// Each row gives a dialogue line's chunk, its error text, the items it holds, its comment, and the
// line written back.
void TestMesfile::parsesDialogueLine_data()
{
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("line");

    QTest::newRow("sound line") << "{10}{Hello}{}{5}{}{20}{}\n"
                                << "No error" << QStringList { "Hello", "", "5", "", "20", "" } << ""
                                << "{10}{Hello}{}{5}{}{20}{}\n";
    // The comment runs from the last group to the final line end, so the line end of the remark's
    // own line is part of it.
    QTest::newRow("remark after the line")
        << "{10}{Hello}{}{5}{}{20}{} // remark\n\n"
        << "No error" << QStringList { "Hello", "", "5", "", "20", "" } << " // remark\n"
        << "{10}{Hello}{}{5}{}{20}{} // remark\n\n";
    // Text between groups is skipped, and text after the last group is the comment.
    QTest::newRow("text between groups") << "{1} {a} {b} {c} {d} {e} {f}x\n"
                                         << "No error" << QStringList { "a", "b", "c", "d", "e", "f" } << "x"
                                         << "{1} {a} {b} {c} {d} {e} {f}x\n";
    // With five groups the entry reports the error but still holds the five items, and the sixth
    // reads as empty.
    QTest::newRow("five groups") << "{1}{a}{b}{c}{d}{e}\n"
                                 << "Line doesn't contain 6 items"
                                 << QStringList { "a", "b", "c", "d", "e", "" } << ""
                                 << "{1}{a}{b}{c}{d}{e}\n";
    // Eight groups are all held as items, though the error is the same as for five.
    QTest::newRow("eight groups") << "{1}{a}{b}{c}{d}{e}{f}{g}{h}\n"
                                  << "Line doesn't contain 6 items"
                                  << QStringList { "a", "b", "c", "d", "e", "f", "g", "h" } << ""
                                  << "{1}{a}{b}{c}{d}{e}{f}{g}{h}\n";
    // Position 6 is the '{' of the group b, which never closes. Only the item before it, a, is
    // held.
    QTest::newRow("unclosed group") << "{1}{a}{b\n"
                                    << "'{' at index 6 has no matching '}'" << QStringList { "a" } << ""
                                    << "{1}{a}{b\n";
    // An index that does not parse leaves the entry with no items at all.
    QTest::newRow("unreadable number") << "{x}{a}{b}{c}{d}{e}{f}\n"
                                       << "Index could not be parsed" << QStringList {} << ""
                                       << "{x}{a}{b}{c}{d}{e}{f}\n";
}

void TestMesfile::parsesDialogueLine()
{
    QFETCH(QString, chunk);
    QFETCH(QStringList, items);
    const DialogueFile::DialogueEntry entry(chunk);
    QTEST(entry.getValidationError(), "error");
    QTEST(entry.getComment(), "comment");
    QTEST(entry.getLine(), "line");
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(entry.getItemAt(i), items[i]);
    // Past the items held: an empty text (and a message on standard error).
    QCOMPARE(entry.getItemAt(items.size()), QString());
}

// Each row gives a column, a value for it, and the tooltip. Column 2 is the intelligence test,
// shown as 'Maximum' with the sign dropped when negative, and column 1 is the gender.
void TestMesfile::dialogueTooltips_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("minimum") << 2 << "15"
                             << "Minimum: 15";
    QTest::newRow("maximum") << 2 << "-15"
                             << "Maximum: 15";
    QTest::newRow("no test") << 2 << ""
                             << "Minimum: ";
    // Blanks around the gender value are ignored, so ' 1 ' counts as 1.
    QTest::newRow("male") << 1 << " 1 "
                          << "male only";
    QTest::newRow("female") << 1 << "0"
                            << "female only";
    QTest::newRow("all") << 1 << ""
                         << "all genders";
    QTest::newRow("bad gender") << 1 << "2"
                                << "Invalid value: only 0, 1 or empty entry allowed";
    QTest::newRow("text") << 0 << "Hi"
                          << "Hi";
    QTest::newRow("condition") << 3 << "ma 5"
                               << "Tooltip text: TODO";
    // The number column's tooltip shows the entry's index, 10, from the test's chunk.
    QTest::newRow("line number") << -1 << ""
                                 << "Line number 10";
    QTest::newRow("comment") << -2 << ""
                             << " c";
}

void TestMesfile::dialogueTooltips()
{
    QFETCH(int, column);
    QFETCH(QString, value);
    // Every item group is empty and ' c' is the comment, so only the value a row sets changes the
    // tooltip.
    QString chunk = "{10}{}{}{}{}{}{} c\n";
    DialogueFile::DialogueEntry entry(chunk);
    // Columns -1 and -2 are not items, so nothing is set for them.
    if (column >= 0)
        entry.setItemAt(column, value);
    QTEST(entry.getInfoAbout(Mesfile::EntryType(column)), "tooltip");
}

// An item is written as typed, braces included. 'x}{y' therefore splits into two groups in the
// written line.
void TestMesfile::dialogueItemWithBracesKeepsGroups()
{
    QString chunk = "{10}{a}{b}{}{}{}{}\n";
    DialogueFile::DialogueEntry entry(chunk);
    entry.setItemAt(0, "x}{y");
    QCOMPARE(entry.getLine(), QString("{10}{x}{y}{b}{}{}{}{}\n"));
}

QTEST_GUILESS_MAIN(TestMesfile)
#include "test_mesfile.moc"
