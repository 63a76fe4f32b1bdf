// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "platform/qtplatform.h"

#include "platform/soundplayer.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace platform {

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

} // namespace

QMessageBox *newMessageBox(QWidget *owner, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Wuppdix"), text, QMessageBox::Ok, owner);
    // Qt indents the text from the left, where a box with an icon has its
    // icon; the same room on the right centres the text in the box.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        QLayoutItem *indent = grid->itemAtPosition(0, 0);
        if (indent && indent->spacerItem()) {
            QMargins margins = grid->contentsMargins();
            margins.setRight(margins.right() + indent->sizeHint().width() + grid->horizontalSpacing());
            grid->setContentsMargins(margins);
        }
    }
    return box;
}

QtPlatform::QtPlatform()
{
    reseed();
}

QtPlatform::~QtPlatform() = default;

Timer *QtPlatform::createTimer(QObject *owner, const QString &name)
{
    auto *t = new QtTimer(owner);
    t->setObjectName(name);
    return t;
}

void QtPlatform::showMessage(QWidget *owner, const QString &text)
{
    // On the heap and watched: should its window go while it is open, the box
    // goes with it and must not be destroyed a second time here.
    QPointer<QMessageBox> box = newMessageBox(owner, text);
    box->exec();
    delete box.data();
}

void QtPlatform::reseed()
{
    const auto ns = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq { static_cast<unsigned>(ns), static_cast<unsigned>(ns >> 32) };
    m_random.seed(seq);
}

double QtPlatform::draw()
{
    return unitDraw(m_random());
}

void QtPlatform::playSound(const QString &name)
{
    if (m_soundPlayer)
        m_soundPlayer->play(name);
}

void QtPlatform::setSoundPlayer(std::unique_ptr<SoundPlayer> player)
{
    m_soundPlayer = std::move(player);
}

void QtPlatform::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void QtPlatform::endProcess()
{
    QCoreApplication::exit(0);
}

} // namespace platform
