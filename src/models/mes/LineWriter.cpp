#include "LineWriter.h"

#include <algorithm>

namespace arcanum {

LineWriter::LineWriter(bool windowsLineEnds, qsizetype expectedSize)
    : windowsLineEnds(windowsLineEnds)
{
    if (expectedSize > 0)
        grow(expectedSize);
}

void LineWriter::grow(qsizetype atLeast)
{
    // A buffer of exactly this size: resizing would round it up to the next
    // power of two.
    QString bigger(std::max({ atLeast, 2 * text.size(), qsizetype(256) }), Qt::Uninitialized);
    std::copy(start, start + used, bigger.data());
    text = std::move(bigger);
    start = text.data();
}

namespace {

// Written so that the compiler checks many characters at a time (an int to
// or into, not a bool): most pieces hold no line end and are copied in one go.
bool holdsLineEnd(QStringView piece)
{
    const char16_t* const characters = piece.utf16();
    int found = 0;
    for (qsizetype i = 0; i < piece.size(); ++i)
        found |= characters[i] == u'\n';
    return found != 0;
}

} // namespace

void LineWriter::putLong(QStringView piece)
{
    if (!windowsLineEnds || !holdsLineEnd(piece)) {
        std::copy(piece.begin(), piece.end(), room(piece.size()));
        used += piece.size();
        return;
    }
    putEach(piece);
}

QString LineWriter::take()
{
    text.truncate(used);
    QString written = std::move(text);
    text = QString();
    start = nullptr;
    used = 0;
    return written;
}

} // namespace arcanum
