// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The composition root: which windows the game has, and what builds each.
#pragma once

namespace app {

// Registers every window of the game with the window rules by its name.
void registerWindows();

} // namespace app
