// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// shoalward-check links the game's own loop, pumps and replay feed unchanged,
// with no display, sound or clock behind them. The loop still names the
// screen, the effects and the screens that wait for a player; the files of
// this folder stand in for them. What a replay's course can reach (drawing
// and effects, which no rule reads) does nothing. What only a player at the
// screen can reach ends the check as an internal error: a change that made a
// check reach one is then found by the first replay that does, instead of
// being checked past.
#pragma once

// Ends the check with its error line ({"verdict":"error",...}) and status 2.
[[noreturn]] void stopCheck(const char* reason);

// A stand-in for something a replay never reaches was reached.
[[noreturn]] void notInCheck(const char* what);
