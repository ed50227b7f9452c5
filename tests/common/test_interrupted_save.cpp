#include "CallHooks.h"
#include "Mounts.h"
#include "TestFiles.h"
#include "Warnings.h"
#include "WholeFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using arcanum::FileStamp;
using arcanum::readWholeFile;
using arcanum::saveGameFile;
using arcanum::SaveStatus;
using arcanum::saveWholeFile;

namespace {

const QString GAME_FILE = QStringLiteral("game.art");
// A few megabytes, as the game's larger sprites have.
const QByteArray OLD_BYTES(3 * 1024 * 1024, 'o');
const QByteArray NEW_BYTES(3 * 1024 * 1024 + 4321, 'n');

// A folder on the file system the tests are built on, or on a tmpfs mounted
// for the test, holding one game file.
class SaveFolder {
public:
    explicit SaveFolder(bool onTmpfs, const QString& gameFileName = GAME_FILE)
        : name(gameFileName)
    {
        if (onTmpfs)
            tmpfs = std::make_unique<testsupport::SmallFilesystem>(qint64(64) << 20);
    }
    bool isMounted() const { return !tmpfs || tmpfs->isMounted(); }
    QString why() const { return tmpfs ? tmpfs->why() : QString(); }
    QString path() const { return tmpfs ? tmpfs->path() : disk.path(); }
    QString gameFile() const { return path() + QLatin1Char('/') + name; }

    // Everything in the folder but the game file.
    QStringList besideTheGameFile() const
    {
        QStringList names
            = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeOne(name);
        return names;
    }

    // True for a name a killed save of the game file may leave beside it,
    // which the next save of it removes: a dot, the game file's name (a long
    // one cut, and followed by "~" and sixteen hexadecimal digits), and
    // ".tomewick-" with six letters or digits.
    bool isTheEditorsOwn(const QString& left) const
    {
        const QRegularExpression own("^\\." + QRegularExpression::escape(name.left(200)) + "("
            + QRegularExpression::escape(name.mid(200)) + "|.*~[0-9a-f]{16})\\.tomewick-[A-Za-z0-9]{6}$");
        return own.match(left).hasMatch();
    }

    bool takesUnnamedFiles() const
    {
        const int fd = ::open(QFile::encodeName(path()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        return fd >= 0 && ::close(fd) == 0;
    }

private:
    QString name;
    QTemporaryDir disk { QStringLiteral(TOMEWICK_DISK_DIR "/interrupted-XXXXXX") };
    std::unique_ptr<testsupport::SmallFilesystem> tmpfs;
};

// Saves NEW_BYTES over the file the way an editor tab does, under plan.
SaveStatus saveNewBytes(const QString& path, const callhooks::Plan& plan)
{
    FileStamp stamp;
    QByteArray bytes;
    if (!readWholeFile(path, arcanum::MAX_ART_FILE_SIZE, bytes, nullptr, &stamp))
        return SaveStatus::Failed;
    callhooks::arm(plan);
    const SaveStatus status = saveGameFile(path, NEW_BYTES, stamp);
    callhooks::disarm();
    return status;
}

// The calls into the C library one whole save makes under plan.
QStringList callsOfOneSave(const QString& path, const callhooks::Plan& plan)
{
    if (saveNewBytes(path, plan) != SaveStatus::Saved)
        return {};
    return callhooks::calls();
}

// A child process that runs work and ends with the status it returns;
// killed and reaped, if it still runs, when the test ends early.
class Child {
public:
    explicit Child(const std::function<int()>& work)
        : pid(::fork())
    {
        if (pid == 0)
            ::_exit(work());
    }
    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // How it ended, as waitpid tells it.
    int end()
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }

private:
    pid_t pid;
};

// A child process that saves under plan.
class SavingChild : public Child {
public:
    SavingChild(const QString& path, const callhooks::Plan& plan)
        : Child([&] { return saveNewBytes(path, plan) == SaveStatus::Saved ? 0 : 1; })
    {
    }
};

struct Pipe {
    Pipe() { valid = ::pipe2(fds, O_CLOEXEC) == 0; }
    ~Pipe()
    {
        if (valid) {
            ::close(fds[0]);
            ::close(fds[1]);
        }
    }
    int fds[2] = { -1, -1 };
    bool valid = false;
};

// A message file of 1.4 MB, long enough for a save to spend a while writing
// and flushing it, with one edit of its own in the middle when edit is given.
QByteArray messageFile(const QByteArray& edit = QByteArray())
{
    QByteArray text;
    for (int number = 1; text.size() < 1400 * 1000; ++number)
        text += "{" + QByteArray::number(number) + "}{A line of the game's messages.}\r\n";
    if (!edit.isEmpty())
        text.insert(text.indexOf("{5000}"), "{4999}{" + edit + "}\r\n");
    return text;
}

// An editor in a process of its own: it reads the file, says so on ready,
// waits for a byte on go, then saves edited over the file and ends with the
// save's status.
class Editor : public Child {
public:
    Editor(const QString& path, const QByteArray& edited, const Pipe& ready, const Pipe& go)
        : Child([&] {
            FileStamp stamp;
            QByteArray bytes;
            const bool read = readWholeFile(path, arcanum::MAX_TEXT_FILE_SIZE, bytes, nullptr, &stamp);
            // Told even when the read failed, so that the test does not wait
            // for ever.
            char byte = 0;
            const bool told = ::write(ready.fds[1], &byte, 1) == 1;
            if (!read || !told || ::read(go.fds[0], &byte, 1) != 1)
                return 100;
            return int(saveGameFile(path, edited, stamp));
        })
    {
    }

    // The status its save ended with.
    SaveStatus status()
    {
        const int ended = end();
        return WIFEXITED(ended) ? SaveStatus(WEXITSTATUS(ended)) : SaveStatus::Failed;
    }
};

} // namespace

class TestInterruptedSave : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::failOnUnexpectedWarnings(); }
    void killedSaveLeavesOldOrNewFile_data();
    void killedSaveLeavesOldOrNewFile();
    void liveSaveKeepsItsNewFile_data();
    void liveSaveKeepsItsNewFile();
    void twoEditorsSavingAtOnceNeverBothSave();
};

void TestInterruptedSave::killedSaveLeavesOldOrNewFile_data()
{
    QTest::addColumn<bool>("onTmpfs");
    QTest::addColumn<bool>("noUnnamedFiles");
    QTest::addColumn<bool>("noLinkingOpenFiles");
    QTest::addColumn<bool>("noProc");
    QTest::addColumn<bool>("unnamed");
    QTest::addColumn<QString>("name");
    QTest::newRow("disk, unnamed file") << false << false << false << false << true << GAME_FILE;
    QTest::newRow("disk, unnamed file named through /proc")
        << false << false << true << false << true << GAME_FILE;
    QTest::newRow("disk, named file: no unnamed files")
        << false << true << false << false << false << GAME_FILE;
    QTest::newRow("disk, named file: no way to name an unnamed file")
        << false << false << true << true << false << GAME_FILE;
    QTest::newRow("disk, named file of a name too long to repeat whole")
        << false << true << false << false << false << QString(250, QLatin1Char('g')) + ".art";
    QTest::newRow("tmpfs, unnamed file") << true << false << false << false << true << GAME_FILE;
    QTest::newRow("tmpfs, named file: no unnamed files")
        << true << true << false << false << false << GAME_FILE;
}

// The save is killed before each call it makes into the C library in turn
// (in a write, half-way through it). Each time the game file must be the old
// one or the new one, whole; only the save's own temporary files may be
// beside it, and the next save must remove them.
void TestInterruptedSave::killedSaveLeavesOldOrNewFile()
{
    QFETCH(bool, onTmpfs);
    QFETCH(bool, noUnnamedFiles);
    QFETCH(bool, noLinkingOpenFiles);
    QFETCH(bool, noProc);
    QFETCH(bool, unnamed);
    QFETCH(QString, name);
    const SaveFolder folder(onTmpfs, name);
    TOMEWICK_REQUIRE_MOUNT(folder);
    if (unnamed && !folder.takesUnnamedFiles())
        QSKIP(qPrintable(folder.path() + " is on a file system without unnamed files"));
    const QString path = folder.gameFile();
    QVERIFY(saveWholeFile(path, OLD_BYTES));

    callhooks::Plan plan;
    plan.noUnnamedFiles = noUnnamedFiles;
    plan.noLinkingOpenFiles = noLinkingOpenFiles;
    plan.noProc = noProc;
    const QStringList calls = callsOfOneSave(path, plan);
    QVERIFY(!calls.isEmpty());
    QVERIFY(saveWholeFile(path, OLD_BYTES));

    const QString fileSystem = QString::fromLatin1(QStorageInfo(folder.path()).fileSystemType());
    QStringList leftBy;
    for (int k = 1; k <= calls.size(); ++k) {
        const QString where = QStringLiteral("%1 (%2): killed at call %3 of %4, %5")
                                  .arg(folder.path(), fileSystem)
                                  .arg(k)
                                  .arg(calls.size())
                                  .arg(calls[k - 1]);
        plan.stopAt = k;
        SavingChild child(path, plan);
        const int status = child.end();
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, qPrintable(where));

        const QByteArray now = testsupport::readFile(path);
        QVERIFY2(now == OLD_BYTES || now == NEW_BYTES, qPrintable(where));
        const QStringList left = folder.besideTheGameFile();
        for (const QString& leftName : left)
            QVERIFY2(folder.isTheEditorsOwn(leftName), qPrintable(where + ": left " + leftName));
        if (!left.isEmpty())
            leftBy << calls[k - 1];

        QVERIFY2(saveWholeFile(path, OLD_BYTES), qPrintable(where));
        QVERIFY2(folder.besideTheGameFile().isEmpty(), qPrintable(where + ": the next save left a file"));
    }
    // An unnamed file gets its name just before the rename: only a kill
    // between the two leaves it.
    if (unnamed)
        QVERIFY2(leftBy.size() <= 1, qPrintable("left by kills at " + leftBy.join(", ")));
}

void TestInterruptedSave::liveSaveKeepsItsNewFile_data()
{
    QTest::addColumn<bool>("noUnnamedFiles");
    QTest::addColumn<QString>("pausedAt");
    QTest::newRow("named file, while it is written") << true << "write";
    QTest::newRow("unnamed file, named and not yet renamed") << false << "rename";
}

// Two editors save the same file at once: the second one's save does not
// take the first one's new file for what a killed save left.
void TestInterruptedSave::liveSaveKeepsItsNewFile()
{
    QFETCH(bool, noUnnamedFiles);
    QFETCH(QString, pausedAt);
    const SaveFolder folder(false);
    if (!noUnnamedFiles && !folder.takesUnnamedFiles())
        QSKIP(qPrintable(folder.path() + " is on a file system without unnamed files"));
    const QString path = folder.gameFile();
    QVERIFY(saveWholeFile(path, OLD_BYTES));

    callhooks::Plan plan;
    plan.noUnnamedFiles = noUnnamedFiles;
    plan.stopAt = int(callsOfOneSave(path, plan).indexOf(pausedAt)) + 1;
    QVERIFY(plan.stopAt > 0);
    QVERIFY(saveWholeFile(path, OLD_BYTES));
    const Pipe paused, resume;
    QVERIFY(paused.valid && resume.valid);
    plan.how = callhooks::Stop::Pause;
    plan.pauseSignal = paused.fds[1];
    plan.pauseResume = resume.fds[0];

    SavingChild first(path, plan);
    char byte = 0;
    QCOMPARE(::read(paused.fds[0], &byte, 1), 1);
    const QStringList during = folder.besideTheGameFile();
    QCOMPARE(during.size(), 1);
    QVERIFY(saveWholeFile(path, "the second editor's bytes"));
    QCOMPARE(folder.besideTheGameFile(), during);

    QCOMPARE(::write(resume.fds[1], &byte, 1), 1);
    const int status = first.end();
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(testsupport::readFile(path) == NEW_BYTES);
    QVERIFY(folder.besideTheGameFile().isEmpty());
}

// Two editors read one file, each makes its own edit, and both save at the
// same moment, round after round. One save must find the other's file and
// stop at its question; the file holds the whole of the one edit saved.
void TestInterruptedSave::twoEditorsSavingAtOnceNeverBothSave()
{
    const SaveFolder folder(false, QStringLiteral("game.mes"));
    const QString path = folder.gameFile();
    const QByteArray edits[2] = { messageFile("the first editor's"), messageFile("the second editor's") };
    const int rounds = 50;
    int bothSaved = 0;
    QStringList otherwise;
    for (int round = 0; round < rounds; ++round) {
        QVERIFY(saveWholeFile(path, messageFile()));
        const Pipe ready, go;
        QVERIFY(ready.valid && go.valid);
        Editor first(path, edits[0], ready, go);
        Editor second(path, edits[1], ready, go);
        char byte = 0;
        QVERIFY(::read(ready.fds[0], &byte, 1) == 1 && ::read(ready.fds[0], &byte, 1) == 1);
        QCOMPARE(::write(go.fds[1], "go", 2), 2);
        const SaveStatus ended[2] = { first.status(), second.status() };
        const QByteArray now = testsupport::readFile(path);
        if (ended[0] == SaveStatus::Saved && ended[1] == SaveStatus::Saved) {
            ++bothSaved;
            continue;
        }
        const int saved = ended[0] == SaveStatus::Saved ? 0 : 1;
        if (ended[saved] != SaveStatus::Saved || ended[1 - saved] != SaveStatus::ChangedOnDisk
            || now != edits[saved] || !folder.besideTheGameFile().isEmpty())
            otherwise << QStringLiteral("round %1: statuses %2 and %3, the file %4")
                             .arg(round)
                             .arg(int(ended[0]))
                             .arg(int(ended[1]))
                             .arg(now == edits[0]      ? "first"
                                     : now == edits[1] ? "second"
                                                       : "neither");
    }
    QVERIFY2(bothSaved == 0 && otherwise.isEmpty(),
        qPrintable(QStringLiteral("both saved in %1 of %2 rounds; %3")
                       .arg(bothSaved)
                       .arg(rounds)
                       .arg(otherwise.join("; "))));
}

QTEST_GUILESS_MAIN(TestInterruptedSave)
#include "test_interrupted_save.moc"
