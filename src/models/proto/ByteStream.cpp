/*
 * Out-of-line members of the in-memory byte streams. Each stream keeps only its first refusal,
 * tagged with the offset it had reached, and a refused writer appends nothing more.
 */
#include "ByteStream.h"

namespace arcanum {

// bytes is declared before reader, so it is filled first and the reader points into this object's
// own copy.
ibytestream::ibytestream(std::string bytes)
    : bytes(std::move(bytes))
    , reader(this->bytes.data(), this->bytes.size(), ByteReader::ZeroFillShortData)
{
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
