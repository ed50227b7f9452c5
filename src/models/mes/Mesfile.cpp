/*
 * Reads message and dialogue files into entries and writes them back. On load, the bytes are
 * decoded and stripped of carriage returns, then split into chunks: one line plus every following
 * line that does not start with '{'. Text before the first entry becomes the commentary, and every
 * chunk after it becomes an entry built in the file's arena. Saving goes the other way: the
 * commentary and each entry's line pass through one LineWriter with "\r\n" line ends, are encoded,
 * and are saved against the stamp taken at load. Entries must be destroyed before the arena
 * holding them, which both the destructor and clear() ensure.
 */
#include "Mesfile.h"

#include "ArcanumConstants.h"
#include "CharSearch.h"
#include "DialogueFile.h"
#include "EncodingGuess.h"
#include "TextEncoding.h"
#include "WholeFile.h"

#include <QObject>

#include <algorithm>
#include <limits>

namespace arcanum {

namespace {

const QLatin1Char NEWLINE('\n');

// readChunk trims chunks at the front, so an indented first line still counts as an entry.
bool startsEntry(QStringView line)
{
    return !line.isEmpty() && line.front() == OPEN_CHAR;
}

// Removes every carriage return in place. Each found by the vectorised
// search, the text between two is moved in one piece: about a third faster
// than the toolkit's remove() on a text of megabytes.
void removeCarriageReturns(QString& text)
{
    const QChar carriageReturn(u'\r');
    // For "a\r\nb\r\n" the first '\r' is at 1: "\nb" moves to 1, then "\n" moves to 3, and
    // truncating leaves "a\nb\n".
    qsizetype found = findInLine(text, carriageReturn);
    if (found < 0)
        return;
    // data() detaches the string, so the view covers the same buffer that the copies write into.
    QChar* const data = text.data();
    const QStringView view(data, text.size());
    qsizetype kept = found;
    // kept never passes found, so each copy only writes over characters the search has already
    // gone past.
    while (found >= 0) {
        const qsizetype next = findInLine(view, carriageReturn, found + 1);
        const qsizetype end = next < 0 ? view.size() : next;
        std::copy(data + found + 1, data + end, data + kept);
        kept += end - found - 1;
        found = next;
    }
    text.truncate(kept);
}

// Only spaces and tabs count as blanks; if the rest is all blank, the result is text.size().
qsizetype skipBlanks(QStringView text, qsizetype at)
{
    while (at < text.size() && (text[at] == QLatin1Char(' ') || text[at] == QLatin1Char('\t')))
        ++at;
    return at;
}

} // namespace

// --- Mesfile ---------------------------------------------------------------

Mesfile::Mesfile()
    : arena(std::make_unique<EntryArena>())
{
}

Mesfile::Mesfile(const QString& path)
    : file(path)
    , arena(std::make_unique<EntryArena>())
{
}

// The entries go first: those read from the file live in the arena.
Mesfile::~Mesfile()
{
    entries.clear();
}

// An entry built in the arena only has its destructor run, because the arena frees its memory but
// never destroys objects; any other entry is deleted.
void Mesfile::EntryDeleter::operator()(Entry* entry) const
{
    if (inArena)
        entry->~Entry();
    else
        delete entry;
}

int Mesfile::getItemCount() const
{
    return 1;
}

QString Mesfile::getColumnTitle(EntryType type) const
{
    switch (static_cast<int>(type)) {
    case ENTRY_INDEX:
        return QStringLiteral("#");
    case ENTRY_COMMENT:
        return QStringLiteral("Comment");
    case 0:
        return QStringLiteral("Item 1");
    default:
        return QObject::tr("Item %1").arg(static_cast<int>(type));
    }
}

Mesfile::Entry* Mesfile::newEntry(QString& chunk)
{
    return createEntry(chunk, nullptr);
}

Mesfile::Entry* Mesfile::createEntry(QStringView chunk, EntryArena* arena)
{
    return make<MesEntry>(chunk, arena);
}

// The extension is matched without regard to case. The caller owns the object returned.
Mesfile* Mesfile::getInstance(const QString& path)
{
    if (path.endsWith(QLatin1String(".dlg"), Qt::CaseInsensitive))
        return new DialogueFile(path);
    return new Mesfile(path);
}

// The entries go before the arena is replaced, since some of them live in it. Resetting onDisk
// drops the stamp of the last load.
void Mesfile::clear()
{
    commentary.clear();
    entries.clear();
    arena = std::make_unique<EntryArena>();
    onDisk = {};
}

QString Mesfile::trimFront(const QString& text)
{
    const QStringView trimmed = trimFront(QStringView(text));
    // When nothing is trimmed, the same string is returned, shared rather than copied.
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QStringView Mesfile::trimFront(QStringView text)
{
    return text.sliced(skipBlanks(text, 0));
}

// The chunk is returned as a string of its own, without carriage returns.
QString Mesfile::getDataUpToNextEntry(QStringView text, qsizetype* pos, bool* atEnd)
{
    QString trimmed;
    QString chunk = readChunk(text, pos, atEnd, trimmed).toString();
    chunk.remove(QLatin1Char('\r'));
    return chunk;
}

QStringView Mesfile::readChunk(QStringView text, qsizetype* pos, bool* atEnd, QString& trimmed)
{
    // A pos past the end is clamped, and a chunk starting at the end sets atEnd at once.
    const qsizetype start = std::min(*pos, text.size());
    if (start >= text.size() && atEnd)
        *atEnd = true;

    // Find where the chunk ends: after its first line, whatever that holds,
    // and after every following line that does not begin with '{'. A chunk
    // whose lines need no change is a view of the text.
    bool unchanged = true;
    qsizetype at = start;
    bool firstLine = true;
    // The first line is always taken, even if it starts with '{'. For "{1}{a}\n  b\n{2}{c}\n" the
    // chunk is "{1}{a}\n" plus the indented line, and pos stops at "{2}".
    while (firstLine || at < text.size()) {
        const qsizetype contentFrom = skipBlanks(text, at);
        if (!firstLine && contentFrom < text.size() && text[contentFrom] == OPEN_CHAR)
            break;
        const qsizetype lineEnd = findInLine(text, NEWLINE, contentFrom);
        // An indented line, or a last line with no '\n', forces the trimmed copy. Either way every
        // line of the result ends in '\n'.
        unchanged = unchanged && contentFrom == at && lineEnd >= 0;
        at = lineEnd < 0 ? text.size() : lineEnd + 1;
        firstLine = false;
    }
    *pos = at;
    if (at >= text.size() && atEnd)
        *atEnd = true;
    if (unchanged)
        return text.sliced(start, at - start);

    trimmed.clear();
    qsizetype lineStart = start;
    do {
        qsizetype lineEnd = findInLine(text, NEWLINE, lineStart);
        if (lineEnd < 0 || lineEnd >= at)
            lineEnd = at;
        trimmed.append(trimFront(text.sliced(lineStart, lineEnd - lineStart))).append(NEWLINE);
        lineStart = lineEnd + 1;
    } while (lineStart < at);
    // The view points into the caller's trimmed buffer, so it is only good until the next call
    // reuses that buffer.
    return trimmed;
}

bool Mesfile::load(QTextCodec* codec, Diagnostic* diagnostic)
{
    clear();
    Diagnostic said { file.fileName() };
    QByteArray bytes;
    FileStamp stamp;
    // The whole file is read at once, up to MAX_TEXT_FILE_SIZE, together with its stamp.
    bool loaded = readWholeFile(said.path, MAX_TEXT_FILE_SIZE, bytes, &said, &stamp);
    if (!loaded) {
        encodingProblem.clear();
        // The model's own word for a file that is gone.
        if (QFile::exists(said.path))
            warn(said);
        else
            qWarning("File doesn't exist.");
    } else {
        // A file with another extension is only warned about and still read.
        if (!said.path.endsWith(QLatin1String(".mes"), Qt::CaseInsensitive)
            && !said.path.endsWith(QLatin1String(".dlg"), Qt::CaseInsensitive))
            qWarning("Mesfile::load(): WARNING: filename doesn'tend with .mes or .dlg\n");
        loaded = readBytes(bytes, codec, said);
        // The stamp is kept only when the bytes also parsed. It goes to saveGameFile on the next
        // save.
        if (loaded)
            onDisk = stamp;
    }
    if (diagnostic)
        *diagnostic = said;
    return loaded;
}

bool Mesfile::read(const QByteArray& bytes, QTextCodec* codec, Diagnostic* diagnostic)
{
    // Parses bytes already in memory. readBytes clears the file, so the stamp of any earlier load
    // is dropped.
    Diagnostic said { getFilename() };
    const bool read = readBytes(bytes, codec, said);
    if (diagnostic)
        *diagnostic = said;
    return read;
}

bool Mesfile::readBytes(const QByteArray& bytes, QTextCodec* codec, Diagnostic& said)
{
    clear();
    encodingProblem.clear();
    likelyEncoding.clear();
    // Empty bytes fail with a message in the diagnostic but nothing on the warning channel.
    if (bytes.isEmpty()) {
        // Silent on the warning channel: an empty file is no fault of the
        // model, only nothing to show.
        said.line = QStringLiteral("Cannot read %1: the file is empty").arg(said.path);
        return false;
    }
    // The text and the entries take several times the file's size.
    const bool read = guarded(said, QStringLiteral("Cannot read %1: ").arg(said.path), false,
        [&] { return decode(bytes, codec, said); });
    // After a failure everything is cleared again, so no half-parsed entries or encoding notes
    // remain.
    if (!read) {
        clear();
        encodingProblem.clear();
        likelyEncoding.clear();
        warn(said);
    }
    return read;
}

bool Mesfile::decode(const QByteArray& bytes, QTextCodec* codec, Diagnostic& said)
{
    // Larger sizes are refused before decoding starts.
    if (bytes.size() > std::numeric_limits<int>::max()) {
        said.line = QStringLiteral("Cannot read %1: the file is too large").arg(said.path);
        return false;
    }
    textencoding::Decoded decoded = textencoding::decode(bytes, codec);
    encodingProblem = decoded.problem;
    // An encoding is guessed only when decoding reported a problem.
    if (!encodingProblem.isEmpty())
        likelyEncoding = QString::fromLatin1(guessEncoding(bytes));
    // The game's files end their lines in "\r\n", as the writer does.
    savedSizeHint = decoded.text.size();
    // Carriage returns never reach the model; removing them after decoding
    // keeps multi-byte encodings intact.
    removeCarriageReturns(decoded.text);
    parse(decoded.text);
    loaded = true;
    return true;
}

void Mesfile::parse(QStringView text)
{
    qsizetype pos = 0;
    bool atEnd = false;
    QString trimmed;
    QStringView chunk = readChunk(text, &pos, &atEnd, trimmed);
    // The first chunk is an entry only if it starts with '{'. Otherwise it is the commentary,
    // copied because the chunk may view the text or the reused trimmed buffer.
    if (startsEntry(chunk))
        entries.emplace_back(createEntry(chunk, arena.get()), EntryDeleter { true });
    else
        commentary = chunk.toString();
    // Every later chunk starts at a line beginning with '{'. The loop ends once a chunk reaches
    // the end of the text, so a file ending in a complete line adds no empty entry.
    while (!atEnd) {
        chunk = readChunk(text, &pos, &atEnd, trimmed);
        entries.emplace_back(createEntry(chunk, arena.get()), EntryDeleter { true });
    }
}

QString Mesfile::fileText() const
{
    // The size hint was taken while the "\r\n" line ends were still in the text. The extra 2
    // leaves room for a line end added after the commentary.
    LineWriter writer(true, savedSizeHint + 2);
    writer.put(commentary);
    // A commentary without a final line end gets one, so the first entry starts on its own line.
    if (!commentary.isEmpty() && !commentary.endsWith(NEWLINE))
        writer.endLine();
    for (const auto& entry : entries)
        entry->writeLine(writer);
    return writer.take();
}

bool Mesfile::encode(QTextCodec* codec, QByteArray& bytes, QString* error) const
{
    bytes.clear();
    // Text that was not decoded exactly is never encoded again, since the bytes written would
    // differ from those read.
    if (!encodingProblem.isEmpty()) {
        if (error)
            *error = QStringLiteral("the file was not read exactly (%1); saving it would change what nobody "
                                    "edited")
                         .arg(encodingProblem);
        return false;
    }
    return textencoding::encode(fileText(), codec, bytes, error);
}

bool Mesfile::save(const QString& path, QTextCodec* codec, Diagnostic* diagnostic)
{
    // Asks with a default SaveConsent and counts only SaveStatus::Saved as success.
    return save(path, codec, SaveConsent(), diagnostic) == SaveStatus::Saved;
}

SaveStatus Mesfile::save(const QString& path, QTextCodec* codec, SaveConsent consent, Diagnostic* diagnostic)
{
    Diagnostic said { path };
    // The whole text, and its bytes, are built in memory.
    const SaveStatus status = guarded(said, QStringLiteral("In Mesfile::save(): "), SaveStatus::Failed,
        [&] { return writeFile(path, codec, consent, said); });
    // The questions are the user's to answer, not failures.
    if (status == SaveStatus::Failed)
        warn(said);
    if (diagnostic)
        *diagnostic = said;
    return status;
}

SaveStatus Mesfile::writeFile(const QString& path, QTextCodec* codec, SaveConsent consent, Diagnostic& said)
{
    QByteArray bytes;
    QString problem;
    // The encoding problem becomes the diagnostic's line, and nothing is written.
    if (!encode(codec, bytes, &problem)) {
        said.line = QStringLiteral("Cannot save %1: %2").arg(path, problem);
        return SaveStatus::Failed;
    }
    return saveGameFile(path, bytes, onDisk, consent, &said);
}

int Mesfile::countInvalidEntries(int* first) const
{
    int count = 0;
    // first stays -1 when every entry is valid. With valid, invalid, invalid, the result is 2 and
    // first is 1.
    if (first)
        *first = -1;
    for (int i = 0; i < getEntryCount(); ++i) {
        if (entries[i]->isValid())
            continue;
        if (first && count == 0)
            *first = i;
        ++count;
    }
    return count;
}

int Mesfile::lineOfEntry(int index) const
{
    qsizetype line = 1 + commentary.count(NEWLINE);
    for (int i = 0; i < std::min(index, getEntryCount()); ++i)
        line += entries[i]->getLine().count(NEWLINE);
    return static_cast<int>(line);
}

// --- Entry -------------------------------------------------------------------

Mesfile::Entry::Entry(const QString&)
{
}

Mesfile::Entry::~Entry() = default;

const QString& Mesfile::Entry::getValidationError() const
{
    // An entry without a message reports the shared NO_ERROR text.
    return validationError.isEmpty() ? NO_ERROR : validationError;
}

// The raw chunk becomes the template that writeLine puts out unchanged. The comment is cleared
// because that raw text already holds it.
void Mesfile::Entry::setErrorState(const QString& message, const QString& raw)
{
    valid = false;
    validationError = message;
    comment.clear();
    lineTemplate = raw;
}

void Mesfile::Entry::fail(const QString& message, QStringView chunk, EntryArena* arena)
{
    setErrorState(message, keep(chunk, arena));
}

QString Mesfile::Entry::indexToString(unsigned index)
{
    // The same writer as the file's, so negative indexes show as they are written.
    QChar digits[LineWriter::MAX_INDEX_LENGTH];
    return QString(digits, LineWriter::writeIndex(digits, index) - digits);
}

bool Mesfile::Entry::parseIndex(QStringView text, unsigned* index)
{
    // Plain numbers are by far the most common; everything else (signs,
    // blanks, leading zeros, overflow) goes through the toolkit's conversion.
    if (!text.isEmpty() && text.size() <= 9 && text.front() != QLatin1Char('0')) {
        // Nine digits reach at most 999999999, so no overflow is possible. "0" and numbers with
        // leading zeros take the slower path.
        unsigned plain = 0;
        bool digitsOnly = true;
        for (const QChar c : text) {
            digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            // The value is built even from non-digits; it is used only when every character was a
            // digit.
            plain = plain * 10 + (c.unicode() - '0');
        }
        if (digitsOnly) {
            *index = plain;
            return true;
        }
    }
    // The toolkit's conversion would stop at a NUL and take the digits
    // before it, dropping the rest of the group when the entry is written.
    if (text.contains(QChar(0)))
        return false;
    bool ok = false;
    // toInt accepts a sign: "-5" is stored as the unsigned pattern of -5 and written back as "-5".
    const int number = text.trimmed().toInt(&ok, 10);
    if (ok)
        *index = static_cast<unsigned>(number);
    return ok;
}

qsizetype Mesfile::Entry::parseIndexGroup(QStringView chunk, EntryArena* arena)
{
    const qsizetype open = findChar(chunk, OPEN_CHAR);
    const qsizetype close = open < 0 ? -1 : findChar(chunk, CLOSE_CHAR, open);
    if (close < 0) {
        fail(QStringLiteral("Entry contains no '{' or '}'"), chunk, arena);
        return -1;
    }
    // On a failed parse, mesIndex is left at 0.
    mesIndex = 0;
    if (!parseIndex(chunk.sliced(open + 1, close - open - 1), &mesIndex)) {
        fail(QStringLiteral("Index could not be parsed"), chunk, arena);
        return -1;
    }
    // The position of the index group's '}', from which the item groups are searched.
    return close;
}

QStringView Mesfile::Entry::commentAfter(QStringView chunk, qsizetype lastClose)
{
    // Everything after the last '}', minus one trailing line end.
    QStringView rest = chunk.sliced(lastClose + 1);
    if (rest.endsWith(NEWLINE))
        rest.chop(1);
    return rest;
}

QString Mesfile::Entry::getLine() const
{
    // Written with plain "\n" line ends, which lineOfEntry counts.
    LineWriter writer(false);
    writeLine(writer);
    return writer.take();
}

void Mesfile::Entry::writeFilledTemplate(
    LineWriter& writer, const QString* items, int count, const QString& plainTemplate) const
{
    // Nearly every line has nothing around its groups: written without
    // looking for the braces of its template.
    if (lineTemplate.constData() == plainTemplate.constData()) {
        writer.put(OPEN_CHAR);
        writer.putIndex(mesIndex);
        writer.put(CLOSE_CHAR);
        for (int i = 0; i < count; ++i) {
            writer.put(OPEN_CHAR);
            writer.put(items[i]);
            writer.put(CLOSE_CHAR);
        }
        writer.put(comment);
        writer.endLine();
        return;
    }
    // A template such as "{} {}" from "{5} {x} //c" is written as "{", the index, "} {", the item,
    // "}", and then the comment " //c".
    const QStringView pattern(lineTemplate);
    qsizetype from = 0;
    const auto copyThrough = [&](qsizetype at) {
        writer.put(pattern.sliced(from, at + 1 - from));
        from = at + 1;
    };
    qsizetype open = findChar(pattern, OPEN_CHAR);
    if (open >= 0) {
        copyThrough(open);
        writer.putIndex(mesIndex);
    }
    // When the template has fewer groups than there are items, the remaining items are not
    // written.
    for (int i = 0; i < count && open >= 0; ++i) {
        const qsizetype close = findChar(pattern, CLOSE_CHAR, from);
        open = close < 0 ? -1 : findChar(pattern, OPEN_CHAR, close);
        if (open < 0)
            break;
        copyThrough(open);
        writer.put(items[i]);
    }
    // Whatever follows the last '{' copied: its '}' and any text the template kept after it.
    writer.put(pattern.sliced(from));
    writer.put(comment);
    writer.endLine();
}

// --- MesEntry ----------------------------------------------------------------

namespace {

// Most lines are '{number}{text}'; their templates share one string.
const QString PLAIN_MES_TEMPLATE = QStringLiteral("{}{}");

} // namespace

Mesfile::MesEntry::MesEntry(const QString& chunk)
    : MesEntry(QStringView(chunk), nullptr)
{
}

Mesfile::MesEntry::MesEntry(QStringView chunk, EntryArena* arena)
{
    const qsizetype indexClose = parseIndexGroup(chunk, arena);
    if (indexClose < 0)
        return;
    const qsizetype indexOpen = findChar(chunk, OPEN_CHAR);
    const qsizetype itemOpen = findChar(chunk, OPEN_CHAR, indexClose);
    if (itemOpen < 0) {
        fail(QStringLiteral("no '{' for entry in line"), chunk, arena);
        return;
    }
    // The item must close on the same line as its '{'.
    const qsizetype itemClose = findInLine(chunk, CLOSE_CHAR, itemOpen);
    if (itemClose < 0) {
        fail(QObject::tr("'{' at index %1 has no matching '}'").arg(itemOpen), chunk, arena);
        return;
    }
    item = keep(chunk.sliced(itemOpen + 1, itemClose - itemOpen - 1), arena);
    comment = keep(commentAfter(chunk, itemClose), arena);
    // Plain only if the index starts the chunk and the item's '{' follows its '}' directly; text
    // after the item is the comment, never part of the template.
    if (indexOpen == 0 && itemOpen == indexClose + 1) {
        lineTemplate = PLAIN_MES_TEMPLATE;
    } else {
        QString pattern;
        // (indexOpen + 1) + (itemOpen + 1 - indexClose) + 1 characters: for "{5} {x}" that is 1 +
        // 3 + 1 = 5, "{} {}".
        pattern.reserve(indexOpen + itemOpen - indexClose + 3);
        pattern.append(chunk.first(indexOpen + 1))
            .append(chunk.sliced(indexClose, itemOpen + 1 - indexClose))
            .append(CLOSE_CHAR);
        // The template keeps what lies before and between the two groups, both groups emptied.
        lineTemplate = keep(pattern, arena);
    }
    validationError.clear();
    valid = true;
}

const QString& Mesfile::MesEntry::getItemAt(unsigned i) const
{
    if (i == 0)
        return item;
    // A message file has one item; any other index warns and returns a shared empty string.
    qWarning("Mesfile::MesEntry::getItemAt(): index > 0\n");
    return EMPTY_STR;
}

void Mesfile::MesEntry::setItemAt(unsigned i, const QString& text)
{
    if (i == 0)
        item = text;
    else
        qWarning("Mesfile::MesEntry::setItemAt(): index > 0\n");
}

QString Mesfile::MesEntry::getInfoAbout(EntryType type) const
{
    switch (static_cast<int>(type)) {
    case ENTRY_COMMENT:
        return comment;
    case ENTRY_INDEX:
        return QObject::tr("Index: %1").arg(indexToString(mesIndex));
    default:
        // Every other column asks for that item, so any column but 0 warns and shows nothing.
        return getItemAt(static_cast<unsigned>(type));
    }
}

void Mesfile::MesEntry::writeLine(LineWriter& writer) const
{
    // A failed line's template is its raw chunk, written as it was read.
    if (valid)
        writeFilledTemplate(writer, &item, 1, PLAIN_MES_TEMPLATE);
    else
        writer.put(lineTemplate);
}

} // namespace arcanum
