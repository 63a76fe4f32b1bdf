// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The mode "Fangen": the target slides to the right, 60 twips a tick, and
// jumps to one of ten places at each hit; reaching the loss line loses.
#include "game/themewindow.h"

#include "game/levels.h"
#include "platform/platform.h"
#include "ui/controls.h"

#include <QAction>
#include <cmath>
#include <cstddef>

namespace game {

using namespace ui;

namespace {

constexpr int startLeft = playfield.left;
constexpr int lossLine = 6360;

} // namespace

// Start: the slide begins from the left edge at the target's current Top.
void ThemeWindow::startCatchMode()
{
    m_catch.slide->setEnabled(true);
    m_status->setText(QStringLiteral("Level 1"));
    m_catch.start->setEnabled(false);
    setLeft(m_catchTarget, startLeft);
    m_menu.modus->setEnabled(false);
    m_menu.schwierigkeit->setEnabled(false);
}

// One slide step.
void ThemeWindow::slideCatchTarget()
{
    m_catchTarget->show();
    setLeft(m_catchTarget, twipsLeft(m_catchTarget) + slideStep);
    if (m_spec.slideStopsAtForty && counterValue(m_hitCounter) == winningHits)
        m_catch.slide->setEnabled(false);
    if (twipsLeft(m_catchTarget) >= lossLine) {
        m_catch.slide->setEnabled(false);
        if (!message(m_spec.lossMessage))
            return; // the window was closed meanwhile
        m_catchTarget->hide();
    }
}

// A hit: counted, marked where the target was, and the target jumps.
void ThemeWindow::hitCatchTarget()
{
    m_hitMarker->hide();
    if (!countHitAndRunLevelRules())
        return; // the window was closed under a message of the level rules
    m_catchTarget->hide();
    markHit(m_catchTarget);
    platform::current().reseed();
    // Each of the ten places is equally likely.
    const auto row = static_cast<std::size_t>(std::floor(m_spec.jumpPositions.size() * platform::current().draw()));
    const JumpPosition &jump = m_spec.jumpPositions[row];
    setTop(m_catchTarget, jump.top);
    setLeft(m_catchTarget, jump.left);
    m_catchTarget->show();
    if (counterReads(m_hitCounter, winningHits))
        hideTargetsAndMarker();
}

} // namespace game
