// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The web page offers a new version of itself (web/offline.js) only where a
// reload loses the player nothing; it asks here. It sits with the shell
// because it reads both the round's state and the table.
#ifdef __EMSCRIPTEN__

#include "scores/scores.h"
#include "world/world.h"

#include <emscripten.h>

// What a reload of the page would lose now: 0 nothing (the opening screens
// before a round's first frame, a game-over box without a qualifying score,
// the pictures after the table), 1 a round that runs (paused or on its help
// pages as well), 2 a finished round whose score qualifies for the table: the
// name editor is ahead or open, until the page has seen the table saved. Just
// after A starts a new round the count of frames is still 0 for a frame: the
// page asks twice, a moment apart, before it takes a 0.
extern "C" EMSCRIPTEN_KEEPALIVE int webRoundAtStake()
{
    if (game.fish == nullptr || game.fishCount == 0) {
        return 0;
    }
    if (game.pointsAreFinal == 0) {
        return game.frameCount != 0 ? 1 : 0;
    }
    return scoreQualifies() ? 2 : 0;
}

#endif
