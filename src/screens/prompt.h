// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The prompts of the waits name what the player presses: the key bound to the
// console button, the pad button when a pad is in use, the console's or the
// page's own button elsewhere. The pictures keep their own words; the prompt
// is drawn over them.
#pragma once

#include "input/promptsource.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The pictures' lines that name a button, which the game's own line covers:
// the continue prompts, and the title's line of the best rounds.
enum class PicturePrompt : uint8_t { Brand, Title, Help, Controls, Table, FishFood, LastPicture, TitleTable };
// Draws the continue prompt over `picture` on the screen, and updates it there.
void drawPicturePrompt(PicturePrompt picture);
// Draws `text` in the place of `picture`'s line, covering the picture's own
// words, and updates the screen.
void drawPictureLine(PicturePrompt picture, const std::string& text);
// The title's line of the best rounds: Y's name through the source in use and
// "BEST ROUNDS".
std::string tablePrompt();
// Draws a box under the centre message box saying what goes on: "PRESS ENTER"
// for a continue wait, `button`'s name for another.
void drawPromptUnderMessage(int button);
// The same box holding `text`.
void drawLineUnderMessage(const std::string& text);
// Under the PAUSED box: the button that resumes and the one that opens the
// settings page, "PRESS A  TAB SETTINGS".
std::string pausePrompt();

// The CONTROLS page's column of what the player presses, row by row (stick,
// click, start, select, A, B, X, Y, L, R, the quit chord, the volume buttons,
// full screen), drawn from the bindings in force over bmp/controls.bmp, whose
// rows carry the buttons and the actions.
inline constexpr int controlsRowCount = 14;
inline constexpr int controlsKeyX = 84;
inline constexpr int controlsFirstRowY = 49; // the first row's text
inline constexpr int controlsRowStep = 11;
inline constexpr int controlsHeadingY = 33;
inline constexpr size_t controlsKeyChars = 21; // up to the actions' column
// The column's heading and rows through `source`: the keys, the pad's
// buttons, or nothing on the console's own buttons.
struct ControlsColumn {
    std::string heading;
    std::string rows[controlsRowCount];
};
ControlsColumn controlsColumn(PromptSource source);
void drawControlsColumn();

// Under a watched replay: what the watcher's buttons do, "B FAST  L PAUSES
// ESCAPE LEAVES" through the source in use (the quit chord where there is no
// Escape), in shorter words when the names are long, or only fast and pause.
std::string replayControlsLine();
inline constexpr int replayControlsY = 230;

// The HOW TO PLAY page's last line, what boost buys, naming the button bound
// to B: "HOLD B TO BOOST AND SAVE MORE", in the table's font beside the
// picture's boosting fish.
inline constexpr int helpBoostX = 56;
inline constexpr int helpBoostTop = 217;
std::string helpBoostLine();
void drawHelpBoostLine();

// On the title, right of its box: the key that opens the settings page
// (Select's), "TAB SETTINGS".
void drawSettingsPrompt();

// Where each picture's prompt goes: the text's first cell, its font style,
// and whether it is centred on x (else x is its right edge, exclusive).
struct PromptPlace {
    int16_t x;
    int16_t y;
    uint8_t style;
    bool centred;
    uint32_t fill; // the colour behind the text, 0xRRGGBBAA
    // The picture's own prompt, covered whatever the new one's length.
    int16_t coverX1, coverY1, coverX2, coverY2;
};
const PromptPlace& picturePromptPlace(PicturePrompt picture);
// The left edge of a prompt's text of `length` characters at `place`.
int promptLeft(const PromptPlace& place, int length);
