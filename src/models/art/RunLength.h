#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace arcanum {

// Decodes a frame's run-length pixel bytes into `target`, an 8-bit image of
// the frame's size. A control byte c is followed either by c & 0x7F literal
// pixels (c & 0x80 set) or by one pixel value repeated c & 0x7F times; runs
// carry on across row ends. Decoding stops at the last pixel of the image and
// at the end of the data, so neither is overrun; a run cut short by the end of
// the data writes what it holds. Pixels the data does not reach are 0.
void decodeRunLength(const std::uint8_t* data, std::size_t size, QImage& target);

} // namespace arcanum
