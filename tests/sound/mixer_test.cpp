// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Loading the sound list and driving the mixer, under SDL's dummy audio driver.
#include "data/soundlist.h"
#include "sound/sound.h"
#include "support/fixtures.h"
#include "wav_file.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Test effects are told apart by their length: "e<k>" lasts 1000 * (k + 1) frames.
constexpr uint32_t bytesPerFrame = 4; // stereo 16-bit, the format audio is opened with

uint32_t lengthOf(int k)
{
    return static_cast<uint32_t>(1000 * (k + 1)) * bytesPerFrame;
}

// Counts what the mixer takes from a channel's effect until the channel stops.
struct Probe {
    std::atomic<long> bytes{0};
    std::atomic<bool> stopped{false};
};

void countBytes(int, void*, int length, void* probe)
{
    static_cast<Probe*>(probe)->bytes += length;
}

void markStopped(int, void* probe)
{
    static_cast<Probe*>(probe)->stopped = true;
}

// Starts effect `index` and fixes the probe on its channel before the mixer
// can take a single sample from it.
void playWithProbe(int16_t index, int16_t loops, Probe& probe)
{
    SDL_LockAudio();
    playSound(index, loops);
    Mix_RegisterEffect(index, countBytes, markStopped, &probe);
    SDL_UnlockAudio();
}

bool waitUntilStopped(const Probe& probe)
{
    for (int waited = 0; waited < 5000 && !probe.stopped; waited += 5) {
        SDL_Delay(5);
    }
    return probe.stopped;
}

class MixerTest : public ::testing::Test {
protected:
    // Writes the list and the named test effects, then loads them from the
    // folder as the game would; returns what loading wrote to stderr.
    std::string load(const std::string& list, const std::vector<int>& effects)
    {
        dir.write("wav/racket.elf", list);
        for (int k : effects) {
            dir.write("wav/e" + std::to_string(k) + ".wav", stereoWavBytes(1000 * (k + 1), 1000));
        }
        here.emplace(dir.path());
        testing::internal::CaptureStderr();
        loadSounds();
        return testing::internal::GetCapturedStderr();
    }

    void TearDown() override
    {
        freeSounds();
        volume = loadVolume;
        here.reset();
    }

    TempDir dir;
    std::optional<ScopedChdir> here;
    // Outlive TearDown: closing audio tells every probe still fixed to a channel.
    Probe probe;
    Probe second;
};

// As many test effects as the game lists, so that the game's indices
// (SoundSting, ...) name slots of the table: slot k holds "e<k>".
constexpr int listed = static_cast<int>(std::size(effectNames));

// The list of e0 .. e<listed - 1>, with `missing` in place of one when told.
std::string testList(int missingAt = -1)
{
    std::string list = "#:" + std::to_string(listed) + "\n";
    for (int k = 0; k < listed; ++k) {
        list += k == missingAt ? "w:missing\n" : "w:e" + std::to_string(k) + "\n";
    }
    return list;
}

// The test effects' numbers, all but `missingAt`.
std::vector<int> testEffects(int missingAt = -1)
{
    std::vector<int> effects;
    for (int k = 0; k < listed; ++k) {
        if (k != missingAt) {
            effects.push_back(k);
        }
    }
    return effects;
}

TEST_F(MixerTest, LoadsTheListInOrderOnReservedChannelsAtTheLoadVolume)
{
    EXPECT_EQ(load(testList(), testEffects()), "");
    ASSERT_EQ(soundCount, listed);
    for (int i = 0; i < listed; ++i) {
        ASSERT_NE(sounds[i], nullptr) << i;
        EXPECT_EQ(sounds[i]->alen, lengthOf(i)) << i;
        EXPECT_EQ(Mix_VolumeChunk(sounds[i], -1), loadVolume) << i;
    }
    EXPECT_EQ(volume, loadVolume) << "the setting starts where the effects start";
    EXPECT_EQ(Mix_AllocateChannels(-1), listed);
    // Every channel is reserved: the mixer finds none free for a play on any channel.
    EXPECT_EQ(Mix_PlayChannel(-1, sounds[0], 0), -1);
}

TEST_F(MixerTest, ANameThatFailsGivesItsIndexToTheNextName)
{
    // The second name's file is missing: each name after it loads one slot
    // earlier, and the last slot stays empty.
    const std::string err = load(testList(1), testEffects(1));
    EXPECT_NE(err.find("error load wav/missing.wav: "), std::string::npos) << err;
    ASSERT_EQ(soundCount, listed);
    const std::vector<int> expectedEffect = testEffects(1);
    for (int i = 0; i < listed - 1; ++i) {
        ASSERT_NE(sounds[i], nullptr) << i;
        EXPECT_EQ(sounds[i]->alen, lengthOf(expectedEffect[static_cast<size_t>(i)])) << i;
    }
    const int empty = listed - 1;
    EXPECT_EQ(sounds[empty], nullptr);

    // The empty slot is passed over by the volume and reports its play failure.
    changeVolume(2);
    EXPECT_EQ(Mix_VolumeChunk(sounds[empty - 1], -1), loadVolume + 2);
    testing::internal::CaptureStderr();
    playSound(empty, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Mix_PlayChannel: ", 0), 0u);
    EXPECT_EQ(Mix_Playing(empty), 0);
    playSound(0, 0);
    EXPECT_EQ(Mix_Playing(0), 1) << "the game's sounds go on after the failed play";
}

TEST_F(MixerTest, NamesWithoutASlotAreNotLoaded)
{
    // Before the count there is no table, after it only as many slots as it says.
    const std::string err = load("w:early\n#:2\nw:e0\nw:e1\nw:extra\n", {0, 1});
    EXPECT_EQ(err, "") << "neither early nor extra was even tried";
    ASSERT_EQ(soundCount, 2);
    EXPECT_EQ(sounds[0]->alen, lengthOf(0));
    EXPECT_EQ(sounds[1]->alen, lengthOf(1));
}

TEST_F(MixerTest, ANameTooLongForThePathIsReportedAndSkipped)
{
    // "wav/" + name + ".wav" must fit 255 characters: 247 is the longest name.
    const std::string longest(247, 'x');
    dir.write("wav/" + longest + ".wav", stereoWavBytes(1000, 1000));
    struct Case {
        size_t length;
        bool loads;
    };
    for (const Case c : {Case{247, true}, Case{248, false}, Case{300, false}}) {
        SCOPED_TRACE(c.length);
        // A 300-character name is cut by the scanner to fit its token, and is
        // still too long.
        const std::string name = c.length == 300 ? longest + std::string(53, 'x') : std::string(c.length, 'x');
        const std::string err = load("#:2\nw:" + name + "\nw:e1\n", {1});
        ASSERT_EQ(soundCount, 2);
        if (c.loads) {
            EXPECT_EQ(err, "");
            ASSERT_NE(sounds[0], nullptr);
            EXPECT_EQ(sounds[0]->alen, lengthOf(0));
            EXPECT_EQ(sounds[1]->alen, lengthOf(1));
        } else {
            EXPECT_EQ(err.rfind("error load wav/xxx", 0), 0u) << err;
            EXPECT_NE(err.find(": the name is too long\n"), std::string::npos) << err;
            ASSERT_NE(sounds[0], nullptr);
            EXPECT_EQ(sounds[0]->alen, lengthOf(1)) << "the next name takes the slot";
            EXPECT_EQ(sounds[1], nullptr);
        }
        freeSounds();
        here.reset();
    }
}

TEST_F(MixerTest, AShortReadLoadsNothing)
{
    // A list that opens but cannot be read whole (a proc file has no end to
    // seek to) is dropped quietly.
    dir.write("wav/keep", "");
    std::filesystem::create_symlink("/proc/self/status", dir.path() + "/wav/racket.elf");
    here.emplace(dir.path());
    testing::internal::CaptureStderr();
    loadSounds();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(soundCount, 0);
    testing::internal::CaptureStderr();
    playSound(0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Mix_PlayChannel: ", 0), 0u);
}

TEST_F(MixerTest, ChangeVolumeClampsAndSetsEveryEffect)
{
    load(testList(), testEffects());
    struct Case {
        int start, delta, expected;
    };
    for (const Case c : {Case{16, 2, 18}, Case{16, -2, 14}, Case{127, 2, 128}, Case{128, 2, 128}, Case{1, -2, 0},
                         Case{0, -2, 0}, Case{0, 2, 2}}) {
        volume = c.start;
        setChunkVolumes(77);
        changeVolume(c.delta);
        EXPECT_EQ(volume, c.expected) << c.start << " + " << c.delta;
        for (int i = 0; i < soundCount; ++i) {
            EXPECT_EQ(Mix_VolumeChunk(sounds[i], -1), c.expected) << c.start << " + " << c.delta << ", effect " << i;
        }
    }
    volume = 40;
    setChunkVolumes(5);
    EXPECT_EQ(volume, 40);
    EXPECT_EQ(Mix_VolumeChunk(sounds[3], -1), 5);
}

// The first press of volume down is softer than the start and the first of
// volume up louder; every step of the ladder is about 2 dB (never under 1.5),
// so each press is heard; the ends stay put.
TEST(VolumeSteps, TheFirstStepsGoTheRightWayAndEachIsHeard)
{
    EXPECT_EQ(volume, loadVolume);
    EXPECT_GT(volumeStepFrom(loadVolume, true), 0);
    EXPECT_LT(volumeStepFrom(loadVolume, false), 0);
    EXPECT_EQ(volumeStepFrom(128, true), 0);
    EXPECT_EQ(volumeStepFrom(0, false), 0);
    EXPECT_EQ(volumeStepFrom(16, true), 4) << "a setting off the ladder goes to the next step";
    EXPECT_EQ(volumeStepFrom(17, false), -1);
    int v = 128;
    int steps = 0;
    while (v > 12) { // above 12 of 128 a step of the ladder is more than a unit
        const int next = v + volumeStepFrom(v, false);
        const double db = 20.0 * std::log10(static_cast<double>(v) / next);
        EXPECT_GE(db, 1.5) << v << " to " << next;
        EXPECT_LE(db, 2.5) << v << " to " << next;
        EXPECT_EQ(next + volumeStepFrom(next, true), v) << "up retraces down";
        v = next;
        ++steps;
    }
    EXPECT_GE(steps, 10);
    while (v > 0) {
        v += volumeStepFrom(v, false);
    }
    EXPECT_EQ(v, 0) << "the ladder goes down to silence";
}

TEST_F(MixerTest, OneRepeatPlaysTheEffectTwice)
{
    load(testList(), testEffects());
    playWithProbe(SoundSting, 1, probe);
    EXPECT_EQ(Mix_Playing(SoundSting), 1);
    ASSERT_TRUE(waitUntilStopped(probe));
    EXPECT_EQ(probe.bytes, 2 * static_cast<long>(lengthOf(SoundSting)));
    EXPECT_EQ(Mix_Playing(SoundSting), 0);
}

TEST_F(MixerTest, PlayingAgainCutsTheEffectOffAndStartsItOnce)
{
    load(testList(), testEffects());
    playWithProbe(SoundSting, 1, probe);
    SDL_Delay(20);
    playWithProbe(SoundSting, 0, second);
    EXPECT_TRUE(probe.stopped) << "the first play was halted";
    EXPECT_LT(probe.bytes, 2 * static_cast<long>(lengthOf(SoundSting)));
    EXPECT_EQ(Mix_Playing(SoundSting), 1);
    ASSERT_TRUE(waitUntilStopped(second));
    EXPECT_EQ(second.bytes, static_cast<long>(lengthOf(SoundSting))) << "whole, from its beginning, once";
}

TEST_F(MixerTest, StoppingASilentChannelChangesNothing)
{
    load(testList(), testEffects());
    playWithProbe(SoundOcean, -1, probe);
    // -1 and the first index past the table name no effect: they must not stop
    // every channel or reach past the table.
    for (int16_t index : {int16_t{SoundRescue}, int16_t{SoundCalm}, int16_t{-1}, static_cast<int16_t>(listed)}) {
        stopSound(index);
        EXPECT_EQ(Mix_Playing(-1), 1) << "after stopping " << index << ": only the ocean plays";
        EXPECT_EQ(Mix_Playing(SoundOcean), 1) << "after stopping " << index;
        EXPECT_FALSE(probe.stopped) << "after stopping " << index;
    }
    stopSound(SoundOcean);
    EXPECT_TRUE(probe.stopped);
    EXPECT_EQ(Mix_Playing(SoundOcean), 0);
    stopSound(SoundOcean);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerTest, PlaysOutsideTheTableReportTheFailureAndStartNothing)
{
    load(testList(), testEffects());
    for (int16_t index : {int16_t{-1}, static_cast<int16_t>(listed), int16_t{32767}, int16_t{-32768}}) {
        testing::internal::CaptureStderr();
        playSound(index, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Mix_PlayChannel: ", 0), 0u) << index;
        EXPECT_EQ(Mix_Playing(-1), 0) << index;
    }
}

TEST_F(MixerTest, PlaySoundLoopedRunsUntilStopped)
{
    load(testList(), testEffects());
    SDL_LockAudio();
    playSoundLooped(SoundCalm);
    Mix_RegisterEffect(SoundCalm, countBytes, markStopped, &probe);
    SDL_UnlockAudio();
    // Four plays' worth of the effect without stopping.
    for (int waited = 0; waited < 5000 && probe.bytes <= 4 * static_cast<long>(lengthOf(SoundCalm)); waited += 5) {
        SDL_Delay(5);
    }
    EXPECT_GT(probe.bytes, 4 * static_cast<long>(lengthOf(SoundCalm)));
    EXPECT_FALSE(probe.stopped);
    stopSound(SoundCalm);
    EXPECT_TRUE(probe.stopped);
}

TEST(SoundDeath, AudioThatCannotOpenEndsTheProgramWithStatusOne)
{
    EXPECT_EXIT(
        {
            // Earlier tests in this process may have left audio started with the dummy driver.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            loadSounds();
        },
        ::testing::ExitedWithCode(1), "^error initialize audio: .+\n$");
}

TEST(SoundDeath, AMissingListEndsTheProgramWithStatusMinusOne)
{
    TempDir dir;
    ScopedChdir here(dir.path());
    EXPECT_EXIT(loadSounds(), ::testing::ExitedWithCode(255), "^error reading wav/racket.elf\n$");
}

TEST(SoundDeath, TheListMayOpenAsDescriptorZeroOrOne)
{
    TempDir dir;
    dir.write("wav/racket.elf", "#:2\nw:e0\nw:e1\n");
    dir.write("wav/e0.wav", stereoWavBytes(100, 1000));
    dir.write("wav/e1.wav", stereoWavBytes(100, 1000));
    ScopedChdir here(dir.path());
    // With the standard input and output closed the list is opened as one of them.
    for (int closed : {1, 2}) {
        EXPECT_EXIT(
            {
                for (int fd = 0; fd < closed; ++fd) {
                    close(fd);
                }
                loadSounds();
                const bool loaded = soundCount == 2 && sounds[1] != nullptr;
                freeSounds();
                std::exit(loaded ? 42 : 1);
            },
            ::testing::ExitedWithCode(42), "^$")
            << closed << " descriptors closed";
    }
}

TEST_F(MixerTest, TheCountMayReachTheBound)
{
    EXPECT_EQ(load("#:256\nw:e0\n", {0}), "");
    ASSERT_EQ(soundCount, maxSoundCount);
    EXPECT_EQ(Mix_AllocateChannels(-1), maxSoundCount) << "one channel per slot";
    ASSERT_NE(sounds[0], nullptr);
    EXPECT_EQ(sounds[0]->alen, lengthOf(0));
}

TEST(SoundDeath, ACountBeyondTheBoundEndsWithOneLineAndStatus1)
{
    struct Case {
        const char* list;
        int line;
    };
    // Beyond the bound by one, the count that crashed the mixer, and a second
    // count that is too large after a good one.
    const Case cases[] = {
        {"#:257\nw:e0\n", 1},
        {"#:2000000000\nw:e0\n", 1},
        {"Sound list\n#:6\nw:e0\n#:100000000\n", 4},
    };
    TempDir dir;
    dir.write("wav/e0.wav", stereoWavBytes(100, 1000));
    ScopedChdir here(dir.path());
    for (const Case& c : cases) {
        dir.write("wav/racket.elf", c.list);
        const std::string message =
            "^fatal error in wav/racket\\.elf line " + std::to_string(c.line) + ": count above 256 effects\n$";
        EXPECT_EXIT((alarm(5), loadSounds()), ::testing::ExitedWithCode(1), message) << c.list;
    }
}

TEST(SoundDeath, AListThatIsNotARegularFileIsOneThatCannotBeOpened)
{
    TempDir dir;
    ScopedChdir here(dir.path());
    // A FIFO with no writer would keep the open waiting for ever; the alarm
    // fails a case that waits (three seconds leave room for opening audio
    // under the ARM emulator on a loaded machine).
    for (const bool fifo : {true, false}) {
        if (fifo) {
            dir.fifo("wav/racket.elf");
        } else {
            std::filesystem::remove("wav/racket.elf");
            std::filesystem::create_directories("wav/racket.elf");
        }
        EXPECT_EXIT((alarm(3), loadSounds()), ::testing::ExitedWithCode(255), "^error reading wav/racket\\.elf\n$")
            << (fifo ? "a FIFO" : "a folder");
    }
}

TEST_F(MixerTest, AnEffectThatIsNotARegularFileIsReportedAndItsSlotGoesOn)
{
    dir.fifo("wav/e1.wav");
    dir.write("wav/e3.wav/.keep", ""); // a folder
    alarm(3);                          // a wait on the FIFO ends the test program
    const std::string err = load("#:3\nw:e0\nw:e1\nw:e3\nw:e2\n", {0, 2});
    alarm(0);
    EXPECT_EQ(err, "error load wav/e1.wav: not a regular file\nerror load wav/e3.wav: not a regular file\n");
    ASSERT_EQ(soundCount, 3);
    ASSERT_NE(sounds[1], nullptr);
    EXPECT_EQ(sounds[0]->alen, lengthOf(0));
    EXPECT_EQ(sounds[1]->alen, lengthOf(2)) << "the next name that loads takes the slot";
    EXPECT_EQ(sounds[2], nullptr);
}

} // namespace
