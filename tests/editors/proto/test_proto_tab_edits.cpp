#include "DialogProtoScript.h"
#include "ModalAnswer.h"
#include "Proto.h"
#include "ProtoBytes.h"
#include "ProtoDamagesWidget.h"
#include "ProtoScriptsWidget.h"
#include "ProtoTabTest.h"
#include "ProtoWidget.h"
#include "SaveQuestionTexts.h"
#include "ScrolledForms.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>

// Edits made through the widgets against the bytes a save writes: a stored
// value that its control cannot show stays as the file holds it, and the tab
// is modified exactly while a save would change the file.

using arcanum::Proto;

// Field names of a layout with the bytes they hold in place of those of
// protoFile(); what a user does in the form.
using FieldBytes = QMap<QByteArray, QByteArray>;
using FormEdit = std::function<void(ProtoWidget&)>;
Q_DECLARE_METATYPE(FieldBytes)
Q_DECLARE_METATYPE(FormEdit)

namespace {

using testsupport::child;
using testsupport::readFile;
using namespace prototab;

// The prototype of the item type with every sized record present, the named
// fields holding the bytes given.
QByteArray protoWith(std::uint32_t itemType, const FieldBytes& replaced)
{
    QByteArray bytes;
    for (const ProtoBytes::Field& field : prototype(itemType, true).fields)
        bytes += replaced.value(field.name, field.bytes);
    return bytes;
}

QByteArray le32(std::int64_t value)
{
    return ProtoBytes().u32(std::uint32_t(value)).bytes;
}

QByteArray flags(std::uint8_t value)
{
    return ProtoBytes().u8(value).bytes;
}

QByteArray damagesRecord(std::uint32_t elementSize, std::uint32_t maskLow, const QList<std::int32_t>& values)
{
    ProtoBytes record;
    record.u8(1).u32(elementSize).u32(std::uint32_t(values.size())).u32(0x44332211);
    for (std::int32_t value : values)
        record.u32(std::uint32_t(value));
    return record.u32(0x88776655).u32(maskLow).u32(0x80000000).bytes;
}

// One attached script: flag bits, the four counters (counter 0 in the low
// byte) and the script number.
using Script = std::array<std::uint32_t, 3>;

QByteArray scriptsRecord(std::uint32_t elementSize, std::uint64_t mask, const QList<Script>& scripts)
{
    ProtoBytes record;
    record.u8(1).u32(elementSize).u32(std::uint32_t(scripts.size())).u32(0x44332211);
    for (const Script& script : scripts)
        record.u32(script[0]).u32(script[1]).u32(script[2]);
    return record.u32(0x88776655).u32(std::uint32_t(mask)).u32(std::uint32_t(mask >> 32)).bytes;
}

FormEdit pressKey(const char* name, Qt::Key key)
{
    return [=](ProtoWidget& w) { QTest::keyClick(child<QWidget>(w, name), key); };
}

FormEdit click(const char* name)
{
    return [=](ProtoWidget& w) { QTest::mouseClick(child<QCheckBox>(w, name), Qt::LeftButton); };
}

ProtoDamagesWidget& damagesEditor(ProtoWidget& w, const char* group, int index)
{
    return *subEditor<ProtoDamagesWidget>(w, group, index);
}

// A key on the value of a row of a damages editor.
FormEdit pressOnDamages(const char* group, int index, int row, Qt::Key key)
{
    return [=](ProtoWidget& w) {
        QTest::keyClick(child<QSpinBox>(damagesEditor(w, group, index), QString("spin%1").arg(row + 1)), key);
    };
}

FormEdit clickDamagesRow(const char* group, int index, int row)
{
    return [=](ProtoWidget& w) {
        QTest::mouseClick(child<QCheckBox>(damagesEditor(w, group, index), QString("check%1").arg(row + 1)),
            Qt::LeftButton);
    };
}

// Space on a checkable group box switches it, as a click on its title does.
FormEdit switchDamages(const char* group, int index)
{
    return [=](ProtoWidget& w) {
        QTest::keyClick(child<QGroupBox>(damagesEditor(w, group, index), "groupBox"), Qt::Key_Space);
    };
}

ProtoScriptsWidget& scriptsEditor(ProtoWidget& w)
{
    return *subEditor<ProtoScriptsWidget>(w, "movableGroup");
}

FormEdit clickScriptRow(int point)
{
    return [=](ProtoWidget& w) {
        QTest::mouseClick(
            child<QGroupBox>(scriptsEditor(w), "groupBox")->findChildren<QCheckBox*>().at(point),
            Qt::LeftButton);
    };
}

FormEdit switchScripts()
{
    return [](ProtoWidget& w) {
        QTest::keyClick(child<QGroupBox>(scriptsEditor(w), "groupBox"), Qt::Key_Space);
    };
}

// Opens the script of the point, presses key on its first counter and
// leaves the dialog with button.
FormEdit editScript(int point, Qt::Key key, QDialogButtonBox::StandardButton button)
{
    return [=](ProtoWidget& w) {
        testsupport::answerNextModal([=](QWidget* modal) {
            QTest::keyClick(child<QSpinBox>(*modal, "counter0"), key);
            QTest::mouseClick(child<QDialogButtonBox>(*modal, "buttonBox")->button(button), Qt::LeftButton);
        });
        // The row's button has a size once the form is laid out.
        QCoreApplication::processEvents();
        QTest::mouseClick(
            child<QGroupBox>(scriptsEditor(w), "groupBox")->findChildren<QToolButton*>().at(point),
            Qt::LeftButton);
        QCOMPARE(testsupport::pendingAnswers(), 0);
    };
}

} // namespace

class TestProtoTabEdits : public ProtoTabTest {
    Q_OBJECT

private slots:
    void init();
    void storedValuesOutsideTheControlsAreKept_data();
    void storedValuesOutsideTheControlsAreKept();
    void editTakenBackLeavesNothingToSave_data();
    void editTakenBackLeavesNothingToSave();
    void modifiedAgainstTheFileLastSaved();
    void clickOutsideAFieldTakesItsFocus_data();
    void clickOutsideAFieldTakesItsFocus();
};

void TestProtoTabEdits::init()
{
    testsupport::failOnUnexpectedWarnings();
    makeFolder();
}

void TestProtoTabEdits::storedValuesOutsideTheControlsAreKept_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<FieldBytes>("stored");
    QTest::addColumn<FormEdit>("edit");
    QTest::addColumn<FieldBytes>("edited");

    const Script first { 0x80000001, 0x04030201, 501 };
    const Script second { 0x00000010, 0x08070605, 540 };
    const Script raised { 0x80000001, 0x04030202, 501 };

    // Another control edited: the odd value is written as read.
    QTest::newRow("hit points below the range, stoned clicked")
        << int(Proto::ITEM_PORTAL)
        << FieldBytes { { "hitPoints", le32(-5) }, { "objectFlags5", flags(0xFE) } }
        << click("staticStonedCheck") << FieldBytes { { "objectFlags5", flags(0xFF) } };
    QTest::newRow("material 20, internal index raised")
        << int(Proto::ITEM_TRAP) << FieldBytes { { "material", le32(20) }, { "internalIndex", le32(100) } }
        << pressKey("staticInternalIndexSpin", Qt::Key_Up) << FieldBytes { { "internalIndex", le32(101) } };
    QTest::newRow("every bit of a flag byte set, flat cleared")
        << int(Proto::ITEM_SCENERY) << FieldBytes { { "objectFlags1", flags(0xFF) } }
        << click("staticFlatCheck") << FieldBytes { { "objectFlags1", flags(0xFB) } };
    QTest::newRow("known index and weight beyond the range, worth raised")
        << int(Proto::ITEM_KEY)
        << FieldBytes { { "knownIndex", le32(2000001) }, { "weight", le32(-2100000) }, { "worth", le32(10) } }
        << pressKey("movableWorth", Qt::Key_Up) << FieldBytes { { "worth", le32(11) } };
    QTest::newRow("material 0xffffffff, spells mana raised")
        << int(Proto::ITEM_GENERIC)
        << FieldBytes { { "material", le32(0xFFFFFFFF) }, { "spellsManaStore", le32(0) } }
        << pressKey("movableSpellsMana", Qt::Key_Up) << FieldBytes { { "spellsManaStore", le32(1) } };
    QTest::newRow("unnamed item flags set, stolen clicked")
        << int(Proto::ITEM_FOOD) << FieldBytes { { "itemFlags2", flags(0x5E) } }
        << click("movableStolenCheck") << FieldBytes { { "itemFlags2", flags(0xDE) } };
    QTest::newRow("ammo type 4, speed raised")
        << int(Proto::ITEM_WEAPON) << FieldBytes { { "ammoType", le32(4) }, { "speed", le32(7) } }
        << pressKey("weaponSpeed", Qt::Key_Up) << FieldBytes { { "speed", le32(8) } };
    QTest::newRow("ammo type 9999, next critical hit")
        << int(Proto::ITEM_WEAPON) << FieldBytes { { "ammoType", le32(9999) }, { "criticalHit", le32(1) } }
        << pressKey("weaponCriticalHit", Qt::Key_Down) << FieldBytes { { "criticalHit", le32(2) } };
    QTest::newRow("critical hits 5 and 0x80000000, next critical miss")
        << int(Proto::ITEM_WEAPON)
        << FieldBytes { { "criticalHit", le32(5) }, { "magickalCriticalHit", le32(0x80000000) },
               { "criticalMiss", le32(0) } }
        << pressKey("weaponCriticalMiss", Qt::Key_Down) << FieldBytes { { "criticalMiss", le32(1) } };
    QTest::newRow("critical misses 9 and -1, loud clicked")
        << int(Proto::ITEM_WEAPON)
        << FieldBytes { { "criticalMiss", le32(9) }, { "magickalCriticalMiss", le32(-1) },
               { "weaponFlags", flags(0xA0) } }
        << click("weaponLoudCheck") << FieldBytes { { "weaponFlags", flags(0xA1) } };
    QTest::newRow("weapon values at the limits of 32 bits, ammo usage raised")
        << int(Proto::ITEM_WEAPON)
        << FieldBytes { { "bonusToHit", le32(INT_MIN) }, { "range", le32(INT_MAX) },
               { "ammoUsage", le32(3) } }
        << pressKey("weaponAmmoUsage", Qt::Key_Up) << FieldBytes { { "ammoUsage", le32(4) } };
    QTest::newRow("armor values at the limits of 32 bits, silent move lowered")
        << int(Proto::ITEM_ARMOR)
        << FieldBytes { { "armorClass", le32(INT_MIN) }, { "magickalArmorClass", le32(INT_MAX) },
               { "silentMove", le32(0) } }
        << pressKey("armorSilentMove", Qt::Key_Down) << FieldBytes { { "silentMove", le32(-1) } };
    QTest::newRow("scroll type 6, ending line raised")
        << int(Proto::ITEM_SCHEMATIC) << FieldBytes { { "scrollType", le32(6) }, { "endingLine", le32(5) } }
        << pressKey("schematicEndLine", Qt::Key_Up) << FieldBytes { { "endingLine", le32(6) } };
    QTest::newRow("scroll type 0xffffffff, starting line lowered")
        << int(Proto::ITEM_SCHEMATIC)
        << FieldBytes { { "scrollType", le32(0xFFFFFFFF) }, { "startingLine", le32(2000000) } }
        << pressKey("schematicStartLine", Qt::Key_Down) << FieldBytes { { "startingLine", le32(1999999) } };
    QTest::newRow("resistance beyond -200..200, another row raised")
        << int(Proto::ITEM_SCENERY) << FieldBytes { { "resistances", damagesRecord(4, 0x3, { 1000, 5 }) } }
        << pressOnDamages("staticGroup", 0, 1, Qt::Key_Up)
        << FieldBytes { { "resistances", damagesRecord(4, 0x3, { 1000, 6 }) } };
    QTest::newRow("resistance of a kind past the five rows, a row raised")
        << int(Proto::ITEM_CONTAINER) << FieldBytes { { "resistances", damagesRecord(4, 0x21, { 5, 77 }) } }
        << pressOnDamages("staticGroup", 0, 0, Qt::Key_Up)
        << FieldBytes { { "resistances", damagesRecord(4, 0x21, { 6, 77 }) } };
    QTest::newRow("a resistance no kind names, a row raised")
        << int(Proto::ITEM_AMMO) << FieldBytes { { "resistances", damagesRecord(4, 0x1, { 5, 66 }) } }
        << pressOnDamages("movableGroup", 0, 0, Qt::Key_Up)
        << FieldBytes { { "resistances", damagesRecord(4, 0x1, { 6, 66 }) } };
    QTest::newRow("damages of element size 8, a row raised")
        << int(Proto::ITEM_WEAPON) << FieldBytes { { "minimalDamages", damagesRecord(8, 0x5, { 3, 9 }) } }
        << pressOnDamages("weaponGroup", 0, 0, Qt::Key_Up)
        << FieldBytes { { "minimalDamages", damagesRecord(8, 0x5, { 4, 9 }) } };
    QTest::newRow("damages of element size 8, a row added")
        << int(Proto::ITEM_WEAPON) << FieldBytes { { "magickalDamages", damagesRecord(8, 0x1, { 3 }) } }
        << clickDamagesRow("weaponGroup", 2, 4)
        << FieldBytes { { "magickalDamages", damagesRecord(8, 0x11, { 3, 0 }) } };
    QTest::newRow("script at a point past the 36 rows, a counter raised")
        << int(Proto::ITEM_GOLD)
        << FieldBytes { { "scripts", scriptsRecord(12, (std::uint64_t(1) << 40) | 0x2, { first, second }) } }
        << editScript(1, Qt::Key_Up, QDialogButtonBox::Ok)
        << FieldBytes { { "scripts",
               scriptsRecord(12, (std::uint64_t(1) << 40) | 0x2, { raised, second }) } };
    QTest::newRow("a script no point names, a counter raised")
        << int(Proto::ITEM_KEYRING) << FieldBytes { { "scripts", scriptsRecord(12, 0x4, { first, second }) } }
        << editScript(2, Qt::Key_Up, QDialogButtonBox::Ok)
        << FieldBytes { { "scripts", scriptsRecord(12, 0x4, { raised, second }) } };
    QTest::newRow("scripts of element size 16, a counter raised")
        << int(Proto::ITEM_PROJECTILE) << FieldBytes { { "scripts", scriptsRecord(16, 0x1, { first }) } }
        << editScript(0, Qt::Key_Up, QDialogButtonBox::Ok)
        << FieldBytes { { "scripts", scriptsRecord(16, 0x1, { raised }) } };
    QTest::newRow("script number beyond the dialog's range, a counter raised")
        << int(Proto::ITEM_SCROLL)
        << FieldBytes { { "scripts", scriptsRecord(12, 0x1, { { 1, 0x04030201, 3000000000u } }) } }
        << editScript(0, Qt::Key_Up, QDialogButtonBox::Ok)
        << FieldBytes { { "scripts", scriptsRecord(12, 0x1, { { 1, 0x04030202, 3000000000u } }) } };

    // The control itself edited: the new value is written.
    QTest::newRow("material 20, previous entry")
        << int(Proto::ITEM_TRAP) << FieldBytes { { "material", le32(20) } }
        << pressKey("staticMaterialCombo", Qt::Key_Up) << FieldBytes { { "material", le32(14) } };
    QTest::newRow("ammo type 4, previous entry is none")
        << int(Proto::ITEM_WEAPON) << FieldBytes { { "ammoType", le32(4) } }
        << pressKey("weaponAmmoType", Qt::Key_Up) << FieldBytes { { "ammoType", le32(10000) } };
    QTest::newRow("hit points below the range, raised")
        << int(Proto::ITEM_PORTAL) << FieldBytes { { "hitPoints", le32(-5) } }
        << pressKey("staticHitPointsSpin", Qt::Key_Up) << FieldBytes { { "hitPoints", le32(-4) } };
    QTest::newRow("bonus to hit at the lowest, raised")
        << int(Proto::ITEM_WEAPON) << FieldBytes { { "bonusToHit", le32(INT_MIN) } }
        << pressKey("weaponToHit", Qt::Key_Up) << FieldBytes { { "bonusToHit", le32(INT_MIN + 1) } };
    QTest::newRow("resistance beyond the range, lowered")
        << int(Proto::ITEM_SCENERY) << FieldBytes { { "resistances", damagesRecord(4, 0x3, { 1000, 5 }) } }
        << pressOnDamages("staticGroup", 0, 0, Qt::Key_Down)
        << FieldBytes { { "resistances", damagesRecord(4, 0x3, { 999, 5 }) } };
}

void TestProtoTabEdits::storedValuesOutsideTheControlsAreKept()
{
    QFETCH(int, itemType);
    QFETCH(FieldBytes, stored);
    QFETCH(FormEdit, edit);
    QFETCH(FieldBytes, edited);

    QCOMPARE(protoWith(std::uint32_t(itemType), {}), protoFile(std::uint32_t(itemType), true));
    const QByteArray original = protoWith(std::uint32_t(itemType), stored);
    FieldBytes after = stored;
    after.insert(edited);
    const QByteArray expected = protoWith(std::uint32_t(itemType), after);
    QVERIFY(expected != original);

    ProtoWidget widget;
    widget.show();
    const QString path = load(widget, original);
    edit(widget);
    QVERIFY(widget.isModified());
    QTest::mouseClick(saveButton(widget), Qt::LeftButton);
    QCOMPARE(readFile(path), expected);
    QVERIFY(!widget.isModified());
}

void TestProtoTabEdits::editTakenBackLeavesNothingToSave_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<FieldBytes>("stored");
    QTest::addColumn<FormEdit>("edit");
    QTest::addColumn<FormEdit>("undo");
    // Whether the edit alone changes what a save would write.
    QTest::addColumn<bool>("changes");

    const FieldBytes asBuilt;
    QTest::newRow("spin up and down")
        << int(Proto::ITEM_GOLD) << FieldBytes { { "worth", le32(10) } }
        << pressKey("movableWorth", Qt::Key_Up) << pressKey("movableWorth", Qt::Key_Down) << true;
    QTest::newRow("combo up and down")
        << int(Proto::ITEM_WEAPON) << asBuilt << pressKey("weaponCriticalMiss", Qt::Key_Up)
        << pressKey("weaponCriticalMiss", Qt::Key_Down) << true;
    QTest::newRow("material away from and back to a value not listed")
        << int(Proto::ITEM_CONTAINER) << FieldBytes { { "material", le32(20) } }
        << pressKey("staticMaterialCombo", Qt::Key_Up) << pressKey("staticMaterialCombo", Qt::Key_Down)
        << true;
    QTest::newRow("check box twice") << int(Proto::ITEM_TRAP) << asBuilt << click("staticStonedCheck")
                                     << click("staticStonedCheck") << true;
    QTest::newRow("damages row on and off")
        << int(Proto::ITEM_SCENERY) << asBuilt << clickDamagesRow("staticGroup", 0, 3)
        << clickDamagesRow("staticGroup", 0, 3) << true;
    QTest::newRow("damages value up and down")
        << int(Proto::ITEM_WEAPON) << asBuilt << pressOnDamages("weaponGroup", 2, 0, Qt::Key_Up)
        << pressOnDamages("weaponGroup", 2, 0, Qt::Key_Down) << true;
    QTest::newRow("damages switched off and on")
        << int(Proto::ITEM_ARMOR) << asBuilt << switchDamages("armorGroup", 1)
        << switchDamages("armorGroup", 1) << true;
    QTest::newRow("script row on and off")
        << int(Proto::ITEM_FOOD) << asBuilt << clickScriptRow(2) << clickScriptRow(2) << true;
    QTest::newRow("scripts switched off and on")
        << int(Proto::ITEM_AMMO) << asBuilt << switchScripts() << switchScripts() << true;
    QTest::newRow("script counter up and down")
        << int(Proto::ITEM_KEY) << asBuilt << editScript(33, Qt::Key_Up, QDialogButtonBox::Ok)
        << editScript(33, Qt::Key_Down, QDialogButtonBox::Ok) << true;
    QTest::newRow("script dialog cancelled")
        << int(Proto::ITEM_KEY) << asBuilt << editScript(1, Qt::Key_Up, QDialogButtonBox::Cancel)
        << editScript(35, Qt::Key_Up, QDialogButtonBox::Cancel) << false;
}

void TestProtoTabEdits::editTakenBackLeavesNothingToSave()
{
    QFETCH(int, itemType);
    QFETCH(FieldBytes, stored);
    QFETCH(FormEdit, edit);
    QFETCH(FormEdit, undo);
    QFETCH(bool, changes);

    const QByteArray original = protoWith(std::uint32_t(itemType), stored);
    ProtoWidget widget;
    widget.show();
    const QString path = load(widget, original);
    QSignalSpy flips(&widget, &EditorTab::modifiedChanged);
    edit(widget);
    QCOMPARE(widget.isModified(), changes);
    undo(widget);
    QVERIFY(!widget.isModified());
    QCOMPARE(flips.count(), changes ? 2 : 0);
    // Save stays enabled once the form was edited, and writes what the file
    // holds.
    QVERIFY(saveButton(widget)->isEnabled());
    QTest::mouseClick(saveButton(widget), Qt::LeftButton);
    QCOMPARE(readFile(path), original);
}

// The file as last saved to it is what the form is held against: a copy
// saved elsewhere does not change it, a save over the loaded file does.
void TestProtoTabEdits::modifiedAgainstTheFileLastSaved()
{
    ProtoWidget widget;
    widget.show();
    const QString path = load(widget, protoWith(Proto::ITEM_GOLD, { { "worth", le32(10) } }));
    const FormEdit up = pressKey("movableWorth", Qt::Key_Up);
    const FormEdit down = pressKey("movableWorth", Qt::Key_Down);

    up(widget);
    QTest::mouseClick(saveButton(widget), Qt::LeftButton);
    QVERIFY(!widget.isModified());
    down(widget);
    QVERIFY(widget.isModified());
    up(widget);
    QVERIFY(!widget.isModified());

    up(widget);
    testsupport::answerFileDialog(dir->filePath("copy.pro"));
    QTest::mouseClick(saveAsButton(widget), Qt::LeftButton);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QVERIFY(widget.isModified());
    down(widget);
    QVERIFY(!widget.isModified());

    up(widget);
    testsupport::answerFileDialog(path);
    QCOMPARE(testsupport::messageBoxesDuring(
                 [&] { QTest::mouseClick(saveAsButton(widget), Qt::LeftButton); }, QMessageBox::Yes),
        QStringList { testsupport::replaceQuestion(path) });
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QVERIFY(!widget.isModified());
    QCOMPARE(readFile(path), readFile(dir->filePath("copy.pro")));
}

void TestProtoTabEdits::clickOutsideAFieldTakesItsFocus_data()
{
    QTest::addColumn<bool>("wheeled"); // the form scrolled by the wheel, else by the scroll bar
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("keysReachTheField");

    QTest::newRow("dragged away, a click on a label of the form") << false << "label" << false;
    QTest::newRow("dragged away, a click on a group box") << false << "group" << false;
    QTest::newRow("dragged away, a click between two group boxes") << false << "between groups" << false;
    QTest::newRow("dragged away, a click on the item type above the form") << false << "header" << false;
    QTest::newRow("wheeled away, a click on a label of the form") << true << "label" << false;
    QTest::newRow("wheeled away, a click on the item type above the form") << true << "header" << false;
    QTest::newRow("dragged away, nothing more") << false << "" << true;
    QTest::newRow("wheeled away, nothing more") << true << "" << true;
}

// The user clicks into a number at the top of a weapon's form, scrolls it
// out of view, and goes on to scroll with the keys: a click that is not on a
// field takes the focus from the number, so that Down and Page Down scroll
// the form and edit nothing. Without such a click the number keeps the
// focus, and the keys reach it in view.
void TestProtoTabEdits::clickOutsideAFieldTakesItsFocus()
{
    QFETCH(bool, wheeled);
    QFETCH(QString, then);
    QFETCH(bool, keysReachTheField);

    ProtoWidget widget;
    widget.resize(900, 500);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    load(widget, protoFile(Proto::ITEM_WEAPON, true));
    auto* area = child<QScrollArea>(widget, "scrollArea");
    QScrollBar* scroll = area->verticalScrollBar();
    QTRY_VERIFY(scroll->maximum() > area->viewport()->height());
    const auto inView = [&](QWidget* shown) { return testsupport::wholeInView(*area, shown); };
    QSpinBox* field = nullptr;
    for (QSpinBox* spin : area->widget()->findChildren<QSpinBox*>())
        field = !field && inView(spin) && spin->value() - 11 >= spin->minimum() ? spin : field;
    QVERIFY(field);
    const int before = field->value();
    testsupport::clickAt(field, field->rect().center());
    QCOMPARE(QApplication::focusWidget(), field);
    testsupport::scrollOutOfView(*area, scroll, 1, wheeled, field);
    QVERIFY(!inView(field));

    // What the user sees of the form now: a label and its group box.
    QWidget* form = area->widget();
    QLabel* label = nullptr;
    for (QLabel* shown : form->findChildren<QLabel*>())
        label = !label && inView(shown) && qobject_cast<QGroupBox*>(shown->parentWidget()) ? shown : label;
    QVERIFY(label);
    auto* group = static_cast<QGroupBox*>(label->parentWidget());
    if (then == "label") {
        testsupport::clickAt(label, label->rect().center());
    } else if (then == "group") {
        testsupport::clickAt(group, QPoint(group->width() - 3, label->geometry().center().y()));
    } else if (then == "between groups") {
        QList<QGroupBox*> groups;
        for (QGroupBox* shown : form->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            if (shown->isVisible())
                groups << shown;
        // The gap above the group, or below it when it is the first.
        const int at = std::max(1, int(groups.indexOf(group)));
        QVERIFY(at < groups.size());
        const int gap = (groups[at - 1]->geometry().bottom() + groups[at]->geometry().top() + 1) / 2;
        QVERIFY(gap > groups[at - 1]->geometry().bottom() && !form->childAt(10, gap));
        area->ensureVisible(10, gap);
        testsupport::clickAt(form, QPoint(10, gap));
    } else if (then == "header") {
        testsupport::clickAt(child<QLabel>(widget, "labelItemType"), QPoint(2, 2));
    }

    const int view = scroll->value();
    testsupport::pressKey(&widget, Qt::Key_Down);
    testsupport::pressKey(&widget, Qt::Key_PageDown);
    if (keysReachTheField) {
        QCOMPARE(field->value(), before - 11);
        QVERIFY(inView(field));
        QVERIFY(widget.isModified());
        return;
    }
    QCOMPARE(field->value(), before);
    QVERIFY(!widget.isModified());
    QVERIFY(scroll->value() > view);
}

QTEST_MAIN(TestProtoTabEdits)
#include "test_proto_tab_edits.moc"
