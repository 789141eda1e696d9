// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "shell/replays.h"

#include "data/loaders.h"
#include "platform/web.h"
#include "replay/file.h"
#include "replay/session.h"
#include "scores/scores.h"
#include "shell/game.h"
#include "shell/pacing.h"
#include "sound/sound.h"
#include "world/random.h"
#include "world/step.h"
#include "world/world.h"

#include <cstdio>
#include <cstring>

namespace {

// Plays a recorded session back through the game's own global state and frame loop, then compares
// the result with the recording's header. Showing takes two passes: showLastRound first runs the
// replay headless through checkReplayAhead, which also finds where the last round begins, and only
// a replay that checks is run again from its seed, drawn from that frame on. Both passes go
// through playReplay, which overwrites game, watch, frameShow and soundOutput. It puts the last
// two back itself, but the world stays as the replay left it until restoreOpeningSession places
// the live one again.
void placeWorldFrom(unsigned seed)
{
    seedRandom(seed);
    freeWorld();
    // Comes after freeWorld, because a fresh GameState overwrites the pointers, such as game.fish,
    // that the old world hangs on.
    game = GameState{};
    loadWorldFiles();
}

void takeOpeningFlags(uint8_t flags)
{
    game.mapView = static_cast<int16_t>((flags & openingMapView) != 0);
    game.leftHeld = static_cast<int16_t>((flags & openingLeftHeld) != 0);
    game.rightHeld = static_cast<int16_t>((flags & openingRightHeld) != 0);
}

// The running frame where the round under way began, as the check ahead
// sees it: the round's frame count falls back at every new round.
struct RoundStarts {
    int16_t lastFrameCount = -1;
    uint32_t lastStart = 0;
};
RoundStarts roundStarts;

void noteRoundStart()
{
    // The -1 makes the first call count as a start. With frame counts 1, 2, 3 and then 1, the
    // fourth call sees 1 < 3 and records a new start, so the last one recorded belongs to the last
    // round.
    if (game.frameCount < roundStarts.lastFrameCount || roundStarts.lastFrameCount < 0) {
        roundStarts.lastStart = runningFrameCount();
    }
    roundStarts.lastFrameCount = game.frameCount;
}

} // namespace

uint8_t openingFlags()
{
    return static_cast<uint8_t>((game.mapView != 0 ? openingMapView : 0) | (game.leftHeld != 0 ? openingLeftHeld : 0) |
                                (game.rightHeld != 0 ? openingRightHeld : 0));
}

bool watchReplayFile(const char* path, ReplayShow show, const char* label)
{
    Replay replay;
    char why[160];
    if (!readReplayFile(path, replay, why, sizeof why) || !replayFitsWorld(replay, why, sizeof why)) {
        std::fprintf(stderr, "Replay %s not played: %s\n", path, why);
        return false;
    }
    char text[sizeof watch.label];
    // The label is itself the format string: "DEMO  %s" takes the name, while plain "DEMO" leaves
    // the argument unused, which printf allows. A label may hold no conversion other than one %s.
    std::snprintf(text, sizeof text, label, replay.header.name);
    ReplayOutcome outcome;
    if (!showLastRound(replay, show, text, outcome, why, sizeof why)) {
        std::fprintf(stderr, "Replay %s not played: %s\n", path, why);
        return false;
    }
    return true;
}

void watchGivenReplay()
{
    Replay replay;
    char why[160];
    char line[320];
    if (!readReplayFile(webWatchedReplay, replay, why, sizeof why) || !replayFitsWorld(replay, why, sizeof why)) {
        std::snprintf(line, sizeof line, "This replay cannot be played: %s.", why);
        webSay(line);
        return;
    }
    const ReplayHeader& h = replay.header;
    char whose[40] = "the replay";
    char Whose[40] = "The replay";
    if (h.name[0] != '\0') {
        std::snprintf(whose, sizeof whose, "%s's replay", h.name);
        std::snprintf(Whose, sizeof Whose, "%s's replay", h.name);
    }
    std::snprintf(line, sizeof line, "Watching %s, made by SHOALWARD %s: B runs it fast, L pauses, Escape leaves it.",
                  whose, h.gameVersion);
    webSay(line);
    char label[sizeof watch.label];
    std::snprintf(label, sizeof label, "REPLAY %s", h.name);
    ReplayOutcome outcome;
    // A replay that was left has no result in outcome, since playReplay fills the scores only for
    // Played. That branch therefore quotes the header's figures, which the check ahead has already
    // matched.
    if (!showLastRound(replay, ReplayShow::Watched, label, outcome, why, sizeof why)) {
        std::snprintf(line, sizeof line, "This replay does not check: %s.", why);
    } else if (outcome.end == ReplayEnd::Left) {
        // Every round was checked before the round was shown.
        std::snprintf(line, sizeof line,
                      "You left %s before its end. It checks: score %d, %d kills, %d saves, %d frames, as its file "
                      "says.",
                      whose, h.score, h.killed, h.saved, h.frames);
    } else if (replayDisagreement(replay, outcome, why, sizeof why)) {
        std::snprintf(line, sizeof line, "This replay does not check: %s.", why);
    } else {
        std::snprintf(line, sizeof line, "%s checks: score %d, %d kills, %d saves, %d frames, as its file says.", Whose,
                      outcome.score, outcome.killed, outcome.saved, outcome.frames);
    }
    webSay(line);
}

// The flags must be read with openingFlags before the replay runs. They are set last here because
// placing the world resets game, and the flags with it.
void restoreOpeningSession(uint8_t flags)
{
    placeWorldFrom(sessionSeed());
    takeOpeningFlags(flags);
}

ReplayOutcome playReplay(const Replay& replay, ReplayShow show, const char* label, uint32_t showFrom)
{
    watch = Watch{};
    watch.show = show;
    // Copied because frameShow.label points at this buffer while the rounds run.
    std::snprintf(watch.label, sizeof watch.label, "%s", label);
    const FrameShow shownBefore = frameShow;
    frameShow = FrameShow{};
    frameShow.draw = show != ReplayShow::Headless;
    frameShow.label = watch.label;
    frameShow.seenFrom = showFrom;
    frameShow.flip = show != ReplayShow::Filmed;
    // The hook survives the reset of frameShow, which is how noteRoundStart still gets called
    // during checkReplayAhead.
    frameShow.shown = shownBefore.shown;
    startFeeding(replay);
    placeWorldFrom(replay.header.seed);
    // startUp takes this same step before its first round. The recorded flags go in afterwards, so
    // they stand whatever the step leaves in them.
    stepOpeningView();
    takeOpeningFlags(replay.header.opening);
    nextFrameDue = 0;
    const bool heard = show == ReplayShow::Watched || show == ReplayShow::Demo;
    const SoundOutput soundBefore = soundOutput;
    if (heard) {
        stopSound(SoundCalm);
        stopSound(SoundSting);
        // A last round starting at frame 501 has 500 earlier frames to run unheard, so the real
        // output is parked in watch.heardAs. A start of 0 or 1 has nothing to hide, and the sea
        // begins at once. The two stops above must come before the switch to Silent, which would
        // drop them.
        if (showFrom > 1) {
            watch.heardAs = soundOutput;
            soundOutput = SoundOutput::Silent; // until the round shown begins (endFedRound)
        } else {
            playSoundLooped(SoundOcean);
        }
    }
    playRounds();
    // Restored before the ocean is stopped below, as a stop made while silent never reaches the
    // mixer. This also covers a replay that ended before its shown round began.
    soundOutput = soundBefore;

    ReplayOutcome outcome;
    const FeedState fed = feedState();
    outcome.frame = fed.disagreesAt != 0 ? fed.disagreesAt : runningFrameCount();
    // Leaving outranks a disagreement, and a disagreement outranks a finished round. When no
    // branch applies, end keeps its default of Broken and the scores stay 0.
    if (watch.left) {
        outcome.end = ReplayEnd::Left;
    } else if (fed.disagreesAt != 0) {
        outcome.end = ReplayEnd::Disagrees;
    } else if (watch.lastRoundClosed && !fed.spent && !watch.broken) {
        outcome.end = ReplayEnd::Played;
        outcome.score = game.rescuePoints;
        outcome.killed = game.killedCount;
        outcome.saved = game.savedCount;
        outcome.frames = roundEntry.frames;
    }
    stopFeeding();
    if (heard) {
        stopSound(SoundOcean);
    }
    frameShow = shownBefore;
    watch.show = ReplayShow::Headless;
    return outcome;
}

ReplayOutcome checkReplayAhead(const Replay& replay, uint32_t& lastRoundStart)
{
    roundStarts = RoundStarts{};
    void (*const shownBefore)() = frameShow.shown;
    const SoundOutput soundBefore = soundOutput;
    soundOutput = SoundOutput::Silent;
    frameShow.shown = noteRoundStart;
    const ReplayOutcome outcome = playReplay(replay, ReplayShow::Headless, "");
    // playReplay restores frameShow as it found it, with noteRoundStart still hooked in, so the
    // earlier hook has to be put back here.
    frameShow.shown = shownBefore;
    soundOutput = soundBefore;
    lastRoundStart = roundStarts.lastStart;
    return outcome;
}

bool showLastRound(const Replay& replay, ReplayShow show, const char* label, ReplayOutcome& outcome, char* why,
                   size_t whySize)
{
    uint32_t start = 0;
    outcome = checkReplayAhead(replay, start);
    if (replayDisagreement(replay, outcome, why, whySize)) {
        return false;
    }
    outcome = playReplay(replay, show, label, start);
    return true;
}

bool replayResultMatches(const Replay& replay, const ReplayOutcome& outcome)
{
    const ReplayHeader& h = replay.header;
    return outcome.end == ReplayEnd::Played && outcome.score == h.score && outcome.killed == h.killed &&
           outcome.saved == h.saved && outcome.frames == h.frames;
}

bool replayDisagreement(const Replay& replay, const ReplayOutcome& outcome, char* why, size_t size)
{
    // The buffer why is written only when the answer is true; a matching result or a replay that
    // was left returns false and leaves it untouched.
    switch (outcome.end) {
    case ReplayEnd::Played:
        if (replayResultMatches(replay, outcome)) {
            return false;
        }
        std::snprintf(why, size, "the round replays to score %d kills %d saves %d frames %d, not the header's",
                      outcome.score, outcome.killed, outcome.saved, outcome.frames);
        return true;
    case ReplayEnd::Disagrees:
        std::snprintf(why, size, "disagrees with the game at frame %u", outcome.frame);
        return true;
    case ReplayEnd::Broken:
        std::snprintf(why, size, "the input does not fit the game (stopped at frame %u)", outcome.frame);
        return true;
    case ReplayEnd::Left:
        break;
    }
    return false;
}
