#include "ByteStream.h"

#include "WholeFile.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace arcanum {

ibytestream::ibytestream(std::string bytes)
    : bytes(std::move(bytes))
    , opened(true)
{
}

bool ibytestream::open(const std::string& path, std::string* error)
{
    QByteArray whole;
    QString reason;
    if (!readWholeFile(
            QFile::decodeName(QByteArray::fromStdString(path)), MAX_PROTO_FILE_SIZE, whole, &reason)) {
        if (error)
            *error = QFile::encodeName(reason).toStdString();
        return false;
    }
    bytes.assign(whole.constData(), std::size_t(whole.size()));
    position = 0;
    shortRead = false;
    refusal.clear();
    opened = true;
    return true;
}

void ibytestream::read(void* destination, std::size_t size)
{
    if (size == 0)
        return;
    const std::size_t available = refused() ? 0 : std::min(size, remaining());
    std::memcpy(destination, bytes.data() + position, available);
    std::memset(static_cast<char*>(destination) + available, 0, size - available);
    position += available;
    if (available < size)
        shortRead = true;
}

std::vector<std::uint8_t> ibytestream::rest()
{
    std::vector<std::uint8_t> tail(bytes.begin() + position, bytes.end());
    position = bytes.size();
    return tail;
}

void ibytestream::refuse(const std::string& reason)
{
    if (!refused())
        refusal = reason + " at offset " + std::to_string(position);
}

void obytestream::write(const void* source, std::size_t size)
{
    if (size != 0 && !refused())
        buffer.append(static_cast<const char*>(source), size);
}

void obytestream::refuse(const std::string& reason)
{
    if (!refused())
        refusal = reason + " at offset " + std::to_string(buffer.size());
}

} // namespace arcanum
