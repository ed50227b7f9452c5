/*
 * Reads and writes message files: load reads the bytes and read decodes them, then cuts the text
 * into chunks that each begin at a line whose first non-blank character is OPEN_CHAR, keeping any
 * text before the first such line as commentary. Each chunk goes through newEntry, which makes a
 * MesEntry here, while getInstance hands back a DialogueFile for .dlg paths. An entry parses its
 * index and item, keeps what follows as its comment, and stores a lineTemplate of the surrounding
 * punctuation so getLine can rebuild the line from current values. toBytes joins commentary and
 * entry lines with Windows line ends and encodes them, and save writes that through a QSaveFile.
 */
#include "Mesfile.h"

#include "ArcanumConstants.h"
#include "DialogueFile.h"

#include <QObject>
#include <QSaveFile>
#include <QTextCodec>

#include <exception>
#include <limits>

namespace arcanum {

namespace {

const QLatin1Char NEWLINE('\n');

// A null codec means UTF-8 both when reading and when writing, so a file saved without a codec
// reads back the same way.
QTextCodec* codecOrUtf8(QTextCodec* codec)
{
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

// Appends text with every "\n" written as "\r\n".
void appendWithWinEndlines(QString& out, QStringView text)
{
    qsizetype from = 0;
    // For "a\nb" this appends "a", WIN_ENDLINE, then "b"; text without a newline is appended whole
    // by the last step.
    for (qsizetype at = text.indexOf(NEWLINE); at >= 0; at = text.indexOf(NEWLINE, from)) {
        out.append(text.mid(from, at - from));
        out.append(QLatin1String(WIN_ENDLINE));
        from = at + 1;
    }
    out.append(text.mid(from));
}

bool startsEntry(QStringView line)
{
    // Callers pass lines already cut by trimFront, so an indented line still opens an entry, while
    // an empty line never does.
    return !line.isEmpty() && line.front() == OPEN_CHAR;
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

// The extension test ignores case, so "X.DLG" also gives a DialogueFile; the caller owns the
// object made with new.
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
    // Only spaces and tabs are removed; when there were none, the original string is returned and
    // no new one is built.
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

// The line at *pos is always taken as the chunk's first line, whatever it holds. Lines after it
// are appended until one starts an entry. Each line is front-trimmed and ends in '\n', and *pos is
// left at the next entry line. For "{1}{a}\n  note\n{2}{b}" from 0 this gives "{1}{a}\nnote\n"
// with *pos 14; the next call gives "{2}{b}\n" and sets *atEnd.
QString Mesfile::getDataUpToNextEntry(QStringView text, qsizetype* pos, bool* atEnd)
{
    const auto setEnd = [atEnd] {
        if (atEnd)
            *atEnd = true;
    };
    // One line from *pos, without its terminator; *next is where the line
    // after it starts.
    const auto lineAt = [text](qsizetype from, qsizetype* next) {
        // Clamping keeps mid in range when *pos is already past the end, so the line comes back
        // empty.
        from = std::min(from, text.size());
        qsizetype end = text.indexOf(NEWLINE, from);
        *next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        return trimFront(text.mid(from, end - from));
    };

    // Starting at the end makes the chunk a lone "\n" and marks the end.
    if (*pos >= text.size())
        setEnd();
    qsizetype next = 0;
    const QStringView first = lineAt(*pos, &next);
    QString chunk;
    chunk.reserve(first.size() + 1);
    chunk.append(first).append(NEWLINE);
    *pos = next;

    while (*pos < text.size()) {
        const QStringView line = lineAt(*pos, &next);
        if (startsEntry(line))
            break;
        chunk.append(line).append(NEWLINE);
        *pos = next;
    }
    // Carriage returns are dropped here as well, so text that still contains them yields the same
    // chunks that read produces.
    if (chunk.contains(QLatin1Char('\r')))
        chunk.remove(QLatin1Char('\r'));
    if (*pos >= text.size())
        setEnd();
    return chunk;
}

bool Mesfile::load(QTextCodec* codec)
{
    // Clearing first means a failed load leaves an empty model rather than the previous file's
    // contents.
    clear();
    if (!file.exists()) {
        qWarning("File doesn't exist.");
        return false;
    }
    const QString path = file.fileName();
    // A different extension only warns; the file is still read.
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
    // An empty file is a failure rather than an empty model, and loaded is not set.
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
    text.remove(QLatin1Char('\r'));

    qsizetype pos = 0;
    bool atEnd = false;
    QString chunk = getDataUpToNextEntry(text, &pos, &atEnd);
    // Only the first chunk can be commentary; every later chunk starts at an entry line and
    // becomes an entry even if it fails to parse. A file of commentary alone sets atEnd on the
    // first call and yields no entries.
    if (startsEntry(chunk))
        entries.emplace_back(newEntry(chunk));
    else
        commentary = chunk;
    while (!atEnd) {
        chunk = getDataUpToNextEntry(text, &pos, &atEnd);
        entries.emplace_back(newEntry(chunk));
    }
    loaded = true;
    return true;
}

QByteArray Mesfile::toBytes(QTextCodec* codec) const
{
    QString text;
    // The size is only an estimate of 48 characters per entry; the string grows past it if needed.
    text.reserve(commentary.size() + 2 + static_cast<qsizetype>(entries.size()) * 48);
    appendWithWinEndlines(text, commentary);
    // A missing final newline is added so the first entry starts on a line of its own.
    if (!commentary.isEmpty() && !commentary.endsWith(NEWLINE))
        text.append(QLatin1String(WIN_ENDLINE));
    // Each line ends in '\n', either from fillTemplate or from the raw chunk, so entries never run
    // together.
    for (const auto& entry : entries)
        appendWithWinEndlines(text, entry->getLine());

    // A state without the WriteBom flag: saving never adds a byte-order mark.
    QTextCodec::ConverterState state(QStringConverter::Flag::Default);
    return codecOrUtf8(codec)->fromUnicode(text.constData(), static_cast<int>(text.size()), &state);
}

bool Mesfile::save(const QString& path, QTextCodec* codec)
{
    try {
        const QByteArray bytes = toBytes(codec);
        QSaveFile out(path);
        // Without commit the target keeps its old contents, except when the fallback has had to
        // write to it directly.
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

Mesfile::Entry::Entry(const QString&) { }

Mesfile::Entry::~Entry() = default;

const QString& Mesfile::Entry::getValidationError() const
{
    // An entry with no message returns the shared NO_ERROR string.
    return validationError.isEmpty() ? NO_ERROR : validationError;
}

// The raw chunk becomes the template, so getLine writes a broken entry back exactly as it was
// read.
void Mesfile::Entry::setErrorState(const QString& message, const QString& raw)
{
    valid = false;
    validationError = message;
    comment.clear();
    lineTemplate = raw;
}

QString Mesfile::Entry::indexToString(unsigned index)
{
    // The signed cast makes an index parsed from "-1" and stored as 4294967295 print as "-1"
    // again.
    return QString::number(static_cast<qint32>(index));
}

bool Mesfile::Entry::parseIndex(QStringView text, unsigned* index)
{
    bool ok = false;
    // Blanks around the number are ignored, so "{ 12 }" gives 12, while an empty group fails.
    const int number = text.trimmed().toInt(&ok, 10);
    if (ok)
        *index = static_cast<unsigned>(number);
    return ok;
}

// Returns the position of the first CLOSE_CHAR after the first OPEN_CHAR, or -1 once the error
// state is set.
qsizetype Mesfile::Entry::parseIndexGroup(const QString& chunk)
{
    const qsizetype open = chunk.indexOf(OPEN_CHAR);
    const qsizetype close = open < 0 ? -1 : chunk.indexOf(CLOSE_CHAR, open);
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
    // Only the single '\n' that ends every chunk is chopped; newlines from continuation lines stay
    // in the comment.
    QString rest = chunk.mid(lastClose + 1);
    if (rest.endsWith(NEWLINE))
        rest.chop(1);
    return rest;
}

// Copies the template through its first OPEN_CHAR and writes the index. For each item it then
// finds the next CLOSE_CHAR, copies through the following OPEN_CHAR and writes the item, before
// appending the rest of the template, the comment and '\n'. With "{}{}", index 5, item "hi" and
// comment " x", the result is "{5}{hi} x\n".
QString Mesfile::Entry::fillTemplate(const QString* items, int count) const
{
    QString line;
    line.reserve(lineTemplate.size() + comment.size() + 16 + (count > 0 ? items[0].size() : 0));
    qsizetype from = 0;
    const auto copyThrough = [&](qsizetype at) {
        line.append(QStringView(lineTemplate).mid(from, at + 1 - from));
        from = at + 1;
    };

    qsizetype open = lineTemplate.indexOf(OPEN_CHAR);
    if (open >= 0) {
        copyThrough(open);
        line.append(indexToString(mesIndex));
    }
    for (int i = 0; i < count && open >= 0; ++i) {
        const qsizetype close = lineTemplate.indexOf(CLOSE_CHAR, from);
        open = close < 0 ? -1 : lineTemplate.indexOf(OPEN_CHAR, close);
        // A template with fewer groups than items ends the loop early, and the remaining items are
        // not written.
        if (open < 0)
            break;
        copyThrough(open);
        line.append(items[i]);
    }
    line.append(QStringView(lineTemplate).mid(from));
    line.append(comment);
    line.append(NEWLINE);
    return line;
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
    // parseIndexGroup has already set the error state.
    if (indexClose < 0)
        return;
    const qsizetype indexOpen = chunk.indexOf(OPEN_CHAR);
    const qsizetype itemOpen = chunk.indexOf(OPEN_CHAR, indexClose);
    if (itemOpen < 0) {
        setErrorState(QStringLiteral("no '{' for entry in line"), chunk);
        return;
    }
    const qsizetype itemClose = chunk.indexOf(CLOSE_CHAR, itemOpen);
    if (itemClose < 0) {
        setErrorState(QObject::tr("'{' at index %1 has no matching '}'").arg(itemOpen), chunk);
        return;
    }
    item = chunk.mid(itemOpen + 1, itemClose - itemOpen - 1);
    comment = commentAfter(chunk, itemClose);
    // Any other layout keeps its own spacing: "{3} {text}" gives indexOpen 0, indexClose 2 and
    // itemOpen 4, and so the template "{} {}".
    if (indexOpen == 0 && itemOpen == indexClose + 1) {
        lineTemplate = PLAIN_MES_TEMPLATE;
    } else {
        const QStringView text(chunk);
        lineTemplate.reserve(indexOpen + itemOpen - indexClose + 3);
        lineTemplate.append(text.left(indexOpen + 1))
            .append(text.mid(indexClose, itemOpen + 1 - indexClose))
            .append(CLOSE_CHAR);
    }
    // valid is set only after every part has parsed.
    validationError.clear();
    valid = true;
}

const QString& Mesfile::MesEntry::getItemAt(unsigned i) const
{
    // A MesEntry has item 0 only; any other index warns and returns the shared EMPTY_STR.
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
        // Every other type value is treated as an item index, so any value but 0 gives the
        // warning.
        return getItemAt(static_cast<unsigned>(type));
    }
}

QString Mesfile::MesEntry::getLine() const
{
    // An invalid entry returns the raw chunk that setErrorState stored.
    if (!valid)
        return lineTemplate;
    return fillTemplate(&item, 1);
}

} // namespace arcanum
