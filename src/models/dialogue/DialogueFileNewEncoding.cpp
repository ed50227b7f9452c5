#include "DialogueFileNewEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace arcanum::dialogue_encoding {

namespace {

// Windows-1252 differs from Latin-1 only in the bytes 80 to 9F, where it has
// the everyday punctuation users type (’ “ ” – … €). The five bytes it leaves
// undefined (81 8D 8F 90 9D) stand for the control characters of the same
// value, as in Latin-1, so that they too come back as the byte they were.
constexpr char16_t HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

constexpr int HIGH_FIRST = 0x80;
constexpr int HIGH_END = 0xA0;

// The byte of c in Windows-1252, or -1.
int windows1252Byte(char16_t c)
{
    if (c < HIGH_FIRST || (c >= HIGH_END && c <= 0xFF))
        return c;
    for (int i = 0; i < HIGH_END - HIGH_FIRST; ++i) {
        if (HIGH_CONTROLS[i] == c)
            return HIGH_FIRST + i;
    }
    return -1;
}

QString decodeWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = value >= HIGH_FIRST && value < HIGH_END ? HIGH_CONTROLS[value - HIGH_FIRST] : value;
    }
    return text;
}

bool encodeWindows1252(QStringView text, QByteArray& bytes)
{
    bytes.resize(text.size());
    char* out = bytes.data();
    for (const QChar c : text) {
        const int byte = windows1252Byte(c.unicode());
        if (byte < 0) {
            bytes.clear();
            return false;
        }
        *out++ = char(byte);
    }
    return true;
}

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
    QString text = systemDecoder.decode(bytes);
    if (!systemDecoder.hasError()) {
        *used = Encoding::System;
        return text;
    }
    *used = Encoding::Windows1252;
    return decodeWindows1252(bytes);
}

bool encode(const QString& text, Encoding encoding, QByteArray& bytes)
{
    if (encoding == Encoding::Windows1252)
        return encodeWindows1252(text, bytes);
    QStringEncoder encoder(QStringConverter::System);
    bytes = encoder.encode(text);
    if (!encoder.hasError())
        return true;
    bytes.clear();
    return false;
}

qsizetype firstUnencodable(QStringView text, Encoding encoding)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = text.mid(i, length);
        const bool fits = encoding == Encoding::Windows1252 ? windows1252Byte(character[0].unicode()) >= 0
                                                            : encodesInSystem(character);
        if (!fits)
            return i;
        i += length - 1;
    }
    return -1;
}

QString name(Encoding encoding)
{
    if (encoding == Encoding::Windows1252)
        return QStringLiteral("Windows-1252");
    // The system encoding is UTF-8 on every Unix system Qt 6 runs on.
    return QStringLiteral("UTF-8");
}

} // namespace arcanum::dialogue_encoding
