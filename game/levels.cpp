// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The hit counter drives the game: 10, 20 and 30 hits pass to the next
// level, 40 hits win, in both modes.
#include "game/themewindow.h"

#include "platform/platform.h"

#include <QAction>

namespace {

struct Milestone
{
    const char *count;
    const char *message;
    int nextLevel;
    const char *caption;
};

const Milestone milestones[] = {
    {"10", "Super du hast die 1. Level geschafft nun zu Level 2", 2, "Level 2"},
    {"20", "Super du hast die 2. Level geschafft nun zu Level 3", 3, "Level 3"},
    {"30", "Super du hast die 3. Level geschafft nun zur letzten Level", 4, "Level 4"},
};

} // namespace

void ThemeWindow::text2Change()
{
    // Every step reads the counter anew: the message boxes below let timers
    // tick nested inside this handler.
    auto reads = [this](const char *count) { return m_text2->text() == QLatin1String(count); };
    for (const Milestone &m : milestones) {
        if (reads(m.count))
            m_timer5->setEnabled(false);
        if (reads(m.count))
            platform().message(this, QString::fromUtf8(m.message));
        if (reads(m.count) && m_klicken->isChecked())
            levelTimer(m.nextLevel)->setEnabled(true);
        if (reads(m.count))
            m_label2->setText(QString::fromUtf8(m.caption));
        if (reads(m.count) && m_fangen->isChecked())
            m_timer5->setEnabled(true);
    }

    if (reads("40"))
        m_timer5->setEnabled(false);
    if (reads("40"))
        platform().message(this, QStringLiteral("Du bist der Champ du hast alle Level Geschafft"));
    if (reads("40")) {
        for (ui::ImageControl *w : std::as_const(m_winPictures))
            w->show();
        if (m_winLabel)
            m_winLabel->show();
        m_image1->hide();
        m_hitMarker->hide();
        m_picture1->hide();
        m_picture2->hide();
    }
    if (reads("40"))
        m_label2->setText(QStringLiteral("Winner"));
}
