// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// What the player chose and the game keeps between runs: the effects' volume,
// full screen at start, the game's speed, the HUD's middle numbers, and the
// keys and pad button of each console button. They live in the file
// `settings` beside `topten`, in the world files' tagged-line format:
//
//   v:102            the volume, a step of the volume buttons' ladder
//   f:0              full screen at start (0 or 1)
//   g:100            the game's speed in percent (100, 85 or 70)
//   h:0              the HUD: 0 classic (frame counter), 1 score
//   b:8,13,32,6      console button 8: keys 13 and 32, pad button 6
//   t:0              the page's touch controls: 0 right-handed, 1 left-handed
//   z:1              the page's touch buttons: 0 small, 1 medium, 2 large
//
// A key is its SDL key number, 0 for none; a pad button its number in the
// standard layout, -1 for none. A file that is missing gives the defaults; a
// damaged entry is dropped with one line on standard error and its default
// taken instead, so a damaged file never costs a game. The touch entries only
// matter on the web page, but every build reads and writes them, so a file
// carried between the page and a desktop keeps them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* settingsFile = "settings";

// Every console button, 0 .. ButtonClick.
inline constexpr int consoleButtonCount = 19;
inline constexpr int keysPerButton = 2;
inline constexpr int noPadButton = -1;

enum class HudStyle : uint8_t { Classic = 0, Score = 1 };
enum class TouchButtons : uint8_t { Small = 0, Medium = 1, Large = 2 };
inline constexpr int touchButtonSizes = 3;

struct ButtonBinding {
    int16_t keys[keysPerButton]; // SDL key numbers, SDLK_UNKNOWN (0) for none
    int16_t padButton;           // the standard layout's button, noPadButton for none

    bool operator==(const ButtonBinding&) const = default;
};

struct Settings {
    int volume;       // 0 .. 128, a step of the volume ladder
    bool fullScreen;  // the window goes full screen at start
    int speedPercent; // 100, 85 or 70
    HudStyle hud;
    ButtonBinding bindings[consoleButtonCount];
    bool touchLeftHanded;      // the page's stick on the right, its buttons on the left
    TouchButtons touchButtons; // the size of the page's stick and buttons

    bool operator==(const Settings&) const = default;
};

// The settings in force.
extern Settings settings;
// True once the game has read its settings file: from then on a change is
// written back. Tests, replays and tools that never read it write nothing.
extern bool settingsKept;

// The shipped settings: the volume the effects load at, a window, full speed,
// the classic HUD, the bindings of the README's Controls, and right-handed
// touch controls of medium size.
Settings defaultSettings();

// True when each of up, down, left, right, A and B keeps a key or a pad
// button: the ways to move, to choose and to leave, on the settings page and
// in play. The page refuses a change that breaks it, and a file read is held
// to it too.
bool bindingsUsable(const Settings& s);
// The first of those buttons left with neither, or -1.
int bareNeededButton(const Settings& s);

// The name SDL key `key` goes by in the file's remarks and on screen, or
// nullptr when the number stands for no key (Escape included: it is the way
// out and is never bound). The name stays valid for the whole run, whatever
// other names are asked for after it.
const char* keyName(int key);

// Reads the text of a settings file over the defaults. A setting the file
// does not hold takes its default silently. Each entry that cannot be taken
// (unknown tag, a value out of range or not a number, a key that is no key, an
// entry cut short by the file's end) is dropped and gives one line in
// `complaints` (the first few of them; then one line counts the rest); so does
// a second entry of a setting, which leaves the first one standing, and a
// binding that leaves a way to move, choose or leave with no key or pad button
// (bindingsUsable), which gets its default instead.
Settings readSettings(const char* text, std::vector<std::string>& complaints);

// The whole text of a settings file for `from`, remarks included.
std::string writeSettingsText(const Settings& from);

// Reads `settings` from the settings file of the working folder into
// `settings`: no file gives the defaults silently; an unreadable one, one that
// is not a regular file, and every damaged entry give one line on standard
// error each. Sets settingsKept.
void loadSettings();
// Writes `settings` whole into the settings file (a new file renamed over the
// old one), when settingsKept; a failure gives one line on standard error and
// the game goes on. False on a failure.
bool saveSettings();
// Volume up or down: moves the volume, plays the feedback sound and keeps the
// new volume in the settings. False for other buttons.
bool pressVolume(Uint8 button);

// Writes the settings file of the working folder from `from`; false with the
// reason in `why` on a failure.
bool writeSettingsFile(const Settings& from, char* why, size_t whySize);
