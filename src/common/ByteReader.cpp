/*
 * Holds the path read takes when a read wants more bytes than remain.
 */
#include "ByteReader.h"

namespace arcanum {

bool ByteReader::readShort(void* destination, std::size_t count)
{
    shortRead = true;
    if (shortData == RefuseShortData)
        return false;
    const std::size_t left = remaining();
    if (left != 0)
        std::memcpy(destination, first + position, left);
    // count is larger than left here, so this subtraction cannot wrap.
    std::memset(static_cast<std::uint8_t*>(destination) + left, 0, count - left);
    position = size;
    return false;
}

} // namespace arcanum
