// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// A virtual clock for tests and benchmarks. Ticks fire in due-time order (in
// arming order among equals), as Qt's timer list fires them. A message box
// stays "open" for a span of virtual time chosen by the test, and enabled
// timers tick nested inside the handler that opened it, exactly as they do
// in the nested event loop of a real modal box; a timer whose own tick
// handler opened the box does not tick again until that handler returns.
#pragma once

#include "platform/platform.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <random>

namespace platform {

class VirtualTimer;

class VirtualPlatform : public Platform
{
public:
    struct Message
    {
        QString text;
        qint64 at;
        QString owner;
    };
    struct Sound
    {
        QString name;
        qint64 at;
    };

    VirtualPlatform();
    ~VirtualPlatform() override;

    Timer *createTimer(QObject *owner, const QString &name) override;
    void reseed() override;
    double draw() override;
    void playSound(const QString &name) override;
    void post(std::function<void()> fn) override;
    void endProcess() override;

    // The virtual time in milliseconds since the platform was made.
    qint64 now() const { return m_now; }
    // Lets the clock run for ms, firing every due tick (and the handlers'
    // message boxes with their nested ticks).
    void advance(qint64 ms);
    // Runs posted calls and deletes what was deleted later.
    void settle();

    // How long message boxes stay open: the next ones from the queue, then
    // the default span (0: closed at once).
    void keepNextMessageOpen(qint64 ms) { m_spans.push_back(ms); }
    void setMessageSpan(qint64 ms) { m_defaultSpan = ms; }
    // Called as each box opens, before its nested ticks.
    std::function<void(const Message &)> onMessage;

    // The next draws of the random source; unscripted draws are pseudo-random
    // from a fixed seed.
    void scriptDraws(std::initializer_list<double> draws);
    int reseeds() const { return m_reseeds; }

    QList<Message> messages;
    QList<Sound> sounds;
    int endCount = 0;
    qint64 endedAt = -1;
    bool ended() const { return endCount > 0; }

protected:
    void showMessage(QWidget *owner, const QString &text) override;

private:
    friend class VirtualTimer;
    void runUntil(qint64 target);
    void runPosted();

    qint64 m_now = 0;
    quint64 m_sequence = 0;
    QList<VirtualTimer *> m_timers;
    std::deque<qint64> m_spans;
    qint64 m_defaultSpan = 0;
    std::deque<double> m_draws;
    std::mt19937_64 m_random { 20261212 };
    int m_reseeds = 0;
    std::deque<std::function<void()>> m_posted;
};

} // namespace platform
