// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The hit counter drives the game: 10, 20 and 30 hits pass to the next
// level, 40 hits win, in both modes.
#include "game/themewindow.h"

#include "platform/platform.h"
#include "ui/controls.h"

#include <QAction>

using namespace ui;

namespace {

struct Milestone
{
    int count;
    const char *message;
    int nextLevel;
    const char *caption;
};

const Milestone milestones[] = {
    { 10, "Super du hast die 1. Level geschafft nun zu Level 2", 2, "Level 2" },
    { 20, "Super du hast die 2. Level geschafft nun zu Level 3", 3, "Level 3" },
    { 30, "Super du hast die 3. Level geschafft nun zur letzten Level", 4, "Level 4" },
};

} // namespace

void ThemeWindow::text2Change()
{
    // Every step reads the counter anew: the message boxes below let timers
    // tick nested inside this handler.
    for (const Milestone &m : milestones) {
        if (counterReads(m_hitCounter, m.count))
            m_catch.slide->setEnabled(false);
        if (counterReads(m_hitCounter, m.count) && !message(QString::fromUtf8(m.message)))
            return; // the window was closed meanwhile
        if (counterReads(m_hitCounter, m.count) && m_menu.klicken->isChecked())
            m_click.levelTimer(m.nextLevel)->setEnabled(true);
        if (counterReads(m_hitCounter, m.count))
            m_status->setText(QString::fromUtf8(m.caption));
        if (counterReads(m_hitCounter, m.count) && m_menu.fangen->isChecked())
            m_catch.slide->setEnabled(true);
    }

    if (counterReads(m_hitCounter, 40))
        m_catch.slide->setEnabled(false);
    if (counterReads(m_hitCounter, 40) && !message(QStringLiteral("Du bist der Champ du hast alle Level Geschafft")))
        return;
    if (counterReads(m_hitCounter, 40)) {
        for (ImageControl *w : std::as_const(m_winPictures))
            w->show();
        if (m_winCaption)
            m_winCaption->show();
        m_background->hide();
        m_hitMarker->hide();
        m_clickTarget->hide();
        m_catchTarget->hide();
    }
    if (counterReads(m_hitCounter, 40))
        m_status->setText(QStringLiteral("Winner"));
}
