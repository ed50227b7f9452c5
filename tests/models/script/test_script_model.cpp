/*
 * Tests the Script model of .scr files: its text tables and their fallbacks, load and save round
 * trips including short and damaged files, script numbers read from file names, line editing with
 * its count and high mark, the description, and the tokenizer that turns a statement's text into
 * tokens and writes them back into slots. Input bytes are built with scrbytes at the format's
 * offsets, so each expectation rests on the format, not on the model's own writer. Files live in
 * one temporary folder per test object, each test using its own script number. Failed loads are
 * checked both by their one-line Diagnostic and by what the model kept or cleared.
 */
#include "ScrBytes.h"
#include "Script.h"
#include "Warnings.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using arcanum::Script;
using namespace scrbytes;

// Lets LineType be a column type in getStatement_data.
Q_DECLARE_METATYPE(Script::LineType)

namespace {

// Tokens in a short form: "t[kill ]" text, "n" number, "o" object, "l" line
// number, separated by spaces.
QString describe(const Script::Tokens& tokens)
{
    QStringList parts;
    for (const Script::Token& t : tokens) {
        switch (t.kind) {
        case Script::TOKEN_TEXT:
            parts << "t[" + QString::fromLatin1(t.text.c_str()) + "]";
            break;
        case Script::TOKEN_NUM:
            parts << "n";
            break;
        case Script::TOKEN_OBJ:
            parts << "o";
            break;
        // Every kind other than text, number or object, including the line-number tag, is shown as
        // "l".
        default:
            parts << "l";
        }
    }
    return parts.join(' ');
}

// Code 102 with every slot distinct, types 10 to 17 and values 1000 to 1007, so a test can tell
// which slot a token read or wrote.
Script::Statement statementWithSlots()
{
    Script::Statement s {};
    s.code = 102;
    for (int k = 0; k < 8; ++k) {
        s.paramTypes[k] = std::int8_t(k + 10);
        s.paramValues[k] = 1000 + k;
    }
    return s;
}

} // namespace

class TestScriptModel : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void texts_data();
    void texts();
    void roundTrip_data();
    void roundTrip();
    void fieldsFromBytes();
    void idFromFilename_data();
    void idFromFilename();
    void loadFailures();
    void damagedLineCount_data();
    void damagedLineCount();
    void lineCountsOfATenLineScript_data();
    void lineCountsOfATenLineScript();
    void saveFailures();
    void nonAsciiPath();
    void addRaisesHighMark_data();
    void addRaisesHighMark();
    void addedLinesWrittenOnlyWithinCount();
    void deleteAndMove();
    void getStatement_data();
    void getStatement();
    void setDesc_data();
    void setDesc();
    void tokenize_data();
    void tokenize();
    void tokenizeAppends();
    void loadTokensFillsSlotsInTextOrder();
    void unloadTokensWritesOnlyItsSlots();
    void unknownCodesKeepTheStatement_data();
    void unknownCodesKeepTheStatement();
};

// For each table: the first, a middle and the last entry, then the index one past the last, and -1
// for number types, which get fallback texts. The condition fallback names index 52 as 53, one
// more than the index, while the action fallback names index 142 as 142.
void TestScriptModel::texts_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    // table: 0 conditions (by index), 1 actions, 2 number types, 3 object types.
    // The row one past the last checks the count: it has no text of its own.
    QTest::newRow("condition first") << 0 << 0 << "it is daytime";
    QTest::newRow("condition middle") << 0 << 33 << "(obj) is within (num) tiles of location X:(num) Y:(num)";
    QTest::newRow("condition last") << 0 << 51 << "(obj) is waiting for leader's return";
    QTest::newRow("condition past the last") << 0 << 52 << "unknown condition 53";
    QTest::newRow("action first") << 1 << 0 << "do nothing";
    QTest::newRow("action middle")
        << 1 << 102
        << "fade and teleport: pass (num) seconds, play (num) sound, play (num) movie, "
           "and teleport (obj) to map (num) at X:(num) Y:(num)";
    QTest::newRow("action last") << 1 << 141
                                 << "set night standpoint of critter (obj) to X:(num) Y:(num) on map (num)";
    QTest::newRow("action past the last") << 1 << 142 << "unknown action 142";
    QTest::newRow("num type first") << 2 << 0 << "Counter";
    QTest::newRow("num type middle") << 2 << 3 << "Number";
    QTest::newRow("num type last") << 2 << 6 << "PC Flag";
    QTest::newRow("num type past the last") << 2 << 7 << "Type 7";
    QTest::newRow("num type -1") << 2 << -1 << "Type -1";
    QTest::newRow("object first") << 3 << 0 << "Triggerer";
    QTest::newRow("object middle") << 3 << 13 << "Everyone in group PC and NPC (SP)";
    QTest::newRow("object last") << 3 << 23 << "Any item in vicinity";
    QTest::newRow("object past the last") << 3 << 24 << "Object 24";
}

void TestScriptModel::texts()
{
    QFETCH(int, table);
    QFETCH(int, index);
    QFETCH(QString, text);

    // Indexed by the row's table number, so the order here must follow the table numbers given in
    // roundTrip's data comment of texts_data.
    std::string (*lookup[])(std::int32_t) = { Script::conditionString, Script::actionString,
        Script::numTypeToString, Script::objectTypeToString };
    QCOMPARE(QString::fromLatin1(lookup[table](index).c_str()), text);
}

void TestScriptModel::roundTrip_data()
{
    // bytes is what the file holds, lines the lines expected after loading, saved what a save must
    // write, and incomplete whether the load must report missing bytes.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("incomplete");

    HeaderFields h;
    h.opaque1 = 0xDEADBEEF;
    h.opaqueBytes = { 1, 0x80, 0xFF, 7 };
    h.desc = "Guard greets the player";
    h.opaque2 = 0x01020304;
    h.lineHighMark = 9;
    h.opaque3 = 0xFFFFFFFF;

    // h leaves lineCount at 0, so this is a whole file of no lines.
    const QByteArray headerOnly = header(h);
    QTest::newRow("header only, count 0") << headerOnly << 0 << headerOnly << false;

    HeaderFields fullDesc = h;
    fullDesc.desc = QByteArray(40, 'x');
    QTest::newRow("40-byte description") << header(fullDesc) << 0 << header(fullDesc) << false;

    HeaderFields afterNul = h;
    // 21 bytes with a NUL after "short"; the bytes after the NUL must come back on save, not turn
    // into zeros.
    afterNul.desc = QByteArray("short\0left over bytes", 21);
    QTest::newRow("bytes after the description's NUL") << header(afterNul) << 0 << header(afterNul) << false;

    HeaderFields four = h;
    four.lineCount = 4;
    const QByteArray script
        = header(four) + busyLine(0, false) + busyLine(1, true) + busyLine(2, false) + busyLine(3, true);
    QTest::newRow("DO and IF lines") << script << 4 << script << false;

    HeaderFields three = h;
    three.lineCount = 3;
    const QByteArray two = busyLine(4, true) + busyLine(5, false);
    // Two of three counted records: the save writes both and 132 zero bytes for the third.
    QTest::newRow("fewer records than the count")
        << header(three) + two << 3 << header(three) + two + QByteArray(132, '\0') << true;
    // The first 200 bytes keep record 0 whole and 68 bytes of record 1; the remaining 64 bytes of
    // record 1 and all 132 of record 2 are missing, 196 zero bytes in all.
    QTest::newRow("cut inside a record") << header(three) + two.left(200) << 3
                                         << header(three) + two.left(200) + QByteArray(196, '\0') << true;
    // Cut at 56, the count at bytes 52 to 55 still reads 3, so the save adds the header's last 8
    // bytes and three zero records, 8 + 396 bytes.
    QTest::newRow("cut inside the header")
        << header(three).left(56) << 3 << header(three).left(56) + QByteArray(8 + 3 * 132, '\0') << true;
    // Cut at 10, the count's bytes are missing and read as zero, so the save only completes the
    // header with 54 zero bytes.
    QTest::newRow("cut inside the header, no records")
        << headerOnly.left(10) << 0 << headerOnly.left(10) + QByteArray(54, '\0') << true;

    // Records past the count are not part of the script and are not kept.
    HeaderFields one = h;
    one.lineCount = 1;
    // With a count of 1 and two records present, the save writes the header and the first record
    // only.
    QTest::newRow("records past the count") << header(one) + two << 1 << header(one) + two.left(132) << false;
}

void TestScriptModel::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    QFETCH(QByteArray, saved);
    QFETCH(bool, incomplete);

    QVERIFY(writeFile(path("00007.scr"), bytes));
    Script script;
    arcanum::Diagnostic said;
    QVERIFY(script.load(path("00007.scr"), &said));
    // The script number comes from the file name, 00007.
    QCOMPARE(script.id, 7);
    QCOMPARE(script.fileName, path("00007.scr"));
    QCOMPARE(int(script.lines.size()), lines);
    // A short file still loads, but says what it lacked, naming the file.
    if (incomplete)
        QVERIFY2(said.line.startsWith(
                     path("00007.scr") + ": the file ends after " + QString::number(bytes.size()) + " bytes"),
            qPrintable(said.line));
    else
        QCOMPARE(said.line, QString());

    // Saving to another name shows the bytes come from the model, not from copying the file read.
    QVERIFY(script.save(path("00008.scr")));
    QCOMPARE(readFile(path("00008.scr")), saved);

    // In memory as on disk.
    QCOMPARE(script.toBytes(), saved);
    Script fromMemory;
    // Reading the same bytes from memory must give the same lines, the same saved bytes and the
    // same report of missing bytes as reading the file.
    QVERIFY(fromMemory.fromBytes(bytes, &said));
    QCOMPARE(fromMemory.toBytes(), saved);
    QCOMPARE(said.isEmpty(), !incomplete);
}

void TestScriptModel::fieldsFromBytes()
{
    HeaderFields h;
    h.opaque1 = 0x11223344;
    h.opaqueBytes = { 9, 8, 7, 6 };
    h.desc = "A description";
    h.opaque2 = 0x55667788;
    h.lineCount = 2;
    h.lineHighMark = 5;
    h.opaque3 = 0x99AABBCC;
    // Slots not named in the braces stay zero. The type -1 must read back as -1, so type slots are
    // read signed.
    StatementFields cond { 17, { -1, 2 }, { -5, 3000000 } };
    StatementFields act { 141, { 0, 0, 0, 0, 0, 0, 0, 5 }, { 0, 0, 0, 0, 0, 0, 0, -2 } };
    Script script;
    QVERIFY(script.fromBytes(header(h) + line({}, act) + line(cond, act, cond)));
    QCOMPARE(script.header.opaque1, 0x11223344u);
    QCOMPARE(script.header.opaqueBytes[0], 9);
    QCOMPARE(script.header.opaqueBytes[3], 6);
    QCOMPARE(script.header.getDesc(), std::string("A description"));
    QCOMPARE(script.header.opaque2, 0x55667788u);
    QCOMPARE(script.header.lineCount, 2);
    QCOMPARE(script.header.lineHighMark, 5);
    QCOMPARE(script.header.opaque3, 0x99AABBCCu);
    QCOMPARE(script.lines.size(), std::size_t(2));
    QCOMPARE(script.lines[0].condition.code, 0);
    QCOMPARE(script.lines[0].thenAction.paramTypes[7], 5);
    QCOMPARE(script.lines[0].thenAction.paramValues[7], -2);
    QCOMPARE(script.lines[1].condition.code, 17);
    QCOMPARE(script.lines[1].condition.paramTypes[0], -1);
    QCOMPARE(script.lines[1].condition.paramValues[1], 3000000);
    QCOMPARE(script.lines[1].thenAction.code, 141);
    QCOMPARE(script.lines[1].elseAction.code, 17);
}

void TestScriptModel::idFromFilename_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    // "12" gives 12 while "7.scr" gives -1, and a leading minus gives -1, the same as a name with
    // no number.
    QTest::newRow("five digits") << "00042.scr" << 42;
    QTest::newRow("name after the number") << "01234Guard.scr" << 1234;
    QTest::newRow("shorter than five") << "12" << 12;
    QTest::newRow("not a number") << "script.scr" << -1;
    QTest::newRow("minus one") << "-0001.scr" << -1;
    QTest::newRow("short name with a dot") << "7.scr" << -1;
}

void TestScriptModel::idFromFilename()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QCOMPARE(Script::idFromFilename(name), id);
}

void TestScriptModel::loadFailures()
{
    HeaderFields h;
    h.lineCount = 1;
    h.desc = "kept";
    QVERIFY(writeFile(path("00003.scr"), header(h) + busyLine(1, true)));
    QVERIFY(writeFile(path("script.scr"), header(h) + busyLine(1, true)));

    Script script;
    // The first load succeeds, so the later failures show what they clear and what they keep.
    QVERIFY(script.load(path("00003.scr")));

    // Not a number: nothing read, nothing kept.
    arcanum::Diagnostic said;
    // The name alone refuses the file before it is read: the id becomes -1 and lines and fileName
    // are cleared.
    QVERIFY(!script.load(path("script.scr"), &said));
    QCOMPARE(said.line, path("script.scr") + ": the file name does not begin with a script number");
    QCOMPARE(script.id, -1);
    QVERIFY(script.lines.empty());
    QVERIFY(script.fileName.isEmpty());

    // Cannot be opened: the number stays, the header is the earlier one, and
    // with no file name a save to it writes nothing.
    QVERIFY(script.load(path("00003.scr")));
    // The name gives 99 but the file does not exist: the id is taken, lines and fileName are
    // cleared, and the header from 00003.scr stays, with its description and its count of 1.
    QVERIFY(!script.load(path("00099.scr"), &said));
    QVERIFY2(said.line.startsWith("Cannot open " + path("00099.scr") + ": "), qPrintable(said.line));
    QCOMPARE(script.id, 99);
    QVERIFY(script.lines.empty());
    QVERIFY(script.fileName.isEmpty());
    QCOMPARE(script.header.getDesc(), std::string("kept"));
    // With fileName empty, a save to it fails.
    QVERIFY(!script.save(script.fileName));

    // The kept header still counts a line the model no longer holds; a save
    // under an explicit name writes the header and no record it lacks.
    QVERIFY(script.save(path("00100.scr")));
    // The kept header counts one line but the model holds none, so the file is the 64-byte header
    // alone.
    QCOMPARE(readFile(path("00100.scr")), header(h));
}

void TestScriptModel::damagedLineCount_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("lineCount");
    // records is how many 132-byte records follow the header, lineCount the count the header
    // gives, and loads whether the load must succeed.
    QTest::addColumn<bool>("loads");

    // Up to 1024 records past what the bytes could hold read as zero lines.
    QTest::newRow("header only, count at the margin") << 0 << 1024 << true;
    // With no records a count of 1024 loads and 1025 is refused; with two records the limits are
    // 1026 and 1027, so a count may exceed the records by at most 1024.
    QTest::newRow("header only, one past the margin") << 0 << 1025 << false;
    QTest::newRow("two records, count at the margin") << 2 << 1026 << true;
    QTest::newRow("two records, one past") << 2 << 1027 << false;
    // The largest int32_t count, against one record.
    QTest::newRow("largest count") << 1 << std::numeric_limits<std::int32_t>::max() << false;
}

void TestScriptModel::damagedLineCount()
{
    QFETCH(int, records);
    QFETCH(int, lineCount);
    QFETCH(bool, loads);

    HeaderFields h;
    h.lineCount = lineCount;
    QByteArray bytes = header(h);
    for (int i = 0; i < records; ++i)
        bytes += busyLine(i, true);
    QVERIFY(writeFile(path("00005.scr"), bytes));

    Script script;
    arcanum::Diagnostic said;
    QCOMPARE(script.load(path("00005.scr"), &said), loads);
    // A load that succeeds holds as many lines as the count, zeros included; a refusal holds none.
    QCOMPARE(int(script.lines.size()), loads ? lineCount : 0);
    QCOMPARE(script.fileName.isEmpty(), !loads);
    // Loaded, the file still lacks the records its count names, and says so.
    const QString expected = loads
        ? ": the file ends after \\d+ bytes, but its header and \\d+ line records take "
          "\\d+; the missing bytes read as zero$"
        : ": line count \\d+ is more than \\d+ bytes of records can hold; not loaded$";
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(path("00005.scr")) + expected)
                 .match(said.line)
                 .hasMatch(),
        qPrintable(said.line));
    if (loads)
        QCOMPARE(script.lines.back().condition.code, 0);
}

void TestScriptModel::lineCountsOfATenLineScript_data()
{
    // The count is taken as an unsigned word so that values with the top bit set can be stored and
    // named in the expected reasons.
    QTest::addColumn<std::uint32_t>("lineCount");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("refusal");

    // The count word as stored, against a file of 10 records (1,384 bytes)
    // or, where the count is smaller, of as many records as it names. Up to
    // 1024 records past what the bytes hold read as zero lines.
    const QString beyond("line count %1 is more than 1320 bytes of records can hold; not loaded");
    QTest::newRow("0x80000000") << 0x80000000u << 10 << beyond.arg(2147483648u);
    QTest::newRow("0xFFFFFFFF") << 0xFFFFFFFFu << 10 << beyond.arg(4294967295u);
    // The stored word 0xFFFFFFF6 would be -10 as a signed count; the reason names it as the
    // unsigned 4294967286 and the file is refused.
    QTest::newRow("0xFFFFFFF6 (-10)") << 0xFFFFFFF6u << 10 << beyond.arg(4294967286u);
    QTest::newRow("0x7FFFFFFF") << 0x7FFFFFFFu << 10 << beyond.arg(2147483647u);
    QTest::newRow("0x7FFFFFFE") << 0x7FFFFFFEu << 10 << beyond.arg(2147483646u);
    QTest::newRow("one past the margin") << 1035u << 10 << beyond.arg(1035u);
    // 1034 is the 10 records plus the margin of 1024, the largest count that loads; 1035 is the
    // first refused.
    QTest::newRow("largest count, all past the records zero") << 1034u << 10 << QString();
    QTest::newRow("one record more than the file holds") << 11u << 10 << QString();
    QTest::newRow("every record the file holds") << 10u << 10 << QString();
    QTest::newRow("1") << 1u << 1 << QString();
    QTest::newRow("0") << 0u << 0 << QString();
    QTest::newRow("0xFFFFFFFF on a bare header")
        << 0xFFFFFFFFu << 0 << "line count 4294967295 is more than 0 bytes of records can hold; not loaded";
}

// A count the bytes cannot hold is refused whatever its top bit says, and the
// model keeps nothing of the file; any other count loads that many lines and
// saves every record it read, followed by zeros for those the file lacked.
void TestScriptModel::lineCountsOfATenLineScript()
{
    QFETCH(std::uint32_t, lineCount);
    QFETCH(int, records);
    QFETCH(QString, refusal);

    HeaderFields h;
    h.desc = "Ten lines";
    // The cast stores the same 32-bit word in the signed field, so the header holds the count
    // exactly as the row gives it.
    h.lineCount = std::int32_t(lineCount);
    h.lineHighMark = 11;
    QByteArray bytes = header(h);
    for (int i = 0; i < records; ++i)
        bytes += busyLine(i, i % 2 == 1);
    const QString file = path("00010.scr");
    QVERIFY(writeFile(file, bytes));

    Script script;
    arcanum::Diagnostic said;
    const bool loaded = script.load(file, &said);
    if (!refusal.isEmpty()) {
        QVERIFY(!loaded);
        QCOMPARE(said.line, file + ": " + refusal);
        QVERIFY(script.lines.empty());
        QVERIFY(script.fileName.isEmpty());
        // A refused load leaves fileName empty, so a save to it fails and the file on disk keeps
        // its bytes.
        QVERIFY(!script.save(script.fileName));
        QCOMPARE(readFile(file), bytes);
        return;
    }
    QVERIFY2(loaded, qPrintable(said.line));
    QCOMPARE(script.lines.size(), std::size_t(lineCount));
    // The zero bytes a save adds: a count of 11 against 10 records gives 132, and 1034 gives 1024
    // × 132 = 135168.
    const qint64 missing = (qint64(lineCount) - records) * 132;
    // Only a load that lacked records reports anything.
    QCOMPARE(said.isEmpty(), missing == 0);
    QVERIFY(script.save(file));
    QCOMPARE(readFile(file), bytes + QByteArray(missing, '\0'));
}

void TestScriptModel::saveFailures()
{
    HeaderFields h;
    h.lineCount = 1;
    QVERIFY(writeFile(path("00011.scr"), header(h) + busyLine(2, true)));
    Script script;
    QVERIFY(script.load(path("00011.scr")));

    arcanum::Diagnostic error;
    // An empty path fails and gives a reason.
    QVERIFY(!script.save(QString(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!script.save(path("missing-folder/00011.scr")));
    // A save does not create a missing folder.
    QVERIFY(!QFile::exists(path("missing-folder")));

    // Under a regular file, as no permission stops root: the reason names the path.
    const QString underFile = path("00011.scr/00011.scr");
    QVERIFY(!script.save(underFile, &error));
    QVERIFY2(error.line.startsWith("Cannot save " + underFile + ": "), qPrintable(error.line));
    // The failed save leaves the regular file that blocked the path as it was.
    QCOMPARE(readFile(path("00011.scr")), header(h) + busyLine(2, true));
}

void TestScriptModel::nonAsciiPath()
{
    // The path reaches the file system as the user's file name, not as
    // 8-bit text that would turn these letters into "?".
    QVERIFY(QDir(dir.path()).mkpath(QString::fromUtf8("Скрипты ä")));
    // The file name carries letters after the number, as in "01234Guard.scr", and the id is still
    // read as 12.
    const QString path = dir.filePath(QString::fromUtf8("Скрипты ä/00012Ворота.scr"));
    Script script;
    script.addAction(19);
    QVERIFY(script.save(path));
    Script loaded;
    QVERIFY(loaded.load(path));
    QCOMPARE(loaded.id, 12);
    QCOMPARE(loaded.lines.size(), std::size_t(1));
    QCOMPARE(loaded.lines[0].thenAction.code, 19);
}

void TestScriptModel::addRaisesHighMark_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("highMark");
    QTest::addColumn<int>("countAfter");
    QTest::addColumn<int>("highMarkAfter");
    // The expected marks fit the larger of the old mark and the new count plus one: 5 → 6 with
    // mark 6 gives 7, mark 10 stays 10, mark 0 gives 7, and -3 → -2 with mark 0 keeps 0, since -1
    // is lower.
    QTest::newRow("mark just above") << 5 << 6 << 6 << 7;
    QTest::newRow("mark well above") << 5 << 10 << 6 << 10;
    QTest::newRow("mark below") << 5 << 0 << 6 << 7;
    QTest::newRow("negative count") << -3 << 0 << -2 << 0;
}

void TestScriptModel::addRaisesHighMark()
{
    QFETCH(int, lineCount);
    QFETCH(int, highMark);
    QFETCH(int, countAfter);
    QFETCH(int, highMarkAfter);

    // Both kinds of add are tried, each on a new Script.
    for (bool condition : { false, true }) {
        Script script;
        script.header.lineCount = lineCount;
        script.header.lineHighMark = highMark;
        QVERIFY(condition ? script.addCondition(12) : script.addAction(58));
        QCOMPARE(script.header.lineCount, countAfter);
        QCOMPARE(script.header.lineHighMark, highMarkAfter);
        const Script::Line& added = script.lines.back();
        QCOMPARE(added.condition.code, condition ? 12 : 0);
        QCOMPARE(added.thenAction.code, condition ? 0 : 58);
        // The new line's other statements and slots are zero.
        QVERIFY(added.elseAction.code == 0 && added.condition.paramValues[7] == 0);

        QVERIFY(script.deleteLine(0));
        QCOMPARE(script.header.lineCount, countAfter - 1);
        // Deleting lowers the count by one but leaves the high mark where the add put it.
        QCOMPARE(script.header.lineHighMark, highMarkAfter);
    }
}

void TestScriptModel::addedLinesWrittenOnlyWithinCount()
{
    // A count that is negative (no file loads with one) is kept and moved by
    // one per add; the save writes as many records as it says.
    Script script;
    script.header.lineCount = -1;
    script.addAction(1);
    script.addAction(2);
    // -1 plus two adds is 1 while the model holds two lines, so the save writes one record.
    QCOMPARE(script.header.lineCount, 1);
    QVERIFY(script.save(path("00020.scr")));
    QCOMPARE(readFile(path("00020.scr")).size(), 64 + 132);
}

void TestScriptModel::deleteAndMove()
{
    Script script;
    // Three lines whose action codes are 3, 19 and 20 tell them apart after each move.
    for (int code : { 3, 19, 20 })
        script.addAction(code);
    script.lines[0].thenAction.paramValues[0] = 2; // goto line 2

    // Moves past either end and deletes out of range return false and change nothing.
    QVERIFY(!script.moveLineUp(0));
    QVERIFY(!script.moveLineDown(2));
    QVERIFY(!script.deleteLine(3));
    QVERIFY(!script.deleteLine(-1));
    QVERIFY(!script.moveLineUp(3));
    QCOMPARE(script.lines[0].thenAction.code, 3);

    QVERIFY(script.moveLineDown(0));
    QCOMPARE(script.lines[0].thenAction.code, 19);
    QCOMPARE(script.lines[1].thenAction.code, 3);
    QCOMPARE(script.lines[1].thenAction.paramValues[0], 2); // the goto keeps its number

    QVERIFY(script.moveLineUp(2));
    QCOMPARE(script.lines[1].thenAction.code, 20);
    QCOMPARE(script.lines[2].thenAction.code, 3);

    QVERIFY(script.deleteLine(1));
    QCOMPARE(script.lines.size(), std::size_t(2));
    // Deleting a line lowers the count along with the lines, 3 to 2.
    QCOMPARE(script.header.lineCount, 2);
    QCOMPARE(script.lines[1].thenAction.code, 3);
}

void TestScriptModel::getStatement_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Script::LineType>("type");
    QTest::addColumn<int>("code"); // -1: no statement
    // DO and THEN both give the then-action, IF the condition and ELSE the else-action. LineType
    // 4, an index past the end and a negative index give no statement.
    QTest::newRow("DO") << 0 << Script::LINE_DO << 2;
    QTest::newRow("IF") << 0 << Script::LINE_IF << 1;
    QTest::newRow("THEN") << 0 << Script::LINE_THEN << 2;
    QTest::newRow("ELSE") << 0 << Script::LINE_ELSE << 3;
    QTest::newRow("unknown type") << 0 << Script::LineType(4) << -1;
    QTest::newRow("past the end") << 1 << Script::LINE_DO << -1;
    QTest::newRow("negative") << -1 << Script::LINE_IF << -1;
}

void TestScriptModel::getStatement()
{
    QFETCH(int, index);
    QFETCH(Script::LineType, type);
    QFETCH(int, code);

    Script script;
    // addCondition sets the condition code to 1; the then and else codes 2 and 3 are set here, so
    // each line type points to a distinct code.
    script.addCondition(1);
    script.lines[0].thenAction.code = 2;
    script.lines[0].elseAction.code = 3;
    const Script::Statement* statement = script.getStatement(index, type);
    QCOMPARE(statement ? statement->code : -1, code);
}

void TestScriptModel::setDesc_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("empty") << QByteArray() << QByteArray(40, '\0');
    QTest::newRow("short") << QByteArray("Door") << QByteArray("Door") + QByteArray(36, '\0');
    // Longer text is cut to its first 40 bytes.
    QTest::newRow("45 characters") << QByteArray(40, 'a') + "bcdef" << QByteArray(40, 'a');
    QTest::newRow("8-bit text") << QByteArray("caf\xe9") << QByteArray("caf\xe9") + QByteArray(36, '\0');
}

void TestScriptModel::setDesc()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, stored);

    Script::Header h {};
    // Filled with 'z' first, so a byte setDesc did not write would show in the comparison.
    h.desc.fill('z');
    h.setDesc(text.toStdString());
    QCOMPARE(QByteArray(h.desc.data(), 40), stored);
    // getDesc gives back the stored text up to its NUL, so the 8-bit byte 0xE9 returns unchanged.
    QCOMPARE(QByteArray::fromStdString(h.getDesc()), text.left(40));
}

void TestScriptModel::tokenize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tokens");
    // Text is split at the "(num)", "(obj)" and "(linenum)" tags, keeping the spaces around them
    // in the text tokens. An unknown tag becomes a fixed text token, an unclosed parenthesis stays
    // in the text, and empty text gives no tokens.
    QTest::newRow("no parameter") << "loop end"
                                  << "t[loop end]";
    QTest::newRow("ends with a tag") << "kill (obj)"
                                     << "t[kill ] o";
    QTest::newRow("starts and ends with tags") << "(num) = (num)"
                                               << "n t[ = ] n";
    QTest::newRow("spaces kept") << "(obj) has at least (num) gold"
                                 << "o t[ has at least ] n t[ gold]";
    QTest::newRow("adjacent tags") << "(num)(obj)"
                                   << "n o";
    QTest::newRow("line number") << "goto (linenum) now"
                                 << "t[goto ] l t[ now]";
    QTest::newRow("unknown tag") << "a (foo) b"
                                 << "t[a ] t[UNKNOWN TOKEN FOUND] t[ b]";
    QTest::newRow("unclosed parenthesis") << "set (num) to (half"
                                          << "t[set ] n t[ to (half]";
    QTest::newRow("empty") << ""
                           << "";
}

void TestScriptModel::tokenize()
{
    QFETCH(QString, text);
    QFETCH(QString, tokens);

    Script::Tokens list;
    // tokenize returns true for every row, unknown tags and empty text included.
    QVERIFY(Script::tokenize(text.toStdString(), list));
    QCOMPARE(describe(list), tokens);
    for (const Script::Token& t : list) {
        if (t.kind == Script::TOKEN_NUM)
            QVERIFY(t.numType == 3 && t.value == 1);
        if (t.kind == Script::TOKEN_OBJ)
            QCOMPARE(t.value, 1);
    }
}

// A second tokenize adds to the list instead of replacing it.
void TestScriptModel::tokenizeAppends()
{
    Script::Tokens list;
    Script::tokenize("loop end", list);
    Script::tokenize("kill (obj)", list);
    QCOMPARE(describe(list), QString("t[loop end] t[kill ] o"));
}

void TestScriptModel::loadTokensFillsSlotsInTextOrder()
{
    Script::Statement s = statementWithSlots();
    // 0xFF in type slots 0 and 3 must read back as -1, which shows the type slots are read signed.
    s.paramTypes[0] = std::int8_t(0xFF);
    s.paramTypes[3] = std::int8_t(0xFF);
    // Action 102's text has seven parameters, number, number, number, object, then three numbers;
    // the token for the k-th parameter reads slot k, so slot 7 is left unread.
    const Script::Tokens tokens = Script::tokenizeAction(s);

    QString kinds;
    QList<int> types, values;
    for (const Script::Token& t : tokens) {
        if (t.kind == Script::TOKEN_NUM) {
            kinds += 'n';
            types << t.numType;
            values << t.value;
        } else if (t.kind == Script::TOKEN_OBJ) {
            kinds += 'o';
            // An object token's value comes from the slot's type byte; the value word is not read,
            // so 0 stands in the list for it.
            types << t.value;
            values << 0;
        }
    }
    QCOMPARE(kinds, QString("nnnonnn"));
    QCOMPARE(types, (QList<int> { -1, 11, 12, -1, 14, 15, 16 }));
    QCOMPARE(values, (QList<int> { 1000, 1001, 1002, 0, 1004, 1005, 1006 }));
}

void TestScriptModel::unloadTokensWritesOnlyItsSlots()
{
    Script::Statement s = statementWithSlots();
    s.code = 21; // have critter (obj) become a follower of (obj)
    // Action 21's tokens are text, object, text, object, so tokens[3] is the second object and
    // belongs to slot 1.
    Script::Tokens tokens = Script::tokenizeAction(s);
    tokens[3].value = 21; // second object: "Player"
    Script::Statement back = s;
    Script::unloadTokens(tokens, back);

    Script::Statement expected = s;
    // Only the second object's slot changes, and only in its type byte.
    expected.paramTypes[1] = 21;
    QCOMPARE(back.code, expected.code);
    QVERIFY(back.paramTypes == expected.paramTypes);
    QVERIFY(back.paramValues == expected.paramValues); // objects leave the value words alone

    Script::Statement num = statementWithSlots();
    num.code = 4; // dialog (num)
    tokens = Script::tokenizeAction(num);
    // tokens[1] is the one number parameter of action 4, slot 0; both its type and its value are
    // written back.
    tokens[1].numType = -1;
    tokens[1].value = -70;
    Script::unloadTokens(tokens, num);
    QCOMPARE(num.paramTypes[0], -1);
    QCOMPARE(num.paramValues[0], -70);
    QCOMPARE(num.paramTypes[1], 11); // past the text's last parameter
    QCOMPARE(num.paramValues[1], 1001);
}

void TestScriptModel::unknownCodesKeepTheStatement_data()
{
    // An unknown code gives one text token that names the code. tokenizeCondition names code 53 as
    // 53, while conditionString names index 52 as 53.
    QTest::addColumn<bool>("condition");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("tokens");
    QTest::newRow("condition 0 shown as IF") << true << 0 << "t[unknown condition 0]";
    QTest::newRow("condition 53") << true << 53 << "t[unknown condition 53]";
    QTest::newRow("condition negative") << true << -9 << "t[unknown condition -9]";
    QTest::newRow("lowest condition")
        << true << std::numeric_limits<std::int32_t>::min() << "t[unknown condition -2147483648]";
    QTest::newRow("action 142") << false << 142 << "t[unknown action 142]";
    QTest::newRow("action -1") << false << -1 << "t[unknown action -1]";
}

void TestScriptModel::unknownCodesKeepTheStatement()
{
    QFETCH(bool, condition);
    QFETCH(int, code);
    QFETCH(QString, tokens);

    Script::Statement s = statementWithSlots();
    s.code = code;
    const Script::Tokens list = condition ? Script::tokenizeCondition(s) : Script::tokenizeAction(s);
    QCOMPARE(describe(list), tokens);
    Script::Statement back = s;
    // Writing back a list of only text tokens leaves the code and every slot as they were.
    Script::unloadTokens(list, back);
    QVERIFY(back.code == s.code && back.paramTypes == s.paramTypes && back.paramValues == s.paramValues);
}

QTEST_GUILESS_MAIN(TestScriptModel)
#include "test_script_model.moc"
