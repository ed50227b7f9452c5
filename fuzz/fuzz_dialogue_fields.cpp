// Hostile text through the tests and results field parsers: a field that
// parsed is written in a form that parses into the same items; a field with
// an error is written back exactly as read.
#include "DialogueFileNew.h"

#include <cstdint>
#include <cstdlib>

using arcanum::DialogueFileNew;

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameItems(const DialogueFileNew::ItemsField& a, const DialogueFileNew::ItemsField& b)
{
    if (a.items.size() != b.items.size())
        return false;
    for (qsizetype i = 0; i < a.items.size(); ++i) {
        const auto &x = a.items[i], &y = b.items[i];
        if (x.type != y.type || x.value1 != y.value1 || x.value2 != y.value2)
            return false;
    }
    return true;
}

template <class Field> void check(const QString& text)
{
    const Field field(text);
    const QString written = field.toString();
    if (field.errors) {
        require(written == text);
        require(!field.errors->messages.isEmpty());
        return;
    }
    const Field again(written);
    require(!again.errors);
    require(sameItems(field, again));
    require(again.toString() == written);
    const Field copy(field);
    require(sameItems(copy, field));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(quiet);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    check<DialogueFileNew::PCLine::DialogueTestField>(text);
    check<DialogueFileNew::PCLine::PCResultField>(text);
    check<DialogueFileNew::NPCLine::NPCResultField>(text);
    return 0;
}
