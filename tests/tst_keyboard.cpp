// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// A player without a mouse: the splash's Start picture and the two choices
// of the mode chooser take the focus by Tab and act on Space and Enter as a
// click does; Esc closes the dialogs.
#include "themegame.h"

#include <QApplication>
#include <QMenuBar>

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void splashToRunningGame();
    void chooserTakesSpace();
    void escClosesTheDialogs_data();
    void escClosesTheDialogs();
};

namespace {

void activate(QWidget *w)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Presses Tab until the control has the focus; false if it never gets it.
bool tabTo(QWidget *window, QWidget *control)
{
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
    Windows::open("Start");
    g.advance(4000); // the Start picture shows
    QWidget *splash = g.window("Start");
    activate(splash);
    QWidget *start = g.control("Start", "Image5");
    QVERIFY(tabTo(splash, start));
    QVERIFY(showsFocusMark(start));
    QTest::keyClick(start, Qt::Key_Return);
    g.vp.settle();
    QCOMPARE(Windows::existing(), QStringList { "Hauptmenü" });

    // The main menu: "&Level" by its access key, the first theme by Enter.
    QWidget *menu = g.window("Hauptmenü");
    activate(menu);
    QTest::keyClick(menu, Qt::Key_L, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Return);
    g.vp.settle();
    auto *w = Windows::find<ThemeWindow>("Fisch");
    QVERIFY(w && w->isVisible());

    // The theme window: Tab to "Klicken", Space, Tab to Start, Enter.
    activate(w);
    QWidget *klicken = w->findChild<QWidget *>(w->themeSpec().klickenLabel);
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
    Windows::open("Hauptmenü");
    QWidget *w = Windows::open(dialog);
    activate(w);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
    g.vp.settle();
    QVERIFY(!Windows::find(dialog));
    QCOMPARE(Windows::existing(), QStringList { "Hauptmenü" });
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
