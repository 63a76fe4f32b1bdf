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
    void raiseName(); // Timer1: the name (Label2), then the end of the process

protected:
    // A frameless window has no close box; should the window manager ask to
    // close it anyway (Alt+F4), the credits go on to their end.
    void frameClosed() override { }

private:
    QLineEdit *m_text2;
    QLineEdit *m_text1;
    platform::Timer *m_timer2;
    platform::Timer *m_timer1;
    QLabel *m_label2;
    QLabel *m_label1;
};

} // namespace shell
