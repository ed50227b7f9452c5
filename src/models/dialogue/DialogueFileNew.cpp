#include "DialogueFileNew.h"

#include "ArcanumConstants.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>
#include <QtDebug>

#include <algorithm>
#include <exception>

namespace arcanum {

namespace {

constexpr int GROUPS_PER_ENTRY = 7;

// Files are text in the system locale's encoding. Bytes that are not valid
// there (an original game file in a Windows code page on a UTF-8 system)
// would be replaced on reading and lost on saving, so such a file is read
// byte for byte as Latin-1 and written back the same way.
QString decode(const QByteArray& bytes, QStringConverter::Encoding* encoding)
{
    QStringDecoder systemDecoder(QStringConverter::System);
    QString text = systemDecoder.decode(bytes);
    if (!systemDecoder.hasError()) {
        *encoding = QStringConverter::System;
        return text;
    }
    *encoding = QStringConverter::Latin1;
    return QString::fromLatin1(bytes);
}

template <class LinePtr> void insertClamped(QList<LinePtr>& lines, const LinePtr& line)
{
    const qsizetype position = std::clamp<qsizetype>(line->number, 0, lines.size());
    lines.insert(position, line);
}

} // namespace

DialogueFileNew::DialogueFileNew(QFile* file)
    : file(file)
{
}

DialogueFileNew::~DialogueFileNew()
{
    delete file;
}

bool DialogueFileNew::load()
{
    if (!file || !file->exists()) {
        qWarning("File doesn't exist.");
        return false;
    }
    if (file->isOpen() || !file->open(QIODevice::ReadOnly)) {
        qWarning("Failed to open file for reading");
        return false;
    }
    return read(*file);
}

bool DialogueFileNew::read(QIODevice& device)
{
    QString text = decode(device.readAll(), &encoding);
    QTextStream stream(&text, QIODevice::ReadOnly);
    bool atEnd = false;
    while (!atEnd) {
        const QPair<QStringList, QString> entry = getNextEntry(stream, &atEnd);
        if (entry.first.isEmpty())
            break;
        addEntry(entry.first, entry.second);
    }
    return true;
}

QPair<QStringList, QString> DialogueFileNew::getNextEntry(QTextStream& stream, bool* atEnd)
{
    if (stream.atEnd()) {
        *atEnd = true;
        return {};
    }
    QString text = stream.readLine();
    QStringList fields;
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
            continue;
        }
        fields.append(text.mid(open + 1, close - open - 1));
        pos = close;
    }
    *atEnd = stream.atEnd();
    return { fields, text.mid(pos + 1) };
}

void DialogueFileNew::addEntry(QStringList fields, const QString& rest)
{
    if (fields.size() < GROUPS_PER_ENTRY) {
        qWarning("Size of read items list  smaller than minimal size: %d instead of %d", int(fields.size()),
            GROUPS_PER_ENTRY);
        return;
    }
    const QString numberText = fields.takeFirst().trimmed();
    bool ok = false;
    const int number = numberText.toInt(&ok);
    if (!ok) {
        qWarning("Index could not be parsed: string was %s", qUtf8Printable(numberText));
        return;
    }
    if (isNPCLine(fields))
        insertClamped(npcLines, NPCLinePtr(new NPCLine(number, fields, rest)));
    else
        insertClamped(pcLines, PCLinePtr(new PCLine(number, fields, rest)));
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
    QString text = line->getCompleteLineText();
    if (text.contains(QLatin1Char('\n')))
        text.replace(QLatin1Char('\n'), QLatin1String(WIN_ENDLINE));
    out += prefix;
    out += text;
    out += QLatin1String(WIN_ENDLINE);
}

QString DialogueFileNew::toText() const
{
    QString out;
    const QStringView pcPrefix = u"\t";
    qsizetype i = 0, j = 0;
    while (i < pcLines.size() && j < npcLines.size()) {
        if (pcLines[i]->number < npcLines[j]->number)
            writeLine(out, pcLines[i++], pcPrefix);
        else
            writeLine(out, npcLines[j++], QStringView());
    }
    for (; i < pcLines.size(); ++i)
        writeLine(out, pcLines[i], pcPrefix);
    for (; j < npcLines.size(); ++j)
        writeLine(out, npcLines[j], QStringView());
    out += QLatin1String(WIN_ENDLINE);
    return out;
}

bool DialogueFileNew::write(QIODevice& device) const
{
    QStringEncoder encoder(encoding);
    const QByteArray bytes = encoder.encode(toText());
    if (encoder.hasError()) {
        qWarning("The text cannot be written in the file's character encoding");
        return false;
    }
    return device.write(bytes) == bytes.size();
}

bool DialogueFileNew::save(QFile* target) const
{
    try {
        QSaveFile out(target->fileName());
        // Where the folder is not writable the file itself is written.
        out.setDirectWriteFallback(true);
        if (!out.open(QIODevice::WriteOnly)) {
            qWarning("Failed to open file for writing");
            return false;
        }
        if (!write(out) || !out.commit()) {
            qWarning("Failed to write file %s", qUtf8Printable(target->fileName()));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
        return false;
    }
}

} // namespace arcanum
