// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "input/promptsource.h"

#include "input/buttons.h"
#include "input/padbuttons.h"
#if SHOALWARD_PADS
#include "input/pad.h"
#endif
#include "input/settings.h"

namespace {

// Nothing has been pressed yet: the pad when one is in use, else the keys.
bool sourceNoted = false;
PromptSource notedSource = PromptSource::Keys;
bool touchShown = false;

// The console's names of its buttons, as printed on it and on the page's touch
// controls.
constexpr const char* consoleNames[consoleButtonCount] = {
    "UP", "UP LEFT", "LEFT", "DOWN LEFT", "DOWN", "DOWN RIGHT", "RIGHT",  "UP RIGHT", "START", "SELECT",
    "L",  "R",       "A",    "B",         "X",    "Y",          "VOL UP", "VOL DOWN", "CLICK",
};

// The standard layout's buttons by the names printed on a pad.
constexpr const char* padNames[PadDpadRight + 1] = {
    "A",       "B",  "X",  "Y",      "BACK",     "GUIDE",    "START",     "L STICK",
    "R STICK", "LB", "RB", "PAD UP", "PAD DOWN", "PAD LEFT", "PAD RIGHT",
};

} // namespace

PromptSource promptSource()
{
#ifdef __EMSCRIPTEN__
    return touchShown ? PromptSource::Buttons : PromptSource::Keys;
#elif !SHOALWARD_PADS
    return PromptSource::Buttons; // the console: its own buttons
#else
    if (sourceNoted) {
        return notedSource;
    }
    return padLayerInUse() ? PromptSource::Pad : PromptSource::Keys;
#endif
}

void notePromptSource(PromptSource source)
{
    sourceNoted = true;
    notedSource = source;
}

void useTouchPrompts(bool on)
{
    touchShown = on;
}

std::string promptName(int button, PromptSource source)
{
    if (button < 0 || button >= consoleButtonCount) {
        return "";
    }
    const ButtonBinding& b = settings.bindings[button];
    if (source == PromptSource::Keys) {
        for (const int16_t key : b.keys) {
            if (const char* name = keyName(key); name != nullptr) {
                return name;
            }
        }
    }
    if (source != PromptSource::Buttons && b.padButton >= 0 && b.padButton <= PadDpadRight) {
        return padNames[b.padButton];
    }
    return consoleNames[button];
}

std::string pressPrompt(int button)
{
    return "PRESS " + promptName(button, promptSource());
}

const char* padButtonLabel(int padButton)
{
    return padButton >= 0 && padButton <= PadDpadRight ? padNames[padButton] : "-";
}
