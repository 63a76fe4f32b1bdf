// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Soak: a thousand visits to the five themes in one run of the program, each
// with a little of a game, left by the back button or the close box. After
// every visit the live QObjects and top-level widgets are exactly as many as
// before the first, and the memory the program holds on its heap stays flat.
#include "game/themespec.h"
#include "game/themewindow.h"
#include "gamefixture.h"
#include "shell/mainmenu.h"

#include <QtCore/private/qhooks_p.h>

#include <QApplication>

#include <malloc.h>

#include <atomic>

namespace {

std::atomic<qint64> liveObjects { 0 };

void objectAdded(QObject *)
{
    ++liveObjects;
}

void objectRemoved(QObject *)
{
    --liveObjects;
}

// The bytes the program has allocated and not yet freed, small blocks and
// large ones alike. What the allocator keeps of the freed memory, and so the
// resident size, is up to the allocator and its arenas; this is not.
qint64 heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<qint64>(m.uordblks + m.hblkhd);
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void thousandVisits();

private:
    quintptr m_previousAdd = 0;
    quintptr m_previousRemove = 0;
};

void TestSoak::initTestCase()
{
    m_previousAdd = qtHookData[QHooks::AddQObject];
    m_previousRemove = qtHookData[QHooks::RemoveQObject];
    qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&objectRemoved);
}

void TestSoak::cleanupTestCase()
{
    qtHookData[QHooks::AddQObject] = m_previousAdd;
    qtHookData[QHooks::RemoveQObject] = m_previousRemove;
}

void TestSoak::thousandVisits()
{
    GameFixture g;
    auto *menu = static_cast<shell::MainMenu *>(shell::Windows::open("Hauptmenü"));
    const QList<game::ThemeSpec> &themes = game::themeCatalogue();

    // One visit: a mode, Start, a few seconds of play with some hits, now and
    // then the speed panel, a difficulty or a dialog, and away again.
    auto visit = [&](int i) {
        const game::ThemeSpec &themeSpec = themes[i % themes.size()];
        const QString name = themeSpec.name.toString();
        menu->launchTheme(themeSpec.name);
        const bool klicken = (i / 5) % 2 == 0;
        QVERIFY(g.click(name, klicken ? themeSpec.klickenLabelName : QStringLiteral("Label4")));
        if (i % 7 == 0)
            QVERIFY(g.choose(name, QStringLiteral("Unmöglich")));
        if (i % 3 == 0) {
            QVERIFY(g.choose(name, QStringLiteral("Konfiguration")));
            QVERIFY(g.click(name, QStringLiteral("Command%1").arg(4 + i % 5)));
            QVERIFY(g.click(name, QStringLiteral("Command9")));
        }
        QVERIFY(g.click(name, klicken ? QStringLiteral("Command1") : QStringLiteral("Command3")));
        for (int step = 0; step < 30; ++step) {
            g.advance(100);
            for (const char *target : { "Picture1", "Picture2" })
                if (g.shown(name, QString::fromLatin1(target)) && step % 2 == 0)
                    g.click(name, QString::fromLatin1(target));
        }
        if (i % 11 == 0)
            QVERIFY(g.choose(name, QStringLiteral("Regeln")));
        if (i % 13 == 0)
            QVERIFY(g.choose(name, themeSpec.infosItemName));
        if (i % 2 == 0)
            QVERIFY(g.click(name, QStringLiteral("Command2")));
        else
            shell::Windows::find(name)->close();
        g.vp.settle();
        for (const char *dialog : { "Regel", "info" })
            if (shell::Windows::find(QString::fromLatin1(dialog)))
                shell::Windows::find(QString::fromLatin1(dialog))->close();
        g.vp.settle();
        QVERIFY(!shell::Windows::find(name));
        QVERIFY(menu->isVisible());
        // What the program's event loop does between the player's actions:
        // deliver what the window system and Qt queued (exposures, repaints,
        // layout); the virtual clock runs no loop of its own. And its
        // records of messages and sounds are no memory of the game's.
        QCoreApplication::processEvents();
        g.vp.messages.clear();
        g.vp.sounds.clear();
    };

    // The first visits fill Qt's caches (fonts, styles, pixmaps); from then
    // on nothing may pile up.
    const int warmUp = 10;
    for (int i = 0; i < warmUp; ++i) {
        visit(i);
        if (QTest::currentTestFailed())
            return;
    }
    const qint64 objects = liveObjects;
    const qsizetype topLevels = QApplication::topLevelWidgets().size();
    const qint64 heap = heapInUse();
    QVERIFY(objects > 0);
    for (int i = warmUp; i < 1000; ++i) {
        visit(i);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(liveObjects.load(), objects);
        QCOMPARE(QApplication::topLevelWidgets().size(), topLevels);
    }
    QVERIFY(!g.vp.ended());
    const qint64 growth = heapInUse() - heap;
    qInfo("heap in use after %d visits: %+lld bytes since visit %d", 1000, static_cast<long long>(growth), warmUp);
#ifdef WUPPDIX_SANITIZE
    // AddressSanitizer allocates on its own heap, which the C library's
    // figures do not see; the object count above is the measure there.
    Q_UNUSED(growth);
#else
    QVERIFY2(growth < 1024 * 1024, qPrintable(QString::number(growth)));
#endif
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
