// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "input/rebind.h"

#include "input/buttons.h"

namespace {

// The names of the console buttons on the settings page: each at most the
// nine characters of a column of its controls part.
constexpr const char* pageNames[consoleButtonCount] = {
    "UP", "UP LEFT", "LEFT", "DN LEFT", "DOWN", "DN RIGHT", "RIGHT",  "UP RIGHT", "START", "SELECT",
    "L",  "R",       "A",    "B",       "X",    "Y",        "VOL UP", "VOL DOWN", "CLICK",
};

// Takes `changed` into `s` unless it leaves a needed button bare.
Rebind settle(Settings& s, const Settings& changed, int other)
{
    // The check runs on the changed copy before anything reaches `s`, so a refusal leaves the
    // caller's bindings as they were. It happens when a swap hands an empty slot to a needed
    // button that had nothing else, for instance B with only one key left.
    if (const int bare = bareNeededButton(changed); bare >= 0) {
        return {RebindOutcome::Refused, bare};
    }
    s = changed;
    return {other >= 0 ? RebindOutcome::Swapped : RebindOutcome::Bound, other};
}

} // namespace

Rebind rebindKey(Settings& s, int button, int slot, int key)
{
    // Escape and key number 0 have no name and stop here, so the search below never takes an empty
    // slot for the key's holder.
    if (keyName(key) == nullptr || button < 0 || button >= consoleButtonCount || slot < 0 || slot >= keysPerButton) {
        return {RebindOutcome::NotAKey, -1};
    }
    Settings changed = s;
    int16_t& mine = changed.bindings[button].keys[slot];
    if (mine == key) {
        return {RebindOutcome::Bound, -1};
    }
    const int16_t old = mine;
    int other = -1;
    bool found = false;
    for (int b = 0; b < consoleButtonCount && !found; ++b) {
        for (int16_t& k : changed.bindings[b].keys) {
            if (k == key) {
                // With Start on Enter and Space, putting Space in slot 0 moves Enter to slot 1;
                // both slots are Start's own, so `other` stays -1 and the outcome is Bound.
                k = old; // the button that had the key takes this slot's old one
                other = b == button ? -1 : b;
                found = true;
                break;
            }
        }
    }
    // Written only after the search, which would otherwise find this very slot as the key's
    // holder.
    mine = static_cast<int16_t>(key);
    return settle(s, changed, other);
}

Rebind rebindPad(Settings& s, int button, int padButton)
{
    if (button < 0 || button >= consoleButtonCount) {
        return {RebindOutcome::NotAKey, -1};
    }
    Settings changed = s;
    int16_t& mine = changed.bindings[button].padButton;
    if (mine == padButton) {
        return {RebindOutcome::Bound, -1};
    }
    int other = -1;
    for (int b = 0; b < consoleButtonCount; ++b) {
        if (changed.bindings[b].padButton == padButton) {
            // The holder is never `button` itself, whose single pad button was found to differ
            // above.
            changed.bindings[b].padButton = mine;
            other = b;
            break;
        }
    }
    mine = static_cast<int16_t>(padButton);
    return settle(s, changed, other);
}

void restoreDefaultBindings(Settings& s)
{
    // No call to settle is needed: the shipped bindings give each needed button a key.
    const Settings shipped = defaultSettings();
    for (int b = 0; b < consoleButtonCount; ++b) {
        s.bindings[b] = shipped.bindings[b];
    }
}

const char* consoleButtonName(int button)
{
    // Empty text rather than null, because rebindLine appends the result to a string.
    return button >= 0 && button < consoleButtonCount ? pageNames[button] : "";
}

std::string rebindLine(const Rebind& r, const char* what)
{
    switch (r.outcome) {
    case RebindOutcome::Bound:
        return std::string(what) + " BOUND";
    case RebindOutcome::Swapped:
        return std::string(what) + " SWAPPED WITH " + consoleButtonName(r.other);
    case RebindOutcome::Refused:
        return std::string("REFUSED - ") + consoleButtonName(r.other) + " WOULD HAVE NONE";
    case RebindOutcome::NotAKey:
        return "THAT KEY CANNOT BE BOUND";
    }
    return "";
}
