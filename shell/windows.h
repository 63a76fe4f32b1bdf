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
#include <iterator>
#include <optional>
#include <string_view>

namespace ui {
class FormWindow;
}

namespace shell {

class Windows
{
public:
    // The name of a window of the game, one of a fixed set: the splash
    // "Start", the main menu "Hauptmenü", the credits "Ende1", the dialogs
    // "Regel" and "info" and the five themes. Made from a string literal it
    // is checked when the program is built: a misspelt name does not
    // compile. Made from a string at run time it is checked then: a name
    // outside the set ends the program with a message that names it.
    class Name
    {
    public:
        consteval Name(const char *name)
            : m_index(checked(name))
        { }
        explicit Name(const QString &name);
        // The name of the set that reads so, if any.
        static std::optional<Name> find(const QString &name);
        QString toString() const { return QString::fromUtf8(all[m_index]); }

    private:
        explicit constexpr Name(int index)
            : m_index(index)
        { }
        static constexpr const char *all[] = {
            "Start",
            "Hauptmenü",
            "Ende1",
            "Regel",
            "info",
            "Computer",
            "Dschungel",
            "Fisch",
            "Horror",
            "Smiley",
        };
        static consteval int checked(const char *name)
        {
            for (int i = 0; i < int(std::size(all)); ++i)
                if (std::string_view(all[i]) == name)
                    return i;
            throw "not a window of the game";
        }
        static int indexOf(const QString &name); // -1: none

        int m_index;
    };

    using Factory = std::function<ui::FormWindow *()>;

    // Makes the window of this name known; the program's composition root
    // registers every window of the game.
    static void registerWindow(Name name, Factory factory);

    // Opening a window that is not registered ends the program with a
    // message that names it.
    static ui::FormWindow *open(Name name);
    // These take any name: a window that is not open is none.
    static void hide(const QString &name);
    static void close(const QString &name);
    static ui::FormWindow *find(const QString &name);
    template <typename T> static T *find(const QString &name) { return dynamic_cast<T *>(find(name)); }
    static QStringList existing();

    // Destroys every window at once, without the end-of-process check: the
    // last thing the program does, and the clean slate between tests.
    static void destroyAll();
};

} // namespace shell
