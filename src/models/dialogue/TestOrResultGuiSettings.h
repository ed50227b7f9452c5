#pragma once

#include <QPair>
#include <QString>
#include <QStringList>

namespace arcanum::dlg {

// What the editing hints read from the value controls of one row. The hints
// know nothing of widgets: the templates below read any form whose members
// combo1 and combo2 (combo boxes) and spin1 and spin2 (spin boxes) are pointers.
struct RowControls {
    int combo1Index = -1;
    QString combo1Text;
    int combo2Index = -1;
    // What spin1 shows: where a choice carries the sign, a size, up to the
    // lowest int's, which is one beyond the ints.
    qint64 spin1Value = 0;
    int spin2Value = 0;

    template <class Form> static RowControls of(const Form* ui)
    {
        return { ui->combo1->currentIndex(), ui->combo1->currentText(), ui->combo2->currentIndex(),
            ui->spin1->value(), ui->spin2->value() };
    }
};

// Editing hints of one catalogue entry: which value controls a row shows,
// what its two small combo boxes offer, their tooltips and how the two
// arguments are read back. Created once with the catalogue, never destroyed.
class TestOrResultGuiSettings {
public:
    enum VisibleControl { COMBO1 = 1, SPIN1 = 2, COMBO2 = 4, SPIN2 = 8 };

    // The lists are not copied: they must live as long as the process, which
    // lets the many entries with the same hints share one set of lists.
    TestOrResultGuiSettings(const QStringList* combo1Items, const QStringList* combo2Items,
        const QStringList* combo1ToolTips, const QStringList* combo2ToolTips, const QString& spin1ToolTip,
        const QString& spin2ToolTip, int visibleControls);
    TestOrResultGuiSettings(const TestOrResultGuiSettings&) = delete;
    TestOrResultGuiSettings& operator=(const TestOrResultGuiSettings&) = delete;
    virtual ~TestOrResultGuiSettings();

    template <class Form> QString getCombo1ToolTip(const Form* ui) const
    {
        return getCombo1ToolTip(RowControls::of(ui));
    }
    template <class Form> QString getCombo2ToolTip(const Form* ui) const
    {
        return getCombo2ToolTip(RowControls::of(ui));
    }
    template <class Form> QString getSpin1ToolTip(const Form* ui) const
    {
        return getSpin1ToolTip(RowControls::of(ui));
    }
    template <class Form> QString getSpin2ToolTip(const Form* ui) const
    {
        return getSpin2ToolTip(RowControls::of(ui));
    }
    template <class Form> bool validateInput(const Form* ui) const
    {
        return validateInput(RowControls::of(ui));
    }
    // (value1, value2) of a row: spin1 negated when combo1's second item is
    // chosen, as fromChoiceAndMagnitude does; spin2 only when the hints show
    // it, else 0.
    template <class Form> QPair<int, int> getValues(const Form* ui) const
    {
        return getValues(RowControls::of(ui));
    }

    virtual QString getCombo1ToolTip(const RowControls& row) const;
    virtual QString getCombo2ToolTip(const RowControls& row) const;
    virtual QString getSpin1ToolTip(const RowControls& row) const;
    virtual QString getSpin2ToolTip(const RowControls& row) const;
    // Nothing checks a row's input; kept as the hook for it.
    virtual bool validateInput(const RowControls& row) const;
    virtual QPair<int, int> getValues(const RowControls& row) const;

    bool shows(VisibleControl control) const { return (visibleControls & control) != 0; }

    const QStringList* const combo1Items;
    const QStringList* const combo2Items;
    const QStringList* const combo1ToolTips;
    const QStringList* const combo2ToolTips;
    // Tooltip formats of the spin boxes; "%1" stands for the value.
    const QString spin1ToolTip;
    const QString spin2ToolTip;
    // Bit 0 combo1, bit 1 spin1, bit 2 combo2, bit 3 spin2.
    const int visibleControls;

protected:
    // format with its lowest place marker filled with value, when it has "%1".
    static QString fillValue(const QString& format, qint64 value);
};

} // namespace arcanum::dlg
