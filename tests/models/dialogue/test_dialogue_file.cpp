/*
 * Checks reading and writing whole dialogue files through DialogueFileNew, mostly from bytes in
 * memory with fromBytes and toBytes. Written files use CR LF line ends, end with one extra CR LF,
 * put a tab before each line with a fourth group (a PC line), and order lines by number, NPC
 * before PC on equal numbers. Entries that cannot be read are kept as written and warn each time
 * they are read, so every expected warning is declared with QTest::ignoreMessage before reading.
 * Further tests cover line-level errors, where lines are stored, lookup, sorting, deep copies by
 * detach, byte-exact encodings, saving and loading through the file system, and real data files
 * read whole and cut inside their last entry.
 */
#include "DialogueBytes.h"
#include "DialogueEntryCut.h"
#include "DialogueFileNew.h"
#include "DialogueFileNewEncoding.h"
#include "RealData.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using arcanum::DialogueFileNew;

namespace {

using testsupport::readFile;

using dialogue_bytes::fromBytes;
using dialogue_bytes::toBytes;

// The numbers of the lines in list order, joined by spaces; works for PC and NPC handle lists
// alike.
template <class LinePtr> QString numbers(const QList<LinePtr>& lines)
{
    QStringList out;
    for (const LinePtr& line : lines)
        out << QString::number(line->number);
    return out.join(QLatin1Char(' '));
}

// Every line in file form, NPC lines first: what "the same lines" means.
QStringList lineTexts(const DialogueFileNew& model)
{
    QStringList out;
    for (const auto& line : model.npcLines)
        out << line->getCompleteLineText();
    for (const auto& line : model.pcLines)
        out << line->getCompleteLineText();
    return out;
}

} // namespace

class TestDialogueFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void loadAndSave_data();
    void loadAndSave();
    void readsGroups();
    void lineErrors_data();
    void lineErrors();
    void storesLinesAtTheirNumber_data();
    void storesLinesAtTheirNumber();
    void findsPCLines();
    void sortsByNumber();
    void detachGivesADeepCopy();
    void keepsEveryByteOfAFileInAnotherEncoding();
    void savesThroughTheFileSystem();
    void failedSaveKeepsTheOldFile();
    void loadFailures();
    void realFilesRoundTrip_data();
    void realFilesRoundTrip();
    void filesCutInsideTheirLastLine_data();
    void filesCutInsideTheirLastLine();
    void realFilesCutInsideTheirLastLine_data();
    void realFilesCutInsideTheirLastLine();
    void sampleFileIsWrittenAsItIs();
};

// Runs before each test, so any warning not declared with ignoreMessage fails it.
void TestDialogueFile::init()
{
    testsupport::failOnUnexpectedWarnings();
}

void TestDialogueFile::loadAndSave_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("warnings");

    const QStringList none;
    // A file with no entries is written as one CR LF; every written file gets a CR LF after its
    // last line as well.
    QTest::newRow("empty file") << QByteArray() << QByteArray("\r\n") << none;
    QTest::newRow("blank lines only") << QByteArray("\n \n\t\n") << QByteArray("\r\n") << none;
    // The second entry has a fourth group, so it is a PC line and is written with its tab; LF line
    // ends become CR LF.
    QTest::newRow("one NPC and one PC line")
        << QByteArray("{10}{Hello.}{}{}{}{}{gf 3 1}\n\t{11}{Goodbye.}{}{4}{$$ 50}{20}{}\n")
        << QByteArray("{10}{Hello.}{}{}{}{}{gf 3 1}\r\n\t{11}{Goodbye.}{}{4}{$$ 50}{20}{}\r\n\r\n") << none;
    QTest::newRow("no final line end")
        << QByteArray("{1}{a}{b}{}{}{}{}") << QByteArray("{1}{a}{b}{}{}{}{}\r\n\r\n") << none;
    QTest::newRow("final CR LF") << QByteArray("{1}{a}{b}{}{}{}{}\r\n")
                                 << QByteArray("{1}{a}{b}{}{}{}{}\r\n\r\n") << none;
    QTest::newRow("saved file again")
        << QByteArray("{1}{a}{b}{}{}{}{}\r\n\r\n") << QByteArray("{1}{a}{b}{}{}{}{}\r\n\r\n") << none;
    // Text outside entries, such as the header, footer and indentation, is dropped.
    QTest::newRow("text outside entries dropped")
        << QByteArray("// header\n\n   {1}{a}{}{}{}{}{}\n\n  \t{2}{b}{}{3}{}{1}{}\nfooter\n")
        << QByteArray("{1}{a}{}{}{}{}{}\r\n\t{2}{b}{}{3}{}{1}{}\r\n\r\n") << none;
    QTest::newRow("text between groups dropped")
        << QByteArray("{1} x {a}\n\n{}{}y{}{}{}") << QByteArray("{1}{a}{}{}{}{}{}\r\n\r\n") << none;
    // An entry may spread over several lines; breaks between groups are dropped, breaks inside a
    // group kept as CR LF.
    QTest::newRow("entry over three lines") << QByteArray("{1}{first\nsecond}{}\n{}{}\n{}{}\n")
                                            << QByteArray("{1}{first\r\nsecond}{}{}{}{}{}\r\n\r\n") << none;
    QTest::newRow("group over blank lines") << QByteArray("{1}{\n\n\nx}{}\n\n{}{}{}{}")
                                            << QByteArray("{1}{\r\n\r\n\r\nx}{}{}{}{}{}\r\n\r\n") << none;
    QTest::newRow("CR LF inside a group")
        << QByteArray("{1}{a\r\nb}{}{}{}{}{}\r\n") << QByteArray("{1}{a\r\nb}{}{}{}{}{}\r\n\r\n") << none;
    QTest::newRow("lone CR kept") << QByteArray("{1}{a\rb}{}{}{}{}{}")
                                  << QByteArray("{1}{a\rb}{}{}{}{}{}\r\n\r\n") << none;
    // A blank fourth group reads as empty, so the line stays an NPC line; a blank NPC response is
    // written empty, while -1 is a value and kept.
    QTest::newRow("blank fourth group")
        << QByteArray("{1}{a}{}{ }{}{}{}") << QByteArray("{1}{a}{}{}{}{}{}\r\n\r\n") << none;
    QTest::newRow("NPC blank response")
        << QByteArray("{1}{a}{}{}{}{  }{}") << QByteArray("{1}{a}{}{}{}{}{}\r\n\r\n") << none;
    QTest::newRow("NPC response -1 is not a blank one")
        << QByteArray("{1}{a}{}{}{}{-1}{}") << QByteArray("{1}{a}{}{}{}{-1}{}\r\n\r\n") << none;
    // Numbers are trimmed and lose leading zeros, items are normalised, and the fourth group "05"
    // makes this a PC line.
    QTest::newRow("numbers normalised")
        << QByteArray("{ 12 }{a}{}{ 05 }{al1,gf 2 3}{ 20 }{ co }")
        << QByteArray("\t{12}{a}{}{5}{al 1, gf 2 3}{20}{co 0}\r\n\r\n") << none;
    // A PC gender of 2 is written as an empty group, while 0 and 1 are kept.
    QTest::newRow("PC gender 2 dropped")
        << QByteArray("{1}{a}{2}{5}{}{2}{}") << QByteArray("\t{1}{a}{}{5}{}{2}{}\r\n\r\n") << none;
    QTest::newRow("PC genders kept") << QByteArray("{1}{a}{ 0 }{5}{}{2}{}\n{2}{a}{1}{-5}{}{2}{}")
                                     << QByteArray("\t{1}{a}{0}{5}{}{2}{}\r\n\t{2}{a}{1}{-5}{}{2}{}\r\n\r\n")
                                     << none;
    // Text after the seventh group up to the line end stays with the entry, even a whole second
    // entry.
    QTest::newRow("trailing text kept") << QByteArray("{ 7 }{a}{}{}{}{}{}  // note\n")
                                        << QByteArray("{7}{a}{}{}{}{}{}  // note\r\n\r\n") << none;
    QTest::newRow("second entry on a line is trailing text")
        << QByteArray("{1}{a}{}{}{}{}{}{2}{b}{}{}{}{}{}\n")
        << QByteArray("{1}{a}{}{}{}{}{}{2}{b}{}{}{}{}{}\r\n\r\n") << none;
    // NPC tests text and failed PC tests and NPC results are written as read, with their blanks;
    // only failed PC results are trimmed.
    QTest::newRow("NPC tests text kept") << QByteArray("{1}{a}{}{}{ anything }{}{}")
                                         << QByteArray("{1}{a}{}{}{ anything }{}{}\r\n\r\n") << none;
    QTest::newRow("PC tests with error as read")
        << QByteArray("{1}{a}{}{5}{ zz 1 }{2}{}") << QByteArray("\t{1}{a}{}{5}{ zz 1 }{2}{}\r\n\r\n") << none;
    QTest::newRow("PC results with error trimmed")
        << QByteArray("{1}{a}{}{5}{}{2}{ zz 1 }") << QByteArray("\t{1}{a}{}{5}{}{2}{zz 1}\r\n\r\n") << none;
    QTest::newRow("NPC results with error as read")
        << QByteArray("{1}{a}{}{}{}{}{ et 1 2 }") << QByteArray("{1}{a}{}{}{}{}{ et 1 2 }\r\n\r\n") << none;
    // Results of commas only hold no items and are written empty.
    QTest::newRow("results of commas only")
        << QByteArray("{1}{a}{}{}{}{}{,}\n\t{2}{b}{}{1}{}{0}{ ,,}")
        << QByteArray("{1}{a}{}{}{}{}{}\r\n\t{2}{b}{}{1}{}{0}{}\r\n\r\n") << none;
    QTest::newRow("wa result stays") << QByteArray("{1}{a}{}{}{}{}{wa}")
                                     << QByteArray("{1}{a}{}{}{}{}{wa 0}\r\n\r\n") << none;
    // Lines are written by number, NPC before PC on a tie, whatever their order in the file.
    QTest::newRow("merged NPC first")
        << QByteArray("\t{1}{p1}{}{1}{}{0}{}\n{1}{n1}{}{}{}{}{}\n\t{2}{p2}{}{1}{}{0}{}\n"
                      "\t{11}{p11}{}{1}{}{0}{}\n{10}{n10}{}{}{}{}{}\n")
        << QByteArray("{1}{n1}{}{}{}{}{}\r\n\t{1}{p1}{}{1}{}{0}{}\r\n\t{2}{p2}{}{1}{}{0}{}\r\n"
                      "{10}{n10}{}{}{}{}{}\r\n\t{11}{p11}{}{1}{}{0}{}\r\n\r\n")
        << none;
    // Entries that cannot be read are kept as written, where they stood:
    // after the line read before them, or at the end of a file that breaks
    // off inside one, with or without its line end as it was.
    QTest::newRow("index not a number") << QByteArray("{x}{a}{}{}{}{}{}\n{2}{b}{}{}{}{}{}")
                                        << QByteArray("{x}{a}{}{}{}{}{}\r\n{2}{b}{}{}{}{}{}\r\n\r\n")
                                        << QStringList { "Index could not be parsed: string was x" };
    // An index beyond the int range counts as not a number; the entry is kept between the two
    // lines around it.
    QTest::newRow("number too large, among lines")
        << QByteArray(
               "{1}{a}{}{}{}{}{}\r\n{99999999999999999999}{Hello}{}{}{}{}{}\r\n\t{2}{b}{}{1}{}{0}{}\r\n")
        << QByteArray(
               "{1}{a}{}{}{}{}{}\r\n{99999999999999999999}{Hello}{}{}{}{}{}\r\n\t{2}{b}{}{1}{}{0}{}\r\n\r\n")
        << QStringList { "Index could not be parsed: string was 99999999999999999999" };
    // Each kept entry takes with it everything since the previous line end: the blank line, its
    // indentation and its " tail"; both follow the PC 5 line, the line read before them.
    QTest::newRow("kept entries follow their line, with what surrounds them")
        << QByteArray(
               "\t{5}{p}{}{1}{}{0}{}\n\n  {x}{a}{}\n{}{}{}{} tail\n{y}{b}{}{}{}{}{}\n{1}{n}{}{}{}{}{}\n")
        << QByteArray("{1}{n}{}{}{}{}{}\r\n\t{5}{p}{}{1}{}{0}{}\r\n\r\n  {x}{a}{}\r\n{}{}{}{} tail\r\n"
                      "{y}{b}{}{}{}{}{}\r\n\r\n")
        << QStringList { "Index could not be parsed: string was x",
               "Index could not be parsed: string was y" };
    // The warning counts the groups read, 3 here; a file ending in a short entry gets no final CR
    // LF added.
    QTest::newRow("too few groups at the end")
        << QByteArray("{2}{b}{}{}{}{}{}\n{1}{a}{b}\n") << QByteArray("{2}{b}{}{}{}{}{}\r\n{1}{a}{b}\r\n")
        << QStringList { "Size of read items list  smaller than minimal size: 3 instead of 7" };
    QTest::newRow("cut inside the last line")
        << QByteArray("{1}{a}{}{}{}{}{}\r\n\t{2}{Good day t")
        << QByteArray("{1}{a}{}{}{}{}{}\r\n\t{2}{Good day t")
        << QStringList { "Size of read items list  smaller than minimal size: 1 instead of 7" };
    QTest::newRow("cut inside the first group")
        << QByteArray("{1}{a}{}{}{}{}{}\r\n\t{12") << QByteArray("{1}{a}{}{}{}{}{}\r\n\t{12")
        << QStringList { "Size of read items list  smaller than minimal size: 0 instead of 7" };
    // A lone CR at the very end is kept as it was.
    QTest::newRow("cut after a lone CR")
        << QByteArray("{1}{a}{}{}{}{}{}\r\n{2}{b}\r") << QByteArray("{1}{a}{}{}{}{}{}\r\n{2}{b}\r")
        << QStringList { "Size of read items list  smaller than minimal size: 2 instead of 7" };
    QTest::newRow("group never closed")
        << QByteArray("{1}{a}{}{}{}{}{}\n{2}{never closed\nmore\n\n")
        << QByteArray("{1}{a}{}{}{}{}{}\r\n{2}{never closed\r\nmore\r\n\r\n")
        << QStringList { "Size of read items list  smaller than minimal size: 1 instead of 7" };
    // The braces in the remark open the entry: "{x}" becomes its index group and the next line
    // supplies the six groups after it.
    QTest::newRow("comment with braces joins the entry")
        << QByteArray("// see {x}\n{1}{a}{}{}{}{}{}\n")
        << QByteArray("// see {x}\r\n{1}{a}{}{}{}{}{}\r\n\r\n")
        << QStringList { "Index could not be parsed: string was x" };
}

// Each expected warning is declared twice because the written output, still holding its kept
// entries, is read a second time.
void TestDialogueFile::loadAndSave()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(QStringList, warnings);
    // Entries kept as written warn again when the written file is read.
    for (int read = 0; read < 2; ++read) {
        for (const QString& warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    }
    const auto model = fromBytes(input);
    QCOMPARE(toBytes(*model), output);
    // The written file is read back into the same lines and written alike.
    const auto again = fromBytes(output);
    QCOMPARE(lineTexts(*again), lineTexts(*model));
    QCOMPARE(toBytes(*again), output);
}

void TestDialogueFile::readsGroups()
{
    // A group ends at the first '}' after it opened, so the '{' in "a{b" is text; an empty sixth
    // group gives no NPC response.
    const auto model = fromBytes("{1}{a{b}{}{}{}{}{}\n{2}{x\ny}{fem}{}{t}{12}{co, gf 1 2}\n"
                                 "\t{3}{pc}{1}{-7}{$$ -5}{2}{wa}\n");
    QCOMPARE(model->npcLines.size(), 2);
    QCOMPARE(model->npcLines[0]->text, QStringLiteral("a{b"));
    QCOMPARE(model->npcLines[0]->response, std::nullopt);
    const DialogueFileNew::NPCLine& npc = *model->npcLines[1];
    QCOMPARE(npc.text, QStringLiteral("x\ny"));
    QCOMPARE(npc.femaleText, QStringLiteral("fem"));
    QCOMPARE(npc.testsText, QStringLiteral("t"));
    QCOMPARE(npc.response, 12);
    QCOMPARE(npc.results->items.size(), 2);
    QCOMPARE(npc.results->items[1].type, arcanum::dlg::result::RESULT_GLOBAL_FLAG);
    QVERIFY(!npc.errors);

    QCOMPARE(model->pcLines.size(), 1);
    const DialogueFileNew::PCLine& pc = *model->pcLines[0];
    // The third group "1" reads as male for this PC line.
    QCOMPARE(pc.gender, DialogueFileNew::GENDER_MALE);
    QCOMPARE(pc.intelligence, -7);
    QCOMPARE(pc.tests.items.size(), 1);
    QCOMPARE(pc.tests.items[0].type, arcanum::dlg::test::TEST_MONEY);
    QCOMPARE(pc.tests.items[0].value1, -5);
    QCOMPARE(pc.response, 2);
    QCOMPARE(pc.results->items[0].type, arcanum::dlg::result::RESULT_WAIT);
}

void TestDialogueFile::lineErrors_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("output");

    // A blank PC response gives two messages, empty and unparsable; lines with errors are written
    // as read, apart from the trimmed index and the PC tab.
    QTest::newRow("PC empty response")
        << QByteArray("{ 3 }{a}{ x }{5}{al 1,ch1}{ }{co}  tail")
        << QStringList { "Response line must not be empty", "Response line could not be parsed" }
        << QByteArray("\t{3}{a}{ x }{5}{al 1,ch1}{ }{co}  tail\r\n\r\n");
    QTest::newRow("PC bad intelligence") << QByteArray("{3}{a}{}{five}{}{1}{}")
                                         << QStringList { "Intelligence requirements could not be parsed" }
                                         << QByteArray("\t{3}{a}{}{five}{}{1}{}\r\n\r\n");
    QTest::newRow("PC bad intelligence and response")
        << QByteArray("{3}{a}{}{5x}{}{r}{}")
        << QStringList { "Intelligence requirements could not be parsed",
               "Response line could not be parsed" }
        << QByteArray("\t{3}{a}{}{5x}{}{r}{}\r\n\r\n");
    QTest::newRow("NPC bad response") << QByteArray("{04}{a}{}{}{}{x}{ co }")
                                      << QStringList { "{R} (5th item) no valid number (but not empty)" }
                                      << QByteArray("{4}{a}{}{}{}{x}{ co }\r\n\r\n");
}

void TestDialogueFile::lineErrors()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, output);
    const auto model = fromBytes(input);
    // Takes the first NPC line, else the first PC line; value(0) gives a null handle on an empty
    // list, which the check below catches.
    const DialogueFileNew::Line* line = model->npcLines.isEmpty()
        ? static_cast<const DialogueFileNew::Line*>(model->pcLines.value(0).data())
        : model->npcLines.value(0).data();
    QVERIFY(line && line->errors);
    QCOMPARE(line->errors->messages, messages);
    QCOMPARE(toBytes(*model), output);
}

void TestDialogueFile::storesLinesAtTheirNumber_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("stored");

    // Every row fits a line placed at the position equal to its number, bounded by the list's
    // length so far: 3 at 0, 4 at 1, then 0 at 0 gives "0 3 4".
    QTest::newRow("descending") << QByteArray("{30}{a}{}{1}{}{0}{}\n{20}{a}{}{1}{}{0}{}\n{10}{a}{}{1}{}{0}{}")
                                << "30 20 10";
    QTest::newRow("five then one") << QByteArray("{5}{a}{}{1}{}{0}{}\n{1}{a}{}{1}{}{0}{}") << "5 1";
    QTest::newRow("zero to front") << QByteArray("{3}{a}{}{1}{}{0}{}\n{4}{a}{}{1}{}{0}{}\n{0}{a}{}{1}{}{0}{}")
                                   << "0 3 4";
    QTest::newRow("negative to front") << QByteArray("{3}{a}{}{1}{}{0}{}\n{-2}{a}{}{1}{}{0}{}") << "-2 3";
}

void TestDialogueFile::storesLinesAtTheirNumber()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, stored);
    const auto model = fromBytes(input);
    QCOMPARE(numbers(model->pcLines), stored);
    // Written in list order: a load and save keeps the order of the file.
    const auto again = fromBytes(toBytes(*model));
    QCOMPARE(numbers(again->pcLines), stored);
}

void TestDialogueFile::findsPCLines()
{
    const auto model = fromBytes("{2}{a}{}{1}{}{0}{}\n{5}{b}{}{1}{}{0}{}\n{9}{c}{}{1}{}{0}{}\n");
    // The lookup returns a handle to the model's own line, so edits through it show in the model;
    // numbers not in the file give a null handle.
    DialogueFileNew::PCLinePtr five = model->getPCLine(5);
    QCOMPARE(five.data(), model->pcLines[1].data());
    five->text = QStringLiteral("changed");
    QCOMPARE(model->pcLines[1]->text, QStringLiteral("changed"));
    QVERIFY(!model->getPCLine(4));
    QVERIFY(!model->getPCLine(12));

    // Lines stored out of order are found all the same.
    const auto unordered = fromBytes("{5}{a}{}{1}{}{0}{}\n{1}{b}{}{1}{}{0}{}\n");
    QCOMPARE(unordered->getPCLine(1).data(), unordered->pcLines[1].data());
}

void TestDialogueFile::sortsByNumber()
{
    auto model = fromBytes("{9}{a}{}{1}{}{0}{}\n{2}{b}{}{1}{}{0}{}\n{5}{c}{}{1}{}{0}{}\n");
    QCOMPARE(numbers(model->pcLines), QStringLiteral("9 2 5"));
    // lessThan orders lines by number.
    std::sort(
        model->pcLines.begin(), model->pcLines.end(), DialogueFileNew::lessThan<DialogueFileNew::PCLine>);
    QCOMPARE(numbers(model->pcLines), QStringLiteral("2 5 9"));

    // Null handles never belong in the lists, but sorting them must still be safe.
    QList<DialogueFileNew::PCLinePtr> withNulls = model->pcLines;
    withNulls << DialogueFileNew::PCLinePtr() << model->pcLines[0] << DialogueFileNew::PCLinePtr();
    std::sort(withNulls.begin(), withNulls.end(), DialogueFileNew::lessThan<DialogueFileNew::PCLine>);
    // Null handles sort before every line.
    QVERIFY(!withNulls[0] && !withNulls[1]);
    QCOMPARE(numbers(withNulls.mid(2)), QStringLiteral("2 2 5 9"));
}

void TestDialogueFile::detachGivesADeepCopy()
{
    const auto model = fromBytes("{1}{a}{}{5}{al 1, xx}{2}{co}\n{2}{n}{}{}{}{}{zz}\n");
    DialogueFileNew::PCLinePtr copy = model->pcLines[0];
    // detach gives the handle a line of its own, with its own tests error record and its own
    // results object, so the edits below leave the model's line as read.
    copy.detach();
    QVERIFY(copy.data() != model->pcLines[0].data());
    QVERIFY(copy->tests.errors && copy->tests.errors.get() != model->pcLines[0]->tests.errors.get());
    QVERIFY(copy->results && copy->results.get() != model->pcLines[0]->results.get());
    copy->text = QStringLiteral("edited");
    copy->tests.items.clear();
    copy->results->items.clear();
    const DialogueFileNew::PCLine& original = *model->pcLines[0];
    QCOMPARE(original.text, QStringLiteral("a"));
    QCOMPARE(original.tests.items.size(), 1);
    QCOMPARE(original.results->items.size(), 1);

    DialogueFileNew::NPCLinePtr npc = model->npcLines[0];
    npc.detach();
    // The copy loses its results error record and items, so it writes its results empty, while the
    // model still writes the raw "zz".
    npc->results->errors.reset();
    npc->results->items.clear();
    QVERIFY(model->npcLines[0]->results->errors);
    QCOMPARE(model->npcLines[0]->getCompleteLineText(), QStringLiteral("{2}{n}{}{}{}{}{zz}"));
    QCOMPARE(npc->getCompleteLineText(), QStringLiteral("{2}{n}{}{}{}{}{}"));

    // A line with a line-level error gives its copy a record of its own.
    const auto broken = fromBytes("{1}{a}{}{5}{}{}{}\n");
    DialogueFileNew::PCLinePtr brokenCopy = broken->pcLines[0];
    brokenCopy.detach();
    QVERIFY(brokenCopy->errors && brokenCopy->errors.get() != broken->pcLines[0]->errors.get());
    QCOMPARE(brokenCopy->getCompleteLineText(), broken->pcLines[0]->getCompleteLineText());
}

void TestDialogueFile::keepsEveryByteOfAFileInAnotherEncoding()
{
    // Every byte value but the braces and LF inside a group, as a file in a
    // Windows code page holds them: not valid UTF-8.
    QByteArray text;
    // 253 byte values in all; the text size check shows each byte became exactly one character.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '{' && byte != '}' && byte != '\n')
            text += char(byte);
    }
    const QByteArray file = "{1}{" + text + "}{}{}{}{}{}\r\n\r\n";
    const auto model = fromBytes(file);
    QCOMPARE(model->npcLines.size(), 1);
    QCOMPARE(model->npcLines[0]->text.size(), text.size());
    QCOMPARE(toBytes(*model), file);

    // UTF-8 text stays UTF-8.
    const QByteArray utf8 = "{1}{Let\xE2\x80\x99s go.}{}{}{}{}{}\r\n\r\n";
    const auto unicode = fromBytes(utf8);
    QCOMPARE(unicode->npcLines[0]->text, QString::fromUtf8("Let\xE2\x80\x99s go."));
    QCOMPARE(toBytes(*unicode), utf8);
}

void TestDialogueFile::savesThroughTheFileSystem()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("in.dlg");
    const QString target = dir.filePath("out.dlg");
    QVERIFY(testsupport::writeFile(source, "{1}{a}{}{}{}{}{co}\n\t{2}{b}{}{3}{}{1}{}\n"));
    // The old target is longer than the new file, so equal contents show the whole file was
    // replaced, with no old tail left.
    QVERIFY(testsupport::writeFile(
        target, "old contents, longer than what replaces them ......................................"));

    DialogueFileNew model(new QFile(source));
    QVERIFY(model.load());
    QFile out(target);
    QVERIFY(model.save(&out));
    QCOMPARE(readFile(target), QByteArray("{1}{a}{}{}{}{}{co 0}\r\n\t{2}{b}{}{3}{}{1}{}\r\n\r\n"));
    // Only the two files remain, so saving left no other file in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // Saving over the file the model was read from.
    QFile same(source);
    // Saving onto the file the model was read from gives the same bytes.
    QVERIFY(model.save(&same));
    QCOMPARE(readFile(source), readFile(target));
}

void TestDialogueFile::failedSaveKeepsTheOldFile()
{
    QTemporaryDir dir;
    const auto model = fromBytes("{1}{a}{}{}{}{}{}\n");

    // A path in a folder that does not exist; the save fails, warns and fills the diagnostic with
    // the same "Cannot save" line.
    const QString missing = dir.filePath("no/such/folder.dlg");
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Cannot save " + QRegularExpression::escape(missing)));
    QFile missingFolder(missing);
    arcanum::Diagnostic error;
    QVERIFY(!model->save(&missingFolder, &error));
    QVERIFY(error.line.startsWith("Cannot save " + missing));

    // A character typed into a file read in Windows-1252 that it cannot
    // hold: the message names the character and the line.
    const QString path = dir.filePath("cp.dlg");
    // The {7} line is the PC line whose text is replaced below; the message gives that entry's
    // number, 7.
    const QByteArray old("{1}{caf\xE9}{}{}{}{}{}\r\n\t{7}{b}{}{1}{}{1}{}\r\n\r\n");
    QVERIFY(testsupport::writeFile(path, old));
    DialogueFileNew latin(new QFile(path));
    QVERIFY(latin.load());
    latin.pcLines[0]->text = QStringLiteral("\u03A9 or \U0001F600");
    const QString why = "Line 7 holds the character '\u03A9' (U+03A9), which the file's encoding "
                        "(Windows-1252) cannot hold";
    QTest::ignoreMessage(QtWarningMsg, qPrintable(why));
    QFile target(path);
    QVERIFY(!latin.save(&target, &error));
    QCOMPARE(error.line, why);
    // After the failed save the file keeps its old bytes and no other file is left beside it.
    QCOMPARE(readFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "cp.dlg" });

    // Outside the Basic Multilingual Plane the character is named whole.
    latin.pcLines[0]->text = QStringLiteral("\U0001F600");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("U\\+1F600"));
    QVERIFY(!latin.save(&target, &error));
    QVERIFY(error.line.contains(QStringLiteral("'\U0001F600' (U+1F600)")));
}

void TestDialogueFile::loadFailures()
{
    QTemporaryDir dir;
    // Loading a missing file warns and leaves both line lists empty.
    QTest::ignoreMessage(QtWarningMsg, "File doesn't exist.");
    DialogueFileNew missing(new QFile(dir.filePath("missing.dlg")));
    QVERIFY(!missing.load());
    QVERIFY(missing.npcLines.isEmpty() && missing.pcLines.isEmpty());

    const QString path = dir.filePath("a.dlg");
    QVERIFY(testsupport::writeFile(path, "{1}{a}{}{}{}{}{}"));
    DialogueFileNew model(new QFile(path));
    QVERIFY(model.load());
    // A second load of the same model fails here, and the model keeps the line it read the first
    // time.
    QTest::ignoreMessage(QtWarningMsg, "Failed to open file for reading");
    QVERIFY(!model.load());
    QCOMPARE(model.npcLines.size(), 1);
}

void TestDialogueFile::realFilesRoundTrip_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("crlf");
    // Each real file gives two rows, read with LF and with CR LF line ends.
    for (const QString& path : testsupport::realDataFiles("dlg", "*.dlg")) {
        const QString name = QFileInfo(path).fileName();
        QTest::newRow(qPrintable(name + " LF")) << path << false;
        QTest::newRow(qPrintable(name + " CR LF")) << path << true;
    }
}

void TestDialogueFile::realFilesRoundTrip()
{
    TOMEWICK_REQUIRE_REAL_DATA();
    QFETCH(QString, path);
    QFETCH(bool, crlf);
    const QByteArray lf = readFile(path);
    const QByteArray bytes = crlf ? testsupport::toCrLf(lf) : lf;
    QVERIFY(!bytes.isEmpty());

    // Unexpected warnings fail the test, so no entry was dropped; and every
    // seventh closing brace ended one line.
    const auto model = fromBytes(bytes);
    // With seven groups to each entry, this count of lines holds only while no entry was dropped
    // and no '}' lies outside groups; the division rounds down.
    QCOMPARE(model->npcLines.size() + model->pcLines.size(), bytes.count('}') / 7);

    const QByteArray saved = toBytes(*model);
    const auto again = fromBytes(saved);
    QCOMPARE(lineTexts(*again), lineTexts(*model));
    QCOMPARE(toBytes(*again), saved);
    // Both line-end forms give the same file.
    QCOMPARE(saved, toBytes(*fromBytes(lf)));
}

namespace {

// A file cut in the middle of its last entry, as a copy broken off by a
// full disk: the lines before it are read as they are in the whole file,
// the cut entry is kept and written back byte for byte at the end.
void verifyCutInsideLastEntry(const QByteArray& bytes)
{
    // lastEntry gives where the last entry begins and its groups; head is the file before it, cut
    // its bytes up to cutPoint. For "{1}{Hello.}{}{}{}{}{}" the middle is (0 + 20) / 2 = 10, which
    // lies inside "{Hello.}" (open 3, close 10), so cut is "{1}{Hello.".
    const dialogue_cut::LastEntry last = dialogue_cut::lastEntry(bytes);
    if (last.groups.isEmpty())
        QSKIP("The file holds no whole entry to cut, or ends inside one already");
    const QByteArray head = bytes.left(last.from);
    const QByteArray cut = bytes.mid(last.from, dialogue_cut::cutPoint(last.groups) - last.from);

    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Size of read items list  smaller than minimal size"));
    // Reading warns for the cut entry, which the report counts as the one entry kept as read.
    const auto model = fromBytes(head + cut);
    const DialogueFileNew::ReadReport& report = model->readReport();
    QCOMPARE(report.entriesKeptAsRead, qsizetype(1));
    // The 1-based file line on which the cut entry's first '{' stands.
    QCOMPARE(report.firstEntryKeptLine, bytes.left(last.groups.first().open).count('\n') + 1);
    QCOMPARE(model->unfinishedEntry(),
        arcanum::dialogue_encoding::decodeAs(cut, model->textEncoding()).replace("\r\n", "\n"));
    const auto whole = fromBytes(head);
    QCOMPARE(lineTexts(*model), lineTexts(*whole));
    // A file of one entry keeps it, but holds no line to edit.
    QCOMPARE(report.noLineFound, whole->npcLines.isEmpty() && whole->pcLines.isEmpty());

    // The cut entry takes the place of the final empty line.
    const QByteArray saved = toBytes(*model);
    // The whole file is written without its final CR LF, then the cut bytes follow unchanged.
    QCOMPARE(saved, toBytes(*whole).chopped(2) + cut);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Size of read items list  smaller than minimal size"));
    // Reading the saved file warns again for the same cut entry.
    QCOMPARE(toBytes(*fromBytes(saved)), saved);
}

} // namespace

void TestDialogueFile::filesCutInsideTheirLastLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The rows put the cut in the last entry after blank lines, remarks, trailing text or a line
    // break inside a group.
    const QByteArray lines = "{419}{Is that all?}{}{}{}{}{}\r\n\t{420}{Yes.}{}{1}{}{0}{}\r\n";
    QTest::newRow("last line of empty groups") << lines + "{421}{}{}{}{}{}{ }\r\n";
    QTest::newRow("long text after the last line's groups")
        << lines + "{421}{Bye.}{}{}{}{}{}  // the conversation ends here, whatever was said\r\n";
    QTest::newRow("blank line before the last line")
        << lines + "\r\n\t{421}{No, not at all.}{}{1}{}{0}{}\r\n";
    QTest::newRow("remark after the last line") << lines + "// end of the dialogue\r\n";
    QTest::newRow("last line over two lines") << lines + "{421}{Well,\r\nthen.}{}{}{}{}{}";
    QTest::newRow("one line only") << QByteArray("{1}{Hello.}{}{}{}{}{}");
}

void TestDialogueFile::filesCutInsideTheirLastLine()
{
    QFETCH(QByteArray, bytes);
    verifyCutInsideLastEntry(bytes);
}

void TestDialogueFile::realFilesCutInsideTheirLastLine_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& path : testsupport::realDataFiles("dlg", "*.dlg"))
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
}

void TestDialogueFile::realFilesCutInsideTheirLastLine()
{
    TOMEWICK_REQUIRE_REAL_DATA();
    QFETCH(QString, path);
    // Real files are cut in their CR LF form.
    verifyCutInsideLastEntry(testsupport::toCrLf(readFile(path)));
}

void TestDialogueFile::sampleFileIsWrittenAsItIs()
{
    // The sample must load without any error record and be written back byte for byte; its seventh
    // PC line, number 22, holds two tests.
    const QString path = QStringLiteral(TOMEWICK_SAMPLE_DIR "/data/dlg/sample_dialogue.dlg");
    DialogueFileNew model(new QFile(path));
    QVERIFY(model.load());
    QCOMPARE(numbers(model.npcLines), QStringLiteral("1 10 20"));
    QCOMPARE(numbers(model.pcLines), QStringLiteral("2 3 4 5 11 21 22 23"));
    for (const auto& line : model.pcLines)
        QVERIFY(!line->errors && !line->tests.errors && !(line->results && line->results->errors));
    for (const auto& line : model.npcLines)
        QVERIFY(!line->errors && !(line->results && line->results->errors));
    QCOMPARE(model.pcLines[6]->tests.items.size(), 2);
    QCOMPARE(model.npcLines[2]->results->items.size(), 2);
    QCOMPARE(toBytes(model), readFile(path));
}

// Builds main without a GUI application; the moc include serves the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(TestDialogueFile)
#include "test_dialogue_file.moc"
