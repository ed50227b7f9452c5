#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Another user than the one running the tests, for what a file system lets
// only a file's owner do. Becoming another user needs root, as CI runs;
// elsewhere a test checks isReady() and skips with why().
namespace testsupport {

// A folder everyone may write, with the sticky bit as /tmp has, holding one
// file everyone may write but this process's user owns: another user may
// write the file, but not replace or remove it.
class SharedFolder {
public:
    SharedFolder(const QString& fileName, const QByteArray& contents);

    bool isReady() const { return reason.isEmpty(); }
    QString why() const { return reason; }
    QString folder() const { return dir.path(); }
    QString filePath() const { return dir.filePath(name); }

private:
    QTemporaryDir dir;
    QString name;
    QString reason;
};

// While it lives, this process acts as the user nobody: its real and
// effective ids both, so that access() answers for that user too. Root is
// kept as the saved id, to come back to when it goes.
class AsAnotherUser {
public:
    AsAnotherUser();
    ~AsAnotherUser();
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

    bool isReady() const { return reason.isEmpty(); }
    QString why() const { return reason; }

private:
    QString reason;
};

// Runs work in a child process that has become the user nobody for good,
// and returns the lines work gave back, or one line telling how the child
// ended without giving them.
QStringList linesAsAnotherUser(const std::function<QStringList()>& work);

} // namespace testsupport
