// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The main menu "Hauptmenü": five theme pictures and the menu "&Level"
// launch a theme; "&Ende" leads to the credits.
#pragma once

#include "shell/windows.h"
#include "ui/formwindow.h"

namespace ui {
class SoundObject;
} // namespace ui

namespace shell {

class MainMenu : public ui::FormWindow
{
    Q_OBJECT
public:
    MainMenu();

    // Plays the menu sound, opens the theme's window and hides the menu.
    void launchTheme(Windows::Name theme);
    // "&Ende" (menu item and Command1): the menu is gone for good, the
    // credits follow.
    void showCredits();

private:
    ui::SoundObject *m_launchSound; // OLE1
};

} // namespace shell
