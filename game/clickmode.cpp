// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The mode "Klicken": the target jumps to a random place on every second tick
// of the level's timer, ten times a level; at count 22 the level ends and is
// lost if the hits fall short.
#include "game/themewindow.h"

#include "platform/platform.h"

#include <QAction>
#include <cmath>

using namespace ui;

QLineEdit *ThemeWindow::levelCounter(int level) const
{
    QLineEdit *const counters[] = {m_text1, m_text3, m_text4, m_text5};
    return counters[level - 1];
}

// Start: level 1 begins; the target shows on the timer's second tick.
void ThemeWindow::command1Click()
{
    levelTimer(1)->setEnabled(true);
    m_label2->setText(QStringLiteral("Level 1"));
    m_command1->setEnabled(false);
    m_modus->setEnabled(false);
    m_schwierigkeit->setEnabled(false);
}

// Two draws after the tick's reseed, Top first, anywhere over the playfield.
void ThemeWindow::placeTarget()
{
    setTop(m_picture1, 1560 + static_cast<int>(std::floor(4920 * platform().draw())));
    setLeft(m_picture1, 120 + static_cast<int>(std::floor(6120 * platform().draw())));
}

// One tick of a level: every step reads the level's counter anew.
void ThemeWindow::levelTick(int level)
{
    QLineEdit *counter = levelCounter(level);
    raiseCounter(counter);
    platform().reseed();
    if (counter->text() == QLatin1String("2")) {
        placeTarget();
        m_picture1->show();
    }
    for (const char *count : {"4", "6", "8", "10", "12", "14", "16", "18", "20"}) {
        if (counter->text() == QLatin1String(count)) {
            m_picture1->hide();
            placeTarget();
            m_picture1->show();
        }
    }
    if (counter->text() == QLatin1String("22")) {
        m_picture1->hide();
        if (m_text2->text().toLongLong() < 10 * level)
            platform().message(this, m_spec.lossMessage);
        levelTimer(level)->setEnabled(false);
    }
}

// A hit: counted only on a visible target, then marked and hidden until
// its next jump.
void ThemeWindow::picture1Click()
{
    m_hitMarker->hide();
    if (!m_picture1->isHidden())
        raiseCounter(m_text2);
    setLeft(m_hitMarker, left(m_picture1));
    setTop(m_hitMarker, top(m_picture1));
    m_hitMarker->show();
    m_picture1->hide();
    if (m_text2->text() == QLatin1String("40")) {
        m_hitMarker->hide();
        m_picture1->hide();
        m_picture2->hide();
    }
}
