#pragma once

#include <QLabel>
#include <QPalette>

#include <functional>

class QFont;

// The parameter editors of a statement row.
namespace token_controls {

// The position of an editor among its row's parameters.
class Indexed {
public:
    explicit Indexed(int index)
        : index(index)
    {
    }

    int index;
};

// Font of every number-type button: the default family at 8 points.
const QFont& buttonFont();

// A size hint worked out once for all widgets of one class, style, font and
// content: the rows of a long script show the same few texts and editors
// over and over, and measuring each anew cost more than making it.
QSize sharedHint(
    const QWidget* widget, const QString& content, bool minimum, const std::function<QSize()>& measure);

// The one palette object kept for palettes equal to this one. The style
// keeps what it paints of a spin box, combo box or button by the identity of
// the palette it is given, and every widget holds a copy of its own: painted
// with the shared object, the editors of all rows, in every script opened,
// reuse what the first of them painted instead of painting it anew.
QPalette sharedPalette(const QPalette& palette);

// A toolkit control whose size hints are worked out once for all controls of
// its class, style and font that show the same content (see sharedHint).
template <class Control> class SharedHints : public Control {
public:
    using Control::Control;

    QSize sizeHint() const override
    {
        return sharedHint(this, hintContent(), false, [this] { return Control::sizeHint(); });
    }
    QSize minimumSizeHint() const override
    {
        return sharedHint(this, hintContent(), true, [this] { return Control::minimumSizeHint(); });
    }

protected:
    // What the control's size depends on beyond its class, style and font.
    virtual QString hintContent() const = 0;
};

// The same, painted with the palette every editor of its kind shares (see
// sharedPalette).
template <class Control, class StyleOption> class SharedLook : public SharedHints<Control> {
public:
    using SharedHints<Control>::SharedHints;

protected:
    void initStyleOption(StyleOption* option) const override
    {
        Control::initStyleOption(option);
        option->palette = sharedPalette(option->palette);
    }
};

// A label measured once for all labels of its class, font, style, alignment
// and text: every row shows a line number, most an IF, THEN or ELSE, and
// laying out each one's text anew cost more than making it.
class SharedHintLabel : public SharedHints<QLabel> {
public:
    explicit SharedHintLabel(QWidget* parent, const QString& text = QString());

protected:
    QString hintContent() const override;
};

// A piece of a statement's text.
class TextPiece : public SharedHintLabel {
public:
    TextPiece(const QString& text, QWidget* parent);
};

} // namespace token_controls
