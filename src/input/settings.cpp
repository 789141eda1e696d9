// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "input/settings.h"

#include "data/scanner.h"
#include "data/textfile.h"
#include "data/wholefile.h"
#include "input/buttons.h"
#include "input/padbuttons.h"
#include "platform/web.h"
#include "sound/sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>

Settings settings = defaultSettings();
bool settingsKept = false;

namespace {

constexpr int16_t none = SDLK_UNKNOWN;

// The names of the console's buttons in the file's remarks and the complaints.
constexpr const char* buttonNames[consoleButtonCount] = {
    "up", "up-left", "left", "down-left", "down", "down-right", "right",     "up-right",    "start",       "select",
    "L",  "R",       "A",    "B",         "X",    "Y",          "volume up", "volume down", "stick click",
};

// Each row's default is a value it takes, and each tag is one row's alone: a
// fresh file must read back without a word. The web page's own rows stand
// last, where the settings page leaves them out of a desktop's.
constexpr bool rowsHoldTogether()
{
    for (int r = 0; r < settingRowCount; ++r) {
        const SettingRow& row = settingRows[r];
        if (row.tag == 'b' || findSettingRow(row.tag) != &row) {
            return false;
        }
        if (r > 0 && settingRows[r - 1].webPageOnly && !row.webPageOnly) {
            return false;
        }
        if (!row.volumeLadder && row.values[settingValueIndex(row, row.defaultValue)].number != row.defaultValue) {
            return false;
        }
    }
    return true;
}
static_assert(rowsHoldTogether(), "a setting's default is none of its values, two settings share a tag, or a "
                                  "row of the web page's own stands before a desktop's");

// A value the setting of `row` takes: one it lists, or a rung of the volume
// ladder; and its default, which for the volume is where the effects load,
// between two rungs.
bool takesValue(const SettingRow& row, int value)
{
    if (value == row.defaultValue) {
        return true;
    }
    if (row.volumeLadder) {
        return volumeRungOf(value).onLadder;
    }
    return row.values[settingValueIndex(row, value)].number == value;
}

struct NamedKey {
    int key;
    const char* name;
};

// Keys whose name is not their own character; in capitals, digits and spaces,
// the glyphs the game's font has, and at most nine of them, the width of a
// column of the settings page's controls.
// clang-format off
constexpr NamedKey namedKeys[] = {
    {SDLK_BACKSPACE, "BACKSPACE"}, {SDLK_TAB, "TAB"}, {SDLK_CLEAR, "CLEAR"}, {SDLK_RETURN, "ENTER"},
    {SDLK_PAUSE, "PAUSE"}, {SDLK_SPACE, "SPACE"}, {SDLK_EXCLAIM, "EXCLAIM"}, {SDLK_QUOTEDBL, "QUOTE 2"},
    {SDLK_HASH, "HASH"}, {SDLK_DOLLAR, "DOLLAR"}, {SDLK_AMPERSAND, "AMPERSAND"}, {SDLK_QUOTE, "QUOTE"},
    {SDLK_LEFTPAREN, "PAREN L"}, {SDLK_RIGHTPAREN, "PAREN R"}, {SDLK_ASTERISK, "STAR"}, {SDLK_PLUS, "PLUS"},
    {SDLK_COMMA, "COMMA"}, {SDLK_MINUS, "MINUS"}, {SDLK_PERIOD, "PERIOD"}, {SDLK_SLASH, "SLASH"},
    {SDLK_COLON, "COLON"}, {SDLK_SEMICOLON, "SEMICOLON"}, {SDLK_LESS, "LESS"}, {SDLK_EQUALS, "EQUALS"},
    {SDLK_GREATER, "GREATER"}, {SDLK_QUESTION, "QUESTION"}, {SDLK_AT, "AT"}, {SDLK_LEFTBRACKET, "BRACKET L"},
    {SDLK_BACKSLASH, "BACKSLASH"}, {SDLK_RIGHTBRACKET, "BRACKET R"}, {SDLK_CARET, "CARET"},
    {SDLK_UNDERSCORE, "UNDERBAR"}, {SDLK_BACKQUOTE, "BACKQUOTE"}, {SDLK_DELETE, "DELETE"},
    {SDLK_KP_PERIOD, "KP PERIOD"}, {SDLK_KP_DIVIDE, "KP SLASH"}, {SDLK_KP_MULTIPLY, "KP STAR"},
    {SDLK_KP_MINUS, "KP MINUS"}, {SDLK_KP_PLUS, "KP PLUS"}, {SDLK_KP_ENTER, "KP ENTER"},
    {SDLK_KP_EQUALS, "KP EQUALS"}, {SDLK_UP, "UP"}, {SDLK_DOWN, "DOWN"}, {SDLK_RIGHT, "RIGHT"},
    {SDLK_LEFT, "LEFT"}, {SDLK_INSERT, "INSERT"}, {SDLK_HOME, "HOME"}, {SDLK_END, "END"},
    {SDLK_PAGEUP, "PAGE UP"}, {SDLK_PAGEDOWN, "PAGE DOWN"}, {SDLK_NUMLOCK, "NUM LOCK"},
    {SDLK_CAPSLOCK, "CAPS LOCK"}, {SDLK_SCROLLOCK, "SCRL LOCK"}, {SDLK_RSHIFT, "SHIFT R"},
    {SDLK_LSHIFT, "SHIFT L"}, {SDLK_RCTRL, "CTRL R"}, {SDLK_LCTRL, "CTRL L"}, {SDLK_RALT, "ALT R"},
    {SDLK_LALT, "ALT L"}, {SDLK_LSUPER, "SUPER L"}, {SDLK_RSUPER, "SUPER R"}, {SDLK_MODE, "ALT GR"},
    {SDLK_HELP, "HELP"}, {SDLK_PRINT, "PRINT"}, {SDLK_SYSREQ, "SYSREQ"}, {SDLK_BREAK, "BREAK"},
    {SDLK_MENU, "MENU"}, {SDLK_POWER, "POWER"}, {SDLK_UNDO, "UNDO"},
#ifdef __EMSCRIPTEN__
    // Departure: web-key-names. The browser's SDL has no numbers of its own
    // for these: its Compose is the menu key's number and its Euro the digit
    // 2's, and the page showed the key 2 as "EURO".
    {SDLK_APPLICATION, "MENU"},
#else
    {SDLK_RMETA, "META R"}, {SDLK_LMETA, "META L"}, {SDLK_COMPOSE, "COMPOSE"}, {SDLK_EURO, "EURO"},
#endif
};
// clang-format on

// The names made on the fly ("Q", "KP5", "F12", "W 160") each keep their own
// storage for the run: a screen asks for two names before it draws either, and
// with one shared buffer both cells of a row showed the second key's name.
const char* keptName(int key, const char* made)
{
    static std::map<int, std::string> names;
    return names.try_emplace(key, made).first->second.c_str();
}

// A strict number: an optional minus and one to six digits, nothing else.
bool readStrictNumber(const char* text, size_t length, int& out)
{
    size_t i = 0;
    const bool negative = length > 0 && text[0] == '-';
    i += negative ? 1 : 0;
    if (length == i || length - i > 6) {
        return false;
    }
    int value = 0;
    for (; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    out = negative ? -value : value;
    return true;
}

// The comma-separated numbers after the token's colon; false when one is not
// a number or there are not exactly `count` of them.
bool readExactNumbers(const char* token, int* values, int count)
{
    const char* p = tokenValue(token);
    for (int i = 0; i < count; ++i) {
        const char* end = std::strchr(p, ',');
        const bool last = i == count - 1;
        if (last != (end == nullptr)) {
            return false;
        }
        const size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        if (!readStrictNumber(p, length, values[i])) {
            return false;
        }
        p = end != nullptr ? end + 1 : p;
    }
    return true;
}

bool isPadButton(int value)
{
    return value == noPadButton || (value >= PadA && value <= PadDpadRight);
}

// What reading a file has taken so far: which settings it gave.
struct Taken {
    bool numbers[settingRowCount] = {}; // by row
    bool buttons[consoleButtonCount] = {};
    // Where each binding the file gave stands, for a line about it later.
    int bindingLine[consoleButtonCount] = {};
    std::string bindingToken[consoleButtonCount];
};

// A second entry of a setting already taken: the first one stands.
constexpr const char* keptFirst = "the first one is kept";

void complain(DamageReport& report, int line, const char* token, const char* why, const char* outcome)
{
    if (!report.showing()) {
        report.add({});
        return;
    }
    char text[400];
    std::snprintf(text, sizeof text, "settings: line %d: \"%s\" %s: %s", line, token, why, outcome);
    report.add(text);
}

// A setting of one number: taken (`seen` set) when its row takes the number
// and the setting was not taken before; otherwise the reason why not.
const char* takeNumber(const char* token, const SettingRow& row, bool& seen, Settings& out)
{
    int value = 0;
    if (!readExactNumbers(token, &value, 1) || !takesValue(row, value)) {
        return row.unfit;
    }
    if (seen) {
        static std::string again;
        again = std::string("sets ") + row.named + " again";
        return again.c_str();
    }
    row.field.set(out, value);
    seen = true;
    return nullptr;
}

// One entry: taken into `out`, or a reason why not.
const char* takeEntry(const char* token, int line, Settings& out, Taken& taken)
{
    if (const SettingRow* row = findSettingRow(token[0]); row != nullptr) {
        return takeNumber(token, *row, taken.numbers[row - settingRows], out);
    }
    int values[4];
    switch (token[0]) {
    case 'b': {
        if (!readExactNumbers(token, values, 4) || values[0] < 0 || values[0] >= consoleButtonCount) {
            return "is not a binding of a console button 0-18, two keys and a pad button";
        }
        const int button = values[0];
        for (int k = 1; k <= keysPerButton; ++k) {
            if (values[k] != none && keyName(values[k]) == nullptr) {
                return "binds a key number that is no key";
            }
        }
        if (!isPadButton(values[3])) {
            return "binds a pad button that is none of 0-14";
        }
        if (taken.buttons[button]) {
            return "binds the same button again";
        }
        out.bindings[button] = {{static_cast<int16_t>(values[1]), static_cast<int16_t>(values[2])},
                                static_cast<int16_t>(values[3])};
        taken.buttons[button] = true;
        taken.bindingLine[button] = line;
        taken.bindingToken[button] = token;
        return nullptr;
    }
    default:
        return "has an unknown tag";
    }
}

// The flag of `taken` for the setting `token` is an entry of, or nullptr for
// an entry of no setting.
bool* settingFlag(const char* token, Taken& taken)
{
    if (const SettingRow* row = findSettingRow(token[0]); row != nullptr) {
        return &taken.numbers[row - settingRows];
    }
    if (token[0] == 'b') {
        const int button = std::atoi(tokenValue(token));
        return button >= 0 && button < consoleButtonCount ? &taken.buttons[button] : nullptr;
    }
    return nullptr;
}

// Departure: settings-keep-the-way-out. The settings page never lets a change
// leave a way to move, to choose or to leave without a key or a pad button
// (settingspage.cpp, rebind.cpp); a file could, and then the player could neither swim up nor
// reach DEFAULTS. Each such binding gets its default back, with one line.
void keepTheWaysOut(Settings& out, const Taken& taken, DamageReport& report)
{
    const Settings shipped = defaultSettings();
    for (int bare = bareNeededButton(out); bare >= 0; bare = bareNeededButton(out)) {
        const std::string why = std::string("leaves ") + buttonNames[bare] + " with no key or pad button";
        complain(report, taken.bindingLine[bare], taken.bindingToken[bare].c_str(), why.c_str(), "default used");
        out.bindings[bare] = shipped.bindings[bare];
    }
}

} // namespace

Settings defaultSettings()
{
    Settings s{};
    for (const SettingRow& row : settingRows) {
        row.field.set(s, row.defaultValue);
    }
    for (ButtonBinding& b : s.bindings) {
        b = {{none, none}, noPadButton};
    }
    // The README's Controls. The arrows are the first keys of the four
    // directions; Enter on the keypad always counts as Enter.
    s.bindings[ButtonUp] = {{SDLK_UP, SDLK_KP8}, PadDpadUp};
    s.bindings[ButtonUpLeft] = {{SDLK_KP7, none}, noPadButton};
    s.bindings[ButtonLeft] = {{SDLK_LEFT, SDLK_KP4}, PadDpadLeft};
    s.bindings[ButtonDownLeft] = {{SDLK_KP1, none}, noPadButton};
    s.bindings[ButtonDown] = {{SDLK_DOWN, SDLK_KP2}, PadDpadDown};
    s.bindings[ButtonDownRight] = {{SDLK_KP3, none}, noPadButton};
    s.bindings[ButtonRight] = {{SDLK_RIGHT, SDLK_KP6}, PadDpadRight};
    s.bindings[ButtonUpRight] = {{SDLK_KP9, none}, noPadButton};
    s.bindings[ButtonStart] = {{SDLK_RETURN, SDLK_SPACE}, PadStart};
    s.bindings[ButtonSelect] = {{SDLK_TAB, none}, PadBack};
    s.bindings[ButtonL] = {{SDLK_l, none}, PadLeftShoulder};
    s.bindings[ButtonR] = {{SDLK_r, none}, PadRightShoulder};
    // The pad's face buttons by place: the console's A sits where a standard
    // pad has X, and its X where the pad has A.
    s.bindings[ButtonA] = {{SDLK_a, none}, PadX};
    s.bindings[ButtonB] = {{SDLK_b, none}, PadB};
    s.bindings[ButtonX] = {{SDLK_x, none}, PadA};
    s.bindings[ButtonY] = {{SDLK_y, none}, PadY};
    s.bindings[ButtonVolumeUp] = {{SDLK_EQUALS, SDLK_KP_PLUS}, noPadButton};
    s.bindings[ButtonVolumeDown] = {{SDLK_MINUS, SDLK_KP_MINUS}, noPadButton};
    s.bindings[ButtonClick] = {{SDLK_KP5, none}, PadLeftStick};
    return s;
}

int bareNeededButton(const Settings& s)
{
    constexpr int neededButtons[] = {ButtonUp, ButtonDown, ButtonLeft, ButtonRight, ButtonA, ButtonB};
    for (const int button : neededButtons) {
        const ButtonBinding& b = s.bindings[button];
        if (b.keys[0] == none && b.keys[1] == none && b.padButton == noPadButton) {
            return button;
        }
    }
    return -1;
}

bool bindingsUsable(const Settings& s)
{
    return bareNeededButton(s) < 0;
}

const char* keyName(int key)
{
    for (const NamedKey& k : namedKeys) {
        if (k.key == key) {
            return k.name;
        }
    }
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) {
        const char made[2] = {static_cast<char>(key >= SDLK_a ? key - SDLK_a + 'A' : key), '\0'};
        return keptName(key, made);
    }
    // The browser's SDL numbers the keypad's digits 1 to 9, then 0: each is
    // looked up on its own.
    constexpr int keypadDigits[] = {SDLK_KP0, SDLK_KP1, SDLK_KP2, SDLK_KP3, SDLK_KP4,
                                    SDLK_KP5, SDLK_KP6, SDLK_KP7, SDLK_KP8, SDLK_KP9};
    for (int digit = 0; digit < 10; ++digit) {
        if (key == keypadDigits[digit]) {
            char made[8];
            std::snprintf(made, sizeof made, "KP%d", digit);
            return keptName(key, made);
        }
    }
    // Each looked up on its own too: the browser's SDL numbers F13 on apart
    // from F12, and the page showed F15 as "F49".
    constexpr int functionKeys[] = {
        SDLK_F1,  SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,  SDLK_F6,  SDLK_F7,  SDLK_F8,  SDLK_F9,
        SDLK_F10, SDLK_F11, SDLK_F12, SDLK_F13, SDLK_F14, SDLK_F15,
#ifdef __EMSCRIPTEN__
        SDLK_F16, SDLK_F17, SDLK_F18, SDLK_F19, SDLK_F20, SDLK_F21, SDLK_F22, SDLK_F23, SDLK_F24,
#endif
    };
    for (size_t f = 0; f < sizeof functionKeys / sizeof functionKeys[0]; ++f) {
        if (key == functionKeys[f]) {
            char made[8];
            std::snprintf(made, sizeof made, "F%d", static_cast<int>(f) + 1);
            return keptName(key, made);
        }
    }
#ifndef __EMSCRIPTEN__ // the browser's SDL has no such numbers
    if (key >= SDLK_WORLD_0 && key <= SDLK_WORLD_95) {
        // The keys of other layouts' letters (an AZERTY's E acute, a QWERTZ's
        // umlauts) come as these numbers.
        char made[8];
        std::snprintf(made, sizeof made, "W %d", key);
        return keptName(key, made);
    }
#endif
    return nullptr;
}

Settings readSettings(const char* text, std::vector<std::string>& complaints)
{
    Settings out = defaultSettings();
    Taken taken; // every setting the file gave an entry of
    Taken good;  // those whose entry was taken
    Token token;
    size_t at = 0;
    size_t next = 0;
    // Departure: few-damage-lines (see textfile.h). Lines are counted once
    // for the whole reading, and only the first few damaged ones are shown:
    // each complaint used to count its line from the top of the file, and a
    // megabyte of damage took half a minute.
    LineCounter lines(text);
    DamageReport report(complaints, settingsFile);
    static constexpr const char* anyTag = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#";
    while (scanTaggedLine(text, at, anyTag, token, next)) {
        // An entry whose line the file does not end was cut short by the
        // file's end: "b:8,13,3" may be what is left of "b:8,13,32,6".
        const bool cutShort = text[next] != '\n';
        const int line = lines.lineAt(next);
        // What stands for this entry's setting when the entry is dropped: the
        // file's first good entry of it, or the default.
        const bool* kept = settingFlag(token.text, good);
        const bool firstKept = kept != nullptr && *kept;
        const char* why = token.truncated ? "is too long"
                          : cutShort      ? "is cut short by the end of the file"
                                          : takeEntry(token.text, line, out, taken);
        if (why == nullptr) {
            *settingFlag(token.text, good) = true;
        } else {
            // Departure: settings-say-what-is-kept. A second entry of a
            // setting said "default used" while the first one stood.
            complain(report, line, token.text, why, firstKept ? keptFirst : "default used");
            // The first entry of a setting decides it, even a damaged one.
            if (bool* seen = settingFlag(token.text, taken); seen != nullptr) {
                *seen = true;
            }
        }
        at = next;
    }
    // Departure: missing-settings-silent. A setting the file does not hold
    // (a file written by hand, or by an older game) simply takes its default:
    // a line for each made 25 lines of a one-line file.
    keepTheWaysOut(out, taken, report);
    report.finish();
    return out;
}

std::string writeSettingsText(const Settings& from)
{
    std::string text = "SHOALWARD settings, written by the game (its settings page and the volume keys)\n"
                       "Keys are SDL key numbers (0 none), pad buttons the standard layout's (-1 none)\n\n";
    char line[160];
    const auto writeRows = [&](bool webPageOnly) {
        for (const SettingRow& row : settingRows) {
            if (row.webPageOnly == webPageOnly) {
                std::snprintf(line, sizeof line, "%c:%d   %s\n", row.tag, row.field.get(from), row.remark);
                text += line;
            }
        }
    };
    writeRows(false);
    for (int b = 0; b < consoleButtonCount; ++b) {
        const ButtonBinding& binding = from.bindings[b];
        std::string keys;
        for (const int16_t key : binding.keys) {
            const char* name = key != none ? keyName(key) : nullptr;
            if (name != nullptr) {
                keys += keys.empty() ? "" : " or ";
                keys += name;
            }
        }
        std::snprintf(line, sizeof line, "b:%d,%d,%d,%d   %s   %s\n", b, binding.keys[0], binding.keys[1],
                      binding.padButton, buttonNames[b], keys.empty() ? "no key" : keys.c_str());
        text += line;
    }
    // The web page's own settings last: a desktop never uses them, but keeps
    // them for a file carried back to the page.
    writeRows(true);
    return text;
}

bool writeSettingsFile(const Settings& from, char* why, size_t whySize)
{
    const std::string text = writeSettingsText(from);
    return writeWholeFile(settingsFile, "settings.XXXXXX", text.data(), text.size(), why, whySize);
}

// Departure: kept-settings. Every run used to start from the same volume, in a
// window, with the fixed keys: a player had to set them again each time.
void loadSettings()
{
    settings = defaultSettings();
    settingsKept = true;
    char* text = readKeptTextFile(settingsFile, "defaults used");
    if (text == nullptr) {
        return;
    }
    std::vector<std::string> complaints;
    settings = readSettings(text, complaints);
    std::free(text);
    for (const std::string& line : complaints) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

bool saveSettings()
{
    if (!settingsKept) {
        return true;
    }
    char why[128];
    if (!writeSettingsFile(settings, why, sizeof why)) {
        std::fprintf(stderr, "settings: not saved: %s\n", why);
        return false;
    }
    webStoreSettings(); // the browser's copy
    return true;
}

VolumeRung volumeRungOf(int level)
{
    int rung = 0;
    int at = 0;
    while (at < level && volumeStepFrom(at, true) != 0) {
        at += volumeStepFrom(at, true);
        ++rung;
    }
    return {rung, at == level};
}

int volumeRungCount()
{
    return volumeRungOf(std::numeric_limits<int>::max()).rung + 1;
}

bool pressVolume(Uint8 button)
{
    if (button != ButtonVolumeUp && button != ButtonVolumeDown) {
        return false;
    }
    // Departure: volume-ladder (see sound.cpp): one audible step per press.
    changeVolume(volumeStepFrom(volume, button == ButtonVolumeUp));
    playSound(SoundBite, 0);
    if (settings.volume != volume) {
        // Departure: kept-settings: the next run starts where the player left it.
        settings.volume = volume;
        saveSettings();
    }
    return true;
}
