// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "platform/platform.h"

#include <QtGlobal>

namespace platform {

void Timer::setEnabled(bool on)
{
    // Setting the state it already has returns at once, so rearm() runs only on a real change.
    if (on == m_enabled)
        return;
    m_enabled = on;
    rearm();
}

void Timer::setInterval(int ms)
{
    // Negative intervals clamp to 0; for example, −5 becomes 0.
    m_interval = qMax(0, ms);
    rearm();
}

void Timer::kill()
{
    m_killed = true;
    rearm();
}

void Platform::message(QWidget *owner, const QString &text)
{
    // The owner is pushed for the duration of showMessage() and popped after, so nested messages
    // stack their owners.
    m_messageOwners.append(owner);
    showMessage(owner, text);
    m_messageOwners.removeLast();
}

namespace {
Platform *installed = nullptr;
}

Platform &current()
{
    // setCurrent() must have run first.
    Q_ASSERT(installed);
    return *installed;
}

void setCurrent(Platform *p)
{
    installed = p;
}

} // namespace platform
