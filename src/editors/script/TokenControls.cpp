#include "TokenControls.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPalette>
#include <QStyle>

#include <algorithm>
#include <list>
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
    // The hints of one class of widget in one style and font, by content.
    // Found by comparing what they depend on rather than by a key built of
    // it: writing out the font for each look-up cost more than the look-up.
    struct Kind {
        const std::type_info* type;
        QString style;
        QFont font;
        bool minimum;
        QHash<QString, QSize> hints;
    };
    // A few classes in the fonts and styles the editor had.
    static std::list<Kind> kinds;
    static const bool freedWithApplication = [] {
        // A font may hold the toolkit's font engines.
        qAddPostRoutine([] { kinds.clear(); });
        return true;
    }();
    Q_UNUSED(freedWithApplication);
    const std::type_info& type = typeid(*widget);
    const QString style = widget->style()->name();
    auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& known) {
        return *known.type == type && known.minimum == minimum && known.style == style
            && known.font == widget->font();
    });
    if (kind == kinds.end())
        kind = kinds.insert(kinds.end(), Kind { &type, style, widget->font(), minimum, {} });
    auto hint = kind->hints.constFind(content);
    if (hint == kind->hints.constEnd())
        hint = kind->hints.insert(content, measure());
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

SharedHintLabel::SharedHintLabel(QWidget* parent, const QString& text)
    : SharedHints<QLabel>(text, parent)
{
}

// The labels of the rows set no margin, indent, frame or word wrap.
QString SharedHintLabel::hintContent() const
{
    return QString::number(int(alignment())) + QLatin1Char('|') + text();
}

TextPiece::TextPiece(const QString& text, QWidget* parent)
    : SharedHintLabel(parent, text)
{
    setAlignment(Qt::AlignVCenter);
}

} // namespace token_controls
