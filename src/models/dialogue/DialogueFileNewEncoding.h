#pragma once

#include <QByteArray>
#include <QString>

// The character encodings a dialogue file is read and written in. Files are
// text in the system locale's encoding; a file whose bytes are not valid
// there (a game file in a Windows code page on a UTF-8 system) is read in the
// code page its bytes suggest, the same guess message files get: Windows-1251
// for Cyrillic, Windows-1250 for Central European letters, else Windows-1252,
// the code page of the game's own releases. In each every byte stands for
// exactly one character and back, the bytes a code page leaves undefined
// included, so that the bytes of every line the user did not edit are written
// back unchanged.
namespace arcanum::dialogue_encoding {

enum class Encoding { System, Windows1250, Windows1251, Windows1252 };

// The text of bytes, in the system encoding when they are valid there, else
// in the code page they suggest.
QString decode(const QByteArray& bytes, Encoding* used);
// The text of bytes in encoding.
QString decodeAs(const QByteArray& bytes, Encoding encoding);

// The bytes of text; false when a character cannot be written in encoding.
bool encode(const QString& text, Encoding encoding, QByteArray& bytes);

// The position of the first character of text that encoding cannot hold
// (both halves of a surrogate pair count as one character), or -1.
qsizetype firstUnencodable(QStringView text, Encoding encoding);

// For messages, e.g. "Windows-1252".
QString name(Encoding encoding);

} // namespace arcanum::dialogue_encoding
