// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The four difficulties of the menu "Schwierigkeit": the size of both
// targets, the intervals of the four level timers and whether the item sets
// the slide's interval too. A game starts at "Mittel".
#pragma once

#include "game/levels.h"

#include <array>
#include <cstddef>

namespace game {

// The rows of the difficulty table below, in the menu's order.
enum class Difficulty { Leicht, Mittel, Schwer, Unmoeglich };

struct DifficultyRow
{
    const char *name; // the menu item's name and caption, UTF-8
    int targetWidth;
    int targetHeight;
    std::array<int, levelCount> levelIntervals; // ms, levels 1 .. 4
    bool setsSlideInterval; // to the theme's impossibleCatchInterval; otherwise the slide keeps its own
};

inline constexpr auto difficultyTable = std::to_array<DifficultyRow>({
    { "Leicht", 615, 615, { 900, 700, 600, 500 }, false },
    { "Mittel", 495, 495, { 900, 700, 600, 500 }, false },
    { "Schwer", 495, 255, { 800, 600, 500, 400 }, false },
    { "Unmöglich", 495, 495, { 300, 200, 100, 50 }, true },
});

static_assert(static_cast<std::size_t>(Difficulty::Unmoeglich) + 1 == difficultyTable.size());

inline constexpr int startingDifficulty = static_cast<int>(Difficulty::Mittel);

} // namespace game
