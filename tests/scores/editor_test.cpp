// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "input/buttons.h"
#include "input/settings.h"
#include "render/font.h"
#include "scores/scores.h"
#include "screens/nameeditor.h"
#include "screens/prompt.h"
#include "sound/sound.h"
#include "support/fixtures.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Calls = std::vector<SoundCall>;

// The colours as read back from the screen, 8 bits each of red, green and blue. SetUp fills the
// screen with 200, 0, 0, which is 0xC80000, and the picture with 0, 200, 0, which is 0x00C800, so
// one pixel tells whether the picture covered that spot.
constexpr Uint32 red = 0xC80000;
constexpr Uint32 green = 0x00C800;
constexpr Uint32 boxBlue = 0x007EFF;
constexpr Uint32 black = 0x000000;

// The name editor over a green picture, with a solid white font, on a red screen.
class EditorTest : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so the relative paths below already lead into the
    // temporary folder.
    void SetUp() override
    {
        beginRecordedTest();
        fs::create_directory("bmp");
        writePicture("bmp/topten2.bmp", 0, 200, 0);
        // Written before loadFont() is called. Solid white cells mean that drawn characters leave
        // pure white pixels, a colour that neither the screen, the picture nor the box has.
        writePicture("bmp/alpha.bmp", 255, 255, 255, 324, 150);
        loadFont();
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 200, 0, 0));
        std::memset(highScores, 0, sizeof highScores);
        // The entry and the cursor are globals that outlast a test. The name starts as one space,
        // not as an empty string, with its numbers at zero.
        roundEntry = {{' '}, 0, 0, 0};
        nameCursor = 0;
        // Clears the rescue points and the held state of L, so no chord half made in one test is
        // completed in the next.
        game = GameState{};
    }
    void TearDown() override
    {
        freeFont();
        clearQueue();
        resetRecorder();
        resetGameState();
    }

    // One step of the editor with exactly this event waiting.
    static NameStep stepWith(const SDL_Event& e)
    {
        // Relies on an empty queue: an event left from before could be taken in place of this one.
        push(e);
        return editNameStep(screen);
    }

    // The order of these two members matters: inDir needs dir's path when it is built, and as
    // members are destroyed in reverse it ends before dir does.
    TempDir dir{};
    ScopedChdir inDir{dir.path()};
};

TEST_F(EditorTest, StickUpAndDownCycleThroughSpaceAndTheLetters)
{
    struct Case {
        char before;
        Uint8 button;
        char after;
    };
    // The cycle has 27 places, the space and then A to Z, and it wraps at both ends. A character
    // outside it, such as the terminator or a digit, counts as the space: Up gives A and Down
    // gives Z.
    const Case cases[] = {
        {' ', ButtonUp, 'A'},  {' ', ButtonDown, 'Z'},  {'Z', ButtonUp, ' '}, {'A', ButtonDown, ' '},
        {'M', ButtonUp, 'N'},  {'M', ButtonDown, 'L'},  {'Y', ButtonUp, 'Z'}, {'B', ButtonDown, 'A'},
        {'\0', ButtonUp, 'A'}, {'\0', ButtonDown, 'Z'}, {'7', ButtonUp, 'A'}, {'7', ButtonDown, 'Z'},
    };
    for (const Case& c : cases) {
        // With the rest of the name zeroed, only the character under the cursor can account for
        // the result, and it is compared by itself because the name as a string is empty here.
        std::memset(roundEntry.name, 0, sizeof roundEntry.name);
        nameCursor = 3;
        roundEntry.name[3] = c.before;
        EXPECT_EQ(stepWith(buttonEvent(c.button)), NameStep::GoOn);
        EXPECT_EQ(roundEntry.name[3], c.after) << "'" << c.before << "' button " << int{c.button};
        EXPECT_EQ(nameCursor, 3);
    }
}

TEST_F(EditorTest, TheCursorStaysWithinNineCharactersAndTheNameGrowsToTheRight)
{
    // At the left edge the press changes nothing: the cursor stays at 0 and the name remains a
    // single space.
    EXPECT_EQ(stepWith(buttonEvent(ButtonLeft)), NameStep::GoOn);
    EXPECT_EQ(nameCursor, 0);
    EXPECT_STREQ(roundEntry.name, " ");

    stepWith(buttonEvent(ButtonUp));    // "A"
    // Moving onto the end of the name appends a space there, which is why two more Ups are needed
    // to reach B: space, A, B.
    stepWith(buttonEvent(ButtonRight)); // "A ", at 1
    stepWith(buttonEvent(ButtonUp));
    stepWith(buttonEvent(ButtonUp)); // "AB"
    EXPECT_STREQ(roundEntry.name, "AB");
    EXPECT_EQ(nameCursor, 1);

    stepWith(buttonEvent(ButtonLeft)); // the character moved onto is blanked
    EXPECT_STREQ(roundEntry.name, " B") << "the name never gets shorter";
    EXPECT_EQ(nameCursor, 0);

    // From 0, eight presses bring the cursor to the last place and the other four have no effect.
    // The B at 1 is blanked on the way, so only spaces are left.
    for (int i = 0; i < 12; ++i) {
        stepWith(buttonEvent(ButtonRight));
    }
    EXPECT_EQ(nameCursor, 8);
    EXPECT_STREQ(roundEntry.name, "         ") << "nine characters at most";
    // Index 9 has to stay the terminator, since the name is read as a C string.
    EXPECT_EQ(roundEntry.name[9], '\0');
}

TEST_F(EditorTest, TheQuitEventSavesTheNameAsItStandsAndLPlusRIsTheChord)
{
    game.rescuePoints = 130;
    std::strcpy(roundEntry.name, "FI");
    // The step itself writes the table and only reports the quit; ending the program is left to
    // its caller, so this test can go on.
    EXPECT_EQ(stepWith(quitEvent()), NameStep::SavedThenQuit);
    EXPECT_STREQ(highScores[0].name, "FI");
    EXPECT_EQ(highScores[0].score, 130);
    EXPECT_EQ(fs::file_size("topten"), 160u) << "saved before the game ends";
    // Called without pushing anything: the step returns at once instead of waiting for an event.
    EXPECT_EQ(editNameStep(screen), NameStep::GoOn) << "nothing waiting";

    // A chord needs both buttons down at the same time. L is pressed and released, so the R that
    // follows is alone; R is then still held, and the next L completes the chord, whichever of the
    // two came first.
    EXPECT_EQ(stepWith(buttonEvent(ButtonL)), NameStep::GoOn);
    EXPECT_EQ(stepWith(buttonEvent(ButtonL, false)), NameStep::GoOn);
    EXPECT_EQ(game.leftHeld, 0);
    EXPECT_EQ(stepWith(buttonEvent(ButtonR)), NameStep::GoOn) << "L was let go first";
    EXPECT_EQ(stepWith(buttonEvent(ButtonL)), NameStep::Quit);
}

TEST_F(EditorTest, VolumeButtonsWorkInTheEditor)
{
    EXPECT_EQ(stepWith(buttonEvent(ButtonVolumeDown)), NameStep::GoOn);
    EXPECT_EQ(stepWith(buttonEvent(ButtonVolumeUp)), NameStep::GoOn);
    EXPECT_EQ(stepWith(buttonEvent(ButtonStart)), NameStep::GoOn);
    // Each volume button makes one volume call and then one play, in that order, while Start adds
    // no call. Both expected volumes are worked out from volume as it stands after the steps.
    EXPECT_EQ(soundCalls, (Calls{{"volume", volumeStepFrom(volume, false), 0},
                                 {"play", 0, 0},
                                 {"volume", volumeStepFrom(volume, true), 0},
                                 {"play", 0, 0}}));
}

TEST_F(EditorTest, AQualifyingScoreIsNamedSavedAndShownOverThePicture)
{
    // The entry carries 160 points from before the kills' share and the game 150. The two differ
    // so that the check on the table can tell which one was kept.
    game.rescuePoints = 150;
    roundEntry.pointsBeforeKills = 160;
    roundEntry.killed = 40;
    roundEntry.frames = 900;
    // An older entry with a lower score, which has to move down one place and not be overwritten.
    highScores[0] = {"KORAL", 74, 13, 1134};
    pushButton(ButtonUp);
    push(quitEvent());
    idleInput = {
        {buttonEvent(ButtonRight), buttonEvent(ButtonUp)}, {}, {buttonEvent(ButtonUp)}, {buttonEvent(ButtonA)}};

    EXPECT_TRUE(enterHighScore(screen));
    EXPECT_TRUE(idleInput.empty());
    EXPECT_STREQ(highScores[0].name, "AB");
    EXPECT_EQ(highScores[0].score, 150) << "the table takes the final score";
    EXPECT_EQ(highScores[0].killed, 40);
    EXPECT_EQ(highScores[0].frames, 900);
    EXPECT_STREQ(highScores[1].name, "KORAL");
    // The same size as with a single name entered, so the file's length does not depend on how
    // many places are filled.
    EXPECT_EQ(fs::file_size("topten"), 160u);

    // Sampled once the editor has returned. The two green points lie near opposite corners, far
    // from the box, and were red before the editor drew.
    EXPECT_EQ(rgbAt(screen, 300, 10), green) << "the first pass shows the whole picture";
    EXPECT_EQ(rgbAt(screen, 5, 230), green);
    EXPECT_EQ(rgbAt(screen, 8, 146), boxBlue);
    EXPECT_EQ(rgbAt(screen, 192, 166), boxBlue);
    EXPECT_EQ(rgbAt(screen, 186, 162), black) << "inside the box, clear of the text";
    // White can come only from the font here, so one such pixel proves that text was drawn in this
    // strip.
    EXPECT_GT(countColour(screen, {12, 152, 72, 8}, 0xFFFFFF), 0) << "the name is drawn";
    EXPECT_GT(countColour(screen, {12, 184, 160, 10}, 0xFFFFFF), 0) << "the help line is drawn";
}

// The editor's numbers are the table's, and its lines name the keys bound now
// and what A leads to in the flow it is in; L and R together are named as the
// way to leave without saving.
TEST_F(EditorTest, TheEditorShowsTheKeptScoreAndTheWordsOfItsFlowAndBindings)
{
    struct Case {
        const char* what;
        EditorNext next;
        std::vector<std::pair<int, SDLKey>> rebound; // console button, its first key
        const char* edit;
        const char* save;
        const char* leave;
    };
    const Case cases[] = {
        {"the shipped keys, at the game's end",
         EditorNext::Table,
         {},
         "ARROWS EDIT THE NAME",
         "A TO SAVE AND EXIT",
         "L AND R QUIT WITHOUT SAVING"},
        {"after A - NAME THEN PLAY",
         EditorNext::NewRound,
         {},
         "ARROWS EDIT THE NAME",
         "A TO SAVE AND PLAY",
         "L AND R QUIT WITHOUT SAVING"},
        {"every button it names rebound",
         EditorNext::NewRound,
         {{ButtonUp, SDLK_z},
          {ButtonDown, SDLK_s},
          {ButtonLeft, SDLK_q},
          {ButtonRight, SDLK_d},
          {ButtonA, SDLK_k},
          {ButtonL, SDLK_u},
          {ButtonR, SDLK_o}},
         "Z S Q D EDIT THE NAME",
         "K TO SAVE AND PLAY",
         "U AND O QUIT WITHOUT SAVING"},
    };
    // The expected lines name keys, so the source of the prompts is set before a case draws any.
    notePromptSource(PromptSource::Keys);
    for (const Case& c : cases) {
        // Bindings are global, so each case starts from the defaults and then replaces only the
        // first key of the buttons it lists.
        settings = defaultSettings();
        for (const auto& [button, key] : c.rebound) {
            settings.bindings[button].keys[0] = static_cast<int16_t>(key);
        }
        // A round of 146 points before the kills' share, 128 after it.
        game.rescuePoints = 128;
        game.pointsAreFinal = 1;
        roundEntry.pointsBeforeKills = 146;
        roundEntry.killed = 73;
        roundEntry.frames = 900;
        // Keeps the last place below 128 in each case, so that the score qualifies and the editor
        // opens.
        highScores[9].score = 0;
        clearQueue();
        pushButton(ButtonA); // saves at once
        // Texts are noted only while the editor runs, and the list is emptied first, so a line
        // drawn for an earlier case cannot satisfy this one.
        drawnTexts.clear();
        noteDrawnTexts = true;
        EXPECT_TRUE(enterHighScore(screen, c.next)) << c.what;
        noteDrawnTexts = false;
        std::vector<std::string> texts;
        for (const DrawnText& t : drawnTexts) {
            texts.push_back(t.text);
        }
        // Compares whole texts, not parts of them, so the padding between the numbers has to match
        // to the character.
        const auto has = [&](const std::string& want) {
            return std::find(texts.begin(), texts.end(), want) != texts.end();
        };
        EXPECT_TRUE(has(" 73 128  900")) << c.what << ": the score the table keeps";
#if !SHOALWARD_PADS && !defined(__EMSCRIPTEN__)
        // The console has no keys: its lines name its own buttons, whatever
        // the desktop's keys are bound to.
        EXPECT_TRUE(has("STICK EDIT THE NAME")) << c.what;
        // The flow still decides the last word, PLAY before a new round and EXIT otherwise; only
        // the names of the buttons are fixed.
        EXPECT_TRUE(has(c.next == EditorNext::NewRound ? "A TO SAVE AND PLAY" : "A TO SAVE AND EXIT")) << c.what;
        EXPECT_TRUE(has("L AND R QUIT WITHOUT SAVING")) << c.what;
#else
        // The directions are named in the order up, down, left, right, so the rebound case reads Z
        // S Q D, while the shipped arrow keys are named together by one word.
        EXPECT_TRUE(has(c.edit)) << c.what;
        EXPECT_TRUE(has(c.save)) << c.what;
        EXPECT_TRUE(has(c.leave)) << c.what;
#endif
        EXPECT_EQ(highScores[0].score, 128) << c.what;
    }
    // Put back so that the last case's rebound keys do not carry over into what runs next.
    settings = defaultSettings();
}

TEST_F(EditorTest, OnlyAScoreAbove100AndAboveTheLastPlaceQualifies)
{
    struct Case {
        int score, last;
        bool qualifies;
    };
    // Both comparisons are strict. 101 beats a last place of 100 but not one of 101, and 100 fails
    // even against 0. Being above the last place is not enough by itself: -5 beats -10 and still
    // fails. 32767 is the largest score an int16_t holds, and there too a tie does not qualify.
    const Case cases[] = {
        {100, 0, false},  {101, 0, true},   {101, 100, true}, {101, 101, false},     {150, 150, false},
        {150, 149, true}, {-5, -10, false}, {200, -1, true},  {32767, 32767, false},
    };
    for (const Case& c : cases) {
        highScores[9].score = static_cast<int16_t>(c.last);
        game.rescuePoints = static_cast<int16_t>(c.score);
        EXPECT_EQ(scoreQualifies(), c.qualifies) << c.score << " against " << c.last;
    }
}

TEST_F(EditorTest, AScoreThatDoesNotQualifyTakesNoInputAndSavesNothing)
{
    // One point short of the lowest score that can qualify.
    game.rescuePoints = 100;
    pushButton(ButtonA);
    EXPECT_FALSE(enterHighScore(screen));
    EXPECT_FALSE(fs::exists("topten"));
    EXPECT_EQ(highScores[9].score, 0);
    SDL_Event e;
    // The poll returns 1 only if an event is still queued, so the editor has to decide before it
    // reads any input.
    EXPECT_EQ(SDL_PollEvent(&e), 1) << "the A is left for the next wait";
    EXPECT_EQ(rgbAt(screen, 100, 150), red) << "nothing drawn";
}

TEST_F(EditorTest, WithoutItsPictureTheEditorDrawsOverTheScreen)
{
    fs::remove("bmp/topten2.bmp");
    game.rescuePoints = 101;
    // Two idle waits without input come before the A, so the editor has to get through more than
    // one pass with no picture to draw.
    idleInput = {{}, {}, {buttonEvent(ButtonA)}};
    EXPECT_TRUE(enterHighScore(screen));
    EXPECT_EQ(rgbAt(screen, 300, 10), red);
    EXPECT_EQ(rgbAt(screen, 8, 146), boxBlue);
    EXPECT_EQ(highScores[0].score, 101);
}

TEST_F(EditorTest, LaterPassesRedrawOnlyUnderTheNameBoxAndAFailedBlitReloads)
{
    SDL_Surface* picture = loadBmp("bmp/topten2.bmp");
    ASSERT_NE(picture, nullptr);
    // The partial pass is tried first, while the screen is still all red; after a full pass the
    // corner would be green either way.
    drawNameBackdrop(screen, picture, false);
    EXPECT_EQ(rgbAt(screen, 5, 5), red) << "a later pass leaves the rest of the screen";
    EXPECT_EQ(rgbAt(screen, 100, 146), boxBlue);
    EXPECT_EQ(rgbAt(screen, 100, 156), black);
    drawNameBackdrop(screen, picture, true);
    EXPECT_EQ(rgbAt(screen, 5, 5), green);
    SDL_FreeSurface(picture);

    // Red again, so that green left by the full pass above cannot be mistaken for a new blit.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 200, 0, 0));
    picture = nullptr; // lost: the blit cannot happen
    // The picture is passed by reference, so the reloaded surface comes back in this variable and
    // the test has to free it below.
    drawNameBackdrop(screen, picture, true);
    EXPECT_NE(picture, nullptr) << "taken from its file again";
    EXPECT_EQ(rgbAt(screen, 5, 5), red) << "the failed pass skips the blit";
    EXPECT_EQ(rgbAt(screen, 8, 146), boxBlue) << "but still draws the box";
    SDL_FreeSurface(picture);
}

using EditorDeathTest = EditorTest;

TEST_F(EditorDeathTest, LAndRTogetherLeaveWithoutSaving)
{
    game.rescuePoints = 300;
    // The block runs in a child process. If the editor returned instead of ending the program,
    // abort() would end the child by a signal and the expected exit code 0 would not be met. The
    // pattern also requires that nothing was written to stderr.
    EXPECT_EXIT(
        {
            pushButton(ButtonUp);
            pushButton(ButtonR);
            pushButton(ButtonL);
            pushButton(ButtonA);
            enterHighScore(screen);
            std::abort();
        },
        ::testing::ExitedWithCode(0), "^$");
    // The child's changes to memory are lost with it, but its files would be found here, so the
    // missing table shows that the A queued after the chord was not acted on.
    EXPECT_FALSE(fs::exists("topten")) << "nothing was saved";
}

TEST_F(EditorDeathTest, ClosingTheWindowSavesTheEntryAndLeaves)
{
    game.rescuePoints = 240;
    roundEntry.killed = 3;
    // Up makes A, Right appends a space, and Down turns that space into Z. The Up queued behind
    // the quit event must not count: it would turn the Z back into a space.
    EXPECT_EXIT(
        {
            pushButton(ButtonUp);
            pushButton(ButtonRight);
            pushButton(ButtonDown);
            push(quitEvent()); // the window's close button, or Escape
            pushButton(ButtonUp);
            enterHighScore(screen);
            std::abort();
        },
        ::testing::ExitedWithCode(0), "^$");
    ASSERT_EQ(fs::file_size("topten"), 160u);
    // The table was filled in the child, and this process still has the zeroed one, so the entry
    // is read back from the file.
    loadHighScores();
    EXPECT_STREQ(highScores[0].name, "AZ") << "the name as it stood";
    EXPECT_EQ(highScores[0].score, 240);
    EXPECT_EQ(highScores[0].killed, 3);
}

TEST_F(EditorTest, AnIdleEditorCostsLittleProcessorTime)
{
    // The share of processor time means something only if the editor's waits take real time.
    realDelays = true;
    game.rescuePoints = 200;
    // A hundred waits that bring no input, then the A that ends the editor.
    idleInput.assign(100, {});
    idleInput.push_back({buttonEvent(ButtonA)});
    const auto wallStart = std::chrono::steady_clock::now();
    // Started after the wall clock and read before it, so the processor time measured lies within
    // the wall time it is divided by.
    const double cpuStart = cpuSeconds();
    EXPECT_TRUE(enterHighScore(screen));
    const double cpu = cpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    RecordProperty("idle_editor_cpu_percent", std::to_string(100.0 * cpu / wall));
#ifdef SHOALWARD_EMULATED
    // Each poll costs many times more under the emulator (measured up to 7 %
    // through sdl12-compat and SDL2 on arm64); a busy wait would still take
    // nearly all of it.
    const double budget = 0.25;
#else
    // A share of the wall time: over 2 seconds, 0.04 allows 0.08 seconds of processor time. A loop
    // that polled without sleeping would come close to 1.
    const double budget = 0.04;
#endif
    EXPECT_LT(cpu / wall, budget) << cpu << " s of processor over " << wall << " s";
}

} // namespace
