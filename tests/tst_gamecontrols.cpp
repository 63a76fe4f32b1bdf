// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The controls around a game: the difficulty and mode menus, a new game,
// and the speed panel.
#include "themegame.h"

using namespace ui;

// QtTest runs each private slot below as a test, and a slot ending in _data fills the rows its
// namesake is run once for; every test builds its own ThemeGame.
class TestGameControls : public QObject
{
    Q_OBJECT
private slots:
    void difficulties_data();
    void difficulties();
    void slideIntervalOutlivesUnmoeglich();
    void modeSwitches_data();
    void modeSwitches();
    void neuStopsARunningGame_data();
    void neuStopsARunningGame();
    void neuAfterLossInLevelThree();
    void neuAfterTheWinKeepsTheDisplay();
    void panelOpensOverThePlayfield_data();
    void panelOpensOverThePlayfield();
    void speedButtons();
    void previewCycle();
    void speedButtonDuringSlideActsAtOnce();
    void okEnablesStartAfterLossAndWin_data();
    void okEnablesStartAfterLossAndWin();
};

// One row per theme and difficulty: the target size in twips, the intervals in ms of timers 1 to 4
// for levels 1 to 4, and the interval of timer 5, the slide. Only Unmöglich takes its slide from
// the theme; the others use 15 ms.
void TestGameControls::difficulties_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<int>("slide");
    for (const game::ThemeSpec &s : game::themeCatalogue()) {
        auto row = [&](const char *item, QSize size, QList<int> levels, int slide) {
            QTest::addRow("%s %s", qPrintable(s.name.toString()), item)
                << s.name.toString() << QString(item) << size << levels << slide;
        };
        row("Leicht", { 615, 615 }, { 900, 700, 600, 500 }, 15);
        row("Mittel", { 495, 495 }, { 900, 700, 600, 500 }, 15);
        // Schwer is the only difficulty whose targets are not square: 495 twips wide, 255 high.
        row("Schwer", { 495, 255 }, { 800, 600, 500, 400 }, 15);
        row("Unmöglich", { 495, 495 }, { 300, 200, 100, 50 }, s.impossibleCatchInterval);
    }
}

void TestGameControls::difficulties()
{
    QFETCH(QString, theme);
    QFETCH(QString, item);
    QFETCH(QSize, size);
    QFETCH(QList<int>, levels);
    QFETCH(int, slide);
    ThemeGame g(theme);
    // choose returns false when the item cannot be chosen, so this checks the menu is locked
    // before a mode is picked.
    QVERIFY(!g.choose(item)); // greyed out until a mode is chosen
    // Label4 picks Fangen, which unlocks the difficulty menu.
    QVERIFY(g.click("Label4"));
    QVERIFY(g.choose(item));
    for (const char *target : { "Picture1", "Picture2" })
        QCOMPARE(QSize(twipsWidth(g.control(target)), twipsHeight(g.control(target))), size);
    for (int level = 1; level <= 4; ++level)
        QCOMPARE(g.timer(level)->interval(), levels[level - 1]);
    QCOMPARE(g.timer(5)->interval(), slide);
    // Exactly one difficulty is ticked, and it is the one chosen.
    int checked = 0;
    for (const char *d : { "Leicht", "Mittel", "Schwer", "Unmöglich" })
        checked += g.item(theme, d)->isChecked();
    QCOMPARE(checked, 1);
    QVERIFY(g.item(theme, item)->isChecked());
    for (int t = 1; t <= 5; ++t)
        QVERIFY(!g.timer(t)->isEnabled());
    // The difficulty cannot change during a game.
    QVERIFY(g.click("Command3"));
    QVERIFY(!g.choose("Leicht"));
}

// The slide interval set by Unmöglich stays when another difficulty is chosen: Mittel resets timer
// 1 to 900 ms but timer 5 keeps 5 ms until a speed button is pressed.
void TestGameControls::slideIntervalOutlivesUnmoeglich()
{
    ThemeGame g("Computer");
    QVERIFY(g.click("Label1"));
    QVERIFY(g.choose("Unmöglich"));
    QVERIFY(g.choose("Mittel"));
    QCOMPARE(g.timer(1)->interval(), 900);
    QCOMPARE(g.timer(5)->interval(), 5);
    QVERIFY(g.choose("Konfiguration"));
    // The panel's digit still reads 4, which Nr 4 pairs with 15 ms, though timer 5 runs at 5 ms;
    // Command5, Nr 2, then sets 30 ms.
    QCOMPARE(g.text("Label8"), QString("4"));
    QVERIFY(g.click("Command5"));
    QCOMPARE(g.timer(5)->interval(), 30);
}

void TestGameControls::modeSwitches_data()
{
    QTest::addColumn<bool>("chooseKlicken");
    QTest::newRow("Fangen, then Klicken") << false;
    QTest::newRow("Klicken, then Fangen") << true;
}

// Each row picks one mode by its label (in Horror, Label7 for Klicken, Label4 for Fangen), then
// switches to the other through the menu.
void TestGameControls::modeSwitches()
{
    QFETCH(bool, chooseKlicken);
    ThemeGame g("Horror");
    QVERIFY(g.click(chooseKlicken ? "Label7" : "Label4"));
    QVERIFY(g.choose(chooseKlicken ? "Fangen" : "Klicken"));
    // klicken is the mode after the switch, the opposite of the label's.
    const bool klicken = !chooseKlicken;
    QCOMPARE(g.item(g.name, "Klicken")->isChecked(), klicken);
    QCOMPARE(g.item(g.name, "Fangen")->isChecked(), !klicken);
    // Command1 starts Klicken and Command3 starts Fangen; only the current mode's button is shown
    // and enabled.
    const QString mine = klicken ? "Command1" : "Command3";
    const QString other = klicken ? "Command3" : "Command1";
    QVERIFY(g.shown(mine) && g.control(mine)->isEnabled());
    QVERIFY(!g.shown(other) && !g.control(other)->isEnabled());
    // Choosing the ticked mode again changes nothing.
    QVERIFY(g.choose(klicken ? "Klicken" : "Fangen"));
    QCOMPARE(g.item(g.name, "Klicken")->isChecked(), klicken);
    QCOMPARE(g.item(g.name, "Fangen")->isChecked(), !klicken);
    QVERIFY(g.shown(mine) && !g.shown(other));
    QVERIFY(!g.shown("Frame2"));
}

void TestGameControls::neuStopsARunningGame_data()
{
    QTest::addColumn<GameMode>("mode");
    QTest::newRow("Klicken") << GameMode::Click;
    QTest::newRow("Fangen") << GameMode::Catch;
}

// After five hits and 100 ms more, Neu must reset every counter, stop all five timers, hide both
// targets, re-enable the mode's start button and unlock both menus.
void TestGameControls::neuStopsARunningGame()
{
    QFETCH(GameMode, mode);
    ThemeGame g("Smiley");
    g.start(mode);
    g.hitEverything(5);
    g.advance(100);
    QVERIFY(g.choose("Neu"));
    for (const char *counter : { "Text1", "Text2", "Text3", "Text4", "Text5" })
        QCOMPARE(g.text(counter), QString("0"));
    for (int t = 1; t <= 5; ++t)
        QVERIFY(!g.timer(t)->isEnabled());
    QVERIFY(!g.shown("Picture1") && !g.shown("Picture2"));
    QVERIFY(g.control(ThemeGame::startButton(mode))->isEnabled());
    QVERIFY(ui::reachable(g.item(g.name, "Leicht")));
    QVERIFY(ui::reachable(g.item(g.name, "Klicken")));
    QCOMPARE(g.text("Label2"), QString("Level 1"));
    // Two minutes pass with no message, so no level or loss clock was left running.
    g.advance(120000);
    QVERIFY(g.vp.messages.isEmpty());
}

// Twenty hits pass levels 1 and 2; 30 s later level 3 is lost.
void TestGameControls::neuAfterLossInLevelThree()
{
    ThemeGame g("Dschungel");
    g.start(GameMode::Click);
    g.hitEverything(20);
    g.advance(30000);
    QCOMPARE(g.vp.messages.last().text, g.themeSpec.lossMessage);
    QCOMPARE(g.text("Label2"), QString("Level 3"));
    QVERIFY(g.choose("Neu"));
    QVERIFY(g.click("Command1"));
    QCOMPARE(g.text("Label2"), QString("Level 1"));
    g.hitEverything(10);
    // Level 2 now starts from counter 0: its first target on the second tick.
    g.advance(1400 - 1);
    QVERIFY(!g.shown("Picture1"));
    g.advance(1);
    QVERIFY(g.shown("Picture1"));
    QCOMPARE(g.text("Text3"), QString("2"));
}

// After the win, Neu leaves the win display up, and a new game does not bring Image1 back, even
// after three hits.
void TestGameControls::neuAfterTheWinKeepsTheDisplay()
{
    ThemeGame g("Fisch");
    g.start(GameMode::Click);
    g.hitEverything(40);
    QVERIFY(g.choose("Neu"));
    QCOMPARE(g.text("Label2"), QString("Winner"));
    QVERIFY(g.shown("Image2") && g.shown("Image3") && g.shown("Label1"));
    QVERIFY(!g.shown("Image1"));
    QVERIFY(g.click("Command1"));
    QCOMPARE(g.text("Label2"), QString("Level 1"));
    g.hitEverything(3);
    QVERIFY(g.shown("Image2") && g.shown("Label1") && !g.shown("Image1"));
}

void TestGameControls::panelOpensOverThePlayfield_data()
{
    QTest::addColumn<QString>("theme");
    for (const game::ThemeSpec &s : game::themeCatalogue())
        QTest::newRow(qPrintable(s.name.toString())) << s.name.toString();
}

// Konfiguration is refused until a mode is picked, then opens Frame3 at twips (0, 120), 6735 by
// 6855, over the playfield.
void TestGameControls::panelOpensOverThePlayfield()
{
    QFETCH(QString, theme);
    ThemeGame g(theme);
    QVERIFY(!g.choose("Konfiguration"));
    QVERIFY(g.click(g.themeSpec.klickenLabelName));
    QVERIFY(g.choose("Konfiguration"));
    QWidget *panel = g.control("Frame3");
    QVERIFY(g.shown("Frame3"));
    QCOMPARE(
        QRect(twipsLeft(panel), twipsTop(panel), twipsWidth(panel), twipsHeight(panel)), QRect(0, 120, 6735, 6855));
    // While the panel is open both start buttons are disabled and only Command2 stays enabled.
    QVERIFY(!g.control("Command1")->isEnabled());
    QVERIFY(!g.control("Command3")->isEnabled());
    QVERIFY(g.control("Command2")->isEnabled());
    QVERIFY(g.shown(g.themeSpec.previewImageName));
    QCOMPARE(g.text(g.themeSpec.panelHeadingName), QString("Geschwindigkeit des Bildes beim Spiel \"Fangen\":"));
    QVERIFY(g.text(g.themeSpec.panelExplanationName).startsWith("Da es sein kann dass das Bild zu schnell"));
    QCOMPARE(g.text("Label9"), QString("Geschwindigkeit:"));
    QCOMPARE(g.control<QLabel>("Label9")->autoFillBackground(), g.themeSpec.panelSpeedLabelOpaque);
    QCOMPARE(g.text("Label8"), QString("4"));
    // The panel covers everything but the buttons at the bottom.
    QVERIFY(panel->geometry().contains(g.control("Image1")->geometry()));
    // (In Fisch, whose buttons stand higher, it covers their top pixel row.)
    QVERIFY(twipsTop(panel) + twipsHeight(panel) <= g.themeSpec.buttonsTop + 15);
    QWidget *preview = g.control(g.themeSpec.previewImageName);
    g.advance(1000);
    QCOMPARE(twipsLeft(preview), 120); // still until a speed button is pressed
    // Command9 closes the panel and hides the preview, and the panel keeps its place for the next
    // opening.
    QVERIFY(g.click("Command9"));
    QVERIFY(!g.shown("Frame3") && !g.shown(g.themeSpec.previewImageName));
    QCOMPARE(twipsTop(panel), 120);
    QVERIFY(g.control("Command1")->isEnabled() && g.control("Command3")->isEnabled());
}

// Command4 to Command8 are Nr 1 to Nr 5. Each press sets the digit in Label8 and the same interval
// on timer 5, the game's slide, and timer 6, the running preview; timer 5 stays off outside a
// game.
void TestGameControls::speedButtons()
{
    ThemeGame g("Computer");
    QVERIFY(g.click("Label4"));
    QVERIFY(g.choose("Konfiguration"));
    // Each row: button, digit shown, interval in ms.
    const char *presses[][3] = { { "Command5", "2", "30" }, { "Command8", "5", "10" }, { "Command4", "1", "40" } };
    for (auto &p : presses) {
        QVERIFY(g.click(p[0]));
        QCOMPARE(g.text("Label8"), QString(p[1]));
        QCOMPARE(g.timer(5)->interval(), QString(p[2]).toInt());
        QCOMPARE(g.timer(6)->interval(), QString(p[2]).toInt());
        QVERIFY(g.timer(6)->isRunning());
        QVERIFY(!g.timer(5)->isEnabled());
    }
    const int intervals[] = { 40, 30, 20, 15, 10 };
    for (int k = 1; k <= 5; ++k) {
        // k = 1 gives Command4, labelled Nr 1, at 40 ms; k = 5 gives Command8, Nr 5, at 10 ms.
        QVERIFY(g.click(QString("Command%1").arg(3 + k)));
        QCOMPARE(g.control<QPushButton>(QString("Command%1").arg(3 + k))->text(), QString("Nr %1").arg(k));
        QCOMPARE(g.timer(5)->interval(), intervals[k - 1]);
    }
    // Closing and opening again keeps the preview's place and the digit.
    QVERIFY(g.click("Command4"));
    g.advance(400);
    QWidget *preview = g.control("Image6");
    // 400 ms at 40 ms is ten steps of 60 twips: 120 + 600 = 720.
    QCOMPARE(twipsLeft(preview), 120 + 10 * 60);
    QVERIFY(g.click("Command9"));
    // Closing stops timer 6; after reopening, the preview stays at 720 for 400 ms, since it waits
    // for a speed button.
    QVERIFY(!g.timer(6)->isEnabled());
    QVERIFY(g.choose("Konfiguration"));
    g.advance(400);
    QCOMPARE(twipsLeft(preview), 720);
    QCOMPARE(g.text("Label8"), QString("1"));
}

void TestGameControls::previewCycle()
{
    ThemeGame g("Fisch");
    QVERIFY(g.click("Label7"));
    QVERIFY(g.choose("Konfiguration"));
    // Command6 is Nr 3, 20 ms, so each advance below is one step of 60 twips.
    QVERIFY(g.click("Command6")); // 20 ms
    QWidget *preview = g.control("Image7");
    QList<int> seen;
    for (int tick = 1; tick <= 98; ++tick) {
        g.advance(20);
        seen << twipsLeft(preview);
    }
    // Step 1 moves 120 to 180; step 97 reaches 120 + 97 × 60 = 5940; step 98 wraps back to 120
    // instead of reaching 6000.
    QCOMPARE(seen.first(), 180);
    QCOMPARE(seen[96], 5940);
    QCOMPARE(seen.last(), 120);
    QVERIFY(!seen.contains(6000));
}

// In Fangen at the default 15 ms, 157 ms give ten steps, 120 + 10 × 60 = 720, with 7 ms of the
// next period gone.
void TestGameControls::speedButtonDuringSlideActsAtOnce()
{
    ThemeGame g("Horror");
    g.start(GameMode::Catch);
    g.advance(15 * 10 + 7);
    QWidget *target = g.control("Picture2");
    QCOMPARE(twipsLeft(target), 120 + 10 * 60);
    QVERIFY(g.choose("Konfiguration")); // the slide goes on beneath the panel
    // The new 40 ms period counts from the press, dropping those 7 ms: at 39 ms the target is
    // still at 720, at 40 ms it moves to 780.
    QVERIFY(g.click("Command4")); // 40 ms from the press on
    g.advance(39);
    QCOMPARE(twipsLeft(target), 720);
    g.advance(1);
    QCOMPARE(twipsLeft(target), 780);
}

void TestGameControls::okEnablesStartAfterLossAndWin_data()
{
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<GameMode>("otherMode");
    QTest::addColumn<bool>("win");
    QTest::newRow("Klicken loss") << GameMode::Click << GameMode::Catch << false;
    QTest::newRow("Klicken win") << GameMode::Click << GameMode::Catch << true;
    QTest::newRow("Fangen loss") << GameMode::Catch << GameMode::Click << false;
    QTest::newRow("Fangen win") << GameMode::Catch << GameMode::Click << true;
}

// Each row either wins with 40 hits or loses by waiting 25 s with no hits, then checks that only
// closing the speed panel re-enables the start buttons.
void TestGameControls::okEnablesStartAfterLossAndWin()
{
    QFETCH(GameMode, mode);
    QFETCH(GameMode, otherMode);
    QFETCH(bool, win);
    ThemeGame g("Smiley");
    g.start(mode);
    if (win)
        g.hitEverything(40);
    else
        g.advance(25000);
    // A win leaves four messages, three level-ups and the champion's, a loss only one.
    QCOMPARE(g.vp.messages.size(), win ? 4 : 1);
    const QString start = ThemeGame::startButton(mode);
    QVERIFY(!g.control(start)->isEnabled());
    QVERIFY(g.choose("Konfiguration"));
    QVERIFY(g.click("Command9"));
    // Both start buttons are enabled, yet only the played mode's is shown.
    QVERIFY(g.control("Command1")->isEnabled() && g.control("Command3")->isEnabled());
    QVERIFY(g.shown(start) && !g.shown(ThemeGame::startButton(otherMode)));
    QVERIFY(!g.choose("Leicht")); // the menus stay locked until Neu
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestGameControls)
#include "tst_gamecontrols.moc"
