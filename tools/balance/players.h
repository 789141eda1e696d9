// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The automated players of the balance harness. Each sees what a player sees on
// the console: the creatures inside the 320x240 view around its fish, placed
// relative to the fish at the centre of the screen, and the HUD's counters. It
// answers with the console's buttons.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

enum class Seen { FreeFish, SavedFish, Orca };

struct SeenCreature {
    int dx; // from the player fish, in pixels; y grows downward
    int dy;
    Seen kind;
};

struct View {
    std::vector<SeenCreature> creatures;
    int facing; // the player fish's picture on the screen shows its heading
    int boost;  // the boost shows as the fish's speed
    int frame;
    int saved; // the HUD's counters
    int killed;
};

enum class PlayerKind { Idle, Random, Seeker, Fleer, Skilled };

struct PlayerMind {
    PlayerKind kind;
    std::mt19937 dice; // the player's own chances, apart from the game's
    int wanderHeading; // where it swims when nothing on the screen calls it
    int wanderUntil;
};

// What the player does this frame: a stick direction (a Direction code 1..9
// other than 5, or 0 for none) and whether it presses B.
struct Answer {
    int heading;
    bool boost;
};

PlayerMind makePlayer(PlayerKind kind, unsigned seed);
Answer decide(PlayerMind& mind, const View& view);
const char* playerName(PlayerKind kind);
