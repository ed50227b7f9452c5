// What the dialogue model keeps as it was read, and what it tells about it:
// groups that did not parse survive an edit of their line, the read report
// counts what was kept, and a file in a Windows code page keeps every byte
// while taking what users type.
#include "DialogueBytes.h"
#include "DialogueFileNew.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using arcanum::DialogueFileNew;
using arcanum::dialogue_encoding::Encoding;
using dialogue_bytes::fromBytes;
using dialogue_bytes::toBytes;

namespace {

// How a test edits the first line of a file, as the line editors do.
enum class Edit { None, Text, Response, Intelligence };

// Applies one kind of edit to a line the way the line editors do. Both casts are tried and the one
// that matches is used, so Text works on a PC or an NPC line. Response and Intelligence set PC
// fields, so the rows that use them start with a PC line. For every edit but None, markEdited is
// called last.
void edit(DialogueFileNew::Line& line, Edit what)
{
    auto* pc = dynamic_cast<DialogueFileNew::PCLine*>(&line);
    auto* npc = dynamic_cast<DialogueFileNew::NPCLine*>(&line);
    switch (what) {
    case Edit::None:
        return;
    case Edit::Text:
        if (pc)
            pc->text += QStringLiteral(" edited");
        else
            npc->text += QStringLiteral(" edited");
        break;
    case Edit::Response:
        // The field is set first and the group read for it is dropped next. Otherwise the text
        // kept from the file would be written in place of the new value.
        pc->response = 5;
        line.dropGroupAsRead(DialogueFileNew::RESPONSE_GROUP);
        break;
    case Edit::Intelligence:
        pc->intelligence = -7;
        line.dropGroupAsRead(DialogueFileNew::FOURTH_GROUP);
        break;
    }
    // None returns before this point. An unedited line is therefore written as read: {co, fl 32}
    // stays as it was, while an edited line writes {co 0, fl 32}.
    line.markEdited();
}

// PC lines are searched before NPC lines, so any PC line wins over an NPC line. A model with no
// lines of either kind would index an empty list.
DialogueFileNew::Line& firstLine(DialogueFileNew& model)
{
    if (!model.pcLines.isEmpty())
        return *model.pcLines[0];
    return *model.npcLines[0];
}

} // namespace

// Both enums are registered so they can be used as QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Encoding)

class TestDialogueFileKept : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. Each warning a test expects is announced there with
    // QTest::ignoreMessage.
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void editedLineKeepsGroupsThatDidNotParse_data();
    void editedLineKeepsGroupsThatDidNotParse();
    void lineThatCannotBeRebuiltStaysWhole();
    void readReportSaysWhatIsKept_data();
    void readReportSaysWhatIsKept();
    void windowsCodePageKeepsBytesAndTakesTypedCharacters_data();
    void windowsCodePageKeepsBytesAndTakesTypedCharacters();
    void everyByteComesBackInEachCodePage_data();
    void everyByteComesBackInEachCodePage();
};

// Each row holds the bytes of one line as read, the edit made, the bytes written, and whether the
// line still reports errors. A PC line is written with a leading tab and an NPC line without one.
void TestDialogueFileKept::editedLineKeepsGroupsThatDidNotParse_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("keepsErrors");

    // The empty fifth group is a response that does not parse. The first three rows show it kept
    // when unedited and when the text is edited. Only setting the response replaces it with {5},
    // and the line then reports no errors.
    const QByteArray emptyResponse = "{42}{Blind or not...}{}{5}{}{}{co, fl 32}";
    QTest::newRow("unedited line as read")
        << emptyResponse << Edit::None << QByteArray("\t{42}{Blind or not...}{}{5}{}{}{co, fl 32}") << true;
    QTest::newRow("PC text edited, empty response kept")
        << emptyResponse << Edit::Text << QByteArray("\t{42}{Blind or not... edited}{}{5}{}{}{co 0, fl 32}")
        << true;
    QTest::newRow("PC response set anew")
        << emptyResponse << Edit::Response << QByteArray("\t{42}{Blind or not...}{}{5}{}{5}{co 0, fl 32}")
        << false;
    // After the response is set, the intelligence ' five ' and the condition '$$ 5' come back with
    // their blanks and the gender ' x ' comes back as {}. Errors remain because the intelligence
    // group is still kept.
    QTest::newRow("PC intelligence kept, response set anew")
        << QByteArray("{3}{a}{ x }{ five }{$$ 5}{ r }{} tail") << Edit::Response
        << QByteArray("\t{3}{a}{}{ five }{$$ 5}{5}{} tail") << true;
    // The reverse of the row above: the intelligence is written as -7 while the unparsed response
    // 'r' stays as read, so errors remain.
    QTest::newRow("PC intelligence set anew, response kept")
        << QByteArray("{3}{a}{}{five}{}{r}{}") << Edit::Intelligence << QByteArray("\t{3}{a}{}{-7}{}{r}{}")
        << true;
    // An NPC line has no leading tab. Its response ' x ' is kept with its blanks, while the
    // results ' co ' are written anew as co 0.
    QTest::newRow("NPC text edited, response kept") << QByteArray("{4}{a}{f}{}{t}{ x }{ co }") << Edit::Text
                                                    << QByteArray("{4}{a edited}{f}{}{t}{ x }{co 0}") << true;
    // The results group ' et 1 2 ' comes back byte for byte, yet the line reports no errors.
    QTest::newRow("NPC text edited, results field kept")
        << QByteArray("{5}{a}{f}{}{}{}{ et 1 2 }") << Edit::Text
        << QByteArray("{5}{a edited}{f}{}{}{}{ et 1 2 }") << false;
}

// An edit is never lost: the groups the line was read with that did not
// parse are written as read, the rest from the line's fields.
void TestDialogueFileKept::editedLineKeepsGroupsThatDidNotParse()
{
    QFETCH(QByteArray, input);
    QFETCH(Edit, edit);
    QFETCH(QByteArray, output);
    QFETCH(bool, keepsErrors);

    // The model is read from the row's bytes with no warning expected.
    const auto model = fromBytes(input);
    DialogueFileNew::Line& line = firstLine(*model);
    ::edit(line, edit);
    // The writer follows the only line with CR LF and then an empty CR LF line, so both are
    // appended to the expected bytes.
    QCOMPARE(toBytes(*model), output + "\r\n\r\n");
    QCOMPARE(bool(line.errors), keepsErrors);

    // Read back, the edited line is the line written.
    const auto again = fromBytes(toBytes(*model));
    // The line's complete text holds no leading tab. remove(0, output[0] == '\t') drops one
    // character only when the output starts with a tab: remove(0, true) removes one, and remove(0,
    // false) removes none.
    QCOMPARE(
        firstLine(*again).getCompleteLineText(), QString::fromLatin1(output).remove(0, output[0] == '\t'));
}

// A PC line given only three groups and a tail cannot be rebuilt. Its complete text stays as read,
// {9}{a}{}{x} tail, even after its text is changed, it is marked edited and its response group is
// dropped.
void TestDialogueFileKept::lineThatCannotBeRebuiltStaysWhole()
{
    DialogueFileNew::PCLine line(9, { "a", "", "x" }, " tail");
    QVERIFY(!line.canBeRebuilt());
    const QString asRead = line.getCompleteLineText();
    QCOMPARE(asRead, QString("{9}{a}{}{x} tail"));
    line.text = QStringLiteral("lost");
    line.markEdited();
    line.dropGroupAsRead(DialogueFileNew::RESPONSE_GROUP);
    QCOMPARE(line.getCompleteLineText(), asRead);

    // With all six groups the line can be rebuilt, and an empty last group leaves its results
    // testing false.
    DialogueFileNew::PCLine fine(9, { "a", "", "1", "", "2", "" }, QString());
    QVERIFY(fine.canBeRebuilt());
    QVERIFY(!fine.results);
}

// Each row gives the file's bytes, the warnings the read prints, how many entries, whole lines and
// single fields are kept as read, the first problem, the first kept entry as 'line: problem', and
// whether no dialogue line was found at all.
void TestDialogueFileKept::readReportSaysWhatIsKept_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("entriesKept");
    QTest::addColumn<int>("linesKept");
    QTest::addColumn<int>("fieldsKept");
    QTest::addColumn<QString>("firstProblem");
    QTest::addColumn<QString>("firstEntryKept");
    QTest::addColumn<bool>("noLineFound");

    const QStringList none;
    // A file whose every line parses keeps nothing, and so does an empty or blank file.
    QTest::newRow("clean") << QByteArray("{1}{a}{}{}{}{}{co}\n\t{2}{b}{}{3}{$$ 1}{1}{}") << none << 0 << 0
                           << 0 << QString() << QString() << false;
    QTest::newRow("empty file") << QByteArray() << none << 0 << 0 << 0 << QString() << QString() << false;
    QTest::newRow("blank lines") << QByteArray("\r\n \t\r\n") << none << 0 << 0 << 0 << QString() << QString()
                                 << false;
    QTest::newRow("three fields, as in a game file")
        << QByteArray("{5}{I need you...}{}{5}{fo}{15}{}Formation\n{6}{Go.}{}{5}{wa}{0}{uw}Stop\n") << none
        << 0 << 0 << 3 << QString("line 5: Argument 1 of opcode fo could not be parsed") << QString()
        << false;
    // Entry 50 comes before entry 3 in the file, so its problem is the first one named, although 3
    // is the smaller number.
    QTest::newRow("first in file order, not by number")
        << QByteArray("{50}{a}{}{5}{}{}{}\n{3}{b}{}{5}{xx}{1}{}\n") << none << 0 << 1 << 1
        << QString("line 50: Response line must not be empty") << QString() << false;
    // An entry whose index does not parse is kept whole and prints a warning. Its problem is named
    // by the line of the file, 2 here, both in the first problem and in the first kept entry.
    QTest::newRow("an entry kept among lines")
        << QByteArray("{1}{a}{}{}{}{}{}\n{x}{b}{}{}{}{}{}\n")
        << QStringList { "Index could not be parsed: string was x" } << 1 << 0 << 0
        << QString("line 2 of the file: Index could not be parsed: string was x")
        << QString("2: Index could not be parsed: string was x") << false;
    // The line of the file counts every line before, blank, of a line
    // broken inside a group, or of text between entries.
    QTest::newRow("line of the file where the entry's groups start")
        << QByteArray("\r\n{1}{a\r\nb}{}{}{}{}{}\r\n\t{2}{b}{}{4}{zz}{0}{}\r\n// note\r\n\r\n"
                      "{99999999999999999999}{Hello}{}{}{}{}{}\r\n\t{3}{Good day t")
        << QStringList { "Index could not be parsed: string was 99999999999999999999",
               "Size of read items list  smaller than minimal size: 1 instead of 7" }
        << 2 << 0 << 1 << QString("line 2: opcode 'zz' is unknown")
        << QString("7: Index could not be parsed: string was 99999999999999999999") << false;
    // Bytes with no line of seven braced groups set noLineFound and give that message as the first
    // problem, with nothing counted as kept.
    QTest::newRow("random bytes") << QByteArray("\x8f\x01 not a dialogue \xff\xfe\n\x7f") << none << 0 << 0
                                  << 0 << QString("No line of seven groups in braces found") << QString()
                                  << true;
    // Both entries are kept: the first has 'a' as its index, and the second has only three groups.
    // With no dialogue line parsed, noLineFound is also set.
    QTest::newRow("only entries kept")
        << QByteArray("junk {a}{b}{c}{d}{e}{f}{g}\n{1}{a}{b}")
        << QStringList { "Index could not be parsed: string was a",
               "Size of read items list  smaller than minimal size: 3 instead of 7" }
        << 2 << 0 << 0 << QString("line 1 of the file: Index could not be parsed: string was a")
        << QString("1: Index could not be parsed: string was a") << true;
}

void TestDialogueFileKept::readReportSaysWhatIsKept()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, warnings);
    // Each warning the row expects is announced before the read, so the read may print them.
    for (const QString& warning : warnings)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    arcanum::Diagnostic said;
    // The diagnostic is passed in to show that the read puts its findings in the report and leaves
    // the diagnostic empty, as the last check requires.
    const auto model = fromBytes(input, &said);
    const DialogueFileNew::ReadReport& report = model->readReport();
    QTEST(int(report.entriesKeptAsRead), "entriesKept");
    QTEST(int(report.linesKeptAsRead), "linesKept");
    QTEST(int(report.fieldsKeptAsRead), "fieldsKept");
    QTEST(report.firstProblem, "firstProblem");
    // The first kept entry is compared as 'line: problem' only when an entry was kept. Otherwise
    // both sides are an empty QString.
    QTEST(report.entriesKeptAsRead == 0
            ? QString()
            : QString("%1: %2").arg(report.firstEntryKeptLine).arg(report.firstEntryKeptProblem),
        "firstEntryKept");
    QTEST(report.noLineFound, "noLineFound");
    QVERIFY(said.isEmpty());
}

// Each row gives a file's bytes, the encoding the model should detect, the text typed into the
// second line, and the bytes then written.
void TestDialogueFileKept::windowsCodePageKeepsBytesAndTakesTypedCharacters_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");

    // \x92 is a right single quote in Windows-1252; \x81 and \x9D are bytes
    // it leaves undefined; neither file is valid UTF-8.
    const QByteArray cp1252 = "{1}{It\x92s caf\xE9 \x81 \x9D}{}{}{}{}{}\r\n\t{2}{";
    // The second line is a PC line whose text goes between cp1252 or another prefix and this end.
    // The written bytes are therefore prefix, encoded text and end.
    const QByteArray end = "}{}{1}{}{1}{}\r\n\r\n";
    // The euro sign typed is written as the single byte 0x80 of Windows-1252.
    QTest::newRow("euro sign") << cp1252 + "x" + end << Encoding::Windows1252 << QString("5 \u20AC")
                               << cp1252 + "5 \x80" + end;
    // The curly quotes become 0x93 and 0x94, the en dash 0x96, the right single quote 0x92 and the
    // ellipsis 0x85.
    QTest::newRow("quotes and dashes")
        << cp1252 + "x" + end << Encoding::Windows1252 << QString("\u201CNo\u201D \u2013 it\u2019s\u2026")
        << cp1252 + "\x93No\x94 \x96 it\x92s\x85" + end;
    QTest::newRow("e acute") << cp1252 + "x" + end << Encoding::Windows1252 << QString("\u00E9")
                             << cp1252 + "\xE9" + end;
    // "Добро пожаловать" and "Привет"; 98 is the byte Windows-1251 leaves
    // undefined.
    const QByteArray cp1251
        = "{1}{\xC4\xEE\xE1\xF0\xEE \xEF\xEE\xE6\xE0\xEB\xEE\xE2\xE0\xF2\xFC \x98}{}{}{}{}{}"
          "\r\n\t{2}{";
    // Each Cyrillic letter typed is written as one Windows-1251 byte, П as 0xCF and so on.
    QTest::newRow("Cyrillic in Windows-1251")
        << cp1251 + "x" + end << Encoding::Windows1251 << QString("\u041F\u0440\u0438\u0432\u0435\u0442")
        << cp1251 + "\xCF\xF0\xE8\xE2\xE5\xF2" + end;
    // "Zażółć gęślą jaźń" and "ł"; 81 is undefined in Windows-1250.
    const QByteArray cp1250 = "{1}{Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \x81}{}{}{}{}{}\r\n\t{2}{";
    // The letter ł typed is written as the Windows-1250 byte 0xB3.
    QTest::newRow("Polish in Windows-1250")
        << cp1250 + "x" + end << Encoding::Windows1250 << QString("\u0142") << cp1250 + "\xB3" + end;
    // Valid UTF-8 is read with Encoding::System, and the typed euro sign is written as the three
    // UTF-8 bytes E2 82 AC.
    QTest::newRow("UTF-8 file stays UTF-8")
        << QByteArray("{1}{It\xE2\x80\x99s}{}{}{}{}{}\r\n\t{2}{x") + end << Encoding::System
        << QString("5 \u20AC") << QByteArray("{1}{It\xE2\x80\x99s}{}{}{}{}{}\r\n\t{2}{5 \xE2\x82\xAC") + end;
}

// A file not valid UTF-8 is read in the code page its bytes suggest, keeps
// every byte and takes what that code page holds.
void TestDialogueFileKept::windowsCodePageKeepsBytesAndTakesTypedCharacters()
{
    QFETCH(QByteArray, file);
    QFETCH(Encoding, encoding);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);

    // The encoding comes from the bytes alone; no encoding is passed in.
    const auto model = fromBytes(file);
    QCOMPARE(model->textEncoding(), encoding);
    // Unedited, the file is written back exactly, the undefined bytes included.
    QCOMPARE(toBytes(*model), file);
    // Only the text field is set, without markEdited, and the written bytes still show the new
    // text.
    model->pcLines[0]->text = typed;
    QCOMPARE(toBytes(*model), written);
}

// Each row gives a code page, the bytes it leaves undefined, and one byte with the letter it
// stands for.
void TestDialogueFileKept::everyByteComesBackInEachCodePage_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QList<int>>("undefined");
    QTest::addColumn<int>("letterByte");
    QTest::addColumn<QString>("letter");

    // In Windows-1250, byte 0xB9 stands for ą.
    QTest::newRow("Windows-1250") << Encoding::Windows1250 << QList<int> { 0x81, 0x83, 0x88, 0x90, 0x98 }
                                  << 0xB9 << QString("\u0105");
    // In Windows-1251, byte 0xC4 stands for Д.
    QTest::newRow("Windows-1251") << Encoding::Windows1251 << QList<int> { 0x98 } << 0xC4
                                  << QString("\u0414");
    // In Windows-1252, byte 0x80 stands for the euro sign.
    QTest::newRow("Windows-1252") << Encoding::Windows1252 << QList<int> { 0x81, 0x8D, 0x8F, 0x90, 0x9D }
                                  << 0x80 << QString("\u20AC");
}

// All 256 byte values, each one character of its own and back, the bytes the
// code page leaves undefined as the control characters of the same value.
void TestDialogueFileKept::everyByteComesBackInEachCodePage()
{
    QFETCH(Encoding, encoding);
    QFETCH(QList<int>, undefined);
    QFETCH(int, letterByte);
    QFETCH(QString, letter);

    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    const QString text = arcanum::dialogue_encoding::decodeAs(all, encoding);
    // A length of 256 means each byte became exactly one UTF-16 unit.
    QCOMPARE(text.size(), 256);
    // 256 distinct characters mean no two bytes decode alike, so the decoding can be reversed.
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
    // An undefined byte such as 0x81 decodes to U+0081, the control character of the same value.
    for (const int byte : undefined)
        QCOMPARE(text[byte].unicode(), char16_t(byte));
    QCOMPARE(QString(text[letterByte]), letter);
    // A result of -1 from firstUnencodable means every character of the text has a byte in the
    // code page.
    QCOMPARE(arcanum::dialogue_encoding::firstUnencodable(text, encoding), qsizetype(-1));
    QByteArray back;
    QVERIFY(arcanum::dialogue_encoding::encode(text, encoding, back));
    QCOMPARE(back, all);
}

QTEST_GUILESS_MAIN(TestDialogueFileKept)
#include "test_dialogue_file_kept.moc"
