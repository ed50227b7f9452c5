#include "TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextCodec>

#include <algorithm>
#include <array>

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

// The letters each high byte stands for in an 8-bit code page.
std::array<bool, 128> highLetters(const char* codePage)
{
    std::array<bool, 128> letters {};
    if (QTextCodec* codec = QTextCodec::codecForName(codePage)) {
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const QString decoded = codec->toUnicode(QByteArray(1, static_cast<char>(byte)));
            letters[byte - 0x80] = decoded.size() == 1 && decoded[0].isLetter();
        }
    }
    return letters;
}

bool isHigh(char byte)
{
    return static_cast<uchar>(byte) >= 0x80;
}

bool isAsciiLetter(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// Cyrillic words are written in high bytes from end to end; the accented
// letters of Latin scripts stand alone or in pairs between plain ones.
bool looksCyrillic(const QByteArray& bytes)
{
    qsizetype high = 0, inLongRuns = 0, run = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && isHigh(bytes[i])) {
            ++high;
            ++run;
            continue;
        }
        if (run >= 3)
            inLongRuns += run;
        run = 0;
    }
    return high > 0 && inLongRuns * 2 > high;
}

// High bytes inside words (after a letter) that the code page reads as
// letters: Polish and Czech letters are symbols or signs in windows-1252
// (ą ł ż are ¹ ³ ¿ there), while an inverted question mark, which is a
// letter in windows-1250, opens a Spanish sentence rather than sitting in a
// word.
int lettersInWords(const QByteArray& bytes, const std::array<bool, 128>& letters)
{
    int score = 0;
    for (qsizetype i = 1; i < bytes.size(); ++i) {
        if (isHigh(bytes[i]) && (isAsciiLetter(bytes[i - 1]) || isHigh(bytes[i - 1])))
            score += letters[static_cast<uchar>(bytes[i]) - 0x80] ? 1 : 0;
    }
    return score;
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
    if (exact)
        return decoded;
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

QByteArray guess(const QByteArray& bytes)
{
    if (QTextCodec* marked = QTextCodec::codecForUtfText(bytes, nullptr))
        return marked->name();
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Decoding happens when the result is taken.
    const QString decoded = utf8.decode(bytes);
    if (!utf8.hasError())
        return QByteArrayLiteral("UTF-8");
    if (looksCyrillic(bytes))
        return QByteArrayLiteral("windows-1251");
    static const std::array<bool, 128> centralEuropean = highLetters("windows-1250");
    static const std::array<bool, 128> western = highLetters("windows-1252");
    if (lettersInWords(bytes, centralEuropean) > lettersInWords(bytes, western))
        return QByteArrayLiteral("windows-1250");
    return QByteArrayLiteral("windows-1252");
}

} // namespace arcanum::textencoding
