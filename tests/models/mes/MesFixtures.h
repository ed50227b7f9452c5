#pragma once

#include "Mesfile.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextCodec>

// Small helpers shared by the message-file tests.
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

inline QTextCodec* codec(const char* name)
{
    return QTextCodec::codecForName(name);
}

// Every byte value in order, but those given.
inline QByteArray allBytesBut(const QByteArray& left)
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value) {
        if (!left.contains(static_cast<char>(value)))
            bytes += static_cast<char>(value);
    }
    return bytes;
}

// What save would write, or the reason it would refuse, for comparing.
inline QByteArray encoded(const arcanum::Mesfile& model, QTextCodec* textCodec)
{
    QByteArray bytes;
    QString problem;
    if (!model.encode(textCodec, bytes, &problem))
        return "refused: " + problem.toUtf8();
    return bytes;
}

} // namespace mesfixtures
