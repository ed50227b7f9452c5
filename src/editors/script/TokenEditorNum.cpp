#include "TokenEditorNum.h"

#include "Script.h"

#include <QHBoxLayout>
#include <QSpinBox>
#include <QStyleOption>
#include <QToolButton>

#include <cstdint>
#include <limits>

namespace token_controls {

namespace {

// Every value editor has the same range and every type button one of a few
// texts, so their size hints and what the style paints of them are shared.
class TypeButton : public SharedLook<QToolButton, QStyleOptionToolButton> {
public:
    using SharedLook::SharedLook;

protected:
    QString hintContent() const override { return text(); }
};

class ValueSpin : public SharedLook<QSpinBox, QStyleOptionSpinBox> {
public:
    using SharedLook::SharedLook;

protected:
    QString hintContent() const override
    {
        return QString::number(minimum()) + QLatin1Char(',') + QString::number(maximum());
    }
};

} // namespace

TokenEditorNum::TokenEditorNum(int index, int type, int value, QWidget* parent)
    : QWidget(parent)
    , Indexed(index)
    , numType(type)
    , typeButton(new TypeButton(this))
    , valueSpin(new ValueSpin(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(typeButton);
    layout->addWidget(valueSpin);
    typeButton->setFont(buttonFont());
    setNumType(type);
    // Every value the file's 32-bit field can hold: a narrower box would show
    // another number than the file holds, and take no step or typed value
    // beyond its bounds.
    valueSpin->setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    valueSpin->setValue(value);
}

TokenEditorNum::~TokenEditorNum() = default;

void TokenEditorNum::setNumType(int type)
{
    numType = type;
    typeButton->setText(QString::fromLatin1(arcanum::Script::numTypeToString(type).c_str()));
}

} // namespace token_controls
