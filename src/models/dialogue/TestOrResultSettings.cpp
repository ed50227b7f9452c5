#include "TestOrResultSettings.h"

namespace arcanum::dlg {

namespace {

// Lists that every settings object may point to for the life of the process.
struct SharedLists {
    const QStringList none {};
    const QStringList arg1 { QStringLiteral("arg1") };
    const QStringList arg2 { QStringLiteral("arg2") };
    const QStringList qualifiers { QStringLiteral(">="), QStringLiteral("<=") };
};

const SharedLists& lists()
{
    // Never freed: the catalogue's settings objects point into it until exit.
    static const SharedLists* const shared = new SharedLists;
    return *shared;
}

} // namespace

PlainSettings::PlainSettings()
    : TestOrResultGuiSettings(&lists().arg1, &lists().arg2, &lists().none, &lists().none, QString(),
        QString(), COMBO1 | SPIN1 | SPIN2)
{
}

QualifiedValueSettings::QualifiedValueSettings(const QString& toolTipFormat)
    : TestOrResultGuiSettings(&lists().qualifiers, &lists().none, &lists().none, &lists().none, toolTipFormat,
        QString(), COMBO1 | SPIN1)
{
}

QString QualifiedValueSettings::getCombo1ToolTip(const RowControls& row) const
{
    QString toolTip = fillValue(spin1ToolTip, row.spin1Value);
    if (toolTip.contains(QLatin1String("%2")))
        toolTip = toolTip.arg(row.combo1Text);
    return toolTip;
}

QString QualifiedValueSettings::getSpin1ToolTip(const RowControls& row) const
{
    return getCombo1ToolTip(row);
}

} // namespace arcanum::dlg
