#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace arcanum {

// The pixel bytes of one frame. The frames of a sprite read from a file are
// slices of the one block the file was read into, so a load copies no pixel
// twice; every slice is a frame's own, and copying a buffer copies its bytes.
class PixelBuffer {
public:
    PixelBuffer() = default;
    // `size` bytes, not cleared.
    explicit PixelBuffer(std::size_t size);
    PixelBuffer(std::size_t size, std::uint8_t value);
    PixelBuffer(std::initializer_list<std::uint8_t> bytes);
    // `size` bytes at `first`, which lies inside `block`.
    PixelBuffer(std::shared_ptr<std::uint8_t[]> block, std::uint8_t* first, std::size_t size);

    PixelBuffer(const PixelBuffer& other);
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;

    std::uint8_t* data() { return first; }
    const std::uint8_t* data() const { return first; }
    std::size_t size() const { return count; }
    std::uint8_t& operator[](std::size_t index) { return first[index]; }
    std::uint8_t operator[](std::size_t index) const { return first[index]; }

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);
    friend bool operator!=(const PixelBuffer& a, const PixelBuffer& b) { return !(a == b); }

private:
    std::shared_ptr<std::uint8_t[]> block;
    std::uint8_t* first = nullptr;
    std::size_t count = 0;
};

} // namespace arcanum
