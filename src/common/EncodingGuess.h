#pragma once

#include <QByteArray>

namespace arcanum {

// The name of the encoding a game text file was most likely written in: the
// one a byte-order mark names, UTF-8 when the bytes are valid UTF-8, else the
// Windows code page their letters fit best (windows-1251 for Cyrillic words,
// windows-1250 for Central European letters inside words, windows-1252
// otherwise). Message and dialogue files share it, so both tabs read a file
// the same way.
QByteArray guessEncoding(const QByteArray& bytes);

} // namespace arcanum
