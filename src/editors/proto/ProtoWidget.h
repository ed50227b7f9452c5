#pragma once

#include "EditorTab.h"
#include "Proto.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <utility>

struct SaveFailure;

namespace Ui {
class ProtoWidget;
}
class HexWidget;
class ProtoDamagesWidget;
class ProtoScriptsWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

// The Proto tab: one prototype shown in the groups of its item type. From
// the first edit on, the model follows the form, so that the tab knows at
// each edit whether a save would change the file; a save writes the model.
class ProtoWidget : public EditorTab {
    Q_OBJECT

public:
    explicit ProtoWidget(QWidget* parent = nullptr);
    ~ProtoWidget() override;

    // Loads the prototype and shows it, or the empty form when it cannot be
    // read; unsaved edits are dropped without a question. A file that was
    // refused, or ends before its layout does, is named in a message box with
    // the model's diagnostic line. Always true.
    bool loadProto(const std::string& path);

    // Room for the widest group of any item type beside the form's scroll
    // bar, whichever prototype is shown. It grows with what the groups show,
    // and the layout that holds the tab hears of each change.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_buttonSave_clicked();
    void on_buttonSaveAs_clicked();
    void on_staticInternalIndexSpin_valueChanged(int);
    void on_staticKnownIndexSpin_valueChanged(int);
    void on_staticHitPointsSpin_valueChanged(int);
    void on_staticMaterialCombo_currentIndexChanged(int);
    void on_staticFlatCheck_toggled(bool);
    void on_staticSeeThroughCheck_toggled(bool);
    void on_staticShootThroughCheck_toggled(bool);
    void on_staticNoBlockCheck_toggled(bool);
    void on_staticClickThroughCheck_toggled(bool);
    void on_staticDontLightCheck_toggled(bool);
    void on_staticInvulnerableCheck_toggled(bool);
    void on_staticIllusionCheck_toggled(bool);
    void on_staticStonedCheck_toggled(bool);
    void on_movableInternalIndexSpin_valueChanged(int);
    void on_movableKnownIndexSpin_valueChanged(int);
    void on_movableHitPointsSpin_valueChanged(int);
    void on_movableMaterialCombo_currentIndexChanged(int);
    void on_movableSound_valueChanged(int);
    void on_movableWeight_valueChanged(int);
    void on_movableWeightMagical_valueChanged(int);
    void on_movableWorth_valueChanged(int);
    void on_movableManaStore_valueChanged(int);
    void on_movableMagicComplexity_valueChanged(int);
    void on_movableEffectIndex_valueChanged(int);
    void on_movableSpellsMana_valueChanged(int);
    void on_movableFlatCheck_toggled(bool);
    void on_movableSeeThroughCheck_toggled(bool);
    void on_movableShootThroughCheck_toggled(bool);
    void on_movableNoBlockCheck_toggled(bool);
    void on_movableClickThroughCheck_toggled(bool);
    void on_movableDontLightCheck_toggled(bool);
    void on_movableInvulnerableCheck_toggled(bool);
    void on_movableIllusionCheck_toggled(bool);
    void on_movableStonedCheck_toggled(bool);
    void on_movableIdentifiedCheck_toggled(bool);
    void on_movableUnsellableCheck_toggled(bool);
    void on_movableIsMagicalCheck_toggled(bool);
    void on_movableTransferLightCheck_toggled(bool);
    void on_movableNoDisplayCheck_toggled(bool);
    void on_movableNoDropCheck_toggled(bool);
    void on_movableHexedCheck_toggled(bool);
    void on_movableCanUseBoxCheck_toggled(bool);
    void on_movableNeedsTargetCheck_toggled(bool);
    void on_movablePersistentCheck_toggled(bool);
    void on_movableStolenCheck_toggled(bool);
    void on_movableNoDecayCheck_toggled(bool);
    void on_movableUberCheck_toggled(bool);
    void on_movableNoNpcPickupCheck_toggled(bool);
    void on_weaponToHit_valueChanged(int);
    void on_weaponToHitMagic_valueChanged(int);
    void on_weaponSpeed_valueChanged(int);
    void on_weaponSpeedMagic_valueChanged(int);
    void on_weaponRange_valueChanged(int);
    void on_weaponRangeMagic_valueChanged(int);
    void on_weaponMSR_valueChanged(int);
    void on_weaponMSRMagic_valueChanged(int);
    void on_weaponAmmoType_currentIndexChanged(int);
    void on_weaponAmmoUsage_valueChanged(int);
    void on_weaponCriticalHit_currentIndexChanged(int);
    void on_weaponCriticalHitMagic_currentIndexChanged(int);
    void on_weaponCriticalHitMagicEfficiency_valueChanged(int);
    void on_weaponCriticalMiss_currentIndexChanged(int);
    void on_weaponCriticalMissMagic_currentIndexChanged(int);
    void on_weaponLoudCheck_toggled(bool);
    void on_weaponSilentCheck_toggled(bool);
    void on_weaponTwoHandedCheck_toggled(bool);
    void on_weaponHandCountFixedCheck_toggled(bool);
    void on_weaponThrowableCheck_toggled(bool);
    void on_weaponBoomerangCheck_toggled(bool);
    void on_armorArmorClass_valueChanged(int);
    void on_armorArmorClassMagical_valueChanged(int);
    void on_armorSilentMove_valueChanged(int);
    void on_armorMagickalSilentMove_valueChanged(int);
    void on_schematicScrollType_currentIndexChanged(int);
    void on_schematicStartLine_valueChanged(int);
    void on_schematicEndLine_valueChanged(int);

private:
    enum class Direction { ToForm, FromForm };
    // The controls of the fields that static and movable objects share.
    struct ObjectControls {
        QSpinBox* internalIndex;
        QSpinBox* knownIndex;
        QSpinBox* hitPoints;
        QComboBox* material;
        // Flat, see through, shoot through, no block, click through, don't
        // light, invulnerable, illusion, stoned.
        std::array<QCheckBox*, 9> flags;
        ProtoDamagesWidget* resistances;
    };

    void placeSubEditors();
    void fillCombos();
    void rememberFormRanges();

    void updateData();
    void updateControls();
    void collectData();
    void showHeader();
    QList<QGroupBox*> groupsOf(arcanum::Proto::ItemType type) const;
    void copyBody(Direction direction);
    void updateWallData();
    template <class Block>
    void copyObjectBlock(Direction direction, Block& block, const ObjectControls& controls);
    void copyStaticData(Direction direction);
    void copyMovableData(Direction direction);
    void copyWeaponData(Direction direction);
    void copyArmorData(Direction direction);
    void copySchematicData(Direction direction);

    void copySpin(Direction direction, QSpinBox* spin, std::int32_t& field);
    template <class Enum> void copyCombo(Direction direction, QComboBox* combo, Enum& field);
    void showComboValue(QComboBox* combo, std::uint32_t value);
    static void copyFlag(Direction direction, QCheckBox* check, std::uint8_t& flags, int bit);
    void copyDamages(
        Direction direction, ProtoDamagesWidget* editor, arcanum::Proto::Damages& record, const char* title);
    void copyScripts(Direction direction, arcanum::Proto::Scripts& record);

    void edited();
    void subEditorEdited(const QWidget* editor);
    void formChanged();
    // The one place the modified state changes; it refreshes the buttons.
    void updateModified();
    // The loaded file holds what the model does now.
    void fileHoldsTheModel();
    // The file the model would write; empty when it cannot be written.
    std::string modelBytes() const;
    // The file loaded, as the user sees its name.
    QString loadedFile() const;
    // Each true when the file was written.
    bool saveProto();
    // Writes the prototype, with the form's edits, to path.
    arcanum::SaveStatus saveTo(
        const QString& path, arcanum::SaveConsent consent, arcanum::Diagnostic* problem);
    SaveFailure saveFailure() const;
    void warn(const QString& title, const QString& text, const arcanum::Diagnostic& diagnostic);

    std::unique_ptr<Ui::ProtoWidget> ui;
    HexWidget* hexUnknown1 = nullptr;
    HexWidget* hexUnknown2 = nullptr;
    HexWidget* hexWall = nullptr;
    ProtoDamagesWidget* staticResistancesWidget = nullptr;
    ProtoDamagesWidget* movableResistancesWidget = nullptr;
    ProtoScriptsWidget* scriptsWidget = nullptr;
    ProtoDamagesWidget* minimalDamagesWidget = nullptr;
    ProtoDamagesWidget* maximalDamagesWidget = nullptr;
    ProtoDamagesWidget* magickalDamagesWidget = nullptr;
    ProtoDamagesWidget* armorResistancesWidget = nullptr;
    ProtoDamagesWidget* magickalResistancesWidget = nullptr;
    arcanum::Proto proto;
    bool updating = false;
    // The user changed a control since the prototype was loaded. Save is
    // enabled from then on, also once the file holds every edit.
    bool formEdited = false;
    // The loaded file's bytes, as read or last saved to it (in the model's
    // own writing, so that a file that ended early is not itself an edit).
    std::string fileBytes;
    // Sub-editors the user changed since the last refresh; only these are
    // written back, so a record nobody touched keeps its bytes as read.
    QSet<const QWidget*> editedSubEditors;
    // The range each spin box has in the form and the number of entries each
    // combo box lists; a stored value outside them is shown by widening the
    // range or adding an entry for it, until the next refresh.
    QHash<const QSpinBox*, std::pair<int, int>> formRanges;
    QHash<const QComboBox*, int> formEntries;
};
