// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The event source: the one place every input pump and the name editor take
// their next event from. A desktop's keyboard (input/keyboard.h) is turned
// into the console's buttons here, and so is a desktop game controller
// (input/pad.h) in the desktop build.
#pragma once

#include <SDL.h>

// Like SDL_PollEvent (true when it took an event), but on a desktop the keyboard stands in for the console:
// arrow and keypad keys, Return, Tab, L, R, A, B, X, Y and the volume keys come
// out as joystick 0 button presses and releases with the console's numbers,
// Escape as the quit event; Alt+Return toggles fullscreen. Other keys are
// skipped. In the desktop build a pad in the standard layout comes out as the
// console's buttons too (once noticeJoystick has seen it). Every other event
// comes out unchanged.
// A termination signal that has arrived is acted on here first, so every wait
// and pump notices it.
//
// The session's log (replay/session.h) keeps every button and quit event taken
// here and every poll that found nothing; while a replay plays, its log gives
// the events instead, and the live ones are left to the watcher.
bool nextEvent(SDL_Event* event);

// The same from the keyboard, pads and SDL's queue alone, logged nowhere: the
// controls of a replay's watcher.
bool nextLiveEvent(SDL_Event* event);

// Start-up hands the opened joystick 0 (or null) here: the desktop build turns
// its pad layer on when the joystick shows a game controller's standard layout.
void noticeJoystick(SDL_Joystick* joystick);

// The stick button a desktop player holds down at the moment, on the keys or
// on a pad, or -1 when none is. The console's own buttons are not followed.
int heldStickButton();

// The one event-poll loop, which every pump, wait and screen runs. Each pass
// first asks `before` (false ends the loop before the queue is looked at: a
// termination signal to serve, an Escape a screen takes for itself), then
// takes one event from `next` (nextEvent for the game's pumps, nextLiveEvent
// for a replay's watcher) and hands it to `take`, or, with none waiting, asks
// `idle` instead. `take` and `idle` return true to look again, false to end
// the loop: a wait rests in `idle` (restAfterEmptyPoll) and ends there on a
// timeout or a count reached, a drain ends at once.
inline bool alwaysLook()
{
    return true;
}
template <typename Next, typename Take, typename Idle, typename Before = bool (*)()>
void pollEvents(Next&& next, Take&& take, Idle&& idle, Before&& before = alwaysLook)
{
    for (;;) {
        if (!before()) {
            return;
        }
        SDL_Event event;
        if (!next(&event)) {
            if (!idle()) {
                return;
            }
            continue;
        }
        if (!take(event)) {
            return;
        }
    }
}

// Polls and drops every pending event, handling none of them.
void drainEvents();

// How long a wait or the name editor sleeps after finding no event: short
// enough that no press feels late, long enough that an idle screen costs
// almost nothing.
inline constexpr Uint32 idlePollMs = 10;
// How long a wait that ends on a continue lets the button settle (a bounce,
// a press held) before it drops whatever came meanwhile.
inline constexpr Uint32 continueSettleMs = 500;

// The sleep of idlePollMs after a poll that found nothing.
void restAfterEmptyPoll();
