// Process start to the main window's first paint, against a bare main window
// with five empty tabs, each started as a process of its own from a copy of
// the sample game folder. The program starts itself in one of the two roles.
#include "BenchRatio.h"
#include "MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

const char* const ROLE_WINDOW = "--main-window";
const char* const ROLE_BARE = "--bare-window";

// Ends the process as soon as the window's first paint has been delivered,
// so that no tear-down is timed.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, [] {
                std::fflush(stdout);
                ::_exit(0);
            });
        return false;
    }
};

std::unique_ptr<QWidget> bareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    auto* tabs = new QTabWidget;
    for (const char* title : { "Script", "Mes", "Dialogue", "Art", "Proto" })
        tabs->addTab(new QWidget, QString::fromLatin1(title));
    window->setCentralWidget(tabs);
    window->resize(716, 516);
    return window;
}

int showUntilFirstPaint(int argc, char** argv, bool mainWindow)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (mainWindow)
        window = std::make_unique<MainWindow>();
    else
        window = bareWindow();
    FirstPaint watch;
    window->installEventFilter(&watch);
    window->show();
    return app.exec();
}

bool copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && (qstrcmp(argv[1], ROLE_WINDOW) == 0 || qstrcmp(argv[1], ROLE_BARE) == 0))
        return showUntilFirstPaint(argc, argv, qstrcmp(argv[1], ROLE_WINDOW) == 0);

    QTemporaryDir game;
    if (!game.isValid() || !copyFolder(QStringLiteral(TOMEWICK_SAMPLE_DIR), game.path()))
        return 1;
    const QString self = QString::fromLocal8Bit(argv[0]);
    const auto start = [&](const char* role) {
        QProcess process;
        process.setWorkingDirectory(game.path());
        process.start(QDir(QDir::currentPath()).absoluteFilePath(self), { QString::fromLatin1(role) });
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            std::fprintf(stderr, "%s did not paint\n", role);
    };
    bench::ratio(
        "start-up to the first paint, against a bare window with five empty tabs",
        [&] { start(ROLE_WINDOW); }, [&] { start(ROLE_BARE); }, 1.25, 11);
    return 0;
}
