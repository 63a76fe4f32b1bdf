// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The platform seam: the virtual clock behaves as Qt's timers and nested
// message loops do, and the Qt side really ticks inside a modal box.
#include "platform/qtplatform.h"
#include "platform/virtualplatform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void ticksFireInDueOrder();
    void intervalRestartsPeriodAndEnableKeepsIt();
    void timersTickNestedInsideOpenMessage();
    void killedTimerNeverTicks();
    void drawsAreScriptedThenUniform();
    void realTimerTicksDuringRealMessageBox();
};

void TestPlatform::ticksFireInDueOrder()
{
    platform::VirtualPlatform vp;
    QObject owner;
    QStringList log;
    platform::Timer *a = vp.createTimer(&owner, "A");
    platform::Timer *b = vp.createTimer(&owner, "B");
    connect(a, &platform::Timer::tick, [&] { log << QString("A%1").arg(vp.now()); });
    connect(b, &platform::Timer::tick, [&] { log << QString("B%1").arg(vp.now()); });
    a->setInterval(300);
    b->setInterval(200);
    a->setEnabled(true);
    b->setEnabled(true);
    vp.advance(600);
    // Equal due times fire in the order the timers were armed.
    QCOMPARE(log, QStringList({ "B200", "A300", "B400", "A600", "B600" }));
}

void TestPlatform::intervalRestartsPeriodAndEnableKeepsIt()
{
    platform::VirtualPlatform vp;
    QObject owner;
    QList<qint64> ticks;
    platform::Timer *t = vp.createTimer(&owner, "T");
    connect(t, &platform::Timer::tick, [&] { ticks << vp.now(); });
    t->setInterval(0);
    t->setEnabled(true);
    vp.advance(100);
    QVERIFY(ticks.isEmpty()); // no interval, no tick
    t->setInterval(100);
    vp.advance(150);
    t->setEnabled(true); // already running: the period goes on
    vp.advance(60);
    t->setInterval(100); // restarts the period
    vp.advance(150);
    QCOMPARE(ticks, QList<qint64>({ 200, 300, 410 }));
}

void TestPlatform::timersTickNestedInsideOpenMessage()
{
    platform::VirtualPlatform vp;
    QObject owner;
    platform::Timer *opener = vp.createTimer(&owner, "Opener");
    platform::Timer *other = vp.createTimer(&owner, "Other");
    QStringList log;
    int depthSeen = -1;
    connect(opener, &platform::Timer::tick, [&] {
        log << QString("open%1").arg(vp.now());
        vp.keepNextMessageOpen(250);
        vp.message(nullptr, "box");
        log << QString("closed%1").arg(vp.now());
    });
    connect(other, &platform::Timer::tick, [&] {
        log << QString("other%1").arg(vp.now());
        depthSeen = vp.openMessages();
    });
    opener->setInterval(100);
    other->setInterval(100);
    opener->setEnabled(true);
    other->setEnabled(true);
    vp.advance(100);
    // The opener's own timer does not tick again while its handler is open;
    // the other one ticks nested inside it.
    QCOMPARE(log, QStringList({ "open100", "other100", "other200", "other300", "closed350" }));
    QCOMPARE(depthSeen, 1);
    QCOMPARE(vp.messages.size(), 1);
    QCOMPARE(vp.messages[0].at, 100);
    // Late after its long handler, the opener fires at once, then one period on.
    log.clear();
    vp.setMessageSpan(0);
    vp.advance(100);
    QCOMPARE(log.first(), QString("open350"));
}

void TestPlatform::killedTimerNeverTicks()
{
    platform::VirtualPlatform vp;
    QObject owner;
    int ticks = 0;
    platform::Timer *t = vp.createTimer(&owner, "T");
    connect(t, &platform::Timer::tick, [&] { ++ticks; });
    t->setInterval(10);
    t->setEnabled(true);
    t->kill();
    t->setEnabled(false);
    t->setEnabled(true);
    vp.advance(100);
    QCOMPARE(ticks, 0);
}

void TestPlatform::drawsAreScriptedThenUniform()
{
    platform::VirtualPlatform vp;
    vp.scriptDraws({ 0.0, 0.999 });
    QCOMPARE(vp.draw(), 0.0);
    QCOMPARE(vp.draw(), 0.999);
    for (int i = 0; i < 1000; ++i) {
        const double d = vp.draw();
        QVERIFY(d >= 0.0 && d < 1.0);
    }
    platform::QtPlatform qt;
    for (int i = 0; i < 1000; ++i) {
        qt.reseed();
        const double d = qt.draw();
        QVERIFY(d >= 0.0 && d < 1.0);
    }
}

void TestPlatform::realTimerTicksDuringRealMessageBox()
{
    platform::QtPlatform qt;
    QObject owner;
    platform::Timer *t = qt.createTimer(&owner, "T");
    int ticks = 0;
    connect(t, &platform::Timer::tick, [&] { ++ticks; });
    t->setInterval(10);
    t->setEnabled(true);
    // Close the box from outside once the timer has ticked a few times.
    QTimer closer;
    closer.setInterval(5);
    QString caption;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            if (ticks >= 5)
                box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();
    qt.message(nullptr, "Nested");
    QVERIFY(ticks >= 5);
    QCOMPARE(caption, QString("Wuppdix"));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
