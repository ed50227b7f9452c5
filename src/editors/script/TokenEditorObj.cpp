#include "TokenEditorObj.h"

#include "RowResources.h"

#include <QHash>
#include <QStandardItemModel>
#include <QStyle>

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

QSize TokenEditorObj::sizeHint() const
{
    return sharedHint(false);
}

QSize TokenEditorObj::minimumSizeHint() const
{
    return sharedHint(true);
}

// A combo box measures every one of its texts for its size hints. All object
// editors list the same texts, so editors of the same font and style have
// the same hints: they are measured once rather than for each editor, which
// was most of what laying out a long script cost.
QSize TokenEditorObj::sharedHint(bool minimum) const
{
    static QHash<QString, QSize> hints;
    const QString key = style()->name() + QLatin1Char('|') + font().key() + (minimum ? "|min" : "");
    auto hint = hints.constFind(key);
    if (hint == hints.constEnd())
        hint = hints.insert(key, minimum ? QComboBox::minimumSizeHint() : QComboBox::sizeHint());
    return *hint;
}

} // namespace token_controls
