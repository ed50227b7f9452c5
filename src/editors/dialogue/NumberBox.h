#pragma once

#include <QSpinBox>

#include <optional>

class QComboBox;

// A number box of the dialogue line editors. What it cannot take it refuses
// in words, in a tooltip at the box. Where a choice beside it carries the
// value's sign, it takes sizes only, 0 to the highest int.
class NumberBox : public QSpinBox {
    Q_OBJECT

public:
    explicit NumberBox(QWidget* parent = nullptr);

    // As wide as the number it shows rather than as the widest it takes, so
    // that a row of small values fits the window and a long number shows
    // whole as it is typed.
    void sizeToNumber();

    // choice: the combo box beside the box whose items give the value its
    // sign; the box then takes no sign. Null: the box takes every int.
    void carrySignIn(const QComboBox* choice);

    // Shows number. One beyond the box's range (the size of the lowest int)
    // is shown as it stands, and given back by number(), until the user
    // changes the box or forgets it.
    void setNumber(qint64 number);
    qint64 number() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void stepBy(int steps) override;

public slots:
    // The sign was chosen anew: a number kept beyond the range goes, and the
    // box shows its own value.
    void forgetNumberBeyond();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;

private:
    QSize sizeFor(int contentHeight) const;
    QString numberText(qint64 number) const;
    // The value in range nearest to number.
    int nearest(qint64 number) const;
    bool showsBeyondAt(int value) const;
    QString refusal(const QString& input) const;
    void userTyped();

    bool sizedToNumber = false;
    const QComboBox* signChoice = nullptr;
    // The number shown beyond the range; the value behind it is the nearest.
    std::optional<qint64> beyond;
    bool settingNumber = false;
    // The last input refused, for the words that say why.
    mutable QString refused;
};
