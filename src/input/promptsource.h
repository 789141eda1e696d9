// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Which of the player's means of play the prompts name (the keys, a pad, the
// console's or the page's own buttons), and the name of a console button
// through each: the words the prompts drawn over the pictures
// (screens/prompt.h) are made of, kept here with the input that notes the
// source in use, since they draw nothing.
#pragma once

#include <cstdint>
#include <string>

// What the player presses: decides the words of the prompts.
enum class PromptSource : uint8_t { Keys, Pad, Buttons };

// The source the prompts name: the last one the player used, at first the pad
// when one is in use, else the keys (the console and the page's touch
// controls: their own buttons).
PromptSource promptSource();
// A key or a pad press came: the prompts from now on name that source.
void notePromptSource(PromptSource source);
// The page shows its touch controls (or stops): on the browser, the prompts
// then name the on-screen buttons.
void useTouchPrompts(bool on);

// How the player knows console button `button` through `source`: "ENTER",
// "START", "KP 5". A button with no key bound falls back on its pad button,
// then on the console's name.
std::string promptName(int button, PromptSource source);
// "PRESS " and that name, through the source in use.
std::string pressPrompt(int button);

// A pad button's name as printed on a pad in the standard layout, "-" for none.
const char* padButtonLabel(int padButton);
