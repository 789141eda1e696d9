// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The settings page, opened from the title and from the pause: the controls
// (each console button's keys and pad button, rebound by pressing the new
// one), the volume, full screen at start, the game's speed and the HUD, and on
// the web page the touch controls' hand and size. The stick moves, A chooses,
// B or Escape goes back; leaving saves the settings.
#pragma once

#include <SDL.h>

#include <cstdint>

struct SettingRow;
// Puts the setting of `row` (settings.h) in force where it applies, as
// `settings` holds it: the page after each change, start-up for every row.
void applySetting(const SettingRow& row);
// Every setting in force: the volume, the HUD, the page's touch controls (the
// rest are read where they are used).
void applySettings();

// Runs the page until the player leaves it (true) or closes the window
// (false). The settings are saved on leaving either way.
bool runSettingsPage();

// What a capture of a new binding got.
enum class Captured : uint8_t { Key, PadButton, Cancelled, TimedOut, Quit };
struct Capture {
    Captured what;
    int value; // the SDL key or the pad button
};
// How long the page waits for the new key or pad button.
inline constexpr Uint32 captureTimeoutMs = 10000;
// Waits for the next key or joystick button pressed, as it comes (no binding
// applies): Escape cancels, nothing within `timeoutMs` times out.
Capture captureBinding(Uint32 timeoutMs);

// The controls part's columns: the console button, its two keys and its pad
// button, each its left edge in pixels and at most `controlsColumnChars`
// characters of the small font, so that every name shows whole.
inline constexpr int controlsColumnChars = 9;
inline constexpr int controlsColumnX[] = {4, 84, 164, 244};
// The name a pad button of the standard layout goes by on the page, or nullptr
// for none.
const char* padButtonName(int padButton);

// Binds what a capture got to console button `button`, key slot `slot` for a
// key; the line the page shows after it.
const char* applyCapture(const Capture& capture, int button, int slot);
