// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The game on a virtual clock, with a few verbs for the tests: open a window,
// find a control or menu item by name, click it as a player would, let time
// run, keep message boxes open, script the random draws.
#pragma once

#include "app/composition.h"
#include "platform/virtualplatform.h"
#include "shell/windows.h"
#include "ui/clicks.h"
#include "ui/controls.h"
#include "ui/formwindow.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

class GameFixture
{
public:
    GameFixture()
    {
        platform::setCurrent(&vp);
        app::registerWindows();
    }
    ~GameFixture()
    {
        shell::Windows::destroyAll();
        vp.settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    GameFixture(const GameFixture &) = delete;
    GameFixture &operator=(const GameFixture &) = delete;

    platform::VirtualPlatform vp;

    ui::FormWindow *window(const QString &name) const { return shell::Windows::find(name); }

    template <typename T = QWidget> T *control(const QString &window, const QString &name) const
    {
        ui::FormWindow *w = shell::Windows::find(window);
        return w ? w->findChild<T *>(name) : nullptr;
    }

    QAction *item(const QString &window, const QString &name) const { return control<QAction>(window, name); }

    // A click as the player makes it: press and release with the left button.
    // Returns false if the control cannot be clicked (missing, hidden or disabled).
    bool click(const QString &window, const QString &name)
    {
        QWidget *w = control(window, name);
        if (!w || !w->isVisible() || !w->isEnabled())
            return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        vp.settle();
        return true;
    }

    // Chooses a menu item as the player does; false if the player cannot
    // reach it (see ui::reachable).
    bool choose(const QString &window, const QString &name)
    {
        QAction *a = item(window, name);
        if (!a || !ui::reachable(a))
            return false;
        a->trigger();
        vp.settle();
        return true;
    }

    void advance(qint64 ms) { vp.advance(ms); }

    QString text(const QString &window, const QString &name) const
    {
        if (auto *t = control<QLineEdit>(window, name))
            return t->text();
        if (auto *l = control<QLabel>(window, name))
            return l->text();
        return {};
    }

    // The control's own visibility flag, as the game sets it.
    bool shown(const QString &window, const QString &name) const
    {
        QWidget *w = control(window, name);
        return w && !w->isHidden();
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : vp.messages)
            texts << m.text;
        return texts;
    }
};
