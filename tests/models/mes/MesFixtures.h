#pragma once

#include "Mesfile.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTextCodec>

#include <optional>

// Small helpers shared by the message-file tests.
namespace mesfixtures {

using testsupport::readFile;
using testsupport::writeFile;

// What a load and a save promise for a file whose index groups are plain
// numbers: leading blanks and tabs gone, every carriage return gone, every
// line ending in CR LF, the last one included.
inline QByteArray lineNormalized(QByteArray bytes)
{
    bytes.replace('\r', QByteArray());
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    QByteArray out;
    for (const QByteArray& line : bytes.split('\n')) {
        qsizetype blanks = 0;
        while (blanks < line.size() && (line[blanks] == ' ' || line[blanks] == '\t'))
            ++blanks;
        out += line.mid(blanks) + "\r\n";
    }
    return out;
}

namespace detail {

// The file cut where the reader cuts it, each part in the form a save
// writes its lines: the commentary (empty when the file begins with an
// entry), then one chunk per line that begins with '{' once its blanks
// and tabs are dropped.
inline QList<QByteArray> commentaryAndChunks(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QByteArray> parts { QByteArray() };
    const QByteArray lines = lineNormalized(bytes);
    for (qsizetype from = 0; from < lines.size();) {
        const qsizetype next = lines.indexOf('\n', from) + 1;
        if (lines[from] == '{')
            parts.append(QByteArray());
        parts.last() += lines.mid(from, next - from);
        from = next;
    }
    return parts;
}

// Whether the groups after position from are the items of an entry that
// parses: a message file's one item group closed (any group after it is
// comment), or exactly six groups of a dialogue table line, every one
// closed.
inline bool itemsParse(const QByteArray& chunk, qsizetype from, int itemGroups)
{
    for (int groups = 0;; ++groups) {
        if (itemGroups == 1 && groups == 1)
            return true;
        const qsizetype open = chunk.indexOf('{', from);
        if (open < 0)
            return groups == itemGroups;
        from = chunk.indexOf('}', open);
        if (from < 0)
            return false;
    }
}

// The number group of a chunk (from its '{' to its '}') and its value, when
// the entry parses.
struct NumberGroup {
    qsizetype open = -1;
    qsizetype close = -1;
    int value = 0;
};
inline std::optional<NumberGroup> numberOfParsedEntry(const QByteArray& chunk, int itemGroups)
{
    NumberGroup group;
    group.open = chunk.indexOf('{');
    group.close = group.open < 0 ? -1 : chunk.indexOf('}', group.open);
    if (group.close < 0)
        return std::nullopt;
    bool ok = false;
    group.value = chunk.mid(group.open + 1, group.close - group.open - 1).trimmed().toInt(&ok, 10);
    if (!ok || !itemsParse(chunk, group.close, itemGroups))
        return std::nullopt;
    return group;
}

} // namespace detail

// For each entry of a message file (itemGroups 1) or of a dialogue file read
// as a table (itemGroups 6), in file order: whether it parses, as the format
// has it, without the model.
inline QList<bool> entriesThatParse(const QByteArray& bytes, int itemGroups)
{
    QList<bool> parsed;
    const QList<QByteArray> parts = detail::commentaryAndChunks(bytes);
    for (qsizetype i = 1; i < parts.size(); ++i)
        parsed << detail::numberOfParsedEntry(parts[i], itemGroups).has_value();
    return parsed;
}

// What a load and a save in the same encoding give back for any file, as
// the format has it, without the model: the line-level changes of
// lineNormalized, no byte-order mark, and the number of every entry that
// parses written in plain decimal ('{007}' and '{ 7 }' become '{7}').
inline QByteArray savedForm(const QByteArray& bytes, int itemGroups)
{
    QList<QByteArray> parts = detail::commentaryAndChunks(bytes);
    QByteArray out = parts.takeFirst();
    for (QByteArray& chunk : parts) {
        if (const auto number = detail::numberOfParsedEntry(chunk, itemGroups))
            chunk.replace(
                number->open + 1, number->close - number->open - 1, QByteArray::number(number->value));
        out += chunk;
    }
    return out;
}

inline QTextCodec* codec(const char* name)
{
    return QTextCodec::codecForName(name);
}

// Every byte value in order, but those given.
inline QByteArray allBytesBut(const QByteArray& left)
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value) {
        if (!left.contains(static_cast<char>(value)))
            bytes += static_cast<char>(value);
    }
    return bytes;
}

// What save would write, or the reason it would refuse, for comparing.
inline QByteArray encoded(const arcanum::Mesfile& model, QTextCodec* textCodec)
{
    QByteArray bytes;
    QString problem;
    if (!model.encode(textCodec, bytes, &problem))
        return "refused: " + problem.toUtf8();
    return bytes;
}

} // namespace mesfixtures
