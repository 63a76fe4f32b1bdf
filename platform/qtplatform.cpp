// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "platform/qtplatform.h"

#include "resources/resources.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>

#include <chrono>
#include <utility>

namespace {

class QtTimer : public Timer
{
public:
    explicit QtTimer(QObject *owner)
        : Timer(owner)
        , m_timer(this)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Timer::tick);
    }

protected:
    void rearm() override
    {
        if (isRunning())
            m_timer.start(interval());
        else
            m_timer.stop();
    }

private:
    QTimer m_timer;
};

// Runs a function once, right after the first paint of any window is over.
class AfterFirstPaint : public QObject
{
public:
    explicit AfterFirstPaint(std::function<void()> fn)
        : m_fn(std::move(fn))
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_fn) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: the rest of the window is painted and shown first.
            QMetaObject::invokeMethod(this, std::exchange(m_fn, {}), Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_fn;
};

} // namespace

QtPlatform::QtPlatform(const QStringList &sounds)
{
    reseed();
    if (!sounds.isEmpty())
        m_afterFirstPaint = std::make_unique<AfterFirstPaint>([this, sounds] { loadSounds(sounds); });
}

QtPlatform::~QtPlatform()
{
    qDeleteAll(m_sounds);
}

Timer *QtPlatform::createTimer(QObject *owner, const QString &name)
{
    auto *t = new QtTimer(owner);
    t->setObjectName(name);
    return t;
}

void QtPlatform::message(QWidget *owner, const QString &text)
{
    // On the heap and watched: should its window go while it is open, the box
    // goes with it and must not be destroyed a second time here.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Wuppdix"), text, QMessageBox::Ok, owner);
    ++m_openMessages;
    box->exec();
    --m_openMessages;
    delete box.data();
}

void QtPlatform::reseed()
{
    const auto ns = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<unsigned>(ns), static_cast<unsigned>(ns >> 32)};
    m_random.seed(seq);
}

double QtPlatform::draw()
{
    // 53 random bits: uniform in [0, 1), never 1 itself.
    return static_cast<double>(m_random() >> 11) * 0x1.0p-53;
}

void QtPlatform::loadSounds(const QStringList &names)
{
    for (const QString &name : names) {
        if (m_sounds.contains(name))
            continue;
        auto *effect = new QSoundEffect;
        effect->setSource(res::soundUrl(name));
        m_sounds.insert(name, effect);
    }
}

void QtPlatform::playSound(const QString &name)
{
    loadSounds({name});
    QSoundEffect *effect = m_sounds.value(name);
    // A sound that is not ready or has no device stays silent; the game goes on.
    if (effect->status() == QSoundEffect::Error)
        return;
    effect->play();
}

void QtPlatform::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void QtPlatform::endProcess()
{
    QCoreApplication::exit(0);
}
