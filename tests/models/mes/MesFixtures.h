#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Small file helpers shared by the message-file tests.
namespace mesfixtures {

using testsupport::readFile;
using testsupport::writeFile;

// What a load and a save promise for a file whose index groups are plain
// numbers: leading blanks and tabs gone, every carriage return gone, every
// line ending in CR LF, the last one included.
inline QByteArray lineNormalized(QByteArray bytes)
{
    bytes.replace('\r', QByteArray());
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    QByteArray out;
    for (const QByteArray& line : bytes.split('\n')) {
        qsizetype blanks = 0;
        while (blanks < line.size() && (line[blanks] == ' ' || line[blanks] == '\t'))
            ++blanks;
        out += line.mid(blanks) + "\r\n";
    }
    return out;
}

} // namespace mesfixtures
