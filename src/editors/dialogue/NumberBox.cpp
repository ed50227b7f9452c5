#include "NumberBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace {

// The narrowest box is as wide as this, so that a small value still gives
// the pointer room to click in.
const QString NARROWEST = QStringLiteral("0000");

} // namespace

NumberBox::NumberBox(QWidget* parent)
    : QSpinBox(parent)
{
    setRange(INT_MIN, INT_MAX);
    // Before any receiver the owner connects: they read number() after it.
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (!settingNumber)
            beyond.reset();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, &NumberBox::userTyped);
    connect(lineEdit(), &QLineEdit::inputRejected, this,
        [this] { QToolTip::showText(mapToGlobal(QPoint(0, height())), refusal(refused), this); });
}

void NumberBox::sizeToNumber()
{
    sizedToNumber = true;
    connect(lineEdit(), &QLineEdit::textChanged, this, &QWidget::updateGeometry);
    updateGeometry();
}

void NumberBox::carrySignIn(const QComboBox* choice)
{
    signChoice = choice;
    setRange(choice ? 0 : INT_MIN, INT_MAX);
}

void NumberBox::setNumber(qint64 number)
{
    settingNumber = true;
    beyond.reset();
    if (number != nearest(number))
        beyond = number;
    setValue(nearest(number));
    // The value may have stood there already, showing its own text.
    lineEdit()->setText(textFromValue(value()));
    settingNumber = false;
}

qint64 NumberBox::number() const
{
    return beyond ? *beyond : value();
}

void NumberBox::forgetNumberBeyond()
{
    if (!beyond)
        return;
    beyond.reset();
    lineEdit()->setText(textFromValue(value()));
}

// A typed character that the box takes changes what it shows: a number kept
// beyond the range goes, and the owner hears of it even when the value
// behind it stays.
void NumberBox::userTyped()
{
    if (!beyond)
        return;
    beyond.reset();
    emit valueChanged(value());
}

// From a number beyond the range, the first step toward it lands on the
// nearest value, which the box holds behind that number.
void NumberBox::stepBy(int steps)
{
    if (beyond && steps != 0 && (*beyond > maximum()) == (steps < 0)) {
        beyond.reset();
        steps += steps < 0 ? 1 : -1;
        if (steps == 0) {
            lineEdit()->setText(textFromValue(value()));
            emit valueChanged(value());
            return;
        }
    }
    QSpinBox::stepBy(steps);
}

int NumberBox::nearest(qint64 number) const
{
    return int(std::clamp<qint64>(number, minimum(), maximum()));
}

bool NumberBox::showsBeyondAt(int value) const
{
    return beyond && value == nearest(*beyond);
}

QString NumberBox::numberText(qint64 number) const
{
    return locale().toString(number).remove(locale().groupSeparator());
}

// Without group separators, the lowest int too.
QString NumberBox::textFromValue(int value) const
{
    return numberText(showsBeyondAt(value) ? *beyond : value);
}

int NumberBox::valueFromText(const QString& text) const
{
    if (beyond && text == numberText(*beyond))
        return nearest(*beyond);
    return QSpinBox::valueFromText(text);
}

QValidator::State NumberBox::validate(QString& input, int& pos) const
{
    if (beyond && input == numberText(*beyond))
        return QValidator::Acceptable;
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state == QValidator::Invalid)
        refused = input;
    return state;
}

QString NumberBox::refusal(const QString& input) const
{
    const QString takes = tr("This box takes %1 to %2.").arg(numberText(minimum()), numberText(maximum()));
    const QString typed = input.trimmed();
    if (signChoice && typed.contains(QRegularExpression(QStringLiteral("[-+]"))))
        return tr("No sign here: \"%1\" or \"%2\" beside the box gives it. %3")
            .arg(signChoice->itemText(0), signChoice->itemText(1), takes);
    if (QRegularExpression(QStringLiteral("^[-+]?\\d+$")).match(typed).hasMatch())
        return tr("%1 is beyond what this box takes. %2").arg(typed, takes);
    return tr("Only whole numbers here. %1").arg(takes);
}

QSize NumberBox::sizeHint() const
{
    return sizedToNumber ? sizeFor(lineEdit()->sizeHint().height()) : QSpinBox::sizeHint();
}

QSize NumberBox::minimumSizeHint() const
{
    return sizedToNumber ? sizeFor(lineEdit()->minimumSizeHint().height()) : QSpinBox::minimumSizeHint();
}

// As the toolkit sizes a spin box, but for the text shown rather than the
// widest value of the range.
QSize NumberBox::sizeFor(int contentHeight) const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const QString shown = lineEdit()->displayText();
    // A blank for the cursor's room, as the toolkit leaves.
    const int contentWidth = std::max(metrics.horizontalAdvance(shown), metrics.horizontalAdvance(NARROWEST))
        + metrics.horizontalAdvance(QLatin1Char(' ')) + 2;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(contentWidth, contentHeight), this);
}
