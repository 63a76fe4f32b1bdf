// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// A player without a mouse: the splash's Start picture and the two choices
// of the mode chooser take the focus by Tab and act on Space and Enter as a
// click does; Esc closes the dialogs.
#include "themegame.h"

#include <QApplication>
#include <QMenuBar>

#include <algorithm>

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void splashToRunningGame();
    void splashTakesKeysWithoutTab_data();
    void splashTakesKeysWithoutTab();
    void focusMarkIsThinAndKeyboardOnly();
    void chooserTakesSpace();
    void strayKeysAfterStart_data();
    void strayKeysAfterStart();
    void focusStaysWhenItsControlGoes_data();
    void focusStaysWhenItsControlGoes();
    void escClosesTheDialogs_data();
    void escClosesTheDialogs();
};

namespace {

void activate(QWidget *w)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Presses Tab, at least once, until the control has the focus; false if it
// never gets it.
bool tabTo(QWidget *window, QWidget *control)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    for (int i = 0; i < 20 && QApplication::focusWidget() != control; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    return QApplication::focusWidget() == control;
}

// The dotted focus mark: a child of the control drawn over it.
bool showsFocusMark(QWidget *control)
{
    for (QWidget *child : control->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child->geometry() == control->rect())
            return true;
    return false;
}

} // namespace

void TestKeyboard::splashToRunningGame()
{
    GameFixture g;
    shell::Windows::open("Start");
    g.advance(4000); // the Start picture shows
    QWidget *splash = g.window("Start");
    activate(splash);
    QWidget *start = g.control("Start", "Image5");
    QVERIFY(tabTo(splash, start));
    QVERIFY(showsFocusMark(start));
    QTest::keyClick(start, Qt::Key_Return);
    g.vp.settle();
    QCOMPARE(shell::Windows::existing(), QStringList { "Hauptmenü" });

    // The main menu: "&Level" by its access key, the first theme by Enter.
    QWidget *menu = g.window("Hauptmenü");
    activate(menu);
    QTest::keyClick(menu, Qt::Key_L, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Return);
    g.vp.settle();
    auto *w = shell::Windows::find<game::ThemeWindow>("Fisch");
    QVERIFY(w && w->isVisible());

    // The theme window: Tab to "Klicken", Space, Tab to Start, Enter.
    activate(w);
    QWidget *klicken = w->findChild<QWidget *>(w->themeSpec().klickenLabelName);
    QVERIFY(tabTo(w, klicken));
    QVERIFY(showsFocusMark(klicken));
    QTest::keyClick(klicken, Qt::Key_Space);
    QVERIFY(w->findChild<QWidget *>("Frame2")->isHidden());
    auto *startButton = w->findChild<QWidget *>("Command1");
    QVERIFY(tabTo(w, startButton));
    QTest::keyClick(startButton, Qt::Key_Return);
    QCOMPARE(w->findChild<QLabel *>("Label2")->text(), "Level 1");
    g.advance(2000);
    QVERIFY(w->findChild<QWidget *>("Picture1")->isVisible()); // the game runs
}

// While the Start picture shows, Return and Space click it with no Tab
// first; before it shows they do nothing.
void TestKeyboard::splashTakesKeysWithoutTab_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestKeyboard::splashTakesKeysWithoutTab()
{
    QFETCH(int, key);
    GameFixture g;
    shell::Windows::open("Start");
    QWidget *splash = g.window("Start");
    activate(splash);
    g.advance(3500); // the Start picture is not there yet
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : splash, Qt::Key(key));
    g.vp.settle();
    QCOMPARE(shell::Windows::existing(), QStringList { "Start" });
    g.advance(500);
    QVERIFY(g.control("Start", "Image5")->isVisible());
    QVERIFY(!showsFocusMark(g.control("Start", "Image5")));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : splash, Qt::Key(key));
    g.vp.settle();
    QCOMPARE(shell::Windows::existing(), QStringList { "Hauptmenü" });
}

// The focus mark is a thin rectangle on the control's edge, not a panel
// over it, and only where the keyboard put the focus: the mouse or the
// program putting it there shows none.
void TestKeyboard::focusMarkIsThinAndKeyboardOnly()
{
    ThemeGame g("Dschungel");
    activate(g.window);
    QWidget *klicken = g.control(g.themeSpec.klickenLabelName);
    const QImage plain = klicken->grab().toImage();
    klicken->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), klicken);
    QVERIFY(!showsFocusMark(klicken));
    QTest::keyClick(klicken, Qt::Key_Tab);
    QVERIFY(tabTo(g.window, klicken));
    QVERIFY(showsFocusMark(klicken));
    const QImage marked = klicken->grab().toImage();
    QCOMPARE(marked.size(), plain.size());
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) == marked.pixel(x, y))
                continue;
            ++changed;
            // Only on a line one or two pixels inside the edge.
            const int edge = std::min({ x, y, plain.width() - 1 - x, plain.height() - 1 - y });
            QVERIFY2(edge <= 2, qPrintable(QString("pixel %1, %2 changed").arg(x).arg(y)));
        }
    QVERIFY(changed > 0);
}

void TestKeyboard::chooserTakesSpace()
{
    // "Fangen" by the keyboard, as by the mouse; the mark goes with the focus.
    ThemeGame g("Horror");
    activate(g.window);
    QWidget *fangen = g.control("Label4");
    QVERIFY(tabTo(g.window, fangen));
    QVERIFY(showsFocusMark(fangen));
    QTest::keyClick(fangen, Qt::Key_Enter);
    QVERIFY(g.item(g.name, "Fangen")->isChecked());
    QVERIFY(!g.shown("Frame2"));
    QVERIFY(g.shown("Command3"));
    QVERIFY(!showsFocusMark(fangen));
}

// Start clicked with the mouse disables itself; the focus stays with the
// window and does not move on to "Zurück", so a stray Return or Space
// leaves the game running. Tab then starts again at the first control.
void TestKeyboard::strayKeysAfterStart_data()
{
    QTest::addColumn<bool>("klicken");
    QTest::newRow("Klicken") << true;
    QTest::newRow("Fangen") << false;
}

void TestKeyboard::strayKeysAfterStart()
{
    QFETCH(bool, klicken);
    ThemeGame g("Fisch");
    shell::Windows::open("Hauptmenü");
    shell::Windows::hide("Hauptmenü");
    activate(g.window);
    QVERIFY(g.click(klicken ? g.themeSpec.klickenLabelName : "Label4"));
    QWidget *start = g.control(klicken ? "Command1" : "Command3");
    QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
    g.vp.settle();
    QVERIFY(!start->isEnabled());
    QCOMPARE(g.text("Label2"), "Level 1");
    QCOMPARE(QApplication::focusWidget(), g.window);
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter }) {
        QTest::keyClick(QApplication::focusWidget(), key);
        g.vp.settle();
    }
    QVERIFY(g.window->isVisible());
    QCOMPARE(g.text("Label2"), "Level 1");
    QCOMPARE(shell::Windows::existing(), (QStringList { "Fisch", "Hauptmenü" }));
    QVERIFY(!shell::Windows::find("Hauptmenü")->isVisible());

    // Tab: the first control of the focus chain that takes it.
    QWidget *first = g.window->nextInFocusChain();
    while (first != g.window && !(first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
        first = first->nextInFocusChain();
    QVERIFY(first != g.window);
    QTest::keyClick(g.window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first);
}

// A focused control that goes away (a choice of the mode chooser, the speed
// panel's OK) leaves the focus with the window, not with "Zurück": a stray
// Return leaves the game running, and Tab goes to Start first.
void TestKeyboard::focusStaysWhenItsControlGoes_data()
{
    QTest::addColumn<bool>("klicken");
    QTest::addColumn<bool>("panel");
    QTest::newRow("Space on \"Klicken\"") << true << false;
    QTest::newRow("Space on \"Fangen\"") << false << false;
    QTest::newRow("OK of the speed panel, Klicken") << true << true;
    QTest::newRow("OK of the speed panel, Fangen") << false << true;
}

void TestKeyboard::focusStaysWhenItsControlGoes()
{
    QFETCH(bool, klicken);
    QFETCH(bool, panel);
    ThemeGame g("Smiley");
    shell::Windows::open("Hauptmenü");
    shell::Windows::hide("Hauptmenü");
    activate(g.window);
    QWidget *choice = g.control(klicken ? g.themeSpec.klickenLabelName : "Label4");
    if (panel) {
        QVERIFY(g.click(klicken ? g.themeSpec.klickenLabelName : "Label4"));
        QVERIFY(g.choose("Konfiguration"));
        QWidget *ok = g.control("Command9");
        QVERIFY(tabTo(g.window, ok));
        QTest::keyClick(ok, Qt::Key_Return);
        g.vp.settle();
        QVERIFY(!g.shown("Frame3"));
    } else {
        QVERIFY(tabTo(g.window, choice));
        QTest::keyClick(choice, Qt::Key_Space);
        g.vp.settle();
        QVERIFY(!g.shown("Frame2"));
    }
    QCOMPARE(QApplication::focusWidget(), g.window);

    QTest::keyClick(g.window, Qt::Key_Return);
    g.vp.settle();
    QCOMPARE(shell::Windows::existing(), (QStringList { "Hauptmenü", "Smiley" }));
    QVERIFY(g.window->isVisible());
    QVERIFY(!shell::Windows::find("Hauptmenü")->isVisible());

    QTest::keyClick(g.window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g.control(klicken ? "Command1" : "Command3"));
}

void TestKeyboard::escClosesTheDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Regel") << "Regel";
    QTest::newRow("info") << "info";
}

void TestKeyboard::escClosesTheDialogs()
{
    QFETCH(QString, dialog);
    GameFixture g;
    shell::Windows::open("Hauptmenü");
    QWidget *w = shell::Windows::open(shell::Windows::Name(dialog));
    activate(w);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
    g.vp.settle();
    QVERIFY(!shell::Windows::find(dialog));
    QCOMPARE(shell::Windows::existing(), QStringList { "Hauptmenü" });
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
