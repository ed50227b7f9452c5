#pragma once

#include <QString>
#include <QTemporaryDir>

// File systems a test mounts for itself, to make a save fail as a full disk
// or a read-only folder does. Mounting needs root, as CI runs; elsewhere a
// test checks isMounted() and skips with why().
namespace testsupport {

// A small tmpfs in a temporary folder, unmounted when the object goes.
class SmallFilesystem {
public:
    explicit SmallFilesystem(qint64 bytes = 64 * 1024);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool isMounted() const { return mounted; }
    QString why() const { return reason; }
    QString path() const { return dir.path(); }
    QString filePath(const QString& name) const { return dir.filePath(name); }

    // Writes a filler file until not one more byte fits.
    bool fill();

private:
    QTemporaryDir dir;
    bool mounted = false;
    QString reason;
};

// A folder that takes no new file while the one file in it, fileName, can
// still be written: a save through a temporary file beside it must fail.
// As root, permissions stop nothing, so the folder is a read-only bind mount
// and the file a writable bind mount inside it.
class ReadOnlyFolder {
public:
    ReadOnlyFolder(const QString& fileName, const QByteArray& contents);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool isMounted() const { return mounts == 3; }
    QString why() const { return reason; }
    QString folder() const;
    QString filePath() const;

private:
    QTemporaryDir dir;
    QString name;
    int mounts = 0;
    QString reason;
};

} // namespace testsupport

// Skips the current test function when the file system could not be made.
#define TOMEWICK_REQUIRE_MOUNT(fs)                                                                           \
    do {                                                                                                     \
        if (!(fs).isMounted())                                                                               \
            QSKIP(qPrintable((fs).why()));                                                                   \
    } while (false)
