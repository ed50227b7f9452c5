#include "DialogueFileNew.h"

#include <QHash>

#include <algorithm>

namespace arcanum {

namespace {

// The whole numbers strictly between low and high are the answers of NPC
// line npc.
struct Range {
    int low;
    int high;
    qsizetype npc;
};

std::vector<Range> rangesOf(const QList<DialogueFileNew::NPCLinePtr>& npcLines)
{
    std::vector<Range> ranges;
    for (qsizetype i = 0; i + 1 < npcLines.size(); ++i) {
        const int low = npcLines[i]->number, high = npcLines[i + 1]->number;
        // A next line numbered -1 stands for none.
        if (high != -1 && qint64(low) + 1 < high)
            ranges.push_back({ low, high, i });
    }
    // By low end; of equal ones the first in the list comes last, on top of
    // the stack below.
    std::sort(ranges.begin(), ranges.end(),
        [](const Range& a, const Range& b) { return a.low != b.low ? a.low < b.low : a.npc > b.npc; });
    return ranges;
}

// For each distinct number the NPC line whose range holds it with the
// highest low end, found in one sweep over the numbers in ascending order:
// a stack holds the ranges begun so far, the latest on top, and a range
// that ended below one number ends below every later one, so it is dropped
// for good once it comes to the top.
QHash<int, qsizetype> ownersOf(std::vector<int> numbers, const std::vector<Range>& ranges)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QHash<int, qsizetype> owners;
    std::vector<const Range*> begun;
    size_t next = 0;
    for (const int number : numbers) {
        while (next < ranges.size() && ranges[next].low < number)
            begun.push_back(&ranges[next++]);
        while (!begun.empty() && begun.back()->high <= number)
            begun.pop_back();
        if (!begun.empty())
            owners.insert(number, begun.back()->npc);
    }
    return owners;
}

} // namespace

DialogueFileNew::ResponseLines DialogueFileNew::responseLines() const
{
    ResponseLines out;
    out.offsets.assign(size_t(npcLines.size()) + 1, 0);
    const std::vector<Range> ranges = rangesOf(npcLines);
    if (ranges.empty() || pcLines.isEmpty())
        return out;

    std::vector<int> numbers;
    numbers.reserve(size_t(pcLines.size()));
    for (const PCLinePtr& line : pcLines)
        numbers.push_back(line->number);
    QHash<int, qsizetype> owners = ownersOf(numbers, ranges);

    // Each number goes to its owner once, in PC list order; then the answers
    // are grouped by NPC line keeping that order.
    std::vector<std::pair<qsizetype, int>> answers;
    for (const int number : numbers) {
        const auto owner = owners.find(number);
        if (owner == owners.end() || owner.value() < 0)
            continue;
        answers.emplace_back(owner.value(), number);
        ++out.offsets[size_t(owner.value()) + 1];
        owner.value() = -1;
    }
    for (size_t i = 1; i < out.offsets.size(); ++i)
        out.offsets[i] += out.offsets[i - 1];
    out.numbers.resize(answers.size());
    std::vector<qsizetype> filled(out.offsets.begin(), out.offsets.end() - 1);
    for (const auto& [npc, number] : answers)
        out.numbers[size_t(filled[size_t(npc)]++)] = number;
    return out;
}

} // namespace arcanum
