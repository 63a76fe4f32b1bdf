// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "bench/firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace bench {

double ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

FirstPaint::FirstPaint(const QString &windowName, std::function<void(Clock::time_point)> done)
    : m_name(windowName)
    , m_done(std::move(done))
{
    QCoreApplication::instance()->installEventFilter(this);
}

FirstPaint::~FirstPaint()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (m_seen || event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    const QWidget *window = static_cast<QWidget *>(watched)->window();
    if (!m_name.isEmpty() && window->objectName() != m_name)
        return false;
    m_seen = true;
    // The paint is still running: the rest of the window is painted and
    // flushed within the same event; the queued call comes right after it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_at = Clock::now();
            if (m_done)
                m_done(*m_at);
            if (m_loop)
                m_loop->quit();
        },
        Qt::QueuedConnection);
    return false;
}

std::optional<Clock::time_point> FirstPaint::wait(int timeoutMs)
{
    if (m_at)
        return m_at;
    QEventLoop loop;
    m_loop = &loop;
    // A timer of its own, gone with the wait: no stray tick later.
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    loop.exec();
    m_loop = nullptr;
    return m_at;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace bench
