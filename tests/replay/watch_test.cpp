// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The replay watcher on the desktop: a recorded two-round session watched with
// a clock of the test's own (each sleep moves it), the watcher's presses handed
// in at given times. What the screen shows is read off it after every frame.
#include "data/loaders.h"
#include "input/buttons.h"
#include "platform/clock.h"
#include "render/surfaces.h"
#include "replay/file.h"
#include "replay/format.h"
#include "replay/session.h"
#include "scores/keptreplays.h"
#include "scores/scores.h"
#include "shell/game.h"
#include "shell/pacing.h"
#include "shell/pumps.h"
#include "shell/replays.h"
#include "shell/title.h"
#include "sound/sound.h"
#include "support/fixtures.h"
#include "world/random.h"
#include "world/step.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The test's clock: every sleep moves it, and the presses scripted for a time
// come out of the event source once it is reached.
struct TimedPress {
    Uint32 at;
    int button;
    bool down;
};
Uint32 now = 0;
std::vector<TimedPress> script;

Uint32 testTicks()
{
    return now;
}

void testDelay(Uint32 ms)
{
    now += ms == 0 ? 1 : ms;
}

int testPoll(SDL_Event* event)
{
    for (auto it = script.begin(); it != script.end(); ++it) {
        if (it->at <= now) {
            makeButtonEvent(event, it->button, it->down);
            script.erase(it);
            return 1;
        }
    }
    return sdlClock.pollEvent(event);
}

// What each frame showed: its running frame and what was on the screen.
constexpr Uint32 untouched = 0xff00ff; // the screen's colour before the replay
struct Shown {
    uint32_t frame;
    Uint32 at;
    Uint32 middle;   // the colour at the screen's middle
    Uint32 scoreBox; // inside the game-over box's score
    int mapOcean;    // pixels of the map's ocean colour
};
std::vector<Shown> shown;

Uint32 rgb(int x, int y)
{
    const auto* p = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch + x * screen->format->BytesPerPixel;
    Uint32 pixel = 0;
    std::memcpy(&pixel, p, screen->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, screen->format, &r, &g, &b);
    return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
}

void noteShown()
{
    if (shown.empty()) {
        // Whatever was on the screen before (the table) marked as untouched:
        // the frames the replay does not draw leave it so.
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0xff, 0x00, 0xff));
    }
    int ocean = 0;
    for (int y = 0; y < screenHeight; y += 4) {
        for (int x = 0; x < screenWidth; x += 4) {
            ocean += rgb(x, y) == 0x2c4486 ? 1 : 0;
        }
    }
    shown.push_back({runningFrameCount(), now, rgb(160, 120), rgb(30, 179), ocean});
}

// The two-round session of tests/replay/sessions, played and recorded as the
// replay driver does: presses at given frames, A at the first round's box.
Replay recordTwoRounds()
{
    std::ifstream in(std::string(SHOALWARD_SOURCE_DIR) + "/tests/replay/sessions/two-rounds.session");
    std::vector<TimedPress> presses; // at = the frame
    unsigned seed = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb;
        words >> verb;
        TimedPress p{};
        if (verb == "seed") {
            words >> seed;
        } else if ((verb == "press" || verb == "release") && words >> p.at >> p.button) {
            p.down = verb == "press";
            presses.push_back(p);
        }
    }
    seedRandom(seed);
    freeWorld();
    game = GameState{};
    loadWorldFiles();
    stepOpeningView();
    recordSessionSeed(seed);
    startRecordingFrames(openingFlags());
    for (Uint32 frame = 1, round = 1; frame < 2000; ++frame) {
        for (const TimedPress& p : presses) {
            if (p.at == frame) {
                SDL_Event e;
                makeButtonEvent(&e, p.button, p.down);
                SDL_PushEvent(&e);
            }
        }
        runFrame();
        if (playerFish().state == deadState) {
            if (round == 2) {
                break;
            }
            closeRound();
            for (bool down : {true, false}) {
                SDL_Event e;
                makeButtonEvent(&e, ButtonA, down);
                SDL_PushEvent(&e);
            }
            waitForButton();
            ++round;
        }
    }
    closeRound();
    Replay replay;
    EXPECT_TRUE(lastRoundReplay(replay));
    stampReplay(replay, "WATCHED");
    clearSessionLog();
    return replay;
}

class Watching : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platformClock = PlatformClock{testTicks, testDelay, testPoll};
        ScopedChdir in(SHOALWARD_GAME_DIR);
        startHeadless(1);
        soundOutput = SoundOutput::Silent;
        replay = recordTwoRounds();
    }
    // The mixer's thread must not outlive the library at the program's end.
    static void TearDownTestSuite()
    {
        soundOutput = SoundOutput::Mixer;
        freeSounds();
    }
    void SetUp() override
    {
        now = 0;
        script.clear();
        shown.clear();
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0xff, 0x00, 0xff));
        frameShow = FrameShow{};
        frameShow.shown = noteShown;
    }
    void TearDown() override { frameShow = FrameShow{}; }

    // The first round's length, found by the check ahead.
    static uint32_t secondRoundStart()
    {
        uint32_t start = 0;
        checkReplayAhead(replay, start);
        return start;
    }
    ReplayOutcome watchReplay(ReplayShow show = ReplayShow::Watched)
    {
        ReplayOutcome outcome;
        char why[160] = "";
        EXPECT_TRUE(showLastRound(replay, show, "REPLAY WATCHED", outcome, why, sizeof why)) << why;
        return outcome;
    }
    static Replay replay;
    ScopedChdir in{SHOALWARD_GAME_DIR};
};
Replay Watching::replay;

constexpr Uint32 boxFill = 0x80b5ec;

TEST_F(Watching, TheRoundShownStartsAtItsOwnFirstFrameAndEndsOnItsBoxHeld)
{
    const uint32_t start = secondRoundStart();
    ASSERT_GT(start, 200u) << "the session's first round ends at frame 220";
    const ReplayOutcome outcome = watchReplay();
    EXPECT_EQ(outcome.end, ReplayEnd::Played);
    EXPECT_TRUE(replayResultMatches(replay, outcome));
    ASSERT_FALSE(shown.empty());
    // The frames before the round's own left the screen as it was.
    size_t firstDrawn = 0;
    while (firstDrawn < shown.size() && shown[firstDrawn].middle == untouched) {
        ++firstDrawn;
    }
    ASSERT_LT(firstDrawn, shown.size());
    EXPECT_EQ(shown[firstDrawn].frame, start) << "the first frame drawn is the watched round's first";
    EXPECT_LT(shown[firstDrawn].at, 100u) << "the rounds before it ran at full speed";
    // The last picture is the game-over box with its score, held three seconds.
    EXPECT_EQ(shown.back().frame, replay.header.runningFrames);
    EXPECT_EQ(shown.back().scoreBox, boxFill);
    EXPECT_GE(now - shown.back().at, closingBoxMs);
    EXPECT_LT(now - shown.back().at, closingBoxMs + 100);
}

TEST_F(Watching, AReplayWhoseEarlierRoundWasChangedIsRefusedUnshown)
{
    Replay changed = replay;
    changed.input[1] = ButtonLeft; // the first press (right at frame 10) turned to left
    ReplayOutcome outcome;
    char why[160] = "";
    EXPECT_FALSE(showLastRound(changed, ReplayShow::Watched, "REPLAY", outcome, why, sizeof why));
    EXPECT_STREQ(why, "disagrees with the game at frame 64");
    for (const Shown& s : shown) {
        EXPECT_EQ(s.middle, untouched) << "frame " << s.frame << " was drawn";
    }
}

TEST_F(Watching, ATableEntrysReplayIsWatchedFromTheTableAndTheTableComesBack)
{
    TempDir folder;
    for (const char* data : {"bmp", "wav"}) {
        fs::create_symlink(fs::path(SHOALWARD_GAME_DIR) / data, fs::path(folder.path()) / data);
    }
    ScopedChdir into(folder.path());
    const ReplayHeader& h = replay.header;
    std::memset(highScores, 0, sizeof highScores);
    std::memcpy(highScores[0].name, h.name, std::strlen(h.name));
    highScores[0].score = h.score;
    highScores[0].killed = h.killed;
    highScores[0].frames = h.frames;
    char path[300];
    char why[160] = "";
    entryReplayPath(highScores[0], path, sizeof path);
    fs::create_directory("replays");
    ASSERT_TRUE(writeReplayFile(path, replay, why, sizeof why)) << why;
    ASSERT_TRUE(entryHasReplay(highScores[0]));

    // A on the table's entry, then start once the watch is over.
    script = {{100, ButtonA, true}, {150, ButtonA, false}, {30000, ButtonStart, true}, {30050, ButtonStart, false}};
    EXPECT_TRUE(browseHighScores());
    EXPECT_TRUE(script.empty());
    size_t firstDrawn = 0;
    while (firstDrawn < shown.size() && shown[firstDrawn].middle == untouched) {
        ++firstDrawn;
    }
    ASSERT_LT(firstDrawn, shown.size()) << "the entry's replay was not shown";
    EXPECT_EQ(shown[firstDrawn].frame, secondRoundStart());
    EXPECT_EQ(shown.back().frame, h.runningFrames);
    EXPECT_EQ(shown.back().scoreBox, boxFill);
    std::memset(highScores, 0, sizeof highScores);
}

// The watcher's presses, by the test's clock (ms from the start of the watch).
struct WatcherCase {
    const char* what;
    std::vector<TimedPress> presses;
    ReplayEnd end;
    Uint32 pausedMs; // how much longer than an untouched watch it lasts
    int mapFrames;   // how many frames show the map, give or take (the round itself looks at it for 20)
};

class WatcherControls : public Watching, public ::testing::WithParamInterface<WatcherCase> {};

TEST_P(WatcherControls, DoWhatTheyNameAndLeaveTheRoundAsRecorded)
{
    const ReplayOutcome plain = watchReplay();
    const Uint32 plainMs = now;
    SetUp();
    script = GetParam().presses;
    const ReplayOutcome outcome = watchReplay();
    EXPECT_EQ(outcome.end, GetParam().end);
    if (GetParam().end == ReplayEnd::Played) {
        EXPECT_TRUE(replayResultMatches(replay, outcome));
        EXPECT_EQ(outcome.frame, plain.frame);
        EXPECT_NEAR(static_cast<double>(now - plainMs), GetParam().pausedMs, 60.0);
    } else {
        EXPECT_LT(outcome.frame, replay.header.runningFrames);
        EXPECT_LT(now, plainMs - 2000);
    }
    int map = 0;
    for (const Shown& s : shown) {
        map += s.middle != untouched && s.mapOcean > 1000 ? 1 : 0;
    }
    EXPECT_NEAR(map, GetParam().mapFrames, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, WatcherControls,
    ::testing::Values(
        WatcherCase{"Nothing", {}, ReplayEnd::Played, 0, 20},
        WatcherCase{"LPausesUntilPressedAgain",
                    {{2000, ButtonL, true}, {2050, ButtonL, false}, {5000, ButtonL, true}, {5050, ButtonL, false}},
                    ReplayEnd::Played,
                    3000,
                    20},
        // From about frame 36 of the round on, the map; the round's own
        // look at the map (its frames 80 to 100) then shows the scene.
        WatcherCase{"XSwapsTheView", {{1000, ButtonX, true}, {1050, ButtonX, false}}, ReplayEnd::Played, 0, 267},
        WatcherCase{"LAndRTogetherLeave",
                    {{2000, ButtonL, true}, {2010, ButtonR, true}, {2100, ButtonR, false}, {2100, ButtonL, false}},
                    ReplayEnd::Left,
                    0,
                    0}),
    [](const ::testing::TestParamInfo<WatcherCase>& param) { return std::string(param.param.what); });

} // namespace
