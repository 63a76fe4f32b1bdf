// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The mode "Fangen": the slide, the hit and its jump, the level-up pause and
// the loss at the right edge.
#include "themegame.h"

using namespace ui;

// Plays the "Fangen" mode on the virtual clock through ThemeGame, with a fresh game in each slot.
// It starts Catch mode and lets 15 ms ticks slide Picture2 right by 60 twips each. It scripts the
// random draw that picks where a hit jumps, and records the game's state through onMessage at the
// moment a message box appears. Order matters in each slot: the onMessage hook,
// keepNextMessageOpen and scriptDraws must be set before the tick or click that raises the box or
// uses the draw. The _data slots give one row per theme, and for jumpPositions one row per tenth
// of the draw.
class TestCatchMode : public QObject
{
    Q_OBJECT
private slots:
    void slideToTheLossLine();
    void jumpPositions_data();
    void jumpPositions();
    void targetStandsStillDuringLevelUp();
    void slideAfterTheWin_data();
    void slideAfterTheWin();
    void restartAfterLossKeepsCounterAndTop();
};

void TestCatchMode::slideToTheLossLine()
{
    ThemeGame g("Dschungel");
    g.start(GameMode::Catch);
    QCOMPARE(g.text("Label2"), QString("Level 1"));
    QVERIFY(!g.shown("Picture2")); // the first tick shows it
    QVERIFY(!g.control("Command3")->isEnabled());
    // One 15 ms tick shows the target at Left 180.
    g.advance(15);
    QWidget *target = g.control("Picture2");
    QVERIFY(g.shown("Picture2"));
    QCOMPARE(QPoint(twipsLeft(target), twipsTop(target)), QPoint(180, 1560));
    // 102 more ticks at 60 twips each: 180 + 102 × 60 = 6300, one step short of the loss line.
    g.advance(102 * 15);
    QCOMPARE(twipsLeft(target), 6300);
    QVERIFY(g.vp.messages.isEmpty());
    int leftDuringBox = 0;
    bool slidingDuringBox = true;
    // Runs when the loss box appears, so it records Left and whether Timer5 is still running while
    // the box is open.
    g.vp.onMessage = [&](const platform::VirtualPlatform::Message &) {
        leftDuringBox = twipsLeft(target);
        slidingDuringBox = g.timer(5)->isEnabled();
    };
    g.vp.keepNextMessageOpen(1000);
    g.advance(15); // the 104th tick
    QCOMPARE(g.messageTexts(), QStringList { g.themeSpec.lossMessage });
    // The box comes at 104 × 15 = 1560 ms, on the tick that takes Left to 6360.
    QCOMPARE(g.vp.messages[0].at, 104 * 15);
    QCOMPARE(leftDuringBox, 6360);
    QVERIFY(!slidingDuringBox);
    QCOMPARE(twipsLeft(target), 6360);
    QVERIFY(!g.shown("Picture2"));
    // Ten more seconds bring no second box, and Start stays disabled, so the slide has stopped for
    // good.
    g.advance(10000);
    QCOMPARE(g.vp.messages.size(), 1);
    QVERIFY(!g.control("Command3")->isEnabled());
}

void TestCatchMode::jumpPositions_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("draw");
    for (const QString &theme : { QStringLiteral("Horror"), QStringLiteral("Smiley") })
        for (int draw = 1; draw <= 10; ++draw)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(theme).arg(draw))) << theme << draw;
}

void TestCatchMode::jumpPositions()
{
    QFETCH(QString, theme);
    QFETCH(int, draw);
    // Entry i of both tables is the jump for a draw in the i-th tenth of [0, 1); for Smiley's
    // ninth jump only Left differs.
    const int tops[] = { 1560, 2160, 2760, 3360, 3960, 4560, 5160, 5760, 6360, 2640 };
    const int lefts[] = { 1920, 3000, 3360, 1000, 120, 2000, 500, 3300, 3000, 2640 };
    const int expectedLeft = theme == "Smiley" && draw == 9 ? 3200 : lefts[draw - 1];
    for (double within : { 0.0, 0.0999 }) { // both ends of the draw's tenth
        ThemeGame g(theme);
        g.start(GameMode::Catch);
        // Five ticks, so the target is shown and can be clicked.
        g.advance(15 * 5);
        QWidget *target = g.control("Picture2");
        const QPoint clicked(twipsLeft(target), twipsTop(target));
        g.vp.scriptDraws({ (draw - 1) / 10.0 + within });
        QVERIFY(g.click("Picture2"));
        QCOMPARE(g.text("Text2"), QString("1"));
        QCOMPARE(QPoint(twipsLeft(target), twipsTop(target)), QPoint(expectedLeft, tops[draw - 1]));
        QVERIFY(g.shown("Picture2"));
        QWidget *marker = g.control(g.themeSpec.hitMarkerName);
        QVERIFY(g.shown(g.themeSpec.hitMarkerName));
        // The hit marker stays where the target was clicked, not where it jumped to.
        QCOMPARE(QPoint(twipsLeft(marker), twipsTop(marker)), clicked);
        // The slide goes on from the jump position.
        g.advance(15);
        QCOMPARE(twipsLeft(target), expectedLeft + 60);
    }
}

void TestCatchMode::targetStandsStillDuringLevelUp()
{
    ThemeGame g("Fisch");
    g.start(GameMode::Catch);
    // Nine hits and then three ticks, so the next click is the tenth hit, which brings the
    // level-up.
    g.hitEverything(9);
    g.advance(45);
    QWidget *target = g.control("Picture2");
    const QPoint clicked(twipsLeft(target), twipsTop(target));
    bool markerShown = true, targetShown = false, sliding = true;
    QPoint during;
    // Records the state while the level-up box is open: the marker hidden, the target shown and
    // Timer5 stopped.
    g.vp.onMessage = [&](const platform::VirtualPlatform::Message &) {
        markerShown = g.shown(g.themeSpec.hitMarkerName);
        targetShown = g.shown("Picture2");
        sliding = g.timer(5)->isEnabled();
    };
    g.vp.keepNextMessageOpen(500);
    g.vp.scriptDraws({ 0.45 }); // jump 5: Left 120, Top 3960
    QVERIFY(g.click("Picture2"));
    QVERIFY(!markerShown);
    QVERIFY(targetShown);
    QVERIFY(!sliding);
    QCOMPARE(g.text("Label2"), QString("Level 2"));
    QWidget *marker = g.control(g.themeSpec.hitMarkerName);
    QCOMPARE(QPoint(twipsLeft(marker), twipsTop(marker)), clicked);
    QCOMPARE(QPoint(twipsLeft(target), twipsTop(target)), QPoint(120, 3960));
    QVERIFY(g.timer(5)->isEnabled());
    QVERIFY(!g.timer(2)->isEnabled()); // no level timer in this mode
    g.advance(15);
    // The slide goes on from the jump: 120 + 60 = 180.
    QCOMPARE(twipsLeft(target), 180);
}

void TestCatchMode::slideAfterTheWin_data()
{
    QTest::addColumn<QString>("theme");
    for (const game::ThemeSpec &s : game::themeCatalogue())
        QTest::newRow(qPrintable(s.name.toString())) << s.name.toString();
}

void TestCatchMode::slideAfterTheWin()
{
    QFETCH(QString, theme);
    ThemeGame g(theme);
    g.start(GameMode::Catch);
    g.hitEverything(40);
    // Forty hits bring four message boxes.
    QCOMPARE(g.vp.messages.size(), 4);
    // Start again without a new game, through the speed panel's OK.
    QVERIFY(g.choose("Konfiguration"));
    QVERIFY(g.click("Command9"));
    QVERIFY(g.click("Command3"));
    g.advance(15);
    QWidget *target = g.control("Picture2");
    QCOMPARE(twipsLeft(target), 180);
    QVERIFY(g.shown("Picture2"));
    QCOMPARE(g.timer(5)->isEnabled(), !g.themeSpec.slideStopsAtForty);
    // 103 ticks from Left 180 reach the loss line: 180 + 103 × 60 = 6360.
    g.advance(103 * 15);
    if (g.themeSpec.slideStopsAtForty) {
        QCOMPARE(twipsLeft(target), 180);
        QCOMPARE(g.vp.messages.size(), 4);
    } else {
        QCOMPARE(g.vp.messages.size(), 5);
        QCOMPARE(g.vp.messages.last().text, g.themeSpec.lossMessage);
    }
}

void TestCatchMode::restartAfterLossKeepsCounterAndTop()
{
    ThemeGame g("Computer");
    g.start(GameMode::Catch);
    g.advance(15);
    g.vp.scriptDraws({ 0.75 }); // jump 8: Top 5760, Left 3300
    QVERIFY(g.click("Picture2"));
    g.advance(51 * 15); // (6360 - 3300) / 60 ticks
    QCOMPARE(g.vp.messages.size(), 1);
    QVERIFY(g.choose("Konfiguration"));
    QVERIFY(g.click("Command9"));
    QVERIFY(g.click("Command3"));
    QWidget *target = g.control("Picture2");
    // The restart puts Left back to 120 but keeps the Top of the last jump, and it does not reset
    // the hit counter.
    QCOMPARE(QPoint(twipsLeft(target), twipsTop(target)), QPoint(120, 5760));
    QCOMPARE(g.text("Text2"), QString("1"));
    QCOMPARE(g.text("Label2"), QString("Level 1"));
}

QTEST_MAIN(TestCatchMode)
#include "tst_catchmode.moc"
