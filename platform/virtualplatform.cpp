// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "platform/virtualplatform.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

// Registers itself with the platform when created and leaves its list when destroyed; runUntil
// chooses among these timers by m_due, then m_sequence.
class VirtualTimer : public Timer
{
public:
    VirtualTimer(VirtualPlatform *clock, QObject *owner)
        : Timer(owner)
        , m_clock(clock)
    {
        m_clock->m_timers.append(this);
    }
    ~VirtualTimer() override
    {
        // m_clock is null once the platform has been destroyed first (see its destructor), so the
        // list is not touched then.
        if (m_clock)
            m_clock->m_timers.removeOne(this);
    }

    // Each arming takes a fresh number from the platform, so of two timers due at the same time
    // the one armed earlier fires first.
    void schedule(qint64 due)
    {
        m_due = due;
        m_sequence = m_clock->m_sequence++;
    }

    VirtualPlatform *m_clock;
    // -1 means not scheduled, and runUntil skips such a timer.
    qint64 m_due = -1;
    quint64 m_sequence = 0;
    // Set while this timer's own tick handler runs, so a nested runUntil from a message box cannot
    // fire it again.
    bool m_busy = false;

protected:
    void rearm() override
    {
        if (isRunning() && m_clock)
            schedule(m_clock->m_now + interval());
        else
            m_due = -1;
    }
};

VirtualPlatform::VirtualPlatform() = default;

VirtualPlatform::~VirtualPlatform()
{
    // Timers outliving the clock must not reach back into it.
    for (VirtualTimer *t : std::as_const(m_timers))
        t->m_clock = nullptr;
}

Timer *VirtualPlatform::createTimer(QObject *owner, const QString &name)
{
    auto *t = new VirtualTimer(this, owner);
    t->setObjectName(name);
    return t;
}

// Repeatedly fires the earliest due timer at or before target, until none is left or the process
// has ended; the clock then ends at target.
void VirtualPlatform::runUntil(qint64 target)
{
    while (!ended()) {
        VirtualTimer *next = nullptr;
        for (VirtualTimer *t : std::as_const(m_timers)) {
            if (!t->isRunning() || t->m_busy || t->m_due < 0 || t->m_due > target)
                continue;
            if (!next || t->m_due < next->m_due || (t->m_due == next->m_due && t->m_sequence < next->m_sequence))
                next = t;
        }
        if (!next)
            break;
        // qMax keeps time from going back when a nested run already moved past this due time.
        m_now = qMax(m_now, next->m_due);
        // As Qt does: the next timeout is one interval on, or one interval
        // from now if the handler came late.
        qint64 due = next->m_due + next->interval();
        // Example: interval 100, due 200, but m_now is 350 after a nested box; 300 is not after
        // 350, so the next timeout is 450.
        next->schedule(due > m_now ? due : m_now + next->interval());
        // The handler may delete the timer, and the guard then turns null, so m_busy is only
        // cleared on a live timer.
        QPointer<VirtualTimer> guard(next);
        next->m_busy = true;
        emit next->tick();
        if (guard)
            guard->m_busy = false;
        runPosted();
    }
    m_now = qMax(m_now, target);
}

void VirtualPlatform::advance(qint64 ms)
{
    runUntil(m_now + ms);
    settle();
}

void VirtualPlatform::runPosted()
{
    while (!m_posted.empty()) {
        auto fn = std::move(m_posted.front());
        m_posted.pop_front();
        fn();
    }
}

void VirtualPlatform::settle()
{
    runPosted();
    // Deferred deletions are held back while messageOpen() reports a box.
    if (!messageOpen())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void VirtualPlatform::showMessage(QWidget *owner, const QString &text)
{
    Message m { text, m_now, owner ? owner->objectName() : QString() };
    messages.append(m);
    // Each box takes the next queued span, one per box, before falling back to the default.
    qint64 span = m_defaultSpan;
    if (!m_spans.empty()) {
        span = m_spans.front();
        m_spans.pop_front();
    }
    if (onMessage)
        onMessage(m);
    // The box's event loop runs what is posted while it is open, as Qt's
    // nested loop does (a screen reader's queued press among them), and
    // the box takes all input meanwhile.
    runPosted();
    runUntil(m_now + span);
}

void VirtualPlatform::reseed()
{
    ++m_reseeds;
}

void VirtualPlatform::scriptDraws(std::initializer_list<double> draws)
{
    m_draws.insert(m_draws.end(), draws);
}

// Scripted values come first, in order; after them, unitDraw maps the next output of the
// fixed-seed generator.
double VirtualPlatform::draw()
{
    if (!m_draws.empty()) {
        double d = m_draws.front();
        m_draws.pop_front();
        return d;
    }
    return unitDraw(m_random());
}

void VirtualPlatform::playSound(const QString &name)
{
    sounds.append({ name, m_now });
}

void VirtualPlatform::post(std::function<void()> fn)
{
    m_posted.push_back(std::move(fn));
}

void VirtualPlatform::endProcess()
{
    // Only the first call records the time; later calls only add to the count.
    if (endCount++ == 0)
        endedAt = m_now;
}

} // namespace platform
