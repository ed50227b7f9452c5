/*
 * Parses and writes the tests and results groups of dialogue lines. parse splits a group on
 * commas; each item is a two-character code looked up in a catalogue, followed by its arguments,
 * and well-formed items are added to items. Any failure records a message and keeps the whole
 * group text in errors, and toString then writes that text back unchanged instead of rebuilding
 * it. The field subclasses differ only in the catalogue they pass: tests, PC results or NPC
 * results. Copies deep-copy the errors.
 */
#include "DialogueFileNew.h"
#include "DialogueText.h"

#include <QCoreApplication>
#include <QtDebug>

namespace arcanum {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// Linear search; the first entry with the code wins, and null when none has it.
const dlg::TestOrResultType* findEntry(const dlg::TestOrResultList& catalogue, QStringView code)
{
    for (const dlg::TestOrResultType* entry : catalogue) {
        if (entry->code == code)
            return entry;
    }
    return nullptr;
}

} // namespace

// errors is uniquely owned, so a copy gets its own LineErrors.
DialogueFileNew::ItemsField::ItemsField(const ItemsField& other)
    : items(other.items)
    , errors(other.errors ? std::make_unique<LineErrors>(*other.errors) : nullptr)
{
}

DialogueFileNew::ItemsField& DialogueFileNew::ItemsField::operator=(const ItemsField& other)
{
    if (this != &other) {
        items = other.items;
        errors = other.errors ? std::make_unique<LineErrors>(*other.errors) : nullptr;
    }
    return *this;
}

DialogueFileNew::ItemsField::~ItemsField() = default;

void DialogueFileNew::ItemsField::parse(
    const QString& text, const dlg::TestOrResultList& catalogue, Kind kind)
{
    // A blank group gives neither items nor errors.
    if (QStringView(text).trimmed().isEmpty())
        return;
    // Empty pieces, as in "a1,,b2", are skipped.
    for (QStringView piece : QStringView(text).tokenize(u',', Qt::SkipEmptyParts))
        parseItem(piece, catalogue, kind, text);
}

void DialogueFileNew::ItemsField::parseItem(
    QStringView piece, const dlg::TestOrResultList& catalogue, Kind kind, const QString& text)
{
    const QStringView item = piece.trimmed();
    // For the item "xy 5 7", code is "xy" and args " 5 7"; an item of one character gives a
    // one-character code.
    const QStringView code = item.left(2);
    const QStringView args = item.mid(code.size());
    const dlg::TestOrResultType* entry = findEntry(catalogue, code);
    if (!entry) {
        addError(translated("opcode '%1' is unknown").arg(code), text);
        return;
    }
    // With only "xy 5", count is 1, ok2 stays false, a message is recorded and no item is added.
    if (entry->argCount == 2) {
        // Only blanks separate the two arguments; anything after them is ignored.
        QStringView parts[2];
        int count = 0;
        for (QStringView part : args.tokenize(u' ', Qt::SkipEmptyParts)) {
            parts[count++] = part;
            if (count == 2)
                break;
        }
        bool ok1 = false, ok2 = false;
        const int value1 = count > 0 ? parts[0].trimmed().toInt(&ok1) : 0;
        const int value2 = count > 1 ? parts[1].trimmed().toInt(&ok2) : 0;
        if (!ok1)
            addError(translated("Argument 1 of opcode %1 could not be parsed").arg(code), text);
        if (!ok2)
            addError(translated("Argument 2 of opcode %1 could not be parsed").arg(code), text);
        if (ok1 && ok2)
            items.append({ entry, value1, value2 });
    } else if (entry->argCount == 1 || kind == Kind::Tests) {
        bool ok = false;
        const int value = args.trimmed().toInt(&ok);
        if (ok)
            items.append({ entry, value, 0 });
        else
            addError(translated("Argument 1 of opcode %1 could not be parsed").arg(code), text);
    } else if (entry->argCount == 0) {
        items.append({ entry, 0, 0 });
    } else {
        qWarning("Error this else should never be reached");
    }
}

// The first error keeps the whole group text, valid items included, as the raw text; later errors
// only add messages.
void DialogueFileNew::ItemsField::addError(const QString& message, const QString& text)
{
    if (!errors)
        errors = std::make_unique<LineErrors>(LineErrors { text, {}, {}, false, false });
    errors->messages.append(message);
}

// Rebuilt as "code value1[ value2]" joined by ", ": items xy 5 (one argument) and zw 3 4 (two)
// give "xy 5, zw 3 4". value1 is written even for an entry without arguments.
QString DialogueFileNew::ItemsField::toString() const
{
    if (errors)
        return errors->rawText;
    QString out;
    for (const dlg::TestOrResultData& item : items) {
        if (!out.isEmpty())
            out += QLatin1String(", ");
        out += item.type->code;
        out += QLatin1Char(' ');
        dialogue_text::appendNumber(out, item.value1);
        if (item.type->argCount == 2) {
            out += QLatin1Char(' ');
            dialogue_text::appendNumber(out, item.value2);
        }
    }
    return out;
}

DialogueFileNew::Line::DialogueResultField::DialogueResultField(
    const QString& text, const dlg::TestOrResultList* catalogue)
{
    // Without a catalogue the field stays empty and has no errors.
    if (!catalogue) {
        qWarning("ALL_RESULTS == NULL");
        return;
    }
    parse(text, *catalogue, Kind::Results);
}

DialogueFileNew::Line::DialogueResultField::~DialogueResultField() = default;

DialogueFileNew::PCLine::DialogueTestField::DialogueTestField(const QString& text)
{
    parse(text, dlg::test::ALL_TESTS, Kind::Tests);
}

DialogueFileNew::PCLine::PCResultField::PCResultField(const QString& text)
    : DialogueResultField(text, &dlg::result::ALL_PC_RESULTS)
{
}

DialogueFileNew::NPCLine::NPCResultField::NPCResultField(const QString& text)
    : DialogueResultField(text, &dlg::result::ALL_NPC_RESULTS)
{
}

} // namespace arcanum
