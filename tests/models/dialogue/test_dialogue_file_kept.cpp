// What the dialogue model keeps as it was read, and what it tells about it:
// groups that did not parse survive an edit of their line, the read report
// counts what was kept or left out, and a file in a Windows code page keeps
// every byte while taking what users type.
#include "DialogueBytes.h"
#include "DialogueFileNew.h"
#include "TestFiles.h"
#include "Warnings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using arcanum::DialogueFileNew;
using dialogue_bytes::fromBytes;
using dialogue_bytes::toBytes;

namespace {

// How a test edits the first line of a file, as the line editors do.
enum class Edit { None, Text, Response, Intelligence };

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
        pc->response = 5;
        line.dropGroupAsRead(DialogueFileNew::RESPONSE_GROUP);
        break;
    case Edit::Intelligence:
        pc->intelligence = -7;
        line.dropGroupAsRead(DialogueFileNew::FOURTH_GROUP);
        break;
    }
    line.markEdited();
}

DialogueFileNew::Line& firstLine(DialogueFileNew& model)
{
    if (!model.pcLines.isEmpty())
        return *model.pcLines[0];
    return *model.npcLines[0];
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestDialogueFileKept : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void editedLineKeepsGroupsThatDidNotParse_data();
    void editedLineKeepsGroupsThatDidNotParse();
    void lineThatCannotBeRebuiltStaysWhole();
    void readReportSaysWhatIsKept_data();
    void readReportSaysWhatIsKept();
    void windowsCodePageKeepsBytesAndTakesTypedCharacters_data();
    void windowsCodePageKeepsBytesAndTakesTypedCharacters();
};

void TestDialogueFileKept::editedLineKeepsGroupsThatDidNotParse_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("keepsErrors");

    const QByteArray emptyResponse = "{42}{Blind or not...}{}{5}{}{}{co, fl 32}";
    QTest::newRow("unedited line as read")
        << emptyResponse << Edit::None << QByteArray("\t{42}{Blind or not...}{}{5}{}{}{co, fl 32}") << true;
    QTest::newRow("PC text edited, empty response kept")
        << emptyResponse << Edit::Text << QByteArray("\t{42}{Blind or not... edited}{}{5}{}{}{co 0, fl 32}")
        << true;
    QTest::newRow("PC response set anew")
        << emptyResponse << Edit::Response << QByteArray("\t{42}{Blind or not...}{}{5}{}{5}{co 0, fl 32}")
        << false;
    QTest::newRow("PC intelligence kept, response set anew")
        << QByteArray("{3}{a}{ x }{ five }{$$ 5}{ r }{} tail") << Edit::Response
        << QByteArray("\t{3}{a}{}{ five }{$$ 5}{5}{} tail") << true;
    QTest::newRow("PC intelligence set anew, response kept")
        << QByteArray("{3}{a}{}{five}{}{r}{}") << Edit::Intelligence << QByteArray("\t{3}{a}{}{-7}{}{r}{}")
        << true;
    QTest::newRow("NPC text edited, response kept") << QByteArray("{4}{a}{f}{}{t}{ x }{ co }") << Edit::Text
                                                    << QByteArray("{4}{a edited}{f}{}{t}{ x }{co 0}") << true;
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

    const auto model = fromBytes(input);
    DialogueFileNew::Line& line = firstLine(*model);
    ::edit(line, edit);
    QCOMPARE(toBytes(*model), output + "\r\n\r\n");
    QCOMPARE(bool(line.errors), keepsErrors);

    // Read back, the edited line is the line written.
    const auto again = fromBytes(toBytes(*model));
    QCOMPARE(
        firstLine(*again).getCompleteLineText(), QString::fromLatin1(output).remove(0, output[0] == '\t'));
}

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

    DialogueFileNew::PCLine fine(9, { "a", "", "1", "", "2", "" }, QString());
    QVERIFY(fine.canBeRebuilt());
    QVERIFY(!fine.results);
}

void TestDialogueFileKept::readReportSaysWhatIsKept_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("entriesLeftOut");
    QTest::addColumn<int>("linesKept");
    QTest::addColumn<int>("fieldsKept");
    QTest::addColumn<QString>("firstProblem");
    QTest::addColumn<bool>("noLineFound");

    const QStringList none;
    QTest::newRow("clean") << QByteArray("{1}{a}{}{}{}{}{co}\n\t{2}{b}{}{3}{$$ 1}{1}{}") << none << 0 << 0
                           << 0 << QString() << false;
    QTest::newRow("empty file") << QByteArray() << none << 0 << 0 << 0 << QString() << false;
    QTest::newRow("blank lines") << QByteArray("\r\n \t\r\n") << none << 0 << 0 << 0 << QString() << false;
    QTest::newRow("three fields, as in a game file")
        << QByteArray("{5}{I need you...}{}{5}{fo}{15}{}Formation\n{6}{Go.}{}{5}{wa}{0}{uw}Stop\n") << none
        << 0 << 0 << 3 << QString("line 5: Argument 1 of opcode fo could not be parsed") << false;
    QTest::newRow("first in file order, not by number")
        << QByteArray("{50}{a}{}{5}{}{}{}\n{3}{b}{}{5}{xx}{1}{}\n") << none << 0 << 1 << 1
        << QString("line 50: Response line must not be empty") << false;
    QTest::newRow("an entry left out among lines")
        << QByteArray("{1}{a}{}{}{}{}{}\n{x}{b}{}{}{}{}{}\n")
        << QStringList { "Index could not be parsed: string was x" } << 1 << 0 << 0
        << QString("Index could not be parsed: string was x") << false;
    QTest::newRow("random bytes") << QByteArray("\x8f\x01 not a dialogue \xff\xfe\n\x7f") << none << 0 << 0
                                  << 0 << QString("No line of seven groups in braces found") << true;
    QTest::newRow("only entries left out")
        << QByteArray("junk {a}{b}{c}{d}{e}{f}{g}\n{1}{a}{b}")
        << QStringList { "Index could not be parsed: string was a",
               "Size of read items list  smaller than minimal size: 3 instead of 7" }
        << 2 << 0 << 0 << QString("Index could not be parsed: string was a") << true;
}

void TestDialogueFileKept::readReportSaysWhatIsKept()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, warnings);
    for (const QString& warning : warnings)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    const auto model = fromBytes(input);
    const DialogueFileNew::ReadReport& report = model->readReport();
    QTEST(int(report.entriesLeftOut), "entriesLeftOut");
    QTEST(int(report.linesKeptAsRead), "linesKept");
    QTEST(int(report.fieldsKeptAsRead), "fieldsKept");
    QTEST(report.firstProblem, "firstProblem");
    QTEST(report.noLineFound, "noLineFound");
    QVERIFY(report.refusal.isEmpty());
}

void TestDialogueFileKept::windowsCodePageKeepsBytesAndTakesTypedCharacters_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");

    // \x92 is a right single quote in Windows-1252; \x81 and \x9D are bytes
    // it leaves undefined; neither file is valid UTF-8.
    const QByteArray cp1252 = "{1}{It\x92s caf\xE9 \x81\x9D}{}{}{}{}{}\r\n\t{2}{";
    const QByteArray end = "}{}{1}{}{1}{}\r\n\r\n";
    QTest::newRow("euro sign") << cp1252 + "x" + end << QString("5 \u20AC") << cp1252 + "5 \x80" + end;
    QTest::newRow("quotes and dashes")
        << cp1252 + "x" + end << QString("\u201CNo\u201D \u2013 it\u2019s\u2026")
        << cp1252 + "\x93No\x94 \x96 it\x92s\x85" + end;
    QTest::newRow("e acute") << cp1252 + "x" + end << QString("\u00E9") << cp1252 + "\xE9" + end;
    QTest::newRow("UTF-8 file stays UTF-8")
        << QByteArray("{1}{It\xE2\x80\x99s}{}{}{}{}{}\r\n\t{2}{x") + end << QString("5 \u20AC")
        << QByteArray("{1}{It\xE2\x80\x99s}{}{}{}{}{}\r\n\t{2}{5 \xE2\x82\xAC") + end;
}

void TestDialogueFileKept::windowsCodePageKeepsBytesAndTakesTypedCharacters()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);

    const auto model = fromBytes(file);
    QCOMPARE(toBytes(*model), file);
    model->pcLines[0]->text = typed;
    QCOMPARE(toBytes(*model), written);
}

QTEST_GUILESS_MAIN(TestDialogueFileKept)
#include "test_dialogue_file_kept.moc"
