#include "TokenEditorObj.h"

#include "RowResources.h"

#include <QStandardItemModel>

namespace token_controls {

TokenEditorObj::TokenEditorObj(int index, QWidget* parent)
    : Indexed(index)
    , SharedLook(parent)
{
    setPalette(row_resources::objectPalette());
    // One list of the object types serves every editor: none of them changes
    // it, and a list of its own for each would weigh on a long script.
    setModel(row_resources::objectTypes());
}

TokenEditorObj::~TokenEditorObj() = default;

} // namespace token_controls
