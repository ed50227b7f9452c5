/*
 * Parses and rebuilds the two kinds of line of a dialogue file, each given as its number, the
 * brace groups the caller split out and the text after them. PCLine and NPCLine each expect six
 * groups and parse them into fields. Any problem goes through setError, which keeps the line's
 * text rebuilt from the groups as read, so getCompleteLineText writes a faulty line back as read
 * and a sound one from its fields. Copies are deep, so a copy can gain errors or new results
 * without touching the line it came from.
 */
#include "DialogueFileNew.h"

namespace arcanum {

namespace {

const char* const WRONG_GROUP_COUNT = "Number of items on this line doesn't match the normal number of items";

// Wraps text as one brace group; with the int overload, group(7) gives "{7}".
QString group(const QString& text)
{
    return QLatin1Char('{') + text + QLatin1Char('}');
}

QString group(int number)
{
    return group(QString::number(number));
}

// text trimmed as a decimal number; each message is recorded when it applies.
int parseRequired(DialogueFileNew::Line& line, const QString& text, const char* emptyMessage, const char* badMessage,
                  const QStringList& fields, const QString& rest)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        line.setError(QLatin1String(emptyMessage), fields, rest);
    // This runs even after an empty text: toInt fails on it too, so an empty item records both
    // messages. On any failure 0 is returned.
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (!ok)
        line.setError(QLatin1String(badMessage), fields, rest);
    return value;
}

} // namespace

DialogueFileNew::Line::Line(int number, const QString& trailingText)
    : trailingText(trailingText)
    , number(number)
{
}

// Deep-copies errors because a unique_ptr cannot be shared; the copy's QSharedData count starts
// afresh rather than being taken from other.
DialogueFileNew::Line::Line(const Line& other)
    : QSharedData(other)
    , trailingText(other.trailingText)
    , number(other.number)
    , errors(other.errors ? std::make_unique<LineErrors>(*other.errors) : nullptr)
{
}

DialogueFileNew::Line::~Line() = default;

// Lines are ordered by number alone, whatever their text.
bool DialogueFileNew::Line::operator<(const Line& other) const
{
    return number < other.number;
}

bool DialogueFileNew::Line::operator>(const Line& other) const
{
    return number > other.number;
}

void DialogueFileNew::Line::setError(const QString& message, const QStringList& fields, const QString& rest)
{
    // Only the first error builds the raw text; later ones only add messages. With number 5,
    // fields "Hi" and "1" and rest " x", it is "{5}{Hi}{1} x".
    if (!errors) {
        QString raw = group(number);
        for (const QString& field : fields)
            raw += group(field);
        errors = std::make_unique<LineErrors>(LineErrors { raw + rest, {} });
    }
    errors->messages.append(message);
}

DialogueFileNew::PCLine::PCLine(int number, const QStringList& fields, const QString& rest)
    : Line(number, rest)
    , tests(QString())
{
    // On a wrong count nothing is parsed, but results is still set, so it is never null after
    // construction.
    if (fields.size() != 6) {
        setError(QLatin1String(WRONG_GROUP_COUNT), fields, rest);
        results = std::make_unique<PCResultField>(QString());
        return;
    }
    text = fields[0];
    const QString genderText = fields[1].trimmed();
    // Gender text other than "0" or "1", such as "2" or empty, records no error and keeps gender's
    // initial value.
    if (genderText == QLatin1String("0"))
        gender = GENDER_FEMALE;
    else if (genderText == QLatin1String("1"))
        gender = GENDER_MALE;
    intelligence = parseRequired(*this, fields[2], "Intelligence item must not be empty",
                                 "Intelligence requirements could not be parsed", fields, rest);
    tests = DialogueTestField(fields[3]);
    response = parseRequired(*this, fields[4], "Response line must not be empty",
                             "Response line could not be parsed", fields, rest);
    // PC results are trimmed; an NPC line keeps its results text untrimmed.
    results = std::make_unique<PCResultField>(fields[5].trimmed());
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
    // A line with any error is written back as its raw text, so a broken line survives a save as
    // it was read.
    if (errors)
        return errors->rawText;
    // GENDER_BOTH writes an empty group and female writes "0"; any other value writes "1".
    const QString genderText = gender == GENDER_BOTH ? QString() : gender == GENDER_FEMALE ? "0" : "1";
    return group(number) + group(text) + group(genderText) + group(intelligence) + group(tests.toString())
        + group(response) + group(results ? results->toString() : QString()) + trailingText;
}

DialogueFileNew::NPCLine::NPCLine(int number, const QStringList& fields, const QString& rest)
    : Line(number, rest)
{
    if (fields.size() != 6) {
        setError(QLatin1String(WRONG_GROUP_COUNT), fields, rest);
        results = std::make_unique<NPCResultField>(QString());
        return;
    }
    text = fields[0];
    femaleText = fields[1];
    // This group holds intelligence on a PC line; on an NPC line, any non-blank text is an error.
    if (!fields[2].trimmed().isEmpty())
        setError(QStringLiteral("{I} is not empty (3rd item) -> no valid NPC line"), fields, rest);
    testsText = fields[3];
    // -1 stands for an empty response, so a -1 written in the file comes back as an empty group.
    response = -1;
    const QString responseText = fields[4].trimmed();
    if (!responseText.isEmpty()) {
        bool ok = false;
        response = responseText.toInt(&ok);
        if (!ok)
            setError(QStringLiteral("{R} (5th item) no valid number (but not empty)"), fields, rest);
    }
    results = std::make_unique<NPCResultField>(fields[5]);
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
    if (errors)
        return errors->rawText;
    const QString responseText = response == -1 ? QString() : QString::number(response);
    // The third group is always written empty.
    return group(number) + group(text) + group(femaleText) + group(QString()) + group(testsText)
        + group(responseText) + group(results ? results->toString() : QString()) + trailingText;
}

} // namespace arcanum
