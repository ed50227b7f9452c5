#include "ExactText.h"

#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace exacttext {

namespace {

const QChar PARAGRAPH_SEPARATOR(QChar::ParagraphSeparator);

// What setPlainText turns into a paragraph separator: the line ends (CR LF
// counts once) and the toolkit's frame marks.
bool breaksParagraph(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == PARAGRAPH_SEPARATOR || c == QChar(0xFDD0)
        || c == QChar(0xFDD1);
}

} // namespace

QString afterTyping(const QString& shown, const QTextDocument& document)
{
    const QString raw = document.toRawText();

    // shown as the document holds it, and where in shown each of its
    // characters came from.
    QString held;
    std::vector<qsizetype> origin;
    held.reserve(shown.size());
    origin.reserve(static_cast<std::size_t>(shown.size()) + 1);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        origin.push_back(i);
        if (shown[i] == QLatin1Char('\r') && i + 1 < shown.size() && shown[i + 1] == QLatin1Char('\n'))
            ++i;
        held.append(breaksParagraph(shown[i]) ? PARAGRAPH_SEPARATOR : shown[i]);
    }
    origin.push_back(shown.size());
    if (held == raw)
        return shown;

    // The user's change lies between what both still share at the start and
    // at the end; everything outside it is taken from shown as it was.
    const qsizetype shorter = std::min(held.size(), raw.size());
    qsizetype same = 0;
    while (same < shorter && held[same] == raw[same])
        ++same;
    qsizetype sameAtEnd = 0;
    while (sameAtEnd < shorter - same && held[held.size() - 1 - sameAtEnd] == raw[raw.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    QString typed = raw.mid(same, raw.size() - sameAtEnd - same);
    typed.replace(PARAGRAPH_SEPARATOR, QLatin1Char('\n'));
    const qsizetype keptFrom = origin[static_cast<std::size_t>(held.size() - sameAtEnd)];
    return shown.left(origin[static_cast<std::size_t>(same)]) + typed + shown.mid(keptFrom);
}

} // namespace exacttext
