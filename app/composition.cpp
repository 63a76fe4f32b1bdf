// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "app/composition.h"

#include "game/themespec.h"
#include "game/themewindow.h"
#include "shell/credits.h"
#include "shell/dialogs.h"
#include "shell/mainmenu.h"
#include "shell/splash.h"
#include "shell/windows.h"

namespace app {

void registerWindows()
{
    // Each factory builds a new window each time it is called; "Start" is the name main opens
    // first.
    shell::Windows::registerWindow("Start", [] { return new shell::SplashWindow; });
    shell::Windows::registerWindow("Hauptmenü", [] { return new shell::MainMenu; });
    shell::Windows::registerWindow("Ende1", [] { return new shell::CreditsWindow; });
    shell::Windows::registerWindow("Regel", [] { return new shell::RulesDialog; });
    shell::Windows::registerWindow("info", [] { return new shell::InfoDialog; });
    // Each theme window is registered under its spec's name, and its factory captures that
    // catalogue entry by reference, so the entry must stay in place for as long as windows can be
    // built.
    for (const game::ThemeSpec &themeSpec : game::themeCatalogue())
        shell::Windows::registerWindow(themeSpec.name, [&themeSpec] { return new game::ThemeWindow(themeSpec); });
}

} // namespace app
