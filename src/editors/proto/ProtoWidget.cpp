#include "ProtoWidget.h"
#include "ui_ProtoWidget.h"

#include "FocusGuard.h"
#include "HexWidget.h"
#include "ProtoDamagesWidget.h"
#include "ProtoScriptsWidget.h"
#include "SaveQuestions.h"
#include "WheelGuard.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

using arcanum::Proto;

namespace {

template <class Enum> QString enumText(std::string (*toString)(Enum), std::uint32_t value)
{
    return QString::fromLatin1(toString(Enum(value)).c_str());
}

} // namespace

ProtoWidget::ProtoWidget(QWidget* parent)
    : EditorTab(parent)
    , ui(std::make_unique<Ui::ProtoWidget>())
{
    installWheelGuard();
    installFocusGuard();
    ui->setupUi(this);
    // Before the sub-editors join the form, whose spin boxes have ranges of
    // their own.
    rememberFormRanges();
    {
        QScopedValueRollback<bool> filling(updating, true);
        hexUnknown1 = new HexWidget;
        hexUnknown2 = new HexWidget;
        hexWall = new HexWidget;
        for (HexWidget* hex : { hexUnknown1, hexUnknown2, hexWall })
            hex->hide();
        staticResistancesWidget = new ProtoDamagesWidget;
        movableResistancesWidget = new ProtoDamagesWidget;
        scriptsWidget = new ProtoScriptsWidget;
        minimalDamagesWidget = new ProtoDamagesWidget;
        maximalDamagesWidget = new ProtoDamagesWidget;
        magickalDamagesWidget = new ProtoDamagesWidget;
        armorResistancesWidget = new ProtoDamagesWidget;
        magickalResistancesWidget = new ProtoDamagesWidget;

        ui->verticalLayout->insertWidget(2, hexUnknown1);
        ui->verticalLayout->insertWidget(3, hexUnknown2);
        ui->wallLayout->addRow(hexWall);
        placeSubEditors();
        fillCombos();
    }
    // The form's width follows what its groups show; see eventFilter.
    ui->scrollAreaWidgetContents->installEventFilter(this);
    updateData();
    updateModified();
}

ProtoWidget::~ProtoWidget() = default;

// A group that a load or an edit widens (a script's text on its button, a
// stored value that widens a spin box) reports its new width one layout pass
// at a time, and the report stops at the form's scroll area; the tab's layout
// goes on with the width it last asked of this widget, and the form scrolls
// sideways although the list beside it could give up the room. So the tab's
// layout is told each time the form's contents are laid out again.
bool ProtoWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->scrollAreaWidgetContents && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return EditorTab::eventFilter(watched, event);
}

void ProtoWidget::rememberFormRanges()
{
    for (const QSpinBox* spin : ui->scrollAreaWidgetContents->findChildren<QSpinBox*>())
        formRanges.insert(spin, { spin->minimum(), spin->maximum() });
}

void ProtoWidget::placeSubEditors()
{
    ui->staticLayout->addRow(staticResistancesWidget);
    ui->movableLayout->addRow(movableResistancesWidget);
    ui->movableLayout->addRow(scriptsWidget);
    ui->weaponLayout->addRow(minimalDamagesWidget);
    ui->weaponLayout->addRow(maximalDamagesWidget);
    ui->weaponLayout->addRow(magickalDamagesWidget);
    ui->armorLayout->addRow(armorResistancesWidget);
    ui->armorLayout->addRow(magickalResistancesWidget);

    connect(scriptsWidget, &ProtoScriptsWidget::beenEdited, this, [this] { subEditorEdited(scriptsWidget); });
    for (ProtoDamagesWidget* editor :
        { staticResistancesWidget, movableResistancesWidget, minimalDamagesWidget, maximalDamagesWidget,
            magickalDamagesWidget, armorResistancesWidget, magickalResistancesWidget })
        connect(editor, &ProtoDamagesWidget::beenEdited, this, [this, editor] { subEditorEdited(editor); });
}

// Each entry carries its enumeration value, which for every list but the ammo
// types is also its index.
void ProtoWidget::fillCombos()
{
    const auto fill = [](QComboBox* combo, auto toString, std::uint32_t count) {
        for (std::uint32_t value = 0; value < count; ++value)
            combo->addItem(enumText(toString, value), value);
    };
    for (QComboBox* combo : { ui->staticMaterialCombo, ui->movableMaterialCombo })
        fill(combo, &Proto::materialTypeToString, Proto::MATERIAL_TYPE_COUNT);
    fill(ui->weaponAmmoType, &Proto::ammoTypeToString, Proto::AMMO_FUEL + 1);
    ui->weaponAmmoType->addItem(
        enumText(&Proto::ammoTypeToString, Proto::AMMO_NONE), std::uint32_t(Proto::AMMO_NONE));
    for (QComboBox* combo : { ui->weaponCriticalHit, ui->weaponCriticalHitMagic })
        fill(combo, &Proto::criticalHitToString, Proto::CRITICAL_HIT_COUNT);
    for (QComboBox* combo : { ui->weaponCriticalMiss, ui->weaponCriticalMissMagic })
        fill(combo, &Proto::criticalMissToString, Proto::CRITICAL_MISS_COUNT);
    fill(ui->schematicScrollType, &Proto::scrollTypeToString, Proto::SCROLL_TYPE_COUNT);

    for (const QComboBox* combo : ui->scrollAreaWidgetContents->findChildren<QComboBox*>())
        formEntries.insert(combo, combo->count());
}

// The form shows only the groups of the loaded item type, and asks for the
// room they need; without a prototype it asks for almost none.
QSize ProtoWidget::sizeHint() const
{
    int widest = 0;
    for (const QGroupBox* group :
        ui->scrollAreaWidgetContents->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
        widest = std::max({ widest, group->sizeHint().width(), group->minimumSizeHint().width() });
    const QMargins margins = ui->verticalLayout_2->contentsMargins();
    const int form = widest + margins.left() + margins.right() + 2 * ui->scrollArea->frameWidth()
        + ui->scrollArea->verticalScrollBar()->sizeHint().width();
    const QSize hint = EditorTab::sizeHint();
    return { std::max(hint.width(), form), hint.height() };
}

void ProtoWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The form's texts include placeholders for the header values.
        showHeader();
    }
}

bool ProtoWidget::loadProto(const std::string& path)
{
    arcanum::Diagnostic problem;
    const bool loaded = proto.load(path, &problem) != 0;
    // A refused file leaves the model empty, so the tab shows no file at all
    // rather than the one before it.
    updateData();
    formEdited = false;
    fileHoldsTheModel();
    const QString name = QFile::decodeName(path.c_str());
    if (!loaded)
        warn(tr("Open Proto"), tr("The prototype %1 could not be opened.").arg(name), problem);
    else if (!problem.isEmpty())
        warn(tr("Open Proto"),
            tr("The prototype %1 is incomplete: the file ends before the layout of its item type does. "
               "The missing fields are shown as zero, and a save writes them as zero.")
                .arg(name),
            problem);
    return true;
}

void ProtoWidget::warn(const QString& title, const QString& text, const arcanum::Diagnostic& diagnostic)
{
    QMessageBox::warning(this, title, text + QStringLiteral("\n\n") + diagnostic.line);
}

void ProtoWidget::showHeader()
{
    if (proto.isLoaded()) {
        ui->labelIndex->setText(QStringLiteral("%1").arg(proto.itemIndex));
        ui->labelItemType->setText(enumText(&Proto::itemTypeToString, proto.itemType));
    } else {
        ui->labelIndex->setText(tr("No item"));
        ui->labelItemType->clear();
    }
}

void ProtoWidget::updateData()
{
    QScopedValueRollback<bool> filling(updating, true);
    editedSubEditors.clear();
    for (QGroupBox* group :
        ui->scrollAreaWidgetContents->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        group->hide();
    showHeader();
    if (!proto.isLoaded()) {
        hexUnknown1->setLabel(QStringLiteral("Unknown1"));
        hexUnknown2->setLabel(QStringLiteral("Unknown2"));
        return;
    }
    hexUnknown1->setLabel(QStringLiteral("Unknown1 [0x0006 - 0x0023]"));
    hexUnknown1->setData(proto.unknown1.data(), proto.unknown1.size(), 6);
    hexUnknown2->setLabel(QStringLiteral("Unknown2 [0x0028 - 0x0033]"));
    hexUnknown2->setData(proto.unknown2.data(), proto.unknown2.size(), 40);
    for (QGroupBox* group : groupsOf(proto.itemType))
        group->show();
    copyBody(Direction::ToForm);
    ui->verticalLayout->update();
}

void ProtoWidget::updateControls()
{
    const bool loaded = proto.isLoaded();
    ui->buttonSave->setEnabled(loaded && formEdited);
    ui->buttonSaveAs->setEnabled(loaded);
}

void ProtoWidget::edited()
{
    if (!updating)
        formChanged();
}

// Sub-editors send nothing while they are filled, so their edits need no
// look at the updating flag.
void ProtoWidget::subEditorEdited(const QWidget* editor)
{
    editedSubEditors.insert(editor);
    formChanged();
}

// A prototype is a few hundred bytes: collecting and writing it at each
// edit costs nothing the user would notice.
void ProtoWidget::formChanged()
{
    formEdited = true;
    collectData();
    updateModified();
}

// Modified exactly while a save would change the loaded file: an edit taken
// back leaves nothing to ask about.
void ProtoWidget::updateModified()
{
    setModifiedFlag(formEdited && modelBytes() != fileBytes);
    updateControls();
}

void ProtoWidget::fileHoldsTheModel()
{
    fileBytes = modelBytes();
    updateModified();
}

std::string ProtoWidget::modelBytes() const
{
    arcanum::obytestream out;
    return proto.write(out) != 0 ? out.bytes() : std::string();
}

// The model holds the form's edits already. A failed save keeps them and the
// state of the form as they were; so does a question about the file on disk
// answered No, which needs no word.
arcanum::SaveStatus ProtoWidget::saveTo(
    const QString& path, arcanum::SaveConsent consent, arcanum::Diagnostic* problem)
{
    return proto.save(QFile::encodeName(path).toStdString(), consent, problem);
}

SaveFailure ProtoWidget::saveFailure() const
{
    return { tr("Save Proto"), tr("The prototype could not be saved to %1.") };
}

QString ProtoWidget::loadedFile() const
{
    return QFile::decodeName(QByteArray::fromStdString(proto.fileName));
}

bool ProtoWidget::saveProto()
{
    const QString path = loadedFile();
    return saveAsking(this, path, proto.fileStamp(), {}, saveFailure(),
        [&](arcanum::SaveConsent consent, arcanum::Diagnostic* problem) {
            return saveTo(path, consent, problem);
        });
}

// Save stays enabled after a save, and saving again writes again; but the
// edits are in the file now.
void ProtoWidget::on_buttonSave_clicked()
{
    if (proto.isLoaded() && saveProto())
        fileHoldsTheModel();
}

void ProtoWidget::on_buttonSaveAs_clicked()
{
    if (!proto.isLoaded())
        return;
    const QString FILE_FILTER = tr("Arcanum Proto (*.pro)");
    const QString path
        = saveAsAsking(this, { tr("Save Proto"), loadedFile(), FILE_FILTER, QStringLiteral("pro") },
            proto.fileStamp(), saveFailure(),
            [&](const QString& target, arcanum::SaveConsent consent, arcanum::Diagnostic* problem) {
                return saveTo(target, consent, problem);
            });
    if (path.isEmpty())
        return;
    // The copy holds the edits, the loaded file does not: what the form holds
    // against that file stays as it was, unless the copy went over it.
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(loadedFile()).absoluteFilePath())
        fileHoldsTheModel();
    else
        emit copySaved(path);
}

// Every control of the shown groups reports its change the same way.
// clang-format off
void ProtoWidget::on_staticInternalIndexSpin_valueChanged(int) { edited(); }
void ProtoWidget::on_staticKnownIndexSpin_valueChanged(int) { edited(); }
void ProtoWidget::on_staticHitPointsSpin_valueChanged(int) { edited(); }
void ProtoWidget::on_staticMaterialCombo_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_staticFlatCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticSeeThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticShootThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticNoBlockCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticClickThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticDontLightCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticInvulnerableCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticIllusionCheck_toggled(bool) { edited(); }
void ProtoWidget::on_staticStonedCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableInternalIndexSpin_valueChanged(int) { edited(); }
void ProtoWidget::on_movableKnownIndexSpin_valueChanged(int) { edited(); }
void ProtoWidget::on_movableHitPointsSpin_valueChanged(int) { edited(); }
void ProtoWidget::on_movableMaterialCombo_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_movableSound_valueChanged(int) { edited(); }
void ProtoWidget::on_movableWeight_valueChanged(int) { edited(); }
void ProtoWidget::on_movableWeightMagical_valueChanged(int) { edited(); }
void ProtoWidget::on_movableWorth_valueChanged(int) { edited(); }
void ProtoWidget::on_movableManaStore_valueChanged(int) { edited(); }
void ProtoWidget::on_movableMagicComplexity_valueChanged(int) { edited(); }
void ProtoWidget::on_movableEffectIndex_valueChanged(int) { edited(); }
void ProtoWidget::on_movableSpellsMana_valueChanged(int) { edited(); }
void ProtoWidget::on_movableFlatCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableSeeThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableShootThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNoBlockCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableClickThroughCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableDontLightCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableInvulnerableCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableIllusionCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableStonedCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableIdentifiedCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableUnsellableCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableIsMagicalCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableTransferLightCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNoDisplayCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNoDropCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableHexedCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableCanUseBoxCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNeedsTargetCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movablePersistentCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableStolenCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNoDecayCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableUberCheck_toggled(bool) { edited(); }
void ProtoWidget::on_movableNoNpcPickupCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponToHit_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponToHitMagic_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponSpeed_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponSpeedMagic_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponRange_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponRangeMagic_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponMSR_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponMSRMagic_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponAmmoType_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_weaponAmmoUsage_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponCriticalHit_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_weaponCriticalHitMagic_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_weaponCriticalHitMagicEfficiency_valueChanged(int) { edited(); }
void ProtoWidget::on_weaponCriticalMiss_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_weaponCriticalMissMagic_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_weaponLoudCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponSilentCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponTwoHandedCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponHandCountFixedCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponThrowableCheck_toggled(bool) { edited(); }
void ProtoWidget::on_weaponBoomerangCheck_toggled(bool) { edited(); }
void ProtoWidget::on_armorArmorClass_valueChanged(int) { edited(); }
void ProtoWidget::on_armorArmorClassMagical_valueChanged(int) { edited(); }
void ProtoWidget::on_armorSilentMove_valueChanged(int) { edited(); }
void ProtoWidget::on_armorMagickalSilentMove_valueChanged(int) { edited(); }
void ProtoWidget::on_schematicScrollType_currentIndexChanged(int) { edited(); }
void ProtoWidget::on_schematicStartLine_valueChanged(int) { edited(); }
void ProtoWidget::on_schematicEndLine_valueChanged(int) { edited(); }
// clang-format on
