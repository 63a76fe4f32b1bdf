// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Wuppdix: start the game with its splash window.
#include "app/nodisplay.h"
#include "platform/qtplatform.h"
#include "app/composition.h"
#include "ui/look.h"
#include "shell/windows.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <thread>

int main(int argc, char *argv[])
{
    // Fontconfig reads its configuration when the first text is laid out,
    // which takes about as long as connecting to the window system. Read it
    // on a second thread meanwhile: the splash's texts find it ready.
    std::thread fontConfiguration([] { FcInit(); });
    nodisplay::watch(argc, argv);
    QApplication app(argc, argv);
    nodisplay::displayOpened();
    fontConfiguration.join();
    app.setApplicationName(QStringLiteral("Wuppdix"));
    app.setDesktopFileName(QStringLiteral("io.github.wuppdix.Wuppdix"));
    app.setQuitOnLastWindowClosed(false); // the window rules end the process
    ui::applyLook();

    QtPlatform qt({QStringLiteral("splashSound"), QStringLiteral("launchSound")});
    setPlatform(&qt);
    app::registerWindows();
    Windows::open(QStringLiteral("Start"));
    const int status = app.exec();
    Windows::destroyAll();
    return status;
}
