// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "screens/prompt.h"

#include "input/buttons.h"
#include "input/padbuttons.h"
#include "input/settings.h"
#include "render/font.h"
#include "render/hud.h"
#include "render/surfaces.h"

#include <SDL_gfxPrimitives.h>

#include <algorithm>
#include <cstring>

namespace {

// Brand and title centre their prompt in the picture's box; the help pages
// right-align it in the tiny font at the bottom corner.
constexpr PromptPlace places[] = {
    {160, 222, StyleSmall, true, 0x051326FF, 96, 218, 224, 234},
    {160, 208, StyleSmall, true, 0x051626FF, 114, 206, 206, 217},
    {312, 228, StyleTiny, false, 0x040E21FF, 255, 226, 312, 234},
    {312, 221, StyleTiny, false, 0x040E21FF, 255, 219, 312, 227},
    // The table, FISH FOOD and the last picture centre theirs low in the
    // middle; the title's second line sits under its continue prompt.
    {160, 213, StyleSmall, true, 0x05132CFF, 108, 209, 212, 224},
    {160, 215, StyleSmall, true, 0x05132CFF, 108, 211, 212, 226},
    {160, 215, StyleSmall, true, 0x05132CFF, 108, 211, 212, 226},
    {160, 222, StyleSmall, true, 0x051626FF, 100, 219, 220, 232},
};

// The centre message box's bottom edge and middle, and the prompt box's height.
constexpr int messageBottom = 111;
constexpr int messageMiddle = 154;
constexpr int underBoxHeight = 14;
// The title's settings prompt: its text's right edge and top, in the free sea
// above the name's band, where no name of a key runs into the picture's own
// box of prompts.
constexpr int settingsPromptRight = 316;
constexpr int settingsPromptTop = 4;

} // namespace

const PromptPlace& picturePromptPlace(PicturePrompt picture)
{
    return places[static_cast<int>(picture)];
}

int promptLeft(const PromptPlace& place, int length)
{
    const int width = length * fontStyles[place.style].glyphWidth;
    return place.centred ? place.x - width / 2 : place.x - width;
}

void drawPicturePrompt(PicturePrompt picture)
{
    drawPictureLine(picture, pressPrompt(ButtonStart));
}

std::string tablePrompt()
{
    return promptName(ButtonY, promptSource()) + "  BEST ROUNDS";
}

void drawPictureLine(PicturePrompt picture, const std::string& text)
{
    const PromptPlace& place = picturePromptPlace(picture);
    const int length = static_cast<int>(text.size());
    const int left = promptLeft(place, length);
    const int right = left + length * fontStyles[place.style].glyphWidth;
    const int x1 = std::min<int>(place.coverX1, left - 2);
    const int x2 = std::max<int>(place.coverX2, right + 1);
    boxColor(screen, static_cast<Sint16>(std::max(x1, 0)), place.coverY1, static_cast<Sint16>(std::min(x2, 319)),
             place.coverY2, place.fill);
    forgetTextsUnder(std::max(x1, 0), place.coverY1, std::min(x2, 319), place.coverY2);
    drawText(screen, left, place.y, text.c_str(), -1, place.style);
    SDL_UpdateRect(screen, 0, 0, 0, 0);
}

void drawPromptUnderMessage(int button)
{
    drawLineUnderMessage(pressPrompt(button));
}

std::string pausePrompt()
{
    return pressPrompt(ButtonA) + "  " + promptName(ButtonSelect, promptSource()) + " SETTINGS";
}

void drawLineUnderMessage(const std::string& text)
{
    const int width = static_cast<int>(text.size()) * fontStyles[StyleSmall].glyphWidth;
    const int left = messageMiddle - width / 2;
    const int top = messageBottom + 2;
    boxColor(screen, static_cast<Sint16>(left - 6), static_cast<Sint16>(top), static_cast<Sint16>(left + width + 5),
             static_cast<Sint16>(top + underBoxHeight), boxBorderColour);
    boxColor(screen, static_cast<Sint16>(left - 5), static_cast<Sint16>(top + 1), static_cast<Sint16>(left + width + 4),
             static_cast<Sint16>(top + underBoxHeight - 1), boxFillColour);
    drawText(screen, left, top + 4, text.c_str(), -1, StyleSmall);
}

namespace {

// Up to two names, "A OR B", the first alone when both do not fit.
std::string eitherName(const std::string& first, const std::string& second)
{
    if (second.empty() || first == second) {
        return first;
    }
    const std::string both = first + " OR " + second;
    return both.size() <= controlsKeyChars ? both : first;
}

// The names of the keys bound to `button`, up to two.
std::string keysOf(int button)
{
    const ButtonBinding& b = settings.bindings[button];
    const char* first = keyName(b.keys[0]);
    const char* second = keyName(b.keys[1]);
    if (first == nullptr) {
        return second != nullptr ? second : "-";
    }
    return eitherName(first, second != nullptr ? second : "");
}

// The four directions' keys of one slot: "ARROWS" or "KEYPAD" for the shipped
// ones, else their names; empty when a direction has none there.
std::string directionKeys(int slot)
{
    constexpr int directions[] = {ButtonUp, ButtonDown, ButtonLeft, ButtonRight};
    constexpr SDLKey shipped[2][4] = {{SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT},
                                      {SDLK_KP8, SDLK_KP2, SDLK_KP4, SDLK_KP6}};
    bool asShipped = true;
    std::string names;
    for (int d = 0; d < 4; ++d) {
        const int16_t key = settings.bindings[directions[d]].keys[slot];
        const char* name = keyName(key);
        if (name == nullptr) {
            return "";
        }
        asShipped = asShipped && key == shipped[slot][d];
        names += (d > 0 ? " " : "") + std::string(name);
    }
    return asShipped ? (slot == 0 ? "ARROWS" : "KEYPAD") : names;
}

std::string padOf(int button)
{
    const int pad = settings.bindings[button].padButton;
    return pad >= 0 && pad <= PadDpadRight ? padButtonLabel(pad) : "-";
}

std::string fittedName(std::string s)
{
    return s.size() > controlsKeyChars ? s.substr(0, controlsKeyChars) : s;
}

} // namespace

ControlsColumn controlsColumn(PromptSource source)
{
    ControlsColumn c;
    if (source == PromptSource::Buttons) {
        return c; // the console's buttons are the BUTTON column itself
    }
    // The rows after the stick and the chord: one console button each.
    constexpr int single[] = {ButtonClick, ButtonStart, ButtonSelect, ButtonA, ButtonB,
                              ButtonX,     ButtonY,     ButtonL,      ButtonR};
    if (source == PromptSource::Keys) {
        c.heading = "DESKTOP KEY";
        c.rows[0] = eitherName(directionKeys(0), directionKeys(1));
        c.rows[0] = c.rows[0].empty() ? directionKeys(1) : c.rows[0];
        for (int i = 0; i < 9; ++i) {
            c.rows[1 + i] = keysOf(single[i]);
        }
        c.rows[10] = eitherName(promptName(ButtonL, source) + " AND " + promptName(ButtonR, source), "ESCAPE");
        c.rows[11] = keysOf(ButtonVolumeUp);
        c.rows[12] = keysOf(ButtonVolumeDown);
        c.rows[13] = "ALT AND ENTER";
    } else {
        c.heading = "PAD BUTTON";
        c.rows[0] = "STICK OR PAD";
        for (int i = 0; i < 9; ++i) {
            c.rows[1 + i] = padOf(single[i]);
        }
        c.rows[10] = padOf(ButtonL) + " AND " + padOf(ButtonR);
        c.rows[11] = padOf(ButtonVolumeUp);
        c.rows[12] = padOf(ButtonVolumeDown);
    }
    for (std::string& row : c.rows) {
        row = fittedName(row);
    }
    return c;
}

void drawControlsColumn()
{
    const ControlsColumn c = controlsColumn(promptSource());
    drawText(screen, controlsKeyX, controlsHeadingY, c.heading.c_str(), -1, StyleHud);
    for (int i = 0; i < controlsRowCount; ++i) {
        drawText(screen, controlsKeyX, controlsFirstRowY + i * controlsRowStep, c.rows[i].c_str(), -1, StyleTable);
    }
    SDL_UpdateRect(screen, 0, 0, 0, 0);
}

std::string replayControlsLine()
{
    const PromptSource source = promptSource();
    const std::string fast = promptName(ButtonB, source);
    const std::string pause = promptName(ButtonL, source);
    const std::string leave = source == PromptSource::Keys
                                  ? std::string("ESCAPE")
                                  : promptName(ButtonL, source) + " AND " + promptName(ButtonR, source);
    constexpr size_t fits = 39;
    for (const std::string& line : {fast + " FAST  " + pause + " PAUSES  " + leave + " LEAVES",
                                    fast + " FAST " + pause + " PAUSE " + leave + " OUT"}) {
        if (line.size() <= fits) {
            return line;
        }
    }
    // The way out is the window's too: the two held buttons matter most.
    return (fast + " FAST  " + pause + " PAUSES").substr(0, fits);
}

std::string helpBoostLine()
{
    const std::string boost = promptName(ButtonB, promptSource());
    constexpr size_t fits = (320 - 8 - helpBoostX) / 8;
    for (const std::string& line : {"HOLD " + boost + " TO BOOST AND SAVE MORE", boost + " BOOSTS AND SAVES MORE"}) {
        if (line.size() <= fits) {
            return line;
        }
    }
    return (boost + " BOOSTS").substr(0, fits);
}

void drawHelpBoostLine()
{
    drawText(screen, helpBoostX, helpBoostTop, helpBoostLine().c_str(), -1, StyleTable);
    SDL_UpdateRect(screen, 0, 0, 0, 0);
}

void drawSettingsPrompt()
{
    const std::string text = promptName(ButtonSelect, promptSource()) + " SETTINGS";
    const int width = static_cast<int>(text.size()) * fontStyles[StyleSmall].glyphWidth;
    const int left = settingsPromptRight - width;
    boxColor(screen, static_cast<Sint16>(left - 3), settingsPromptTop - 3, settingsPromptRight + 2,
             settingsPromptTop + 10, places[0].fill);
    drawText(screen, left, settingsPromptTop, text.c_str(), -1, StyleSmall);
    SDL_UpdateRect(screen, 0, 0, 0, 0);
}
