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
    Windows::registerWindow(QStringLiteral("Start"), [] { return new SplashWindow; });
    Windows::registerWindow(QStringLiteral("Hauptmenü"), [] { return new MainMenu; });
    Windows::registerWindow(QStringLiteral("Ende1"), [] { return new CreditsWindow; });
    Windows::registerWindow(QStringLiteral("Regel"), [] { return new RulesDialog; });
    Windows::registerWindow(QStringLiteral("info"), [] { return new InfoDialog; });
    for (const ThemeSpec &themeSpec : themeCatalogue())
        Windows::registerWindow(themeSpec.name, [&themeSpec] { return new ThemeWindow(themeSpec); });
}

} // namespace app
