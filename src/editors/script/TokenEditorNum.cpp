#include "TokenEditorNum.h"

#include "Script.h"

#include <QHBoxLayout>
#include <QSpinBox>
#include <QStyleOption>
#include <QToolButton>

namespace token_controls {

namespace {

constexpr int VALUE_LIMIT = 2000000;

// Every value editor has the same range and every type button one of a few
// texts, so their size hints are shared.
class TypeButton : public QToolButton {
public:
    explicit TypeButton(QWidget* parent)
        : QToolButton(parent)
    {
    }
    QSize sizeHint() const override
    {
        return sharedHint(this, text(), false, [this] { return QToolButton::sizeHint(); });
    }
    QSize minimumSizeHint() const override
    {
        return sharedHint(this, text(), true, [this] { return QToolButton::minimumSizeHint(); });
    }

protected:
    void initStyleOption(QStyleOptionToolButton* option) const override
    {
        QToolButton::initStyleOption(option);
        option->palette = sharedPalette(option->palette);
    }
};

class ValueSpin : public QSpinBox {
public:
    explicit ValueSpin(QWidget* parent)
        : QSpinBox(parent)
    {
    }
    QSize sizeHint() const override
    {
        return sharedHint(this, range(), false, [this] { return QSpinBox::sizeHint(); });
    }
    QSize minimumSizeHint() const override
    {
        return sharedHint(this, range(), true, [this] { return QSpinBox::minimumSizeHint(); });
    }

protected:
    void initStyleOption(QStyleOptionSpinBox* option) const override
    {
        QSpinBox::initStyleOption(option);
        option->palette = sharedPalette(option->palette);
    }

private:
    QString range() const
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
