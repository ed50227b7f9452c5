/*
 * Checks the catalogue of dialogue test and result opcodes: the codes, order and argument counts
 * of its three lists, their labels, each entry's row hints, and how values and tooltips come from
 * a row's controls. Rows are given to the hints as a RowForm, whose members answer the same
 * reading calls as a combo box and a spin box. hintsOfTheirOwn instead builds a hints object
 * directly and passes RowControls values. The last test checks that parsed fields point at the
 * catalogue's own entry objects. init runs before each test and turns any unexpected warning into
 * a failure.
 */
#include "DialogueCatalogue.h"
#include "DialogueFileNew.h"
#include "Warnings.h"

#include <QSet>
#include <QtTest>

using namespace arcanum::dlg;

namespace {

// The catalogue reads a row's value controls through currentIndex,
// currentText and value alone, so plain stand-ins of a combo box and a spin
// box serve as the row editor's form.
struct ComboValues {
    // The shown items; index -1 means nothing is selected, and currentText then gives an empty
    // string because QStringList::value returns a default for an index out of range.
    QStringList items;
    int index = -1;

    int currentIndex() const { return index; }
    QString currentText() const { return items.value(index); }
    // As QComboBox: an index outside the list selects nothing.
    void setCurrentIndex(int i) { index = i >= 0 && i < items.size() ? i : -1; }
};

// One integer, set by the row and read back through value().
struct SpinValue {
    int number = 0;

    int value() const { return number; }
    void setValue(int v) { number = v; }
};

// The four value controls of a row, as the row editor's form holds them.
struct RowForm {
    // The controls live in this object; the pointer members give them the names combo1, combo2,
    // spin1 and spin2 and point at this same object's fields.
    ComboValues combo1Values, combo2Values;
    SpinValue spin1Value, spin2Value;
    ComboValues* combo1 = &combo1Values;
    ComboValues* combo2 = &combo2Values;
    SpinValue* spin1 = &spin1Value;
    SpinValue* spin2 = &spin2Value;

    // settings must not be null, since both of its combo item lists are dereferenced here.
    explicit RowForm(const TestOrResultGuiSettings* settings)
    {
        fill(combo1Values, *settings->combo1Items);
        fill(combo2Values, *settings->combo2Items);
    }
    // Copying is deleted because the pointer members point at this object's own fields, so a copy
    // would still read the original's controls.
    RowForm(const RowForm&) = delete;
    RowForm& operator=(const RowForm&) = delete;

private:
    // A filled QComboBox starts on its first item.
    static void fill(ComboValues& combo, const QStringList& items)
    {
        combo.items = items;
        combo.index = items.isEmpty() ? -1 : 0;
    }
};

// Each entry as its code followed by its argument count, for example "$$" with one argument gives
// "$$1", all joined by single spaces.
QString codes(const TestOrResultList& list)
{
    QStringList out;
    for (const TestOrResultType* entry : list)
        out << entry->code + QString::number(entry->argCount);
    return out.join(QLatin1Char(' '));
}

} // namespace

// Registers the pointer types so they can be used as QTest data columns.
Q_DECLARE_METATYPE(const TestOrResultList*)
Q_DECLARE_METATYPE(const TestOrResultType*)

class TestDialogueCatalogue : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void listsHoldTheEntriesInOrder_data();
    void listsHoldTheEntriesInOrder();
    void labels();
    void hints();
    void valuesFromRow_data();
    void valuesFromRow();
    void toolTips_data();
    void toolTips();
    void hintsOfTheirOwn();
    void parsedItemsPointIntoTheCatalogue();
};

void TestDialogueCatalogue::listsHoldTheEntriesInOrder_data()
{
    QTest::addColumn<const TestOrResultList*>("list");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tests")
        << &test::ALL_TESTS
        << "$$1 al1 ar1 ch1 fo1 gf2 gv2 ha1 ia1 in1 lc2 le1 lf2 ma1 me1 na1 ni1 pa1 pe1 pf2 "
           "ps1 pv2 qa2 qb2 qu2 ra1 re1 rp1 rq1 ru1 sc2 sk2 ss1 ta1 tr2 wa1 wt1";
    QTest::newRow("pc results")
        << &result::ALL_PC_RESULTS
        << "$$1 al1 ce0 co0 et2 fl1 fp0 gf2 gv2 ii0 in1 jo2 lc2 lf2 lv0 mm1 nk0 np2 or1 "
           "pf2 pv2 qu2 re1 ri0 rp1 rq1 ru1 sc0 so0 ss1 su0 tr1 uw2 wa0 xp0";
    QTest::newRow("npc results") << &result::ALL_NPC_RESULTS
                                 << "$$1 al1 ce0 co0 fl1 fp0 gf2 gv2 ii0 in1 lc2 lf2 lv0 mm1 nk0 np2 or1 "
                                    "pf2 pv2 qu2 re1 ri0 rp1 rq1 ru1 sc0 so0 ss1 su0 tr1 wa0 xp0";
}

// The set holds each code once, so a duplicate code would make it smaller than the list.
void TestDialogueCatalogue::listsHoldTheEntriesInOrder()
{
    QFETCH(const TestOrResultList*, list);
    QFETCH(QString, expected);
    QCOMPARE(codes(*list), expected);
    QSet<QString> seen;
    for (const TestOrResultType* entry : *list)
        seen.insert(entry->code);
    QCOMPARE(seen.size(), list->size());
}

void TestDialogueCatalogue::labels()
{
    // TEST_MONEY leads the test list, and RESULT_MONEY leads both result lists.
    QCOMPARE(test::ALL_TESTS.first(), test::TEST_MONEY);
    QCOMPARE(result::ALL_PC_RESULTS.first(), result::RESULT_MONEY);
    QCOMPARE(result::ALL_NPC_RESULTS.first(), result::RESULT_MONEY);
    QCOMPARE(test::TEST_MONEY->label, QStringLiteral("Money"));
    QCOMPARE(test::TEST_REACTION->label, QStringLiteral("Reaction"));
    QCOMPARE(result::RESULT_MONEY->label, QStringLiteral("$$"));
    QCOMPARE(result::RESULT_REACTION->label, QStringLiteral("re"));
    QCOMPARE(test::TEST_SKILL->label, QStringLiteral("sk"));
    // Apart from the money and reaction tests, each label equals its code; so RESULT_MONEY's label
    // "$$" is its code as well, and TEST_SKILL's is "sk".
    for (const TestOrResultType* entry : test::ALL_TESTS + result::ALL_PC_RESULTS) {
        if (entry != test::TEST_MONEY && entry != test::TEST_REACTION)
            QCOMPARE(entry->label, entry->code);
    }
    // Both result lists share the very same entry objects.
    QCOMPARE(result::ALL_NPC_RESULTS.last(), result::ALL_PC_RESULTS.last());
    // Together with the shared last entry, this shows that every NPC result is also a PC result,
    // compared by pointer.
    for (const TestOrResultType* entry : result::ALL_NPC_RESULTS)
        QVERIFY(result::ALL_PC_RESULTS.contains(entry));
    // An entry given an empty label takes its code as its label.
    TestOrResultType unlabelled(QStringLiteral("zz"), 0, QString(), nullptr);
    QCOMPARE(unlabelled.label, QStringLiteral("zz"));
}

void TestDialogueCatalogue::hints()
{
    // Only the money and reaction tests get the qualifier list ">=", "<=" with an empty second
    // list and 3 visible controls; every other entry gets "arg1" and "arg2" with 11; no entry has
    // tooltip lists.
    for (const TestOrResultType* entry : test::ALL_TESTS + result::ALL_PC_RESULTS) {
        const TestOrResultGuiSettings* s = entry->settings;
        const bool qualified = entry == test::TEST_MONEY || entry == test::TEST_REACTION;
        QCOMPARE(*s->combo1Items, (qualified ? QStringList { ">=", "<=" } : QStringList { "arg1" }));
        QCOMPARE(*s->combo2Items, (qualified ? QStringList() : QStringList { "arg2" }));
        QCOMPARE(s->visibleControls, qualified ? 3 : 11);
        QVERIFY(s->combo1ToolTips->isEmpty() && s->combo2ToolTips->isEmpty());
    }
    // Each entry's hints are an object of the class named after it.
    QVERIFY(dynamic_cast<const test::TEST_MONEY_Settings*>(test::TEST_MONEY->settings));
    QVERIFY(dynamic_cast<const test::TEST_REACTION_Settings*>(test::TEST_REACTION->settings));
    QVERIFY(dynamic_cast<const result::RESULT_XP_Settings*>(result::RESULT_XP->settings));
    // A failed cast shows that RESULT_WAIT's hints are not an RESULT_XP_Settings object.
    QVERIFY(!dynamic_cast<const result::RESULT_XP_Settings*>(result::RESULT_WAIT->settings));
    // The plain entries hold their lists once.
    QCOMPARE(test::TEST_SKILL->settings->combo1Items, result::RESULT_XP->settings->combo1Items);
}

void TestDialogueCatalogue::valuesFromRow_data()
{
    QTest::addColumn<const TestOrResultType*>("entry");
    QTest::addColumn<int>("combo1Index");
    QTest::addColumn<int>("spin1");
    QTest::addColumn<int>("spin2");
    QTest::addColumn<int>("value1");
    QTest::addColumn<int>("value2");

    // Plain entries pass both spins through whatever their argument count, so TEST_LEVEL keeps
    // spin2's 3; for money and reaction, "<=" at index 1 negates the first value (50 gives -50),
    // and the second value is 0 even when spin2 holds 9.
    QTest::newRow("plain two args") << result::RESULT_GLOBAL_VAR << 0 << 7 << 3 << 7 << 3;
    QTest::newRow("plain one arg keeps spin2") << test::TEST_LEVEL << 0 << 7 << 3 << 7 << 3;
    QTest::newRow("plain negative") << test::TEST_ALIGNMENT << 0 << -20 << 0 << -20 << 0;
    QTest::newRow("money <=") << test::TEST_MONEY << 1 << 50 << 0 << -50 << 0;
    QTest::newRow("money >=") << test::TEST_MONEY << 0 << 50 << 0 << 50 << 0;
    QTest::newRow("money hidden spin2") << test::TEST_MONEY << 0 << 50 << 9 << 50 << 0;
    QTest::newRow("reaction <=") << test::TEST_REACTION << 1 << 30 << 4 << -30 << 0;
}

void TestDialogueCatalogue::valuesFromRow()
{
    QFETCH(const TestOrResultType*, entry);
    QFETCH(int, combo1Index);
    QFETCH(int, spin1);
    QFETCH(int, spin2);
    // The form's combos start on their first item; the row then sets its own index and spin
    // values.
    RowForm form(entry->settings);
    form.combo1->setCurrentIndex(combo1Index);
    form.spin1->setValue(spin1);
    form.spin2->setValue(spin2);
    const QPair<int, int> values = entry->settings->getValues(&form);
    QTEST(values.first, "value1");
    QTEST(values.second, "value2");
    // validateInput gives a false value for every one of these rows.
    QVERIFY(!entry->settings->validateInput(&form));
}

void TestDialogueCatalogue::toolTips_data()
{
    QTest::addColumn<const TestOrResultType*>("entry");
    QTest::addColumn<int>("combo1Index");
    QTest::addColumn<int>("spin1");
    QTest::addColumn<QString>("combo1ToolTip");

    // The money tip names the chosen qualifier and spin1's value; plain entries give an empty tip,
    // even when no item is selected (-1).
    QTest::newRow("money <=") << test::TEST_MONEY << 1 << 100 << "true if PC and followers have <= 100 gold";
    QTest::newRow("money >=") << test::TEST_MONEY << 0 << 5 << "true if PC and followers have >= 5 gold";
    QTest::newRow("reaction") << test::TEST_REACTION << 0 << 40 << "true if NPC reaction towards PC >= 40";
    QTest::newRow("plain") << result::RESULT_XP << 0 << 40 << "";
    QTest::newRow("plain, no item chosen") << test::TEST_SKILL << -1 << 40 << "";
}

void TestDialogueCatalogue::toolTips()
{
    QFETCH(const TestOrResultType*, entry);
    QFETCH(int, combo1Index);
    QFETCH(int, spin1);
    QFETCH(QString, combo1ToolTip);
    RowForm form(entry->settings);
    form.combo1->setCurrentIndex(combo1Index);
    form.spin1->setValue(spin1);
    const TestOrResultGuiSettings* s = entry->settings;
    QCOMPARE(s->getCombo1ToolTip(&form), combo1ToolTip);
    // In each row the spin1 tip equals the combo1 tip, and both second controls give no tip.
    QCOMPARE(s->getSpin1ToolTip(&form), combo1ToolTip);
    QCOMPARE(s->getCombo2ToolTip(&form), QString());
    QCOMPARE(s->getSpin2ToolTip(&form), QString());
}

void TestDialogueCatalogue::hintsOfTheirOwn()
{
    const QStringList items { "a", "b" }, tips { "first tip", "second tip" }, none;
    // Two items, two tips for combo1, none for combo2, a spin1 tip holding a %1 marker and a spin2
    // tip without one.
    const TestOrResultGuiSettings s(&items, &items, &tips, &none, "value %1", "no marker", 15);
    // A row passed by value: combo1 index, empty combo1 text, combo2 index, spin1 of 3 and spin2
    // of 4.
    const auto row = [](int combo1Index, int combo2Index) {
        return RowControls { combo1Index, QString(), combo2Index, 3, 4 };
    };
    // The combo1 tip is the tip at combo1's index; index 2 lies past the two tips and -1 selects
    // nothing, so both give an empty string.
    QCOMPARE(s.getCombo1ToolTip(row(1, 0)), QStringLiteral("second tip"));
    QCOMPARE(s.getCombo1ToolTip(row(2, 0)), QString());
    QCOMPARE(s.getCombo1ToolTip(row(-1, 0)), QString());
    QCOMPARE(s.getCombo2ToolTip(row(0, 0)), QString());
    // The %1 marker takes spin1's value, 3; the spin2 text has no marker and comes back as it is.
    QCOMPARE(s.getSpin1ToolTip(row(0, 0)), QStringLiteral("value 3"));
    QCOMPARE(s.getSpin2ToolTip(row(0, 0)), QStringLiteral("no marker"));
    // Any form with two qualifiers negates the first value for the second one.
    QCOMPARE(s.getValues(row(1, 0)), qMakePair(-3, 4));
}

void TestDialogueCatalogue::parsedItemsPointIntoTheCatalogue()
{
    using arcanum::DialogueFileNew;
    // Results text of two items: "wa" takes no argument, "tr" one.
    const DialogueFileNew::PCLine::PCResultField pc(QStringLiteral("wa, tr 2"));
    const DialogueFileNew::NPCLine::NPCResultField npc(QStringLiteral("wa"));
    const DialogueFileNew::PCLine::DialogueTestField tests(QStringLiteral("wa 1, tr 1 2"));
    QCOMPARE(pc.items.at(0).type, result::RESULT_WAIT);
    QCOMPARE(pc.items.at(1).type, result::RESULT_TRAINING);
    QCOMPARE(npc.items.at(0).type, result::RESULT_WAIT);
    // The same codes resolve by field kind: in a tests field "wa" and "tr" give test entries, not
    // the result entries above.
    QCOMPARE(tests.items.at(0).type, test::TEST_NPC_WAITING);
    QCOMPARE(tests.items.at(1).type, test::TEST_TRAINING_STATE);
}

// Builds main without a GUI application; the moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(TestDialogueCatalogue)
#include "test_dialogue_catalogue.moc"
