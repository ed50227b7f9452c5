/*
 * Lets a root test act as the user nobody, either in this process for a scope or for good in a
 * forked child, and prepares a sticky shared folder for such tests. Each part records why it could
 * not get ready instead of failing outright.
 */
#include "OtherUser.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr uid_t NOBODY = 65534;
constexpr gid_t NOGROUP = 65534;

QString notReady()
{
    if (::geteuid() != 0)
        return QStringLiteral("acting as another user needs root");
    return QStringLiteral("becoming another user failed: %1")
        .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

bool becomeNobody()
{
    // Groups go first, then the group id before the user id, since each step needs the root rights
    // that the next one drops; the saved ids stay 0.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(NOGROUP, NOGROUP, 0) == 0
        && ::setresuid(NOBODY, NOBODY, 0) == 0;
}

} // namespace

SharedFolder::SharedFolder(const QString& fileName, const QByteArray& contents)
    : name(fileName)
{
    if (::geteuid() != 0) {
        reason = notReady();
        return;
    }
    QFile file(filePath());
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        reason = QStringLiteral("could not write the file");
        return;
    }
    file.close();
    if (::chmod(QFile::encodeName(folder()).constData(), 01777) != 0
        || ::chmod(QFile::encodeName(filePath()).constData(), 0666) != 0)
        reason = QStringLiteral("could not share the folder: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

AsAnotherUser::AsAnotherUser()
{
    if (::geteuid() != 0 || !becomeNobody())
        reason = notReady();
}

AsAnotherUser::~AsAnotherUser()
{
    // Back to root through the saved id, then the groups root had.
    if (::setresuid(0, 0, 0) == 0) {
        (void)::setresgid(0, 0, 0);
        const gid_t root = 0;
        (void)::setgroups(1, &root);
    }
}

QStringList linesAsAnotherUser(const std::function<QStringList()>& work)
{
    if (::geteuid() != 0)
        return { notReady() };
    int pipe[2];
    if (::pipe(pipe) != 0)
        return { QStringLiteral("no pipe") };
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // Dropping the saved id too means the child cannot return to root, and work runs only
        // then.
        const QByteArray told = becomeNobody() && ::setresuid(NOBODY, NOBODY, NOBODY) == 0
            ? work().join(QLatin1Char('\n')).toUtf8()
            : notReady().toUtf8();
        // The exit status tells the parent whether every byte went out; _exit skips the parent's
        // exit handlers in the copy.
        const bool sent = ::write(pipe[1], told.constData(), size_t(told.size())) == told.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe[1]);
    QByteArray told;
    char block[4096];
    // Reads until end of file, which comes only once the child has ended or closed its end,
    // because the parent closed its own write end.
    for (ssize_t got; (got = ::read(pipe[0], block, sizeof block)) > 0;)
        told.append(block, got);
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return { QStringLiteral("the child acting as another user ended without telling") };
    return QString::fromUtf8(told).split(QLatin1Char('\n'));
}

} // namespace testsupport
