// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Wuppdix: start the game with its splash window.
#include "app/composition.h"
#include "app/nodisplay.h"
#include "app/startup.h"
#include "platform/qtplatform.h"
#include "shell/windows.h"
#include "ui/look.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Fontconfig's configuration is read while the display is opened.
    app::FontConfiguration fontConfiguration;
    nodisplay::watch(argc, argv);
    QApplication app(argc, argv);
    nodisplay::displayOpened();
    fontConfiguration.wait();
    app.setApplicationName(QStringLiteral("Wuppdix"));
    app.setDesktopFileName(QStringLiteral("io.github.wuppdix.Wuppdix"));
    app.setQuitOnLastWindowClosed(false); // the window rules end the process
    ui::applyLook();

    QtPlatform qt;
    setPlatform(&qt);
    // The sound module and the audio libraries under it are loaded once the
    // splash is on the screen; the splash's first shot comes 1.2 s later.
    app::afterFirstPaint([&qt] {
        app::loadSounds(qt, { QStringLiteral("splashSound"), QStringLiteral("launchSound") });
    });
    app::registerWindows();
    Windows::open(QStringLiteral("Start"));
    const int status = app.exec();
    Windows::destroyAll();
    return status;
}
