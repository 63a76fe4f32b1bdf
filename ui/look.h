// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The look of every window: the classic system colours, the fonts by point
// size, and the Fusion style in those colours.
#pragma once

#include <QColor>
#include <QFont>

namespace ui {

// The styles of the game's texts; none is both bold and italic.
enum class FontStyle { Regular, Bold, Italic };

// "Arial" at a point size, set as a pixel size (points × 4/3) so the layout
// holds at any X server DPI. fontconfig resolves Arial to Liberation Sans.
QFont arial(double points, FontStyle style = FontStyle::Regular);
// The windows' default font, the classic 8.25 pt dialog font.
QFont defaultFont();

// The system colours the design names by role.
namespace sys {
inline const QColor buttonFace { 0xC0, 0xC0, 0xC0 };
inline const QColor buttonText { 0x00, 0x00, 0x00 };
inline const QColor toolTipBack { 0xFF, 0xFF, 0xE1 };
inline const QColor activeBorder { 0xC0, 0xC0, 0xC0 };
inline const QColor inactiveTitle { 0x80, 0x80, 0x80 };
inline const QColor grayText { 0x80, 0x80, 0x80 }; // the text of disabled controls
} // namespace sys

// The program's look: the Fusion style in the classic system colours and
// the default font, the same on every desktop. Disabled controls show their
// text grey and embossed, as the classic scheme has it.
void applyLook();

} // namespace ui
