/*
 * Checks one DialogueTestsWidget row on its own. Each case builds a row on an operation list,
 * finds its controls by object name through Row, and compares what they show with the item passed
 * in and with what getCalculatedValue() gives back. Data-driven cases trace values through the
 * qualifier combo and the spin boxes, including INT_MIN and INT_MAX. Other cases show the window
 * to measure spin box widths, spy on the row's signals, or hand the row a type that is not in its
 * list.
 */
#include "DialogueTestsWidget.h"
#include "Warnings.h"
#include "WholeControls.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <climits>

using arcanum::dlg::TestOrResultData;
using arcanum::dlg::TestOrResultList;
using arcanum::dlg::TestOrResultType;
namespace test = arcanum::dlg::test;
namespace result = arcanum::dlg::result;

// Registers the pointer types so that QTest data columns and QFETCH can carry single entries and
// whole lists.
Q_DECLARE_METATYPE(const TestOrResultType*)
Q_DECLARE_METATYPE(const TestOrResultList*)

namespace {

// Looks up the row's operation combo, both qualifier combos and both spin boxes by object name
// once, at construction; findChild leaves a pointer null if no child has that name.
struct Row {
    explicit Row(DialogueTestsWidget* widget)
        : widget(widget)
        , comboOp(widget->findChild<QComboBox*>("comboOp"))
        , combo1(widget->findChild<QComboBox*>("combo1"))
        , combo2(widget->findChild<QComboBox*>("combo2"))
        , spin1(widget->findChild<QSpinBox*>("spin1"))
        , spin2(widget->findChild<QSpinBox*>("spin2"))
    {
    }

    // Which value controls the row shows, as the entry's mask spells them.
    int shownMask() const
    {
        // Bit 1 is combo1, 2 is spin1, 4 is combo2 and 8 is spin2: combo1 and spin1 shown give 3,
        // and those two plus spin2 give 11.
        return (combo1->isHidden() ? 0 : 1) | (spin1->isHidden() ? 0 : 2) | (combo2->isHidden() ? 0 : 4)
            | (spin2->isHidden() ? 0 : 8);
    }

    // Item texts in index order, so a QCOMPARE against a QStringList checks both the items and
    // their order.
    QStringList items(const QComboBox* combo) const
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

    DialogueTestsWidget* widget;
    QComboBox* comboOp;
    QComboBox* combo1;
    QComboBox* combo2;
    QSpinBox* spin1;
    QSpinBox* spin2;
};

// Labels of a list's entries in list order, which the operation combo must match item for item.
QStringList labelsOf(const TestOrResultList& list)
{
    QStringList out;
    for (const TestOrResultType* entry : list)
        out << entry->label;
    return out;
}

} // namespace

class TestDialogueRows : public QObject {
    Q_OBJECT

private slots:
    // Runs before every case, so each one fails on a warning it has not first declared with
    // ignoreMessage.
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void blankRowOffersTheListAndStartsWithItsFirstEntry_data();
    void blankRowOffersTheListAndStartsWithItsFirstEntry();
    void rowShowsItsItemAndGivesItBack_data();
    void rowShowsItsItemAndGivesItBack();
    void spinBoxesAreWideEnoughForEveryValue();
    void spinBoxesGrowAsTheUserTypes();
    void qualifiedValueToolTipsFollowTheControls();
    void choosingAnotherOperationKeepsValuesAndReportsOnceAfterwards();
    void aNegativeValueTakesTheSecondQualifierOfTheOperationChosen();
    void buttonsSendTheRowIndexAndChangeNothing();
    void entryOutsideTheListIsKeptWithoutReadingOutside();
};

// The tests list shows the two-qualifier combo and spin1 (mask 3); both result lists show an arg1
// combo, spin1 and spin2 (mask 11).
void TestDialogueRows::blankRowOffersTheListAndStartsWithItsFirstEntry_data()
{
    QTest::addColumn<const TestOrResultList*>("catalogue");
    QTest::addColumn<QStringList>("combo1Items");
    QTest::addColumn<int>("shownMask");
    QTest::newRow("tests") << &test::ALL_TESTS << QStringList { ">=", "<=" } << 3;
    QTest::newRow("PC results") << &result::ALL_PC_RESULTS << QStringList { "arg1" } << 11;
    QTest::newRow("NPC results") << &result::ALL_NPC_RESULTS << QStringList { "arg1" } << 11;
}

void TestDialogueRows::blankRowOffersTheListAndStartsWithItsFirstEntry()
{
    QFETCH(const TestOrResultList*, catalogue);
    QFETCH(QStringList, combo1Items);
    QFETCH(int, shownMask);

    // Row index 0 and no item: the row falls back to the list's first entry with both values zero.
    DialogueTestsWidget widget(nullptr, 0, catalogue);
    const Row row(&widget);
    QCOMPARE(row.items(row.comboOp), labelsOf(*catalogue));
    QCOMPARE(row.comboOp->currentIndex(), 0);
    QCOMPARE(row.items(row.combo1), combo1Items);
    QCOMPARE(row.combo1->currentIndex(), 0);
    QCOMPARE(row.shownMask(), shownMask);
    QCOMPARE(row.spin1->value(), 0);
    // What the row reports back must match the blank state it shows, type included.
    const TestOrResultData value = widget.getCalculatedValue();
    QCOMPARE(value.type, catalogue->first());
    QCOMPARE(value.value1, 0);
    QCOMPARE(value.value2, 0);
}

void TestDialogueRows::rowShowsItsItemAndGivesItBack_data()
{
    QTest::addColumn<const TestOrResultList*>("catalogue");
    QTest::addColumn<const TestOrResultType*>("entry");
    QTest::addColumn<int>("value1");
    QTest::addColumn<int>("value2");
    // shownQualifier is combo1's index and shownSpin1 is spin1's text, so whether the sign is
    // shown is checked as well as the number.
    QTest::addColumn<int>("shownQualifier");
    QTest::addColumn<QString>("shownSpin1");
    QTest::addColumn<int>("shownSpin2");
    QTest::addColumn<int>("back1");
    QTest::addColumn<int>("back2");

    // Money at -50 shows "<=" (index 1) and 50, and reads back as -50.
    QTest::newRow("money at most 50")
        << &test::ALL_TESTS << test::TEST_MONEY << -50 << 0 << 1 << "50" << 0 << -50 << 0;
    QTest::newRow("money at least 100")
        << &test::ALL_TESTS << test::TEST_MONEY << 100 << 0 << 0 << "100" << 0 << 100 << 0;
    // Zero stays on the first qualifier, because only a negative value selects the second.
    QTest::newRow("money 0 takes the first qualifier")
        << &test::ALL_TESTS << test::TEST_MONEY << 0 << 0 << 0 << "0" << 0 << 0 << 0;
    // Reaction still shows 9 in its hidden spin2, but the value read back drops it to 0.
    QTest::newRow("hidden spin2 gives 0")
        << &test::ALL_TESTS << test::TEST_REACTION << 5 << 9 << 0 << "5" << 9 << 5 << 0;
    // Alignment's combo offers a single qualifier, so its spin box keeps the sign and shows -50.
    QTest::newRow("single qualifier shows the sign")
        << &test::ALL_TESTS << test::TEST_ALIGNMENT << -50 << 0 << 0 << "-50" << 0 << -50 << 0;
    QTest::newRow("two arguments") << &result::ALL_PC_RESULTS << result::RESULT_GLOBAL_VAR << 7 << 3 << 0
                                   << "7" << 3 << 7 << 3;
    QTest::newRow("one argument keeps spin2")
        << &result::ALL_NPC_RESULTS << result::RESULT_REACTION << 7 << 3 << 0 << "7" << 3 << 7 << 3;
    // 2000000 and INT_MAX come back unchanged, so the boxes do not clamp an item's values.
    QTest::newRow("beyond the form's ranges") << &test::ALL_TESTS << test::TEST_GLOBAL_FLAG << 2000000
                                              << INT_MAX << 0 << "2000000" << INT_MAX << 2000000 << INT_MAX;
    QTest::newRow("lowest values") << &result::ALL_PC_RESULTS << result::RESULT_GLOBAL_VAR << INT_MIN
                                   << INT_MIN << 0 << "-2147483648" << INT_MIN << INT_MIN << INT_MIN;
    // -INT_MAX is shown as "<=" with 2147483647 and is restored to -INT_MAX.
    QTest::newRow("money at most the highest int")
        << &test::ALL_TESTS << test::TEST_MONEY << -INT_MAX << 0 << 1 << "2147483647" << 0 << -INT_MAX << 0;
    // The lowest int's magnitude is one beyond the ints: shown all the same.
    QTest::newRow("lowest money value")
        << &test::ALL_TESTS << test::TEST_MONEY << INT_MIN << 0 << 1 << "2147483648" << 0 << INT_MIN << 0;
}

void TestDialogueRows::rowShowsItsItemAndGivesItBack()
{
    QFETCH(const TestOrResultList*, catalogue);
    QFETCH(const TestOrResultType*, entry);
    QFETCH(int, value1);
    QFETCH(int, value2);

    // The item is passed as entry, value1 and value2, and the row must show it and give back back1
    // and back2.
    DialogueTestsWidget widget(nullptr, 0, catalogue, { entry, value1, value2 });
    const Row row(&widget);
    // The operation combo is matched by label rather than index, since the entry can sit anywhere
    // in the list.
    QCOMPARE(row.comboOp->currentText(), entry->label);
    QTEST(row.combo1->currentIndex(), "shownQualifier");
    QTEST(row.spin1->text(), "shownSpin1");
    QTEST(row.spin2->value(), "shownSpin2");
    const TestOrResultData value = widget.getCalculatedValue();
    QCOMPARE(value.type, entry);
    QTEST(value.value1, "back1");
    QTEST(value.value2, "back2");
}

// Where the line editor gives the row room, each spin box is as wide as the
// value it shows, so that no digit of it is cut off.
void TestDialogueRows::spinBoxesAreWideEnoughForEveryValue()
{
    // INT_MIN in both boxes is the longest text a row can show, so this is the widest case.
    DialogueTestsWidget widget(
        nullptr, 0, &result::ALL_PC_RESULTS, { result::RESULT_GLOBAL_VAR, INT_MIN, INT_MIN });
    // 700 pixels gives the row its room, and showing the window and waiting for it lets the
    // layouts run before widths are read.
    widget.resize(700, widget.height());
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Each box's width must reach its own size hint, and the object name in the failure message
    // says which box fell short.
    const Row row(&widget);
    for (const QSpinBox* spin : { row.spin1, row.spin2 })
        QVERIFY2(spin->width() >= spin->sizeHint().width(), qPrintable(spin->objectName()));
}

// A row of small values takes little room, so that it fits beside the tree
// at the window's first size; a value typed into a box widens it as far as
// the toolkit sizes a box for a value that long.
void TestDialogueRows::spinBoxesGrowAsTheUserTypes()
{
    // -2147483647 is as long as the lowest int; the toolkit writes that one
    // with group separators.
    QSpinBox everyInt;
    // A box with this range gives the size hint for the longest value text, which the checks below
    // use as their yardstick.
    everyInt.setRange(-INT_MAX, INT_MAX);
    const int lowestIntWidth = everyInt.sizeHint().width();
    // Local flag with values 1 and 0 starts both boxes short, so each must be narrower than the
    // yardstick.
    DialogueTestsWidget widget(nullptr, 0, &test::ALL_TESTS, { test::TEST_LOCAL_FLAG, 1, 0 });
    widget.resize(700, widget.height());
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const Row row(&widget);
    QVERIFY(row.spin1->width() < lowestIntWidth);
    QVERIFY(row.spin2->width() < lowestIntWidth);

    // The click near the left edge focuses spin1, and Ctrl+A then selects its text so that the
    // typed digits replace it.
    QTest::mouseClick(row.spin1, Qt::LeftButton, {}, QPoint(4, row.spin1->height() / 2));
    QTest::keyClick(row.spin1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(row.spin1, "-2147483648");
    // settleLayouts lets the resize caused by the new text take effect; spin2 must stay narrow, so
    // each box grows on its own.
    QVERIFY(testsupport::settleLayouts(widget));
    QCOMPARE(row.spin1->text(), QString("-2147483648"));
    QVERIFY(row.spin1->width() >= lowestIntWidth);
    QVERIFY(row.spin2->width() < lowestIntWidth);
}

void TestDialogueRows::qualifiedValueToolTipsFollowTheControls()
{
    // Money at -100 shows "<=" and 100, and both combo1 and spin1 carry the same sentence built
    // from that pair.
    DialogueTestsWidget widget(nullptr, 0, &test::ALL_TESTS, { test::TEST_MONEY, -100, 0 });
    const Row row(&widget);
    const QString atMost100 = "true if PC and followers have <= 100 gold";
    QCOMPARE(row.combo1->toolTip(), atMost100);
    QCOMPARE(row.spin1->toolTip(), atMost100);

    // Setting 70 and then ">=" must rewrite both tooltips from the new pair, whichever control
    // changed.
    row.spin1->setValue(70);
    row.combo1->setCurrentIndex(0);
    QCOMPARE(row.combo1->toolTip(), QString("true if PC and followers have >= 70 gold"));
    QCOMPARE(row.spin1->toolTip(), row.combo1->toolTip());

    // Reaction builds its own sentence from ">=" and the signed value.
    DialogueTestsWidget reaction(nullptr, 0, &test::ALL_TESTS, { test::TEST_REACTION, 5, 0 });
    QCOMPARE(Row(&reaction).spin1->toolTip(), QString("true if NPC reaction towards PC >= 5"));

    // The lowest int's size, one beyond the ints, as the box shows it.
    DialogueTestsWidget lowest(nullptr, 0, &test::ALL_TESTS, { test::TEST_MONEY, INT_MIN, 0 });
    QCOMPARE(Row(&lowest).spin1->toolTip(), QString("true if PC and followers have <= 2147483648 gold"));
}

void TestDialogueRows::choosingAnotherOperationKeepsValuesAndReportsOnceAfterwards()
{
    // Money at -50 shows "<=" with 50, and 4 sits in spin2.
    DialogueTestsWidget widget(nullptr, 0, &test::ALL_TESTS, { test::TEST_MONEY, -50, 4 });
    const Row row(&widget);
    QList<TestOrResultData> reported;
    // Each valuesEdited signal records what the row reports at that moment, so the list shows both
    // how often it was sent and in what state.
    connect(
        &widget, &DialogueTestsWidget::valuesEdited, this, [&] { reported << widget.getCalculatedValue(); });

    // Switching to global flag swaps combo1's items for a single arg1 and shows spin2; the shown
    // 50 and 4 are kept, so value1 becomes 50, not -50.
    row.comboOp->setCurrentIndex(int(test::ALL_TESTS.indexOf(test::TEST_GLOBAL_FLAG)));

    QCOMPARE(row.items(row.combo1), QStringList { "arg1" });
    QCOMPARE(row.shownMask(), 11);
    QCOMPARE(row.spin1->value(), 50);
    QCOMPARE(row.spin2->value(), 4);
    // Global flag has no sentence, so both tooltips are cleared.
    QCOMPARE(row.combo1->toolTip(), QString());
    QCOMPARE(row.spin1->toolTip(), QString());
    // The line editor hears of the change once, when the row already shows
    // the new entry: "<=" has gone with the money test's qualifiers.
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported[0].type, test::TEST_GLOBAL_FLAG);
    QCOMPARE(reported[0].value1, 50);
    QCOMPARE(reported[0].value2, 4);
}

// The box beside ">=" and "<=" takes no sign: a negative value of the
// operation left is shown as "<=" and its size, the same value.
void TestDialogueRows::aNegativeValueTakesTheSecondQualifierOfTheOperationChosen()
{
    // Alignment at -5 shows "-5" in its signed box, so switching to money must move the sign into
    // the qualifier.
    DialogueTestsWidget widget(nullptr, 0, &test::ALL_TESTS, { test::TEST_ALIGNMENT, -5, 0 });
    const Row row(&widget);
    row.comboOp->setCurrentIndex(int(test::ALL_TESTS.indexOf(test::TEST_MONEY)));
    QCOMPARE(row.combo1->currentText(), QString("<="));
    QCOMPARE(row.spin1->text(), QString("5"));
    QCOMPARE(row.spin1->toolTip(), QString("true if PC and followers have <= 5 gold"));
    // The reported value stays -5, because "<=" with 5 means the same number.
    QCOMPARE(widget.getCalculatedValue().value1, -5);
}

void TestDialogueRows::buttonsSendTheRowIndexAndChangeNothing()
{
    // Row index 2 and no item; the spies count each signal as it is sent.
    DialogueTestsWidget widget(nullptr, 2, &result::ALL_PC_RESULTS);
    QSignalSpy plus(&widget, &DialogueTestsWidget::plusButtonPressed);
    QSignalSpy minus(&widget, &DialogueTestsWidget::minusButtonPressed);
    QSignalSpy edited(&widget, &DialogueTestsWidget::valuesEdited);

    QTest::mouseClick(widget.findChild<QPushButton*>("buttonAdd"), Qt::LeftButton);
    QTest::mouseClick(widget.findChild<QPushButton*>("buttonRemove"), Qt::LeftButton);

    QCOMPARE(plus.size(), 1);
    // The first argument of each button signal is the row index given at construction.
    QCOMPARE(plus[0][0].toInt(), 2);
    QCOMPARE(minus.size(), 1);
    QCOMPARE(minus[0][0].toInt(), 2);
    // The add and remove buttons must not count as an edit of the row.
    QCOMPARE(edited.size(), 0);
}

// Every parsed item points into the list it was parsed against; should
// another entry reach a row, the row keeps it rather than read past the list.
void TestDialogueRows::entryOutsideTheListIsKeptWithoutReadingOutside()
{
    // RESULT_EXPERT_TRAINING is given to a row built on the NPC results list, which does not
    // contain it, as the combo index of -1 shows.
    DialogueTestsWidget widget(
        nullptr, 0, &result::ALL_NPC_RESULTS, { result::RESULT_EXPERT_TRAINING, 1, 2 });
    const Row row(&widget);
    // No combo item is selected, rather than some neighbouring index.
    QCOMPARE(row.comboOp->currentIndex(), -1);
    const TestOrResultData kept = widget.getCalculatedValue();
    QCOMPARE(kept.type, result::RESULT_EXPERT_TRAINING);
    QCOMPARE(kept.value1, 1);
    QCOMPARE(kept.value2, 2);

    // Picking index 0 replaces the kept entry with the list's first one, RESULT_MONEY.
    row.comboOp->setCurrentIndex(0);
    QCOMPARE(widget.getCalculatedValue().type, result::RESULT_MONEY);
}

// Expands to the main() that runs every case of this class.
QTEST_MAIN(TestDialogueRows)
#include "test_dialogue_rows.moc"
