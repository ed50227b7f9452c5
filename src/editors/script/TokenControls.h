#pragma once

#include <QLabel>

#include <functional>

class QFont;
class QPalette;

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

// A label measured once for all labels of its class, font, style, alignment
// and text: every row shows a line number, most an IF, THEN or ELSE, and
// laying out each one's text anew cost more than making it.
class SharedHintLabel : public QLabel {
public:
    explicit SharedHintLabel(QWidget* parent, const QString& text = QString());

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QString content() const;
};

// A piece of a statement's text.
class TextPiece : public SharedHintLabel {
public:
    TextPiece(const QString& text, QWidget* parent);
};

} // namespace token_controls
