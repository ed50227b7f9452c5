#include "Proto.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

// Any input either is refused or loads; a loaded prototype that did not run
// past the end of its bytes writes them back unchanged, and one that did
// writes a file that loads again and writes itself back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ostringstream log;
    arcanum::Proto proto;
    proto.diagnostics = &log;
    arcanum::ibytestream in(input);
    if (proto.read(in, "fuzz.pro") == 0)
        return 0;
    arcanum::obytestream out;
    if (proto.write(out) == 0)
        std::abort();
    if (!in.ranShort() && out.bytes() != input)
        std::abort();

    arcanum::Proto again;
    again.diagnostics = &log;
    arcanum::ibytestream reread(out.bytes());
    arcanum::obytestream rewritten;
    if (again.read(reread, "fuzz.pro") == 0 || again.write(rewritten) == 0
        || rewritten.bytes() != out.bytes())
        std::abort();
    return 0;
}
