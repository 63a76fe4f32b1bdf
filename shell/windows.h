// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The window rules. Every window exists at most once and is addressed by its
// name. Open creates it in its design state (its constructor runs the load
// step) and shows it, centred the first time; an existing window is only
// made visible. Hide keeps all its state. Close destroys it with its timers:
// no tick follows. The process ends when the last window is gone, checked
// once the current event has been handled, so a handler may close one window
// and open the next.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace ui {
class FormWindow;
}

class Windows
{
public:
    using Factory = std::function<ui::FormWindow *()>;

    // Makes the window of this name known; the program's composition root
    // registers every window of the game.
    static void registerWindow(const QString &name, Factory factory);

    static ui::FormWindow *open(const QString &name);
    static void hide(const QString &name);
    static void close(const QString &name);
    static ui::FormWindow *find(const QString &name);
    template <typename T> static T *find(const QString &name) { return dynamic_cast<T *>(find(name)); }
    static QStringList existing();

    // Destroys every window at once, without the end-of-process check: the
    // last thing the program does, and the clean slate between tests.
    static void destroyAll();
};
