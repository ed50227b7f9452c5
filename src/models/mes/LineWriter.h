#pragma once

#include <QString>
#include <QStringView>

namespace arcanum {

// Builds the text of a message file, or of one of its entries, piece by
// piece, with every "\n" written as the line end asked for. The pieces go
// straight into one buffer: appending to a QString piece by piece costs
// several times the copying itself for a file of a hundred thousand short
// lines.
class LineWriter {
public:
    // expectedSize: about how long the text will be, so that the buffer
    // seldom has to grow.
    explicit LineWriter(bool windowsLineEnds, qsizetype expectedSize = 0);

    void put(QStringView piece)
    {
        // Most pieces are a brace or two: copied here, without the calls that
        // cost more than the copying.
        if (piece.size() > SHORT_PIECE)
            putLong(piece);
        else
            putEach(piece);
    }
    void put(QChar c)
    {
        *room(1) = c;
        ++used;
    }
    // The number as it is shown and written.
    void putIndex(unsigned index)
    {
        QChar* const out = room(MAX_INDEX_LENGTH);
        used += writeIndex(out, index) - out;
    }
    void endLine()
    {
        QChar* out = room(2);
        if (windowsLineEnds)
            *out++ = QLatin1Char('\r');
        *out++ = QLatin1Char('\n');
        used = out - start;
    }

    // The text written so far; the writer is empty afterwards.
    QString take();

    // Longest text of an index: "-2147483648".
    static constexpr int MAX_INDEX_LENGTH = 11;
    // Writes the number at out and returns the end of what it wrote, at most
    // MAX_INDEX_LENGTH characters. Negative numbers are kept: the game's files
    // may hold them, and a load and a save must not change them.
    static QChar* writeIndex(QChar* out, unsigned index)
    {
        const qint32 value = static_cast<qint32>(index);
        unsigned magnitude = index;
        if (value < 0) {
            *out++ = QLatin1Char('-');
            magnitude = 0u - index;
        }
        char16_t digits[10];
        int count = 0;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        while (count > 0)
            *out++ = QChar(digits[--count]);
        return out;
    }

private:
    // Room for n more characters at the end of what is written.
    QChar* room(qsizetype n)
    {
        if (used + n > text.size())
            grow(used + n);
        return start + used;
    }
    void grow(qsizetype atLeast);
    void putLong(QStringView piece);
    // Copies piece character by character, each line end as asked for.
    void putEach(QStringView piece)
    {
        QChar* out = room(2 * piece.size());
        for (const QChar c : piece) {
            if (windowsLineEnds && c == QLatin1Char('\n'))
                *out++ = QLatin1Char('\r');
            *out++ = c;
        }
        used = out - start;
    }

    static constexpr qsizetype SHORT_PIECE = 8;

    const bool windowsLineEnds;
    QString text;
    QChar* start = nullptr;
    qsizetype used = 0;
};

} // namespace arcanum
