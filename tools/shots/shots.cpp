// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Renders every window of the game in every state a player meets to PNG
// files, on the virtual clock, for looking at the layout:
//
//   wuppdix_shots <folder> [scale]
//
// scale (default 1) is the device pixel ratio to render at, as
// QT_SCALE_FACTOR would set it: 2 shows the windows as a high-density
// screen does. The splash as it builds up, the main menu, each theme window
// fresh, with a mode chosen, playing, after a loss and won in both modes,
// the speed panel, the open menus, the message boxes, the dialogs and the
// credits. A menu is drawn into its window's picture where it drops down; a
// message box is saved on its own, as it opens.
#include "app/composition.h"
#include "game/themespec.h"
#include "game/themewindow.h"
#include "platform/qtplatform.h"
#include "platform/virtualplatform.h"
#include "shell/mainmenu.h"
#include "shell/windows.h"
#include "ui/controls.h"
#include "ui/formwindow.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>

#include <memory>

namespace {

QString folder;
QString messagePrefix; // names the message boxes that open next
int messageCount = 0;

void save(const QPixmap &pixmap, const QString &file)
{
    pixmap.save(folder + "/" + file + ".png");
}

void save(const QString &window, const QString &file)
{
    if (QWidget *w = shell::Windows::find(window))
        save(w->grab(), file);
}

// Makes the window the active one, so that the focus shows.
void activate(QWidget *w)
{
    w->activateWindow();
    const QDeadlineTimer deadline(2000);
    while (!w->isActiveWindow() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Tabs to the control as a player does, so that its focus mark shows.
void tabTo(QWidget *control)
{
    QWidget *window = control->window();
    activate(window);
    for (int i = 0; i < 20 && QApplication::focusWidget() != control; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : window, &tab);
    }
    // Activating the window may have given the control the focus before any
    // Tab; the player's Tab marks the window as used by the keyboard.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    window->update();
    QApplication::processEvents();
}

// The window with the menu of this name dropped down from its menu bar and,
// if a submenu is named, that submenu opened from it.
void saveMenu(const QString &window, const QString &menu, const QString &submenu, const QString &file)
{
    QWidget *w = shell::Windows::find(window);
    auto *bar = w ? w->findChild<QMenuBar *>() : nullptr;
    auto *m = bar ? bar->findChild<QMenu *>(menu, Qt::FindDirectChildrenOnly) : nullptr;
    if (!m)
        return;
    QPixmap shot = w->grab();
    QPainter p(&shot);
    const QPoint at = bar->mapTo(w, bar->actionGeometry(m->menuAction()).bottomLeft());
    m->popup(w->mapToGlobal(at));
    QMenu *sub = submenu.isEmpty() ? nullptr : m->findChild<QMenu *>(submenu);
    if (sub)
        m->setActiveAction(sub->menuAction());
    QApplication::processEvents();
    p.drawPixmap(at, m->grab());
    if (sub) {
        const QRect item = m->actionGeometry(sub->menuAction());
        const QPoint subAt = at + item.topRight() + QPoint(0, -3);
        sub->popup(w->mapToGlobal(subAt));
        QApplication::processEvents();
        p.drawPixmap(subAt, sub->grab());
        sub->hide();
    }
    m->hide();
    p.end();
    save(shot, file);
}

// A message box as the platform shows it.
void saveMessage(const platform::VirtualPlatform::Message &m)
{
    if (messagePrefix.isEmpty())
        return;
    std::unique_ptr<QMessageBox> box(platform::newMessageBox(shell::Windows::find(m.owner), m.text));
    box->show();
    QApplication::processEvents();
    save(box->grab(), QStringLiteral("%1-message-%2").arg(messagePrefix).arg(++messageCount));
}

// Hits in the mode "Klicken" until the counter reads the number given;
// the target is hit as soon as it shows.
void hitClicks(platform::VirtualPlatform &vp, game::ThemeWindow *w, QWidget *target, QWidget *counter, int hits)
{
    auto *field = static_cast<QLineEdit *>(counter);
    for (int guard = 0; guard < 20000 && ui::counterValue(field) < hits; ++guard) {
        if (target->isVisible())
            w->hitClickTarget();
        vp.advance(10);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray scale = argc > 2 ? QByteArray(argv[2]) : QByteArray("1");
    qputenv("QT_SCALE_FACTOR", scale);
    QApplication app(argc, argv);
    ui::applyLook();
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(folder);
    platform::VirtualPlatform vp;
    platform::setCurrent(&vp);
    vp.onMessage = saveMessage;
    app::registerWindows();

    // The splash: the logo, two shots fired, the Start picture with the focus.
    shell::Windows::open("Start");
    vp.advance(500);
    save("Start", "splash-1-logo");
    vp.advance(1600);
    save("Start", "splash-2-shots");
    vp.advance(1900);
    save("Start", "splash-3-start");
    if (QWidget *start = shell::Windows::find("Start")->findChild<QWidget *>("Image5")) {
        tabTo(start);
        save("Start", "splash-4-start-focused");
    }
    shell::Windows::close("Start");

    auto *menu = static_cast<shell::MainMenu *>(shell::Windows::open("Hauptmenü"));
    save("Hauptmenü", "hauptmenue");
    saveMenu("Hauptmenü", "Daten", {}, "hauptmenue-menu-daten");
    saveMenu("Hauptmenü", "Level", {}, "hauptmenue-menu-level");

    for (const game::ThemeSpec &themeSpec : game::themeCatalogue()) {
        const QString t = themeSpec.name.toString();
        const QString n = t.toLower();
        messageCount = 0;

        // Fresh: the mode chooser, Start and Zurück disabled.
        menu->launchTheme(themeSpec.name);
        auto *w = shell::Windows::find<game::ThemeWindow>(t);
        QWidget *counter = w->findChild<QWidget *>("Text2");
        save(t, n + "-01-fresh");
        saveMenu(t, "Daten", {}, n + "-02-fresh-menu-daten");
        saveMenu(t, "Option", {}, n + "-03-fresh-menu-option");
        if (QWidget *klicken = w->findChild<QWidget *>(themeSpec.klickenLabelName)) {
            tabTo(klicken);
            save(t, n + "-04-fresh-klicken-focused");
        }

        // "Klicken": chosen, playing, lost.
        w->chooseClickMode();
        save(t, n + "-05-klicken-chosen");
        saveMenu(t, "Option", "Schwierigkeit", n + "-06-menu-schwierigkeit");
        saveMenu(t, "Option", "Modus", n + "-07-menu-modus");
        w->startClickMode();
        vp.advance(1900);
        save(t, n + "-08-klicken-target");
        hitClicks(vp, w, w->findChild<QWidget *>("Picture1"), counter, 3);
        vp.advance(200);
        save(t, n + "-09-klicken-hits");
        saveMenu(t, "Option", {}, n + "-10-playing-menu-option");
        messagePrefix = n + "-11-klicken-lost";
        vp.advance(20000);
        messagePrefix.clear();
        save(t, n + "-11-klicken-lost");

        // The speed panel, its preview sliding.
        w->newGame();
        w->openSpeedPanel();
        w->chooseSpeed(2);
        vp.advance(600);
        save(t, n + "-12-speed-panel");
        w->closeSpeedPanel();

        // Level 2 reached, then won, in "Klicken".
        w->newGame();
        w->chooseDifficulty(game::Difficulty::Leicht);
        w->startClickMode();
        messagePrefix = n + "-13-klicken-level";
        hitClicks(vp, w, w->findChild<QWidget *>("Picture1"), counter, 10);
        messagePrefix.clear();
        vp.advance(300);
        save(t, n + "-13-klicken-level2");
        messagePrefix = n + "-14-won";
        hitClicks(vp, w, w->findChild<QWidget *>("Picture1"), counter, 40);
        messagePrefix.clear();
        vp.settle();
        save(t, n + "-14-won");
        w->backToMainMenu();
        vp.settle();

        // "Fangen" in a new window: chosen, sliding, hit, lost, won.
        menu->launchTheme(themeSpec.name);
        w = shell::Windows::find<game::ThemeWindow>(t);
        counter = w->findChild<QWidget *>("Text2");
        w->chooseCatchMode();
        save(t, n + "-15-fangen-chosen");
        w->startCatchMode();
        vp.advance(600);
        save(t, n + "-16-fangen-sliding");
        w->hitCatchTarget();
        vp.advance(300);
        save(t, n + "-17-fangen-hit");
        messagePrefix = n + "-18-fangen-lost";
        vp.advance(20000);
        messagePrefix.clear();
        save(t, n + "-18-fangen-lost");
        w->newGame();
        w->startCatchMode();
        for (int i = 0; i < 40; ++i)
            w->hitCatchTarget();
        vp.settle();
        save(t, n + "-19-fangen-won");
        w->backToMainMenu();
        vp.settle();
    }

    shell::Windows::open("Regel");
    save("Regel", "regel");
    shell::Windows::close("Regel");
    shell::Windows::open("info");
    save("info", "info");
    shell::Windows::close("info");
    vp.settle();

    // The credits: the lead-in rising, then both halves at rest.
    menu->showCredits();
    vp.advance(800);
    save("Ende1", "ende1-1-sliding");
    vp.advance(1200);
    save("Ende1", "ende1-2-rest");
    shell::Windows::destroyAll();
    return 0;
}
