#include "TokenEditorObj.h"

#include "Script.h"

#include <QPalette>

namespace token_controls {

TokenEditorObj::TokenEditorObj(int index)
    : Indexed(index)
    , QComboBox(nullptr)
{
    QPalette white = palette();
    white.setBrush(QPalette::All, QPalette::Button, QBrush(Qt::white, Qt::SolidPattern));
    setPalette(white);
    for (int type = 0; type < arcanum::Script::OBJECT_TYPE_COUNT; ++type)
        addItem(QString::fromLatin1(arcanum::Script::objectTypeToString(type).c_str()));
}

TokenEditorObj::~TokenEditorObj() = default;

} // namespace token_controls
