// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Changing the bindings from the settings page: a new key or pad button for a
// console button, swapped with the button that had it, and refused when the
// change would leave the player no way to move, choose or leave.
#pragma once

#include "input/settings.h"

#include <string>

enum class RebindOutcome : uint8_t {
    Bound,   // it was free, or the button's own already
    Swapped, // another button had it and takes the old one instead
    Refused, // a button the page and the game need would be left with nothing
    NotAKey, // a key that cannot be bound (Escape leaves the page)
};

struct Rebind {
    RebindOutcome outcome;
    int other; // the button that had it (Swapped) or would be left bare (Refused), else -1
};

// Binds `key` as key `slot` (0 or 1) of console button `button` in `s`.
Rebind rebindKey(Settings& s, int button, int slot, int key);
// Binds pad button `padButton` to console button `button` in `s`.
Rebind rebindPad(Settings& s, int button, int padButton);
// bindingsUsable (settings.h) says whether a change may be made.
// The shipped keys and pad buttons, the other settings kept.
void restoreDefaultBindings(Settings& s);
// The one line the page shows after a change, in capitals: "Z SWAPPED WITH
// START", "REFUSED - UP WOULD HAVE NO KEY".
std::string rebindLine(const Rebind& r, const char* what);
// The console buttons' names on the page.
const char* consoleButtonName(int button);
