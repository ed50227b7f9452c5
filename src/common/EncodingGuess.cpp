#include "EncodingGuess.h"

#include <QStringDecoder>
#include <QTextCodec>

#include <array>

namespace arcanum {

namespace {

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

QByteArray guessEncoding(const QByteArray& bytes)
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

} // namespace arcanum
