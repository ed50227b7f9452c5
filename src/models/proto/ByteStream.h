#pragma once

#include "ByteReader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// The binary streams through which prototypes are read and written. Every
// number in a .pro file is stored in exactly its width, one field right after
// the other, and moved as its raw bytes.

namespace arcanum {

namespace detail {
template <class T> struct IsByteArray : std::false_type {
};
template <std::size_t N> struct IsByteArray<std::array<std::uint8_t, N>> : std::true_type {
};
} // namespace detail

// Reads from a whole file held in memory. A read past the end delivers what is
// left and zeros for the rest, so a file that ends early leaves the fields past
// its end at zero. A reader that finds the data cannot be held refuses it; from
// then on nothing more is read.
class ibytestream {
public:
    ibytestream() = default;
    explicit ibytestream(std::string bytes);
    // The reader points into the bytes it holds.
    ibytestream(const ibytestream&) = delete;
    ibytestream& operator=(const ibytestream&) = delete;

    void read(void* destination, std::size_t size)
    {
        if (!refused())
            reader.read(destination, size);
        else if (size != 0)
            std::memset(destination, 0, size);
    }

    // Reads each value in turn: numbers and enumerations in their width, byte
    // arrays in their length, records through their own read().
    template <class... T> void io(T&... values) { (readOne(values), ...); }

    std::size_t tell() const { return reader.tell(); }
    std::size_t remaining() const { return reader.remaining(); }
    // True once a read asked for more bytes than the file held.
    bool ranShort() const { return reader.ranShort(); }
    // Everything not read yet; the stream is at its end afterwards.
    std::vector<std::uint8_t> rest();

    void refuse(const std::string& reason);
    bool refused() const { return !refusal.empty(); }
    const std::string& refusalReason() const { return refusal; }

private:
    template <class T> void readOne(T& value)
    {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            read(&value, sizeof value);
        else if constexpr (detail::IsByteArray<T>::value)
            read(value.data(), value.size());
        else
            value.read(*this);
    }

    std::string bytes;
    ByteReader reader { nullptr, 0, ByteReader::ZeroFillShortData };
    std::string refusal;
};

// Collects the bytes of a file in memory; the caller decides where they go, so
// that nothing reaches the disk before the whole file was built. A writer that
// finds a record it cannot write consistently refuses it.
class obytestream {
public:
    void write(const void* source, std::size_t size);

    template <class... T> void io(const T&... values) { (writeOne(values), ...); }

    const std::string& bytes() const { return buffer; }

    void refuse(const std::string& reason);
    bool refused() const { return !refusal.empty(); }
    const std::string& refusalReason() const { return refusal; }

private:
    template <class T> void writeOne(const T& value)
    {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            write(&value, sizeof value);
        else if constexpr (detail::IsByteArray<T>::value)
            write(value.data(), value.size());
        else
            value.write(*this);
    }

    std::string buffer;
    std::string refusal;
};

} // namespace arcanum
