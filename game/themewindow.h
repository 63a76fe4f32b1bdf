// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The window that plays one game in any of the five themes. It builds its
// controls once from its ThemeSpec; each behaviour (click mode, levels,
// catch mode, speed panel, game menus) lives in a source file of its own and
// only reads and writes these controls: counters are decimal text, flags are
// visibility, enabled state, check marks and timer intervals.
#pragma once

#include "game/themespec.h"
#include "shell/controls.h"

#include <array>

class QAction;
class QMenu;
class Timer;

class ThemeWindow : public ui::FormWindow
{
    Q_OBJECT
public:
    enum class Difficulty { Leicht, Mittel, Schwer, Unmoeglich };

    explicit ThemeWindow(const ThemeSpec &themeSpec);

    const ThemeSpec &themeSpec() const { return m_spec; }

    // The window's event handlers, named after their control and event. The
    // controls call them; tests and the fuzzer may call them directly, for
    // instance to deliver a click to a target that has just been hidden.
    void klickenLabelClick(); // mode chooser: "Klicken"
    void label4Click();       // mode chooser: "Fangen"
    void command1Click();     // Start of the mode "Klicken"
    void levelTick(int level); // Timer1 .. Timer4
    void picture1Click();     // hit in the mode "Klicken"
    void text2Change();       // the hit counter drives the levels
    void command3Click();     // Start of the mode "Fangen"
    void timer5Tick();        // one slide step
    void picture2Click();     // hit in the mode "Fangen"
    void konfigurationClick(); // opens the speed panel
    void speedButtonClick(int number); // "Nr 1" .. "Nr 5"
    void timer6Tick();        // one preview step
    void command9Click();     // closes the speed panel
    void klickenClick();      // menu Modus
    void fangenClick();
    void difficultyClick(Difficulty d); // menu Schwierigkeit
    void neuClick();          // new game
    void command2Click();     // back to the main menu
    void endeClick();         // to the credits
    void regelnClick();
    void infosClick();

protected:
    void frameClosed() override;

private:
    void buildControls();
    void buildSpeedPanel();
    void buildMenus();
    void connectHandlers();
    void load();

    void placeTarget();
    QLineEdit *levelCounter(int level) const;
    Timer *levelTimer(int level) const { return m_timers[level - 1]; }
    void setMode(bool klicken);
    void setMenusEnabled(bool on);

    const ThemeSpec &m_spec;

    // The playfield and its targets.
    ui::ImageControl *m_image1 = nullptr;
    ui::PictureBox *m_picture1 = nullptr;
    ui::PictureBox *m_picture2 = nullptr;
    ui::ImageControl *m_hitMarker = nullptr;
    QList<ui::ImageControl *> m_winPictures;
    QLabel *m_winLabel = nullptr; // none in themes without win caption

    // Title, status, counter.
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    ui::FrameBox *m_frame1 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QLineEdit *m_text3 = nullptr;
    QLineEdit *m_text4 = nullptr;
    QLineEdit *m_text5 = nullptr;

    // Buttons.
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command3 = nullptr;

    // The mode chooser.
    ui::FrameBox *m_frame2 = nullptr;
    QLabel *m_klickenLabel = nullptr;
    QLabel *m_label4 = nullptr;

    // The speed panel.
    ui::FrameBox *m_frame3 = nullptr;
    QLabel *m_label8 = nullptr;
    ui::ImageControl *m_preview = nullptr;
    std::array<QPushButton *, 5> m_speedButtons{};
    QPushButton *m_command9 = nullptr;

    // Timer1 .. Timer6.
    std::array<Timer *, 6> m_timers{};
    Timer *m_timer5 = nullptr;
    Timer *m_timer6 = nullptr;

    // Menu items.
    QAction *m_neu = nullptr;
    QAction *m_regeln = nullptr;
    QAction *m_infos = nullptr;
    QAction *m_ende = nullptr;
    QAction *m_schwierigkeit = nullptr;
    QAction *m_modus = nullptr;
    QAction *m_konfiguration = nullptr;
    std::array<QAction *, 4> m_difficulties{}; // Leicht, Mittel, Schwer, Unmöglich
    QAction *m_klicken = nullptr;
    QAction *m_fangen = nullptr;
};
