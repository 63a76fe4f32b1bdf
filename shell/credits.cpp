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

void moveUp(QWidget *w)
{
    setTop(w, twipsTop(w) - step);
}

} // namespace

CreditsWindow::CreditsWindow()
    : FormWindow(Windows::Name("Ende1").toString(), QString(), FrameKind::None, false, 4785, 2655, QColor(0, 0, 255))
{
    QWidget *c = client();

    m_text2 = makeTextField(c, QStringLiteral("Text2"), QStringLiteral("0"));
    setBounds(m_text2, 480, 1680, 375, 405);
    m_text2->hide();
    m_text1 = makeTextField(c, QStringLiteral("Text1"), QStringLiteral("0"));
    setBounds(m_text1, 3720, 1680, 375, 375);
    m_text1->hide();
    m_timer2 = addTimer(QStringLiteral("Timer2"), 100);
    m_timer1 = addTimer(QStringLiteral("Timer1"), 100);
    auto *image3 = new ImageControl(c, QStringLiteral("Image3"), "monogramArt", true);
    setBounds(image3, 360, 360, 615, 615);
    const res::Name hole = "holeOnBlue";
    auto *image2 = new ImageControl(c, QStringLiteral("Image2"), hole, false);
    const QSize holeSize = res::pictureSize(hole.toString());
    setBounds(image2, 3840, 360, holeSize.width() * twipsPerPixel, holeSize.height() * twipsPerPixel);
    auto *image1 = new ImageControl(c, QStringLiteral("Image1"), "titleLogoShot", true);
    setBounds(image1, 1440, 120, 1890, 1095);
    // The credit line: "Ein Spiel der Wuppdixer". Both halves start with
    // their lower 240 twips below the client area and come to rest side by
    // side at Top 1320; the name runs 30 twips past the right edge.
    m_label2 = makeLabel(c, QStringLiteral("Label2"), QStringLiteral("Wuppdixer"), arial(20.25), sys::buttonText,
        std::nullopt, Qt::AlignLeft | Qt::AlignTop, true);
    setBounds(m_label2, 2160, 2400, 2655, 495);
    m_label1 = makeLabel(c, QStringLiteral("Label1"), QStringLiteral("Ein Spiel der"), arial(15.75), sys::buttonText,
        std::nullopt, Qt::AlignLeft | Qt::AlignTop, true);
    setBounds(m_label1, 120, 2520, 1935, 375);
    stack({ m_text2, m_text1, image3, image2, image1, m_label2, m_label1 });

    connect(m_timer2, &platform::Timer::tick, this, &CreditsWindow::raiseLeadIn); // Timer2
    connect(m_timer1, &platform::Timer::tick, this, &CreditsWindow::raiseName); // Timer1

    // The load step.
    m_label1->hide();
    m_label2->hide();
    m_timer2->setEnabled(true);
    m_timer1->setEnabled(false);
}

// Shows the lead-in words, lifts them ten steps (ticks 4 to 13) and starts
// the second half at tick 5.
void CreditsWindow::raiseLeadIn()
{
    raiseCounter(m_text2);
    if (counterValue(m_text2) == 1)
        m_label1->show();
    if (counterValue(m_text2) >= 4 && counterValue(m_text2) <= 13)
        moveUp(m_label1);
    if (counterValue(m_text2) == 5)
        m_timer1->setEnabled(true);
    if (counterValue(m_text2) == 13)
        m_timer2->setEnabled(false);
}

// Shows the name, lifts it nine steps (ticks 3 to 11) onto the line of the
// lead-in words, and at tick 17 ends the game.
void CreditsWindow::raiseName()
{
    raiseCounter(m_text1);
    if (counterValue(m_text1) == 1)
        m_label2->show();
    if (counterValue(m_text1) >= 3 && counterValue(m_text1) <= 11)
        moveUp(m_label2);
    if (counterValue(m_text1) == 17)
        platform::current().endProcess();
}

} // namespace shell
