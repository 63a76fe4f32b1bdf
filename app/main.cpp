// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Wuppdix: start the game with its splash window.
#include "app/commandline.h"
#include "app/composition.h"
#include "app/nodisplay.h"
#include "app/startup.h"
#include "platform/qtplatform.h"
#include "shell/windows.h"
#include "ui/firstpaint.h"
#include "ui/look.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Help and version are answered, and a wrong option refused, also where
    // no display can be opened. (The benchmarks' build of the game takes its
    // scenario as an argument.)
#ifndef WUPPDIX_BENCH_GAME
    if (const std::optional<int> status = app::readCommandLine(argc, argv))
        return *status;
#endif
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
    app::noPixmapCache();

    platform::QtPlatform qt;
    platform::setCurrent(&qt);
    // The sound module and the audio libraries under it: the splash's first
    // shot comes 1.2 s after its first paint.
    ui::afterFirstPaint([&qt] { app::loadSounds(qt, res::sounds()); });
    app::registerWindows();
    shell::Windows::open("Start");
    const int status = app.exec();
    shell::Windows::destroyAll();
    return status;
}
