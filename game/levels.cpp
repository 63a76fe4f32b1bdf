// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The hit counter drives the game: 10, 20 and 30 hits pass to the next
// level, 40 hits win, in both modes. The steps of a hit that both modes
// share are here too.
#include "game/themewindow.h"

#include "game/levels.h"
#include "platform/platform.h"
#include "ui/controls.h"

#include <QAction>
#include <iterator>

namespace game {

using namespace ui;

namespace {

// The passage from each level but the last to the next one.
struct Milestone
{
    int level; // the level passed
    const char *message;
    const char *caption; // of the next level
};

const Milestone milestones[] = {
    { 1, "Super du hast die 1. Level geschafft nun zu Level 2", "Level 2" },
    { 2, "Super du hast die 2. Level geschafft nun zu Level 3", "Level 3" },
    { 3, "Super du hast die 3. Level geschafft nun zur letzten Level", "Level 4" },
};
static_assert(std::size(milestones) == levelCount - 1);

} // namespace

// A hit was counted (see countHitAndRunLevelRules()), or a new game set the
// counter back to "0". Each step asks the counter again rather than trusting
// what the step before it read: a message box below runs the timers nested
// inside this handler (a level's tick, a slide step, each of which may open
// a box of its own), so a step acts on the window as it is when the step
// runs, not as it was when the handler began. Keep the repeated checks.
void ThemeWindow::runLevelRules()
{
    for (const Milestone &m : milestones) {
        const int count = hitsToPass(m.level);
        if (counterReads(m_hitCounter, count))
            m_catch.slide->setEnabled(false);
        if (counterReads(m_hitCounter, count) && !message(QString::fromUtf8(m.message)))
            return; // the window was closed meanwhile
        if (counterReads(m_hitCounter, count) && m_menu.klicken->isChecked())
            m_click.levelTimer(m.level + 1)->setEnabled(true);
        if (counterReads(m_hitCounter, count))
            m_status->setText(QString::fromUtf8(m.caption));
        if (counterReads(m_hitCounter, count) && m_menu.fangen->isChecked())
            m_catch.slide->setEnabled(true);
    }

    if (counterReads(m_hitCounter, winningHits))
        m_catch.slide->setEnabled(false);
    if (counterReads(m_hitCounter, winningHits)
        && !message(QStringLiteral("Du bist der Champ du hast alle Level Geschafft")))
        return;
    if (counterReads(m_hitCounter, winningHits)) {
        for (ImageControl *w : std::as_const(m_winPictures))
            w->show();
        if (m_winCaption)
            m_winCaption->show();
        m_background->hide();
        hideTargetsAndMarker();
    }
    if (counterReads(m_hitCounter, winningHits))
        m_status->setText(QStringLiteral("Winner"));
}

bool ThemeWindow::countHitAndRunLevelRules()
{
    raiseCounter(m_hitCounter); // runs runLevelRules() before it returns
    return !isDisposed();
}

// A hit in either mode leaves the hit marker where the target stands, its
// top-left corner on the target's.
void ThemeWindow::markHit(const QWidget *target)
{
    setLeft(m_hitMarker, twipsLeft(target));
    setTop(m_hitMarker, twipsTop(target));
    m_hitMarker->show();
}

// The end of a game at the winning count, here and as the last step of a hit
// in either mode: the hit marker and both targets leave the playfield.
void ThemeWindow::hideTargetsAndMarker()
{
    m_hitMarker->hide();
    m_clickTarget->hide();
    m_catchTarget->hide();
}

} // namespace game
