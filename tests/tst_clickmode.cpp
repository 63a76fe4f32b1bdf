// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The mode "Klicken" and the levels: appearances on the level clocks, hits,
// level-ups, the loss and the win.
#include "themegame.h"

using namespace ui;

class TestClickMode : public QObject
{
    Q_OBJECT
private slots:
    void levelOneWithoutHits();
    void placementBounds_data();
    void placementBounds();
    void tenHitsPassTheLevel();
    void nineHitsLose();
    void finishedLevelTicksNestedInsideLevelUp();
    void clickOnHiddenTargetCountsNothing();
    void missesChangeNothing();
    void wholeGameToTheWin_data();
    void wholeGameToTheWin();
    void levelTwoAfterNeuOverlapsLevelOne();
    void startAgainAfterLevelOneIsOver();
};

void TestClickMode::levelOneWithoutHits()
{
    ThemeGame g("Computer");
    g.start(GameMode::Click);
    QCOMPARE(g.text("Label2"), QString("Level 1"));
    QVERIFY(!g.control("Command1")->isEnabled());
    QVERIFY(!g.item(g.name, "Modus")->isEnabled());
    QVERIFY(!g.item(g.name, "Schwierigkeit")->isEnabled());
    int appearances = 0;
    QPoint lastPlace;
    for (int tick = 1; tick <= 22; ++tick) {
        const int reseeds = g.vp.reseeds();
        g.advance(900);
        QCOMPARE(g.text("Text1"), QString::number(tick));
        QCOMPARE(g.vp.reseeds(), reseeds + 1);
        const bool visible = tick >= 2 && tick <= 21;
        QCOMPARE(g.shown("Picture1"), visible);
        QWidget *p = g.control("Picture1");
        const QPoint place(twipsLeft(p), twipsTop(p));
        if (tick % 2 == 0 && tick <= 20) {
            ++appearances;
            QVERIFY(place != lastPlace);
        }
        lastPlace = place;
    }
    QCOMPARE(appearances, 10);
    QCOMPARE(g.messageTexts(), QStringList { g.themeSpec.lossMessage });
    QCOMPARE(g.vp.messages[0].at, 19800);
    QVERIFY(!g.timer(1)->isEnabled());
    g.advance(60000);
    QCOMPARE(g.vp.messages.size(), 1);
    QVERIFY(!g.shown("Picture1"));
    QCOMPARE(g.text("Label2"), QString("Level 1"));
    QVERIFY(!g.control("Command1")->isEnabled());
}

void TestClickMode::placementBounds_data()
{
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    const double justUnderOne = 1.0 - 0x1.0p-53;
    QTest::newRow("zero") << 0.0 << 0.0 << 1560 << 120;
    QTest::newRow("largest") << justUnderOne << justUnderOne << 6479 << 6239;
    QTest::newRow("Top first") << 0.5 << 0.25 << 1560 + 2460 << 120 + 1530;
}

void TestClickMode::placementBounds()
{
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(int, top);
    QFETCH(int, left);
    ThemeGame g("Smiley");
    g.start(GameMode::Click);
    g.advance(900);
    g.vp.scriptDraws({ r1, r2 });
    g.advance(900);
    QWidget *p = g.control("Picture1");
    QVERIFY(g.shown("Picture1"));
    QCOMPARE(ui::twipsTop(p), top);
    QCOMPARE(ui::twipsLeft(p), left);
}

void TestClickMode::tenHitsPassTheLevel()
{
    ThemeGame g("Dschungel");
    g.start(GameMode::Click);
    g.hitEverything(10);
    QCOMPARE(g.messageTexts(), QStringList { "Super du hast die 1. Level geschafft nun zu Level 2" });
    QCOMPARE(g.text("Label2"), QString("Level 2"));
    QVERIFY(g.timer(2)->isEnabled());
    // Every hit left the marker where the target was, then hid the target.
    QVERIFY(g.shown(g.themeSpec.hitMarkerName));
    QVERIFY(!g.shown("Picture1"));
    // Level 1's clock runs on to its count 22 and stops without a message.
    g.advance(1800);
    QCOMPARE(g.text("Text1"), QString("22"));
    QVERIFY(!g.timer(1)->isEnabled());
    QCOMPARE(g.vp.messages.size(), 1);
    // Fresh window: level 2's first appearance is on its fourth tick.
    const qint64 started = g.vp.messages[0].at;
    g.advance(started + 4 * 700 - 1 - g.vp.now());
    QVERIFY(!g.shown("Picture1"));
    g.advance(1);
    QVERIFY(g.shown("Picture1"));
}

void TestClickMode::nineHitsLose()
{
    ThemeGame g("Fisch");
    g.start(GameMode::Click);
    g.hitEverything(9);
    g.advance(20000);
    QCOMPARE(g.messageTexts(), QStringList { g.themeSpec.lossMessage });
    QCOMPARE(g.text("Label2"), QString("Level 1"));
    QCOMPARE(g.text("Text2"), QString("9"));
}

void TestClickMode::finishedLevelTicksNestedInsideLevelUp()
{
    ThemeGame g("Horror");
    g.start(GameMode::Click);
    g.hitEverything(9);
    // The tenth appearance comes at count 20 (18 s); hit it and keep the
    // level-up message open for two seconds.
    g.advance(18000 - g.vp.now());
    QVERIFY(g.shown("Picture1"));
    QString labelDuringBox;
    g.vp.onMessage = [&](const platform::VirtualPlatform::Message &) { labelDuringBox = g.text("Label2"); };
    g.vp.keepNextMessageOpen(2000);
    QVERIFY(g.click("Picture1"));
    // Timer1 reached count 22 inside the box, found ten hits, and stopped.
    QCOMPARE(g.text("Text1"), QString("22"));
    QVERIFY(!g.timer(1)->isEnabled());
    QCOMPARE(g.vp.messages.size(), 1);
    QCOMPARE(labelDuringBox, QString("Level 1"));
    QCOMPARE(g.text("Label2"), QString("Level 2"));
    QCOMPARE(g.vp.now(), 20000);
    // Level 2 is timed from the close of the box.
    QVERIFY(g.timer(2)->isEnabled());
    g.advance(4 * 700);
    QVERIFY(g.shown("Picture1"));
    QVERIFY(g.shown(g.themeSpec.hitMarkerName));
}

void TestClickMode::clickOnHiddenTargetCountsNothing()
{
    ThemeGame g("Computer");
    g.start(GameMode::Click);
    g.advance(4 * 900 + 900); // count 5: the target of count 4 is still up
    QWidget *target = g.control("Picture1");
    QVERIFY(g.shown("Picture1"));
    g.window->hitClickTarget();
    QCOMPARE(g.text("Text2"), QString("1"));
    // Delivered again to the now hidden target: nothing counted, but the
    // marker still moves to the target's place and shows.
    g.window->hitClickTarget();
    QCOMPARE(g.text("Text2"), QString("1"));
    QWidget *marker = g.control(g.themeSpec.hitMarkerName);
    QVERIFY(g.shown(g.themeSpec.hitMarkerName));
    QCOMPARE(QPoint(twipsLeft(marker), twipsTop(marker)), QPoint(twipsLeft(target), twipsTop(target)));
}

void TestClickMode::missesChangeNothing()
{
    ThemeGame g("Dschungel");
    g.start(GameMode::Click);
    g.advance(1800);
    QVERIFY(g.click("Picture1"));
    g.advance(1800);
    for (const QString &miss : { QString("Image1"), g.themeSpec.hitMarkerName, QString("Frame1"), QString("Label2") })
        QVERIFY(g.click(miss));
    QCOMPARE(g.text("Text2"), QString("1"));
    QVERIFY(g.shown("Picture1"));
}

void TestClickMode::wholeGameToTheWin_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<GameMode>("mode");
    for (const game::ThemeSpec &s : game::themeCatalogue()) {
        QTest::newRow(qPrintable(s.name.toString() + " Klicken")) << s.name.toString() << GameMode::Click;
        QTest::newRow(qPrintable(s.name.toString() + " Fangen")) << s.name.toString() << GameMode::Catch;
    }
}

void TestClickMode::wholeGameToTheWin()
{
    QFETCH(QString, theme);
    QFETCH(GameMode, mode);
    ThemeGame g(theme);
    g.start(mode);
    g.hitEverything(40);
    QCOMPARE(g.messageTexts(),
        QStringList({ "Super du hast die 1. Level geschafft nun zu Level 2",
            "Super du hast die 2. Level geschafft nun zu Level 3",
            "Super du hast die 3. Level geschafft nun zur letzten Level",
            "Du bist der Champ du hast alle Level Geschafft" }));
    auto winDisplay = [&] {
        for (const game::PlacedPicture &p : g.themeSpec.winPictures)
            QVERIFY2(g.shown(p.controlName), qPrintable(p.controlName));
        if (g.themeSpec.winCaption) {
            QVERIFY(g.shown("Label1"));
            QCOMPARE(g.text("Label1"), *g.themeSpec.winCaption);
        }
        for (const QString &hidden :
            { QString("Image1"), g.themeSpec.hitMarkerName, QString("Picture1"), QString("Picture2") })
            QVERIFY2(!g.shown(hidden), qPrintable(hidden));
        QCOMPARE(g.text("Label2"), QString("Winner"));
        QVERIFY(!g.timer(5)->isEnabled());
    };
    winDisplay();
    // Nothing shows a target again, and no loss message follows the win.
    g.advance(60000);
    winDisplay();
    QCOMPARE(g.vp.messages.size(), 4);
    for (int level = 1; level <= 4; ++level)
        QVERIFY(!g.timer(level)->isEnabled());
}

void TestClickMode::levelTwoAfterNeuOverlapsLevelOne()
{
    ThemeGame g("Computer");
    QVERIFY(g.click("Label1"));
    QVERIFY(g.choose("Neu")); // all counters "0": level 2 starts two ticks sooner
    QCOMPARE(g.text("Text3"), QString("0"));
    QVERIFY(g.click("Command1"));
    g.hitEverything(9);
    g.advance(18000 - g.vp.now());
    QVERIFY(g.click("Picture1")); // the tenth hit at 18 s, the box closed at once
    QCOMPARE(g.text("Label2"), QString("Level 2"));
    g.advance(1400);
    QVERIFY(g.shown("Picture1")); // level 2's first appearance at 19.4 s ...
    QCOMPARE(g.text("Text3"), QString("2"));
    g.advance(400);
    QVERIFY(!g.shown("Picture1")); // ... hidden early by level 1's count 22 at 19.8 s
    QCOMPARE(g.text("Text1"), QString("22"));
    QVERIFY(!g.timer(1)->isEnabled());
    QCOMPARE(g.vp.messages.size(), 1);
}

void TestClickMode::startAgainAfterLevelOneIsOver()
{
    ThemeGame g("Smiley");
    g.start(GameMode::Click);
    g.advance(19800);
    QCOMPARE(g.vp.messages.size(), 1);
    QVERIFY(g.choose("Konfiguration"));
    QVERIFY(g.click("Command9"));
    QVERIFY(g.click("Command1"));
    QCOMPARE(g.text("Label2"), QString("Level 1"));
    QCOMPARE(g.text("Text1"), QString("22")); // unchanged by Start
    // 33 more ticks of 900 ms take the counter past 22 to 55: no count of
    // the level's steps comes again.
    g.advance(30000);
    QCOMPARE(g.text("Text1"), QString("55"));
    QVERIFY(!g.shown("Picture1"));
    QCOMPARE(g.vp.messages.size(), 1);
}

QTEST_MAIN(TestClickMode)
#include "tst_clickmode.moc"
