// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Renders every window of the game in its telling states to PNG files, on
// the virtual clock, for looking at the layout: wuppdix_shots <folder>
#include "game/themespec.h"
#include "game/themewindow.h"
#include "platform/virtualplatform.h"
#include "app/composition.h"
#include "ui/controls.h"
#include "ui/formwindow.h"
#include "shell/mainmenu.h"
#include "shell/windows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>

namespace {

QString folder;

void save(const QString &window, const QString &file)
{
    if (QWidget *w = Windows::find(window))
        w->grab().save(folder + "/" + file + ".png");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::applyLook();
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(folder);
    VirtualPlatform vp;
    setPlatform(&vp);
    app::registerWindows();

    Windows::open("Start");
    vp.advance(4000);
    save("Start", "start");
    Windows::close("Start");
    auto *menu = static_cast<MainMenu *>(Windows::open("Hauptmenü"));
    save("Hauptmenü", "hauptmenue");

    for (const ThemeSpec &themeSpec : themeCatalogue()) {
        const QString n = themeSpec.name.toLower();
        menu->launchTheme(themeSpec.name);
        auto *w = Windows::find<ThemeWindow>(themeSpec.name);
        save(themeSpec.name, n + "-1-open");
        w->klickenLabelClick();
        w->command1Click();
        vp.advance(1800);
        w->picture1Click();
        vp.advance(1800);
        save(themeSpec.name, n + "-2-playing");
        w->konfigurationClick();
        w->speedButtonClick(2);
        vp.advance(600);
        save(themeSpec.name, n + "-3-panel");
        w->command9Click();
        w->neuClick();
        w->difficultyClick(ThemeWindow::Difficulty::Leicht);
        w->fangenClick();
        w->command3Click();
        vp.advance(600);
        save(themeSpec.name, n + "-4-catch");
        // Hit until the win.
        for (int i = 0; i < 40; ++i)
            w->picture2Click();
        vp.settle();
        save(themeSpec.name, n + "-5-won");
        w->command2Click();
        vp.settle();
    }
    Windows::open("Regel");
    save("Regel", "regel");
    Windows::open("info");
    save("info", "info");
    menu->endeClick();
    vp.advance(1000);
    save("Ende1", "ende1-sliding");
    Windows::destroyAll();
    return 0;
}
