#pragma once

// The nested classes of arcanum::Proto for the sized records; Proto.h includes this
// file after the class, so include Proto.h rather than this file.

#include <array>
#include <cstdint>
#include <vector>

namespace arcanum {

// The shape that Optional, Damages and Scripts share in the file: a presence
// byte, and when it is set, elementSize, count, four kept bytes, the payload,
// four kept bytes and a 64-bit mask split in two words. An absent record is
// the single byte 0.
struct SizedRecord {
    SizedRecord() = default;
    SizedRecord(const SizedRecord&) = delete;
    SizedRecord& operator=(const SizedRecord&) = delete;

    std::uint8_t present = 0;
    std::uint32_t elementSize = 0;
    std::uint32_t count = 0;
    std::array<std::uint8_t, 4> kept1 {};
    std::array<std::uint8_t, 4> kept2 {};
    std::uint32_t maskLow = 0;
    std::uint32_t maskHigh = 0;

    // The fields of a present record around its payload, in file order; the
    // payload lies between the two lists.
    template <class Self, class Stream> static void transferBeforePayload(Self& self, Stream& stream)
    {
        stream.io(self.elementSize, self.count, self.kept1);
    }
    template <class Self, class Stream> static void transferAfterPayload(Self& self, Stream& stream)
    {
        stream.io(self.kept2, self.maskLow, self.maskHigh);
    }
};

// One script attached at a script point; 12 bytes in the file.
struct Proto::ScriptArgs {
    std::uint32_t flagBits = 0;
    std::array<std::uint8_t, 4> counters {};
    std::uint32_t scriptIndex = 0;

    template <class Self, class Stream> static void transfer(Self& self, Stream& stream)
    {
        stream.io(self.flagBits, self.counters, self.scriptIndex);
    }

    int read(ibytestream& in);
    int write(obytestream& out) const;
};

// Data the editor does not interpret, kept verbatim: elementSize x count bytes.
struct Proto::Optional : SizedRecord {
    std::vector<std::uint8_t> buffer;

    int read(ibytestream& in);
    int write(obytestream& out) const;
};

// Up to MAX_VALUES values by kind: bit k of maskLow says the value of kind k
// is present, and the present values are packed in ascending k.
struct Proto::Damages : SizedRecord {
    static constexpr std::size_t MAX_VALUES = 5;
    std::array<std::int32_t, MAX_VALUES> values {};

    int read(ibytestream& in);
    int write(obytestream& out) const;
};

// Up to one script per script point: bit p of the 64-bit mask says a script
// is attached at script point p, and the scripts are packed in ascending p.
struct Proto::Scripts : SizedRecord {
    static constexpr std::size_t MAX_SCRIPTS = SCRIPT_POINT_COUNT;
    std::array<ScriptArgs, MAX_SCRIPTS> args {};

    int read(ibytestream& in);
    int write(obytestream& out) const;
};

} // namespace arcanum
