#pragma once

#include "TokenControls.h"

#include <QComboBox>
#include <QStyleOption>

namespace token_controls {

// An object parameter: the 24 object types, item i being type i.
// All object editors list the same texts, so they share their size hints
// (a combo box measures every one of its texts for them) and what the style
// paints of them.
class TokenEditorObj : public Indexed, public SharedLook<QComboBox, QStyleOptionComboBox> {
public:
    explicit TokenEditorObj(int index, QWidget* parent = nullptr);
    ~TokenEditorObj() override;

protected:
    QString hintContent() const override { return QString(); }
};

} // namespace token_controls
