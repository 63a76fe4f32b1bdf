// Wuppdix: start the game with its splash window.
#include "platform/qtplatform.h"
#include "shell/controls.h"
#include "shell/windows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Wuppdix"));
    app.setDesktopFileName(QStringLiteral("io.github.wuppdix.Wuppdix"));
    app.setQuitOnLastWindowClosed(false); // the window rules end the process
    ui::applyLook();

    QtPlatform qt({QStringLiteral("splashSound"), QStringLiteral("launchSound")});
    setPlatform(&qt);
    Windows::registerAll();
    Windows::open(QStringLiteral("Start"));
    const int status = app.exec();
    Windows::destroyAll();
    return status;
}
