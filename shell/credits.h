// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The credits screen "Ende1": a borderless blue window with the title logo on
// which the two halves of the credit line slide up from the bottom edge, one
// per timer; about 2.2 s after it opened it ends the process. The player can
// neither close, skip nor hurry it.
#pragma once

#include "ui/formwindow.h"

class QLabel;
class QLineEdit;

namespace platform {
class Timer;
} // namespace platform

namespace shell {

class CreditsWindow : public ui::FormWindow
{
    Q_OBJECT
public:
    CreditsWindow();

    void raiseLeadIn(); // Timer2: the lead-in words (Label1)
    void raiseName(); // Timer1: the team's name (Label2), then the end of the process

protected:
    // A frameless window has no close box; should the window manager ask to
    // close it anyway (Alt+F4), the credits go on to their end.
    void frameClosed() override { }

private:
    // The first half of the credit line, "Ein Spiel der", and its clock.
    QLabel *m_leadIn; // Label1
    platform::Timer *m_leadInTimer; // Timer2
    QLineEdit *m_leadInTicks; // Text2, hidden
    // The second half, the team's name "Wuppdixer", and its clock, which
    // ends the process too.
    QLabel *m_name; // Label2
    platform::Timer *m_nameTimer; // Timer1
    QLineEdit *m_nameTicks; // Text1, hidden
};

} // namespace shell
