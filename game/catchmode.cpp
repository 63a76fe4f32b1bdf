// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The mode "Fangen": the target slides to the right, 60 twips a tick, and
// jumps to one of ten places at each hit; reaching the loss line loses.
#include "game/themewindow.h"

#include "platform/platform.h"

#include <QAction>
#include <cmath>

using namespace ui;

namespace {

constexpr int startLeft = 120;
constexpr int step = 60;
constexpr int lossLine = 6360;

} // namespace

// Start: the slide begins from the left edge at the target's current Top.
void ThemeWindow::command3Click()
{
    m_timer5->setEnabled(true);
    m_label2->setText(QStringLiteral("Level 1"));
    m_command3->setEnabled(false);
    setLeft(m_picture2, startLeft);
    m_modus->setEnabled(false);
    m_schwierigkeit->setEnabled(false);
}

// One slide step.
void ThemeWindow::timer5Tick()
{
    m_picture2->show();
    setLeft(m_picture2, left(m_picture2) + step);
    if (m_spec.slideStopsAtForty && m_text2->text().toLongLong() == 40)
        m_timer5->setEnabled(false);
    if (left(m_picture2) >= lossLine) {
        m_timer5->setEnabled(false);
        platform().message(this, m_spec.lossMessage);
        m_picture2->hide();
    }
}

// A hit: counted, marked where the target was, and the target jumps.
void ThemeWindow::picture2Click()
{
    m_hitMarker->hide();
    raiseCounter(m_text2);
    m_picture2->hide();
    setLeft(m_hitMarker, left(m_picture2));
    setTop(m_hitMarker, top(m_picture2));
    m_hitMarker->show();
    platform().reseed();
    const int draw = static_cast<int>(std::floor(10 * platform().draw())) + 1;
    const JumpPosition &jump = m_spec.jumpPositions[draw - 1];
    setTop(m_picture2, jump.top);
    setLeft(m_picture2, jump.left);
    m_picture2->show();
    if (m_text2->text() == QLatin1String("40")) {
        m_hitMarker->hide();
        m_picture1->hide();
        m_picture2->hide();
    }
}
