#include "TokenControls.h"

#include <QFont>
#include <QHash>
#include <QStyle>

#include <typeinfo>

namespace token_controls {

const QFont& buttonFont()
{
    static const QFont font(QString(), 8);
    return font;
}

QSize sharedHint(
    const QWidget* widget, const QString& content, bool minimum, const std::function<QSize()>& measure)
{
    static QHash<QString, QSize> hints;
    const QString key = QLatin1String(typeid(*widget).name()) + QLatin1Char('|') + widget->style()->name()
        + QLatin1Char('|') + widget->font().key() + (minimum ? "|min|" : "|") + content;
    auto hint = hints.constFind(key);
    if (hint == hints.constEnd())
        hint = hints.insert(key, measure());
    return *hint;
}

TextPiece::TextPiece(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setAlignment(Qt::AlignVCenter);
}

QSize TextPiece::sizeHint() const
{
    return sharedHint(this, text(), false, [this] { return QLabel::sizeHint(); });
}

QSize TextPiece::minimumSizeHint() const
{
    return sharedHint(this, text(), true, [this] { return QLabel::minimumSizeHint(); });
}

} // namespace token_controls
