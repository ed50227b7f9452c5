#include "TokenEditorNum.h"

#include "Script.h"

#include <QFont>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QToolButton>

namespace token_controls {

namespace {

constexpr int VALUE_LIMIT = 2000000;

} // namespace

const QFont& buttonFont()
{
    static const QFont font(QString(), 8);
    return font;
}

TokenEditorNum::TokenEditorNum(int index, int type, int value, QWidget* parent)
    : QWidget(parent)
    , Indexed(index)
    , numType(type)
    , typeButton(new QToolButton(this))
    , valueSpin(new QSpinBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(typeButton);
    layout->addWidget(valueSpin);
    typeButton->setFont(buttonFont());
    setNumType(type);
    valueSpin->setRange(-VALUE_LIMIT, VALUE_LIMIT);
    valueSpin->setValue(value);
}

TokenEditorNum::~TokenEditorNum() = default;

void TokenEditorNum::setNumType(int type)
{
    numType = type;
    typeButton->setText(QString::fromLatin1(arcanum::Script::numTypeToString(type).c_str()));
}

} // namespace token_controls
