// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The mode "Klicken": the target jumps to a random place on every second tick
// of the level's timer, ten times a level; then the level ends, and is lost
// if the hits fall short.
#include "game/themewindow.h"

#include "game/levels.h"
#include "platform/platform.h"
#include "ui/controls.h"

#include <QAction>
#include <cmath>

namespace game {

using namespace ui;

namespace {

// The counts of a level's tick counter at which something happens: the
// target's first jump onto the playfield comes at 2, it jumps on at every
// second count up to the last jump at 20, and at 22 the level ends.
constexpr int firstJump = 2;
constexpr int ticksPerJump = 2;
constexpr int lastJump = 20;
constexpr int levelEnds = 22;

// Each jump is one appearance, and each appearance gives at most one hit:
// a level is passed only if every one of them is hit.
static_assert((lastJump - firstJump) / ticksPerJump + 1 == hitsPerLevel);

} // namespace

// Start: level 1 begins; the target shows on the timer's second tick (see
// firstJump).
void ThemeWindow::startClickMode()
{
    m_click.levelTimer(1)->setEnabled(true);
    m_status->setText(QStringLiteral("Level 1"));
    m_click.start->setEnabled(false);
    m_menu.modus->setEnabled(false);
    m_menu.schwierigkeit->setEnabled(false);
}

// Two draws after the tick's reseed, Top first, anywhere over the playfield.
void ThemeWindow::placeClickTarget()
{
    setTop(m_clickTarget, playfield.top + static_cast<int>(std::floor(placementHeight * platform::current().draw())));
    setLeft(m_clickTarget, playfield.left + static_cast<int>(std::floor(placementWidth * platform::current().draw())));
}

// One tick of a level: every step reads the level's counter anew.
void ThemeWindow::stepLevel(int level)
{
    QLineEdit *counter = m_click.tickCounter(level);
    raiseCounter(counter);
    platform::current().reseed();
    if (counterReads(counter, firstJump)) {
        placeClickTarget();
        m_clickTarget->show();
    }
    for (int count = firstJump + ticksPerJump; count <= lastJump; count += ticksPerJump) {
        if (counterReads(counter, count)) {
            m_clickTarget->hide();
            placeClickTarget();
            m_clickTarget->show();
        }
    }
    if (counterReads(counter, levelEnds)) {
        m_clickTarget->hide();
        if (counterValue(m_hitCounter) < hitsToPass(level) && !message(m_spec.lossMessage))
            return; // the window was closed meanwhile
        m_click.levelTimer(level)->setEnabled(false);
    }
}

// A hit: counted only on a visible target, then marked and hidden until
// its next jump.
void ThemeWindow::hitClickTarget()
{
    m_hitMarker->hide();
    if (!m_clickTarget->isHidden() && !countHitAndRunLevelRules())
        return; // the window was closed under a message of the level rules
    markHit(m_clickTarget);
    m_clickTarget->hide();
    if (counterReads(m_hitCounter, winningHits))
        hideTargetsAndMarker();
}

} // namespace game
