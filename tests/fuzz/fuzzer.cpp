// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "fuzzer.h"

#include "app/composition.h"
#include "game/themespec.h"
#include "game/themewindow.h"
#include "platform/virtualplatform.h"
#include "shell/windows.h"
#include "ui/controls.h"
#include "ui/formwindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace fuzz {

namespace {

// Actions name the theme window by this role instead of its real name, so a recorded sequence
// applies to whichever theme window is open when it is replayed; resolveWindow maps the role back
// to a name.
const QString theme = QStringLiteral("Theme");
const QString splash = QStringLiteral("Start");
const QString menu = QStringLiteral("Hauptmenü");
const QString credits = QStringLiteral("Ende1");
const QString rules = QStringLiteral("Regel");
const QString info = QStringLiteral("info");
// messageOpened sorts every message box of a theme by its text: this text counts as a win, the
// theme's loss message as a loss, and any other text as a level-up.
const QString winMessage = QStringLiteral("Du bist der Champ du hast alle Level Geschafft");

// splitmix64: turns a seed and an index into independent seeds.
std::uint64_t mix(std::uint64_t x)
{
    // Each round mixes high bits into low ones, so inputs that differ by one, such as neighbouring
    // sequence indices, give unrelated outputs.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

bool isDecimal(const QString &s)
{
    // Accepts "0" or a nonzero whole number without leading zeros, with an optional minus sign.
    // For example "-7" and "120" pass, but "-0", "007", "+3", "1.0" and the empty string fail. The
    // expression is static, so it is compiled only once.
    static const QRegularExpression whole(QStringLiteral("^(0|-?[1-9][0-9]*)$"));
    return whole.match(s).hasMatch();
}

QStringList themeNames()
{
    // Names come in catalogue order, and both themeWindow and discover scan the windows in this
    // order.
    QStringList names;
    for (const game::ThemeSpec &s : game::themeCatalogue())
        names << s.name.toString();
    return names;
}

// The virtual clock with a few hooks: every timer reports its ticks, the
// random draws come from the sequence's own seed, and the end of the process
// is checked against the two ways it may come.
class FuzzPlatform : public platform::VirtualPlatform
{
public:
    // The seed feeds only the random draws. The clock, the timers and the message boxes come from
    // the base VirtualPlatform.
    explicit FuzzPlatform(std::uint64_t seed)
        : m_draws(seed)
    { }

    // Called with a null owner when the owning window was destroyed before its timer fired. World
    // treats that, and a tick from a window that was replaced under the same name, as a broken
    // rule.
    std::function<void(QObject *owner, const QString &window, const QString &timer)> onTick;
    std::function<void()> onEnd;

    platform::Timer *createTimer(QObject *owner, const QString &name) override
    {
        platform::Timer *t = platform::VirtualPlatform::createTimer(owner, name);
        // Connected before the window connects its handler, so it sees the
        // tick first.
        QPointer<QObject> o(owner);
        // The window name is captured once, when the timer is created, so a late tick can still be
        // reported by name after its owner is gone.
        const QString window = owner ? owner->objectName() : QString();
        // The timer itself is the context object, so this connection dies with the timer. The
        // QPointer turns null if the owner is destroyed first.
        QObject::connect(t, &platform::Timer::tick, t, [this, o, window, name] {
            if (onTick)
                onTick(o.data(), window, name);
        });
        return t;
    }

    double draw() override
    {
        // Now and then the extremes of [0, 1), where the placements reach
        // the edges of the playfield.
        const std::uint64_t r = m_draws();
        // About one draw in 64 returns exactly 0.0, and about one in 64 returns the largest double
        // below 1.0. All other draws are spread evenly.
        switch (r % 64) {
        case 0:
            return 0.0;
        case 1:
            return std::nextafter(1.0, 0.0);
        default:
            // The top 53 bits scaled by 2^-53 give an even value in [0, 1) at full double
            // precision. For example, r >> 11 equal to 2^52 gives 0.5.
            return static_cast<double>(r >> 11) * 0x1.0p-53;
        }
    }

    void endProcess() override
    {
        // The base ending runs first, so processEnded judges the windows that are still registered
        // once the platform has ended.
        platform::VirtualPlatform::endProcess();
        if (onEnd)
            onEnd();
    }

private:
    // Seeded per sequence, so a replay with the same draw seed makes the same draws in the same
    // order.
    std::mt19937_64 m_draws;
};

// What the checks remember about one theme window from its opening on.
struct ThemeRecord
{
    // A QPointer, so a destroyed window reads as null. record and forgetClosed rely on this to
    // recognise a closed theme.
    QPointer<game::ThemeWindow> window;
    const game::ThemeSpec *themeSpec = nullptr;
    QString name;
    QPushButton *clickStart = nullptr; // Command1
    QPushButton *catchStart = nullptr; // Command3
    QWidget *chooser = nullptr; // Frame2, the mode chooser
    QWidget *clickTarget = nullptr; // Picture1
    QWidget *catchTarget = nullptr; // Picture2
    QWidget *hitMarker = nullptr; // named by the theme
    platform::Timer *slideTimer = nullptr; // Timer5
    QLineEdit *hitCounter = nullptr; // Text2
    QList<QLineEdit *> counters; // Text1 .. Text5: the hit counter and the levels' tick counters
    QLabel *status = nullptr; // Label2
    QAction *klicken = nullptr;
    QAction *fangen = nullptr;
    QList<QAction *> difficulties;
    // The record's own signal connections. They have no context object, so drop must disconnect
    // them before the record is freed.
    QList<QMetaObject::Connection> connections;
    // Owned by the record and installed as an event filter on the chooser. drop removes it while
    // the chooser still lives.
    std::unique_ptr<QObject> chooserWatch;

    // Starts as the chooser's state when the window is discovered. It becomes true on an explicit
    // hide, and checkTheme also sets it once the chooser is seen hidden.
    bool chooserHidden = false;
    bool chooserShownAgain = false;
    QString lastHits; // the hit counter's text after the last step
    QStringList hitCounterChanges; // its texts during this step
    // gameActive runs from a Start press, by click or accessible Press, until Neu. gameLosses and
    // gameWon are reset at each Start, so the per-game rules in messageOpened apply to one game at
    // a time.
    bool gameActive = false;
    int gameLosses = 0;
    bool gameWon = false;
};

// Notes when the mode chooser is hidden and whether it ever shows again.
class ChooserWatch : public QObject
{
public:
    explicit ChooserWatch(ThemeRecord *r)
        : m_record(r)
    { }

protected:
    // HideToParent and ShowToParent are sent when the chooser itself is hidden or shown, not when
    // its window is. Returning false lets the event reach the chooser unchanged.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::HideToParent)
            m_record->chooserHidden = true;
        else if (e->type() == QEvent::ShowToParent && m_record->chooserHidden)
            m_record->chooserShownAgain = true;
        return false;
    }

private:
    ThemeRecord *m_record;
};

} // namespace

// Holds one sequence's running application. It installs its FuzzPlatform as the current platform,
// opens the start window, applies actions through apply, and judges the rules through check after
// each action. The platform is current from construction until the destructor clears it, so the
// lifetimes of two Worlds must not overlap. Platform callbacks (ticks, message boxes, the end of
// the process) report into violations and stats during a step. check reads them afterwards,
// together with the per-step hit expectations in countedHits and newGame.
class World
{
public:
    explicit World(std::uint64_t drawSeed)
        : vp(drawSeed)
    {
        // Made current before any window is registered or opened, so every timer and message box
        // of this sequence goes through vp.
        platform::setCurrent(&vp);
        app::registerWindows();
        vp.onTick = [this](QObject *owner, const QString &window, const QString &timer) {
            // Every tick is counted. A tick breaks the rule if its owner is gone or is no longer
            // the window registered under that owner's name.
            ++stats.ticks;
            if (!owner || static_cast<QObject *>(shell::Windows::find(window)) != owner)
                violate(QStringLiteral("no tick of a closed window"), window + QLatin1Char('/') + timer);
        };
        vp.onEnd = [this] { processEnded(); };
        vp.onMessage = [this](const platform::VirtualPlatform::Message &m) { messageOpened(m); };
        // Every sequence starts at the start window.
        shell::Windows::open(shell::Windows::Name(splash));
    }

    ~World()
    {
        // Filters and connections are removed while the chooser widgets still exist; destroyAll
        // would delete them.
        for (auto &r : records)
            drop(*r);
        shell::Windows::destroyAll();
        // The virtual platform stays current through the settling and the deferred deletes, and is
        // cleared only after the windows are gone.
        vp.settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The virtual clock runs no event loop: drain what the window system
        // queued for the windows of this sequence.
        QCoreApplication::processEvents();
        platform::setCurrent(nullptr);
    }

    FuzzPlatform vp;
    Stats stats;
    std::vector<std::unique_ptr<ThemeRecord>> records;
    QStringList violations;
    qint64 creditsOpenedAt = -1;

    // Violations gather during callbacks in the middle of a step; check reports only the first
    // one.
    void violate(const QString &rule, const QString &detail) { violations << rule + QStringLiteral(": ") + detail; }

    // Returns the first open theme in catalogue order, or null. check separately enforces that at
    // most one theme window exists.
    game::ThemeWindow *themeWindow() const
    {
        for (const QString &name : themeNames())
            if (auto *w = shell::Windows::find<game::ThemeWindow>(name))
                return w;
        return nullptr;
    }

    // Matches by name and also by the live window registered under that name. A record left from a
    // closed theme is therefore not returned for a newer window with the same name.
    ThemeRecord *record(const QString &name) const
    {
        for (const auto &r : records)
            if (r->name == name && r->window && static_cast<QObject *>(shell::Windows::find(name)) == r->window.data())
                return r.get();
        return nullptr;
    }

    // For the theme role, returns the open theme window's name, or an empty string when no theme
    // is open; widget and record lookups then find nothing. Any other role is already a window
    // name.
    QString resolveWindow(const QString &role) const
    {
        if (role == theme) {
            game::ThemeWindow *w = themeWindow();
            return w ? w->objectName() : QString();
        }
        return role;
    }

    // Translates the theme-independent names klickenLabel, hitMarker and Infos into the open
    // theme's own object names. In other windows, or when no theme window has that name, the name
    // is returned unchanged.
    QString resolveControl(const QString &window, const QString &control) const
    {
        auto *w = shell::Windows::find<game::ThemeWindow>(window);
        if (!w)
            return control;
        if (control == QLatin1String("klickenLabel"))
            return w->themeSpec().klickenLabelName;
        if (control == QLatin1String("hitMarker"))
            return w->themeSpec().hitMarkerName;
        if (control == QLatin1String("Infos"))
            return w->themeSpec().infosItemName;
        return control;
    }

    // Null when either the window or a widget with that object name is missing.
    QWidget *widget(const QString &window, const QString &name) const
    {
        ui::FormWindow *w = shell::Windows::find(window);
        return w ? w->findChild<QWidget *>(name) : nullptr;
    }

    // Whether a player can reach the item: it and every menu above it enabled.
    static bool reachable(QAction *a)
    {
        // Climbs from the item to the action of the first QMenu it is attached to, and so on
        // upward. Stops with true at an action that no QMenu holds, such as a menu bar's entry.
        if (!a || !a->isEnabled())
            return false;
        for (QObject *o : a->associatedObjects())
            if (auto *m = qobject_cast<QMenu *>(o))
                return reachable(m->menuAction());
        return true;
    }

    bool click(const QString &window, const QString &name)
    {
        QWidget *w = widget(window, name);
        // Hidden or disabled controls refuse the click, as a player could not click them. The
        // false return counts the step as refused.
        if (!w || !w->isVisible() || !w->isEnabled())
            return false;
        pressAndRelease(w, QEvent::MouseButtonPress);
        return true;
    }

    // The second press of a double click, as the window system delivers it:
    // a double click in place of the press, then the release.
    static void doubleClick(QWidget *w) { pressAndRelease(w, QEvent::MouseButtonDblClick); }

    // Press (or the double click that stands for one) and release with the
    // left button, at the control's centre, as the window system delivers
    // them; the event goes up the parents if the control does not take it.
    static void pressAndRelease(QWidget *w, QEvent::Type press)
    {
        // The centre is in the control's own coordinates; the global position is derived from it,
        // as a real event would carry both.
        const QPointF at = w->rect().center();
        const QPointF global = w->mapToGlobal(at);
        QMouseEvent down(press, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers synchronously, which matters because the virtual clock runs no event
        // loop that could deliver posted events.
        QApplication::sendEvent(w, &down);
        // On the release the button itself is LeftButton, but no buttons are still held, hence
        // NoButton.
        QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &up);
    }

    bool choose(const QString &window, const QString &name)
    {
        ui::FormWindow *w = shell::Windows::find(window);
        QAction *a = w ? w->findChild<QAction *>(name) : nullptr;
        // Refused when the window is hidden or the item, or any menu above it, is disabled. Hidden
        // items that are enabled can still be triggered.
        if (!w || !w->isVisible() || !reachable(a))
            return false;
        a->trigger();
        return true;
    }

    // A screen reader's Press, as Qt's accessible interfaces carry it out:
    // a push button clicks (after a short animation, left out here), a menu
    // item triggers, both only when enabled; any other control runs its own
    // press action, if it offers one.
    bool accessiblePress(const QString &window, const QString &name)
    {
        ui::FormWindow *w = shell::Windows::find(window);
        if (!w)
            return false;
        // Buttons are looked up first and pressed even when hidden; only the enabled state stops
        // them.
        if (auto *b = w->findChild<QAbstractButton *>(name)) {
            if (!b->isEnabled())
                return false;
            b->click();
            return true;
        }
        // A widget that is not a button needs an accessible interface that lists the Press action;
        // otherwise the Press is refused.
        if (QWidget *c = w->findChild<QWidget *>(name)) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c);
            QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
            if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
                return false;
            actions->doAction(QAccessibleActionInterface::pressAction());
            return true;
        }
        // Actions are reached only when no widget has that name, since the widget lookups above
        // return first.
        if (auto *a = w->findChild<QAction *>(name); a && a->isEnabled()) {
            a->trigger();
            return true;
        }
        return false;
    }

    // Everything a player could see change: the windows, every named
    // control's visibility, enabled state, text and place, the menu items'
    // check marks and the timers.
    static QStringList snapshot()
    {
        // One string per window, control, menu item and timer, in the order Qt lists them, so
        // comparing two snapshots as lists shows any visible change. For example, a shown, enabled
        // label Label2 of window W at 120,240, sized 480x360, reading "Level 1", gives "W/Label2
        // ve 120,240 480x360 Level 1".
        QStringList s;
        for (const QString &name : shell::Windows::existing()) {
            ui::FormWindow *w = shell::Windows::find(name);
            s << name + (w->isVisible() ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
            for (QWidget *c : w->findChildren<QWidget *>()) {
                // Unnamed widgets are skipped; actions cannot name them, and layout internals
                // would otherwise add noise.
                if (c->objectName().isEmpty())
                    continue;
                QString text;
                if (auto *l = qobject_cast<QLabel *>(c))
                    text = l->text();
                else if (auto *e = qobject_cast<QLineEdit *>(c))
                    text = e->text();
                // The client area and the menu bar are no placed controls.
                const QString place = ui::isPlaced(c) ? QStringLiteral("%1,%2 %3x%4")
                                                            .arg(ui::twipsLeft(c))
                                                            .arg(ui::twipsTop(c))
                                                            .arg(ui::twipsWidth(c))
                                                            .arg(ui::twipsHeight(c))
                                                      : QStringLiteral("-");
                s << QStringLiteral("%1/%2 %3%4 %5 %6")
                         .arg(name, c->objectName())
                         .arg(c->isHidden() ? 'h' : 'v')
                         .arg(c->isEnabled() ? 'e' : 'd')
                         .arg(place, text);
            }
            for (QAction *a : w->findChildren<QAction *>())
                s << QStringLiteral("%1/%2 %3%4").arg(name, a->objectName()).arg(a->isEnabled()).arg(a->isChecked());
            for (platform::Timer *t : w->findChildren<platform::Timer *>())
                s << QStringLiteral("%1/%2 %3 %4").arg(name, t->objectName()).arg(t->isRunning()).arg(t->interval());
        }
        return s;
    }

    // A Press armed for the next message box.
    std::optional<Action> pressInBox;

    void pressWhileOpen(const platform::VirtualPlatform::Message &m)
    {
        // Consumes the armed Press, so it fires only once, inside the first message box that opens
        // after it was armed.
        const Action a = *std::exchange(pressInBox, std::nullopt);
        const QString window = resolveWindow(a.window);
        const QString control = resolveControl(window, a.control);
        // While a box is open the Press must change nothing a player could see; any difference
        // between the two snapshots breaks the rule.
        const QStringList before = snapshot();
        accessiblePress(window, control);
        if (snapshot() != before)
            violate(QStringLiteral("no input reaches a window while a message box is open"),
                QStringLiteral("a Press on %1/%2 under \"%3\"").arg(window, control, m.text));
    }

    void messageOpened(const platform::VirtualPlatform::Message &m)
    {
        if (pressInBox)
            pressWhileOpen(m);
        // Boxes owned by anything other than a recorded, live theme window are only checked for
        // the armed Press.
        ThemeRecord *r = record(m.owner);
        if (!r)
            return;
        // The slide timer must stand still while any box of its theme is open.
        if (r->slideTimer->isRunning())
            violate(QStringLiteral("the slide is stopped while a message box is open"),
                r->name + QStringLiteral(": ") + m.text);
        // The loss checks run in order: no game, then already won, then a second loss. A loss
        // after a win is therefore reported as such rather than as a second loss.
        if (m.text == r->themeSpec->lossMessage) {
            ++stats.losses;
            if (!r->gameActive)
                violate(QStringLiteral("no loss message outside a game"), r->name);
            else if (r->gameWon)
                violate(QStringLiteral("no loss message after the win"), r->name);
            else if (++r->gameLosses > 1)
                violate(QStringLiteral("at most one loss message per game"), r->name);
        } else if (m.text == winMessage) {
            ++stats.wins;
            r->gameWon = true;
        } else {
            ++stats.levelUps;
        }
    }

    void processEnded()
    {
        // Two endings are accepted: the credits window existing exactly 2200 ms after it was first
        // seen, or no window left. For example, credits first seen at 5000 ms and an end at 7200
        // ms count as a credits ending.
        const bool noWindow = shell::Windows::existing().isEmpty();
        const bool byCredits
            = shell::Windows::find(credits) && creditsOpenedAt >= 0 && vp.now() - creditsOpenedAt == 2200;
        if (byCredits)
            ++stats.credits;
        else if (noWindow)
            ++stats.lastWindow;
        else
            violate(QStringLiteral("the process ends only by the credits or with its last window"),
                QStringLiteral("ended at %1 ms with %2 open").arg(vp.now()).arg(shell::Windows::existing().join(", ")));
    }

    // Starts remembering a theme window the moment it is first seen.
    void discover()
    {
        // A theme window that has no live record yet is recorded with its state at this moment, so
        // counting starts from what it shows when first seen.
        for (const QString &name : themeNames())
            if (auto *w = shell::Windows::find<game::ThemeWindow>(name); w && !record(name))
                remember(w);
    }

    void remember(game::ThemeWindow *w)
    {
        ++stats.launches;
        // The controls are looked up once by their fixed object names and kept for the window's
        // lifetime; checks then read them directly.
        auto r = std::make_unique<ThemeRecord>();
        r->window = w;
        r->themeSpec = &w->themeSpec();
        r->name = w->objectName();
        r->clickStart = w->findChild<QPushButton *>(QStringLiteral("Command1"));
        r->catchStart = w->findChild<QPushButton *>(QStringLiteral("Command3"));
        r->chooser = w->findChild<QWidget *>(QStringLiteral("Frame2"));
        r->clickTarget = w->findChild<QWidget *>(QStringLiteral("Picture1"));
        r->catchTarget = w->findChild<QWidget *>(QStringLiteral("Picture2"));
        r->hitMarker = w->findChild<QWidget *>(w->themeSpec().hitMarkerName);
        r->slideTimer = w->findChild<platform::Timer *>(QStringLiteral("Timer5"));
        r->hitCounter = w->findChild<QLineEdit *>(QStringLiteral("Text2"));
        for (const char *c : { "Text1", "Text2", "Text3", "Text4", "Text5" })
            r->counters << w->findChild<QLineEdit *>(QString::fromLatin1(c));
        r->status = w->findChild<QLabel *>(QStringLiteral("Label2"));
        r->klicken = w->findChild<QAction *>(QStringLiteral("Klicken"));
        r->fangen = w->findChild<QAction *>(QStringLiteral("Fangen"));
        for (const char *d : { "Leicht", "Mittel", "Schwer", "Unmöglich" })
            r->difficulties << w->findChild<QAction *>(QString::fromUtf8(d));
        // The starting point for the first step's hit count comparison.
        r->lastHits = r->hitCounter->text();
        r->chooserHidden = r->chooser->isHidden();
        // The raw pointer stays valid after records grows, because the vector moves only the
        // unique_ptr, not the record it owns.
        ThemeRecord *raw = r.get();
        r->connections << QObject::connect(
            r->hitCounter, &QLineEdit::textChanged, [raw](const QString &t) { raw->hitCounterChanges << t; });
        r->chooserWatch = std::make_unique<ChooserWatch>(raw);
        r->chooser->installEventFilter(r->chooserWatch.get());
        records.push_back(std::move(r));
    }

    void drop(ThemeRecord &r)
    {
        for (const auto &c : std::as_const(r.connections))
            QObject::disconnect(c);
        r.connections.clear();
        // If the window is gone, the chooser was deleted with it and there is no filter left to
        // remove.
        if (r.window && r.chooser)
            r.chooser->removeEventFilter(r.chooserWatch.get());
    }

    void forgetClosed()
    {
        for (auto it = records.begin(); it != records.end();) {
            ThemeRecord &r = **it;
            // A record is forgotten when its window is destroyed or another window now holds its
            // name.
            if (!r.window || static_cast<QObject *>(shell::Windows::find(r.name)) != r.window.data()) {
                drop(r);
                it = records.erase(it);
            } else {
                ++it;
            }
        }
    }

    // What one action expects of the hit counter.
    int countedHits = 0;
    // Both are reset at the start of apply and read by the following check. A Neu in the step
    // makes every Text2 change expected to be "0".
    bool newGame = false;

    bool apply(const Action &a)
    {
        // The expectations and the collected Text2 changes belong to one step only.
        countedHits = 0;
        newGame = false;
        for (auto &r : records)
            r->hitCounterChanges.clear();
        const QString window = resolveWindow(a.window);
        const QString control = resolveControl(window, a.control);
        // Null when the action's window is not a recorded theme window; the theme-only effects
        // below require it.
        ThemeRecord *r = record(window);
        bool done = false;
        switch (a.kind) {
        case Kind::Advance:
            vp.advance(a.ms);
            done = true;
            break;
        case Kind::SpanNext:
            // Only the next message box stays open this long; SpanDefault changes the span of all
            // later ones.
            vp.keepNextMessageOpen(a.ms);
            done = true;
            break;
        case Kind::SpanDefault:
            vp.setMessageSpan(a.ms);
            done = true;
            break;
        case Kind::Click:
        case Kind::DoubleClick: {
            // Clicks on the targets are expected to count as hits; clicks on the Start buttons
            // begin a game.
            const bool target = r && (control == QLatin1String("Picture1") || control == QLatin1String("Picture2"));
            const bool start = r && (control == QLatin1String("Command1") || control == QLatin1String("Command3"));
            const QPointer<QWidget> w = widget(window, control);
            // The position is taken before the first press, so the double click can tell whether
            // the control moved away from the pointer.
            const QPoint place = w ? w->mapToGlobal(w->rect().center()) : QPoint();
            // A growing message list shows that a box opened during the first press.
            const qsizetype messages = vp.messages.size();
            done = click(window, control);
            // The click reaches only a visible target, and there it counts.
            if (done && target)
                countedHits = 1;
            // The second press reaches the control only where it still stands
            // under the pointer, shown and enabled, and no message box took
            // the mouse meanwhile.
            if (done && a.kind == Kind::DoubleClick && w && w->isVisible() && w->isEnabled() && !vp.ended()
                && vp.messages.size() == messages && w->mapToGlobal(w->rect().center()) == place) {
                doubleClick(w);
                if (target)
                    ++countedHits;
            }
            // A game runs from the press of a Start button.
            if (done && start) {
                // A game runs from the press of a Start button.
                r->gameActive = true;
                r->gameLosses = 0;
                r->gameWon = false;
                ++stats.games;
            }
            break;
        }
        case Kind::Choose:
            done = choose(window, control);
            if (done && control == QLatin1String("Neu") && r)
                newGame = true;
            break;
        case Kind::CloseBox:
            if (ui::FormWindow *w = shell::Windows::find(window); w && w->isVisible()) {
                w->close();
                done = true;
            }
            break;
        case Kind::Key:
            if (ui::FormWindow *w = shell::Windows::find(window); w && w->isVisible()) {
                // Any control name other than "Esc", such as "Enter", sends Return.
                const int key = control == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return;
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(w, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                QApplication::sendEvent(w, &release);
                done = true;
            }
            break;
        case Kind::HiddenHit:
            // Hits the click target through the window's own handler while it is hidden.
            // countedHits stays 0, so Text2 must not change.
            if (r && r->clickTarget->isHidden()) {
                r->window->hitClickTarget();
                done = true;
            }
            break;
        case Kind::PressRelease: {
            // The press itself happens only on a theme target that is visible at the start;
            // otherwise the step is refused.
            QWidget *target = r ? widget(window, control) : nullptr;
            if (!target || !target->isVisible())
                break;
            const qsizetype messages = vp.messages.size();
            // The button is held down while the clock runs a.ms.
            vp.advance(a.ms);
            // A message box that opens meanwhile takes the mouse: the
            // release never reaches the target.
            if (vp.ended() || vp.messages.size() != messages || !record(window))
                break;
            // Picture1 counts only if it still shows at the release, when its hit handler runs.
            // Picture2 always counts one.
            if (control == QLatin1String("Picture1")) {
                countedHits = r->clickTarget->isHidden() ? 0 : 1;
                r->window->hitClickTarget();
            } else {
                countedHits = 1;
                r->window->hitCatchTarget();
            }
            done = true;
            break;
        }
        case Kind::Press: {
            const bool target = r && (control == QLatin1String("Picture1") || control == QLatin1String("Picture2"));
            QWidget *c = widget(window, control);
            // Visibility is sampled before the Press, because the Press itself may hide the
            // target.
            const bool shown = c && c->isVisible() && !(control == QLatin1String("Picture1") && c->isHidden());
            done = accessiblePress(window, control);
            if (done && target && shown)
                countedHits = 1;
            // A Press on a Start button begins a game just as a click does.
            if (done && r && (control == QLatin1String("Command1") || control == QLatin1String("Command3"))) {
                r->gameActive = true;
                r->gameLosses = 0;
                r->gameWon = false;
                ++stats.games;
            }
            if (done && control == QLatin1String("Neu") && r)
                newGame = true;
            break;
        }
        case Kind::PressInBox:
            // Nothing happens yet; messageOpened fires the Press once the next box opens.
            pressInBox = a;
            done = true;
            break;
        }
        // Applied after the switch, so Neu by menu choice and by accessible Press both end the
        // current game.
        if (newGame && r)
            r->gameActive = false;
        vp.settle();
        // Sampled after settling: the credits' opening time is the end of the first step in which
        // the credits window exists, and it is reset once that window is gone.
        if (!shell::Windows::find(credits))
            creditsOpenedAt = -1;
        else if (creditsOpenedAt < 0)
            creditsOpenedAt = vp.now();
        ++stats.steps;
        // Counts the steps that were not refused, that is, where the action reached the
        // application.
        stats.effective += done ? 1 : 0;
        stats.hits += countedHits;
        return done;
    }

    std::optional<QString> check()
    {
        // Violations found by callbacks during the step take priority over the state checks below.
        if (!violations.isEmpty())
            return violations.first();
        // The Text2 changes of the step, for the windows that lived through it.
        for (auto &r : records) {
            if (!r->window || static_cast<QObject *>(shell::Windows::find(r->name)) != r->window.data())
                continue;
            QString previous = r->lastHits;
            for (const QString &t : std::as_const(r->hitCounterChanges)) {
                // For example, with lastHits "12" and two counted hits, the changes "13", "14"
                // pass, but "13", "15" fail at 13 -> 15. After Neu, every change must read "0".
                const bool ok = newGame ? t == QLatin1String("0") : t == QString::number(previous.toLongLong() + 1);
                if (!ok)
                    return QStringLiteral("Text2 rises by one per counted hit and falls only by Neu: %1 -> %2")
                        .arg(previous, t);
                previous = t;
            }
            // After Neu the number of changes is not checked, since a reset to "0" need not count
            // as a hit.
            if (!newGame && r->hitCounterChanges.size() != countedHits)
                return QStringLiteral("Text2 rises by one per counted hit: %1 changes for %2 hits")
                    .arg(r->hitCounterChanges.size())
                    .arg(countedHits);
            // The fortieth hit leaves the win display alone on the playfield.
            if (r->hitCounterChanges.contains(QStringLiteral("40"))) {
                if (!r->clickTarget->isHidden() || !r->catchTarget->isHidden() || !r->hitMarker->isHidden())
                    return QStringLiteral("the 40th hit hides both targets and the hit marker in %1").arg(r->name);
                if (r->status->text() != QLatin1String("Winner"))
                    return QStringLiteral("the 40th hit shows \"Winner\" in %1").arg(r->name);
            }
            // Becomes the base for the next step's comparison.
            r->lastHits = r->hitCounter->text();
            r->hitCounterChanges.clear();
        }
        // Runs only after the Text2 comparison, so closed windows' records are dropped and new
        // windows are recorded with their current text as a fresh base.
        forgetClosed();
        discover();

        int themes = 0;
        for (const QString &name : shell::Windows::existing()) {
            ui::FormWindow *w = shell::Windows::find(name);
            if (auto *t = qobject_cast<game::ThemeWindow *>(w)) {
                ++themes;
                // discover has just recorded every open theme window, so a record exists for this
                // name.
                if (auto problem = checkTheme(*record(t->objectName())))
                    return problem;
                continue;
            }
            // Other windows' Text1 and Text2, where present, must also read as whole numbers.
            for (const char *counter : { "Text1", "Text2" }) {
                auto *c = w->findChild<QLineEdit *>(QString::fromLatin1(counter));
                if (c && !isDecimal(c->text()))
                    return QStringLiteral("every counter a decimal whole number: %1/%2 reads \"%3\"")
                        .arg(name, c->objectName(), c->text());
            }
        }
        if (themes > 1)
            return QStringLiteral("at most one theme window: %1").arg(shell::Windows::existing().join(", "));
        // Windows gone while the process still runs breaks the rule that the process ends with its
        // last window.
        if (!vp.ended() && shell::Windows::existing().isEmpty())
            return QStringLiteral("the process ends with its last window: no window left at %1 ms").arg(vp.now());
        // For example, credits first seen at 5000 ms and still running at 7201 ms fails, reporting
        // 2201.
        if (!vp.ended() && creditsOpenedAt >= 0 && vp.now() > creditsOpenedAt + 2200)
            return QStringLiteral("the credits end the process 2200 ms after they open: still running at %1 ms")
                .arg(vp.now() - creditsOpenedAt);
        return std::nullopt;
    }

    std::optional<QString> checkTheme(ThemeRecord &r)
    {
        // Hidden means explicitly hidden here, not whether the window is shown, so these checks
        // also hold while a theme window is hidden.
        const bool clickStartShown = !r.clickStart->isHidden();
        const bool catchStartShown = !r.catchStart->isHidden();
        if (clickStartShown == catchStartShown)
            return QStringLiteral("exactly one Start button visible: %1 in %2")
                .arg(clickStartShown ? QStringLiteral("both") : QStringLiteral("none"), r.name);
        if (r.klicken->isChecked() == r.fangen->isChecked())
            return QStringLiteral("exactly one mode checked in %1").arg(r.name);
        if ((clickStartShown && !r.klicken->isChecked()) || (catchStartShown && !r.fangen->isChecked()))
            return QStringLiteral("the visible Start button belongs to the checked mode in %1").arg(r.name);
        int checked = 0;
        for (QAction *d : std::as_const(r.difficulties))
            checked += d->isChecked() ? 1 : 0;
        if (checked != 1)
            return QStringLiteral("exactly one difficulty checked in %1: %2").arg(r.name).arg(checked);
        if (r.chooserShownAgain || (r.chooserHidden && !r.chooser->isHidden()))
            return QStringLiteral("Frame2 never shown again once hidden, in %1").arg(r.name);
        // Once seen hidden, the chooser is held to stay hidden from then on, even if the hide was
        // never seen as an event.
        r.chooserHidden = r.chooserHidden || r.chooser->isHidden();
        for (QLineEdit *c : std::as_const(r.counters))
            if (!isDecimal(c->text()))
                return QStringLiteral("every counter a decimal whole number: %1/%2 reads \"%3\"")
                    .arg(r.name, c->objectName(), c->text());
        // The targets move only over the playfield, or partly past its lower
        // and right edges.
        for (QWidget *target : { r.clickTarget, r.catchTarget }) {
            // QRect::contains on a point includes the left and top edges and the last pixel inside
            // the width and height. Only the top-left corner is tested, which is what lets a
            // target stick out past the right and lower edges.
            const QRect field(game::playfield.left, game::playfield.top, game::playfield.width, game::playfield.height);
            if (!target->isHidden() && !field.contains(ui::twipsLeft(target), ui::twipsTop(target)))
                return QStringLiteral("a target stands on the playfield: %1/%2 at %3, %4")
                    .arg(r.name, target->objectName())
                    .arg(ui::twipsLeft(target))
                    .arg(ui::twipsTop(target));
        }
        static const QStringList captions { QStringLiteral("Level 1"), QStringLiteral("Level 2"),
            QStringLiteral("Level 3"), QStringLiteral("Level 4"), QStringLiteral("Winner") };
        // Label2 may show the theme's own objective caption or one of the fixed level and win
        // captions.
        if (r.status->text() != r.themeSpec->objectiveCaption && !captions.contains(r.status->text()))
            return QStringLiteral("Label2 shows the objective, a level or the win: \"%1\"").arg(r.status->text());
        return std::nullopt;
    }
};

// ---------------------------------------------------------------------------

QString describe(const Action &a)
{
    // One readable line per action, used by report to list a failing sequence.
    switch (a.kind) {
    case Kind::Advance:
        return QStringLiteral("advance %1 ms").arg(a.ms);
    case Kind::SpanNext:
        return QStringLiteral("keep the next message box open %1 ms").arg(a.ms);
    case Kind::SpanDefault:
        return QStringLiteral("keep message boxes open %1 ms").arg(a.ms);
    case Kind::Click:
        return QStringLiteral("click %1/%2").arg(a.window, a.control);
    case Kind::Choose:
        return QStringLiteral("choose %1/%2").arg(a.window, a.control);
    case Kind::CloseBox:
        return QStringLiteral("close box of %1").arg(a.window);
    case Kind::Key:
        return QStringLiteral("key %1 in %2").arg(a.control, a.window);
    case Kind::HiddenHit:
        return QStringLiteral("click delivered to the hidden %1/Picture1").arg(a.window);
    case Kind::PressRelease:
        return QStringLiteral("press %1/%2, %3 ms, release").arg(a.window, a.control).arg(a.ms);
    case Kind::Press:
        return QStringLiteral("accessible Press on %1/%2").arg(a.window, a.control);
    case Kind::PressInBox:
        return QStringLiteral("accessible Press on %1/%2 while the next message box is open").arg(a.window, a.control);
    case Kind::DoubleClick:
        return QStringLiteral("double click %1/%2").arg(a.window, a.control);
    }
    return {};
}

void Stats::add(const Stats &o)
{
    // Plain sums, so totals over many sequences add up regardless of their order.
    sequences += o.sequences;
    steps += o.steps;
    effective += o.effective;
    ticks += o.ticks;
    launches += o.launches;
    games += o.games;
    hits += o.hits;
    levelUps += o.levelUps;
    wins += o.wins;
    losses += o.losses;
    credits += o.credits;
    lastWindow += o.lastWindow;
    virtualMs += o.virtualMs;
}

QString Stats::summary() const
{
    // Virtual time is shown in hours with one decimal; for example, 5400000 ms reads as 1.5.
    return QStringLiteral("%1 sequences, %2 steps (%3 not refused), %4 ticks, %5 h of virtual time; "
                          "%6 theme launches, %7 games, %8 hits, %9 level-ups, %10 wins, %11 losses; "
                          "ended by the credits %12 times, by the last window %13 times")
        .arg(sequences)
        .arg(steps)
        .arg(effective)
        .arg(ticks)
        .arg(virtualMs / 3600000.0, 0, 'f', 1)
        .arg(launches)
        .arg(games)
        .arg(hits)
        .arg(levelUps)
        .arg(wins)
        .arg(losses)
        .arg(credits)
        .arg(lastWindow);
}

Session::Session(std::uint64_t drawSeed)
    : m_world(std::make_unique<World>(drawSeed))
{ }

Session::~Session() = default;

bool Session::apply(const Action &a)
{
    // The afterAction hook sees each action after the World applied it, but before check.
    const bool done = m_world->apply(a);
    if (afterAction)
        afterAction(a);
    return done;
}

std::optional<QString> Session::check()
{
    return m_world->check();
}

bool Session::ended() const
{
    return m_world->vp.ended();
}

const Stats &Session::stats() const
{
    // Virtual time is copied in on each read, so the stats always carry the clock as it stands
    // now.
    m_world->stats.virtualMs = m_world->vp.now();
    return m_world->stats;
}

World &Session::world()
{
    return *m_world;
}

// ---------------------------------------------------------------------------

Generator::Generator(std::uint64_t seed)
    : m_rng(seed)
{
    const double levels[] = { 0.0, 0.5, 0.9, 0.98 };
    // One diligence level per generator, and so per sequence. At 0.0 the keen player shortcut in
    // next never fires.
    m_diligence = levels[m_rng() % 4];
}

double Generator::uniform()
{
    // Like FuzzPlatform::draw, but without the extremes: the top 53 bits scaled into [0, 1).
    return static_cast<double>(m_rng() >> 11) * 0x1.0p-53;
}

int Generator::pick(int lo, int hi)
{
    // Inclusive on both ends, and needs hi >= lo. For example, pick(1, 20) gives 1 + r % 20, that
    // is 1 to 20.
    return lo + static_cast<int>(m_rng() % static_cast<std::uint64_t>(hi - lo + 1));
}

int Generator::advanceSpan()
{
    // About 25% of spans fall in 1 to 20 ms, 35% in 20 to 400, 30% in 400 to 3000 and 10% in 3000
    // to 15000. The bands share their end points.
    const double u = uniform();
    if (u < 0.25)
        return pick(1, 20);
    if (u < 0.6)
        return pick(20, 400);
    if (u < 0.9)
        return pick(400, 3000);
    return pick(3000, 15000);
}

int Generator::messageSpan()
{
    // 30% of spans are 0 ms, 30% are 1 to 200, 30% are 200 to 3000 and 10% are 3000 to 10000.
    const double u = uniform();
    if (u < 0.3)
        return 0;
    if (u < 0.6)
        return pick(1, 200);
    if (u < 0.9)
        return pick(200, 3000);
    return pick(3000, 10000);
}

// Picks one action from what the current state makes possible. A keen player shortcut may return
// at once; otherwise every candidate gets a weight, and one is drawn in proportion to its weight.
// Weights rise for controls that are visible where they matter, so useful actions dominate, while
// hidden and disabled controls keep a small weight so that refusals are exercised too.
Action Generator::next(Session &s)
{
    World &w = s.world();
    struct Candidate
    {
        double weight;
        Action action;
    };
    std::vector<Candidate> candidates;
    auto add
        = [&candidates](double weight, Kind kind, const QString &window = {}, const QString &control = {}, int ms = 0) {
              // Each Click candidate also adds a double click at a quarter of its weight.
              candidates.push_back({ weight, Action { kind, window, control, ms } });
              // Whatever takes a click is also clicked twice in quick succession.
              if (kind == Kind::Click)
                  candidates.push_back({ weight / 4, Action { Kind::DoubleClick, window, control, ms } });
          };
    auto visible = [&w](const QString &window, const QString &control) {
        QWidget *widget = w.widget(window, control);
        return widget && widget->isVisible() && widget->isEnabled();
    };

    // The keen player: hits what shows, otherwise waits a little for it.
    if (game::ThemeWindow *t = w.themeWindow()) {
        const QString name = t->objectName();
        for (const char *target : { "Picture1", "Picture2" })
            if (visible(name, QString::fromLatin1(target)) && chance(m_diligence))
                return Action { chance(0.2) ? Kind::DoubleClick : Kind::Click, theme, QString::fromLatin1(target), 0 };
        // Waiting at most one tick of the fastest game timer sees every
        // appearance of the target.
        int tick = 0;
        // Timer6 does not count toward the wait. A running timer's interval sets the wait, so that
        // the shortest one wins.
        for (platform::Timer *timer : t->findChildren<platform::Timer *>())
            if (timer->isRunning() && timer->objectName() != QLatin1String("Timer6"))
                tick = tick ? std::min(tick, timer->interval()) : timer->interval();
        if (tick && chance(m_diligence * 0.8))
            return Action { Kind::Advance, {}, {}, pick(1, tick) };
    }

    // These three are always added, so the candidate list is never empty.
    add(10, Kind::Advance, {}, {}, advanceSpan());
    add(1, Kind::SpanNext, {}, {}, messageSpan());
    add(0.3, Kind::SpanDefault, {}, {}, messageSpan());

    for (const QString &name : shell::Windows::existing()) {
        ui::FormWindow *win = shell::Windows::find(name);
        if (!win || !win->isVisible())
            continue;
        if (name == splash) {
            // Image5 weighs 8 while it is clickable, otherwise 0.3.
            add(visible(name, QStringLiteral("Image5")) ? 8 : 0.3, Kind::Click, name, QStringLiteral("Image5"));
            add(0.2, Kind::Click, name, QStringLiteral("Image1"));
            add(0.1, Kind::CloseBox, name);
        } else if (name == menu) {
            for (int i = 1; i <= 5; ++i)
                add(1.5, Kind::Click, name, QStringLiteral("Image%1").arg(i));
            for (const QString &t : themeNames())
                add(1, Kind::Choose, name, t + QStringLiteral("level"));
            add(0.4, Kind::Choose, name, QStringLiteral("Regeln"));
            add(0.4, Kind::Choose, name, QStringLiteral("Infos"));
            add(0.15, Kind::Choose, name, QStringLiteral("Ende"));
            add(0.15, Kind::Click, name, QStringLiteral("Command1"));
            add(0.2, Kind::Click, name, QStringLiteral("Label1"));
            add(0.15, Kind::CloseBox, name);
        } else if (auto *t = qobject_cast<game::ThemeWindow *>(win)) {
            // While the mode chooser shows, its two labels become likely; otherwise they are rare
            // misses.
            const bool chooser = !w.widget(name, QStringLiteral("Frame2"))->isHidden();
            const bool panel = !w.widget(name, QStringLiteral("Frame3"))->isHidden();
            add(chooser ? 6 : 0.2, Kind::Click, theme, QStringLiteral("klickenLabel"));
            add(chooser ? 6 : 0.2, Kind::Click, theme, QStringLiteral("Label4"));
            add(0.2, Kind::Click, theme, QStringLiteral("Label5"));
            for (const char *start : { "Command1", "Command3" })
                add(visible(name, QString::fromLatin1(start)) ? 3 : 0.2, Kind::Click, theme,
                    QString::fromLatin1(start));
            add(0.4, Kind::Click, theme, QStringLiteral("Command2"));
            // A visible target weighs 4, and a hold of 1 to 1000 ms before release is offered next
            // to it.
            for (const char *target : { "Picture1", "Picture2" }) {
                const bool shows = visible(name, QString::fromLatin1(target));
                add(shows ? 4 : 0.2, Kind::Click, theme, QString::fromLatin1(target));
                if (shows)
                    add(1.5, Kind::PressRelease, theme, QString::fromLatin1(target), pick(1, 1000));
            }
            add(0.5, Kind::HiddenHit, theme);
            // Clicks that miss every target; they must never count as hits.
            for (const char *miss : { "hitMarker", "Image1", "Label2", "Label3", "Frame1", "Text2" })
                add(0.15, Kind::Click, theme, QString::fromLatin1(miss));
            // Command4 to Command9 are likely only while Frame3 shows.
            for (int i = 4; i <= 8; ++i)
                add(panel ? 1 : 0.05, Kind::Click, theme, QStringLiteral("Command%1").arg(i));
            add(panel ? 2 : 0.05, Kind::Click, theme, QStringLiteral("Command9"));
            add(1, Kind::Choose, theme, QStringLiteral("Neu"));
            for (const char *d : { "Leicht", "Mittel", "Schwer", "Unmöglich" })
                add(0.5, Kind::Choose, theme, QString::fromUtf8(d));
            add(0.7, Kind::Choose, theme, QStringLiteral("Klicken"));
            add(0.7, Kind::Choose, theme, QStringLiteral("Fangen"));
            add(0.6, Kind::Choose, theme, QStringLiteral("Konfiguration"));
            add(0.3, Kind::Choose, theme, QStringLiteral("Regeln"));
            add(0.3, Kind::Choose, theme, QStringLiteral("Infos"));
            add(0.12, Kind::Choose, theme, QStringLiteral("Ende"));
            add(0.25, Kind::CloseBox, theme);
            Q_UNUSED(t);
        } else if (name == rules) {
            add(1, Kind::Click, name, QStringLiteral("Command1"));
            add(0.5, Kind::CloseBox, name);
        } else if (name == info) {
            add(1, Kind::Click, name, QStringLiteral("cmdOK"));
            add(0.4, Kind::Key, name, QStringLiteral("Enter"));
            add(0.4, Kind::Key, name, QStringLiteral("Esc"));
            add(0.5, Kind::CloseBox, name);
        } else if (name == credits) {
            add(0.3, Kind::Click, name, QStringLiteral("Image1"));
            add(0.2, Kind::CloseBox, name);
        }
    }

    // A screen reader may press any control or menu item of any window, also
    // hidden, disabled or behind an open message box.
    const QStringList windows = shell::Windows::existing();
    if (!windows.isEmpty()) {
        // One window drawn evenly, then one of its named widgets or menu items, excluding names
        // that start with "qt_".
        const QString name = windows.at(pick(0, static_cast<int>(windows.size()) - 1));
        QStringList controls;
        for (QObject *o : shell::Windows::find(name)->findChildren<QObject *>())
            if ((qobject_cast<QWidget *>(o) || qobject_cast<QAction *>(o)) && !o->objectName().isEmpty()
                && !o->objectName().startsWith(QLatin1String("qt_")))
                controls << o->objectName();
        if (!controls.isEmpty()) {
            // Theme windows are named by their role, so a replay reaches whichever theme is open.
            const QString role = qobject_cast<game::ThemeWindow *>(shell::Windows::find(name)) ? theme : name;
            add(1, Kind::Press, role, controls.at(pick(0, static_cast<int>(controls.size()) - 1)));
            add(1, Kind::PressInBox, role, controls.at(pick(0, static_cast<int>(controls.size()) - 1)));
        }
    }

    // Draws in proportion to weight. For example, with weights 10, 1 and 0.3 (total 11.3) and u =
    // 10.5, the first weight leaves 0.5 and the second leaves -0.5, so the second action is
    // chosen.
    double total = 0;
    for (const Candidate &candidate : candidates)
        total += candidate.weight;
    double u = uniform() * total;
    for (const Candidate &candidate : candidates) {
        u -= candidate.weight;
        if (u < 0)
            return candidate.action;
    }
    // Reached only if rounding keeps u from ever dropping below zero.
    return candidates.back().action;
}

// ---------------------------------------------------------------------------

std::uint64_t drawSeedFor(std::uint64_t seed, std::uint64_t index)
{
    // Each pair of seed and index gets its own draw seed. One sequence can therefore be rerun
    // alone, without running the ones before it. The odd multiplier keeps different indices apart.
    return mix(mix(seed) ^ (index * 2 + 1));
}

std::optional<QString> replay(
    const std::vector<Action> &actions, std::uint64_t drawSeed, const std::function<void(Session &)> &prepare)
{
    // A fresh Session with the same draw seed rebuilds the same start state and the same random
    // draws.
    Session s(drawSeed);
    if (prepare)
        prepare(s);
    // The start state is checked too, before any action.
    if (auto broken = s.check())
        return broken;
    for (const Action &a : actions) {
        // Actions after the end of the process are ignored, as they were when the sequence was
        // first run.
        if (s.ended())
            break;
        s.apply(a);
        if (auto broken = s.check())
            return broken;
    }
    return std::nullopt;
}

namespace {

// The rule's name, without the detail after the colon.
QString ruleOf(const QString &broken)
{
    // For example, "at most one theme window: A, B" gives "at most one theme window". Shrinking
    // compares only this part, because the detail changes as actions are removed.
    return broken.section(QLatin1Char(':'), 0, 0);
}

} // namespace

std::vector<Action> shrink(std::vector<Action> actions, std::uint64_t drawSeed, const QString &rule,
    const std::function<void(Session &)> &prepare)
{
    // Each replay costs one unit from a budget of 3000. Once it is used up, fails returns false,
    // and shrinking keeps the shortest list found so far.
    int budget = 3000;
    auto fails = [&](const std::vector<Action> &candidate) {
        if (budget-- <= 0)
            return false;
        const auto broken = replay(candidate, drawSeed, prepare);
        // A candidate counts only if it breaks the same rule, so shrinking cannot drift to a
        // different failure.
        return broken && ruleOf(*broken) == ruleOf(rule);
    };

    // Delta debugging: drop ever smaller chunks while the rule stays broken.
    std::size_t parts = 2;
    while (actions.size() >= 2 && budget > 0) {
        // For example, 10 actions in 2 parts give chunks of 5, and the first candidate drops
        // actions 0 to 4.
        const std::size_t chunk = (actions.size() + parts - 1) / parts;
        bool reduced = false;
        for (std::size_t start = 0; start < actions.size(); start += chunk) {
            std::vector<Action> candidate(actions.begin(), actions.begin() + start);
            candidate.insert(candidate.end(), actions.begin() + std::min(actions.size(), start + chunk), actions.end());
            if (fails(candidate)) {
                actions = std::move(candidate);
                // After a success the list is split more coarsely again, but never into fewer than
                // 2 parts.
                parts = std::max<std::size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            // Every single action has been tried alone without success, so no smaller list is
            // reachable this way.
            if (parts >= actions.size())
                break;
            parts = std::min(actions.size(), parts * 2);
        }
    }
    // Then shorter spans of time.
    for (std::size_t i = 0; i < actions.size() && budget > 0; ++i) {
        while (actions[i].ms > 1 && budget > 0) {
            std::vector<Action> candidate = actions;
            // For example, 1000 ms is tried as 500, then 250, and so on, while the rule stays
            // broken. Actions with ms 0 or 1 are left as they are.
            candidate[i].ms /= 2;
            if (!fails(candidate))
                break;
            actions = std::move(candidate);
        }
    }
    return actions;
}

std::optional<Failure> runSequence(
    std::uint64_t seed, std::uint64_t index, int maxSteps, Stats &stats, const std::function<void(Session &)> &prepare)
{
    const std::uint64_t drawSeed = drawSeedFor(seed, index);
    // The generator's seed is mixed away from the draw seed, so the action choices and the
    // platform's draws use different number streams.
    Generator gen(mix(drawSeed ^ 0x5EEDull));
    // Most sequences are short; some run long enough to win a game.
    std::mt19937_64 lengths(drawSeed);
    // 50% of sequences run 1 to 40 steps, 35% run 40 to 149, and 15% run 150 to 399, always capped
    // at maxSteps.
    const double u = static_cast<double>(lengths() >> 11) * 0x1.0p-53;
    const int length = u < 0.5 ? 1 + static_cast<int>(lengths() % 40)
        : u < 0.85             ? 40 + static_cast<int>(lengths() % 110)
                               : 150 + static_cast<int>(lengths() % 250);
    const int steps = std::min(length, maxSteps);

    std::vector<Action> actions;
    std::optional<QString> broken;
    {
        // Scoped, so this World is destroyed and the platform cleared before shrink's replays
        // build their own.
        Session s(drawSeed);
        if (prepare)
            prepare(s);
        broken = s.check();
        for (int i = 0; i < steps && !broken && !s.ended(); ++i) {
            actions.push_back(gen.next(s));
            s.apply(actions.back());
            broken = s.check();
        }
        Stats mine = s.stats();
        mine.sequences = 1;
        // A failing sequence's stats are counted as well.
        stats.add(mine);
    }
    if (!broken)
        return std::nullopt;
    Failure f;
    f.originalLength = static_cast<int>(actions.size());
    f.actions = shrink(actions, drawSeed, *broken, prepare);
    // The shortened list is replayed for the exact broken rule text. The original text is kept if
    // the replay reports nothing.
    f.rule = replay(f.actions, drawSeed, prepare).value_or(*broken);
    return f;
}

RunResult run(std::uint64_t seed, std::uint64_t first, std::uint64_t count, int maxSteps,
    const std::function<void(const Stats &)> &progress)
{
    RunResult result;
    // Sequences first to first + count - 1, stopping at the first failure. progress runs only
    // after passing sequences.
    for (std::uint64_t i = first; i < first + count; ++i) {
        if (auto f = runSequence(seed, i, maxSteps, result.stats)) {
            result.failure = std::move(f);
            result.failedSequence = i;
            break;
        }
        if (progress)
            progress(result.stats);
    }
    return result;
}

QString report(std::uint64_t seed, std::uint64_t index, const Failure &f)
{
    QString out = QStringLiteral("Rule broken: %1\nseed %2, sequence %3 (replay: wuppdix_fuzz --seed %2 --only %3)\n"
                                 "shortest sequence found, %4 of the %5 actions:\n")
                      .arg(f.rule)
                      .arg(seed)
                      .arg(index)
                      .arg(f.actions.size())
                      .arg(f.originalLength);
    int n = 0;
    // Numbered from 1, one line per action.
    for (const Action &a : f.actions)
        out += QStringLiteral("  %1. %2\n").arg(++n).arg(describe(a));
    return out;
}

namespace {

QtMessageHandler previousHandler = nullptr;

void dropOffscreenNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Messages starting with this text are dropped. All others go to the handler that was
    // installed before. If there was none, they are dropped as well.
    if (message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void quietOffscreenNotes()
{
    QtMessageHandler previous = qInstallMessageHandler(dropOffscreenNotes);
    // Calling this twice keeps the earlier handler, so the filter never becomes its own previous
    // handler and calls itself forever.
    if (previous != dropOffscreenNotes)
        previousHandler = previous;
}

} // namespace fuzz
