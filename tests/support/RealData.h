#pragma once

#include <QStringList>

// The real game files live outside the repository; tests find them through
// the TOMEWICK_REAL_DATA environment variable and skip when it is unset.
namespace testsupport {

// The folder named by TOMEWICK_REAL_DATA, or an empty string.
QString realDataDir();

// Absolute paths of the files in <realDataDir>/<subFolder> and the folders
// below it matching the pattern (for example "*.mes"), sorted; empty when
// there is no real data.
QStringList realDataFiles(const QString& subFolder, const QString& pattern);

// Converts every lone LF to CR LF, as the game ships its text files.
QByteArray toCrLf(const QByteArray& text);

} // namespace testsupport

// Skips the current test function when no real data is configured.
#define TOMEWICK_REQUIRE_REAL_DATA()                                                                         \
    do {                                                                                                     \
        if (testsupport::realDataDir().isEmpty())                                                            \
            QSKIP("TOMEWICK_REAL_DATA is not set");                                                          \
    } while (false)
