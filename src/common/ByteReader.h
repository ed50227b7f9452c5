#pragma once

#include "LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace arcanum {

// Reads the bytes of a whole file held in memory from the front, each value
// as its raw bytes, and never past their end. The formats disagree on a file
// that ends early, so what a read that wants more bytes than are left does is
// chosen once, when the reader is made. The bytes must outlive the reader.
class ByteReader {
public:
    enum ShortData {
        // The read takes nothing and fails; the position stays where it was,
        // so the caller can say what it wanted there.
        RefuseShortData,
        // The read takes what is left and zeros for the rest, and the reader
        // is at the end afterwards: the fields past the end of the file read
        // as zero.
        ZeroFillShortData,
    };

    ByteReader(const void* bytes, std::size_t size, ShortData shortData)
        : first(static_cast<const std::uint8_t*>(bytes))
        , size(size)
        , shortData(shortData)
    {
    }

    std::size_t tell() const { return position; }
    std::size_t remaining() const { return size - position; }
    // True once a read or take wanted more bytes than were left.
    bool ranShort() const { return shortRead; }

    // The next `count` bytes into destination; false when fewer were left,
    // and then as the ShortData choice says.
    bool read(void* destination, std::size_t count)
    {
        if (count > remaining())
            return readShort(destination, count);
        if (count != 0)
            std::memcpy(destination, first + position, count);
        position += count;
        return true;
    }

    template <class T> bool read(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>, "only values that are their own bytes are read whole");
        return read(&value, sizeof value);
    }

    // The next `count` bytes where they lie, or null when fewer are left.
    // Nothing is made up here: a take refuses short data whatever the
    // reader's ShortData choice.
    const std::uint8_t* take(std::size_t count)
    {
        if (count > remaining()) {
            shortRead = true;
            return nullptr;
        }
        const std::uint8_t* block = first + position;
        position += count;
        return block;
    }

private:
    bool readShort(void* destination, std::size_t count);

    const std::uint8_t* first;
    std::size_t size;
    std::size_t position = 0;
    ShortData shortData;
    bool shortRead = false;
};

} // namespace arcanum
