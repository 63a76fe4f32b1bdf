// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "shell/windows.h"

#include "platform/platform.h"
#include "ui/formwindow.h"

#include <QHash>
#include <QMap>
#include <QPointer>

namespace shell {

namespace {

// Function-local statics are built on first use, so registerWindow works however early it is
// called. A second registration under the same name replaces the first.
QHash<QString, Windows::Factory> &factories()
{
    static QHash<QString, Windows::Factory> f;
    return f;
}

// Open and hidden windows, keyed by name. The QPointer turns null if a window is deleted by other
// means, which is why existing and destroyAll test it.
QMap<QString, QPointer<ui::FormWindow>> &live()
{
    static QMap<QString, QPointer<ui::FormWindow>> w;
    return w;
}

// Windows closed but not yet deleted: a handler of theirs may still wait in
// one of their message boxes.
QList<QPointer<ui::FormWindow>> &closing()
{
    static QList<QPointer<ui::FormWindow>> w;
    return w;
}

} // namespace

Windows::Name::Name(const QString &name)
    : m_index(indexOf(name))
{
    // A run-time string outside the fixed set is fatal here. Name::find is the form that returns
    // nullopt instead.
    if (m_index < 0)
        qFatal("Windows: the game has no window named \"%s\"", qUtf8Printable(name));
}

std::optional<Windows::Name> Windows::Name::find(const QString &name)
{
    const int index = indexOf(name);
    return index < 0 ? std::nullopt : std::optional(Name(index));
}

int Windows::Name::indexOf(const QString &name)
{
    for (int i = 0; i < int(std::size(all)); ++i)
        if (name == QString::fromUtf8(all[i]))
            return i;
    return -1;
}

void Windows::registerWindow(Name name, Factory factory)
{
    factories().insert(name.toString(), std::move(factory));
}

ui::FormWindow *Windows::open(Name name)
{
    ui::FormWindow *w = find(name.toString());
    if (!w) {
        // The factory is only consulted when no live window has this name, so each name has at
        // most one window.
        const Factory factory = factories().value(name.toString());
        if (!factory)
            qFatal("Windows::open: no window \"%s\" is registered", qUtf8Printable(name.toString()));
        w = factory();
        // The window is the connection's context, so the connection dies with it. The name is
        // captured by value for the close call.
        QObject::connect(w, &ui::FormWindow::closeRequested, w, [name] { close(name.toString()); });
        live().insert(name.toString(), w);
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
    // Taking the entry out of the map makes a second close of the same name find nothing and
    // return.
    QPointer<ui::FormWindow> w = live().take(name);
    if (!w)
        return;
    w->dispose();
    // Entries whose windows have since been deleted are dropped first, so the list does not grow
    // with every close.
    closing().removeAll(nullptr);
    closing().append(w);
    // The check runs only after the current event has been handled. A handler that closes one
    // window and opens the next leaves the map non-empty by then.
    platform::current().post([] {
        if (live().isEmpty())
            platform::current().endProcess();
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
    // Both lists are gathered and cleared before any delete, so nothing deleted here is reached
    // again through them. Deleting a null QPointer's data is a delete of nullptr, which does
    // nothing.
    const auto windows = live().values() + closing();
    live().clear();
    closing().clear();
    for (const auto &w : windows)
        delete w.data();
}

} // namespace shell
