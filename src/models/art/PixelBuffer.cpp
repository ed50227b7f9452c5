/*
 * Implements PixelBuffer, a byte slice that may share its backing block. A buffer made by size
 * owns a fresh block, while the block-and-pointer constructor views part of a shared one. A copy
 * allocates fresh bytes, and a move hands the view over and empties the source.
 */
#include "PixelBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace arcanum {

PixelBuffer::PixelBuffer(std::size_t size)
    : block(size ? new std::uint8_t[size] : nullptr)
    , first(block.get())
    , count(size)
{
}

PixelBuffer::PixelBuffer(std::size_t size, std::uint8_t value)
    : PixelBuffer(size)
{
    std::fill_n(first, count, value);
}

PixelBuffer::PixelBuffer(std::initializer_list<std::uint8_t> bytes)
    : PixelBuffer(bytes.size())
{
    std::copy(bytes.begin(), bytes.end(), first);
}

PixelBuffer::PixelBuffer(std::shared_ptr<std::uint8_t[]> block, std::uint8_t* first, std::size_t size)
    : block(std::move(block))
    , first(first)
    , count(size)
{
}

PixelBuffer::PixelBuffer(const PixelBuffer& other)
    : PixelBuffer(other.count)
{
    if (count)
        std::memcpy(first, other.first, count);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other)
{
    if (this != &other)
        *this = PixelBuffer(other);
    return *this;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : block(std::move(other.block))
    , first(std::exchange(other.first, nullptr))
    , count(std::exchange(other.count, 0))
{
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept
{
    block = std::move(other.block);
    first = std::exchange(other.first, nullptr);
    count = std::exchange(other.count, 0);
    return *this;
}

bool operator==(const PixelBuffer& a, const PixelBuffer& b)
{
    // Two empty buffers are equal whatever their pointers.
    return a.count == b.count && (a.count == 0 || std::memcmp(a.first, b.first, a.count) == 0);
}

} // namespace arcanum
