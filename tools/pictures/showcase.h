// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Previews for a person to judge the pictures by: the backgrounds with the
// game's texts and boxes over them at the places the game draws them, and a
// made-up moment of play with the HUD. Not read by the game.
#pragma once

#include "screens.h"

#include <string>

// `pictures` is the folder the game's pictures were written to.
bool writeShowcase(const std::string& folder, const std::string& pictures, const ScreenParts& parts);
