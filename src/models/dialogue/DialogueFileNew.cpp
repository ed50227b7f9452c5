#include "DialogueFileNew.h"

#include "ArcanumConstants.h"
#include "WholeFile.h"

#include <QFile>
#include <QTextStream>
#include <QtDebug>

#include <algorithm>
#include <vector>

namespace arcanum {

namespace {

constexpr int GROUPS_PER_ENTRY = 7;

// Each line read goes into its list at the position equal to its number,
// clamped to the list's length at that time. Inserting the lines one by one
// shifts the list for every line, quadratic in a file of many low numbers.
// The same order follows from the positions alone, last line first: the
// last line ends at its position; every earlier line ends in the free slot
// that has exactly its position's count of free slots before it, because
// the lines inserted after it are already placed around it. A Fenwick tree
// over the free slots finds that slot in log n.
template <class LinePtr> QList<LinePtr> placeAtClampedPositions(std::vector<LinePtr>& inFileOrder)
{
    const qsizetype count = qsizetype(inFileOrder.size());
    const auto position
        = [&](qsizetype i) { return std::clamp<qsizetype>(inFileOrder[size_t(i)]->number, 0, i); };
    bool appended = true;
    for (qsizetype i = 0; i < count && appended; ++i)
        appended = position(i) == i;
    if (appended)
        return QList<LinePtr>(inFileOrder.begin(), inFileOrder.end());

    // free[k] (1-based) counts the free slots in (k - lowbit(k), k].
    std::vector<qsizetype> free(size_t(count) + 1);
    for (qsizetype k = 1; k <= count; ++k)
        free[size_t(k)] = k & -k;
    qsizetype highestStep = 1;
    while (highestStep * 2 <= count)
        highestStep *= 2;
    std::vector<LinePtr> placed(static_cast<size_t>(count));
    for (qsizetype i = count - 1; i >= 0; --i) {
        // The slot after the first position(i) free ones.
        qsizetype slot = 0, before = position(i);
        for (qsizetype step = highestStep; step > 0; step /= 2) {
            if (slot + step <= count && free[size_t(slot + step)] <= before) {
                slot += step;
                before -= free[size_t(slot)];
            }
        }
        placed[size_t(slot)] = std::move(inFileOrder[size_t(i)]);
        for (qsizetype k = slot + 1; k <= count; k += k & -k)
            --free[size_t(k)];
    }
    return QList<LinePtr>(std::make_move_iterator(placed.begin()), std::make_move_iterator(placed.end()));
}

// text with CR LF for each line feed.
void appendWithCrLf(QString& out, QStringView text)
{
    for (qsizetype from = 0;;) {
        const qsizetype feed = text.indexOf(QLatin1Char('\n'), from);
        out += text.mid(from, feed < 0 ? -1 : feed - from);
        if (feed < 0)
            return;
        out += QLatin1String(WIN_ENDLINE);
        from = feed + 1;
    }
}

// Entries kept as written, each on lines of its own.
void appendKept(QString& out, QStringView kept)
{
    if (kept.isEmpty())
        return;
    appendWithCrLf(out, kept);
    out += QLatin1String(WIN_ENDLINE);
}

// The line end the text ends with, which reading its lines drops: a file
// that breaks off inside an entry is written back with it or without it,
// just as it was.
QStringView finalLineEnd(QStringView text)
{
    if (text.endsWith(QLatin1Char('\n')))
        return u"\n";
    if (text.endsWith(QLatin1Char('\r')))
        return u"\r";
    return {};
}

} // namespace

// The lines of each kind in the order they were read, the last of them, and
// the line of the file the next entry starts on.
struct DialogueFileNew::Entries {
    std::vector<NPCLinePtr> npc;
    std::vector<PCLinePtr> pc;
    Line* last = nullptr;
    qsizetype nextFileLine = 1;
};

// One entry as read: its brace groups; its whole text, from the first line
// read for it to the end of the line its last group closed on, lines joined
// by line feeds; where its trailing text starts in that text; how many lines
// of the file it took, and the first of them.
struct DialogueFileNew::Entry {
    QStringList fields;
    QString text;
    qsizetype restFrom = 0;
    qsizetype lineCount = 0;
    qsizetype firstFileLine = 0;
};

DialogueFileNew::DialogueFileNew(QFile* file)
    : file(file)
{
}

DialogueFileNew::~DialogueFileNew()
{
    delete file;
}

bool DialogueFileNew::load(Diagnostic* diagnostic)
{
    Diagnostic said { file ? file->fileName() : QString() };
    const bool read = loadFile(said);
    warn(said);
    if (diagnostic)
        *diagnostic = said;
    return read;
}

bool DialogueFileNew::loadFile(Diagnostic& said)
{
    report = {};
    if (!file || !file->exists()) {
        said.line = QStringLiteral("File doesn't exist.");
        return false;
    }
    if (loaded) {
        said.line = QStringLiteral("Failed to open file for reading");
        return false;
    }
    QByteArray bytes;
    if (!readWholeFile(said.path, MAX_TEXT_FILE_SIZE, bytes, &said, &onDisk))
        return false;
    loaded = true;
    return readBytes(bytes, said);
}

bool DialogueFileNew::read(QIODevice& device, Diagnostic* diagnostic)
{
    return read(device.readAll(), diagnostic);
}

bool DialogueFileNew::read(const QByteArray& bytes, Diagnostic* diagnostic)
{
    Diagnostic said { file ? file->fileName() : QString() };
    const bool read = readBytes(bytes, said);
    warn(said);
    if (diagnostic)
        *diagnostic = said;
    return read;
}

bool DialogueFileNew::readBytes(const QByteArray& bytes, Diagnostic& said)
{
    report = {};
    keptBeforeFirstLine.clear();
    keptAfterLines.clear();
    keptUnfinished.clear();
    const auto readAll = [&] {
        readLines(bytes);
        return true;
    };
    // The text and the lines take many times the file's size.
    if (guarded(said, QString(), false, readAll))
        return true;
    npcLines.clear();
    pcLines.clear();
    return false;
}

void DialogueFileNew::readLines(const QByteArray& bytes)
{
    QString text = dialogue_encoding::decode(bytes, &encoding);
    Entries entries;
    QTextStream stream(&text, QIODevice::ReadOnly);
    bool atEnd = false;
    while (!atEnd) {
        Entry entry = readEntry(stream, &atEnd);
        // A file cut off inside the first group of its last entry ends
        // in an entry without a group: text of an entry all the same.
        if (entry.fields.isEmpty() && !entry.text.contains(QLatin1Char('{')))
            break;
        entry.firstFileLine = entries.nextFileLine;
        entries.nextFileLine += entry.lineCount;
        addEntry(std::move(entry), entries);
    }
    if (!keptUnfinished.isEmpty())
        keptUnfinished += finalLineEnd(text);
    npcLines = placeAtClampedPositions(entries.npc);
    pcLines = placeAtClampedPositions(entries.pc);
    if (npcLines.isEmpty() && pcLines.isEmpty() && !QStringView(text).trimmed().isEmpty()) {
        report.noLineFound = true;
        if (report.firstProblem.isEmpty())
            report.firstProblem = QStringLiteral("No line of seven groups in braces found");
    }
}

QPair<QStringList, QString> DialogueFileNew::getNextEntry(QTextStream& stream, bool* atEnd)
{
    const Entry entry = readEntry(stream, atEnd);
    return { entry.fields, entry.text.mid(entry.restFrom) };
}

DialogueFileNew::Entry DialogueFileNew::readEntry(QTextStream& stream, bool* atEnd)
{
    Entry entry;
    if (stream.atEnd()) {
        *atEnd = true;
        return entry;
    }
    QString& text = entry.text;
    QStringList& fields = entry.fields;
    text = stream.readLine();
    entry.lineCount = 1;
    qsizetype pos = -1;
    // Where the searches go on after a line was appended: the text before
    // these places was already searched, which keeps an unclosed brace in a
    // long file from being searched again for every line.
    qsizetype openFrom = 0, closeFrom = 0;
    while (fields.size() < GROUPS_PER_ENTRY) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), std::max(pos + 1, openFrom));
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), std::max(open + 1, closeFrom));
        if (close < 0) {
            if (stream.atEnd())
                break;
            openFrom = open < 0 ? text.size() : open;
            closeFrom = text.size();
            text += QLatin1Char('\n') + stream.readLine();
            ++entry.lineCount;
            continue;
        }
        fields.append(text.mid(open + 1, close - open - 1));
        pos = close;
    }
    *atEnd = stream.atEnd();
    entry.restFrom = pos + 1;
    return entry;
}

void DialogueFileNew::addEntry(Entry entry, Entries& entries)
{
    if (entry.fields.size() < GROUPS_PER_ENTRY) {
        const QString message
            = QStringLiteral("Size of read items list  smaller than minimal size: %1 instead of %2")
                  .arg(entry.fields.size())
                  .arg(GROUPS_PER_ENTRY);
        qWarning("%s", qUtf8Printable(message));
        // Only the end of the file leaves an entry short of its groups.
        keepEntry(entry, message, KeptAt::End, entries);
        return;
    }
    QStringList& fields = entry.fields;
    const QString numberText = fields.takeFirst().trimmed();
    bool ok = false;
    const int number = numberText.toInt(&ok);
    if (!ok) {
        const QString message = QStringLiteral("Index could not be parsed: string was %1").arg(numberText);
        qWarning("%s", qUtf8Printable(message));
        keepEntry(entry, message, KeptAt::AfterLastLine, entries);
        return;
    }
    const QString rest = entry.text.mid(entry.restFrom);
    if (isNPCLine(fields)) {
        NPCLinePtr line(new NPCLine(number, fields, rest));
        noteProblems(*line, nullptr, line->results.get());
        entries.last = line.data();
        entries.npc.push_back(std::move(line));
    } else {
        PCLinePtr line(new PCLine(number, fields, rest));
        noteProblems(*line, &line->tests, line->results.get());
        entries.last = line.data();
        entries.pc.push_back(std::move(line));
    }
}

// An entry that could not be read is kept as written, where it stood: after
// the line read before it, which it follows wherever that line is written,
// or at the end when the file breaks off inside it. Leaving it out would
// lose it at the next save.
void DialogueFileNew::keepEntry(const Entry& entry, const QString& message, KeptAt at, Entries& entries)
{
    const qsizetype fileLine = entry.firstFileLine
        + QStringView(entry.text).left(entry.text.indexOf(QLatin1Char('{'))).count(QLatin1Char('\n'));
    if (++report.entriesKeptAsRead == 1) {
        report.firstEntryKeptLine = fileLine;
        report.firstEntryKeptProblem = message;
    }
    noteProblem(QStringLiteral("line %1 of the file: %2").arg(fileLine).arg(message));
    if (at == KeptAt::End) {
        keptUnfinished = entry.text;
        return;
    }
    QString* kept = &keptBeforeFirstLine;
    if (entries.last) {
        if (entries.last->entriesKeptAfter < 0) {
            entries.last->entriesKeptAfter = int(keptAfterLines.size());
            keptAfterLines.append(QString());
        }
        kept = &keptAfterLines[entries.last->entriesKeptAfter];
    }
    if (!kept->isEmpty())
        *kept += QLatin1Char('\n');
    *kept += entry.text;
}

QString DialogueFileNew::entriesKeptAfter(const Line& line) const
{
    return line.entriesKeptAfter < 0 ? QString() : keptAfterLines.value(line.entriesKeptAfter);
}

void DialogueFileNew::noteProblems(const Line& line, const ItemsField* tests, const ItemsField* results)
{
    if (line.errors) {
        ++report.linesKeptAsRead;
        noteProblem(line.errors->messages.value(0), &line);
    }
    for (const ItemsField* field : { tests, results }) {
        if (field && field->errors) {
            ++report.fieldsKeptAsRead;
            noteProblem(field->errors->messages.value(0), &line);
        }
    }
}

void DialogueFileNew::noteProblem(const QString& message, const Line* line)
{
    if (!report.firstProblem.isEmpty())
        return;
    report.firstProblem = line ? QStringLiteral("line %1: %2").arg(line->number).arg(message) : message;
}

bool DialogueFileNew::isNPCLine(const QStringList& fields)
{
    return fields.size() > 2 && fields[2].trimmed().isEmpty();
}

DialogueFileNew::PCLinePtr DialogueFileNew::getPCLine(int number) const
{
    // Every line is looked at: a file whose lines are out of order keeps
    // that order until a line is edited, and its lines must be found too.
    for (const PCLinePtr& line : pcLines) {
        if (line->number == number)
            return line;
    }
    return {};
}

template <class LinePtr>
void DialogueFileNew::writeLine(QString& out, const LinePtr& line, QStringView prefix) const
{
    out += prefix;
    appendWithCrLf(out, line->getCompleteLineText());
    out += QLatin1String(WIN_ENDLINE);
}

// Both lists merged by number, each in its own order; of an NPC line and a
// PC line with the same number the NPC line comes first.
template <class Write> void DialogueFileNew::forEachLineInFileOrder(Write write) const
{
    const QStringView pcPrefix = u"\t";
    qsizetype i = 0, j = 0;
    while (i < pcLines.size() && j < npcLines.size()) {
        if (pcLines[i]->number < npcLines[j]->number)
            write(*pcLines[i++], pcPrefix);
        else
            write(*npcLines[j++], QStringView());
    }
    for (; i < pcLines.size(); ++i)
        write(*pcLines[i], pcPrefix);
    for (; j < npcLines.size(); ++j)
        write(*npcLines[j], QStringView());
}

QString DialogueFileNew::toText() const
{
    QString out;
    appendKept(out, keptBeforeFirstLine);
    forEachLineInFileOrder([&](const Line& line, QStringView prefix) {
        writeLine(out, &line, prefix);
        if (line.entriesKeptAfter >= 0)
            appendKept(out, keptAfterLines.value(line.entriesKeptAfter));
    });
    // A file that breaks off inside an entry ends as it did.
    if (keptUnfinished.isEmpty())
        out += QLatin1String(WIN_ENDLINE);
    else
        appendWithCrLf(out, keptUnfinished);
    return out;
}

bool DialogueFileNew::toBytes(QByteArray& bytes, QString* error) const
{
    if (dialogue_encoding::encode(toText(), encoding, bytes))
        return true;
    if (error)
        *error = unencodableCharacter();
    return false;
}

// Which character of which line the file's encoding cannot hold, so that
// the user can find it and change it.
QString DialogueFileNew::unencodableCharacter() const
{
    QString found;
    forEachLineInFileOrder([&](const Line& line, QStringView) {
        if (!found.isEmpty())
            return;
        const QString text = line.getCompleteLineText();
        const qsizetype at = dialogue_encoding::firstUnencodable(text, encoding);
        if (at < 0)
            return;
        const char32_t code = text[at].isHighSurrogate() && at + 1 < text.size()
            ? QChar::surrogateToUcs4(text[at], text[at + 1])
            : text[at].unicode();
        found = QStringLiteral("Line %1 holds the character '%2' (U+%3), which the file's encoding (%4) "
                               "cannot hold")
                    .arg(line.number)
                    .arg(QString::fromUcs4(&code, 1))
                    .arg(QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                    .arg(dialogue_encoding::name(encoding));
    });
    if (found.isEmpty())
        found = QStringLiteral("The text cannot be written in the file's character encoding");
    return found;
}

bool DialogueFileNew::write(QIODevice& device) const
{
    QByteArray bytes;
    return toBytes(bytes) && device.write(bytes) == bytes.size();
}

bool DialogueFileNew::save(QFile* target, Diagnostic* diagnostic)
{
    return save(target, SaveConsent(), diagnostic) == SaveStatus::Saved;
}

SaveStatus DialogueFileNew::save(QFile* target, SaveConsent consent, Diagnostic* diagnostic)
{
    Diagnostic said { target->fileName() };
    // The whole text, and its bytes, are built in memory.
    const SaveStatus status
        = guarded(said, QString(), SaveStatus::Failed, [&] { return writeFile(consent, said); });
    // The questions are the user's to answer, not faults.
    if (status == SaveStatus::Failed)
        warn(said);
    if (diagnostic)
        *diagnostic = said;
    return status;
}

SaveStatus DialogueFileNew::writeFile(SaveConsent consent, Diagnostic& said)
{
    // Every byte is ready before the target is touched.
    QByteArray bytes;
    if (!toBytes(bytes, &said.line))
        return SaveStatus::Failed;
    return saveGameFile(said.path, bytes, onDisk, consent, &said);
}

} // namespace arcanum
