#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class QTextCodec;

// Text files of the game in any encoding the toolkit offers, read and written
// so that a save never changes bytes the user did not edit: every conversion
// says whether it was exact, and where it was not.
namespace arcanum::textencoding {

// The text of bytes as a reader sees it. A byte-order mark decides the
// encoding over the chosen codec and is not part of the text.
struct Decoded {
    QString text;
    // Empty when encoding the text with the chosen codec gives back the bytes
    // after the mark, and the bytes are not UTF-8 read in another encoding;
    // else one line telling where the text is not what was written.
    QString problem;
};

Decoded decode(const QByteArray& bytes, QTextCodec* chosen);

// The bytes of text in codec, without a byte-order mark. False, with one
// line naming the first character the codec cannot hold and the line it is
// on, when decoding those bytes would not give back the text.
bool encode(QStringView text, QTextCodec* codec, QByteArray& bytes, QString* problem);

// The name of codec as the encoding selector lists it.
QString nameOf(QTextCodec* codec);

} // namespace arcanum::textencoding
