#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

// Reading and safely replacing a whole file with Qt alone, for floors: a
// floor must not run the project's own read and save steps, or their cost
// would hide on both sides of the ratio.
namespace bench {

inline bool qtRead(const QString& path, QByteArray& bytes)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    bytes = in.readAll();
    return true;
}

inline bool qtSave(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush() && out.commit();
}

} // namespace bench
