// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// One frame of ocean motion: which current holds each creature, then the move.
#pragma once

// Finds the current of every living fish and active predator and, on counting
// frames, recounts the living fish in each current.
void updateCurrentMembership();

// Boost decay, drift with the current, own step, and the world's edges.
void moveCreatures();
