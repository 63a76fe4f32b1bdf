// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Places and sizes in twips, the unit the windows are designed in: 1440 to
// the inch, 15 to one logical pixel.
#pragma once

class QWidget;

namespace ui {

inline constexpr int twipsPerPixel = 15;

// Twips to logical pixels, to the nearest pixel.
int px(int twips);

// A control's place and size in twips. They are kept exactly on the control
// (the game steps and compares them in twips) and shown at the nearest pixel.
// A control is placed once by setBounds; the others change a placed one, and
// the getters end the program on a control that was never placed (a
// window's client area, its menu bar, a frame's inner widgets).
void setBounds(QWidget *w, int left, int top, int width, int height);
void setLeft(QWidget *w, int left);
void setTop(QWidget *w, int top);
void setSize(QWidget *w, int width, int height);
bool isPlaced(const QWidget *w);
int twipsLeft(const QWidget *w);
int twipsTop(const QWidget *w);
int twipsWidth(const QWidget *w);
int twipsHeight(const QWidget *w);

} // namespace ui
