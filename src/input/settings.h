// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// What the player chose and the game keeps between runs: the effects' volume,
// full screen at start, the game's speed, the HUD's middle numbers, the keys
// and pad button of each console button, and the web page's touch controls.
// They live in the file `settings` beside `topten`, in the world files'
// tagged-line format:
//
//   v:102            a setting of one number: its tag, then the number
//   b:8,13,32,6      console button 8: keys 13 and 32, pad button 6
//
// The settings of one number are the rows of `settingRows` below: each row's
// tag, the values it takes, its default, its place on the settings page and
// where it applies. A key is its SDL key number, 0 for none; a pad button its number
// in the standard layout, -1 for none. A file that is missing gives the
// defaults; a damaged entry is dropped with one line on standard error and its
// default taken instead, so a damaged file never costs a game. The touch
// entries only matter on the web page, but every build reads and writes them,
// so a file carried between the page and a desktop keeps them.
#pragma once

#include "sound/sound.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

inline constexpr const char* settingsFile = "settings";

// Every console button, 0 .. ButtonClick.
inline constexpr int consoleButtonCount = 19;
inline constexpr int keysPerButton = 2;
inline constexpr int noPadButton = -1;

enum class HudStyle : uint8_t { Classic = 0, Score = 1 };
enum class TouchButtons : uint8_t { Small = 0, Medium = 1, Large = 2 };

struct ButtonBinding {
    int16_t keys[keysPerButton]; // SDL key numbers, SDLK_UNKNOWN (0) for none
    int16_t padButton;           // the standard layout's button, noPadButton for none

    bool operator==(const ButtonBinding&) const = default;
};

struct Settings {
    // The settings of one number, each a row of `settingRows` below.
    int volume;       // 0 .. 128, a step of the volume ladder
    bool fullScreen;  // the window goes full screen at start
    int speedPercent; // the game's speed in percent
    HudStyle hud;
    ButtonBinding bindings[consoleButtonCount];
    bool touchLeftHanded;      // the page's stick on the right, its buttons on the left
    TouchButtons touchButtons; // the size of the page's stick and buttons

    bool operator==(const Settings&) const = default;
};

// The settings of one number, one row each: the file's reader, its writer, the
// defaults, the settings page and the web page's own reading of the file all
// follow this table, so a new setting is a row here plus the code that uses
// it. The bindings of the console's buttons are the one setting of many
// numbers: the file's `b:` entries and the page's controls part
// (settings.cpp, rebind.cpp).
//
// The rows stand in the file's order. The web page's own rows come last, and
// the file holds them after the bindings: a desktop never uses them but keeps
// them for a file carried back to the page. scripts/check-settings-rows holds
// web/page.js's reading of them to this table.

// A value a setting takes: its number in the file, its text on the page.
struct SettingValue {
    int number;
    const char* shown;
};
inline constexpr int mostSettingValues = 3;

// Where a setting counts from once it is read or changed.
enum class SettingApplies : uint8_t {
    WhereUsed,   // read each time it is used (the pacing reads the speed every frame)
    NextStart,   // read at start only: the page says a change counts from the next start
    Volume,      // the effects' volume in the mixer
    Hud,         // the HUD's middle figure (render/hud.h)
    TouchLayout, // the web page's stick and buttons (webShowTouchLayout)
};

// The field of `Settings` a row reads and writes, as a number.
struct SettingField {
    int (*get)(const Settings&);
    void (*set)(Settings&, int);
};
template <auto member>
inline constexpr SettingField fieldOf = {
    [](const Settings& s) { return static_cast<int>(s.*member); },
    [](Settings& s, int value) { s.*member = static_cast<std::remove_cvref_t<decltype(s.*member)>>(value); },
};

struct SettingRow {
    char tag; // of its entry in the file: `tag:number`
    SettingField field;
    const char* label;        // its row on the settings page
    bool webPageOnly = false; // a row of the web page's settings page only
    // The values it takes, in the page's order, left to right. A setting of
    // two is a switch: every press on the page flips it; along more, Left and
    // Right stop at the ends and A comes round again.
    SettingValue values[mostSettingValues] = {};
    // Instead: the rungs of the volume buttons' ladder, drawn on the page as
    // a bar and moved there as the volume buttons move it.
    bool volumeLadder = false;
    int defaultValue;
    SettingApplies applies;
    const char* remark; // after the entry in the file the game writes
    const char* unfit;  // why an entry of another value is dropped
    const char* named;  // for a second entry: "sets <named> again"
};

// clang-format off
inline constexpr SettingRow settingRows[] = {
    {.tag = 'v', .field = fieldOf<&Settings::volume>, .label = "VOLUME",
     .volumeLadder = true, .defaultValue = loadVolume, .applies = SettingApplies::Volume,
     .remark = "volume, 0 to 128 on the volume keys' ladder",
     .unfit = "is not a volume of the ladder 0-128", .named = "the volume"},
    {.tag = 'f', .field = fieldOf<&Settings::fullScreen>, .label = "FULL SCREEN AT START",
     .values = {{0, "OFF"}, {1, "ON"}}, .defaultValue = 0, .applies = SettingApplies::NextStart,
     .remark = "full screen at start, 0 or 1",
     .unfit = "is not full screen 0 or 1", .named = "full screen"},
    {.tag = 'g', .field = fieldOf<&Settings::speedPercent>, .label = "SPEED",
     .values = {{70, "70 PERCENT"}, {85, "85 PERCENT"}, {100, "100 PERCENT"}}, .defaultValue = 100,
     .applies = SettingApplies::WhereUsed,
     .remark = "speed in percent, 100 85 or 70",
     .unfit = "is not a speed of 100, 85 or 70", .named = "the speed"},
    {.tag = 'h', .field = fieldOf<&Settings::hud>, .label = "HUD",
     .values = {{0, "CLASSIC"}, {1, "SCORE"}}, .defaultValue = 0, .applies = SettingApplies::Hud,
     .remark = "HUD, 0 classic or 1 score",
     .unfit = "is not a HUD of 0 (classic) or 1 (score)", .named = "the HUD"},
    {.tag = 't', .field = fieldOf<&Settings::touchLeftHanded>, .label = "TOUCH", .webPageOnly = true,
     .values = {{0, "RIGHT HAND"}, {1, "LEFT HAND"}}, .defaultValue = 0, .applies = SettingApplies::TouchLayout,
     .remark = "touch controls, 0 right-handed or 1 left-handed",
     .unfit = "is not a touch hand of 0 (right) or 1 (left)", .named = "the touch hand"},
    {.tag = 'z', .field = fieldOf<&Settings::touchButtons>, .label = "BUTTONS", .webPageOnly = true,
     .values = {{0, "SMALL"}, {1, "MEDIUM"}, {2, "LARGE"}}, .defaultValue = 1,
     .applies = SettingApplies::TouchLayout,
     .remark = "touch buttons, 0 small 1 medium or 2 large",
     .unfit = "is not a touch button size of 0 (small), 1 (medium) or 2 (large)",
     .named = "the touch button size"},
};
// clang-format on
inline constexpr int settingRowCount = sizeof settingRows / sizeof settingRows[0];

// How many values `row` lists (none for the volume's ladder).
constexpr int settingValueCount(const SettingRow& row)
{
    int count = 0;
    while (count < mostSettingValues && row.values[count].shown != nullptr) {
        ++count;
    }
    return count;
}

// Where `value` stands among the values `row` lists; a value it does not list
// stands at the last.
constexpr int settingValueIndex(const SettingRow& row, int value)
{
    const int count = settingValueCount(row);
    for (int at = 0; at < count; ++at) {
        if (row.values[at].number == value) {
            return at;
        }
    }
    return count - 1;
}

// The row of `tag`, or nullptr.
constexpr const SettingRow* findSettingRow(char tag)
{
    for (const SettingRow& row : settingRows) {
        if (row.tag == tag) {
            return &row;
        }
    }
    return nullptr;
}

// The volume buttons' ladder from silence up: how many rungs lie below
// `level` (its own when it is one), and whether it is one.
struct VolumeRung {
    int rung;
    bool onLadder;
};
VolumeRung volumeRungOf(int level);
// The ladder's rungs, silence the first.
int volumeRungCount();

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
