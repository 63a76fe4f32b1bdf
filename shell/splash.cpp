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

SplashWindow::SplashWindow()
    : FormWindow(
        Windows::Name("Start").toString(), QString(), FrameKind::FixedDialogNoTitle, false, 4470, 4065, Qt::white)
{
    QWidget *c = client();

    m_text1 = makeTextField(c, QStringLiteral("Text1"), QStringLiteral("0"));
    setBounds(m_text1, 120, 3120, 375, 375);
    m_text1->hide();
    m_timer1 = addTimer(QStringLiteral("Timer1"), 400);
    auto *credit = makeLabel(
        c, QStringLiteral("Label1"), QStringLiteral("© Wuppdix-Team"), defaultFont(), sys::buttonText, std::nullopt);
    setBounds(credit, 2520, 2280, 1335, 255);
    const res::Name hole = "holeOnWhite";
    m_images = { makeImage(c, QStringLiteral("Image1"), "titleLogo", 360, 240, QStringLiteral("Wuppdix")),
        makeImage(c, QStringLiteral("Image2"), hole, 2280, 360),
        makeImage(c, QStringLiteral("Image3"), hole, 840, 1800),
        makeImage(c, QStringLiteral("Image4"), hole, 3600, 120),
        makeImage(c, QStringLiteral("Image5"), "startWordArt", 1200, 2760, QStringLiteral("Los geht´s")) };
    m_start = m_images.last();
    m_start->setAccessibleName(QStringLiteral("Start"));
    m_sound = new SoundObject(c, QStringLiteral("OLE1"), "splashSound");
    setBounds(m_sound, 3720, 3240, 375, 375);
    stack({ m_text1, credit, m_start, m_images[3], m_images[2], m_sound, m_images[1], m_images[0] });

    connect(m_timer1, &platform::Timer::tick, this, &SplashWindow::buildUpTitle); // Timer1
    onClick(m_start, [this] { openMainMenu(); }); // Image5
    clicks(m_start)->takeKeys();

    // The load step.
    m_timer1->setEnabled(true);
    for (ImageControl *w : std::as_const(m_images))
        w->hide();

    // The crosshair over the whole window, decoded only once the window's
    // first paint is over: the splash reaches the screen without waiting for
    // the icon decoder, and before the program's other work put off until
    // then (the sounds).
    afterFirstPaint(this, [this] { setCursor(ui::cursor("magentaCrosshairCursor")); });
}

// One step of the build-up: the logo, three shots, and the Start picture
// with the fourth shot.
void SplashWindow::buildUpTitle()
{
    raiseCounter(m_text1);
    const qint64 count = counterValue(m_text1);
    if (count == 1)
        m_images[0]->show();
    for (int shot = 0; shot < 4; ++shot) {
        if (count == 3 + 2 * shot) {
            m_sound->play();
            m_images[shot + 1]->show();
        }
    }
    if (count == 10)
        m_timer1->setEnabled(false);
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
