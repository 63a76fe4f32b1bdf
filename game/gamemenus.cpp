// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The menus around a game: the mode, the difficulty and a new game.
#include "game/themewindow.h"

#include "game/difficulties.h"
#include "ui/controls.h"

#include "platform/platform.h"

#include <QAction>

namespace game {

using namespace ui;

// Checks exactly one of the two mode items and leaves the chosen mode's Start button as the only
// one visible and enabled. newGame later reads these checkmarks to decide which Start to enable
// again. Only the other mode's target is hidden here.
void ThemeWindow::setMode(GameMode mode)
{
    const bool click = mode == GameMode::Click;
    m_menu.klicken->setChecked(click);
    m_menu.fangen->setChecked(!click);
    QPushButton *mine = click ? m_click.start : m_catch.start;
    QPushButton *other = click ? m_catch.start : m_click.start;
    mine->show();
    mine->setEnabled(true);
    other->hide();
    other->setEnabled(false);
    (click ? m_catchTarget : m_clickTarget)->hide();
}

void ThemeWindow::switchToClickMode()
{
    setMode(GameMode::Click);
}

void ThemeWindow::switchToCatchMode()
{
    setMode(GameMode::Catch);
}

// The enum's value indexes difficultyTable, so the enum and the table rows must stay in the same
// order, and so must m_menu.difficulties, whose items are checked by the same index. Outside
// Unmöglich the slide keeps its current interval, for example the one the speed panel set.
void ThemeWindow::chooseDifficulty(Difficulty d)
{
    const int index = static_cast<int>(d);
    const DifficultyRow &row = difficultyTable[index];
    setSize(m_clickTarget, row.targetWidth, row.targetHeight);
    for (int level = 1; level <= levelCount; ++level)
        m_click.levelTimer(level)->setInterval(row.levelIntervals[level - 1]);
    for (int i = 0; i < std::ssize(m_menu.difficulties); ++i)
        m_menu.difficulties[i]->setChecked(i == index);
    setSize(m_catchTarget, row.targetWidth, row.targetHeight);
    if (row.setsSlideInterval)
        m_catch.slide->setInterval(m_spec.impossibleCatchInterval);
}

// A new game: whatever runs stops, and the Start button of the mode is ready.
void ThemeWindow::newGame()
{
    for (platform::Timer *timer : m_click.levelTimers)
        timer->setEnabled(false);
    m_catch.slide->setEnabled(false);
    // A hit count of "0" matches none of runLevelRules' counts (10, 20, 30, 40), so resetting it
    // moves no level on.
    for (QLineEdit *counter : { m_click.tickCounter(1), m_hitCounter, m_click.tickCounter(2), m_click.tickCounter(3),
             m_click.tickCounter(4) })
        counter->setText(QStringLiteral("0"));
    m_clickTarget->hide();
    m_catchTarget->hide();
    m_menu.modus->setEnabled(true);
    m_menu.schwierigkeit->setEnabled(true);
    if (m_menu.klicken->isChecked())
        m_click.start->setEnabled(true);
    if (m_menu.fangen->isChecked())
        m_catch.start->setEnabled(true);
}

} // namespace game
