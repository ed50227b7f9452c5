#include "TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QTextCodec>

#include <algorithm>

namespace arcanum::textencoding {

namespace {

constexpr int UTF8_MIB = 106;

QTextCodec* orUtf8(QTextCodec* codec)
{
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

// Length of the byte-order mark that made the reader choose codec, or 0.
int markLength(const QByteArray& bytes, QTextCodec* codec)
{
    for (const QByteArray& mark : { QByteArrayLiteral("\xFF\xFE\x00\x00"),
             QByteArrayLiteral("\x00\x00\xFE\xFF"), QByteArrayLiteral("\xEF\xBB\xBF"),
             QByteArrayLiteral("\xFF\xFE"), QByteArrayLiteral("\xFE\xFF") }) {
        if (bytes.startsWith(mark) && QTextCodec::codecForUtfText(mark, nullptr) == codec)
            return static_cast<int>(mark.size());
    }
    return 0;
}

qsizetype firstDifference(QByteArrayView a, QByteArrayView b)
{
    const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    Q_UNUSED(inB);
    return inA - a.begin();
}

int lineAt(QByteArrayView bytes, qsizetype offset)
{
    return static_cast<int>(bytes.first(std::min(offset, bytes.size())).count('\n')) + 1;
}

int lineAt(QStringView text, qsizetype offset)
{
    return static_cast<int>(text.first(std::min(offset, text.size())).count(QLatin1Char('\n'))) + 1;
}

QString hex(uint value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString unreadable(const QByteArray& bytes, qsizetype offset, QTextCodec* chosen)
{
    if (offset >= bytes.size())
        return QStringLiteral("line %1: the end of the file cannot be read as %2")
            .arg(lineAt(bytes, offset))
            .arg(nameOf(chosen));
    return QStringLiteral("line %1: byte 0x%2 cannot be read as %3")
        .arg(lineAt(bytes, offset))
        .arg(hex(static_cast<uchar>(bytes[offset]), 2), nameOf(chosen));
}

QString unwritable(QStringView text, qsizetype at, QTextCodec* codec)
{
    const bool pair = at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
    const QStringView character = text.mid(at, pair ? 2 : 1);
    const char32_t codePoint = pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
    const bool printable = pair || (text[at].isPrint() && !text[at].isSurrogate());
    // One pass over the pattern: the character itself may be a '%'.
    return QStringLiteral("line %1: %2U+%3 cannot be written in %4")
        .arg(QString::number(lineAt(text, at)),
            printable ? QStringLiteral("'%1' ").arg(character) : QString(), hex(codePoint, 4), nameOf(codec));
}

// Text written in UTF-8 and read in another encoding keeps every byte, so no
// byte tells it apart, but each letter beyond ASCII shows as two or three
// others ("Let\u00E2\u20AC\u2122s"), and letters typed into it would be
// written in the other encoding, in the middle of UTF-8. Bytes that hold
// such letters and are valid UTF-8 throughout are hardly ever anything else.
QString utf8ReadAsOther(const QByteArray& bytes, QTextCodec* chosen)
{
    const auto high = std::find_if(bytes.begin(), bytes.end(), [](char byte) { return byte & 0x80; });
    if (high == bytes.end())
        return QString();
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Decoding happens when the result is taken.
    const QString asUtf8 = utf8.decode(bytes);
    Q_UNUSED(asUtf8);
    if (utf8.hasError())
        return QString();
    // Valid UTF-8 begins a character at its first high byte.
    const uchar lead = static_cast<uchar>(*high);
    const qsizetype offset = high - bytes.begin();
    const QByteArray sequence = bytes.mid(offset, lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2);
    QStringList hexBytes;
    for (const char byte : sequence)
        hexBytes << hex(static_cast<uchar>(byte), 2);
    const QString misread = chosen->toUnicode(sequence);
    const bool printable = std::all_of(misread.begin(), misread.end(), [](QChar c) { return c.isPrint(); });
    return QStringLiteral("line %1: the bytes %2 are UTF-8 for '%3'%4")
        .arg(QString::number(lineAt(QByteArrayView(bytes), offset)), hexBytes.join(QLatin1Char(' ')),
            QString::fromUtf8(sequence),
            printable ? QStringLiteral(", which %1 reads as '%2'").arg(nameOf(chosen), misread) : QString());
}

} // namespace

QString nameOf(QTextCodec* codec)
{
    return QString::fromLatin1(orUtf8(codec)->name());
}

Decoded decode(const QByteArray& bytes, QTextCodec* chosen)
{
    chosen = orUtf8(chosen);
    QTextCodec* const reader = QTextCodec::codecForUtfText(bytes, chosen);
    const int mark = markLength(bytes, reader);
    Decoded decoded;
    bool exact = false;
    if (reader->mibEnum() == UTF8_MIB && chosen->mibEnum() == UTF8_MIB) {
        // The toolkit's own UTF-8 decoder counts every byte it had to replace,
        // which spares encoding the text again to find out.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        decoded.text = utf8.decode(bytes);
        exact = !utf8.hasError();
    } else {
        decoded.text = reader->toUnicode(bytes);
        exact = reader == chosen && chosen->fromUnicode(decoded.text) == QByteArrayView(bytes).sliced(mark);
    }
    if (exact) {
        if (chosen->mibEnum() != UTF8_MIB)
            decoded.problem = utf8ReadAsOther(bytes, chosen);
        return decoded;
    }
    if (reader->mibEnum() != chosen->mibEnum()) {
        decoded.problem = QStringLiteral("line 1: the file begins with the byte-order mark of %1, not %2")
                              .arg(nameOf(reader), nameOf(chosen));
        return decoded;
    }
    const QByteArray back = chosen->fromUnicode(decoded.text);
    decoded.problem
        = unreadable(bytes, mark + firstDifference(QByteArrayView(bytes).sliced(mark), back), chosen);
    return decoded;
}

bool encode(QStringView text, QTextCodec* codec, QByteArray& bytes, QString* problem)
{
    codec = orUtf8(codec);
    qsizetype wrong = -1;
    if (codec->mibEnum() == UTF8_MIB) {
        // UTF-8 holds every character; only a surrogate without its partner
        // cannot be written, and the encoder counts those.
        QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        bytes = utf8.encode(text);
        if (!utf8.hasError())
            return true;
        for (qsizetype at = 0; at < text.size() && wrong < 0; ++at) {
            const bool paired
                = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
            if (paired)
                ++at;
            else if (text[at].isSurrogate())
                wrong = at;
        }
    } else {
        // A state without the WriteBom flag: saving never adds a byte-order
        // mark. An 8-bit code page writes what it cannot hold as a stand-in
        // byte, which reads back as another character.
        QTextCodec::ConverterState state(QStringConverter::Flag::Default);
        bytes = codec->fromUnicode(text.data(), static_cast<int>(text.size()), &state);
        const QString back = codec->toUnicode(bytes);
        if (back == text)
            return true;
        const auto [inText, inBack] = std::mismatch(text.begin(), text.end(), back.begin(), back.end());
        Q_UNUSED(inBack);
        wrong = inText - text.begin();
    }
    if (problem && !text.isEmpty())
        *problem = unwritable(text, std::clamp<qsizetype>(wrong, 0, text.size() - 1), codec);
    bytes.clear();
    return false;
}

} // namespace arcanum::textencoding
