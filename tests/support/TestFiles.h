#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

#include <sys/stat.h>

namespace testsupport {

// path as the models' std::string file names take it, in the file system's
// own encoding.
inline std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The whole file, or nothing when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when every byte reached the file.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A FIFO at path, which a reader must refuse without waiting for a writer.
inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A file of size bytes that takes no room on disk, for sizes no reader takes.
inline bool makeSparseFile(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

} // namespace testsupport
