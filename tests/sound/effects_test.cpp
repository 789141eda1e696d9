// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The generated effects as the game loads them from its runtime folder.
#include "data/scanner.h"
#include "data/soundlist.h"
#include "sound/sound.h"
#include "support/fixtures.h"
#include "wav_file.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string wavDir = std::string(SHOALWARD_GAME_DIR) + "/wav/";

// The names in a sound list (the runtime folder's unless told), in index
// order, as the game's scanner reads them.
std::vector<std::string> listedNames(const std::string& path = wavDir + "racket.elf")
{
    const std::string text = readBytes(path);
    std::vector<std::string> names;
    Token token;
    size_t position = 0;
    size_t next = 0;
    while (scanTaggedLine(text.c_str(), position, soundTags, token, next)) {
        position = next;
        if (token.text[0] == 'w') {
            names.emplace_back(tokenValue(token.text));
        }
    }
    return names;
}

// What an effect is for decides how long it may be and whether it must loop.
struct Use {
    const char* what;
    double minSeconds;
    double maxSeconds;
    bool looped;
};

// The game's effects by name. An effect not named here is held to a
// one-shot's bounds: a new loop is named here, or its last sample (which runs
// on into its first) is taken for a one-shot's end.
const std::map<std::string, Use> uses = {
    {"bite", {"bite, also the volume feedback", 0.04, 0.3, false}},
    {"ocean", {"ambient ocean loop", 4.0, 10.0, true}},
    {"rescue", {"rescue chirp, restarted at every save", 0.04, 0.12, false}},
    {"calm", {"calm loop", 4.0, 12.0, true}},
    {"sting", {"title and game-over sting", 0.5, 2.5, false}},
    {"jingle", {"brand jingle", 0.5, 2.0, false}},
};
const Use oneShot = {"a one-shot", 0.04, 2.5, false};

const Use& useOf(const std::string& name)
{
    const auto found = uses.find(name);
    return found != uses.end() ? found->second : oneShot;
}

double dbfs(int peak)
{
    return 20.0 * std::log10(peak / 32768.0);
}

double rmsDbfs(const std::vector<int16_t>& s)
{
    double sum = 0.0;
    for (int16_t v : s) {
        sum += static_cast<double>(v) * v;
    }
    return 10.0 * std::log10(sum / static_cast<double>(s.size()) / (32768.0 * 32768.0));
}

int peakOf(const std::vector<int16_t>& s)
{
    int peak = 0;
    for (int16_t v : s) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

// The sizes of the steps from each sample to the next within `span` samples of
// either end of the file, smallest first: what the ear hears either side of the seam.
std::vector<int> stepsNearTheEnds(const std::vector<int16_t>& s, size_t span)
{
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) {
        if (i <= span || i >= s.size() - span) {
            steps.push_back(std::abs(s[i] - s[i - 1]));
        }
    }
    std::sort(steps.begin(), steps.end());
    return steps;
}

// The build reads wav/racket.elf itself to make the effects' indices and names
// (cmake/effects.cmake); the game reads the copy in its runtime folder with its
// own scanner. Both must come to the same list, and every name this test holds
// expectations for must be in it.
TEST(Effects, TheBuildAndTheGameReadTheSameList)
{
    const std::vector<std::string> built(std::begin(effectNames), std::end(effectNames));
    EXPECT_EQ(listedNames(), built) << "the runtime folder's list";
    EXPECT_EQ(listedNames(std::string(SHOALWARD_SOURCE_DIR) + "/wav/racket.elf"), built) << "the repository's list";
    EXPECT_EQ(readBytes(wavDir + "racket.elf"), readBytes(std::string(SHOALWARD_SOURCE_DIR) + "/wav/racket.elf"))
        << "the runtime folder holds the list as the repository has it";
    for (const auto& [name, use] : uses) {
        EXPECT_NE(std::find(built.begin(), built.end(), name), built.end())
            << name << " (" << use.what << ") is not listed";
    }
}

TEST(Effects, FormatLengthAndLevelsFitTheirUse)
{
    const std::vector<std::string> names = listedNames();
    ASSERT_FALSE(names.empty());
    for (size_t i = 0; i < names.size(); ++i) {
        const Use& use = useOf(names[i]);
        SCOPED_TRACE(std::to_string(i) + " " + names[i] + " (" + use.what + ")");
        const WavFile wav = readWav(wavDir + names[i] + ".wav");
        ASSERT_TRUE(wav.valid);
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.rate, 22050);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.channels, 2);
        EXPECT_TRUE(wav.channelsMatch) << "the same signal in both channels";

        const double seconds = static_cast<double>(wav.left.size()) / wav.rate;
        EXPECT_GE(seconds, use.minSeconds);
        EXPECT_LE(seconds, use.maxSeconds);

        const auto clipped =
            std::count_if(wav.left.begin(), wav.left.end(), [](int16_t v) { return v == 32767 || v == -32768; });
        EXPECT_EQ(clipped, 0);
        const int peak = peakOf(wav.left);
        std::printf("%d %s: %.3f s, peak %d (%.2f dBFS)\n", static_cast<int>(i), names[i].c_str(), seconds, peak,
                    dbfs(peak));
        // Room for the loop and two one-shots peaking together at the top
        // volume without clipping.
        EXPECT_GE(dbfs(peak), -9.0);
        EXPECT_LE(dbfs(peak), -6.5);
        // The game starts at volume 102 of 128 (2 dB down), where play should
        // sit near -20 dBFS RMS: a dense effect, not a lone peak.
        std::printf("  RMS %.2f dBFS\n", rmsDbfs(wav.left));
        EXPECT_GE(rmsDbfs(wav.left), -19.5) << "too quiet at the game's starting volume";

        // Starting or stopping the effect is no step away from silence. The
        // loops too: each one is also started from cold, and the calm loop is
        // played once when help opens.
        EXPECT_LE(std::abs(wav.left.front()), peak / 100) << "first sample";
        if (!use.looped) {
            EXPECT_LE(std::abs(wav.left.back()), peak / 100) << "last sample";
        }
    }
}

TEST(Effects, LoopsMeetThemselvesWithoutAJump)
{
    int loops = 0;
    for (const std::string& name : listedNames()) {
        if (!useOf(name).looped) {
            continue;
        }
        ++loops;
        SCOPED_TRACE(name);
        const WavFile wav = readWav(wavDir + name + ".wav");
        ASSERT_TRUE(wav.valid);
        ASSERT_GT(wav.left.size(), 2u);
        // A twentieth of a second either side: the seam must not stand out from
        // the steps around it, whatever the loop does louder elsewhere.
        const std::vector<int> steps = stepsNearTheEnds(wav.left, 1102);
        const int seam = std::abs(wav.left.front() - wav.left.back());
        const int ordinary = steps[steps.size() * 95 / 100];
        std::printf("%s: seam step %d, steps near it: median %d, 95%% at most %d, largest %d\n", name.c_str(), seam,
                    steps[steps.size() / 2], ordinary, steps.back());
        EXPECT_LE(seam, ordinary) << "the seam jumps " << seam << " where 95% of the steps around it are at most "
                                  << ordinary << " (median " << steps[steps.size() / 2] << ")";
    }
    EXPECT_GE(loops, 2) << "the ocean and the calm loop are listed and looked at";
}

// Saving fish after fish restarts the rescue on its channel, and bites come in
// runs too. Frames come two per 55 ms period, so a restart on a later frame
// cuts the effect off 52 ms or more after it began (one on the same frame, or
// the frame just after, cuts it within its first 2 ms or so). The
// mixer's output then steps from the cut-off sample to the new start, which
// is silence: that step must be no larger than the effect's own steps, and
// near nothing.
TEST(Effects, RescueAndBiteRestartWithoutAStepBeyondTheirOwn)
{
    for (const char* name : {"rescue", "bite"}) {
        SCOPED_TRACE(name);
        const WavFile wav = readWav(wavDir + name + ".wav");
        ASSERT_TRUE(wav.valid);
        const std::vector<int16_t>& s = wav.left;
        int own = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            own = std::max(own, std::abs(s[i] - s[i - 1]));
        }
        const int peak = peakOf(s);
        // Every cut from 52 ms on (the effect over or not), and every cut within
        // the first 2 ms, against the new start.
        int worstLate = 0;
        for (size_t cut = 22050 * 52 / 1000; cut < s.size(); ++cut) {
            worstLate = std::max(worstLate, std::abs(s[cut] - s.front()));
        }
        int worstEarly = 0;
        for (size_t cut = 1; cut < 22050 * 2 / 1000; ++cut) {
            worstEarly = std::max(worstEarly, std::abs(s[cut] - s.front()));
        }
        std::printf("%s: own largest step %d, largest step at a restart from 52 ms %d, within 2 ms %d (peak %d)\n",
                    name, own, worstLate, worstEarly, peak);
        EXPECT_LE(worstLate, peak / 100) << "a restart on a later frame cuts the effect off loud";
        EXPECT_LE(worstEarly, own) << "a restart just after the start steps further than the effect itself";
    }
}

TEST(Effects, TheGameLoadsEveryListedEffectFromItsFolder)
{
    ScopedChdir here(SHOALWARD_GAME_DIR);
    testing::internal::CaptureStderr();
    loadSounds();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::vector<std::string> names = listedNames();
    ASSERT_EQ(soundCount, static_cast<int>(names.size()));
    for (int i = 0; i < soundCount; ++i) {
        ASSERT_NE(sounds[i], nullptr) << names[static_cast<size_t>(i)];
        // The files are in the format audio is opened with, so nothing is converted.
        const WavFile wav = readWav(wavDir + names[static_cast<size_t>(i)] + ".wav");
        EXPECT_EQ(sounds[i]->alen, wav.left.size() * 4) << names[static_cast<size_t>(i)];
    }
    freeSounds();
}

#ifdef SHOALWARD_SOUNDGEN
TEST(Effects, TheGeneratorWritesTheSameBytesEveryRun)
{
    TempDir dir;
    const std::string command = std::string(SHOALWARD_SOUNDGEN) + " " + dir.path();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> names = listedNames();
    for (const std::string& name : names) {
        const std::string fresh = readBytes(dir.path() + "/" + name + ".wav");
        ASSERT_FALSE(fresh.empty()) << name;
        EXPECT_TRUE(fresh == readBytes(wavDir + name + ".wav")) << name << " differs from the build's copy";
    }
    // One file per listed effect and nothing else: no maker outside the list.
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        written.push_back(entry.path().filename().string());
    }
    std::vector<std::string> listed;
    for (const std::string& name : names) {
        listed.push_back(name + ".wav");
    }
    std::sort(written.begin(), written.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(written, listed);
}
#endif

} // namespace
