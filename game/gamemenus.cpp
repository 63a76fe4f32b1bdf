// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The menus around a game: the mode, the difficulty and a new game.
#include "game/themewindow.h"

#include "platform/platform.h"

#include <QAction>

using namespace ui;

void ThemeWindow::setMode(bool klicken)
{
    m_klicken->setChecked(klicken);
    m_fangen->setChecked(!klicken);
    QPushButton *mine = klicken ? m_command1 : m_command3;
    QPushButton *other = klicken ? m_command3 : m_command1;
    mine->show();
    mine->setEnabled(true);
    other->hide();
    other->setEnabled(false);
    (klicken ? m_picture2 : m_picture1)->hide();
}

void ThemeWindow::klickenClick()
{
    setMode(true);
}

void ThemeWindow::fangenClick()
{
    setMode(false);
}

void ThemeWindow::difficultyClick(Difficulty d)
{
    struct Row
    {
        int width;
        int height;
        int levelIntervals[4];
    };
    static const Row table[] = {
        {615, 615, {900, 700, 600, 500}}, // Leicht
        {495, 495, {900, 700, 600, 500}}, // Mittel
        {495, 255, {800, 600, 500, 400}}, // Schwer
        {495, 495, {300, 200, 100, 50}},  // Unmöglich
    };
    const int index = static_cast<int>(d);
    const Row &row = table[index];
    setSize(m_picture1, row.width, row.height);
    for (int level = 1; level <= 4; ++level)
        levelTimer(level)->setInterval(row.levelIntervals[level - 1]);
    for (int i = 0; i < 4; ++i)
        m_difficulties[i]->setChecked(i == index);
    setSize(m_picture2, row.width, row.height);
    if (d == Difficulty::Unmoeglich)
        m_timer5->setInterval(m_spec.impossibleCatchInterval);
}

// A new game: whatever runs stops, and the Start button of the mode is ready.
void ThemeWindow::neuClick()
{
    for (int level = 1; level <= 5; ++level)
        m_timers[level - 1]->setEnabled(false);
    for (QLineEdit *counter : {m_text1, m_text2, m_text3, m_text4, m_text5})
        counter->setText(QStringLiteral("0"));
    m_picture1->hide();
    m_picture2->hide();
    m_modus->setEnabled(true);
    m_schwierigkeit->setEnabled(true);
    if (m_klicken->isChecked())
        m_command1->setEnabled(true);
    if (m_fangen->isChecked())
        m_command3->setEnabled(true);
}
