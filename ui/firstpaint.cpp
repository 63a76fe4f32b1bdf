// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "ui/firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace ui {

namespace {

// Watches every event of the application until the first paint of its
// window (of any window where it has none) begins, then runs its function
// once that paint is over, and goes. It goes with its window.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *window, std::function<void()> fn)
        : QObject(window ? static_cast<QObject *>(window) : QCoreApplication::instance())
        , m_window(window)
        , m_fn(std::move(fn))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_fn && inWindow(watched)) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: the rest of the window is painted and shown first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::exchange(m_fn, {})();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool inWindow(QObject *watched) const
    {
        if (!m_window)
            return true;
        auto *widget = qobject_cast<QWidget *>(watched);
        return widget && widget->window() == m_window;
    }

    QWidget *m_window;
    std::function<void()> m_fn;
};

} // namespace

void afterFirstPaint(std::function<void()> fn)
{
    new AfterFirstPaint(nullptr, std::move(fn));
}

void afterFirstPaint(QWidget *window, std::function<void()> fn)
{
    new AfterFirstPaint(window, std::move(fn));
}

} // namespace ui
