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
void setBounds(QWidget *w, int left, int top, int width, int height);
void setLeft(QWidget *w, int left);
void setTop(QWidget *w, int top);
void setSize(QWidget *w, int width, int height);
int left(const QWidget *w);
int top(const QWidget *w);
int width(const QWidget *w);
int height(const QWidget *w);

} // namespace ui
