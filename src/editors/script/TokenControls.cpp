#include "TokenControls.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPalette>
#include <QStyle>

#include <algorithm>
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

QPalette sharedPalette(const QPalette& palette)
{
    // The rows show a few palettes (their own, the object editors'), and the
    // application's may change; past this bound the oldest is let go.
    constexpr int KEPT = 8;
    static QList<QPalette> kept;
    static const bool freedWithApplication = [] {
        // A palette may hold images, freed while the toolkit still stands.
        qAddPostRoutine([] { kept.clear(); });
        return true;
    }();
    Q_UNUSED(freedWithApplication);
    auto known = std::find(kept.begin(), kept.end(), palette);
    if (known == kept.end()) {
        if (kept.size() == KEPT)
            kept.removeFirst();
        known = kept.insert(kept.end(), palette);
    }
    // Equal palettes may be in different groups: a disabled editor paints
    // with the disabled colours.
    QPalette shared = *known;
    shared.setCurrentColorGroup(palette.currentColorGroup());
    return shared;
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
