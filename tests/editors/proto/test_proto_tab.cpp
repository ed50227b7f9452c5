#include "HexWidget.h"
#include "ModalAnswer.h"
#include "Proto.h"
#include "ProtoBytes.h"
#include "ProtoDamagesWidget.h"
#include "ProtoScriptsWidget.h"
#include "ProtoTabTest.h"
#include "ProtoWidget.h"
#include "RealData.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "Wheel.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sstream>

using arcanum::Proto;

// What the user does in the form, and the same change made in the model.
using FormEdit = std::function<void(ProtoWidget&)>;
using ModelEdit = std::function<void(Proto&)>;
Q_DECLARE_METATYPE(FormEdit)
Q_DECLARE_METATYPE(ModelEdit)

namespace {

using testsupport::localPath;
using testsupport::readFile;

using testsupport::child;
using namespace prototab;

// The file as the model writes it after the edit: the bytes a save from the
// form must give.
QByteArray editedInModel(const QByteArray& file, const ModelEdit& edit)
{
    Proto proto;
    std::ostringstream quiet;
    proto.diagnostics = &quiet;
    arcanum::ibytestream in(file.toStdString());
    if (proto.read(in, "edited") != 1)
        return {};
    edit(proto);
    arcanum::obytestream out;
    if (proto.write(out) != 1)
        return {};
    return QByteArray::fromStdString(out.bytes());
}

FormEdit setSpin(const char* name, int value)
{
    return [=](ProtoWidget& w) { child<QSpinBox>(w, name)->setValue(value); };
}

FormEdit clickCheck(const char* name)
{
    return [=](ProtoWidget& w) { QTest::mouseClick(child<QCheckBox>(w, name), Qt::LeftButton); };
}

FormEdit chooseEntry(const char* name, int index)
{
    return [=](ProtoWidget& w) { child<QComboBox>(w, name)->setCurrentIndex(index); };
}

} // namespace

class TestProtoTab : public ProtoTabTest {
    Q_OBJECT

private slots:
    void init();
    void startsEmpty();
    void formGroupsAndLabels();
    void loadShowsTheGroupsOfTheItemType_data();
    void loadShowsTheGroupsOfTheItemType();
    void loadShowsTheStoredValues();
    void everyControlMarksTheFormModified();
    void editsReachTheFileOnlyOnSave_data();
    void editsReachTheFileOnlyOnSave();
    void saveAsWithoutEditsCopiesEveryByte_data();
    void saveAsWithoutEditsCopiesEveryByte();
    void saveAsThenSaveWritesBothFiles();
    void saveAsCancelledWritesNothing();
    void valuesTheControlsCannotListAreKept();
    void wheelScrollsTheFormInsteadOfChangingValues();
    void languageChangeKeepsTheHeader();
};

void TestProtoTab::init()
{
    testsupport::failOnUnexpectedWarnings();
    makeFolder();
}

void TestProtoTab::startsEmpty()
{
    ProtoWidget widget;
    QCOMPARE(child<QLabel>(widget, "labelIndex")->text(), QString("No item"));
    QCOMPARE(child<QLabel>(widget, "labelItemType")->text(), QString());
    QCOMPARE(visibleGroups(widget), QStringList());
    QVERIFY(!saveButton(widget)->isEnabled());
    QVERIFY(!saveAsButton(widget)->isEnabled());
    // The byte views are placed under the header row but never shown.
    QCOMPARE(widget.findChildren<HexWidget*>().size(), 3);
    for (HexWidget* hex : widget.findChildren<HexWidget*>())
        QVERIFY(!hex->isVisibleTo(&widget));
}

void TestProtoTab::formGroupsAndLabels()
{
    ProtoWidget widget;
    QStringList titles;
    for (QGroupBox* group : child<QWidget>(widget, "scrollAreaWidgetContents")
                                ->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        titles << group->title();
    QCOMPARE(titles,
        (QStringList { "Wall data (0)", "Static data", "Portal (1)", "Container (2)", "Scenery (3)",
            "Trap (17)", "Movable data", "Projectile (4)", "Weapon (5)", "Ammo (6)", "Armor (7)", "Gold (8)",
            "Food (9)", "Scroll (10)", "Key (11)", "Keyring (12)", "Schematic (13)", "Generic (14)",
            "NPC (15)" }));

    const auto labelOf = [&](const char* layout, const char* field) {
        auto* form = widget.findChild<QFormLayout*>(layout);
        auto* label = qobject_cast<QLabel*>(form->labelForField(child<QWidget>(widget, field)));
        return label ? label->text() : QString();
    };
    QCOMPARE(labelOf("movableLayout", "movableMagicComplexity"), QString("Magick complexicy"));
    QCOMPARE(labelOf("weaponLayout", "weaponMSR"), QString("Minimum strengh required"));
    QCOMPARE(labelOf("weaponLayout", "weaponMSRMagic"), QString("Magickal minimum strengh required"));
    auto* movable = widget.findChild<QFormLayout*>("movableLayout");
    QCOMPARE(qobject_cast<QLabel*>(movable->itemAt(11, QFormLayout::LabelRole)->widget())->text(),
        QString("Spells:"));
    QVERIFY(!movable->itemAt(11, QFormLayout::FieldRole));
    // The sub-editors follow the form's rows: resistances, then scripts.
    QVERIFY(qobject_cast<ProtoDamagesWidget*>(movable->itemAt(25, QFormLayout::SpanningRole)->widget()));
    QVERIFY(qobject_cast<ProtoScriptsWidget*>(movable->itemAt(26, QFormLayout::SpanningRole)->widget()));
}

void TestProtoTab::loadShowsTheGroupsOfTheItemType_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QStringList>("groups");

    QTest::newRow("wall") << 0 << "Wall" << QStringList { "wallGroup" };
    QTest::newRow("portal") << 1 << "Portal" << QStringList { "staticGroup", "portalGroup" };
    QTest::newRow("container") << 2 << "Container" << QStringList { "staticGroup", "containerGroup" };
    QTest::newRow("scenery") << 3 << "Scenery" << QStringList { "staticGroup", "sceneryGroup" };
    QTest::newRow("projectile") << 4 << "Projectile" << QStringList { "movableGroup", "projectileGroup" };
    QTest::newRow("weapon") << 5 << "Weapon" << QStringList { "movableGroup", "weaponGroup" };
    QTest::newRow("ammo") << 6 << "Ammo" << QStringList { "movableGroup", "ammoGroup" };
    QTest::newRow("armor") << 7 << "Armor" << QStringList { "movableGroup", "armorGroup" };
    QTest::newRow("gold") << 8 << "Gold" << QStringList { "movableGroup", "goldGroup" };
    QTest::newRow("food") << 9 << "Food" << QStringList { "movableGroup", "foodGroup" };
    QTest::newRow("scroll") << 10 << "Scroll" << QStringList { "movableGroup", "scrollGroup" };
    QTest::newRow("key") << 11 << "Key" << QStringList { "movableGroup", "keyGroup" };
    QTest::newRow("keyring") << 12 << "Keyring" << QStringList { "movableGroup", "keyringGroup" };
    QTest::newRow("schematic") << 13 << "Schematic" << QStringList { "movableGroup", "schematicGroup" };
    QTest::newRow("generic") << 14 << "Generic" << QStringList { "movableGroup", "genericGroup" };
    QTest::newRow("pc") << 15 << "PC" << QStringList { "npcGroup" };
    QTest::newRow("npc") << 16 << "NPC" << QStringList { "npcGroup" };
    QTest::newRow("trap") << 17 << "Trap" << QStringList { "staticGroup", "trapGroup" };
}

void TestProtoTab::loadShowsTheGroupsOfTheItemType()
{
    QFETCH(int, itemType);
    QFETCH(QString, typeText);
    QFETCH(QStringList, groups);

    ProtoWidget widget;
    // A prototype of another type first: its groups must go.
    load(widget, protoFile(itemType == 5 ? 1 : 5, true), "before.pro");
    load(widget, protoFile(std::uint32_t(itemType), true));
    QCOMPARE(child<QLabel>(widget, "labelIndex")->text(), QString("6220"));
    QCOMPARE(child<QLabel>(widget, "labelItemType")->text(), typeText);
    QCOMPARE(visibleGroups(widget), groups);
    // Filling the controls is no edit.
    QVERIFY(!saveButton(widget)->isEnabled());
    QVERIFY(saveAsButton(widget)->isEnabled());
}

void TestProtoTab::loadShowsTheStoredValues()
{
    ProtoWidget widget;
    load(widget, protoFile(Proto::ITEM_TRAP, true));
    QCOMPARE(child<QSpinBox>(widget, "staticInternalIndexSpin")->value(), sample::INTERNAL_INDEX);
    // Below the form's range, and shown as stored all the same.
    QCOMPARE(child<QSpinBox>(widget, "staticKnownIndexSpin")->value(), sample::KNOWN_INDEX);
    QCOMPARE(child<QSpinBox>(widget, "staticHitPointsSpin")->value(), sample::HIT_POINTS);
    QCOMPARE(child<QComboBox>(widget, "staticMaterialCombo")->currentText(), QString("Metal"));
    auto* resistances = subEditor<ProtoDamagesWidget>(widget, "staticGroup");
    QCOMPARE(child<QGroupBox>(*resistances, "groupBox")->title(), QString("Resistances"));
    QVERIFY(child<QCheckBox>(*resistances, "check3")->isChecked());
    QCOMPARE(child<QSpinBox>(*resistances, "spin3")->value(), -7);
    QCOMPARE(child<QSpinBox>(*resistances, "spin5")->value(), 12);

    load(widget, protoFile(Proto::ITEM_WEAPON, true));
    QCOMPARE(child<QSpinBox>(widget, "movableSound")->value(), sample::SOUND);
    QCOMPARE(child<QSpinBox>(widget, "movableWeight")->value(), sample::WEIGHT);
    QCOMPARE(child<QSpinBox>(widget, "movableSpellsMana")->value(), sample::SPELLS_MANA_STORE);
    QCOMPARE(child<QSpinBox>(widget, "weaponSpeed")->value(), sample::SPEED);
    QCOMPARE(child<QComboBox>(widget, "weaponAmmoType")->currentText(), QString("None"));
    QCOMPARE(child<QComboBox>(widget, "weaponCriticalMiss")->currentText(), QString("Electricity"));
    const QStringList titles { "Minimal damages", "Maximal damages", "Magickal damages" };
    for (int i = 0; i < 3; ++i)
        QCOMPARE(
            child<QGroupBox>(*subEditor<ProtoDamagesWidget>(widget, "weaponGroup", i), "groupBox")->title(),
            titles[i]);
    auto* scripts = subEditor<ProtoScriptsWidget>(widget, "movableGroup");
    QVERIFY(child<QGroupBox>(*scripts, "groupBox")->isChecked());

    load(widget, protoFile(Proto::ITEM_ARMOR, true));
    QCOMPARE(child<QSpinBox>(widget, "armorMagickalSilentMove")->value(), sample::MAGICKAL_SILENT_MOVE);
    QCOMPARE(child<QGroupBox>(*subEditor<ProtoDamagesWidget>(widget, "armorGroup", 1), "groupBox")->title(),
        QString("Magickal resistances"));

    load(widget, protoFile(Proto::ITEM_SCHEMATIC, true));
    QCOMPARE(child<QComboBox>(widget, "schematicScrollType")->currentText(), QString("Image"));
    QCOMPARE(child<QSpinBox>(widget, "schematicStartLine")->value(), 7);
    QCOMPARE(child<QSpinBox>(widget, "schematicEndLine")->value(), sample::ENDING_LINE);
}

// Each control of a shown group is tied to the form's edit tracking: the
// first change to any of them enables Save.
void TestProtoTab::everyControlMarksTheFormModified()
{
    ProtoWidget widget;
    const QList<QPair<int, QStringList>> shown { { Proto::ITEM_PORTAL, { "staticGroup" } },
        { Proto::ITEM_WEAPON, { "movableGroup", "weaponGroup" } }, { Proto::ITEM_ARMOR, { "armorGroup" } },
        { Proto::ITEM_SCHEMATIC, { "schematicGroup" } } };
    int controls = 0;
    for (const auto& [itemType, groups] : shown) {
        load(widget, protoFile(std::uint32_t(itemType), true));
        for (const QString& groupName : groups) {
            QGroupBox* group = child<QGroupBox>(widget, groupName);
            QList<QWidget*> editable;
            for (QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (qobject_cast<QSpinBox*>(control) || qobject_cast<QComboBox*>(control)
                    || qobject_cast<QCheckBox*>(control))
                    editable << control;
            for (QWidget* control : editable) {
                widget.loadProto(localPath(dir->filePath("proto.pro")));
                QVERIFY(!saveButton(widget)->isEnabled());
                if (auto* spin = qobject_cast<QSpinBox*>(control))
                    spin->setValue(spin->value() == 1 ? 2 : 1);
                else if (auto* combo = qobject_cast<QComboBox*>(control))
                    combo->setCurrentIndex(combo->currentIndex() == 1 ? 2 : 1);
                else
                    qobject_cast<QCheckBox*>(control)->toggle();
                QVERIFY2(saveButton(widget)->isEnabled(), qPrintable(control->objectName()));
                ++controls;
            }
        }
    }
    QCOMPARE(controls, 76);
}

void TestProtoTab::editsReachTheFileOnlyOnSave_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<FormEdit>("formEdit");
    QTest::addColumn<ModelEdit>("modelEdit");

    QTest::newRow("stoned of a trap") << int(Proto::ITEM_TRAP) << clickCheck("staticStonedCheck")
                                      << ModelEdit([](Proto& p) { p.asStatic()->objectFlags5 ^= 0x01; });
    QTest::newRow("click through of a portal")
        << int(Proto::ITEM_PORTAL) << clickCheck("staticClickThroughCheck")
        << ModelEdit([](Proto& p) { p.asStatic()->objectFlags2 ^= 0x08; });
    QTest::newRow("hit points of a container")
        << int(Proto::ITEM_CONTAINER) << setSpin("staticHitPointsSpin", 450)
        << ModelEdit([](Proto& p) { p.asStatic()->hitPoints = 450; });
    QTest::newRow("weight of a key") << int(Proto::ITEM_KEY) << setSpin("movableWeight", 77)
                                     << ModelEdit([](Proto& p) { p.asMovable()->weight = 77; });
    QTest::newRow("uber of a generic") << int(Proto::ITEM_GENERIC) << clickCheck("movableUberCheck")
                                       << ModelEdit([](Proto& p) { p.asMovable()->itemFlags3 ^= 0x04; });
    QTest::newRow("ammo type from none to bullet")
        << int(Proto::ITEM_WEAPON) << chooseEntry("weaponAmmoType", 1)
        << ModelEdit([](Proto& p) { p.asWeapon()->ammoType = Proto::AMMO_BULLET; });
    QTest::newRow("critical miss of a weapon")
        << int(Proto::ITEM_WEAPON) << chooseEntry("weaponCriticalMiss", 2)
        << ModelEdit([](Proto& p) { p.asWeapon()->criticalMiss = Proto::CriticalMiss(2); });
    QTest::newRow("boomerang of a weapon") << int(Proto::ITEM_WEAPON) << clickCheck("weaponBoomerangCheck")
                                           << ModelEdit([](Proto& p) { p.asWeapon()->weaponFlags ^= 0x40; });
    QTest::newRow("magickal silent move of an armor")
        << int(Proto::ITEM_ARMOR) << setSpin("armorMagickalSilentMove", -5)
        << ModelEdit([](Proto& p) { p.asArmor()->magickalSilentMove = -5; });
    QTest::newRow("scroll type of a schematic")
        << int(Proto::ITEM_SCHEMATIC) << chooseEntry("schematicScrollType", 2)
        << ModelEdit([](Proto& p) { p.asSchematic()->scrollType = Proto::ScrollType(2); });
    QTest::newRow("resistance added to a scenery") << int(
        Proto::ITEM_SCENERY) << FormEdit([](ProtoWidget& w) {
        QTest::mouseClick(
            child<QCheckBox>(*subEditor<ProtoDamagesWidget>(w, "staticGroup"), "check1"), Qt::LeftButton);
    }) << ModelEdit([](Proto& p) {
        Proto::Damages& r = p.asStatic()->resistances;
        r.maskLow = 0x15;
        r.count = 3;
        r.values = { 0, -7, 12, 0, 0 };
    });
    QTest::newRow("maximal damages switched on") << int(Proto::ITEM_WEAPON) << FormEdit([](ProtoWidget& w) {
        auto* editor = subEditor<ProtoDamagesWidget>(w, "weaponGroup", 1);
        child<QGroupBox>(*editor, "groupBox")->setChecked(true);
        QTest::mouseClick(child<QCheckBox>(*editor, "check2"), Qt::LeftButton);
        child<QSpinBox>(*editor, "spin2")->setValue(15);
    }) << ModelEdit([](Proto& p) {
        Proto::Damages& r = p.asWeapon()->maximalDamages;
        r.present = 1;
        r.elementSize = 4;
        r.count = 1;
        r.maskLow = 0x2;
        r.values[0] = 15;
    });
    QTest::newRow("script attached at destroy") << int(Proto::ITEM_FOOD) << FormEdit([](ProtoWidget& w) {
        auto* scripts = subEditor<ProtoScriptsWidget>(w, "movableGroup");
        QTest::mouseClick(scripts->findChildren<QCheckBox*>().at(2), Qt::LeftButton);
    }) << ModelEdit([](Proto& p) {
        Proto::Scripts& r = p.asMovable()->scripts;
        std::copy_backward(r.args.begin() + 1, r.args.begin() + 3, r.args.begin() + 4);
        r.args[1] = {};
        r.count = 4;
        r.maskLow |= 0x4;
    });
    QTest::newRow("scripts switched off") << int(Proto::ITEM_AMMO) << FormEdit([](ProtoWidget& w) {
        auto* scripts = subEditor<ProtoScriptsWidget>(w, "movableGroup");
        child<QGroupBox>(*scripts, "groupBox")->setChecked(false);
    }) << ModelEdit([](Proto& p) { p.asMovable()->scripts.present = 0; });
}

void TestProtoTab::editsReachTheFileOnlyOnSave()
{
    QFETCH(int, itemType);
    QFETCH(FormEdit, formEdit);
    QFETCH(ModelEdit, modelEdit);

    const QByteArray original = protoFile(std::uint32_t(itemType), true);
    const QByteArray expected = editedInModel(original, modelEdit);
    QVERIFY(!expected.isEmpty());
    QVERIFY(expected != original);

    ProtoWidget widget;
    widget.show();
    const QString path = load(widget, original);
    formEdit(widget);
    QVERIFY(saveButton(widget)->isEnabled());
    QCOMPARE(readFile(path), original);

    QTest::mouseClick(saveButton(widget), Qt::LeftButton);
    QCOMPARE(readFile(path), expected);
    // The form stays modified: Save again collects and writes the same.
    QVERIFY(saveButton(widget)->isEnabled());
    QTest::mouseClick(saveButton(widget), Qt::LeftButton);
    QCOMPARE(readFile(path), expected);
}

void TestProtoTab::saveAsWithoutEditsCopiesEveryByte_data()
{
    QTest::addColumn<QByteArray>("file");
    for (std::uint32_t itemType = 0; itemType <= Proto::ITEM_TRAP; ++itemType) {
        QTest::addRow("type %u with records", itemType) << protoFile(itemType, true);
        QTest::addRow("type %u without records", itemType) << protoFile(itemType, false);
    }
    // Bytes after the layout are written back too.
    QTest::newRow("armor with trailing bytes")
        << protoFile(Proto::ITEM_ARMOR, true) + QByteArray("\x01\x02\x03", 3);
    const QDir sample(TOMEWICK_SAMPLE_DIR "/data/proto");
    for (const QFileInfo& path : sample.entryInfoList({ "*.pro" }, QDir::Files))
        QTest::newRow(qPrintable("sample " + path.fileName())) << readFile(path.filePath());
    for (const QString& path : testsupport::realDataFiles("pro", "*.pro"))
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << readFile(path);
}

void TestProtoTab::saveAsWithoutEditsCopiesEveryByte()
{
    QFETCH(QByteArray, file);
    ProtoWidget widget;
    // Not one of them is incomplete.
    QCOMPARE(testsupport::messageBoxesDuring([&] { load(widget, file); }), QStringList());
    const QString copy = dir->filePath("copy.pro");
    testsupport::answerFileDialog(copy);
    QTest::mouseClick(saveAsButton(widget), Qt::LeftButton);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(readFile(copy), file);
}

void TestProtoTab::saveAsThenSaveWritesBothFiles()
{
    const QByteArray original = protoFile(Proto::ITEM_GOLD, true);
    ProtoWidget widget;
    const QString path = load(widget, original);
    const QString copy = dir->filePath("copy.pro");

    child<QSpinBox>(widget, "movableWorth")->setValue(1500);
    testsupport::answerFileDialog(copy);
    QTest::mouseClick(saveAsButton(widget), Qt::LeftButton);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(readFile(path), original);
    QCOMPARE(readFile(copy), editedInModel(original, [](Proto& p) { p.asMovable()->worth = 1500; }));
    // The loaded file does not hold the edit yet.
    QVERIFY(widget.isModified());

    // The editor goes on with the file it loaded, not with the copy.
    QVERIFY(saveButton(widget)->isEnabled());
    child<QSpinBox>(widget, "movableManaStore")->setValue(-40);
    QTest::mouseClick(saveButton(widget), Qt::LeftButton);
    // Every edit is in the loaded file now; Save stays enabled all the same.
    QVERIFY(!widget.isModified());
    QVERIFY(saveButton(widget)->isEnabled());
    QCOMPARE(readFile(copy), editedInModel(original, [](Proto& p) { p.asMovable()->worth = 1500; }));
    QCOMPARE(readFile(path), editedInModel(original, [](Proto& p) {
        p.asMovable()->worth = 1500;
        p.asMovable()->manaStore = -40;
    }));

    // Another prototype replaces unsaved edits without a question.
    child<QSpinBox>(widget, "movableWorth")->setValue(9);
    QVERIFY(widget.isModified());
    load(widget, protoFile(Proto::ITEM_KEY, true), "key.pro");
    QVERIFY(!saveButton(widget)->isEnabled());
    QVERIFY(child<QSpinBox>(widget, "movableWorth")->value() != 9);
}

void TestProtoTab::saveAsCancelledWritesNothing()
{
    const QByteArray original = protoFile(Proto::ITEM_SCROLL, true);
    ProtoWidget widget;
    const QString path = load(widget, original);
    child<QSpinBox>(widget, "movableWorth")->setValue(1500);
    testsupport::answerFileDialog(QString());
    QTest::mouseClick(saveAsButton(widget), Qt::LeftButton);
    QCOMPARE(testsupport::pendingAnswers(), 0);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { "proto.pro" });
    QCOMPARE(readFile(path), original);
    QVERIFY(saveButton(widget)->isEnabled());
}

// A material or ammo type the lists do not name shows as its number and is
// written back as read; so is the value 4, which is no ammo type.
void TestProtoTab::valuesTheControlsCannotListAreKept()
{
    const QByteArray odd = editedInModel(protoFile(Proto::ITEM_WEAPON, true), [](Proto& p) {
        p.asWeapon()->material = Proto::MaterialType(20);
        p.asWeapon()->ammoType = Proto::AmmoType(4);
        p.asWeapon()->internalIndex = -3;
        p.asWeapon()->effectIndex = 2000001;
    });
    ProtoWidget widget;
    const QString path = load(widget, odd);
    QCOMPARE(child<QComboBox>(widget, "movableMaterialCombo")->currentText(), QString("20"));
    QCOMPARE(child<QComboBox>(widget, "weaponAmmoType")->currentText(), QString("4"));
    QCOMPARE(child<QSpinBox>(widget, "movableInternalIndexSpin")->value(), -3);
    QCOMPARE(child<QSpinBox>(widget, "movableEffectIndex")->value(), 2000001);

    child<QSpinBox>(widget, "weaponSpeed")->setValue(3);
    QTest::mouseClick(saveButton(widget), Qt::LeftButton);
    QCOMPARE(readFile(path), editedInModel(odd, [](Proto& p) { p.asWeapon()->speed = 3; }));

    // Choosing a listed entry writes it; the extra entries go with the next
    // prototype.
    child<QComboBox>(widget, "weaponAmmoType")->setCurrentIndex(4);
    QTest::mouseClick(saveButton(widget), Qt::LeftButton);
    QCOMPARE(readFile(path), editedInModel(odd, [](Proto& p) {
        p.asWeapon()->speed = 3;
        p.asWeapon()->ammoType = Proto::AMMO_NONE;
    }));
    load(widget, protoFile(Proto::ITEM_WEAPON, true), "plain.pro");
    QCOMPARE(child<QComboBox>(widget, "weaponAmmoType")->count(), 5);
    QCOMPARE(child<QComboBox>(widget, "movableMaterialCombo")->count(), 15);
    QCOMPARE(child<QSpinBox>(widget, "movableInternalIndexSpin")->minimum(), 0);
}

// A wheel turn over a spin box or combo box the user did not pick scrolls the
// form around it: no value changes and Save stays disabled. Once picked, the
// control takes the wheel.
void TestProtoTab::wheelScrollsTheFormInsteadOfChangingValues()
{
    ProtoWidget widget;
    widget.resize(900, 500);
    widget.show();
    widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    load(widget, protoFile(Proto::ITEM_WEAPON, true));
    // The user's focus is elsewhere, on Save As after a click for example.
    saveAsButton(widget)->setFocus();
    auto* area = child<QScrollArea>(widget, "scrollArea");
    QScrollBar* scroll = area->verticalScrollBar();
    QTRY_VERIFY(scroll->maximum() > 0);

    auto* damages = subEditor<ProtoDamagesWidget>(widget, "weaponGroup", 0);
    const QList<QWidget*> controls { child<QSpinBox>(widget, "weaponToHit"),
        child<QComboBox>(widget, "weaponAmmoType"), child<QSpinBox>(widget, "movableWeight"),
        child<QComboBox>(widget, "movableMaterialCombo"), child<QSpinBox>(*damages, "spin1"),
        child<QComboBox>(widget, "weaponCriticalMissMagic") };
    for (QWidget* control : controls) {
        area->ensureWidgetVisible(control);
        auto* spin = qobject_cast<QSpinBox*>(control);
        auto* combo = qobject_cast<QComboBox*>(control);
        const int value = spin ? spin->value() : combo->currentIndex();
        const int before = scroll->value();
        testsupport::turnWheel(control, before == scroll->maximum() ? 1 : -1);
        QCOMPARE(spin ? spin->value() : combo->currentIndex(), value);
        QVERIFY2(scroll->value() != before, qPrintable(control->objectName()));
    }
    QVERIFY(!saveButton(widget)->isEnabled());
    QVERIFY(!widget.isModified());

    auto* toHit = child<QSpinBox>(widget, "weaponToHit");
    area->ensureWidgetVisible(toHit);
    toHit->setFocus();
    const int value = toHit->value();
    testsupport::turnWheel(toHit);
    QCOMPARE(toHit->value(), value - 1);
    QVERIFY(saveButton(widget)->isEnabled());
}

// The header keeps showing the prototype's values, not the form's
// placeholders.
void TestProtoTab::languageChangeKeepsTheHeader()
{
    ProtoWidget widget;
    load(widget, protoFile(Proto::ITEM_FOOD, false));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&widget, &change);
    QCOMPARE(child<QLabel>(widget, "labelIndex")->text(), QString("6220"));
    QCOMPARE(child<QLabel>(widget, "labelItemType")->text(), QString("Food"));
    QCOMPARE(child<QGroupBox>(widget, "foodGroup")->title(), QString("Food (9)"));
}

QTEST_MAIN(TestProtoTab)
#include "test_proto_tab.moc"
