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
    Windows::registerWindow("Start", [] { return new SplashWindow; });
    Windows::registerWindow("Hauptmenü", [] { return new MainMenu; });
    Windows::registerWindow("Ende1", [] { return new CreditsWindow; });
    Windows::registerWindow("Regel", [] { return new RulesDialog; });
    Windows::registerWindow("info", [] { return new InfoDialog; });
    for (const ThemeSpec &themeSpec : themeCatalogue())
        Windows::registerWindow(themeSpec.name, [&themeSpec] { return new ThemeWindow(themeSpec); });
}

} // namespace app
