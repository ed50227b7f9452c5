/*
 * Supplies the dialogue file's column titles and turns each dialogue chunk into an entry holding
 * an index, up to six item texts, a comment and a template of everything around them. A line that
 * parses into exactly six items is written back by filling that template with its index, items and
 * comment. Any other line keeps its raw chunk and writes it back unchanged.
 */
#include "DialogueFile.h"

#include "ArcanumConstants.h"

#include <QObject>

#include <cstdio>

namespace arcanum {

QString DialogueFile::getColumnTitle(EntryType type) const
{
    switch (static_cast<int>(type)) {
    case ENTRY_COMMENT:
        return QObject::tr("Comment");
    case ENTRY_INDEX:
        return QObject::tr("#");
    case 0:
        return QObject::tr("Text");
    case 1:
        return QObject::tr("Gender or female line");
    case 2:
        return QObject::tr("Int. Test");
    case 3:
        return QObject::tr("Condition");
    case 4:
        return QObject::tr("Response");
    case 5:
        return QObject::tr("Result");
    default:
        return QObject::tr("Invalid col. id");
    }
}

Mesfile::Entry* DialogueFile::createEntry(QStringView chunk, EntryArena* arena)
{
    return make<DialogueEntry>(chunk, arena);
}

namespace {

// Most lines have nothing between and around their groups; their templates
// share one string.
const QString PLAIN_DIALOGUE_TEMPLATE = QStringLiteral("{}{}{}{}{}{}{}");

} // namespace

DialogueFile::DialogueEntry::DialogueEntry(QString& chunk)
    : DialogueEntry(QStringView(chunk), nullptr)
{
}

DialogueFile::DialogueEntry::DialogueEntry(QStringView chunk, EntryArena* arena)
{
    const qsizetype indexClose = parseIndexGroup(chunk, arena);
    if (indexClose < 0)
        return;

    // The template keeps everything but the texts inside the groups.
    QString workingTemplate = chunk.first(findChar(chunk, OPEN_CHAR) + 1).toString();
    // keptFrom sits on the '}' that closed the previous group, so each step adds that brace,
    // whatever lies between the groups and the next '{'. For "{12}{Hi}" the template grows from
    // "{" to "{}{".
    qsizetype keptFrom = indexClose;
    qsizetype lastClose = indexClose;
    for (qsizetype open = findChar(chunk, OPEN_CHAR, lastClose); open >= 0;
         open = findChar(chunk, OPEN_CHAR, lastClose)) {
        const qsizetype close = findChar(chunk, CLOSE_CHAR, open);
        if (close < 0) {
            fail(QObject::tr("'{' at index %1 has no matching '}'").arg(open), chunk, arena);
            return;
        }
        items.append(keep(chunk.sliced(open + 1, close - open - 1), arena));
        workingTemplate.append(chunk.sliced(keptFrom, open + 1 - keptFrom));
        keptFrom = close;
        lastClose = close;
    }
    // A line holding only its index group keeps the rest, comment included, in the template.
    // Otherwise the template ends at the last '}' and what follows becomes the comment.
    if (items.isEmpty()) {
        workingTemplate.append(chunk.sliced(keptFrom));
    } else {
        workingTemplate.append(CLOSE_CHAR);
        comment = keep(commentAfter(chunk, lastClose), arena);
    }
    validationError.clear();
    valid = true;
    // A line with nothing around its groups ends as seven "{}" pairs and shares the one plain
    // template. writeFilledTemplate recognises that template by the address of its characters.
    lineTemplate
        = workingTemplate == PLAIN_DIALOGUE_TEMPLATE ? PLAIN_DIALOGUE_TEMPLATE : keep(workingTemplate, arena);

    // Short lines are padded with empty items so that all six columns can be read. Failing then
    // puts the raw chunk back as the template, so the line is written exactly as it was read.
    if (items.size() != ITEM_COUNT) {
        while (items.size() < ITEM_COUNT)
            items.append(QString());
        fail(QStringLiteral("Line doesn't contain 6 items"), chunk, arena);
    }
}

const QString& DialogueFile::DialogueEntry::getItemAt(unsigned i) const
{
    if (i < static_cast<unsigned>(items.size()))
        return items[i];
    // Out of range: the message goes to stderr and a shared empty string is returned, never a new
    // one.
    std::fputs("DialogueFile::DialogueEntry::getItemAt(): out of bounds\n", stderr);
    return EMPTY_STR;
}

void DialogueFile::DialogueEntry::setItemAt(unsigned i, const QString& text)
{
    if (i < static_cast<unsigned>(items.size()))
        items[i] = text;
    else
        std::fputs("DialogueFile::DialogueEntry::setItemAt(): out of bounds\n", stderr);
}

QString DialogueFile::DialogueEntry::getInfoAbout(EntryType type) const
{
    switch (static_cast<int>(type)) {
    case ENTRY_COMMENT:
        return comment;
    case ENTRY_INDEX:
        return QObject::tr("Line number %1").arg(indexToString(mesIndex));
    case 0:
        return getItemAt(0);
    // Only a trimmed "0" or "1" is a restriction; blank means any gender.
    case 1: {
        const QString gender = getItemAt(1).trimmed();
        if (gender.isEmpty())
            return QStringLiteral("all genders");
        if (gender == QLatin1String("0"))
            return QStringLiteral("female only");
        if (gender == QLatin1String("1"))
            return QStringLiteral("male only");
        return QStringLiteral("Invalid value: only 0, 1 or empty entry allowed");
    }
    case 2: {
        const QString bound = getItemAt(2).trimmed();
        // A leading '-' marks an upper bound: "-5" reads as "Maximum: 5", and "5" reads as
        // "Minimum: 5".
        if (bound.startsWith(QLatin1Char('-')))
            return QStringLiteral("Maximum: ") + bound.mid(1);
        return QStringLiteral("Minimum: ") + bound;
    }
    default:
        return QStringLiteral("Tooltip text: TODO");
    }
}

void DialogueFile::DialogueEntry::writeLine(LineWriter& writer) const
{
    // Valid lines are rebuilt from the template. A failed line's template is its raw chunk,
    // written as it was read.
    if (valid)
        writeFilledTemplate(
            writer, items.constData(), static_cast<int>(items.size()), PLAIN_DIALOGUE_TEMPLATE);
    else
        writer.put(lineTemplate);
}

} // namespace arcanum
