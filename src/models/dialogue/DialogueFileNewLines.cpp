/*
 * Builds PC and NPC dialogue lines from the six groups after the line number and writes them back
 * as brace groups. A group that fails to parse is recorded in LineErrors, with the raw line
 * rebuilt from the groups as read and the group's own text kept. An unedited line with errors can
 * then be written exactly as read, and an edited one is rebuilt with only its bad groups kept as
 * read. markEdited and dropGroupAsRead move a line from the first state to the second. Lines
 * compare by number.
 */
#include "DialogueFileNew.h"
#include "DialogueText.h"

namespace arcanum {

using dialogue_text::appendGroup;

namespace {

// Recorded when a line does not have exactly six groups after its number.
const char* const WRONG_GROUP_COUNT = "Number of items on this line doesn't match the normal number of items";

// Group group trimmed as a decimal number; each message is recorded when it
// applies.
int parseRequired(DialogueFileNew::Line& line, int group, const char* emptyMessage, const char* badMessage,
    const QStringList& fields, const QString& rest)
{
    // The group's text is kept for writing; the value returned is what toInt gave, 0 when it
    // failed.
    const QString trimmed = fields[group - 2].trimmed();
    if (trimmed.isEmpty())
        line.setError(QLatin1String(emptyMessage), fields, rest, group);
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (!ok)
        line.setError(QLatin1String(badMessage), fields, rest, group);
    return value;
}

// A group that holds no result has no field (it is written empty either
// way): a file of many short lines would otherwise hold one for each.
template <class Field> std::unique_ptr<Field> resultsOf(const QString& text)
{
    // A blank group is skipped without parsing.
    if (QStringView(text).trimmed().isEmpty())
        return nullptr;
    auto field = std::make_unique<Field>(text);
    // Text of only commas parses to nothing and also gets no field.
    if (field->items.isEmpty() && !field->errors)
        return nullptr;
    return field;
}

} // namespace

DialogueFileNew::Line::Line(int number, const QString& trailingText)
    : trailingText(trailingText)
    , number(number)
{
}

// Copying QSharedData starts the copy with its own reference count; errors is deep-copied.
DialogueFileNew::Line::Line(const Line& other)
    : QSharedData(other)
    , trailingText(other.trailingText)
    , number(other.number)
    , entriesKeptAfter(other.entriesKeptAfter)
    , errors(other.errors ? std::make_unique<LineErrors>(*other.errors) : nullptr)
{
}

DialogueFileNew::Line::~Line() = default;

bool DialogueFileNew::Line::operator<(const Line& other) const
{
    return number < other.number;
}

bool DialogueFileNew::Line::operator>(const Line& other) const
{
    return number > other.number;
}

// Only the first error builds the raw text, "{number}{group}…" followed by rest; later errors add
// messages and kept groups. A group outside the range fields holds marks the line to be kept
// whole.
void DialogueFileNew::Line::setError(
    const QString& message, const QStringList& fields, const QString& rest, int group)
{
    if (!errors) {
        QString raw;
        appendGroup(raw, number);
        for (const QString& field : fields)
            appendGroup(raw, field);
        raw += rest;
        errors = std::make_unique<LineErrors>(LineErrors { raw, {}, {}, false, false });
    }
    errors->messages.append(message);
    // fields holds groups 2 to 7.
    if (group >= 2 && group - 2 < fields.size())
        errors->groupsAsRead.insert(group, fields[group - 2]);
    else
        errors->keptWhole = true;
}

// Only a line with errors changes; one kept whole has no parsed values to rebuild from, so it
// stays as read.
void DialogueFileNew::Line::markEdited()
{
    if (errors && !errors->keptWhole)
        errors->rebuilt = true;
}

// Only a group that was kept as read counts; once the last one is dropped the line has no errors
// left.
void DialogueFileNew::Line::dropGroupAsRead(int group)
{
    if (!errors || errors->keptWhole || !errors->groupsAsRead.remove(group))
        return;
    errors->rebuilt = true;
    // Every group that did not parse was set anew: a line like any other.
    if (errors->groupsAsRead.isEmpty())
        errors.reset();
}

template <class Value>
void DialogueFileNew::Line::appendGroupOrAsRead(QString& out, int group, const Value& value) const
{
    // Writes the kept text of a group that failed to parse, so an edit elsewhere on the line
    // leaves that group as it was.
    if (keepsGroupAsRead(group))
        appendGroup(out, errors->groupsAsRead.value(group));
    else
        appendGroup(out, value);
}

DialogueFileNew::PCLine::PCLine(int number, const QStringList& fields, const QString& rest)
    : Line(number, rest)
    , tests(QString())
{
    // With the wrong count, nothing is parsed and the line keeps only its raw text.
    if (fields.size() != 6) {
        setError(QLatin1String(WRONG_GROUP_COUNT), fields, rest);
        return;
    }
    text = fields[0];
    const QString genderText = fields[1].trimmed();
    // A group other than "0" or "1" leaves gender at its default.
    if (genderText == QLatin1String("0"))
        gender = GENDER_FEMALE;
    else if (genderText == QLatin1String("1"))
        gender = GENDER_MALE;
    intelligence = parseRequired(*this, FOURTH_GROUP, "Intelligence item must not be empty",
        "Intelligence requirements could not be parsed", fields, rest);
    tests = DialogueTestField(fields[3]);
    response = parseRequired(*this, RESPONSE_GROUP, "Response line must not be empty",
        "Response line could not be parsed", fields, rest);
    // The group is trimmed first, so a results error keeps the trimmed text as its raw text.
    results = resultsOf<PCResultField>(fields[5].trimmed());
}

DialogueFileNew::PCLine::PCLine(const PCLine& other)
    : Line(other)
    , text(other.text)
    , gender(other.gender)
    , intelligence(other.intelligence)
    , tests(other.tests)
    , response(other.response)
    , results(other.results ? std::make_unique<PCResultField>(*other.results) : nullptr)
{
}

QString DialogueFileNew::PCLine::getCompleteLineText() const
{
    if (writtenAsRead())
        return errors->rawText;
    QString out;
    out.reserve(text.size() + trailingText.size() + 64);
    appendGroup(out, number);
    appendGroup(out, text);
    // GENDER_BOTH is written as an empty group.
    appendGroup(out, gender == GENDER_BOTH ? u"" : gender == GENDER_FEMALE ? u"0" : u"1");
    appendGroupOrAsRead(out, FOURTH_GROUP, intelligence);
    // The tests field returns its raw text when it has errors.
    appendGroup(out, tests.toString());
    appendGroupOrAsRead(out, RESPONSE_GROUP, response);
    appendGroup(out, results ? results->toString() : QString());
    out += trailingText;
    return out;
}

DialogueFileNew::NPCLine::NPCLine(int number, const QStringList& fields, const QString& rest)
    : Line(number, rest)
{
    if (fields.size() != 6) {
        setError(QLatin1String(WRONG_GROUP_COUNT), fields, rest);
        return;
    }
    text = fields[0];
    femaleText = fields[1];
    // The fourth group of an NPC line must be blank; a non-blank one is kept as read.
    if (!fields[2].trimmed().isEmpty())
        setError(
            QStringLiteral("{I} is not empty (3rd item) -> no valid NPC line"), fields, rest, FOURTH_GROUP);
    testsText = fields[3];
    const QString responseText = fields[4].trimmed();
    // An empty response leaves response unset, and it is written back as an empty group.
    if (!responseText.isEmpty()) {
        bool ok = false;
        response = responseText.toInt(&ok);
        if (!ok)
            setError(QStringLiteral("{R} (5th item) no valid number (but not empty)"), fields, rest,
                RESPONSE_GROUP);
    }
    results = resultsOf<NPCResultField>(fields[5]);
}

DialogueFileNew::NPCLine::NPCLine(const NPCLine& other)
    : Line(other)
    , text(other.text)
    , femaleText(other.femaleText)
    , testsText(other.testsText)
    , response(other.response)
    , results(other.results ? std::make_unique<NPCResultField>(*other.results) : nullptr)
{
}

QString DialogueFileNew::NPCLine::getCompleteLineText() const
{
    if (writtenAsRead())
        return errors->rawText;
    QString out;
    out.reserve(text.size() + femaleText.size() + testsText.size() + trailingText.size() + 64);
    appendGroup(out, number);
    appendGroup(out, text);
    appendGroup(out, femaleText);
    appendGroupOrAsRead(out, FOURTH_GROUP, QStringView());
    appendGroup(out, testsText);
    if (response)
        appendGroupOrAsRead(out, RESPONSE_GROUP, *response);
    else
        appendGroupOrAsRead(out, RESPONSE_GROUP, QStringView());
    appendGroup(out, results ? results->toString() : QString());
    out += trailingText;
    return out;
}

} // namespace arcanum
