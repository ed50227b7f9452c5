#pragma once

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstdlib>

// Where the entries of a dialogue file lie in its bytes, found by the
// format's own rules, without the model: for cutting a file inside its last
// entry.
namespace dialogue_cut {

// A group of an entry as the reader finds it: the first '{' after the group
// before, the first '}' after that.
struct Group {
    qsizetype open;
    qsizetype close;
};

// The groups of the entry the reader reads from position from on: seven, or
// fewer when the text ends first.
inline QList<Group> entryGroups(const QByteArray& text, qsizetype from)
{
    QList<Group> groups;
    while (groups.size() < 7) {
        const qsizetype open = text.indexOf('{', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf('}', open + 1);
        if (close < 0)
            break;
        groups.append({ open, close });
        from = close + 1;
    }
    return groups;
}

// The last entry of a file: where the reader begins it (after the line end
// of the entry before it, so blank and remark lines between them belong to
// it) and its groups; no groups when the file holds no whole entry or ends
// inside one already.
struct LastEntry {
    qsizetype from = 0;
    QList<Group> groups;
};
inline LastEntry lastEntry(const QByteArray& text)
{
    LastEntry last;
    for (qsizetype from = 0; from >= 0;) {
        const QList<Group> groups = entryGroups(text, from);
        if (groups.size() < 7)
            return text.indexOf('{', from) < 0 ? last : LastEntry();
        last = { from, groups };
        // The rest of the seventh group's line is the entry's trailing text.
        from = text.indexOf('\n', groups.last().close);
        from = from < 0 ? -1 : from + 1;
    }
    return last;
}

// Where to cut an entry: inside the text of one of its groups, as near to
// the entry's middle as that allows; right after its first '{' when no group
// holds text.
inline qsizetype cutPoint(const QList<Group>& groups)
{
    const qsizetype middle = (groups.first().open + groups.last().close) / 2;
    qsizetype best = groups.first().open + 1;
    qsizetype bestDistance = -1;
    for (const Group& group : groups) {
        if (group.close - group.open < 2)
            continue;
        const qsizetype at = std::clamp(middle, group.open + 2, group.close);
        if (bestDistance < 0 || std::abs(at - middle) < bestDistance) {
            best = at;
            bestDistance = std::abs(at - middle);
        }
    }
    return best;
}

} // namespace dialogue_cut
