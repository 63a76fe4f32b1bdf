// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The one seam between the game and the machine: interval timers, the modal
// message box, the random source, sound playback, deferred calls and the end
// of the process. The program runs on QtPlatform; the tests run the very same
// windows on VirtualPlatform, a virtual clock.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace platform {

// An interval timer of a window, in the manner of the window timers the game
// was designed around: it ticks while it is enabled and has an interval above
// zero. Setting the interval of a running timer restarts its period; enabling
// a timer that already runs changes nothing. A timer that has been killed
// (its window was closed) never ticks again.
class Timer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    void setInterval(int ms);
    int interval() const { return m_interval; }
    void kill();
    // Enabled, with an interval, and not killed: ticks are due.
    bool isRunning() const { return m_enabled && m_interval > 0 && !m_killed; }

signals:
    void tick();

protected:
    // Start or restart the period if isRunning(), otherwise stop.
    virtual void rearm() = 0;

private:
    bool m_enabled = false;
    int m_interval = 0;
    bool m_killed = false;
};

class Platform
{
public:
    virtual ~Platform() = default;

    virtual Timer *createTimer(QObject *owner, const QString &name) = 0;

    // A modal box with the text, one OK button, no icon, caption "Wuppdix".
    // Returns when the player has closed it; enabled timers tick meanwhile.
    void message(QWidget *owner, const QString &text);
    // Whether a message box is open: while one is, it takes all input.
    bool messageOpen() const { return !m_messageOwners.isEmpty(); }
    // Whether a message box of this owner is open.
    bool messageOpen(const QWidget *owner) const { return m_messageOwners.contains(owner); }
    // How many message boxes are open, one inside the other.
    int openMessages() const { return int(m_messageOwners.size()); }

    // Uniform random values in [0, 1); reseed() seeds from the clock.
    virtual void reseed() = 0;
    virtual double draw() = 0;

    // Starts a sound resource from its beginning and returns without waiting
    // for it to end; a sound that cannot be played stays silent.
    virtual void playSound(const QString &name) = 0;

    // Runs fn once the current event has been handled.
    virtual void post(std::function<void()> fn) = 0;

    // Ends the process at once, taking every window with it.
    virtual void endProcess() = 0;

protected:
    // Shows the message box and returns once it is closed (see message()).
    virtual void showMessage(QWidget *owner, const QString &text) = 0;

private:
    // The owners of the open message boxes, the innermost last: a box opens
    // and closes inside the handler that opened it.
    QList<const QWidget *> m_messageOwners;
};

// A draw from 64 random bits: the top 53, as many as a double holds, scaled
// to [0, 1), so that 1 itself never comes out. Both platforms draw so.
constexpr double unitDraw(std::uint64_t bits)
{
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

// The platform in force; set once by main() or by a test.
Platform &current();
void setCurrent(Platform *p);

} // namespace platform
