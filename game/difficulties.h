// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The four difficulties of the menu "Schwierigkeit": the size of both
// targets and the intervals of the four level timers. A game starts at
// "Mittel".
#pragma once

#include "game/levels.h"

#include <array>

struct DifficultyRow
{
    const char *name; // the menu item's name and caption, UTF-8
    int targetWidth;
    int targetHeight;
    std::array<int, levelCount> levelIntervals; // ms, levels 1 .. 4
};

inline constexpr auto difficultyTable = std::to_array<DifficultyRow>({
    { "Leicht", 615, 615, { 900, 700, 600, 500 } },
    { "Mittel", 495, 495, { 900, 700, 600, 500 } },
    { "Schwer", 495, 255, { 800, 600, 500, 400 } },
    { "Unmöglich", 495, 495, { 300, 200, 100, 50 } },
});

inline constexpr int startingDifficulty = 1; // "Mittel"
