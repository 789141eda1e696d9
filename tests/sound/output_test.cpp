// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The sound unit's seam: where its four calls go.
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SoundOutputTest : public ::testing::Test {
protected:
    void SetUp() override { soundCalls.clear(); }
    void TearDown() override
    {
        soundOutput = SoundOutput::Mixer;
        soundCalls.clear();
    }

    // The four calls once each; no effect is loaded and no audio is open.
    static void callEach()
    {
        playSound(SoundBite, 0);
        playSoundLooped(SoundOcean);
        stopSound(SoundOcean);
        changeVolume(2);
    }
};

TEST_F(SoundOutputTest, RecordWritesEachCallOnceInOrderAndLeavesTheVolumeAlone)
{
    soundOutput = SoundOutput::Record;
    const int before = volume;
    callEach();
    const std::vector<SoundCall> expected = {
        {"play", SoundBite, 0}, {"loop", SoundOcean, 0}, {"stop", SoundOcean, 0}, {"volume", 2, 0}};
    EXPECT_EQ(soundCalls, expected) << "a loop is recorded as itself, not as the play it makes";
    EXPECT_EQ(volume, before);
}

TEST_F(SoundOutputTest, SilentDropsEveryCall)
{
    soundOutput = SoundOutput::Silent;
    const int before = volume;
    callEach();
    EXPECT_TRUE(soundCalls.empty());
    EXPECT_EQ(volume, before);
}

TEST_F(SoundOutputTest, TheMixerOutputRecordsNothingAndMovesTheVolume)
{
    ASSERT_EQ(soundOutput, SoundOutput::Mixer) << "the game's output is the default";
    const int before = volume;
    callEach();
    EXPECT_TRUE(soundCalls.empty());
    EXPECT_EQ(volume, before + 2);
    changeVolume(-2);
}

} // namespace
