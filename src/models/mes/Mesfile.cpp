#include "Mesfile.h"

#include "ArcanumConstants.h"
#include "DialogueFile.h"

#include <QObject>
#include <QSaveFile>
#include <QTextCodec>

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>

namespace arcanum {

namespace {

const QLatin1Char NEWLINE('\n');

QTextCodec* codecOrUtf8(QTextCodec* codec)
{
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

// Appends text with every "\n" written as "\r\n".
void appendWithWinEndlines(QString& out, QStringView text)
{
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(NEWLINE); at >= 0; at = text.indexOf(NEWLINE, from)) {
        out.append(text.mid(from, at - from));
        out.append(QLatin1String(WIN_ENDLINE));
        from = at + 1;
    }
    out.append(text.mid(from));
}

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
    qsizetype found = text.indexOf(carriageReturn);
    if (found < 0)
        return;
    QChar* const data = text.data();
    const QStringView view(data, text.size());
    qsizetype kept = found;
    while (found >= 0) {
        const qsizetype next = view.indexOf(carriageReturn, found + 1);
        const qsizetype end = next < 0 ? view.size() : next;
        std::copy(data + found + 1, data + end, data + kept);
        kept += end - found - 1;
        found = next;
    }
    text.truncate(kept);
}

qsizetype skipBlanks(QStringView text, qsizetype at)
{
    while (at < text.size() && (text[at] == QLatin1Char(' ') || text[at] == QLatin1Char('\t')))
        ++at;
    return at;
}

// Turns every "\n" written from `from` on into "\r\n". Nearly every entry
// is one line, whose only line end is its last character.
void writeWinEndlines(QString& text, qsizetype from)
{
    const qsizetype firstEnd = text.indexOf(NEWLINE, from);
    if (firstEnd < 0)
        return;
    if (firstEnd == text.size() - 1) {
        text[firstEnd] = QLatin1Char('\r');
        text.append(NEWLINE);
        return;
    }
    const QString written = text.mid(from);
    text.truncate(from);
    appendWithWinEndlines(text, written);
}

} // namespace

// --- Mesfile ---------------------------------------------------------------

Mesfile::Mesfile() = default;

Mesfile::Mesfile(const QString& path)
    : file(path)
{
}

Mesfile::~Mesfile() = default;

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
    return new MesEntry(chunk);
}

Mesfile* Mesfile::getInstance(const QString& path)
{
    if (path.endsWith(QLatin1String(".dlg"), Qt::CaseInsensitive))
        return new DialogueFile(path);
    return new Mesfile(path);
}

void Mesfile::clear()
{
    commentary.clear();
    entries.clear();
}

QString Mesfile::trimFront(const QString& text)
{
    const QStringView trimmed = trimFront(QStringView(text));
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QStringView Mesfile::trimFront(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    return text.mid(i);
}

QString Mesfile::getDataUpToNextEntry(QStringView text, qsizetype* pos, bool* atEnd)
{
    QString chunk = readChunk(text, pos, atEnd);
    if (chunk.contains(QLatin1Char('\r')))
        chunk.remove(QLatin1Char('\r'));
    return chunk;
}

QString Mesfile::readChunk(QStringView text, qsizetype* pos, bool* atEnd)
{
    const qsizetype start = std::min(*pos, text.size());
    if (start >= text.size() && atEnd)
        *atEnd = true;

    // Find where the chunk ends: after its first line, whatever that holds,
    // and after every following line that does not begin with '{'. A chunk
    // whose lines need no change is copied from the text in one piece.
    bool unchanged = true;
    qsizetype at = start;
    bool firstLine = true;
    while (firstLine || at < text.size()) {
        const qsizetype contentFrom = skipBlanks(text, at);
        if (!firstLine && contentFrom < text.size() && text[contentFrom] == OPEN_CHAR)
            break;
        const qsizetype lineEnd = text.indexOf(NEWLINE, contentFrom);
        unchanged = unchanged && contentFrom == at && lineEnd >= 0;
        at = lineEnd < 0 ? text.size() : lineEnd + 1;
        firstLine = false;
    }
    *pos = at;
    if (at >= text.size() && atEnd)
        *atEnd = true;

    QString chunk;
    if (unchanged) {
        chunk = text.mid(start, at - start).toString();
    } else {
        qsizetype lineStart = start;
        do {
            qsizetype lineEnd = text.indexOf(NEWLINE, lineStart);
            if (lineEnd < 0 || lineEnd >= at)
                lineEnd = at;
            chunk.append(trimFront(text.mid(lineStart, lineEnd - lineStart))).append(NEWLINE);
            lineStart = lineEnd + 1;
        } while (lineStart < at);
    }
    return chunk;
}

bool Mesfile::load(QTextCodec* codec)
{
    clear();
    if (!file.exists()) {
        qWarning("File doesn't exist.");
        return false;
    }
    const QString path = file.fileName();
    if (!path.endsWith(QLatin1String(".mes"), Qt::CaseInsensitive)
        && !path.endsWith(QLatin1String(".dlg"), Qt::CaseInsensitive))
        qWarning("Mesfile::load(): WARNING: filename doesn'tend with .mes or .dlg\n");
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Failed to open file for reading");
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    return read(bytes, codec);
}

bool Mesfile::read(const QByteArray& bytes, QTextCodec* codec)
{
    clear();
    if (bytes.isEmpty())
        return false;
    if (bytes.size() > std::numeric_limits<int>::max()) {
        qWarning("Mesfile::read(): %s: file too large", QFile::encodeName(file.fileName()).constData());
        return false;
    }
    // A byte-order mark overrides the caller's codec and is not part of the
    // text. Carriage returns never reach the model; removing them after
    // decoding keeps multi-byte encodings intact.
    QString text = QTextCodec::codecForUtfText(bytes, codecOrUtf8(codec))->toUnicode(bytes);
    removeCarriageReturns(text);

    qsizetype pos = 0;
    bool atEnd = false;
    QString chunk = readChunk(text, &pos, &atEnd);
    if (startsEntry(chunk))
        entries.emplace_back(newEntry(chunk));
    else
        commentary = chunk;
    while (!atEnd) {
        chunk = readChunk(text, &pos, &atEnd);
        entries.emplace_back(newEntry(chunk));
    }
    loaded = true;
    return true;
}

QByteArray Mesfile::toBytes(QTextCodec* codec) const
{
    QString text;
    // Room for typical lines up front: growing a text of many megabytes
    // step by step costs more than the writing itself.
    text.reserve(commentary.size() + 2 + static_cast<qsizetype>(entries.size()) * 64);
    appendWithWinEndlines(text, commentary);
    if (!commentary.isEmpty() && !commentary.endsWith(NEWLINE))
        text.append(QLatin1String(WIN_ENDLINE));
    for (const auto& entry : entries) {
        const qsizetype lineStart = text.size();
        entry->appendLine(text);
        writeWinEndlines(text, lineStart);
    }

    // A state without the WriteBom flag: saving never adds a byte-order mark.
    QTextCodec::ConverterState state(QStringConverter::Flag::Default);
    return codecOrUtf8(codec)->fromUnicode(text.constData(), static_cast<int>(text.size()), &state);
}

bool Mesfile::save(const QString& path, QTextCodec* codec)
{
    try {
        const QByteArray bytes = toBytes(codec);
        QSaveFile out(path);
        out.setDirectWriteFallback(true);
        if (!out.open(QIODevice::WriteOnly)) {
            qWarning("Failed to open file for writing");
            return false;
        }
        if (out.write(bytes) != bytes.size() || !out.commit()) {
            qWarning("Mesfile::save(): %s: %s", QFile::encodeName(path).constData(),
                qUtf8Printable(out.errorString()));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        qWarning("In Mesfile::save(): %s", e.what());
        return false;
    }
}

// --- Entry -------------------------------------------------------------------

Mesfile::Entry::Entry(const QString&)
{
}

Mesfile::Entry::~Entry() = default;

const QString& Mesfile::Entry::getValidationError() const
{
    return validationError.isEmpty() ? NO_ERROR : validationError;
}

void Mesfile::Entry::setErrorState(const QString& message, const QString& raw)
{
    valid = false;
    validationError = message;
    comment.clear();
    lineTemplate = raw;
}

QString Mesfile::Entry::indexToString(unsigned index)
{
    QString text;
    appendIndex(text, index);
    return text;
}

void Mesfile::Entry::appendIndex(QString& text, unsigned index)
{
    QChar digits[MAX_INDEX_LENGTH];
    text.append(digits, writeIndex(digits, index) - digits);
}

QChar* Mesfile::Entry::writeIndex(QChar* out, unsigned index)
{
    char digits[MAX_INDEX_LENGTH];
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<qint32>(index));
    for (const char* digit = digits; digit != written.ptr; ++digit)
        *out++ = QLatin1Char(*digit);
    return out;
}

bool Mesfile::Entry::parseIndex(QStringView text, unsigned* index)
{
    // Plain numbers are by far the most common; everything else (signs,
    // blanks, leading zeros, overflow) goes through the toolkit's conversion.
    if (!text.isEmpty() && text.size() <= 9 && text.front() != QLatin1Char('0')) {
        unsigned plain = 0;
        bool digitsOnly = true;
        for (const QChar c : text) {
            digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            plain = plain * 10 + (c.unicode() - '0');
        }
        if (digitsOnly) {
            *index = plain;
            return true;
        }
    }
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (ok)
        *index = static_cast<unsigned>(number);
    return ok;
}

qsizetype Mesfile::Entry::parseIndexGroup(const QString& chunk)
{
    const qsizetype open = findChar(chunk, OPEN_CHAR);
    const qsizetype close = open < 0 ? -1 : findChar(chunk, CLOSE_CHAR, open);
    if (close < 0) {
        setErrorState(QStringLiteral("Entry contains no '{' or '}'"), chunk);
        return -1;
    }
    mesIndex = 0;
    if (!parseIndex(QStringView(chunk).mid(open + 1, close - open - 1), &mesIndex)) {
        setErrorState(QStringLiteral("Index could not be parsed"), chunk);
        return -1;
    }
    return close;
}

QString Mesfile::Entry::commentAfter(const QString& chunk, qsizetype lastClose)
{
    QStringView rest = QStringView(chunk).mid(lastClose + 1);
    if (rest.endsWith(NEWLINE))
        rest.chop(1);
    return rest.toString();
}

QString Mesfile::Entry::getLine() const
{
    QString line;
    appendLine(line);
    return line;
}

void Mesfile::Entry::appendFilledTemplate(QString& line, const QString* items, int count) const
{
    // The line grows once, by as much as the longest outcome needs, and the
    // pieces are copied into it: appending them one by one costs several
    // times more than the copying itself.
    qsizetype room = lineTemplate.size() + MAX_INDEX_LENGTH + comment.size() + 1;
    for (int i = 0; i < count; ++i)
        room += items[i].size();
    const qsizetype start = line.size();
    line.resize(start + room);
    QChar* const begin = line.data() + start;
    QChar* out = begin;
    const auto put = [&out](QStringView text) { out = std::copy(text.begin(), text.end(), out); };

    qsizetype from = 0;
    const auto copyThrough = [&](qsizetype at) {
        put(QStringView(lineTemplate).mid(from, at + 1 - from));
        from = at + 1;
    };
    qsizetype open = findChar(lineTemplate, OPEN_CHAR);
    if (open >= 0) {
        copyThrough(open);
        out = writeIndex(out, mesIndex);
    }
    for (int i = 0; i < count && open >= 0; ++i) {
        const qsizetype close = findChar(lineTemplate, CLOSE_CHAR, from);
        open = close < 0 ? -1 : findChar(lineTemplate, OPEN_CHAR, close);
        if (open < 0)
            break;
        copyThrough(open);
        put(items[i]);
    }
    put(QStringView(lineTemplate).mid(from));
    put(comment);
    *out++ = NEWLINE;
    line.truncate(start + (out - begin));
}

// --- MesEntry ----------------------------------------------------------------

namespace {

// Most lines are '{number}{text}'; their templates share one string.
const QString PLAIN_MES_TEMPLATE = QStringLiteral("{}{}");

} // namespace

Mesfile::MesEntry::MesEntry(const QString& chunk)
    : Entry(chunk)
{
    const qsizetype indexClose = parseIndexGroup(chunk);
    if (indexClose < 0)
        return;
    const qsizetype indexOpen = findChar(chunk, OPEN_CHAR);
    const qsizetype itemOpen = findChar(chunk, OPEN_CHAR, indexClose);
    if (itemOpen < 0) {
        setErrorState(QStringLiteral("no '{' for entry in line"), chunk);
        return;
    }
    // The item may be long, where the vectorised search pays off.
    const qsizetype itemClose = chunk.indexOf(CLOSE_CHAR, itemOpen);
    if (itemClose < 0) {
        setErrorState(QObject::tr("'{' at index %1 has no matching '}'").arg(itemOpen), chunk);
        return;
    }
    item = QStringView(chunk).mid(itemOpen + 1, itemClose - itemOpen - 1).toString();
    comment = commentAfter(chunk, itemClose);
    if (indexOpen == 0 && itemOpen == indexClose + 1) {
        lineTemplate = PLAIN_MES_TEMPLATE;
    } else {
        const QStringView text(chunk);
        lineTemplate.reserve(indexOpen + itemOpen - indexClose + 3);
        lineTemplate.append(text.left(indexOpen + 1))
            .append(text.mid(indexClose, itemOpen + 1 - indexClose))
            .append(CLOSE_CHAR);
    }
    validationError.clear();
    valid = true;
}

const QString& Mesfile::MesEntry::getItemAt(unsigned i) const
{
    if (i == 0)
        return item;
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
        return getItemAt(static_cast<unsigned>(type));
    }
}

void Mesfile::MesEntry::appendLine(QString& line) const
{
    if (valid)
        appendFilledTemplate(line, &item, 1);
    else
        line.append(lineTemplate);
}

} // namespace arcanum
