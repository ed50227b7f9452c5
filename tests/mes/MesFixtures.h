#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Small file helpers shared by the message-file tests.
namespace mesfixtures {

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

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
