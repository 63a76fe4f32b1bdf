// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "shell/windows.h"

#include "game/themespec.h"
#include "game/themewindow.h"
#include "platform/platform.h"
#include "shell/controls.h"
#include "shell/credits.h"
#include "shell/dialogs.h"
#include "shell/mainmenu.h"
#include "shell/splash.h"

#include <QHash>
#include <QMap>
#include <QPointer>

namespace {

QHash<QString, Windows::Factory> &factories()
{
    static QHash<QString, Windows::Factory> f;
    return f;
}

QMap<QString, QPointer<ui::FormWindow>> &live()
{
    static QMap<QString, QPointer<ui::FormWindow>> w;
    return w;
}

// Takes a window out of existence: its timers never tick again, it is hidden
// at once and deleted once its current event is over.
void destroy(ui::FormWindow *w)
{
    if (!w)
        return;
    for (Timer *t : w->findChildren<Timer *>())
        t->kill();
    w->hide();
    w->deleteLater();
}

} // namespace

void Windows::registerWindow(const QString &name, Factory factory)
{
    factories().insert(name, std::move(factory));
}

void Windows::registerAll()
{
    registerWindow(QStringLiteral("Start"), [] { return new SplashWindow; });
    registerWindow(QStringLiteral("Hauptmenü"), [] { return new MainMenu; });
    registerWindow(QStringLiteral("Ende1"), [] { return new CreditsWindow; });
    registerWindow(QStringLiteral("Regel"), [] { return new RulesDialog; });
    registerWindow(QStringLiteral("info"), [] { return new InfoDialog; });
    for (const ThemeSpec &themeSpec : themeCatalogue())
        registerWindow(themeSpec.name, [&themeSpec] { return new ThemeWindow(themeSpec); });
}

ui::FormWindow *Windows::open(const QString &name)
{
    ui::FormWindow *w = find(name);
    if (!w) {
        const Factory factory = factories().value(name);
        Q_ASSERT_X(factory, "Windows::open", qPrintable(name));
        w = factory();
        live().insert(name, w);
    }
    w->showWindow();
    return w;
}

void Windows::hide(const QString &name)
{
    if (ui::FormWindow *w = find(name))
        w->hide();
}

void Windows::close(const QString &name)
{
    QPointer<ui::FormWindow> w = live().take(name);
    if (!w)
        return;
    destroy(w);
    platform().post([] {
        if (live().isEmpty())
            platform().endProcess();
    });
}

ui::FormWindow *Windows::find(const QString &name)
{
    return live().value(name);
}

QStringList Windows::existing()
{
    QStringList names;
    for (auto it = live().cbegin(); it != live().cend(); ++it)
        if (it.value())
            names << it.key();
    return names;
}

void Windows::destroyAll()
{
    const auto windows = live();
    live().clear();
    for (const auto &w : windows)
        delete w.data();
}
