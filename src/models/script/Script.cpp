#include "Script.h"

#include "ByteReader.h"
#include "WholeFile.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace arcanum {

static_assert(std::is_trivially_copyable_v<Script::Header> && std::is_trivially_copyable_v<Script::Line>);
static_assert(offsetof(Script::Header, opaqueBytes) == 4 && offsetof(Script::Header, desc) == 8
    && offsetof(Script::Header, opaque2) == 48 && offsetof(Script::Header, lineCount) == 52
    && offsetof(Script::Header, lineHighMark) == 56 && offsetof(Script::Header, opaque3) == 60);
static_assert(offsetof(Script::Statement, paramTypes) == 4 && offsetof(Script::Statement, paramValues) == 12);
static_assert(offsetof(Script::Line, thenAction) == 44 && offsetof(Script::Line, elseAction) == 88);

namespace {

// A file shorter than its records is read with the missing bytes as zero.
// Beyond this many records past what the bytes could hold, the count is taken
// as damaged rather than short, so it can never make us allocate gigabytes.
constexpr qint64 SHORT_FILE_MARGIN = 1024;

} // namespace

void Script::Header::setDesc(const std::string& text)
{
    desc.fill(0);
    std::memcpy(desc.data(), text.data(), std::min<std::size_t>(text.size(), DESC_SIZE));
}

std::string Script::Header::getDesc() const
{
    const auto end = std::find(desc.begin(), desc.end(), '\0');
    return std::string(desc.begin(), end);
}

void Script::Statement::clearParameters()
{
    paramTypes.fill(0);
    paramValues.fill(0);
}

Script::Script()
    : id(-1)
    , header {}
{
}

void Script::clear()
{
    id = -1;
    fileName.clear();
    lines.clear();
    onDisk = {};
}

int Script::idFromFilename(const QString& name)
{
    bool ok = false;
    const int number = name.left(5).toInt(&ok, 10);
    return ok ? number : -1;
}

bool Script::load(const QString& path, Diagnostic* diagnostic)
{
    Diagnostic said { path };
    const bool loaded = loadFile(said);
    if (diagnostic)
        *diagnostic = said;
    return loaded;
}

bool Script::loadFile(Diagnostic& said)
{
    clear();
    const QString& path = said.path;
    id = idFromFilename(path.mid(path.lastIndexOf('/') + 1));
    if (id == -1) {
        said.line = path + ": the file name does not begin with a script number";
        return false;
    }
    QByteArray bytes;
    if (!readWholeFile(path, MAX_SCRIPT_FILE_SIZE, bytes, &said, &onDisk))
        return false;
    const bool read = parse(bytes, said.line);
    if (!said.isEmpty())
        said.line.prepend(path + ": ");
    if (read)
        fileName = path;
    return read;
}

bool Script::fromBytes(const QByteArray& bytes, Diagnostic* diagnostic)
{
    Diagnostic said;
    const bool read = parse(bytes, said.line);
    if (diagnostic)
        *diagnostic = said;
    return read;
}

bool Script::parse(const QByteArray& bytes, QString& problem)
{
    // Bytes the file lacks read as zero.
    ByteReader in(bytes.constData(), std::size_t(bytes.size()), ByteReader::ZeroFillShortData);
    Header read {};
    in.read(read);
    const qint64 available = qint64(in.remaining());

    // The count is taken as the unsigned word it is stored as: read as a
    // signed one, a count with its top bit set would load as no lines, and
    // the next save would cut every record from the file.
    const std::uint32_t count = std::uint32_t(read.lineCount);
    const qint64 limit = (available + LINE_SIZE - 1) / LINE_SIZE + SHORT_FILE_MARGIN;
    if (count > limit) {
        problem = QString("line count %1 is more than %2 bytes of records can hold; not loaded")
                      .arg(count)
                      .arg(available);
        return false;
    }
    std::vector<Line> readLines(count);
    in.read(readLines.data(), readLines.size() * LINE_SIZE);
    if (in.ranShort())
        problem = QString("the file ends after %1 bytes, but its header and %2 line records take %3; "
                          "the missing bytes read as zero")
                      .arg(bytes.size())
                      .arg(readLines.size())
                      .arg(HEADER_SIZE + qint64(readLines.size()) * LINE_SIZE);
    header = read;
    lines = std::move(readLines);
    return true;
}

bool Script::save(const QString& path, Diagnostic* diagnostic)
{
    return save(path, SaveConsent(), diagnostic) == SaveStatus::Saved;
}

SaveStatus Script::save(const QString& path, SaveConsent consent, Diagnostic* diagnostic)
{
    Diagnostic said { path };
    SaveStatus status = SaveStatus::Failed;
    if (path.isEmpty())
        said.line = QStringLiteral("The script has no file to be saved to");
    else
        // Every byte is ready before the target is touched.
        status = saveGameFile(path, toBytes(), onDisk, consent, &said);
    if (diagnostic)
        *diagnostic = said;
    return status;
}

qint64 Script::recordCount() const
{
    // Only lineCount records belong to the file; lines added while the count
    // was not positive are not written. The count can also stand above the
    // lines held when a failed load kept an earlier header.
    return std::clamp<qint64>(header.lineCount, 0, qint64(lines.size()));
}

QByteArray Script::toBytes() const
{
    QByteArray bytes(reinterpret_cast<const char*>(&header), HEADER_SIZE);
    bytes.append(reinterpret_cast<const char*>(lines.data()), recordCount() * LINE_SIZE);
    return bytes;
}

bool Script::holdsBytes(const QByteArray& bytes) const
{
    const qint64 records = recordCount();
    if (bytes.size() != HEADER_SIZE + records * LINE_SIZE
        || std::memcmp(bytes.constData(), &header, HEADER_SIZE) != 0)
        return false;
    // No lines may mean no storage to point at.
    return records == 0
        || std::memcmp(bytes.constData() + HEADER_SIZE, lines.data(), std::size_t(records * LINE_SIZE)) == 0;
}

bool Script::isLine(int index) const
{
    return index >= 0 && std::size_t(index) < lines.size();
}

const Script::Statement* Script::getStatement(int index, LineType type) const
{
    if (!isLine(index))
        return nullptr;
    const Line& line = lines[std::size_t(index)];
    switch (type) {
    case LINE_IF:
        return &line.condition;
    case LINE_DO:
    case LINE_THEN:
        return &line.thenAction;
    case LINE_ELSE:
        return &line.elseAction;
    }
    return nullptr;
}

Script::Statement* Script::getStatement(int index, LineType type)
{
    return const_cast<Statement*>(std::as_const(*this).getStatement(index, type));
}

void Script::appendLine(const Line& line)
{
    lines.push_back(line);
    ++header.lineCount;
    if (header.lineCount >= header.lineHighMark)
        header.lineHighMark = header.lineCount + 1;
}

bool Script::addCondition(Ifcode code)
{
    Line line {};
    line.condition.code = code;
    appendLine(line);
    return true;
}

bool Script::addAction(Opcode code)
{
    Line line {};
    line.thenAction.code = code;
    appendLine(line);
    return true;
}

bool Script::deleteLine(int index)
{
    if (!isLine(index))
        return false;
    lines.erase(lines.begin() + index);
    --header.lineCount;
    return true;
}

bool Script::moveLineUp(int index)
{
    if (!isLine(index) || !isLine(index - 1))
        return false;
    std::swap(lines[std::size_t(index)], lines[std::size_t(index - 1)]);
    return true;
}

bool Script::moveLineDown(int index)
{
    if (!isLine(index) || !isLine(index + 1))
        return false;
    std::swap(lines[std::size_t(index)], lines[std::size_t(index + 1)]);
    return true;
}

} // namespace arcanum
