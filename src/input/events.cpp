// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "input/events.h"

#include "exit/exit.h"
#include "input/buttons.h"
#include "input/keyboard.h"
#include "input/promptsource.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "replay/session.h"
#if SHOALWARD_PADS
#include "input/pad.h"
#endif

namespace {

// What the session's log keeps of an event a pump takes: the console's buttons
// and the quit event; a pump passes over anything else.
void recordEvent(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        recordInput(inputQuit);
    } else if ((event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) &&
               event.jbutton.button <= inputLastButton) {
        recordInput(
            static_cast<uint8_t>((event.type == SDL_JOYBUTTONDOWN ? inputPress : inputRelease) + event.jbutton.button));
    }
}

// The next event of a replay's log.
bool nextFedEvent(SDL_Event* event)
{
    serviceSignal();
    const int code = takeFedInput();
    if (code < 0) {
        return false;
    }
    if (code == inputQuit) {
        *event = SDL_Event{};
        event->type = SDL_QUIT;
        return true;
    }
    makeButtonEvent(event, code & 0x1f, code < inputRelease);
    return true;
}

} // namespace

bool nextEvent(SDL_Event* event)
{
    if (feeding()) {
        return nextFedEvent(event);
    }
    const bool got = nextLiveEvent(event);
    if (got) {
        recordEvent(*event);
    } else {
        recordEmptyPoll();
    }
    return got;
}

bool nextLiveEvent(SDL_Event* event)
{
    for (;;) {
        serviceSignal();
#if SHOALWARD_PADS
        if (takePendingPadEvent(event)) {
            return true;
        }
#endif
        if (gamePollEvent(event) == 0) {
            return false;
        }
        // Departure: full-screen-redraw. What the window system lost or
        // resized is shown again at once, not at the next picture; the event
        // still goes on to the pump, which passes over it.
        if (event->type == SDL_VIDEOEXPOSE || event->type == SDL_VIDEORESIZE) {
            presentScreenAgain();
        }
        if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
            if (translateKeyEvent(event)) {
                notePromptSource(PromptSource::Keys);
                return true;
            }
            continue; // a key that stands for no button: take the next event
        }
#if SHOALWARD_PADS
        const bool fromPad = event->type >= SDL_JOYAXISMOTION && event->type <= SDL_JOYBUTTONUP;
        if (!translatePadEvent(event)) {
            continue; // a pad input that stands for no button
        }
        if (fromPad && padLayerInUse()) {
            notePromptSource(PromptSource::Pad);
        }
#endif
        return true;
    }
}

// The desktop build reads a pad in the standard layout as the console's buttons;
// the console build (no pad layer) takes its joystick's numbers as they come.
void noticeJoystick(SDL_Joystick* joystick)
{
#if SHOALWARD_PADS
    usePadLayer(joystick != nullptr && hasPadLayout(joystick));
#else
    (void)joystick;
#endif
}

int heldStickButton()
{
    const int key = heldKeyStick();
#if SHOALWARD_PADS
    if (key < 0) {
        return heldPadStick();
    }
#endif
    return key;
}

// Not a bug: shoulder-held-after-drain (docs/departures.md). A release of L or R
// dropped here leaves its held flag set until that button's next release.
// A replay's log holds only what the pumps took, so while one plays there is
// nothing of it to drain (and the live events are the watcher's).
void drainEvents()
{
    if (feeding()) {
        return;
    }
    pollEvents(
        nextLiveEvent, [](const SDL_Event&) { return true; }, [] { return false; });
}

// Departure: idle-polls-sleep. An idle screen sleeps instead of spinning a core.
// A replay's log never keeps anyone waiting.
void restAfterEmptyPoll()
{
    if (feeding()) {
        return;
    }
    recordRest();
    gameDelay(idlePollMs);
}
