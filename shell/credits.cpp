// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "shell/credits.h"

#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/windows.h"
#include "ui/controls.h"

namespace shell {

using namespace ui;

namespace {

// Twips a credit label rises per step.
constexpr int step = 120;

// The lead-in's clock: the words show on its first tick, rise one step on
// each of the ticks 4 to 13, start the name's clock on tick 5, and rest
// from tick 13 on, when the clock stops.
constexpr int leadInShows = 1;
constexpr int leadInRisesFrom = 4;
constexpr int nameClockStarts = 5;
constexpr int leadInRests = 13;

// The name's clock: the name shows on its first tick, rises one step on
// each of the ticks 3 to 11, and on tick 17 the process ends.
constexpr int nameShows = 1;
constexpr int nameRisesFrom = 3;
constexpr int nameRests = 11;
constexpr int processEnds = 17;

void moveUp(QWidget *w)
{
    setTop(w, twipsTop(w) - step);
}

} // namespace

CreditsWindow::CreditsWindow()
    : FormWindow({ .name = Windows::Name("Ende1").toString(),
        .caption = QString(),
        .frame = FrameKind::None,
        .inTaskbar = false,
        .clientWidth = 4785,
        .clientHeight = 2655,
        .back = QColor(0, 0, 255) })
{
    QWidget *c = client();

    m_leadInTicks = makeTextField(c, QStringLiteral("Text2"), QStringLiteral("0"));
    setBounds(m_leadInTicks, 480, 1680, 375, 405);
    m_leadInTicks->hide();
    m_nameTicks = makeTextField(c, QStringLiteral("Text1"), QStringLiteral("0"));
    setBounds(m_nameTicks, 3720, 1680, 375, 375);
    m_nameTicks->hide();
    m_leadInTimer = addTimer(QStringLiteral("Timer2"), 100);
    m_nameTimer = addTimer(QStringLiteral("Timer1"), 100);
    auto *monogram = new ImageControl(c, QStringLiteral("Image3"), "monogramArt", ImageFit::Stretched);
    setBounds(monogram, 360, 360, 615, 615);
    const res::Name hole = "holeOnBlue";
    auto *bulletHole = new ImageControl(c, QStringLiteral("Image2"), hole, ImageFit::NaturalSize);
    const QSize holeSize = res::pictureSize(hole.toString());
    setBounds(bulletHole, 3840, 360, holeSize.width() * twipsPerPixel, holeSize.height() * twipsPerPixel);
    auto *logo = new ImageControl(c, QStringLiteral("Image1"), "titleLogoShot", ImageFit::Stretched);
    setBounds(logo, 1440, 120, 1890, 1095);
    // The credit line: "Ein Spiel der Wuppdixer". Both halves start with
    // their lower 240 twips below the client area and come to rest side by
    // side at Top 1320; the name runs 30 twips past the right edge.
    m_name = makeLabel(
        c, QStringLiteral("Label2"), QStringLiteral("Wuppdixer"), arial(20.25), sys::buttonText, transparent);
    setBounds(m_name, 2160, 2400, 2655, 495);
    m_leadIn = makeLabel(
        c, QStringLiteral("Label1"), QStringLiteral("Ein Spiel der"), arial(15.75), sys::buttonText, transparent);
    setBounds(m_leadIn, 120, 2520, 1935, 375);
    stack({ m_leadInTicks, m_nameTicks, monogram, bulletHole, logo, m_name, m_leadIn });

    connect(m_leadInTimer, &platform::Timer::tick, this, &CreditsWindow::raiseLeadIn); // Timer2
    connect(m_nameTimer, &platform::Timer::tick, this, &CreditsWindow::raiseName); // Timer1

    // The load step.
    m_leadIn->hide();
    m_name->hide();
    m_leadInTimer->setEnabled(true);
    m_nameTimer->setEnabled(false);
}

// Shows the lead-in words, lifts them ten steps and starts the name's clock
// on the way.
void CreditsWindow::raiseLeadIn()
{
    raiseCounter(m_leadInTicks);
    if (counterValue(m_leadInTicks) == leadInShows)
        m_leadIn->show();
    if (counterValue(m_leadInTicks) >= leadInRisesFrom && counterValue(m_leadInTicks) <= leadInRests)
        moveUp(m_leadIn);
    if (counterValue(m_leadInTicks) == nameClockStarts)
        m_nameTimer->setEnabled(true);
    if (counterValue(m_leadInTicks) == leadInRests)
        m_leadInTimer->setEnabled(false);
}

// Shows the name, lifts it nine steps onto the line of the lead-in words,
// and ends the game.
void CreditsWindow::raiseName()
{
    raiseCounter(m_nameTicks);
    if (counterValue(m_nameTicks) == nameShows)
        m_name->show();
    if (counterValue(m_nameTicks) >= nameRisesFrom && counterValue(m_nameTicks) <= nameRests)
        moveUp(m_name);
    if (counterValue(m_nameTicks) == processEnds)
        platform::current().endProcess();
}

} // namespace shell
