// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The speed panel: five buttons set the slide interval of the mode "Fangen",
// and a preview picture runs across the panel at that speed.
#include "game/themewindow.h"

#include "platform/platform.h"
#include "ui/controls.h"

namespace game {

using namespace ui;

namespace {

// Where the panel stands while it is open.
constexpr int openLeft = 0;
constexpr int openTop = 120;

// The preview runs from previewStartLeft to short of Left 6000, and round
// again.
constexpr int previewEndLeft = 6000;

} // namespace

void ThemeWindow::openSpeedPanel()
{
    m_panel.frame->show();
    m_catch.start->setEnabled(false);
    m_click.start->setEnabled(false);
    m_panel.preview->show();
    setLeft(m_panel.frame, openLeft);
    setTop(m_panel.frame, openTop);
}

void ThemeWindow::chooseSpeed(int number)
{
    const int interval = speedIntervals[number - 1];
    m_panel.previewTimer->setEnabled(true);
    m_panel.previewTimer->setInterval(interval);
    m_catch.slide->setInterval(interval);
    m_panel.speed->setText(QString::number(number));
}

void ThemeWindow::stepPreview()
{
    setLeft(m_panel.preview, twipsLeft(m_panel.preview) + slideStep);
    if (twipsLeft(m_panel.preview) >= previewEndLeft)
        setLeft(m_panel.preview, previewStartLeft);
}

// "&OK": the panel closes and both Start buttons can be pressed again.
void ThemeWindow::closeSpeedPanel()
{
    m_panel.frame->hide();
    m_catch.start->setEnabled(true);
    m_click.start->setEnabled(true);
    m_panel.preview->hide();
    m_panel.previewTimer->setEnabled(false);
}

} // namespace game
