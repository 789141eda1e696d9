// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "shell/pacing.h"

#include "input/settings.h"
#include "platform/clock.h"
#include "replay/session.h"
#include "shell/pumps.h"
#include "world/world.h"

Uint32 nextFrameDue = 0;

Uint32 paceFrameAt(Uint32 now, Uint32 period)
{
    if (now < nextFrameDue) {
        return nextFrameDue - now;
    }
    nextFrameDue = now + period;
    return 0;
}

Uint32 paceFrame(Uint32 period)
{
    return paceFrameAt(gameTicks(), period);
}

Uint32 framePeriodAtSpeed(int speedPercent, Uint32& carry)
{
    if (speedPercent >= 100 || speedPercent <= 0) {
        return framePeriod; // full speed: the period the game has always had
    }
    // In hundredths of a millisecond: 6471 at 85%, 7857 at 70%.
    const Uint32 hundredths =
        (framePeriod * 100 * 100 + static_cast<Uint32>(speedPercent) / 2) / static_cast<Uint32>(speedPercent);
    carry += hundredths;
    const Uint32 period = carry / 100;
    carry %= 100;
    return period;
}

Uint32 playFramePeriod()
{
    static Uint32 carry = 0;
    return framePeriodAtSpeed(settings.speedPercent, carry);
}

bool frameSeen()
{
    return frameShow.draw && runningFrameCount() >= frameShow.seenFrom;
}

namespace {

// How often the rounds run unseen look at the watcher's presses.
constexpr uint32_t unseenFramesBetweenLooks = 256;
constexpr uint32_t headlessFramesBetweenTurns = 4096;

} // namespace

void paceNextFrame()
{
    if (!feeding()) {
        // The speed's period is taken only when a new pair of frames begins,
        // so that its carried fraction counts once per period.
        const Uint32 now = gameTicks();
        gameDelay(paceFrameAt(now, now < nextFrameDue ? framePeriod : playFramePeriod()));
        return;
    }
    if (watch.show == ReplayShow::Headless || watch.show == ReplayShow::Filmed) {
        // A check or a film runs as fast as it can; a check ahead of a watch
        // in the page still gives the page its turn now and then.
        if (watch.show == ReplayShow::Headless && runningFrameCount() % headlessFramesBetweenTurns == 0) {
            gameDelay(0);
        }
        return;
    }
    if (runningFrameCount() + 1 < frameShow.seenFrom) {
        // The rounds before the one shown run as fast as they go; now and
        // then the watcher may still leave, and the page gets its turn.
        if (runningFrameCount() % unseenFramesBetweenLooks == 0) {
            takeWatcherControls();
            gameDelay(0);
        }
        return;
    }
    waitWhileWatcherPaused();
    gameDelay(paceFrame(watch.fast ? framePeriod / 4 : framePeriod));
}

bool replayStops()
{
    if (!feeding()) {
        return false;
    }
    const FeedState fed = feedState();
    return watch.left || watch.lastRoundClosed || watch.broken || fed.spent || fed.disagreesAt != 0 ||
           runningFrameCount() > fed.target;
}

namespace {

bool watchedShow()
{
    return watch.show == ReplayShow::Watched || watch.show == ReplayShow::Demo;
}

} // namespace

void endFedRound()
{
    const uint32_t target = feedState().target;
    if (runningFrameCount() >= target) {
        watch.lastRoundClosed = runningFrameCount() == target;
        watch.broken = !watch.lastRoundClosed;
        if (watch.lastRoundClosed && watchedShow()) {
            holdClosingBox();
        }
        return;
    }
    // The log goes on: the presses the player made at the game-over box, which
    // started the next round, through the name editor when the round earned a
    // place then (whatever the table here says now).
    switch (waitForButton(true)) {
    case PumpResult::Quit:
        watch.broken = true;
        return;
    case PumpResult::NameFirst: {
        bool leftHeld = false;
        bool rightHeld = false;
        if (takeFedEditorRan(leftHeld, rightHeld)) {
            game.leftHeld = static_cast<int16_t>(leftHeld);
            game.rightHeld = static_cast<int16_t>(rightHeld);
        }
        resetRound();
        break;
    }
    case PumpResult::GoOn:
        break;
    }
    watch.broken = playerFish().state == deadState;
    if (!watch.broken && watchedShow() && runningFrameCount() + 1 == frameShow.seenFrom) {
        // The round shown begins: heard from its first frame, as it was played.
        soundOutput = watch.heardAs;
        stopSound(SoundCalm);
        stopSound(SoundSting);
        playSoundLooped(SoundOcean);
    }
}
