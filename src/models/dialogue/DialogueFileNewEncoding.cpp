/*
 * Converts a dialogue file's bytes to text and back, either in the system encoding or in one of
 * three Windows code pages. decode tries the system decoder first and, when it reports an error,
 * decodes with the code page that guessEncoding names. Each code page is a table built once, on
 * first use, from the toolkit's codec. The table maps the 128 high bytes to distinct characters
 * and keeps a copy sorted by character for the reverse lookup. encode and firstUnencodable use
 * that sorted copy for code pages and a system encoder otherwise, so reading and writing agree
 * character for character.
 */
#include "DialogueFileNewEncoding.h"

#include "EncodingGuess.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextCodec>

#include <algorithm>
#include <array>
#include <utility>

namespace arcanum::dialogue_encoding {

namespace {

// Bytes below 0x80 are the same code unit in every code page here, so only the 128 bytes from 0x80
// up need a table.
constexpr int HIGH_FIRST = 0x80;
constexpr int HIGH_COUNT = 0x80;

// One Windows code page: the character of each byte from 80 to FF, and the
// same pairs ordered by character for writing. ASCII is the same in all.
struct CodePage {
    // Indexed by byte minus 0x80, so the entry for byte 0xC0 is characters[0x40].
    std::array<char16_t, HIGH_COUNT> characters {};
    // Sorted by character in makeCodePage; byteOf depends on that order for its binary search.
    std::array<std::pair<char16_t, uchar>, HIGH_COUNT> bytesByCharacter {};

    // The byte of c, or -1.
    int byteOf(char16_t c) const
    {
        if (c < HIGH_FIRST)
            return c;
        // Searching for (c, 0) finds the first pair whose character is not below c; it matches
        // only when that character is c itself.
        const auto found = std::lower_bound(
            bytesByCharacter.begin(), bytesByCharacter.end(), std::pair<char16_t, uchar>(c, 0));
        return found != bytesByCharacter.end() && found->first == c ? found->second : -1;
    }
};

// The code page as the toolkit knows it. A byte the code page leaves
// undefined (81 8D 8F 90 9D in Windows-1252, 98 in Windows-1251, five bytes
// in Windows-1250) stands for the control character of the same value, as in
// Latin-1, so that it too comes back as the byte it was.
CodePage makeCodePage(const char* codecName)
{
    CodePage page;
    // Without the codec, every high byte decodes to the code unit of its own value, as in Latin-1.
    const QTextCodec* codec = QTextCodec::codecForName(codecName);
    for (int i = 0; i < HIGH_COUNT; ++i) {
        const char byte = char(HIGH_FIRST + i);
        const QString decoded = codec ? codec->toUnicode(&byte, 1) : QString();
        const char16_t control = char16_t(HIGH_FIRST + i);
        // A byte that decodes to nothing or to more than one unit takes the fallback.
        char16_t c = decoded.size() == 1 ? decoded[0].unicode() : control;
        const auto before = page.characters.begin() + i;
        // A character below 0x80 would clash with an ASCII byte, and one already given to an
        // earlier byte would leave the reverse lookup two bytes to choose from; both fall back,
        // like undefined bytes.
        if (c < HIGH_FIRST || c == QChar::ReplacementCharacter
            || std::find(page.characters.begin(), before, c) != before)
            c = control;
        page.characters[size_t(i)] = c;
        page.bytesByCharacter[size_t(i)] = { c, uchar(HIGH_FIRST + i) };
    }
    // Pairs compare by character first, which is the order lower_bound in byteOf expects.
    std::sort(page.bytesByCharacter.begin(), page.bytesByCharacter.end());
    return page;
}

// Each table is built on the first call for its code page. Any other value, System included, gets
// Windows-1252.
const CodePage& codePage(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Windows1250: {
        static const CodePage centralEuropean = makeCodePage("windows-1250");
        return centralEuropean;
    }
    case Encoding::Windows1251: {
        static const CodePage cyrillic = makeCodePage("windows-1251");
        return cyrillic;
    }
    default: {
        static const CodePage western = makeCodePage("windows-1252");
        return western;
    }
    }
}

// Maps the names guessEncoding returns; any other name gives Windows-1252.
Encoding codePageNamed(const QByteArray& name)
{
    if (name == "windows-1251")
        return Encoding::Windows1251;
    if (name == "windows-1250")
        return Encoding::Windows1250;
    return Encoding::Windows1252;
}

QString decodeCodePage(const QByteArray& bytes, const CodePage& page)
{
    // One UTF-16 unit per byte, so the text has as many units as there are bytes; every unit is
    // written, so no zero fill is needed.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = value < HIGH_FIRST ? value : page.characters[value - HIGH_FIRST];
    }
    return text;
}

// A surrogate half has no byte in any table, so text with a character beyond the BMP fails. On
// failure bytes is left empty.
bool encodeCodePage(QStringView text, const CodePage& page, QByteArray& bytes)
{
    bytes.resize(text.size());
    char* out = bytes.data();
    for (const QChar c : text) {
        const int byte = page.byteOf(c.unicode());
        if (byte < 0) {
            bytes.clear();
            return false;
        }
        *out++ = char(byte);
    }
    return true;
}

// The output is discarded; only the encoder's error flag is read.
bool encodesInSystem(QStringView text)
{
    QStringEncoder encoder(QStringConverter::System);
    (void)encoder.encode(text);
    return !encoder.hasError();
}

} // namespace

QString decode(const QByteArray& bytes, Encoding* used)
{
    QStringDecoder systemDecoder(QStringConverter::System);
    // On a UTF-8 system a lone 0xE9 byte is an invalid sequence, so hasError is set and the code
    // page guess decides.
    QString text = systemDecoder.decode(bytes);
    if (!systemDecoder.hasError()) {
        *used = Encoding::System;
        return text;
    }
    *used = codePageNamed(guessEncoding(bytes));
    return decodeCodePage(bytes, codePage(*used));
}

QString decodeAs(const QByteArray& bytes, Encoding encoding)
{
    if (encoding == Encoding::System)
        return QStringDecoder(QStringConverter::System).decode(bytes);
    return decodeCodePage(bytes, codePage(encoding));
}

bool encode(const QString& text, Encoding encoding, QByteArray& bytes)
{
    if (encoding != Encoding::System)
        return encodeCodePage(text, codePage(encoding), bytes);
    QStringEncoder encoder(QStringConverter::System);
    bytes = encoder.encode(text);
    if (!encoder.hasError())
        return true;
    // Nothing is returned from a partial conversion.
    bytes.clear();
    return false;
}

qsizetype firstUnencodable(QStringView text, Encoding encoding)
{
    // A null page stands for the system encoding.
    const CodePage* page = encoding == Encoding::System ? nullptr : &codePage(encoding);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by another unit is taken as a pair; a code page never holds a
        // pair, so its position is returned. Example: "aЖ" in Windows-1252 returns 1.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = text.mid(i, length);
        const bool fits
            = page ? length == 1 && page->byteOf(character[0].unicode()) >= 0 : encodesInSystem(character);
        if (!fits)
            return i;
        // Steps over the low half of a pair.
        i += length - 1;
    }
    return -1;
}

QString name(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Windows1250:
        return QStringLiteral("Windows-1250");
    case Encoding::Windows1251:
        return QStringLiteral("Windows-1251");
    case Encoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case Encoding::System:
        break;
    }
    // The system encoding is UTF-8 on every Unix system Qt 6 runs on.
    return QStringLiteral("UTF-8");
}

} // namespace arcanum::dialogue_encoding
