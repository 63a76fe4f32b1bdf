// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The speed panel: five buttons set the slide interval of the mode "Fangen",
// and a preview picture runs across the panel at that speed.
#include "game/themewindow.h"

#include "platform/platform.h"

using namespace ui;

namespace {

// Interval of "Nr 1" .. "Nr 5" in milliseconds.
constexpr int speedIntervals[] = {40, 30, 20, 15, 10};

} // namespace

void ThemeWindow::konfigurationClick()
{
    m_frame3->show();
    m_command3->setEnabled(false);
    m_command1->setEnabled(false);
    m_preview->show();
    setLeft(m_frame3, 0);
    setTop(m_frame3, 120);
}

void ThemeWindow::speedButtonClick(int number)
{
    const int interval = speedIntervals[number - 1];
    m_timer6->setEnabled(true);
    m_timer6->setInterval(interval);
    m_timer5->setInterval(interval);
    m_label8->setText(QString::number(number));
}

void ThemeWindow::timer6Tick()
{
    setLeft(m_preview, left(m_preview) + 60);
    if (left(m_preview) >= 6000)
        setLeft(m_preview, 120);
}

// "&OK": the panel closes and both Start buttons can be pressed again.
void ThemeWindow::command9Click()
{
    m_frame3->hide();
    m_command3->setEnabled(true);
    m_command1->setEnabled(true);
    m_preview->hide();
    m_timer6->setEnabled(false);
}
