// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "screens/settingspage.h"

#include "input/buttons.h"
#include "input/events.h"
#include "input/rebind.h"
#include "input/settings.h"
#include "platform/clock.h"
#include "platform/web.h"
#include "render/font.h"
#include "render/hud.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "screens/prompt.h"
#include "sound/sound.h"

#include <SDL_gfxPrimitives.h>

#include <string>

namespace {

constexpr Uint32 pageColour = 0x051326FF;
constexpr Uint32 cursorColour = 0x2C4486FF;
constexpr int glyph = 8;      // the small font's cell
constexpr int rowHeight = 10; // a row of the page
constexpr int firstRow = 20;  // the first row's top

// The main part's rows: the controls, then a row of each setting of one
// number. The web page's own ones stand last in the table and show only where
// there are touch controls: the web page.
#ifdef __EMSCRIPTEN__
constexpr bool webPage = true;
#else
constexpr bool webPage = false;
#endif
constexpr int rowsShown()
{
    int count = 0;
    for (const SettingRow& row : settingRows) {
        count += !row.webPageOnly || webPage ? 1 : 0;
    }
    return count;
}
constexpr int RowControls = 0;
constexpr int mainRows = 1 + rowsShown();
// The hint under the last row stays above the footer's first line (y 220).
static_assert(firstRow + (mainRows * 2 + 2) * rowHeight + glyph <= 220, "the settings page has no room for its rows");
// The setting of main row `row` (after the controls).
const SettingRow& rowSetting(int row)
{
    return settingRows[row - 1];
}
constexpr int defaultsRow = consoleButtonCount; // the controls' last row
constexpr int controlRows = consoleButtonCount + 1;
constexpr int columns = keysPerButton + 1; // two keys, then the pad button

// The volume bar's rungs: 4 pixels apart, lit and unlit.
constexpr int volumeRungPitch = 4;
constexpr Uint32 volumeLitColour = 0x80B5ECFF;
constexpr Uint32 volumeDarkColour = 0x56648CFF;

std::string line; // what the last change did, for one line at the bottom

// A page event: a console button, back (B or Escape) or the window closed.
enum class PageInput : uint8_t { None, Up, Down, Left, Right, Choose, Back, Quit, Other };

// Escape leaves the game everywhere else: here it is the way back, so it is
// taken before the keyboard layer makes it the quit. True when an Escape press
// stands first in the queue (taken); a release there is taken and dropped.
bool escapeFirst()
{
    for (;;) {
#ifdef __EMSCRIPTEN__
        // The browser's SDL cannot peek at its queue (asked to, it threw and
        // the page stopped taking keys): the page looks at it itself.
        const int escape = webFirstEventIsEscape();
        if (escape == 0) {
            return false;
        }
        SDL_Event taken;
        gamePollEvent(&taken);
        if (escape == 1) {
            return true;
        }
#else
        SDL_Event peeked;
        SDL_PumpEvents();
        if (SDL_PeepEvents(&peeked, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) != 1 ||
            (peeked.type != SDL_KEYDOWN && peeked.type != SDL_KEYUP) || peeked.key.keysym.sym != SDLK_ESCAPE) {
            return false;
        }
        SDL_PeepEvents(&peeked, 1, SDL_GETEVENT, SDL_ALLEVENTS);
        if (peeked.type == SDL_KEYDOWN) {
            return true;
        }
#endif
    }
}

PageInput nextPageInput()
{
    PageInput input = PageInput::Back;
    pollEvents(
        nextEvent,
        [&](const SDL_Event& event) {
            if (event.type == SDL_QUIT) {
                input = PageInput::Quit;
                return false;
            }
            if (event.type != SDL_JOYBUTTONDOWN) {
                return true;
            }
            switch (event.jbutton.button) {
            case ButtonUp:
                input = PageInput::Up;
                break;
            case ButtonDown:
                input = PageInput::Down;
                break;
            case ButtonLeft:
                input = PageInput::Left;
                break;
            case ButtonRight:
                input = PageInput::Right;
                break;
            case ButtonA:
                input = PageInput::Choose;
                break;
            case ButtonB:
                input = PageInput::Back;
                break;
            default:
                input = PageInput::Other;
                break;
            }
            return false;
        },
        [] {
            restAfterEmptyPoll();
            return true;
        },
        [] { return !escapeFirst(); }); // an Escape press: back, input's first value
    return input;
}

void text(int column, int row, const std::string& s)
{
    drawText(screen, column * glyph, firstRow + row * rowHeight, s.c_str(), -1, StyleSmall);
}

void cursorAt(int column, int row, int width)
{
    const int x = column * glyph;
    const int y = firstRow + row * rowHeight;
    boxColor(screen, static_cast<Sint16>(x - 1), static_cast<Sint16>(y - 1), static_cast<Sint16>(x + width * glyph),
             static_cast<Sint16>(y + glyph), cursorColour);
}

std::string fitted(const char* name, size_t width)
{
    std::string s = name != nullptr ? name : "-";
    return s.size() > width ? s.substr(0, width) : s;
}

// The bottom lines: what the buttons do here, and the last change's line.
void drawFooter(const char* doing)
{
    const PromptSource source = promptSource();
    const std::string help = promptName(ButtonA, source) + " " + doing + "  " + promptName(ButtonB, source) +
                             (source == PromptSource::Keys ? " OR ESCAPE BACK" : " BACK");
    drawText(screen, 4, 220, fitted(help.c_str(), 39).c_str(), -1, StyleSmall);
    drawText(screen, 4, 230, fitted(line.c_str(), 39).c_str(), -1, StyleSmall);
}

// The volume as the rungs of the volume buttons' ladder, lit up to the one in
// force: a bare "102" of 128 told a player nothing of how far it goes.
void drawVolumeBar(int column, int row)
{
    const int x = column * glyph;
    const int y = firstRow + row * rowHeight;
    const int rungs = volumeRungCount();
    const int lit = volumeRungOf(settings.volume).rung;
    for (int r = 1; r < rungs; ++r) {
        const int left = x + (r - 1) * volumeRungPitch;
        const Uint32 colour = r <= lit ? volumeLitColour : volumeDarkColour;
        boxColor(screen, static_cast<Sint16>(left), static_cast<Sint16>(y),
                 static_cast<Sint16>(left + volumeRungPitch - 2), static_cast<Sint16>(y + glyph - 2), colour);
    }
}

void drawMain(int row)
{
    boxColor(screen, 0, 0, 319, 239, pageColour);
    drawText(screen, 4, 4, "SETTINGS", -1, StyleSmall);
    cursorAt(1, row * 2, 38);
    text(1, RowControls * 2, "CONTROLS");
    for (int r = RowControls + 1; r < mainRows; ++r) {
        const SettingRow& setting = rowSetting(r);
        text(1, r * 2, setting.label);
        if (setting.volumeLadder) {
            drawVolumeBar(27, r * 2);
        } else {
            text(27, r * 2, setting.values[settingValueIndex(setting, setting.field.get(settings))].shown);
        }
    }
    text(1, mainRows * 2 + 2, "LEFT AND RIGHT CHANGE A VALUE");
    drawFooter("CHOOSES");
    SDL_Flip(screen);
}

void drawControls(int row, int column, const char* capturing)
{
    boxColor(screen, 0, 0, 319, 239, pageColour);
    drawText(screen, 4, 4, "CONTROLS   KEY 1     KEY 2     PAD", -1, StyleSmall);
    // Twenty rows from y 20: the page scrolls none, the rows are 9 high.
    for (int r = 0; r < controlRows; ++r) {
        const int y = 16 + r * 10;
        if (r == row) {
            const int x = r == defaultsRow ? 0 : 80 + column * 80;
            boxColor(screen, static_cast<Sint16>(x), static_cast<Sint16>(y - 1), static_cast<Sint16>(x + 78),
                     static_cast<Sint16>(y + 8), cursorColour);
        }
        if (r == defaultsRow) {
            drawText(screen, 4, y, "DEFAULTS", -1, StyleSmall);
            continue;
        }
        const ButtonBinding& b = settings.bindings[r];
        const char* const cells[] = {consoleButtonName(r), keyName(b.keys[0]), keyName(b.keys[1]),
                                     padButtonName(b.padButton)};
        for (int c = 0; c < 4; ++c) {
            drawText(screen, controlsColumnX[c], y, fitted(cells[c], controlsColumnChars).c_str(), -1, StyleSmall);
        }
    }
    if (capturing != nullptr) {
        line = capturing;
    }
    drawFooter(row == defaultsRow ? "RESTORES" : "REBINDS");
    SDL_Flip(screen);
}

int stepped(int value, int by, int count)
{
    return (value + by + count) % count;
}

// The controls part: false when the window was closed.
bool runControls()
{
    int row = 0;
    int column = 0;
    line.clear();
    for (;;) {
        drawControls(row, column, nullptr);
        switch (nextPageInput()) {
        case PageInput::Up:
            row = stepped(row, -1, controlRows);
            break;
        case PageInput::Down:
            row = stepped(row, 1, controlRows);
            break;
        case PageInput::Left:
            column = stepped(column, -1, columns);
            break;
        case PageInput::Right:
            column = stepped(column, 1, columns);
            break;
        case PageInput::Choose: {
            if (row == defaultsRow) {
                restoreDefaultBindings(settings);
                line = "DEFAULTS RESTORED";
                break;
            }
            const std::string asking =
                std::string("PRESS THE NEW ") + (column < keysPerButton ? "KEY" : "BUTTON") + " - 10 S";
            drawControls(row, column, asking.c_str());
            const Capture got = captureBinding(captureTimeoutMs);
            if (got.what == Captured::Quit) {
                return false;
            }
            line = applyCapture(got, row, column < keysPerButton ? column : 0);
            drainEvents(); // the new key's release stands for nothing yet
            break;
        }
        case PageInput::Back:
            line.clear();
            return true;
        case PageInput::Quit:
            return false;
        default:
            break;
        }
    }
}

// A value's next place among `count`: Left and Right stop at the ends, as a
// player expects of a slider; A, which only goes one way, comes round again.
int moved(int value, int by, int count, bool wrap)
{
    if (wrap) {
        return stepped(value, by, count);
    }
    const int next = value + by;
    return next < 0 ? 0 : next >= count ? count - 1 : next;
}

void changeValue(int row, int by, bool wrap)
{
    if (row == RowControls) {
        return;
    }
    const SettingRow& setting = rowSetting(row);
    if (setting.volumeLadder) {
        pressVolume(by > 0 ? ButtonVolumeUp : ButtonVolumeDown); // moves the volume and applies it
        return;
    }
    const int count = settingValueCount(setting);
    const int at = settingValueIndex(setting, setting.field.get(settings));
    // A switch flips whichever way it is pushed.
    const int next = count == 2 ? 1 - at : moved(at, by, count, wrap);
    setting.field.set(settings, setting.values[next].number);
    applySetting(setting);
    if (setting.applies == SettingApplies::NextStart) {
        line = "FROM THE NEXT START";
    }
    if (setting.webPageOnly) {
        saveSettings(); // kept as applied: a reload on this page must not lose it
    }
}

} // namespace

const char* padButtonName(int padButton)
{
    static constexpr const char* names[] = {
        "A",       "B",  "X",  "Y",      "BACK",     "GUIDE",    "START",     "L STICK",
        "R STICK", "LB", "RB", "PAD UP", "PAD DOWN", "PAD LEFT", "PAD RIGHT",
    };
    return padButton >= 0 && padButton < static_cast<int>(sizeof names / sizeof names[0]) ? names[padButton] : nullptr;
}

Capture captureBinding(Uint32 timeoutMs)
{
    const Uint32 since = gameTicks();
    Capture capture = {Captured::TimedOut, 0};
    // The raw queue: the key or pad button itself, before any layer reads it.
    pollEvents([](SDL_Event* event) { return gamePollEvent(event) != 0; },
               [&](const SDL_Event& event) {
                   switch (event.type) {
                   case SDL_QUIT:
                       capture = {Captured::Quit, 0};
                       return false;
                   case SDL_KEYDOWN:
                       capture = event.key.keysym.sym == SDLK_ESCAPE ? Capture{Captured::Cancelled, 0}
                                                                     : Capture{Captured::Key, event.key.keysym.sym};
                       return false;
                   case SDL_JOYBUTTONDOWN:
                       capture = {Captured::PadButton, event.jbutton.button};
                       return false;
                   default:
                       return true;
                   }
               },
               [&] {
                   if (gameTicks() - since >= timeoutMs) {
                       return false;
                   }
                   gameDelay(idlePollMs);
                   return true;
               });
    return capture;
}

const char* applyCapture(const Capture& capture, int button, int slot)
{
    static std::string said;
    switch (capture.what) {
    case Captured::Key:
        said = rebindLine(rebindKey(settings, button, slot, capture.value), fitted(keyName(capture.value), 12).c_str());
        return said.c_str();
    case Captured::PadButton:
        said = rebindLine(rebindPad(settings, button, capture.value), fitted(padButtonName(capture.value), 12).c_str());
        return said.c_str();
    case Captured::TimedOut:
        return "NOTHING PRESSED - KEPT";
    case Captured::Cancelled:
    case Captured::Quit:
        return "KEPT";
    }
    return "";
}

void applySetting(const SettingRow& row)
{
    switch (row.applies) {
    case SettingApplies::WhereUsed:
    case SettingApplies::NextStart:
        break;
    case SettingApplies::Volume:
        volume = settings.volume;
        setChunkVolumes(volume);
        break;
    case SettingApplies::Hud:
        hudShowsScore = settings.hud == HudStyle::Score;
        break;
    case SettingApplies::TouchLayout:
        webShowTouchLayout(settings.touchLeftHanded, static_cast<int>(settings.touchButtons));
        break;
    }
}

void applySettings()
{
    // Each way of applying once: rows may share one (both touch rows are one
    // layout, shown once).
    for (int i = 0; i < settingRowCount; ++i) {
        bool applied = false;
        for (int j = 0; j < i; ++j) {
            applied = applied || settingRows[j].applies == settingRows[i].applies;
        }
        if (!applied) {
            applySetting(settingRows[i]);
        }
    }
}

bool runSettingsPage()
{
    int row = 0;
    bool open = true;
    line.clear();
    drainEvents();
    while (open) {
        drawMain(row);
        switch (nextPageInput()) {
        case PageInput::Up:
            row = stepped(row, -1, mainRows);
            break;
        case PageInput::Down:
            row = stepped(row, 1, mainRows);
            break;
        case PageInput::Left:
            changeValue(row, -1, false);
            break;
        case PageInput::Right:
            changeValue(row, 1, false);
            break;
        case PageInput::Choose:
            if (row == RowControls) {
                if (!runControls()) {
                    saveSettings();
                    return false;
                }
            } else {
                changeValue(row, 1, true);
            }
            break;
        case PageInput::Back:
            open = false;
            break;
        case PageInput::Quit:
            saveSettings();
            return false;
        default:
            break;
        }
    }
    saveSettings();
    drainEvents();
    return true;
}
