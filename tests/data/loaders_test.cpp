// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "data/loaders.h"
#include "data/scanner.h"
#include "support/fixtures.h"
#include "world/random.h"
#include "world_texts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string sourceBmp = std::string(SHOALWARD_SOURCE_DIR) + "/bmp/";

std::string readSource(const std::string& name)
{
    std::ifstream in(sourceBmp + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LoadWorldTest : public ::testing::Test {
protected:
    void SetUp() override { resetGameState(); }
    void TearDown() override { resetGameState(); }
    TempDir dir;
};

using LoadWorldDeathTest = LoadWorldTest;

struct Loader {
    void (*load)();
    const char* file;
};
const Loader loaders[] = {
    {loadOcean, "ocean.elf"},        {loadSprites, "sprite.elf"},  {loadFish, "fish.elf"},
    {loadPredators, "predator.elf"}, {loadIslands, "islands.elf"},
};

TEST_F(LoadWorldDeathTest, AFileThatCannotBeOpenedEndsWith255)
{
    ScopedChdir inside(dir.path());
    for (const Loader& l : loaders) {
        const std::string message = "^fatal error reading bmp/" + std::string(l.file) + "\n$";
        EXPECT_EXIT(l.load(), ::testing::ExitedWithCode(255), message) << l.file;
    }
}

TEST_F(LoadWorldDeathTest, AFileThatIsNotARegularFileIsOneThatCannotBeOpened)
{
    // A FIFO with no writer would keep the open or the read waiting for ever,
    // a folder opens but reads nothing: both are refused at once. The alarm
    // fails a case that waits a second.
    ScopedChdir inside(dir.path());
    for (const Loader& l : loaders) {
        const std::string path = std::string("bmp/") + l.file;
        const std::string message = "^fatal error reading " + path + "\n$";
        dir.fifo(path);
        EXPECT_EXIT((alarm(1), l.load()), ::testing::ExitedWithCode(255), message) << l.file << " as a FIFO";
        fs::remove(path);
        fs::create_directory(path);
        EXPECT_EXIT((alarm(1), l.load()), ::testing::ExitedWithCode(255), message) << l.file << " as a folder";
        fs::remove(path);
    }
}

TEST_F(LoadWorldDeathTest, ABadFileEndsWithOneLineAndStatus1)
{
    const std::string longEntry = "f:" + std::string(260, '1');
    std::string spritesWithGap = spriteFixture(21);
    spritesWithGap.replace(spritesWithGap.find("#:21"), 4, "#:22");
    struct Case {
        void (*load)();
        const char* file;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {loadOcean, "ocean.elf", "c:0,0,9,9,5,0,0\n#:1,10,10,1,1\n",
         "fatal error in bmp/ocean.elf line 1: entry before the count entry"},
        {loadOcean, "ocean.elf", "ocean\n#:0,1280,960,25,1\n", "fatal error in bmp/ocean.elf: no current"},
        {loadOcean, "ocean.elf", "#:1,1280,960,0,1\nc:0,0,9,9,5,0,0\n",
         "fatal error in bmp/ocean.elf line 1: recount period below 1"},
        {loadOcean, "ocean.elf", "#:1,9,9,1,1\nc:1\n#:1,9,9,1,1\n",
         "fatal error in bmp/ocean.elf line 3: second count entry"},
        {loadSprites, "sprite.elf", spriteFixture(19), "fatal error in bmp/sprite.elf: fewer than 20 sprites"},
        {loadSprites, "sprite.elf", "#:20\nq:0,0,8,8\n",
         "fatal error in bmp/sprite.elf line 2: frame entry before any sprite entry"},
        {loadSprites, "sprite.elf", "#:20\ns:0,0,8,8,0,1,1\nq:0,0,8,8\nq:8,0,8,8\n",
         "fatal error in bmp/sprite.elf line 4: more frame entries than the sprite's frame total"},
        {loadSprites, "sprite.elf", "#:20\ns:0,0,8,8,0,1,1\nq:0,0,8,8\ns:0,0,8,8,0,0,1\n",
         "fatal error in bmp/sprite.elf line 4: sprite 1 has a frame total below 1"},
        {loadSprites, "sprite.elf", spritesWithGap,
         "fatal error in bmp/sprite.elf: sprite 21 has a frame total below 1"},
        {loadFish, "fish.elf", "#:2\nf:0\nf:0\nf:0\n",
         "fatal error in bmp/fish.elf line 4: more entries than the count"},
        {loadFish, "fish.elf", "fish\n#:0\n", "fatal error in bmp/fish.elf: no player fish"},
        {loadFish, "fish.elf", "#:1\n" + longEntry + "\n",
         "fatal error in bmp/fish.elf line 2: entry longer than 255 characters"},
        {loadPredators, "predator.elf", "#:-4\n", "fatal error in bmp/predator.elf line 1: negative count"},
        {loadPredators, "predator.elf", "p:0,0,0,6\n",
         "fatal error in bmp/predator.elf line 1: entry before the count entry"},
        {loadIslands, "islands.elf", "#:2\ni:1,1,0,20\ni:1,1,0,23\n",
         "fatal error in bmp/islands.elf line 3: island names a sprite that does not exist"},
    };
    ScopedChdir inside(dir.path());
    for (const Case& c : cases) {
        dir.write(std::string("bmp/") + c.file, c.text);
        game.spriteCount = 23; // what the islands are checked against
        EXPECT_EXIT(c.load(), ::testing::ExitedWithCode(1), "^" + std::string(c.message) + "\n$") << c.text;
    }
    game.spriteCount = 0;
}

#if defined(__SANITIZE_ADDRESS__)
#define SHOALWARD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHOALWARD_ASAN 1
#endif
#endif

// Caps the address space a little above what the process uses now, so that a
// table or a frame list of a quarter megabyte cannot be had while the small
// buffer that holds the file's text still can: big blocks come from new
// mappings, and the heap grows by no more than each small request needs (by
// default it asks for 128 KB more at a time, past the cap, and the file read
// would fail first).
void leaveLittleMemory()
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TOP_PAD, 0);
    malloc_trim(0);
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
    }
    const rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + 64 * 1024;
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
}

TEST_F(LoadWorldDeathTest, ATableThatCannotBeAllocatedEndsWithStatus1)
{
#ifdef SHOALWARD_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap allows";
#endif
#if defined(__arm__) || defined(__aarch64__)
    // The ARM build runs under a user-mode emulator: the cap would bound the
    // emulator's own address space, and a fresh test process cannot be exec'd.
    GTEST_SKIP() << "an address-space cap cannot be placed on an emulated process";
#endif
    struct Case {
        void (*load)();
        const char* file;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {loadOcean, "ocean.elf", "#:32000,1280,960,25,1\n", "^fatal error allocating ocean\n$"},
        {loadSprites, "sprite.elf", "#:32000\n", "^fatal error allocating sprite\n$"},
        {loadSprites, "sprite.elf", "#:20\ns:0,0,8,8,0,32000,1\n", "^fatal error allocating sprite\n$"}, // a frame list
        {loadFish, "fish.elf", "#:32000\n", "^fatal error allocating fish\n$"},
        {loadPredators, "predator.elf", "#:32000\n", "^fatal error allocating predator\n$"},
        {loadIslands, "islands.elf", "#:32000\n", "^fatal error allocating islands\n$"},
    };
    // A fresh process for each case, whose heap holds no leftovers of earlier tests.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedChdir inside(dir.path());
    for (const Case& c : cases) {
        dir.write(std::string("bmp/") + c.file, c.text);
        EXPECT_EXIT((leaveLittleMemory(), c.load()), ::testing::ExitedWithCode(1), c.message) << c.text;
    }
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(LoadWorldDeathTest, AFileThatCannotBeReadWholeIsDroppedButTheGameNeedsCurrentsSpritesAndFish)
{
    // Its size cannot be found, so it cannot be read whole.
    ScopedChdir inside(dir.path());
    fs::create_directories("bmp");
    for (const Loader& l : loaders) {
        fs::create_symlink("/proc/self/status", std::string("bmp/") + l.file);
    }
    loadPredators();
    loadIslands();
    EXPECT_EQ(game.predators, nullptr);
    EXPECT_EQ(game.predatorCount, 0);
    EXPECT_EQ(game.islands, nullptr);
    EXPECT_EQ(game.islandCount, 0);
    for (const Loader& l : {loaders[0], loaders[1], loaders[2]}) {
        const std::string message = "^fatal error in bmp/" + std::string(l.file) + ": cannot be read whole\n$";
        EXPECT_EXIT(l.load(), ::testing::ExitedWithCode(1), message) << l.file;
    }
}

TEST_F(LoadWorldDeathTest, DescriptorZeroIsAnOrdinaryFile)
{
    dir.write("bmp/ocean.elf", exampleOcean);
    ScopedChdir inside(dir.path());
    // With the standard input closed the ocean file opens as descriptor 0.
    EXPECT_EXIT(
        {
            close(0);
            loadOcean();
            std::exit(game.currentCount == 16 && fcntl(0, F_GETFD) == -1 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST_F(LoadWorldTest, LoadersPlaceFishThenPredatorsFromOneSequence)
{
    dir.write("bmp/ocean.elf", "#:1,640,480,25,1\nc:-1,-1,641,481,5,0,0\n");
    dir.write("bmp/sprite.elf", spriteFixture(20));
    dir.write("bmp/fish.elf", "#:3\nf:0,0,0\nf:0,0,0\nf:0,0,0\n");
    dir.write("bmp/predator.elf", "#:2\np:0,0,0,6\np:0,0,0,6\n");
    dir.write("bmp/islands.elf", "#:1\ni:100,100,0,19,0,0\n");
    ScopedChdir inside(dir.path());

    seedRandom(31337);
    std::vector<int> expected; // x, y, heading of each fish, then of each predator
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            nextRandom(); // a school fish's speed
        }
        expected.push_back(expectedDraw(640, nextRandom()));
        expected.push_back(expectedDraw(480, nextRandom()));
        expected.push_back(expectedDraw(9, nextRandom()));
    }
    for (int i = 0; i < 2; ++i) {
        nextRandom(); // speed
        expected.push_back(expectedDraw(640, nextRandom()));
        expected.push_back(expectedDraw(480, nextRandom()));
        const int heading = expectedDraw(9, nextRandom());
        expected.push_back(heading == 5 ? 6 : heading);
        nextRandom(); // steering timer
    }

    seedRandom(31337);
    loadOcean();
    loadSprites();
    loadFish();
    loadPredators();
    loadIslands();
    std::vector<int> placed;
    for (int i = 0; i < 3; ++i) {
        placed.insert(placed.end(), {game.fish[i].x, game.fish[i].y, game.fish[i].heading});
    }
    for (int i = 0; i < 2; ++i) {
        placed.insert(placed.end(), {game.predators[i].x, game.predators[i].y, game.predators[i].heading});
    }
    EXPECT_EQ(placed, expected);
    EXPECT_EQ(game.fish[0].state, 1);
    EXPECT_EQ(game.islands[0].sprite, 19);
}

// --- the shipped world ---

TEST(ShippedWorldFiles, RemarkLinesHoldNoEntry)
{
    for (const char* name : {"ocean.elf", "fish.elf", "predator.elf", "islands.elf"}) {
        const std::string text = readSource(name);
        ASSERT_FALSE(text.empty()) << name;
        std::istringstream lines(text);
        std::string line;
        int entryLines = 0;
        while (std::getline(lines, line)) {
            if (line.find(':') == std::string::npos) {
                continue;
            }
            ++entryLines;
            EXPECT_TRUE(line.size() >= 2 && line[1] == ':' && std::string("#cfpi").find(line[0]) != std::string::npos)
                << name << ": a colon outside an entry at the start of its line: " << line;
        }
        // And the scanner finds exactly those entries.
        Token token{};
        size_t position = 0;
        size_t next = 0;
        int tokens = 0;
        while (scanTaggedLine(text.c_str(), position, worldTags, token, next)) {
            ++tokens;
            position = next;
        }
        EXPECT_EQ(tokens, entryLines) << name;
    }
}

class ShippedWorldTest : public LoadWorldTest {
protected:
    void SetUp() override
    {
        LoadWorldTest::SetUp();
        for (const char* name : {"ocean.elf", "fish.elf", "predator.elf", "islands.elf"}) {
            dir.write(std::string("bmp/") + name, readSource(name));
        }
        // The real sprite file comes with the pictures: 23 sprites, islands at 20..22.
        dir.write("bmp/sprite.elf", spriteFixture(23));
        ScopedChdir inside(dir.path());
        seedRandom(1);
        loadOcean();
        loadSprites();
        loadFish();
        loadPredators();
        loadIslands();
    }
};

TEST_F(ShippedWorldTest, OceanIsAFourByFourGridCoveringTheWorld)
{
    ASSERT_EQ(game.currentCount, 16);
    EXPECT_EQ(game.worldWidth, 1280);
    EXPECT_EQ(game.worldHeight, 960);
    EXPECT_GE(game.recountPeriod, 2);
    EXPECT_TRUE(game.scrollStep == 1 || game.scrollStep == 2);
    std::set<int> directions;
    for (int k = 0; k < 16; ++k) {
        const Current& c = game.currents[k];
        // Row by row, each cell reaching one pixel past its 320 by 240 cell.
        EXPECT_EQ(c.left, k % 4 * 320 - 1) << k;
        EXPECT_EQ(c.top, k / 4 * 240 - 1) << k;
        EXPECT_EQ(c.right, k % 4 * 320 + 321) << k;
        EXPECT_EQ(c.bottom, k / 4 * 240 + 241) << k;
        EXPECT_GE(c.direction, 1);
        EXPECT_LE(c.direction, 9);
        EXPECT_GE(c.strength, 0);
        EXPECT_LE(c.strength, 3) << "a current stronger than that would outrun the fish";
        directions.insert(c.direction);
    }
    EXPECT_GE(directions.size(), 6u) << "a varied ocean";
    // Every place a creature can be put lies strictly inside some current.
    for (int x = 0; x <= 1280; ++x) {
        for (int y = 0; y <= 960; ++y) {
            bool inside = false;
            for (int k = 0; k < 16 && !inside; ++k) {
                const Current& c = game.currents[k];
                inside = c.left < x && x < c.right && c.top < y && y < c.bottom;
            }
            ASSERT_TRUE(inside) << x << "," << y;
        }
    }
}

TEST_F(ShippedWorldTest, FishPredatorsAndIslandsMakeAPlayableWorld)
{
    EXPECT_GE(game.fishCount, 151) << "the player fish and at least 150 school fish";
    EXPECT_EQ(game.fish[0].state, 1);
    EXPECT_EQ(game.fish[0].speed, 6);
    // One orca joins every 25 frames, and the last three always chase. The
    // table is as long as the rounds a good player plays (docs/balance.md):
    // the chasers come after the first seconds of saving, and before frame
    // 400, which a skilled round reaches, so that they do arrive.
    EXPECT_GE(game.predatorCount * 25, 200);
    EXPECT_LE(game.predatorCount * 25, 400);
    ASSERT_GE(game.islandCount, 5);
    std::set<int> quarters;
    for (int i = 0; i < game.islandCount; ++i) {
        const Island& island = game.islands[i];
        EXPECT_GE(island.sprite, 20) << "island " << i;
        EXPECT_LE(island.sprite, 22) << "island " << i;
        EXPECT_GT(island.x, 40);
        EXPECT_LT(island.x, 1240);
        EXPECT_GT(island.y, 40);
        EXPECT_LT(island.y, 920);
        quarters.insert((island.x >= 640 ? 1 : 0) + (island.y >= 480 ? 2 : 0));
    }
    EXPECT_EQ(quarters.size(), 4u) << "islands in every quarter of the world";
}

} // namespace
