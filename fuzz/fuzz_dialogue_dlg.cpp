// Hostile bytes through the .dlg reader and writer: nothing may crash, and a
// file the model wrote reads back into the same lines.
#include "DialogueFileNew.h"

#include <QBuffer>

#include <algorithm>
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

QByteArray save(const DialogueFileNew& model)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    require(model.write(out));
    return out.data();
}

void load(DialogueFileNew& model, const QByteArray& bytes)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    require(model.read(in));
}

// The lines of each kind in file form, in a fixed order: lines numbered out
// of order may be stored in another order when read again.
QStringList lines(const DialogueFileNew& model)
{
    QStringList npc, pc;
    for (const auto& line : model.npcLines)
        npc << line->getCompleteLineText();
    for (const auto& line : model.pcLines)
        pc << line->getCompleteLineText();
    std::sort(npc.begin(), npc.end());
    std::sort(pc.begin(), pc.end());
    return npc << QStringLiteral("--") << pc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(quiet);
    DialogueFileNew first(nullptr);
    load(first, QByteArray(reinterpret_cast<const char*>(data), int(size)));

    DialogueFileNew second(nullptr);
    load(second, save(first));
    require(second.npcLines.size() == first.npcLines.size());
    require(second.pcLines.size() == first.pcLines.size());

    DialogueFileNew third(nullptr);
    load(third, save(second));
    require(lines(third) == lines(second));
    return 0;
}
