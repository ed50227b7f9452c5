#pragma once

#include "TokenControls.h"

#include <QWidget>

class QSpinBox;
class QToolButton;

namespace token_controls {

// A number parameter: a button naming its number type and a spin box for its
// value. The row connects both after setting them, so filling reports nothing.
class TokenEditorNum : public QWidget, public Indexed {
public:
    TokenEditorNum(int index, int numType, int value, QWidget* parent = nullptr);
    ~TokenEditorNum() override;

    void setNumType(int type);

    int numType;
    QToolButton* typeButton;
    QSpinBox* valueSpin;
};

} // namespace token_controls
