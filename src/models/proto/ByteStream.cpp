#include "ByteStream.h"

#include "WholeFile.h"

#include <QFile>

namespace arcanum {

ibytestream::ibytestream(std::string bytes)
    : bytes(std::move(bytes))
    , reader(this->bytes.data(), this->bytes.size(), ByteReader::ZeroFillShortData)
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
    reader = ByteReader(bytes.data(), bytes.size(), ByteReader::ZeroFillShortData);
    refusal.clear();
    opened = true;
    return true;
}

std::vector<std::uint8_t> ibytestream::rest()
{
    const std::size_t count = reader.remaining();
    const std::uint8_t* tail = reader.take(count);
    return std::vector<std::uint8_t>(tail, tail + count);
}

void ibytestream::refuse(const std::string& reason)
{
    if (!refused())
        refusal = reason + " at offset " + std::to_string(tell());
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
