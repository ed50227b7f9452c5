/*
 * Supplies the default editing hints of a catalogue entry, working on a RowControls snapshot of
 * one row. Combo tooltips index the shared lists by the current item; spin tooltips fill the value
 * into their format. getValues combines combo1 and spin1 into a signed first argument.
 */
#include "TestOrResultGuiSettings.h"

#include "SignedChoice.h"

namespace arcanum::dlg {

namespace {

QString toolTipAt(const QStringList* toolTips, int index)
{
    // An index of -1, meaning nothing is chosen, or one past the list gives no tooltip; toolTips
    // must not be null.
    return index >= 0 && index < toolTips->size() ? toolTips->at(index) : QString();
}

} // namespace

TestOrResultGuiSettings::TestOrResultGuiSettings(const QStringList* combo1Items,
    const QStringList* combo2Items, const QStringList* combo1ToolTips, const QStringList* combo2ToolTips,
    const QString& spin1ToolTip, const QString& spin2ToolTip, int visibleControls)
    : combo1Items(combo1Items)
    , combo2Items(combo2Items)
    , combo1ToolTips(combo1ToolTips)
    , combo2ToolTips(combo2ToolTips)
    , spin1ToolTip(spin1ToolTip)
    , spin2ToolTip(spin2ToolTip)
    , visibleControls(visibleControls)
{
}

TestOrResultGuiSettings::~TestOrResultGuiSettings() = default;

QString TestOrResultGuiSettings::fillValue(const QString& format, qint64 value)
{
    // A format without "%1" is returned as it is instead of passing it to arg.
    return format.contains(QLatin1String("%1")) ? format.arg(value) : format;
}

QString TestOrResultGuiSettings::getCombo1ToolTip(const RowControls& row) const
{
    return toolTipAt(combo1ToolTips, row.combo1Index);
}

QString TestOrResultGuiSettings::getCombo2ToolTip(const RowControls& row) const
{
    return toolTipAt(combo2ToolTips, row.combo2Index);
}

QString TestOrResultGuiSettings::getSpin1ToolTip(const RowControls& row) const
{
    return fillValue(spin1ToolTip, row.spin1Value);
}

QString TestOrResultGuiSettings::getSpin2ToolTip(const RowControls& row) const
{
    return fillValue(spin2ToolTip, row.spin2Value);
}

bool TestOrResultGuiSettings::validateInput(const RowControls&) const
{
    return false;
}

QPair<int, int> TestOrResultGuiSettings::getValues(const RowControls& row) const
{
    // Index 1 with 5 gives -5; index 0 with 2147483648 clamps to INT_MAX.
    const int value1 = fromChoiceAndMagnitude(row.combo1Index == 1, row.spin1Value);
    const int value2 = shows(SPIN2) ? row.spin2Value : 0;
    return { value1, value2 };
}

} // namespace arcanum::dlg
