#include "MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <csignal>

int main(int argc, char* argv[])
{
    // A file size limit would otherwise end the editor, and every unsaved
    // edit with it, in the middle of a save; ignored, the save fails with
    // its reason and the old file stays.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    MainWindow window;
    window.setWindowIcon(QIcon(QStringLiteral(":/window/vx-icon-96.png")));
    window.fitInto(window.screen()->availableGeometry());
    window.show();
    return app.exec();
}
