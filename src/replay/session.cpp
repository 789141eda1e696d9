// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "replay/session.h"

#include "replay/digest.h"

#include <algorithm>
#include <cstdio>

namespace {

struct RoundMark {
    uint32_t inputBytes;
    uint32_t runningFrames;
    uint32_t digests;
    int16_t score, killed, saved, frames;
    uint8_t speed; // the header's speed byte
};

struct SessionLog {
    uint32_t seed = 0;
    uint8_t opening = 0;
    bool on = false;
    bool held = false;
    bool resting = false; // a wait found nothing and rests: its next empty polls add nothing
    std::vector<uint8_t> input;
    std::vector<uint32_t> digests;
    bool roundEnded = false;
    RoundMark lastRound{};
    // Past the longest replay a file may hold: nothing more is logged, and no
    // round ending from here on has a replay.
    bool full = false;
};

struct Feed {
    const Replay* replay = nullptr;
    size_t at = 0;     // next input byte
    int emptyLeft = 0; // empty polls still to give from the current run
    FeedState state;
    uint32_t framesBefore = 0; // the session's count, put back when the replay ends
};

SessionLog session;
Feed feed;
uint32_t frames = 0;

// Departure: replay-bound. A session may run longer than a replay file can
// hold (its frames count the paused ones too: some thirty hours paused). The
// log stops there with one line, so that no replay is ever written that the
// reader refuses; the rounds go on and the table keeps them, without a replay.
void noteFullAt(bool overBound)
{
    if (!overBound || session.full) {
        return;
    }
    session.full = true;
    session.roundEnded = false;
    std::fputs("The session has grown past the longest replay a file holds: its rounds from here on have no "
               "replay\n",
               stderr);
}

// The empty-poll item at the end of the log, when there is one to extend.
bool extendEmptyRun()
{
    if (session.input.empty() || session.input.back() < inputEmptyPolls ||
        session.input.back() == inputEmptyPolls + inputMaxEmptyRun - 1) {
        return false;
    }
    ++session.input.back();
    return true;
}

// The item under the feed's cursor, -2 at the end; empty-poll runs count as one item each poll.
int peekFed()
{
    if (feed.emptyLeft > 0) {
        return -1;
    }
    if (feed.at >= feed.replay->input.size()) {
        return -2;
    }
    const uint8_t code = feed.replay->input[feed.at];
    return code >= inputEmptyPolls ? -1 : code;
}

void advanceFed()
{
    if (feed.emptyLeft > 0) {
        --feed.emptyLeft;
        return;
    }
    const uint8_t code = feed.replay->input[feed.at++];
    if (code >= inputEmptyPolls) {
        feed.emptyLeft = code - inputEmptyPolls; // this poll takes one of the run
    }
}

} // namespace

void recordSessionSeed(uint32_t seed)
{
    clearSessionLog();
    session.seed = seed;
}

uint32_t sessionSeed()
{
    return session.seed;
}

void startRecordingFrames(uint8_t opening)
{
    session.opening = opening;
    session.on = true;
}

bool recording()
{
    return session.on && !session.held && !session.full && !feeding();
}

void holdRecording(bool held)
{
    session.held = held;
}

void recordInput(uint8_t code)
{
    if (!recording()) {
        return;
    }
    noteFullAt(session.input.size() >= replayMaxInputBytes);
    if (session.full) {
        return;
    }
    session.input.push_back(code);
    session.resting = false;
}

void recordEmptyPoll()
{
    if (!recording()) {
        return;
    }
    // An idle wait polls a hundred times a second and rests between polls: to a
    // replay those polls are one, since the wait goes on the same after each.
    // Every other poll that finds nothing (the end of a frame's poll, the end of
    // a wait) is one item of its own.
    if (session.resting) {
        return;
    }
    if (!extendEmptyRun()) {
        noteFullAt(session.input.size() >= replayMaxInputBytes);
        if (!session.full) {
            session.input.push_back(inputEmptyPolls);
        }
    }
}

void recordRest()
{
    if (recording()) {
        session.resting = true;
    }
}

void recordEditorRan(bool leftHeld, bool rightHeld)
{
    recordInput(static_cast<uint8_t>(inputEditorRan | (leftHeld ? 1 : 0) | (rightHeld ? 2 : 0)));
}

void markRoundEnd(int16_t score, int16_t killed, int16_t saved, int16_t roundFrames, int speedPercent)
{
    if (!recording()) {
        return;
    }
    session.roundEnded = true;
    session.lastRound = {static_cast<uint32_t>(session.input.size()),
                         frames,
                         static_cast<uint32_t>(session.digests.size()),
                         score,
                         killed,
                         saved,
                         roundFrames,
                         speedPercent >= 100 || speedPercent < slowestSpeedMark ? fullSpeedMark
                                                                                : static_cast<uint8_t>(speedPercent)};
}

bool lastRoundReplay(Replay& out)
{
    if (!session.roundEnded || session.lastRound.runningFrames == 0) {
        return false;
    }
    const RoundMark& m = session.lastRound;
    out = Replay{};
    out.header.seed = session.seed;
    out.header.opening = session.opening;
    out.header.score = m.score;
    out.header.killed = m.killed;
    out.header.saved = m.saved;
    out.header.frames = m.frames;
    out.header.runningFrames = m.runningFrames;
    out.header.speed = m.speed;
    out.input.assign(session.input.begin(), session.input.begin() + m.inputBytes);
    out.digests.assign(session.digests.begin(), session.digests.begin() + m.digests);
    return true;
}

void clearSessionLog()
{
    session = SessionLog{};
    frames = 0;
}

void beginRunningFrame()
{
    ++frames;
    session.resting = false;
    if (recording()) {
        noteFullAt(frames > replayMaxFrames);
    }
}

void endRunningFrame()
{
    if (frames % replayDigestPeriod != 0) {
        return;
    }
    if (feeding()) {
        const uint32_t index = frames / replayDigestPeriod - 1;
        if (feed.state.disagreesAt == 0 &&
            (index >= feed.replay->digests.size() || feed.replay->digests[index] != gameDigest())) {
            feed.state.disagreesAt = frames;
        }
    } else if (recording()) {
        session.digests.push_back(gameDigest());
    }
}

uint32_t runningFrameCount()
{
    return frames;
}

void startFeeding(const Replay& replay)
{
    feed = Feed{};
    feed.replay = &replay;
    feed.state.target = replay.header.runningFrames;
    feed.framesBefore = frames;
    frames = 0;
}

void stopFeeding()
{
    if (feeding()) {
        frames = feed.framesBefore;
    }
    feed = Feed{};
}

bool feeding()
{
    return feed.replay != nullptr;
}

int takeFedInput()
{
    const int next = peekFed();
    if (next == -2) {
        feed.state.spent = true;
        return inputQuit;
    }
    // The held-direction and editor items belong to the steps after a poll,
    // which take them; one where a pump polls is a damaged log, which ends here.
    if (next >= 0 && ((next & 0xe0) == inputHeldPress || next >= inputEditorRan)) {
        feed.state.spent = true;
        feed.state.damaged = true;
        feed.at = feed.replay->input.size();
        return inputQuit;
    }
    advanceFed();
    return next;
}

int takeFedHeldPress()
{
    const int next = peekFed();
    if (next < 0 || (next & 0xe0) != inputHeldPress) {
        return -1;
    }
    advanceFed();
    return next & 0x1f;
}

bool takeFedEditorRan(bool& leftHeld, bool& rightHeld)
{
    const int next = peekFed();
    if (next < inputEditorRan || next > inputEditorRan + 3) {
        return false;
    }
    advanceFed();
    leftHeld = (next & 1) != 0;
    rightHeld = (next & 2) != 0;
    return true;
}

FeedState feedState()
{
    return feed.state;
}
