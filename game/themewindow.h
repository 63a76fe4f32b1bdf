// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The window that plays one game in any of the five themes. It builds its
// controls once from its ThemeSpec; each behaviour (click mode, levels,
// catch mode, speed panel, game menus) lives in a source file of its own and
// only reads and writes these controls: counters are decimal text, flags are
// visibility, enabled state, check marks and timer intervals.
#pragma once

#include "game/difficulties.h"
#include "game/levels.h"
#include "game/themespec.h"
#include "ui/formwindow.h"

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Timer;
} // namespace platform

namespace ui {
class FrameBox;
class ImageControl;
class PictureBox;
} // namespace ui

namespace game {

// The two modes of a game: "Klicken" and "Fangen".
enum class GameMode { Click, Catch };

class ThemeWindow : public ui::FormWindow
{
    Q_OBJECT
public:
    explicit ThemeWindow(const ThemeSpec &themeSpec);

    const ThemeSpec &themeSpec() const { return m_spec; }

    // What the player can do, one handler each, named for what it does;
    // connectHandlers() ties each to its control (by the control's design
    // name, given beside it here). Tests and the fuzzer may call them
    // directly, for instance to deliver a click to a target that has just
    // been hidden.
    //
    // The mode chooser (Frame2), at the start of a game.
    void chooseClickMode(); // the "Klicken" label, named by the theme
    void chooseCatchMode(); // Label4 "Fangen"
    // The mode "Klicken".
    void startClickMode(); // Command1 "&Start"
    void stepLevel(int level); // Timer1 .. Timer4: the target jumps, the level ends
    void hitClickTarget(); // Picture1
    // The mode "Fangen".
    void startCatchMode(); // Command3 "&Start"
    void slideCatchTarget(); // Timer5: one step of the slide
    void hitCatchTarget(); // Picture2
    // The level rules, run whenever the hit counter Text2 changes (see
    // countHitAndRunLevelRules()): the next level at 10, 20 and 30 hits, the
    // win at 40.
    void runLevelRules();
    // The speed panel (Frame3).
    void openSpeedPanel(); // menu item Konfiguration
    void chooseSpeed(int number); // Command4 .. Command8 "Nr 1" .. "Nr 5"
    void stepPreview(); // Timer6: one step of the preview
    void closeSpeedPanel(); // Command9 "&OK"
    // The menus and the back button.
    void switchToClickMode(); // menu item Klicken (Modus)
    void switchToCatchMode(); // menu item Fangen (Modus)
    void chooseDifficulty(Difficulty d); // the items of Schwierigkeit
    void newGame(); // menu item Neu
    void backToMainMenu(); // Command2 "&Zurück", and the close box
    void showCredits(); // menu item Ende
    void showRules(); // menu item Regeln
    void showInfo(); // menu item Infos (named by the theme)

protected:
    void frameClosed() override;

private:
    void buildMenus();
    void buildControls();
    void buildSpeedPanel();
    void connectHandlers();
    void load();

    // The one way a hit is counted, in both modes: raises the hit counter,
    // which runs the level rules (runLevelRules()) at once, inside this
    // call. They may open a message box; while it is open, timers tick
    // nested, and the window may be closed. False: the window went away
    // meanwhile, and the caller stops at once.
    [[nodiscard]] bool countHitAndRunLevelRules();
    void placeClickTarget();
    void markHit(const QWidget *target);
    void hideTargetsAndMarker();
    void setMode(GameMode mode);
    void setMenusEnabled(bool on);

    const ThemeSpec &m_spec;

    // Title, status and hit counter.
    QLabel *m_title = nullptr; // Label3
    QLabel *m_status = nullptr; // Label2: the objective, the level or "Winner"
    ui::FrameBox *m_counterFrame = nullptr; // Frame1
    QLineEdit *m_hitCounter = nullptr; // Text2

    // The playfield and what shows on it.
    ui::ImageControl *m_background = nullptr; // Image1
    ui::PictureBox *m_clickTarget = nullptr; // Picture1
    ui::PictureBox *m_catchTarget = nullptr; // Picture2
    ui::ImageControl *m_hitMarker = nullptr; // named by the theme
    QList<ui::ImageControl *> m_winPictures;
    QLabel *m_winCaption = nullptr; // Label1; none in themes without one

    QPushButton *m_backButton = nullptr; // Command2

    // The mode chooser.
    struct Chooser
    {
        ui::FrameBox *frame = nullptr; // Frame2
        QLabel *klicken = nullptr; // named by the theme
        QLabel *fangen = nullptr; // Label4
    } m_chooser;

    // The mode "Klicken": four levels, each with its tick counter and timer.
    struct ClickMode
    {
        QPushButton *start = nullptr; // Command1
        std::array<QLineEdit *, levelCount> tickCounters {}; // Text1, Text3, Text4, Text5
        std::array<platform::Timer *, levelCount> levelTimers {}; // Timer1 .. Timer4
        QLineEdit *tickCounter(int level) const { return tickCounters[level - 1]; }
        platform::Timer *levelTimer(int level) const { return levelTimers[level - 1]; }
    } m_click;

    // The mode "Fangen": the slide.
    struct CatchMode
    {
        QPushButton *start = nullptr; // Command3
        platform::Timer *slide = nullptr; // Timer5
    } m_catch;

    // The speed panel.
    struct SpeedPanel
    {
        ui::FrameBox *frame = nullptr; // Frame3
        QLabel *speed = nullptr; // Label8
        ui::ImageControl *preview = nullptr; // named by the theme
        std::array<QPushButton *, speedButtonCount> buttons {}; // Command4 .. Command8: "Nr 1" .. "Nr 5"
        QPushButton *ok = nullptr; // Command9
        platform::Timer *previewTimer = nullptr; // Timer6
    } m_panel;

    // The menu items.
    struct Menus
    {
        QAction *neu = nullptr;
        QAction *regeln = nullptr;
        QAction *infos = nullptr;
        QAction *ende = nullptr;
        QAction *schwierigkeit = nullptr;
        std::array<QAction *, difficultyTable.size()> difficulties {}; // in the table's order
        QAction *modus = nullptr;
        QAction *klicken = nullptr;
        QAction *fangen = nullptr;
        QAction *konfiguration = nullptr;
    } m_menu;
};

} // namespace game
