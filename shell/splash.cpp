// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "shell/splash.h"

#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/windows.h"
#include "ui/clicks.h"
#include "ui/controls.h"
#include "ui/firstpaint.h"

#include <QKeyEvent>

namespace shell {

using namespace ui;

namespace {

// The ticks of the build-up: the logo shows on the first; the shots fall on
// every second tick from the third, the fourth and last of them with the
// Start picture; the clock stops on the tick after it.
constexpr int logoShows = 1;
constexpr int firstShot = 3;
constexpr int ticksPerShot = 2;
constexpr int shotCount = 4;
constexpr int buildUpEnds = 10;

} // namespace

SplashWindow::SplashWindow()
    : FormWindow({ .name = Windows::Name("Start").toString(),
        .caption = QString(),
        .frame = FrameKind::FixedDialogNoTitle,
        .inTaskbar = false,
        .clientWidth = 4470,
        .clientHeight = 4065,
        .back = Qt::white })
{
    QWidget *c = client();

    m_buildUpTicks = makeTextField(c, QStringLiteral("Text1"), QStringLiteral("0"));
    setBounds(m_buildUpTicks, 120, 3120, 375, 375);
    m_buildUpTicks->hide();
    m_buildUpTimer = addTimer(QStringLiteral("Timer1"), 400);
    auto *credit = makeLabel(
        c, QStringLiteral("Label1"), QStringLiteral("© Wuppdix-Team"), defaultFont(), sys::buttonText, transparent);
    setBounds(credit, 2520, 2280, 1335, 255);
    auto *logo = makeImage(c, QStringLiteral("Image1"), "titleLogo", 360, 240, QStringLiteral("Wuppdix"));
    const res::Name hole = "holeOnWhite";
    auto *firstHole = makeImage(c, QStringLiteral("Image2"), hole, 2280, 360);
    auto *secondHole = makeImage(c, QStringLiteral("Image3"), hole, 840, 1800);
    auto *thirdHole = makeImage(c, QStringLiteral("Image4"), hole, 3600, 120);
    m_start = makeImage(c, QStringLiteral("Image5"), "startWordArt", 1200, 2760, QStringLiteral("Los geht´s"));
    m_start->setAccessibleName(QStringLiteral("Start"));
    m_buildUpPictures = { logo, firstHole, secondHole, thirdHole, m_start };
    m_shotSound = new SoundObject(c, QStringLiteral("OLE1"), "splashSound");
    setBounds(m_shotSound, 3720, 3240, 375, 375);
    stack({ m_buildUpTicks, credit, m_start, thirdHole, secondHole, m_shotSound, firstHole, logo });

    connect(m_buildUpTimer, &platform::Timer::tick, this, &SplashWindow::buildUpTitle); // Timer1
    onClick(m_start, [this] { openMainMenu(); }); // Image5
    clicks(m_start)->takeKeys();

    // The load step.
    m_buildUpTimer->setEnabled(true);
    for (ImageControl *w : std::as_const(m_buildUpPictures))
        w->hide();

    // The crosshair over the whole window, decoded only once the window's
    // first paint is over: the splash reaches the screen without waiting for
    // the icon decoder, and before the program's other work put off until
    // then (the sounds).
    afterFirstPaint(this, [this] { setCursor(ui::cursor("magentaCrosshairCursor")); });
}

// One step of the build-up: the logo, three shots that leave bullet holes,
// and the Start picture with the fourth shot.
void SplashWindow::buildUpTitle()
{
    raiseCounter(m_buildUpTicks);
    const qint64 count = counterValue(m_buildUpTicks);
    if (count == logoShows)
        m_buildUpPictures[0]->show();
    for (int shot = 1; shot <= shotCount; ++shot) {
        if (count == firstShot + ticksPerShot * (shot - 1)) {
            m_shotSound->play();
            m_buildUpPictures[shot]->show();
        }
    }
    if (count == buildUpEnds)
        m_buildUpTimer->setEnabled(false);
}

void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat() && m_start->isVisible())
            emit clicks(m_start)->clicked();
        event->accept();
        return;
    default:
        FormWindow::keyPressEvent(event);
    }
}

// The splash is gone for good; the main menu takes its place.
void SplashWindow::openMainMenu()
{
    Windows::close(objectName());
    Windows::open("Hauptmenü");
}

} // namespace shell
