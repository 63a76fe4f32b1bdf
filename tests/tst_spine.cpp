// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The spine of the program: the splash, the main menu and its ten theme
// commands, the theme windows' start state and mode chooser, the window rules.
#include "game/themespec.h"
#include "game/themewindow.h"
#include "shell/mainmenu.h"
#include "themegame.h"
#include "ui/clicks.h"

#include <QAccessible>
#include <QMenuBar>

using namespace ui;

class TestSpine : public QObject
{
    Q_OBJECT
private slots:
    void splashBuildsUpOnItsClock();
    void leavingTheSplashStopsItsClock();
    void themeCommands_data();
    void themeCommands();
    void secondVisitStartsFresh();
    void startState_data();
    void startState();
    void chooser_data();
    void chooser();
    void backButtonShowsTheSameMainMenu();
    void closeBoxOfThemeWindowActsAsBack();
    void closingLastWindowEndsProcessOnce();
    void inputUnderAMessageBox_data();
    void inputUnderAMessageBox();
    void windowClosedUnderItsMessageBox_data();
    void windowClosedUnderItsMessageBox();
    void accessiblePressIsQueued();
};

namespace {

// Counts the times a control is hidden by a handler.
class HideCount : public QObject
{
public:
    explicit HideCount(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::HideToParent ? 1 : 0;
        return false;
    }
};

} // namespace

// Drives the splash only through the fixture's clock. Each advance(400) passes one tick of the
// splash's timer, so the counter in Text1 shows the tick's number.
void TestSpine::splashBuildsUpOnItsClock()
{
    GameFixture g;
    shell::Windows::open("Start");
    const QStringList images { "Image1", "Image2", "Image3", "Image4", "Image5" };
    auto shownImages = [&] {
        QStringList s;
        for (const QString &i : images)
            if (g.shown("Start", i))
                s << i;
        return s;
    };
    // Before the first tick no picture is shown, only Label1.
    QVERIFY(shownImages().isEmpty());
    QVERIFY(g.shown("Start", "Label1"));
    // Tick by tick: what is shown after each 400 ms tick.
    const QList<QStringList> expected {
        { "Image1" },
        { "Image1" },
        { "Image1", "Image2" },
        { "Image1", "Image2" },
        { "Image1", "Image2", "Image3" },
        { "Image1", "Image2", "Image3" },
        { "Image1", "Image2", "Image3", "Image4" },
        { "Image1", "Image2", "Image3", "Image4" },
        images,
        images,
    };
    // A picture comes at tick 1 and then at every second tick: Image2 at 3, Image3 at 5, Image4 at
    // 7 and Image5 at 9. The list stays the same at tick 10.
    for (int tick = 1; tick <= 10; ++tick) {
        g.advance(400);
        QCOMPARE(g.text("Start", "Text1"), QString::number(tick));
        QCOMPARE(shownImages(), expected[tick - 1]);
    }
    QCOMPARE(g.vp.sounds.size(), 4);
    // The sounds come with the ticks that add Image2 to Image5: 3 × 400 = 1200, then 2000, 2800
    // and 3600. Image1 at tick 1 brings no sound, so there are four and not five.
    const qint64 times[] = { 1200, 2000, 2800, 3600 };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(g.vp.sounds[i].name, QString("splashSound"));
        QCOMPARE(g.vp.sounds[i].at, times[i]);
    }
    // The clock has stopped; the splash waits for the click without limit.
    QVERIFY(!g.control<platform::Timer>("Start", "Timer1")->isEnabled());
    // A further minute with the timer off leaves the counter at 10.
    g.advance(60000);
    QCOMPARE(g.text("Start", "Text1"), QString("10"));
    // Clicking Image5 replaces the splash with the main menu, and the process keeps running.
    QVERIFY(g.click("Start", "Image5"));
    QCOMPARE(shell::Windows::existing(), QStringList { "Hauptmenü" });
    QVERIFY(g.window("Hauptmenü")->isVisible());
    QVERIFY(!g.vp.ended());
}

void TestSpine::leavingTheSplashStopsItsClock()
{
    GameFixture g;
    shell::Windows::open("Start");
    // Image5 is not shown yet, so the click reaches nothing and returns false.
    QVERIFY(!g.click("Start", "Image5")); // hidden until tick 9
    // 3700 ms passes tick 9 at 3600, so Image5 is shown and all four sounds have played.
    g.advance(3700);
    QVERIFY(g.click("Start", "Image5"));
    // Were the timer still running, these 5000 ms would bring further ticks; the sound count
    // staying at 4 shows that it stopped.
    g.advance(5000);
    QCOMPARE(g.vp.sounds.size(), 4);
    QVERIFY(!shell::Windows::find("Start"));
    QVERIFY(!g.vp.ended());
}

// Each theme gets two rows: its picture on the menu, such as Image1 for Fisch, and its menu item,
// the theme's name plus "level", such as "Fischlevel". That makes ten rows for the ten commands.
void TestSpine::themeCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("isMenuItem");
    QTest::addColumn<QString>("theme");
    const char *themes[][2] = { { "Image1", "Fisch" }, { "Image2", "Dschungel" }, { "Image3", "Computer" },
        { "Image4", "Horror" }, { "Image5", "Smiley" } };
    for (auto &t : themes) {
        QTest::newRow(t[0]) << QString(t[0]) << false << QString(t[1]);
        const QString item = QString(t[1]) + "level";
        QTest::newRow(qPrintable(item)) << item << true << QString(t[1]);
    }
}

void TestSpine::themeCommands()
{
    QFETCH(QString, command);
    QFETCH(bool, isMenuItem);
    QFETCH(QString, theme);
    GameFixture g;
    shell::Windows::open("Hauptmenü");
    // A menu item is chosen, and a picture is clicked.
    QVERIFY(isMenuItem ? g.choose("Hauptmenü", command) : g.click("Hauptmenü", command));
    QCOMPARE(g.vp.sounds.size(), 1);
    QCOMPARE(g.vp.sounds[0].name, QString("launchSound"));
    QStringList existing { "Hauptmenü", theme };
    // Sorted because the registry lists names in order. For Fisch this gives {"Fisch",
    // "Hauptmenü"}; for Smiley the menu comes first.
    existing.sort(); // the registry lists windows by name
    QCOMPARE(shell::Windows::existing(), existing);
    QVERIFY(g.window(theme)->isVisible());
    QVERIFY(!g.window("Hauptmenü")->isVisible());
    QCOMPARE(shell::Windows::find<game::ThemeWindow>(theme)->themeSpec().name.toString(), theme);
}

void TestSpine::secondVisitStartsFresh()
{
    GameFixture g;
    auto *menu = static_cast<shell::MainMenu *>(shell::Windows::open("Hauptmenü"));
    menu->launchTheme("Horror");
    QVERIFY(g.click("Horror", "Label4")); // Fangen
    QVERIFY(g.choose("Horror", "Unmöglich"));
    QVERIFY(g.click("Horror", "Command2"));
    // Command2 leaves the theme window, and afterwards only the main menu exists (see
    // backButtonShowsTheSameMainMenu). This second launch therefore builds a fresh window, and the
    // choices made above must not carry over.
    menu->launchTheme("Horror");
    QVERIFY(g.item("Horror", "Mittel")->isChecked());
    QVERIFY(!g.item("Horror", "Unmöglich")->isChecked());
    QVERIFY(g.item("Horror", "Klicken")->isChecked());
    QVERIFY(g.shown("Horror", "Frame2"));
    // 15 is Timer5's start interval, as startState checks.
    QCOMPARE(g.control<platform::Timer>("Horror", "Timer5")->interval(), 15);
}

void TestSpine::startState_data()
{
    // One row for each theme in the catalogue, named after it.
    QTest::addColumn<QString>("theme");
    for (const game::ThemeSpec &s : game::themeCatalogue())
        QTest::newRow(qPrintable(s.name.toString())) << s.name.toString();
}

void TestSpine::startState()
{
    QFETCH(QString, theme);
    GameFixture g;
    shell::Windows::open(shell::Windows::Name(theme));
    const game::ThemeSpec &s = *game::findTheme(theme);
    auto *w = shell::Windows::find<game::ThemeWindow>(theme);
    QCOMPARE(w->windowTitle(), QString("Wuppdix"));
    QCOMPARE(w->client()->size(), QSize(452, px(s.clientHeight)));

    // Counters.
    const char *counters[][2]
        = { { "Text1", "0" }, { "Text2", "0" }, { "Text3", "-2" }, { "Text4", "-2" }, { "Text5", "-2" } };
    for (auto &c : counters)
        QCOMPARE(g.text(theme, c[0]), QString(c[1]));
    // Text2 is the one counter on view, and it is disabled.
    for (const char *hidden : { "Text1", "Text3", "Text4", "Text5" })
        QVERIFY(!g.shown(theme, hidden));
    QVERIFY(!g.control(theme, "Text2")->isEnabled());

    // What is shown and what is not.
    QStringList shown { "Label3", "Label2", "Frame1", "Text2", "Image1", "Frame2", s.klickenLabelName, "Label4",
        "Label5", "Command1", "Command2", "Line1" };
    for (const game::PlacedPicture &p : s.chooserPictures)
        shown << p.controlName;
    for (const QString &name : shown)
        QVERIFY2(g.shown(theme, name), qPrintable(name));
    QStringList hidden { "Picture1", "Picture2", s.hitMarkerName, "Command3", "Frame3" };
    for (const game::PlacedPicture &p : s.winPictures)
        hidden << p.controlName;
    // Label1 is counted as hidden only for themes that have a win caption.
    if (s.winCaption)
        hidden << "Label1";
    for (const QString &name : hidden)
        QVERIFY2(!g.shown(theme, name), qPrintable(name));
    QCOMPARE(g.text(theme, "Label2"), s.objectiveCaption);
    QCOMPARE(g.text(theme, s.klickenLabelName), QString("Klicken"));
    QVERIFY(!g.control(theme, "Command1")->isEnabled());
    QVERIFY(!g.control(theme, "Command2")->isEnabled());
    QVERIFY(!g.control(theme, "Command3")->isEnabled());

    // Places that differ between the themes.
    auto *chooser = g.control(theme, "Frame2");
    // Places are compared in the spec's own units, through the twips helpers, and not in pixels.
    QCOMPARE(QPoint(twipsLeft(chooser), twipsTop(chooser)), QPoint(s.chooserLeft, s.chooserTop));
    for (const char *b : { "Command1", "Command2", "Command3" })
        QCOMPARE(twipsTop(g.control(theme, b)), s.buttonsTop);
    auto *speedPanel = g.control(theme, "Frame3");
    QCOMPARE(QPoint(twipsLeft(speedPanel), twipsTop(speedPanel)), QPoint(0, s.panelRestTop));
    // The visible counter sits 360 to the right of the theme's counterLeft.
    QCOMPARE(twipsLeft(g.control(theme, "Text2")), s.counterLeft + 360);
    for (const char *target : { "Picture1", "Picture2" }) {
        QCOMPARE(twipsWidth(g.control(theme, target)), 495);
        QCOMPARE(twipsHeight(g.control(theme, target)), 495);
    }
    auto *marker = g.control<ImageControl>(theme, s.hitMarkerName);
    QCOMPARE(QSize(twipsWidth(marker), twipsHeight(marker)), QSize(s.hitMarkerWidth, s.hitMarkerHeight));
    QCOMPARE(marker->isStretched(), s.hitMarkerStretched);

    // Menus and timers.
    for (const char *item : { "Neu", "Modus", "Schwierigkeit", "Konfiguration" })
        QVERIFY2(!g.item(theme, item)->isEnabled(), item);
    for (QString item : { QString("Regeln"), s.infosItemName, QString("Ende") })
        QVERIFY2(ui::reachable(g.item(theme, item)), qPrintable(item));
    QVERIFY(g.item(theme, "Mittel")->isChecked());
    QVERIFY(g.item(theme, "Klicken")->isChecked());
    for (const char *item : { "Leicht", "Schwer", "Unmöglich", "Fangen" })
        QVERIFY(!g.item(theme, item)->isChecked());
    // Timer1 to Timer6 hold these intervals from the start and none of them runs. Timer6's
    // interval is 0.
    const int intervals[] = { 900, 700, 600, 500, 15, 0 };
    for (int i = 0; i < 6; ++i) {
        platform::Timer *t = g.control<platform::Timer>(theme, QString("Timer%1").arg(i + 1));
        QVERIFY(!t->isRunning());
        QCOMPARE(t->interval(), intervals[i]);
    }
    // A minute with no mode chosen leaves Text1 at 0, so no timer has started on its own.
    g.advance(60000);
    QCOMPARE(g.text(theme, "Text1"), QString("0"));
}

void TestSpine::chooser_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("klicken");
    // Two rows per theme: one for each choice in the chooser.
    for (const game::ThemeSpec &s : game::themeCatalogue()) {
        QTest::newRow(qPrintable(s.name.toString() + " Klicken")) << s.name.toString() << true;
        QTest::newRow(qPrintable(s.name.toString() + " Fangen")) << s.name.toString() << false;
    }
}

void TestSpine::chooser()
{
    QFETCH(QString, theme);
    QFETCH(bool, klicken);
    GameFixture g;
    shell::Windows::open(shell::Windows::Name(theme));
    // The Klicken label's name differs between themes, while Fangen is always Label4.
    QVERIFY(g.click(theme, klicken ? game::findTheme(theme)->klickenLabelName : "Label4"));
    QVERIFY(!g.shown(theme, "Frame2"));
    QCOMPARE(g.item(theme, "Klicken")->isChecked(), klicken);
    QCOMPARE(g.item(theme, "Fangen")->isChecked(), !klicken);
    // Command1 comes only with Klicken. Command3 is enabled in both modes but shown only for
    // Fangen.
    QCOMPARE(g.shown(theme, "Command1"), klicken);
    QCOMPARE(g.shown(theme, "Command3"), !klicken);
    QCOMPARE(g.control(theme, "Command1")->isEnabled(), klicken);
    QVERIFY(g.control(theme, "Command3")->isEnabled());
    QVERIFY(g.control(theme, "Command2")->isEnabled());
    for (const char *item : { "Neu", "Modus", "Schwierigkeit", "Konfiguration" })
        QVERIFY2(ui::reachable(g.item(theme, item)), item);
}

void TestSpine::backButtonShowsTheSameMainMenu()
{
    GameFixture g;
    shell::Windows::open("Start");
    // 3600 ms reaches tick 9, which shows Image5.
    g.advance(3600);
    QVERIFY(g.click("Start", "Image5"));
    auto *menu = shell::Windows::find("Hauptmenü");
    // The menu is moved so that its later position shows that it was kept and not rebuilt.
    menu->move(10, 20);
    QVERIFY(g.click("Hauptmenü", "Image3"));
    QVERIFY(!g.click("Computer", "Command2")); // disabled before a mode is chosen
    // Command2 refused the click above; choosing a mode enables it.
    QVERIFY(g.click("Computer", "Label1"));
    QVERIFY(g.click("Computer", "Command2"));
    // The same object as before the theme launch, at the place it was moved to.
    QCOMPARE(shell::Windows::find("Hauptmenü"), menu);
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), QPoint(10, 20));
    QCOMPARE(shell::Windows::existing(), QStringList { "Hauptmenü" });
    QVERIFY(!g.vp.ended());
}

void TestSpine::closeBoxOfThemeWindowActsAsBack()
{
    GameFixture g;
    static_cast<shell::MainMenu *>(shell::Windows::open("Hauptmenü"))->launchTheme("Fisch");
    // Choosing the mode and pressing Command1 starts a game, so the window being closed has a
    // running game.
    QVERIFY(g.click("Fisch", "Label7"));
    QVERIFY(g.click("Fisch", "Command1"));
    shell::Windows::find("Fisch")->close();
    // settle() lets the queued work of the close run before the checks.
    g.vp.settle();
    QCOMPARE(shell::Windows::existing(), QStringList { "Hauptmenü" });
    QVERIFY(shell::Windows::find("Hauptmenü")->isVisible());
    // Thirty seconds later not one message has come from the closed game.
    g.advance(30000);
    QVERIFY(g.vp.messages.isEmpty()); // the closed game never ticks again
    QVERIFY(!g.vp.ended());
}

void TestSpine::closingLastWindowEndsProcessOnce()
{
    GameFixture g;
    shell::Windows::open("Hauptmenü");
    shell::Windows::find("Hauptmenü")->close();
    g.vp.settle();
    // Closing the only window ends the process exactly once.
    QCOMPARE(g.vp.endCount, 1);
}

void TestSpine::inputUnderAMessageBox_data()
{
    // Three controls that are clicked and three menu items that are triggered.
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("menuItem");
    QTest::newRow("back button") << "Command2" << false;
    QTest::newRow("Start") << "Command1" << false;
    QTest::newRow("target") << "Picture1" << false;
    QTest::newRow("Neu") << "Neu" << true;
    QTest::newRow("Ende") << "Ende" << true;
    QTest::newRow("Fangen") << "Fangen" << true;
}

void TestSpine::inputUnderAMessageBox()
{
    // While the loss message is open, a click or a menu item that reaches
    // the window in any way (here straight to the control, as a key or a
    // screen reader may) changes nothing; the check marks stay as they were.
    QFETCH(QString, control);
    QFETCH(bool, menuItem);
    // Click mode with no hit, so level 1 is lost and the loss message opens.
    ThemeGame g("Smiley");
    g.start(GameMode::Click);
    g.vp.keepNextMessageOpen(500);
    bool refused = false;
    // Runs while the loss message is open. It sends the row's input straight to its target and
    // records whether anything changed.
    g.vp.onMessage = [&](const platform::VirtualPlatform::Message &) {
        const QStringList windows = shell::Windows::existing();
        const bool klicken = g.item("Smiley", "Klicken")->isChecked();
        // Menu items are triggered, buttons are clicked, and other controls, such as the target,
        // get the clicked signal of their ui::clicks object.
        if (menuItem)
            g.item("Smiley", control)->trigger();
        else if (auto *b = g.control<QAbstractButton>(control))
            b->click();
        else
            emit ui::clicks(g.control(control))->clicked();
        // Refused only if the windows, the window's visibility, both mode marks and the counter
        // are all unchanged and no window "Ende1" exists.
        refused = shell::Windows::existing() == windows && g.window->isVisible()
            && g.item("Smiley", "Klicken")->isChecked() == klicken && !g.item("Smiley", "Fangen")->isChecked()
            && g.text("Text2") == "0" && !shell::Windows::find("Ende1");
    };
    g.advance(20000); // no hit: level 1 is lost
    // Exactly one message was shown, and it is the theme's loss message.
    QCOMPARE(g.messageTexts(), QStringList { g.themeSpec.lossMessage });
    QVERIFY(refused);
    // Once the box is closed the window takes input again.
    QVERIFY(g.click("Command2"));
    QVERIFY(!shell::Windows::find("Smiley"));
}

namespace {

// A screen reader's Press, as the AT-SPI bridge makes it.
void press(QAccessibleInterface *iface)
{
    // A failed QVERIFY here returns only from press. The test is already marked failed but goes
    // on.
    QVERIFY(iface && iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Searches depth first in child order, because items sit inside menus under the menu bar. Returns
// the first menu item with that name, or null if none matches.
QAccessibleInterface *menuItem(QAccessibleInterface *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        // A child that has no interface is skipped.
        if (!child)
            continue;
        if (child->role() == QAccessible::MenuItem && child->text(QAccessible::Name) == name)
            return child;
        if (QAccessibleInterface *found = menuItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// A screen reader's Press of a choice label, a menu item or the target
// returns at once: the click runs after it, as the player's own, so that a
// message box it opens does not hold the reader's call.
void TestSpine::accessiblePressIsQueued()
{
    ThemeGame g("Computer");
    press(QAccessible::queryAccessibleInterface(g.control(g.themeSpec.klickenLabelName)));
    // Right after the press the chooser is still shown; the click has not run yet.
    QVERIFY(g.shown("Frame2"));
    g.vp.settle();
    QVERIFY(!g.shown("Frame2"));

    QAccessibleInterface *leicht = menuItem(QAccessible::queryAccessibleInterface(g.window->menuBar()), "Leicht");
    QVERIFY(leicht);
    QVERIFY(leicht->state().checkable && !leicht->state().checked);
    press(leicht);
    // The same holds for a menu item: it is checked only once the queued work has run.
    QVERIFY(!g.item(g.name, "Leicht")->isChecked());
    g.vp.settle();
    QVERIFY(g.item(g.name, "Leicht")->isChecked());
    QVERIFY(leicht->state().checked);
    // Leicht and Mittel exclude each other.
    QVERIFY(!g.item(g.name, "Mittel")->isChecked());

    // The tenth hit, pressed: the level-up message comes after the press.
    QVERIFY(g.click("Command1"));
    // Nine hits, then up to 4000 steps of 5 ms (20 s) until the target shows for the tenth.
    g.hitEverything(9);
    for (int i = 0; i < 4000 && !g.shown("Picture1"); ++i)
        g.advance(5);
    QVERIFY(g.shown("Picture1"));
    press(QAccessible::queryAccessibleInterface(g.control("Picture1")));
    // The press has returned, yet the hit has not counted and there is no message. Both come with
    // settle().
    QCOMPARE(g.hits(), 9);
    QVERIFY(g.messageTexts().isEmpty());
    g.vp.settle();
    QCOMPARE(g.hits(), 10);
    QCOMPARE(g.messageTexts().size(), 1);
}

void TestSpine::windowClosedUnderItsMessageBox_data()
{
    QTest::addColumn<GameMode>("mode");
    QTest::newRow("level up") << GameMode::Click;
    // Click mode reaches the level-up message through ten hits; Catch mode gets no input and
    // reaches the loss message.
    QTest::newRow("loss of the slide") << GameMode::Catch;
}

void TestSpine::windowClosedUnderItsMessageBox()
{
    // No input gets to a window while its message box is open. Should it be
    // closed all the same, as the real box's event loop would let it be, it
    // lives on until the box is closed, and the handler that opened the box
    // stops there: the window it would go on with is gone.
    QFETCH(GameMode, mode);
    ThemeGame g("Horror");
    // Becomes null once the window is deleted, so it can tell apart "alive but hidden" and "gone".
    QPointer<game::ThemeWindow> w = g.window;
    // Installed before start() so that the counters see every hide, and reset in onMessage so that
    // only the hides after the message count.
    HideCount targetHidden(g.control(ThemeGame::target(mode)));
    HideCount markerHidden(g.control(g.themeSpec.hitMarkerName));
    g.start(mode);
    bool aliveUnderTheBox = false;
    g.vp.onMessage = [&](const platform::VirtualPlatform::Message &) {
        targetHidden.count = 0;
        markerHidden.count = 0;
        // Closes the window while its box is open and flushes deferred deletes at once. The window
        // must still exist then, hidden.
        shell::Windows::open("Hauptmenü");
        shell::Windows::close("Horror");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveUnderTheBox = !w.isNull() && !w->isVisible();
    };
    // Ten hits in the mode "Klicken", none in the slide.
    for (int step = 0; step < 4000 && g.vp.messages.isEmpty(); ++step) {
        g.advance(5);
        if (mode == GameMode::Click && g.shown("Picture1"))
            QVERIFY(g.click("Picture1"));
    }
    // Closing the box lets the window's deletion go ahead, and w becomes null.
    g.vp.settle();
    QCOMPARE(g.vp.messages.size(), 1);
    QVERIFY(aliveUnderTheBox);
    QVERIFY(w.isNull());
    // Neither the slide's loss step nor the hit after the level-up message
    // went on: the target was not hidden, and no hit marker was moved.
    QCOMPARE(targetHidden.count, 0);
    QCOMPARE(markerHidden.count, 0);
    QCOMPARE(shell::Windows::existing(), QStringList { "Hauptmenü" });
    // Another 30 s adds no message, so nothing of the closed game runs on.
    g.advance(30000);
    QCOMPARE(g.vp.messages.size(), 1);
}

QTEST_MAIN(TestSpine)
#include "tst_spine.moc"
