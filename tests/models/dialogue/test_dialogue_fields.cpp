/*
 * Checks the comma-separated items fields of dialogue lines: the tests field and the PC and NPC
 * results fields. Each field parses text of the form "code args, code args" into catalogue items,
 * keeps an error record of messages and raw text when any item fails, and writes itself back with
 * toString. Rows are parsed by the field of their kind and then checked through a copy of the
 * ItemsField base they share. Copying and assignment must give each field its own error record,
 * and a results field built without a catalogue stays empty.
 */
#include "DialogueFileNew.h"
#include "Warnings.h"

#include <QtTest>

using arcanum::DialogueFileNew;

namespace {

// "code value1 value2" for each item, joined by "; ".
QString describe(const QList<arcanum::dlg::TestOrResultData>& items)
{
    // A missing second value shows as 0, so "al 1" is described as "al 1 0".
    QStringList out;
    for (const auto& item : items)
        out << QStringLiteral("%1 %2 %3").arg(item.type->code).arg(item.value1).arg(item.value2);
    return out.join(QLatin1String("; "));
}

} // namespace

class TestDialogueFields : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void parsesAndWrites_data();
    void parsesAndWrites();
    void copiesOwnTheirRecord();
    void fieldWithoutCatalogueStaysEmpty();
};

void TestDialogueFields::parsesAndWrites_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("written");

    // Message templates; %1 takes the opcode as written.
    const QStringList none;
    const QString unknown = QStringLiteral("opcode '%1' is unknown");
    const QString arg1 = QStringLiteral("Argument 1 of opcode %1 could not be parsed");
    const QString arg2 = QStringLiteral("Argument 2 of opcode %1 could not be parsed");

    // A cleanly parsed field is written normalised: single spaces, items joined by ", ", extra
    // arguments dropped, and a code of no arguments still written with one 0, so "co 5" gives "co
    // 0".
    QTest::newRow("two items") << "tests"
                               << "al 1, gf 2 3"
                               << "al 1 0; gf 2 3" << none << "al 1, gf 2 3";
    QTest::newRow("normalised") << "tests"
                                << "al1,gf 2 3"
                                << "al 1 0; gf 2 3" << none << "al 1, gf 2 3";
    QTest::newRow("blanks around") << "npc"
                                   << "  gf  2   3 ,xp"
                                   << "gf 2 3; xp 0 0" << none << "gf 2 3, xp 0";
    QTest::newRow("empty") << "tests"
                           << ""
                           << "" << none << "";
    QTest::newRow("blanks only") << "pc"
                                 << "   "
                                 << "" << none << "";
    QTest::newRow("no args") << "pc"
                             << "co"
                             << "co 0 0" << none << "co 0";
    QTest::newRow("no-arg code ignores args") << "pc"
                                              << "co 5"
                                              << "co 0 0" << none << "co 0";
    QTest::newRow("negative money") << "tests"
                                    << "$$ -100"
                                    << "$$ -100 0" << none << "$$ -100";
    QTest::newRow("leading zeros") << "tests"
                                   << "$$ 007"
                                   << "$$ 7 0" << none << "$$ 7";
    QTest::newRow("wa result") << "npc"
                               << "wa"
                               << "wa 0 0" << none << "wa 0";
    QTest::newRow("sc test two args") << "tests"
                                      << "sc 1 2"
                                      << "sc 1 2" << none << "sc 1 2";
    QTest::newRow("sc result none") << "pc"
                                    << "sc 1 2"
                                    << "sc 0 0" << none << "sc 0";
    QTest::newRow("tr result one arg") << "pc"
                                       << "tr 4"
                                       << "tr 4 0" << none << "tr 4";
    QTest::newRow("extra args ignored") << "tests"
                                        << "gf 1 2 3"
                                        << "gf 1 2" << none << "gf 1 2";
    QTest::newRow("trailing comma") << "tests"
                                    << "al 1,"
                                    << "al 1 0" << none << "al 1";

    // Once any message is recorded, the field is written as its raw text, untrimmed; items that
    // did parse are still kept, as "al 1, xx, ch 3" keeps al and ch.
    QTest::newRow("unknown in tests") << "tests"
                                      << "xx 1"
                                      << "" << QStringList { unknown.arg("xx") } << "xx 1";
    QTest::newRow("unknown in results") << "pc"
                                        << "xx 1"
                                        << "" << QStringList { unknown.arg("xx") } << "xx 1";
    QTest::newRow("case-sensitive") << "tests"
                                    << "AL 1"
                                    << "" << QStringList { unknown.arg("AL") } << "AL 1";
    // A bare trailing comma is ignored, but a comma followed by a blank yields an item with an
    // empty opcode.
    QTest::newRow("comma and blank") << "tests"
                                     << "al 1, "
                                     << "al 1 0" << QStringList { unknown.arg("") } << "al 1, ";
    // gf takes two arguments, so "gf 5" fails on the second and "gf" on both; al takes one, so "al
    // 1 2" fails on the first.
    QTest::newRow("missing second") << "tests"
                                    << "gf 5"
                                    << "" << QStringList { arg2.arg("gf") } << "gf 5";
    QTest::newRow("missing both") << "pc"
                                  << "gf"
                                  << "" << QStringList { arg1.arg("gf"), arg2.arg("gf") } << "gf";
    QTest::newRow("two for one") << "tests"
                                 << "al 1 2"
                                 << "" << QStringList { arg1.arg("al") } << "al 1 2";
    // Only spaces separate arguments, so "1\t2" is one unparsable token and neither argument is
    // read.
    QTest::newRow("tab separates nothing")
        << "tests"
        << "gf 1\t2"
        << "" << QStringList { arg1.arg("gf"), arg2.arg("gf") } << "gf 1\t2";
    QTest::newRow("error keeps later items")
        << "tests"
        << "al 1, xx, ch 3"
        << "al 1 0; ch 3 0" << QStringList { unknown.arg("xx") } << "al 1, xx, ch 3";
    // et is a result of PC lines only, so the NPC results field reports it as unknown.
    QTest::newRow("pc-only result in npc") << "npc"
                                           << "et 1 2"
                                           << "" << QStringList { unknown.arg("et") } << "et 1 2";
    QTest::newRow("pc-only result in pc") << "pc"
                                          << "et 1 2"
                                          << "et 1 2" << none << "et 1 2";
    QTest::newRow("raw text untrimmed") << "npc"
                                        << " co, zz "
                                        << "co 0 0" << QStringList { unknown.arg("zz") } << " co, zz ";
    // 99999999999 exceeds the int range and counts as an unparsable first argument.
    QTest::newRow("number too large") << "tests"
                                      << "$$ 99999999999"
                                      << "" << QStringList { arg1.arg("$$") } << "$$ 99999999999";
}

void TestDialogueFields::parsesAndWrites()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, items);
    QFETCH(QStringList, messages);
    QFETCH(QString, written);

    // A copy of the parsed field, through the base that both kinds share.
    const DialogueFileNew::ItemsField parsed = [&]() -> DialogueFileNew::ItemsField {
        if (kind == "tests")
            return DialogueFileNew::PCLine::DialogueTestField(text);
        if (kind == "pc")
            return DialogueFileNew::PCLine::PCResultField(text);
        return DialogueFileNew::NPCLine::NPCResultField(text);
    }();
    const DialogueFileNew::ItemsField* field = &parsed;

    QCOMPARE(describe(field->items), items);
    // errors is null when every item parsed; messages are compared in the order they were
    // recorded.
    QCOMPARE(field->errors ? field->errors->messages : QStringList(), messages);
    if (field->errors)
        QCOMPARE(field->errors->rawText, text);
    QCOMPARE(field->toString(), written);
}

// The source is deleted before any check, so the records read below must belong to the copy and
// the assigned field.
void TestDialogueFields::copiesOwnTheirRecord()
{
    auto* source = new DialogueFileNew::PCLine::DialogueTestField(QStringLiteral("al 1, xx"));
    DialogueFileNew::PCLine::DialogueTestField copy(*source);
    DialogueFileNew::PCLine::DialogueTestField assigned(QStringLiteral("ch 2"));
    assigned = *source;
    delete source;
    for (const auto* field : { &copy, &assigned }) {
        QVERIFY(field->errors);
        QCOMPARE(field->errors->rawText, QStringLiteral("al 1, xx"));
        QCOMPARE(describe(field->items), QStringLiteral("al 1 0"));
    }
    // A clean field assigned over a broken one drops the record.
    assigned = DialogueFileNew::PCLine::DialogueTestField(QStringLiteral("ch 2"));
    QVERIFY(!assigned.errors);
    QCOMPARE(assigned.toString(), QStringLiteral("ch 2"));
}

void TestDialogueFields::fieldWithoutCatalogueStaysEmpty()
{
    // Building a results field with a null catalogue logs this warning, which would otherwise fail
    // the test; the field gets no items, no error record and an empty text.
    QTest::ignoreMessage(QtWarningMsg, "ALL_RESULTS == NULL");
    DialogueFileNew::Line::DialogueResultField field(QStringLiteral("co"), nullptr);
    QVERIFY(field.items.isEmpty());
    QVERIFY(!field.errors);
    QCOMPARE(field.toString(), QString());
}

// Builds main without a GUI application; the moc include serves the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(TestDialogueFields)
#include "test_dialogue_fields.moc"
