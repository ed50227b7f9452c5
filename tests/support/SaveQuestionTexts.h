#pragma once

#include <QFileInfo>
#include <QString>

// The questions a save of a game file may ask, as the user reads them; the
// test of the shared save questions pins these texts word for word.
namespace testsupport {

inline QString changedOnDiskQuestion(const QString& path)
{
    return path + QStringLiteral(" changed on disk since it was opened. Overwrite it?");
}

inline QString inPlaceQuestion(const QString& folder, const QString& name)
{
    return QStringLiteral("The folder ") + folder + QStringLiteral(" does not take new files, so ") + name
        + QStringLiteral(" can only be overwritten in place, and an interrupted write can leave it "
                         "incomplete. Overwrite it in place?");
}

inline QString ownerOnlyQuestion(const QString& folder, const QString& name)
{
    return QStringLiteral("In the folder ") + folder + QStringLiteral(" only the owner of ") + name
        + QStringLiteral(
            " may replace it, so it can only be overwritten in place, and an interrupted write can "
            "leave it incomplete. Overwrite it in place?");
}

// Save As onto a file that exists, when the file calls for no question of
// its own.
inline QString replaceQuestion(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?");
}

} // namespace testsupport
