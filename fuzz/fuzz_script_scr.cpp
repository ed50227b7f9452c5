// Feeds arbitrary bytes to the .scr reader. What it accepts holds as many
// lines as its count says, must survive writing and reading back unchanged in
// every field, and write back to the same bytes again; every statement must
// come back from its tokens as it was, and edited tokens may change only the
// statement's parameter slots.
#include "Script.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using arcanum::Script;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

template <class T> bool sameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool sameModel(const Script& a, const Script& b)
{
    if (!sameBytes(a.header, b.header) || a.lines.size() != b.lines.size())
        return false;
    for (std::size_t i = 0; i < a.lines.size(); ++i)
        if (!sameBytes(a.lines[i], b.lines[i]))
            return false;
    return true;
}

int parameterSlots(const Script::Tokens& tokens)
{
    return int(std::count_if(tokens.begin(), tokens.end(), [](const Script::Token& token) {
        return token.kind == Script::TOKEN_NUM || token.kind == Script::TOKEN_OBJ;
    }));
}

void checkTokens(const Script::Statement& statement, Script::Tokens tokens)
{
    // Unedited, the tokens give back the statement byte for byte.
    Script::Statement copy = statement;
    Script::unloadTokens(tokens, copy);
    check(sameBytes(copy, statement));

    // Edited, only the slots that the text's parameters own change.
    for (Script::Token& token : tokens)
        token.value ^= 1;
    Script::unloadTokens(tokens, copy);
    check(copy.code == statement.code);
    const int owned = parameterSlots(tokens);
    check(owned <= Script::PARAM_SLOTS);
    for (int k = owned; k < Script::PARAM_SLOTS; ++k)
        check(copy.paramTypes[std::size_t(k)] == statement.paramTypes[std::size_t(k)]
            && copy.paramValues[std::size_t(k)] == statement.paramValues[std::size_t(k)]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    Script script;
    arcanum::Diagnostic said;
    if (!script.fromBytes(input, &said)) {
        check(!said.isEmpty() && script.lines.empty());
        return 0;
    }

    // Every record the count names was read: a count the bytes cannot hold,
    // whatever its top bit, is refused rather than taken for no lines.
    check(script.header.lineCount >= 0 && std::size_t(script.header.lineCount) == script.lines.size());

    // What was read is written back; bytes the file lacked come back as zeros.
    const QByteArray written = script.toBytes();
    const qsizetype common = std::min(written.size(), input.size());
    check(written.left(common) == input.left(common));
    check(said.isEmpty() == (input.size() >= written.size()));
    check(written.mid(common) == QByteArray(written.size() - common, '\0'));

    Script again;
    check(again.fromBytes(written, &said));
    check(said.isEmpty());
    check(sameModel(script, again));
    check(again.toBytes() == written);

    for (const Script::Line& line : script.lines) {
        if (line.condition.code != 0)
            checkTokens(line.condition, Script::tokenizeCondition(line.condition));
        checkTokens(line.thenAction, Script::tokenizeAction(line.thenAction));
        checkTokens(line.elseAction, Script::tokenizeAction(line.elseAction));
    }
    return 0;
}
