// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// A theme window on the virtual clock, and a player who hits every target.
#pragma once

#include "game/themespec.h"
#include "game/themewindow.h"
#include "gamefixture.h"

using game::GameMode;

class ThemeGame : public GameFixture
{
public:
    explicit ThemeGame(const QString &theme)
        : name(theme)
        , themeSpec(*game::findTheme(theme))
        , window(static_cast<game::ThemeWindow *>(shell::Windows::open(shell::Windows::Name(theme))))
    { }

    const QString name;
    const game::ThemeSpec &themeSpec;
    game::ThemeWindow *window;

    QWidget *control(const QString &n) const { return GameFixture::control(name, n); }
    template <typename T> T *control(const QString &n) const { return GameFixture::control<T>(name, n); }
    platform::Timer *timer(int n) const { return control<platform::Timer>(QString("Timer%1").arg(n)); }
    QString text(const QString &n) const { return GameFixture::text(name, n); }
    bool shown(const QString &n) const { return GameFixture::shown(name, n); }
    bool click(const QString &n) { return GameFixture::click(name, n); }
    bool choose(const QString &n) { return GameFixture::choose(name, n); }
    int hits() const { return text("Text2").toInt(); }

    // The Start button and the target of a mode.
    static QString startButton(GameMode mode) { return mode == GameMode::Click ? "Command1" : "Command3"; }
    static QString target(GameMode mode) { return mode == GameMode::Click ? "Picture1" : "Picture2"; }

    // Picks the mode in the mode chooser and presses its Start button.
    void start(GameMode mode)
    {
        QVERIFY(click(mode == GameMode::Click ? themeSpec.klickenLabelName : "Label4"));
        QVERIFY(click(startButton(mode)));
    }

    // Lets time run in small steps and hits every target the moment it
    // shows, until the hit counter reads `until` or the time is up.
    void hitEverything(int until, qint64 within = 120000, qint64 step = 5)
    {
        for (qint64 end = vp.now() + within; hits() < until && vp.now() < end && !vp.ended();) {
            advance(step);
            for (const char *target : { "Picture1", "Picture2" })
                if (hits() < until && shown(target))
                    QVERIFY(click(target));
        }
        QCOMPARE(hits(), until);
    }
};
