#include "TokenEditorObj.h"

#include "RowResources.h"

#include <QStandardItemModel>
#include <QStyleOption>

namespace token_controls {

TokenEditorObj::TokenEditorObj(int index, QWidget* parent)
    : Indexed(index)
    , QComboBox(parent)
{
    setPalette(row_resources::objectPalette());
    // One list of the object types serves every editor: none of them changes
    // it, and a list of its own for each would weigh on a long script.
    setModel(row_resources::objectTypes());
}

TokenEditorObj::~TokenEditorObj() = default;

// A combo box measures every one of its texts for its size hints; all object
// editors list the same texts.
QSize TokenEditorObj::sizeHint() const
{
    return sharedHint(this, QString(), false, [this] { return QComboBox::sizeHint(); });
}

QSize TokenEditorObj::minimumSizeHint() const
{
    return sharedHint(this, QString(), true, [this] { return QComboBox::minimumSizeHint(); });
}

// Painted with the palette all object editors share, so the style draws the
// box once rather than once for each editor.
void TokenEditorObj::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    option->palette = sharedPalette(option->palette);
}

} // namespace token_controls
