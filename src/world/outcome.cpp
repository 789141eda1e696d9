// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// How a round ends: lost to the kills, and the final score it leaves.

#include "world/rules.h"

void checkRoundLost()
{
    if (game.killedCount > game.savedCount) {
        playerFish().state = deadState;
    }
}

int16_t finalScore()
{
    if (game.pointsAreFinal != 0) {
        return game.rescuePoints; // the share is already off
    }
    // Not a bug: no-kill-costs-a-point (docs/departures.md).
    // One to three kills cost nothing, yet a round without a single kill loses
    // a point: that is how the score has always been counted.
    const int deduction = game.killedCount != 0 ? game.killedCount / 4 : 1;
    return static_cast<int16_t>(game.rescuePoints - deduction);
}
