// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The splash window "Start": the title builds up on a 400 ms clock, the logo
// first, then four shots, each with its sound: three leave bullet holes, the
// fourth brings the Start picture, which leads to the main menu.
#pragma once

#include "ui/formwindow.h"

class QLineEdit;

namespace platform {
class Timer;
} // namespace platform

namespace ui {
class ImageControl;
class SoundObject;
} // namespace ui

namespace shell {

class SplashWindow : public ui::FormWindow
{
    Q_OBJECT
public:
    SplashWindow();

    // Timer1: one step of the title's build-up.
    void buildUpTitle();
    // Image5, the Start picture: on to the main menu.
    void openMainMenu();

protected:
    // While the Start picture shows, Return and Space click it, whether or
    // not the keyboard focus is on it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_buildUpTicks; // Text1, hidden
    platform::Timer *m_buildUpTimer; // Timer1
    ui::SoundObject *m_shotSound; // OLE1
    // Image1 .. Image5 in the order they show: the logo, the three bullet
    // holes, the Start picture.
    QList<ui::ImageControl *> m_buildUpPictures;
    ui::ImageControl *m_start; // Image5, the Start picture
};

} // namespace shell
