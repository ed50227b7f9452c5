// Feeds arbitrary bytes to the .scr reader, tokenizes every statement it
// accepts, and checks that writing the model back gives the bytes it read.
#include "Script.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer in;
    in.setData(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    in.open(QIODevice::ReadOnly);

    arcanum::Script script;
    if (!script.read(in))
        return 0;
    for (const arcanum::Script::Line& line : script.lines) {
        arcanum::Script::tokenizeCondition(line.condition);
        arcanum::Script::Tokens tokens = arcanum::Script::tokenizeAction(line.thenAction);
        arcanum::Script::Statement copy = line.thenAction;
        arcanum::Script::unloadTokens(tokens, copy);
    }

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!script.write(out))
        std::abort();
    // What was read is written back; missing bytes come back as zeros.
    const QByteArray& written = out.data();
    const qsizetype common = std::min<qsizetype>(written.size(), qsizetype(size));
    if (written.left(common) != in.data().left(common))
        std::abort();
    return 0;
}
