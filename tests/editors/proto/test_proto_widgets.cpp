#include "DialogProtoScript.h"
#include "ModalAnswer.h"
#include "ProtoArtWidget.h"
#include "ProtoDamagesWidget.h"
#include "ProtoScriptsWidget.h"
#include "Warnings.h"
#include "Wheel.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using arcanum::Proto;

namespace {

using testsupport::child;

void fillDamages(Proto::Damages& record, std::uint32_t maskLow, const QList<int>& values)
{
    record.present = 1;
    record.elementSize = 4;
    record.count = std::uint32_t(values.size());
    record.maskLow = maskLow;
    for (int i = 0; i < values.size(); ++i)
        record.values[std::size_t(i)] = values[i];
}

QCheckBox* damagesRow(ProtoDamagesWidget& widget, int row)
{
    return child<QCheckBox>(widget, qPrintable(QString("check%1").arg(row + 1)));
}

QSpinBox* damagesSpin(ProtoDamagesWidget& widget, int row)
{
    return child<QSpinBox>(widget, qPrintable(QString("spin%1").arg(row + 1)));
}

// The row widgets of a scripts editor, in script point order.
QList<QCheckBox*> scriptChecks(ProtoScriptsWidget& widget)
{
    return child<QGroupBox>(widget, "groupBox")->findChildren<QCheckBox*>();
}

QList<QToolButton*> scriptButtons(ProtoScriptsWidget& widget)
{
    return child<QGroupBox>(widget, "groupBox")->findChildren<QToolButton*>();
}

Proto::ScriptArgs scriptArgs(std::uint32_t index, std::array<std::uint8_t, 4> counters, std::uint32_t flags)
{
    Proto::ScriptArgs args;
    args.scriptIndex = index;
    args.counters = counters;
    args.flagBits = flags;
    return args;
}

} // namespace

class TestProtoWidgets : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void damagesShowAndCollect_data();
    void damagesShowAndCollect();
    void damagesCollectKeepsWhatItDoesNotEdit();
    void damagesEditsAreSignalled();
    void damagesValueBeyondTheRangeIsKept();
    void damagesRowsStayWithinTheRecord();

    void scriptsShowAndCollect_data();
    void scriptsShowAndCollect();
    void scriptsRowAttachesAnEmptyScript();
    void scriptsDialogEditsOneScript_data();
    void scriptsDialogEditsOneScript();
    void scriptsGroupToggleIsAnEdit();
    void scriptsRowsStayWithinTheRecord();
    void scriptDialogFlagBoxes();

    void wheelLeavesValuesTheUserDidNotPick();
};

void TestProtoWidgets::damagesShowAndCollect_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<unsigned>("mask");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("shown"); // value per row, or none when unchecked
    const int none = INT_MIN;

    QTest::newRow("absent") << false << 0u << QList<int> {} << QList<int> { none, none, none, none, none };
    QTest::newRow("fire and magic") << true << 0x12u << QList<int> { 7, -3 }
                                    << QList<int> { none, 7, none, none, -3 };
    QTest::newRow("every kind") << true << 0x1Fu << QList<int> { 1, 2, 3, 4, 5 }
                                << QList<int> { 1, 2, 3, 4, 5 };
    QTest::newRow("present, no kind")
        << true << 0u << QList<int> {} << QList<int> { none, none, none, none, none };
    // Bits above the five kinds name nothing the editor shows; they are
    // written back as read.
    QTest::newRow("bits above the kinds")
        << true << 0xE1u << QList<int> { 9 } << QList<int> { 9, none, none, none, none };
}

void TestProtoWidgets::damagesShowAndCollect()
{
    QFETCH(bool, present);
    QFETCH(unsigned, mask);
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, shown);

    Proto::Damages record;
    fillDamages(record, mask, values);
    record.present = present ? 1 : 0;
    ProtoDamagesWidget widget;
    QSignalSpy edits(&widget, &ProtoDamagesWidget::beenEdited);
    damagesSpin(widget, 2)->setValue(50); // left over from an earlier record
    edits.clear();
    widget.setResistances(&record, "Magickal resistances");
    QCOMPARE(edits.count(), 0);
    QCOMPARE(child<QGroupBox>(widget, "groupBox")->title(), QString("Magickal resistances"));
    QCOMPARE(child<QGroupBox>(widget, "groupBox")->isChecked(), present);

    const QStringList texts { "Damage", "Fire", "Electical", "Poison", "Magic" };
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(damagesRow(widget, row)->text(), texts[row]);
        const bool checked = shown[row] != INT_MIN;
        QCOMPARE(damagesRow(widget, row)->isChecked(), checked);
        QCOMPARE(damagesSpin(widget, row)->isEnabled(), checked);
        QCOMPARE(damagesSpin(widget, row)->value(), checked ? shown[row] : 0);
    }

    Proto::Damages collected;
    widget.getDamages(&collected);
    QCOMPARE(collected.present, record.present);
    QCOMPARE(collected.maskLow, mask);
    QCOMPARE(collected.elementSize, 4u);
    QCOMPARE(collected.count,
        std::uint32_t(std::count_if(shown.begin(), shown.end(), [](int v) { return v != INT_MIN; })));
    for (std::uint32_t i = 0; i < collected.count; ++i)
        QCOMPARE(collected.values[i], record.values[i]);
}

void TestProtoWidgets::damagesCollectKeepsWhatItDoesNotEdit()
{
    Proto::Damages record;
    fillDamages(record, 0x1F, { 1, 2, 3, 4, 5 });
    record.maskHigh = 0x80000000;
    record.kept1 = { 1, 2, 3, 4 };
    record.kept2 = { 5, 6, 7, 8 };
    ProtoDamagesWidget widget;
    widget.setDamages(&record, "Minimal damages");

    // Rows 0 and 3 checked with 10 and 20.
    for (int row : { 1, 2, 4 })
        damagesRow(widget, row)->setChecked(false);
    damagesSpin(widget, 0)->setValue(10);
    damagesSpin(widget, 3)->setValue(20);
    widget.getDamages(&record);
    QCOMPARE(record.present, std::uint8_t(1));
    QCOMPARE(record.count, 2u);
    QCOMPARE(record.maskLow, 9u);
    QCOMPARE(record.values[0], 10);
    QCOMPARE(record.values[1], 20);
    QCOMPARE(record.values[2], 3); // past the count: as it was
    QCOMPARE(record.maskHigh, 0x80000000u);
    QCOMPARE(record.kept1, (std::array<std::uint8_t, 4> { 1, 2, 3, 4 }));
    QCOMPARE(record.kept2, (std::array<std::uint8_t, 4> { 5, 6, 7, 8 }));

    // Switching the group off writes the record as absent but still counts
    // the checked rows.
    child<QGroupBox>(widget, "groupBox")->setChecked(false);
    widget.getDamages(&record);
    QCOMPARE(record.present, std::uint8_t(0));
    QCOMPARE(record.count, 2u);
    QCOMPARE(record.maskLow, 9u);
}

void TestProtoWidgets::damagesEditsAreSignalled()
{
    Proto::Damages record;
    fillDamages(record, 0x1, { 4 });
    ProtoDamagesWidget widget;
    widget.show();
    widget.setResistances(&record, "Resistances");
    QSignalSpy edits(&widget, &ProtoDamagesWidget::beenEdited);

    QTest::mouseClick(damagesRow(widget, 2), Qt::LeftButton);
    QVERIFY(damagesRow(widget, 2)->isChecked());
    QVERIFY(damagesSpin(widget, 2)->isEnabled());
    QCOMPARE(edits.count(), 1);
    damagesSpin(widget, 2)->setValue(-17);
    QCOMPARE(edits.count(), 2);

    // The group off disables every row; on again, only the checked rows'
    // values can be edited.
    auto* group = child<QGroupBox>(widget, "groupBox");
    group->setChecked(false);
    QCOMPARE(edits.count(), 3);
    QVERIFY(!damagesRow(widget, 0)->isEnabled());
    QVERIFY(!damagesSpin(widget, 0)->isEnabled());
    group->setChecked(true);
    QCOMPARE(edits.count(), 4);
    QVERIFY(damagesSpin(widget, 0)->isEnabled());
    QVERIFY(damagesSpin(widget, 2)->isEnabled());
    QVERIFY(!damagesSpin(widget, 1)->isEnabled());
    QVERIFY(damagesRow(widget, 1)->isEnabled());
}

void TestProtoWidgets::damagesValueBeyondTheRangeIsKept()
{
    Proto::Damages record;
    fillDamages(record, 0x3, { 300, -1000 });
    ProtoDamagesWidget widget;
    widget.setResistances(&record, "Resistances");
    QCOMPARE(damagesSpin(widget, 0)->value(), 300);
    QCOMPARE(damagesSpin(widget, 1)->value(), -1000);
    Proto::Damages collected;
    widget.getResistances(&collected);
    QCOMPARE(collected.values[0], 300);
    QCOMPARE(collected.values[1], -1000);

    // The next record gets the form's range back.
    Proto::Damages small;
    fillDamages(small, 0x1, { 5 });
    widget.setResistances(&small, "Resistances");
    damagesSpin(widget, 0)->setValue(1000);
    QCOMPARE(damagesSpin(widget, 0)->value(), 200);
}

// A value of a kind past the five rows takes one of the record's five places:
// once the rows fill the rest, no other row can be checked.
void TestProtoWidgets::damagesRowsStayWithinTheRecord()
{
    Proto::Damages record;
    fillDamages(record, 0x21, { 5, 77 });
    ProtoDamagesWidget widget;
    widget.show();
    widget.setResistances(&record, "Resistances");
    for (int row : { 1, 2, 3 }) {
        QVERIFY(damagesRow(widget, 4)->isEnabled());
        QTest::mouseClick(damagesRow(widget, row), Qt::LeftButton);
    }
    QVERIFY(!damagesRow(widget, 4)->isEnabled());
    QTest::mouseClick(damagesRow(widget, 4), Qt::LeftButton);
    QVERIFY(!damagesRow(widget, 4)->isChecked());
    widget.getResistances(&record);
    QCOMPARE(record.count, 5u);
    QCOMPARE(record.maskLow, 0x2Fu);
    QCOMPARE(record.values, (std::array<std::int32_t, 5> { 5, 0, 0, 0, 77 }));

    QTest::mouseClick(damagesRow(widget, 2), Qt::LeftButton);
    QVERIFY(damagesRow(widget, 4)->isEnabled());
}

void TestProtoWidgets::scriptsShowAndCollect_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<unsigned>("maskLow");
    QTest::addColumn<unsigned>("maskHigh");

    QTest::newRow("absent") << false << quint64(0) << 0u << 0u;
    QTest::newRow("examine and use") << true << quint64(0x3) << 0x3u << 0u;
    QTest::newRow("caught thief") << true << (quint64(1) << 33) << 0u << 0x2u;
    QTest::newRow("critical miss and examine") << true << ((quint64(1) << 35) | 1) << 0x1u << 0x8u;
    // Bits above the 36 points name nothing the editor shows; they and the
    // script no row took are written back as read.
    QTest::newRow("bits above the points") << true << ((quint64(0xF) << 36) | 4) << 0x4u << 0xF0u;
}

void TestProtoWidgets::scriptsShowAndCollect()
{
    QFETCH(bool, present);
    QFETCH(quint64, mask);
    QFETCH(unsigned, maskLow);
    QFETCH(unsigned, maskHigh);

    Proto::Scripts record;
    record.present = present ? 1 : 0;
    record.maskLow = std::uint32_t(mask);
    record.maskHigh = std::uint32_t(mask >> 32);
    record.args[0] = scriptArgs(5, { 1, 2, 3, 4 }, 31);
    record.args[1] = scriptArgs(6, { 0, 0, 0, 255 }, 0x80000000);
    record.count = 2;
    record.elementSize = 16;
    record.kept1 = { 9, 9, 9, 9 };

    ProtoScriptsWidget widget;
    QSignalSpy edits(&widget, &ProtoScriptsWidget::beenEdited);
    widget.setScripts(&record);
    QCOMPARE(edits.count(), 0);
    QCOMPARE(child<QGroupBox>(widget, "groupBox")->isChecked(), present);

    const QList<QCheckBox*> checks = scriptChecks(widget);
    const QList<QToolButton*> buttons = scriptButtons(widget);
    QCOMPARE(checks.size(), 36);
    QCOMPARE(checks[0]->text(), QString("Examine"));
    QCOMPARE(checks[35]->text(), QString("Critical miss"));
    const QStringList texts { "5: counters=(1 2 3 4), flags=0x1f",
        "6: counters=(0 0 0 255), flags=0x80000000" };
    int shown = 0;
    for (int point = 0; point < 36; ++point) {
        const bool attached = present && ((mask >> point) & 1);
        QCOMPARE(checks[point]->isChecked(), attached);
        QCOMPARE(buttons[point]->isVisibleTo(&widget), attached);
        QCOMPARE(buttons[point]->text(), attached ? texts[shown++] : QString("Click to attach a script"));
    }

    Proto::Scripts collected;
    collected.kept1 = { 9, 9, 9, 9 };
    widget.getScripts(&collected);
    QCOMPARE(collected.present, record.present);
    QCOMPARE(collected.maskLow, maskLow);
    QCOMPARE(collected.maskHigh, maskHigh);
    // A script that no row shows follows those the rows show.
    QCOMPARE(collected.count, present ? record.count : 0u);
    // The element size is the file's; a record the file does not hold gets 12.
    QCOMPARE(collected.elementSize, present ? 16u : 12u);
    QCOMPARE(collected.kept1, record.kept1);
    for (std::uint32_t i = 0; i < collected.count; ++i)
        QCOMPARE(collected.args[std::size_t(i)].scriptIndex, record.args[std::size_t(i)].scriptIndex);
}

void TestProtoWidgets::scriptsRowAttachesAnEmptyScript()
{
    Proto::Scripts record;
    record.present = 1;
    record.maskLow = 0x1;
    record.count = 1;
    record.args[0] = scriptArgs(5, { 1, 2, 3, 4 }, 31);
    ProtoScriptsWidget widget;
    widget.show();
    widget.setScripts(&record);
    QSignalSpy edits(&widget, &ProtoScriptsWidget::beenEdited);

    QTest::mouseClick(scriptChecks(widget)[9], Qt::LeftButton);
    QCOMPARE(edits.count(), 1);
    QVERIFY(scriptButtons(widget)[9]->isVisible());
    widget.getScripts(&record);
    QCOMPARE(record.count, 2u);
    QCOMPARE(record.maskLow, 0x201u);
    QCOMPARE(record.args[0].scriptIndex, 5u);
    QCOMPARE(record.args[1].scriptIndex, 0u);
    QCOMPARE(record.args[1].flagBits, 0u);

    // With the group off the record is absent, while the rows still count.
    child<QGroupBox>(widget, "groupBox")->setChecked(false);
    widget.getScripts(&record);
    QCOMPARE(record.present, std::uint8_t(0));
    QCOMPARE(record.count, 2u);
    QCOMPARE(record.maskLow, 0x201u);
}

void TestProtoWidgets::scriptsDialogEditsOneScript_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestProtoWidgets::scriptsDialogEditsOneScript()
{
    QFETCH(bool, accept);
    Proto::Scripts record;
    record.present = 1;
    record.maskHigh = 0x2; // point 33
    record.count = 1;
    record.args[0] = scriptArgs(5, { 1, 2, 3, 4 }, 31);
    ProtoScriptsWidget widget;
    widget.show();
    widget.setScripts(&record);
    QSignalSpy edits(&widget, &ProtoScriptsWidget::beenEdited);

    QString shownInDialog;
    testsupport::answerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<DialogProtoScript*>(modal);
        QVERIFY(dialog);
        shownInDialog = QString("%1 %2 %3")
                            .arg(child<QSpinBox>(*dialog, "script")->value())
                            .arg(child<QSpinBox>(*dialog, "counter3")->value())
                            .arg(dialog->findChildren<QCheckBox*>().at(4)->isChecked());
        child<QSpinBox>(*dialog, "script")->setValue(77);
        child<QSpinBox>(*dialog, "counter1")->setValue(200);
        dialog->findChildren<QCheckBox*>().at(31)->setChecked(true);
        dialog->findChildren<QCheckBox*>().at(0)->setChecked(false);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    QTest::mouseClick(scriptButtons(widget)[33], Qt::LeftButton);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(shownInDialog, QString("5 4 1"));
    QCOMPARE(edits.count(), 1); // cancelling is reported too

    widget.getScripts(&record);
    const Proto::ScriptArgs& args = record.args[0];
    if (accept) {
        QCOMPARE(scriptButtons(widget)[33]->text(), QString("77: counters=(1 200 3 4), flags=0x8000001e"));
        QCOMPARE(args.scriptIndex, 77u);
        QCOMPARE(args.counters, (std::array<std::uint8_t, 4> { 1, 200, 3, 4 }));
        QCOMPARE(args.flagBits, 0x8000001Eu);
    } else {
        QCOMPARE(scriptButtons(widget)[33]->text(), QString("5: counters=(1 2 3 4), flags=0x1f"));
        QCOMPARE(args.scriptIndex, 5u);
        QCOMPARE(args.flagBits, 31u);
    }
}

void TestProtoWidgets::scriptsGroupToggleIsAnEdit()
{
    Proto::Scripts record;
    ProtoScriptsWidget widget;
    widget.setScripts(&record);
    QSignalSpy edits(&widget, &ProtoScriptsWidget::beenEdited);
    child<QGroupBox>(widget, "groupBox")->setChecked(true);
    QCOMPARE(edits.count(), 1);
    widget.getScripts(&record);
    QCOMPARE(record.present, std::uint8_t(1));
    QCOMPARE(record.count, 0u);
}

// A script at a point past the 36 rows takes one of the record's 36 places.
void TestProtoWidgets::scriptsRowsStayWithinTheRecord()
{
    Proto::Scripts record;
    record.present = 1;
    record.maskHigh = 0x100; // point 40
    record.count = 1;
    record.args[0] = scriptArgs(7, { 0, 0, 0, 0 }, 0);
    ProtoScriptsWidget widget;
    widget.show();
    widget.setScripts(&record);
    const QList<QCheckBox*> checks = scriptChecks(widget);
    for (int point = 0; point < 35; ++point)
        QTest::mouseClick(checks[point], Qt::LeftButton);
    QVERIFY(!checks[35]->isEnabled());
    widget.getScripts(&record);
    QCOMPARE(record.count, 36u);
    QCOMPARE(record.args[35].scriptIndex, 7u);
    QCOMPARE(record.maskHigh, 0x107u);

    QTest::mouseClick(checks[0], Qt::LeftButton);
    QVERIFY(checks[35]->isEnabled());
}

void TestProtoWidgets::scriptDialogFlagBoxes()
{
    DialogProtoScript dialog;
    auto* grid = dialog.findChild<QGridLayout*>("gridLayout");
    QVERIFY(grid);
    QCOMPARE(grid->count(), 32);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(
        grid->indexOf(dialog.findChildren<QCheckBox*>().at(31)), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(row, 7);
    QCOMPARE(column, 3);
    QCOMPARE(dialog.findChildren<QCheckBox*>().at(31)->text(), QString("31"));

    // Filling the dialog is not an edit; unchanged controls give back what
    // was set, even a script number the form's range does not reach.
    const Proto::ScriptArgs args = scriptArgs(3000000000u, { 0, 1, 254, 255 }, 0x80000000);
    dialog.setArgs(args);
    QVERIFY(dialog.findChildren<QCheckBox*>().at(31)->isChecked());
    QVERIFY(!dialog.findChildren<QCheckBox*>().at(30)->isChecked());
    const Proto::ScriptArgs back = dialog.getArgs();
    QCOMPARE(back.scriptIndex, 3000000000u);
    QCOMPARE(back.counters, args.counters);
    QCOMPARE(back.flagBits, args.flagBits);

    const Proto::ScriptArgs small = scriptArgs(2500000, { 0, 0, 0, 0 }, 0);
    dialog.setArgs(small);
    QCOMPARE(dialog.findChild<QSpinBox*>("script")->value(), 2500000);
}

// Each sub-editor on its own, with nothing else in the program to guard its
// controls: a wheel turn over a spin box or combo box that the user did not
// pick changes nothing and reports no edit; once picked, it takes the wheel.
void TestProtoWidgets::wheelLeavesValuesTheUserDidNotPick()
{
    ProtoDamagesWidget damages;
    Proto::Damages record;
    fillDamages(record, 0x3, { 5, -5 });
    damages.setDamages(&record, "Minimal damages");
    QSignalSpy damagesEdits(&damages, &ProtoDamagesWidget::beenEdited);

    ProtoArtWidget art;
    art.setArt(0x60060200u, "Weapon art", Proto::ITEM_WEAPON);
    QSignalSpy artEdits(&art, &ProtoArtWidget::beenEdited);

    DialogProtoScript dialog;
    const Proto::ScriptArgs args = scriptArgs(77, { 1, 2, 3, 4 }, 0x10);
    dialog.setArgs(args);

    // Each window active in turn, the focus on a control that takes no value
    // from the wheel, as after a click on it.
    const QList<std::pair<QWidget*, QWidget*>> windows { { &damages, damagesRow(damages, 0) },
        { &art, child<QCheckBox>(art, "check") }, { &dialog, dialog.findChildren<QPushButton*>().value(0) } };
    const QList<QList<QWidget*>> controls { { damagesSpin(damages, 0), damagesSpin(damages, 1) },
        { child<QSpinBox>(art, "spinImageOffset"), child<QComboBox>(art, "comboPalette") },
        { child<QSpinBox>(dialog, "script"), child<QSpinBox>(dialog, "counter0"),
            child<QSpinBox>(dialog, "counter3") } };
    for (int i = 0; i < windows.size(); ++i) {
        auto [window, focus] = windows[i];
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(focus);
        focus->setFocus();
        QVERIFY(focus->hasFocus());
        for (QWidget* control : controls[i]) {
            auto* spin = qobject_cast<QAbstractSpinBox*>(control);
            auto* combo = qobject_cast<QComboBox*>(control);
            const QString before = spin ? spin->text() : combo->currentText();
            testsupport::turnWheel(control);
            testsupport::turnWheel(control, 1);
            QVERIFY2(
                (spin ? spin->text() : combo->currentText()) == before, qPrintable(control->objectName()));
            QVERIFY(focus->hasFocus());
        }
        window->hide();
    }
    QCOMPARE(damagesEdits.count(), 0);
    QCOMPARE(artEdits.count(), 0);
    QCOMPARE(art.getArt(), 0x60060200u);
    Proto::Damages collected;
    damages.getDamages(&collected);
    QCOMPARE(collected.values[0], 5);
    QCOMPARE(collected.values[1], -5);
    QCOMPARE(dialog.getArgs().scriptIndex, 77u);
    QCOMPARE(dialog.getArgs().counters, args.counters);

    // Picked, a spin box takes the wheel as ever.
    damages.show();
    damages.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&damages));
    damagesSpin(damages, 0)->setFocus();
    testsupport::turnWheel(damagesSpin(damages, 0));
    QCOMPARE(damagesSpin(damages, 0)->value(), 4);
    QCOMPARE(damagesEdits.count(), 1);
}

QTEST_MAIN(TestProtoWidgets)
#include "test_proto_widgets.moc"
