// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A session longer than a replay can hold: the log stops at the bound, and no
// round after it has a replay, so the game never writes a file the reader refuses.
#include "replay/format.h"
#include "replay/session.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

struct BoundCase {
    const char* what;
    uint32_t frames;          // running frames of the session, one empty poll each
    uint32_t pressesPerFrame; // and this many presses and releases each
    bool replayed;            // whether its last round has a replay
};

class SessionBound : public ::testing::TestWithParam<BoundCase> {
protected:
    void SetUp() override { resetGameState(); }
    void TearDown() override { clearSessionLog(); }
};

TEST_P(SessionBound, TheLastRoundsReplayIsOneTheReaderTakesOrThereIsNone)
{
    const BoundCase& c = GetParam();
    recordSessionSeed(3);
    startRecordingFrames(0);
    for (uint32_t f = 0; f < c.frames; ++f) {
        beginRunningFrame();
        for (uint32_t i = 0; i < c.pressesPerFrame; ++i) {
            recordInput(static_cast<uint8_t>(i % 2 == 0 ? 0x06 : 0x26));
        }
        recordEmptyPoll();
        endRunningFrame();
    }
    markRoundEnd(5, 1, 6, 100);
    Replay replay;
    ASSERT_EQ(lastRoundReplay(replay), c.replayed);
    if (c.replayed) {
        const std::vector<uint8_t> bytes = writeReplay(replay);
        Replay back;
        const ReplayReadResult read = readReplay(bytes.data(), bytes.size(), back);
        EXPECT_EQ(read.error, ReplayError::None) << "at " << read.where;
        EXPECT_EQ(back.header.runningFrames, c.frames);
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionBound,
                         ::testing::Values(BoundCase{"AtTheFrameBound", replayMaxFrames, 0, true},
                                           BoundCase{"OneFramePast", replayMaxFrames + 1, 0, false},
                                           BoundCase{"InputAtItsBound", 2, replayMaxInputBytes / 2 - 1, true},
                                           BoundCase{"InputPastItsBound", 4, replayMaxInputBytes / 2, false}),
                         [](const ::testing::TestParamInfo<BoundCase>& param) {
                             return std::string(param.param.what);
                         });

} // namespace
