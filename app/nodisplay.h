// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Start-up without a display: one line that names the cause, and status 1.
#pragma once

namespace nodisplay {

// Call before the QApplication is constructed. Should Qt find no display,
// its platform start-up ends the process with a fatal message that advises
// reinstalling the program, and aborts. From here on, that message prints
// one line naming the display that could not be reached and exits with
// status 1; Qt's other messages are held until displayOpened().
void watch(int argc, char **argv);

// Call once the QApplication stands: hands the held messages on as usual.
void displayOpened();

} // namespace nodisplay
