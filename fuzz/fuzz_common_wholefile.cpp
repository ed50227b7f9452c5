// Feeds arbitrary bytes through the one way every file is saved and read:
// the first byte picks a size limit, the rest is the file. A file within the
// limit reads back exactly as saved; one above it is refused with one line
// that names the path, and nothing read.
#include "WholeFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Memory-backed when the system has it, so that each save's sync to disk
    // costs nothing and the run tries hundreds of files a second.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/tomewick-fuzz-XXXXXX")
            : QDir::tempPath() + "/tomewick-fuzz-XXXXXX");
    const QString path = dir.filePath(QStringLiteral("fuzzed file.bin"));
    const QByteArray contents(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    // Limits around the file's size, where an off-by-one would show.
    const qint64 limit = qMax<qint64>(0, contents.size() + qint64(data[0] % 5) - 2);

    if (!arcanum::saveWholeFile(path, contents))
        std::abort();
    QByteArray read = "left over";
    arcanum::Diagnostic problem;
    const bool accepted = arcanum::readWholeFile(path, limit, read, &problem);
    if (accepted != (contents.size() <= limit))
        std::abort();
    if (accepted && (read != contents || !problem.isEmpty()))
        std::abort();
    if (!accepted
        && (!read.isEmpty() || problem.path != path || !problem.line.contains(path)
            || problem.line.contains(QLatin1Char('\n'))))
        std::abort();
    return 0;
}
