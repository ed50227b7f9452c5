#include "Proto.h"

#include <string>

namespace arcanum {

namespace {

// Reads or writes a sized record around its payload, which transferPayload
// moves. When the payload does not fit, transferPayload refuses the stream and
// returns false, and nothing after the payload is transferred.
template <class Record, class Stream, class Payload>
int transferSized(Record& record, Stream& stream, Payload transferPayload)
{
    stream.io(record.present);
    if (record.present == 0)
        return 1;
    SizedRecord::transferBeforePayload(record, stream);
    if (!transferPayload())
        return 0;
    SizedRecord::transferAfterPayload(record, stream);
    return stream.refused() ? 0 : 1;
}

// Damages and Scripts hold their payload in a fixed array, so a count above
// its size is refused before anything is read into it or written from it.
template <class Record, class Stream, class Array>
int transferArray(Record& record, Stream& stream, Array& payload, const char* name)
{
    return transferSized(record, stream, [&] {
        if (record.count > payload.size()) {
            stream.refuse(std::string(name) + " count " + std::to_string(record.count) + " above "
                + std::to_string(payload.size()));
            return false;
        }
        for (std::uint32_t i = 0; i < record.count; ++i)
            stream.io(payload[i]);
        return true;
    });
}

std::uint64_t optionalSize(const SizedRecord& record)
{
    return std::uint64_t(record.elementSize) * record.count;
}

} // namespace

int Proto::ScriptArgs::read(ibytestream& in)
{
    transfer(*this, in);
    return 1;
}

int Proto::ScriptArgs::write(obytestream& out) const
{
    transfer(*this, out);
    return 1;
}

int Proto::Optional::read(ibytestream& in)
{
    return transferSized(*this, in, [&] {
        // The size comes from the file: nothing is allocated for bytes the
        // file does not hold.
        if (optionalSize(*this) > in.remaining()) {
            in.refuse("Optional of " + std::to_string(elementSize) + " x " + std::to_string(count)
                + " bytes beyond the end of the file");
            return false;
        }
        buffer.resize(optionalSize(*this));
        in.read(buffer.data(), buffer.size());
        return true;
    });
}

int Proto::Optional::write(obytestream& out) const
{
    return transferSized(*this, out, [&] {
        if (optionalSize(*this) != buffer.size()) {
            out.refuse("Optional of " + std::to_string(elementSize) + " x " + std::to_string(count)
                + " bytes holding " + std::to_string(buffer.size()));
            return false;
        }
        out.write(buffer.data(), buffer.size());
        return true;
    });
}

int Proto::Damages::read(ibytestream& in)
{
    return transferArray(*this, in, values, "Damages");
}

int Proto::Damages::write(obytestream& out) const
{
    return transferArray(*this, out, values, "Damages");
}

int Proto::Scripts::read(ibytestream& in)
{
    return transferArray(*this, in, args, "Scripts");
}

int Proto::Scripts::write(obytestream& out) const
{
    return transferArray(*this, out, args, "Scripts");
}

} // namespace arcanum
