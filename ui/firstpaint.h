// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// Work put off until a window is on the screen.
#pragma once

#include <functional>

class QWidget;

namespace ui {

// Runs fn once, right after the first paint of any window is over: for work
// the first window need not wait for.
void afterFirstPaint(std::function<void()> fn);

// The same for the first paint of this window; nothing runs if the window
// goes before it is painted. Where both wait for the same paint, the one
// asked for last runs first.
void afterFirstPaint(QWidget *window, std::function<void()> fn);

} // namespace ui
