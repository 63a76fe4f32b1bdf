// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The moment a window first reaches the screen: the end of the event in which
// its first paint ran (the expose of a newly mapped window), taken by a
// queued call that runs as soon as that event has been handled.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QEventLoop;

namespace bench {

using Clock = std::chrono::steady_clock;

// Milliseconds between two moments of the steady clock.
double ms(Clock::time_point from, Clock::time_point to);

// Watches the whole application from its construction on, so create it
// before the action that shows the window.
class FirstPaint : public QObject
{
public:
    // The first paint of a top-level window named windowName; of any window
    // if the name is empty. done, if given, is called at that moment.
    explicit FirstPaint(const QString &windowName = {}, std::function<void(Clock::time_point)> done = {});
    ~FirstPaint() override;

    // Runs the event loop until the paint is over or timeoutMs have passed;
    // returns the moment it was over, or nothing.
    std::optional<Clock::time_point> wait(int timeoutMs = 5000);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_name;
    std::function<void(Clock::time_point)> m_done;
    bool m_seen = false;
    std::optional<Clock::time_point> m_at;
    QEventLoop *m_loop = nullptr;
};

// Runs the event loop for ms milliseconds.
void settle(int ms);

} // namespace bench
