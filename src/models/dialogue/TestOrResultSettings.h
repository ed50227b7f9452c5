#pragma once

#include "DialogueCatalogueEntries.h"
#include "TestOrResultGuiSettings.h"

// The editing hints of every catalogue entry: one class per entry, named after
// it and made from the catalogue's list. All but the money and reaction tests
// share the same hints, held once.
namespace arcanum::dlg {

// Operation, a one-item combo "arg1" and both spin boxes, whatever the
// entry's argument count; no tooltips.
class PlainSettings : public TestOrResultGuiSettings {
protected:
    PlainSettings();
};

// A ">=" / "<=" choice and one spin box; "<=" stores the value negated. The
// combo box and the spin box carry the same tooltip: the format filled with
// the value (%1) and the chosen qualifier (%2).
class QualifiedValueSettings : public TestOrResultGuiSettings {
public:
    using TestOrResultGuiSettings::getCombo1ToolTip;
    using TestOrResultGuiSettings::getSpin1ToolTip;
    QString getCombo1ToolTip(const RowControls& row) const override;
    QString getSpin1ToolTip(const RowControls& row) const override;

protected:
    explicit QualifiedValueSettings(const QString& toolTipFormat);
};

// Each entry's own settings class, named after the entry: a default
// constructor that hands the base of the entry's hints their data, nothing
// else. The hints column of the catalogue picks the base: PLAIN or
// QUALIFIED(tooltip format).
#define TOMEWICK_HINTS_BASE_PLAIN PlainSettings
#define TOMEWICK_HINTS_INIT_PLAIN PlainSettings()
#define TOMEWICK_HINTS_BASE_QUALIFIED(toolTipFormat) QualifiedValueSettings
#define TOMEWICK_HINTS_INIT_QUALIFIED(toolTipFormat) QualifiedValueSettings(QStringLiteral(toolTipFormat))

#define TOMEWICK_SETTINGS_CLASS(entry, code, argCount, label, hints)                                         \
    class entry##_Settings : public TOMEWICK_HINTS_BASE_##hints {                                            \
    public:                                                                                                  \
        entry##_Settings()                                                                                   \
            : TOMEWICK_HINTS_INIT_##hints                                                                    \
        {                                                                                                    \
        }                                                                                                    \
    };

namespace test {
TOMEWICK_DIALOGUE_TESTS(TOMEWICK_SETTINGS_CLASS)
} // namespace test

namespace result {
TOMEWICK_DIALOGUE_RESULTS(TOMEWICK_SETTINGS_CLASS, TOMEWICK_SETTINGS_CLASS)
} // namespace result

#undef TOMEWICK_SETTINGS_CLASS
#undef TOMEWICK_HINTS_INIT_QUALIFIED
#undef TOMEWICK_HINTS_BASE_QUALIFIED
#undef TOMEWICK_HINTS_INIT_PLAIN
#undef TOMEWICK_HINTS_BASE_PLAIN

} // namespace arcanum::dlg
