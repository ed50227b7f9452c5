#pragma once

#include "TokenControls.h"

#include <QComboBox>

namespace token_controls {

// An object parameter: the 24 object types, item i being type i.
class TokenEditorObj : public Indexed, public QComboBox {
public:
    explicit TokenEditorObj(int index, QWidget* parent = nullptr);
    ~TokenEditorObj() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;
};

} // namespace token_controls
