// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The splash window "Start": the title builds up on a 400 ms clock with
// three shots, then the Start picture leads to the main menu.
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
    QLineEdit *m_text1;
    platform::Timer *m_timer1;
    ui::SoundObject *m_sound;
    QList<ui::ImageControl *> m_images; // Image1 .. Image5
    ui::ImageControl *m_start; // Image5, the Start picture: the last of them
};

} // namespace shell
