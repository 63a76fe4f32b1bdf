// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The levels of a game, the same in both modes: four of ten hits each, and
// the hit counter alone tells which level is played.
#pragma once

namespace game {

inline constexpr int levelCount = 4;
inline constexpr int hitsPerLevel = 10;

// The hits that pass level 1 .. levelCount: 10, 20, 30 and 40.
constexpr int hitsToPass(int level)
{
    return hitsPerLevel * level;
}

// Passing the last level wins the game.
inline constexpr int winningHits = hitsToPass(levelCount);

} // namespace game
