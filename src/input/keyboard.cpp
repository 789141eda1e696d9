// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "input/keyboard.h"

#include "input/buttons.h"
#include "input/settings.h"
#include "platform/clock.h"
#include "platform/display.h"

namespace {

// The arrow keys held at the moment, one bit each; the index into stickForArrows.
enum ArrowBit : unsigned {
    ArrowUp = 1,
    ArrowDown = 2,
    ArrowLeft = 4,
    ArrowRight = 8,
};

constexpr int noButton = -1;

// The stick button a set of held arrows stands for: one arrow its own way, two
// at right angles the diagonal between them. Opposite arrows and three or four
// at once stand for nothing.
constexpr int stickForArrows[16] = {
    noButton,        // none
    ButtonUp,        // up
    ButtonDown,      // down
    noButton,        // up down
    ButtonLeft,      // left
    ButtonUpLeft,    // up left
    ButtonDownLeft,  // down left
    noButton,        // up down left
    ButtonRight,     // right
    ButtonUpRight,   // up right
    ButtonDownRight, // down right
    noButton,        // up down right
    noButton,        // left right
    noButton,        // up left right
    noButton,        // down left right
    noButton,        // all four
};

unsigned heldArrows = 0;
int pressedStick = noButton; // the stick button the arrows last pressed

// Fingers never lift two keys at the same instant: letting go of a diagonal
// releases one arrow a little before the other. Until this long after the
// first release, letting go of the second one too counts as letting go of the
// diagonal, which then stays the fish's course.
constexpr Uint32 diagonalGraceMs = 80;
// The keys are read once a frame, and a frame that sleeps toward its 55 ms
// period reads them up to that much after they came: two releases 80 ms apart
// can be read 135 ms apart, so the grace counts from the readings with that
// lag added.
constexpr Uint32 readingLagMs = 55;
int fadingDiagonal = noButton;  // the diagonal that the first release left
Uint32 fadingSince = 0;         // when that release came
bool returnWasToggle = false;   // the Return now held toggled fullscreen: its release is no button
int heldKeypadStick = noButton; // the keypad direction last pressed, until its release

// The four directions whose first key combines with the others' into the
// diagonals, as the arrow keys do by default; a direction's second key and the
// diagonals' keys press their button alone, as the keypad's do.
constexpr struct {
    Uint8 button;
    unsigned bit;
} combiningDirections[] = {
    {ButtonUp, ArrowUp},
    {ButtonDown, ArrowDown},
    {ButtonLeft, ArrowLeft},
    {ButtonRight, ArrowRight},
};

unsigned arrowBit(SDLKey key)
{
    for (const auto& d : combiningDirections) {
        if (key != SDLK_UNKNOWN && settings.bindings[d.button].keys[0] == key) {
            return d.bit;
        }
    }
    return 0;
}

// The console button the bindings in force give key `key`. Enter on the
// keypad, unless bound itself, always does what Enter does.
int buttonForKey(SDLKey key)
{
    if (key == SDLK_UNKNOWN) {
        return noButton;
    }
    for (int button = 0; button < consoleButtonCount; ++button) {
        for (const int16_t bound : settings.bindings[button].keys) {
            if (bound == key) {
                return button;
            }
        }
    }
    return key == SDLK_KP_ENTER ? buttonForKey(SDLK_RETURN) : noButton;
}

bool isDiagonal(int button)
{
    return button == ButtonUpLeft || button == ButtonDownLeft || button == ButtonDownRight || button == ButtonUpRight;
}

// An arrow went down or up: the stick button the arrows now stand for. Releasing
// one of two held arrows presses the one still held, as a rolling thumb does on
// the console's stick; releasing the other one too within the grace brings the
// diagonal back.
bool translateArrow(unsigned bit, bool down, SDL_Event* out)
{
    const int before = pressedStick;
    fadingDiagonal = down ? noButton : fadingDiagonal;
    if (down) {
        heldArrows |= bit;
        int button = stickForArrows[heldArrows];
        if (button == noButton) {
            button = stickForArrows[bit];
        }
        pressedStick = button;
        makeButtonEvent(out, button, true);
        return true;
    }
    heldArrows &= ~bit;
    if (heldArrows == 0) {
        const int released = pressedStick != noButton ? pressedStick : stickForArrows[bit];
        pressedStick = noButton;
        const int diagonal = fadingDiagonal;
        fadingDiagonal = noButton;
        if (diagonal != noButton && gameTicks() - fadingSince <= diagonalGraceMs + readingLagMs) {
            // Both arrows of the diagonal let go together: press the diagonal
            // again, and its release follows in the queue.
            makeButtonEvent(out, diagonal, true);
            SDL_Event release;
            makeButtonEvent(&release, diagonal, false);
            SDL_PushEvent(&release);
            return true;
        }
        makeButtonEvent(out, released, false);
        return true;
    }
    const int still = stickForArrows[heldArrows];
    if (still == noButton) {
        return false;
    }
    if (isDiagonal(before) && stickForArrows[heldArrows | bit] == before) {
        fadingDiagonal = before;
        fadingSince = gameTicks();
    }
    pressedStick = still;
    makeButtonEvent(out, still, true);
    return true;
}

// A key event becomes a button event, the quit event or nothing (false).
bool translateKey(const SDL_KeyboardEvent& key, SDL_Event* out)
{
    const bool down = key.type == SDL_KEYDOWN;
    const SDLKey sym = key.keysym.sym;
    if (sym == SDLK_ESCAPE) {
        if (down) {
            out->type = SDL_QUIT;
        }
        return down;
    }
    if (sym == SDLK_RETURN && down && (key.keysym.mod & KMOD_ALT) != 0) {
        if (toggleFullScreen()) {
            // Departure: kept-settings (see settings.h): the next run starts so too.
            settings.fullScreen = screenIsFull;
            saveSettings();
            // Departure: full-screen-redraw. The window changed size under a
            // still picture: show it again, scaled to the new size.
            presentScreenAgain();
        }
        returnWasToggle = true;
        return false;
    }
    if (sym == SDLK_RETURN && !down && returnWasToggle) {
        returnWasToggle = false;
        return false;
    }
    if (const unsigned bit = arrowBit(sym); bit != 0) {
        return translateArrow(bit, down, out);
    }
    const int button = buttonForKey(sym);
    if (button == noButton) {
        return false;
    }
    if (button <= ButtonUpRight) {
        if (down) {
            heldKeypadStick = button;
        } else if (heldKeypadStick == button) {
            heldKeypadStick = noButton;
        }
    }
    makeButtonEvent(out, button, down);
    return true;
}

} // namespace

bool translateKeyEvent(SDL_Event* event)
{
    const SDL_KeyboardEvent key = event->key;
    return translateKey(key, event);
}

int heldKeyStick()
{
    return heldArrows != 0 && pressedStick != noButton ? pressedStick : heldKeypadStick;
}
