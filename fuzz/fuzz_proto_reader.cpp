#include "Proto.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>

// Any input is refused or loads. A loaded prototype is saved, and what it
// saved loads again whole into the same model, field by field, and saves to
// the same bytes; a prototype that did not run past the end of its bytes
// saves them unchanged.

namespace {

using arcanum::Proto;

// Walks a body through the model's own list of its fields (transfer) and
// collects every value, so that two models compare field by field with
// nothing left out, new fields included. Records give their payload arrays
// whole: entries past count must stay as the reader left them too.
class FieldDump {
public:
    template <class... T> void io(const T&... values) { (one(values), ...); }

    std::string bytes;

private:
    template <class T> void one(const T& value)
    {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            raw(&value, sizeof value);
        else if constexpr (arcanum::detail::IsByteArray<T>::value)
            raw(value.data(), value.size());
        else if constexpr (std::is_same_v<T, Proto::ScriptArgs>)
            Proto::ScriptArgs::transfer(value, *this);
        else
            record(value);
    }

    template <class Record> void record(const Record& r)
    {
        io(r.present);
        arcanum::SizedRecord::transferBeforePayload(r, *this);
        if constexpr (std::is_same_v<Record, Proto::Optional>) {
            io(r.buffer.size());
            raw(r.buffer.data(), r.buffer.size());
        } else if constexpr (std::is_same_v<Record, Proto::Damages>) {
            for (const auto& value : r.values)
                io(value);
        } else {
            for (const auto& args : r.args)
                io(args);
        }
        arcanum::SizedRecord::transferAfterPayload(r, *this);
    }

    void raw(const void* data, std::size_t size) { bytes.append(static_cast<const char*>(data), size); }
};

template <class Body> std::string fieldsOf(const Proto& proto)
{
    FieldDump dump;
    if (const auto* body = dynamic_cast<const Body*>(proto.data.get()))
        Body::transfer(*body, dump);
    else
        dump.bytes = "no body of the item type's class";
    return dump.bytes;
}

bool sameBody(const Proto& a, const Proto& b)
{
    bool same = false;
    Proto::withBodyClass(a.itemType, [&](auto* bodyClass) {
        using Body = std::remove_pointer_t<decltype(bodyClass)>;
        same = fieldsOf<Body>(a) == fieldsOf<Body>(b);
    });
    return same;
}

bool sameModel(const Proto& a, const Proto& b)
{
    return std::tie(a.unknown0, a.unknown1, a.itemIndex, a.unknown2, a.itemType, a.fileName, a.trailing)
        == std::tie(b.unknown0, b.unknown1, b.itemIndex, b.unknown2, b.itemType, b.fileName, b.trailing)
        && a.isLoaded() && b.isLoaded() && sameBody(a, b);
}

// The file the model writes; aborts when a loaded model cannot write itself.
std::string saved(const Proto& proto)
{
    arcanum::obytestream out;
    if (proto.write(out) == 0)
        std::abort();
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ostringstream log;
    Proto proto;
    proto.diagnostics = &log;
    arcanum::ibytestream in(input);
    arcanum::Diagnostic diagnostic;
    if (proto.read(in, "fuzz.pro", &diagnostic) == 0) {
        // A refused file leaves no body behind.
        if (proto.isLoaded() || diagnostic.isEmpty())
            std::abort();
        return 0;
    }
    // Only a file that ends early says anything when it loads.
    if (diagnostic.isEmpty() == in.ranShort())
        std::abort();
    const std::string first = saved(proto);
    if (!in.ranShort() && first != input)
        std::abort();

    Proto again;
    again.diagnostics = &log;
    arcanum::ibytestream reread(first);
    if (again.read(reread, "fuzz.pro", &diagnostic) == 0 || !diagnostic.isEmpty() || reread.ranShort())
        std::abort();
    if (!sameModel(proto, again) || saved(again) != first)
        std::abort();
    return 0;
}
