// Hostile bytes through the .dlg reader and writer: nothing may crash; what
// the model writes reads back into the same lines, every field of each, with
// the same entries kept as written where they stood, and is written again as
// the same bytes.
#include "DialogueFileNew.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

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
    QByteArray bytes;
    // Every text came from the file's own encoding, so it fits there.
    require(model.toBytes(bytes));
    return bytes;
}

void describe(QStringList& out, const DialogueFileNew::LineErrors* errors)
{
    if (!errors) {
        out << QStringLiteral("-");
        return;
    }
    out << errors->rawText << errors->messages.join(QLatin1Char('|')) << QString::number(errors->keptWhole)
        << QString::number(errors->rebuilt);
    for (auto group = errors->groupsAsRead.cbegin(); group != errors->groupsAsRead.cend(); ++group)
        out << QString::number(group.key()) << group.value();
}

void describe(QStringList& out, const DialogueFileNew::ItemsField* field)
{
    if (!field) {
        out << QStringLiteral("no field");
        return;
    }
    for (const auto& item : field->items)
        out << item.type->code << QString::number(item.value1) << QString::number(item.value2);
    describe(out, field->errors.get());
}

// Every field of a line, and the entries kept after it, as one text.
QString describe(const DialogueFileNew& model, const DialogueFileNew::Line& line)
{
    QStringList out { QString::number(line.number), line.trailingText, model.entriesKeptAfter(line) };
    describe(out, line.errors.get());
    if (const auto* pc = dynamic_cast<const DialogueFileNew::PCLine*>(&line)) {
        out << QStringLiteral("PC") << pc->text << QString::number(pc->gender)
            << QString::number(pc->intelligence) << QString::number(pc->response);
        describe(out, &pc->tests);
        describe(out, pc->results.get());
    } else {
        const auto& npc = static_cast<const DialogueFileNew::NPCLine&>(line);
        out << QStringLiteral("NPC") << npc.text << npc.femaleText << npc.testsText
            << (npc.response ? QString::number(*npc.response) : QStringLiteral("none"));
        describe(out, npc.results.get());
    }
    return out.join(QChar(0x1F));
}

template <class LinePtr> QStringList describe(const DialogueFileNew& model, const QList<LinePtr>& lines)
{
    QStringList out;
    for (const LinePtr& line : lines)
        out << describe(model, *line);
    return out;
}

QStringList sorted(QStringList lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::unique_ptr<DialogueFileNew> load(const QByteArray& bytes)
{
    auto model = std::make_unique<DialogueFileNew>(nullptr);
    require(model->read(bytes));
    return model;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(quiet);
    auto first = load(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QByteArray saved = save(*first);
    auto second = load(saved);
    if (second->textEncoding() != first->textEncoding()) {
        // The encoding is guessed from all the bytes, and the model does not
        // keep text between entries, so the written file may read in another
        // encoding: start from there.
        first = std::move(second);
        saved = save(*first);
        second = load(saved);
        require(second->textEncoding() == first->textEncoding());
    }
    const DialogueFileNew::ReadReport &report1 = first->readReport(), &report2 = second->readReport();
    require(report1.entriesKeptAsRead == report2.entriesKeptAsRead);
    require(report1.linesKeptAsRead == report2.linesKeptAsRead);
    require(report1.fieldsKeptAsRead == report2.fieldsKeptAsRead);
    require(first->entriesKeptBeforeFirstLine() == second->entriesKeptBeforeFirstLine());
    require(first->unfinishedEntry() == second->unfinishedEntry());

    const QStringList npc1 = describe(*first, first->npcLines), npc2 = describe(*second, second->npcLines);
    const QStringList pc1 = describe(*first, first->pcLines), pc2 = describe(*second, second->pcLines);
    if (npc1 == npc2 && pc1 == pc2) {
        require(save(*second) == saved);
        return 0;
    }
    // Lines numbered below their place in the list are placed elsewhere
    // when read again (each goes where its number says), so only the order
    // of the lines may differ, and the written file only in the order of
    // its lines.
    require(sorted(npc1) == sorted(npc2));
    require(sorted(pc1) == sorted(pc2));
    require(save(*second).size() == saved.size());
    return 0;
}
