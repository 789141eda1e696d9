// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render_support.h"

#include "render/hud.h"
#include "render/picture.h"
#include "render/scene.h"
#include "render/surfaces.h"
#include "support/fixtures.h"
#include "world/random.h"
#include "world/step.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Pixels of the 8x8 frame (sprite, frame) drawn with its top-left corner at
// (x, y) that differ from the sheet; off-screen pixels are skipped and the
// keyed top-left source pixel must show `under`.
int frameMismatches(int x, int y, int sprite, int frame, bool mirrored, Rgb under = background)
{
    // A frame that lies wholly off the screen gives 0 just as a perfect match does, so a call
    // proves something only when part of the frame is in view.
    int bad = 0;
    for (int c = 0; c < 8; ++c) {
        for (int row = 0; row < 8; ++row) {
            // Mirroring sends source column c to x + 7 - c: with x = 100, column 7 lands at 100
            // and column 0 at 107.
            const int sx = x + (mirrored ? 7 - c : c);
            const int sy = y + row;
            if (sx < 0 || sy < 0 || sx >= screenWidth || sy >= screenHeight) {
                continue;
            }
            // The keyed pixel is picked by its source column, not its place on the screen, so for
            // a mirrored frame `under` is expected in the top-right corner, at x + 7.
            const Rgb expected = c == 0 && row == 0 ? under : sheetColour(sprite, frame, c, row);
            bad += pixelAt(screen, sx, sy) == expected ? 0 : 1;
        }
    }
    return bad;
}

// Counts the pixels of the rectangle that are not `background`, so the area must have held plain
// background before the drawing under test. Unlike frameMismatches it does not skip positions off
// the screen: the caller keeps the rectangle inside it.
int changedPixels(int x, int y, int w, int h)
{
    int changed = 0;
    for (int sy = y; sy < y + h; ++sy) {
        for (int sx = x; sx < x + w; ++sx) {
            changed += pixelAt(screen, sx, sy) == background ? 0 : 1;
        }
    }
    return changed;
}

// The player fish sits at world (640, 480), so the view is (480, 360)-(800, 600)
// and a thing with an 8x8 frame centred at (x, y) is drawn at (x - 484, y - 364).
constexpr int playerX = 640;
constexpr int playerY = 480;
int screenXOf(int x)
{
    // Takes off half the 8-pixel frame, then the view's left edge, 640 - 160 = 480. World X 540
    // gives 540 - 4 - 480 = 56.
    return x - 4 - (playerX - 160);
}
int screenYOf(int y)
{
    // The same for Y with the view's top edge, 480 - 120 = 360: world Y 400 gives 400 - 4 - 360 =
    // 36.
    return y - 4 - (playerY - 120);
}

// Fixture for worlds with known contents on the synthetic pictures. A test calls buildWorld first,
// then places creatures and islands, and runs settleSceneFrame before each drawWorld or drawScene.
// Drawing adds to what the screen already holds, so a test that draws again and looks for
// leftovers paints the background first.
class SceneTest : public RenderTest {
protected:
    // Builds a fresh world, so references to creatures must be taken after this call and not
    // carried over from an earlier one. Two currents are made whatever the arguments, because both
    // are written below. Direction 5 pushes nothing, which keeps the ocean still until a test
    // chooses otherwise.
    void buildWorld(int fishCount, int predatorCount, int islandCount)
    {
        makeWorld(fishCount, predatorCount, 2, islandCount, sheetSprites);
        giveSheetFrames(sheetSprites);
        game.worldWidth = 1280;
        game.worldHeight = 960;
        game.currents[0].direction = 5;
        game.currents[1].direction = 5;
        Creature& player = playerFish();
        player.x = playerX;
        player.y = playerY;
        player.state = 1;
        player.heading = 6;
    }

    // A saved school fish keeps its heading through the steering of one pass.
    Creature& savedFish(int index, int x, int y, int heading)
    {
        // The player counts as one of the fish: a world built with fishCount 1 holds the player
        // alone, so the tests place school fish from index 1 on.
        Creature& fish = game.fish[index];
        // Clears all fields, including sprite, frame and frameTick, so a test sets its own values
        // for those after this call.
        fish = Creature{};
        fish.x = static_cast<int16_t>(x);
        fish.y = static_cast<int16_t>(y);
        fish.heading = static_cast<int16_t>(heading);
        fish.state = 1;
        return fish;
    }

    // Predator 0 of ten neither decides nor chases in its first 24 frames.
    Creature& quietPredator(int x, int y, int heading)
    {
        game.activenum = 1;
        Creature& predator = game.predators[0];
        predator = Creature{};
        predator.x = static_cast<int16_t>(x);
        predator.y = static_cast<int16_t>(y);
        predator.heading = static_cast<int16_t>(heading);
        // 100 lies outside the 5 to 8 that a predator in view is given, so a test can tell whether
        // the drawing replaced the speed.
        predator.speed = 100;
        return predator;
    }
};

// ---- the ocean ----

TEST_F(SceneTest, OceanScrollsWithThePlayersCurrentAndWrapsTheFourPieces)
{
    // One push of the ocean: the offsets before it, the current's direction and the step, then the
    // offsets expected after it. Directions lie as on a number pad: 6 adds to X, 4 takes away, 8
    // adds to Y, 2 takes away, and the corners do both. Direction 3 with step 5 turns (100, 100)
    // into (105, 95).
    struct Case {
        int startX, startY, direction, step, endX, endY;
    };
    const Case cases[] = {
        {160, 120, 5, 4, 160, 120},  // no push: still
        {160, 120, 12, 4, 160, 120}, // not a direction: still
        {160, 120, 6, 0, 160, 120},  // step 0: still
        {0, 0, 5, 0, 0, 0},          // unshifted
        {318, 120, 6, 4, 0, 120},    // past 320 snaps to 0, not 2
        {2, 120, 4, 4, 320, 120},    // below 0 snaps to 320, not 318
        {160, 120, 8, 4, 160, 124},  // up moves the picture down
        {160, 120, 2, 4, 160, 116},  // down moves it up
        {160, 238, 8, 4, 160, 0},    {160, 2, 2, 4, 160, 240},   {100, 100, 3, 5, 105, 95},
        {100, 100, 7, 5, 95, 105},   {100, 100, 9, 5, 105, 105}, {100, 100, 1, 5, 95, 95},
    };
    buildWorld(1, 0, 0);
    playerFish().currentIndex = 1; // current 0 stands still: only the player's current counts
    for (const Case& c : cases) {
        game.currents[1].direction = static_cast<int16_t>(c.direction);
        game.scrollStep = static_cast<int16_t>(c.step);
        game.scrollX = static_cast<int16_t>(c.startX);
        game.scrollY = static_cast<int16_t>(c.startY);
        // The first three cases end at the same offsets, so without this wipe a call that drew
        // nothing would pass on the picture left by the case before.
        paintRect(screen, 0, 0, screenWidth, screenHeight, background);
        scrollOcean(screen, oceanPicture);
        // The offsets are asserted first because the pixel check below is worked out from the
        // expected ones; with wrong offsets it would only repeat the failure.
        ASSERT_EQ(game.scrollX, c.endX) << "direction " << c.direction << " from " << c.startX;
        ASSERT_EQ(game.scrollY, c.endY) << "direction " << c.direction << " from " << c.startY;
        int bad = 0;
        for (int y = 0; y < screenHeight; ++y) {
            for (int x = 0; x < screenWidth; ++x) {
                // C++ keeps the sign of the left operand in %, so 320 is added and the remainder
                // taken again. With endX = 105, screen column 0 gives -105, then 215, the picture
                // column that wraps in at the left. An offset of 320 shows the same picture as 0.
                const Rgb expected = oceanColour(((x - c.endX) % 320 + 320) % 320, ((y - c.endY) % 240 + 240) % 240);
                bad += pixelAt(screen, x, y) == expected ? 0 : 1;
            }
        }
        EXPECT_EQ(bad, 0) << "offsets " << c.endX << ", " << c.endY;
    }
    saveArtefact("ocean-100-100");
}

TEST_F(SceneTest, AnUpwardCurrentMovesTheOceanDown)
{
    buildWorld(1, 0, 0);
    game.currents[0].direction = 8;
    game.scrollStep = 4;
    // The first call only puts a picture on the screen to compare with. The second moves it by the
    // step of 4, so what was in row 50 must be in row 54.
    scrollOcean(screen, oceanPicture);
    const Rgb before = pixelAt(screen, 50, 50);
    scrollOcean(screen, oceanPicture);
    EXPECT_EQ(pixelAt(screen, 50, 54), before);
}

// ---- mirrored drawing ----

TEST_F(SceneTest, MirroredFramePutsTheLastColumnFirst)
{
    const SDL_Rect frame = {10, 30, 8, 8}; // sprite 3, frame 1
    EXPECT_EQ(blitMirrored(spriteSheet, frame, screen, {100, 50, 0, 0}), 0);
    EXPECT_EQ(frameMismatches(100, 50, 3, 1, true), 0);
    EXPECT_EQ(pixelAt(screen, 100, 51), sheetColour(3, 1, 7, 1)) << "source column 7 at X = 100";
    // The columns on both sides of the frame, 99 and 108, must stay untouched; frameMismatches
    // looks only inside the 8x8 box.
    EXPECT_EQ(changedPixels(99, 50, 1, 8), 0);
    EXPECT_EQ(changedPixels(108, 50, 1, 8), 0) << "exactly columns 100..107";
}

TEST_F(SceneTest, MirroredFrameIsClippedLikeAPlainOne)
{
    const SDL_Rect frame = {0, 50, 8, 8}; // sprite 5, frame 0
    SDL_Rect src = frame;
    // SDL_BlitSurface writes the clipped position back into this rectangle, so it is a variable
    // used for this one blit.
    SDL_Rect plainAt = {100, -3, 0, 0};
    SDL_BlitSurface(spriteSheet, &src, screen, &plainAt);
    EXPECT_EQ(blitMirrored(spriteSheet, frame, screen, {140, -3, 0, 0}), 0);
    int bad = 0;
    for (int row = 0; row < 5; ++row) {
        for (int c = 0; c < 8; ++c) {
            // At Y = -3 screen row 0 shows source row 3. The keyed pixel is in source row 0 and is
            // cut off, so no pixel here needs the background exception.
            const Rgb expected = sheetColour(5, 0, c, row + 3); // the top three rows are cut off
            bad += pixelAt(screen, 100 + c, row) == expected ? 0 : 1;
            bad += pixelAt(screen, 140 + 7 - c, row) == expected ? 0 : 1;
        }
    }
    EXPECT_EQ(bad, 0);
    // Columns 100 to 147 take in both the plain frame at 100 and the mirrored one at 140.
    EXPECT_EQ(changedPixels(100, 5, 48, 5), 0) << "nothing below the clipped frames";

    // At the left edge each column is clipped on its own: columns 7..5 fall off.
    EXPECT_EQ(blitMirrored(spriteSheet, frame, screen, {-3, 100, 0, 0}), 0);
    EXPECT_EQ(frameMismatches(-3, 100, 5, 0, true), 0);
    // Screen column 0 is -3 + 7 - c, so it shows source column 4. Row 101 is source row 1.
    EXPECT_EQ(pixelAt(screen, 0, 101), sheetColour(5, 0, 4, 1));
}

TEST_F(SceneTest, MirroredFrameOfWidthZeroOrAFailingBlit)
{
    // A width of zero leaves no column to copy, which counts as success and not as an error.
    EXPECT_EQ(blitMirrored(spriteSheet, {0, 50, 0, 8}, screen, {100, 50, 0, 0}), 0);
    // SDL refuses to blit from a locked surface, which gives a real failure for blitMirrored to
    // pass on as a negative result. The lock is released before the next call so that the null
    // source is tested by itself.
    SDL_LockSurface(spriteSheet);
    EXPECT_LT(blitMirrored(spriteSheet, {0, 50, 8, 8}, screen, {100, 50, 0, 0}), 0);
    SDL_UnlockSurface(spriteSheet);
    EXPECT_LT(blitMirrored(nullptr, {0, 50, 8, 8}, screen, {100, 50, 0, 0}), 0);
    EXPECT_EQ(changedPixels(90, 40, 30, 30), 0);
}

// ---- sprites by heading ----

// What each heading shows, written out from the rules rather than read from
// the step's table. Each kind has five right-facing pictures in a block of its
// own: orcas 0..4, free fish 5..9, the player fish 10..14, saved fish 15..19.
// A fish's block runs up, down, side, diagonal up, diagonal down (+0..+4); the
// orcas' runs side, diagonal up, up, diagonal down, down. The left-facing
// headings 1, 4 and 7 show their right-facing twin (3, 6, 9) mirrored. Heading
// 5 and anything outside 1..9 keep a fish's earlier sprite (-1 here) and show
// an orca's up picture, 2.
struct Shown {
    int freeFish, savedFish, playerFish, predator;
    bool mirrored;
};
constexpr Shown notADirection = {-1, -1, -1, 2, false};
constexpr Shown shownByHeading[10] = {
    notADirection,         // 0 not a direction
    {9, 19, 14, 3, true},  // 1 down-left: diagonal down (+4), mirrored; orca 3
    {6, 16, 11, 4, false}, // 2 down: +1; orca 4
    {9, 19, 14, 3, false}, // 3 down-right: diagonal down
    {7, 17, 12, 0, true},  // 4 left: side (+2), mirrored; orca 0
    notADirection,         // 5 none
    {7, 17, 12, 0, false}, // 6 right: side
    {8, 18, 13, 1, true},  // 7 up-left: diagonal up (+3), mirrored; orca 1
    {5, 15, 10, 2, false}, // 8 up: +0; orca 2
    {8, 18, 13, 1, false}, // 9 up-right: diagonal up
};
// The step's own table (world/step.h) says which sprite each heading shows;
// these tests check that the scene draws what it chose. Headings outside 1..9
// are tried too.
constexpr int headingsTried[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, -3};

const Shown& rowFor(int heading)
{
    return heading >= 1 && heading <= 9 ? shownByHeading[heading] : notADirection;
}

TEST_F(SceneTest, EachKindShowsItsSpriteByHeadingAndLeftHeadingsAreMirrored)
{
    constexpr int earlier = 21; // a sprite that no heading chooses
    for (const int heading : headingsTried) {
        const Shown& row = rowFor(heading);
        buildWorld(3, 10, 0);
        Creature& player = playerFish();
        player.heading = static_cast<int16_t>(heading);
        player.sprite = earlier;
        Creature& saved = savedFish(1, 540, 400, heading);
        saved.sprite = earlier;
        Creature& free = savedFish(2, 600, 400, heading);
        free.state = 0;
        free.sprite = earlier;
        Creature& predator = quietPredator(740, 560, heading);
        predator.sprite = earlier;
        paintRect(screen, 0, 0, screenWidth, screenHeight, background);

        settleSceneFrame();
        drawWorld(screen, spriteSheet);

        const auto expectDrawn = [&](const char* who, const Creature& c, int chosen, int x, int y) {
            const int sprite = chosen < 0 ? earlier : chosen;
            EXPECT_EQ(c.sprite, sprite) << who << ", heading " << heading;
            EXPECT_EQ(frameMismatches(x, y, sprite, 0, chosen >= 0 && rowFor(c.heading).mirrored), 0)
                << who << ", heading " << heading;
        };
        expectDrawn("player fish", player, row.playerFish, playerScreenX, playerScreenY);
        expectDrawn("saved fish", saved, row.savedFish, screenXOf(540), screenYOf(400));
        expectDrawn("predator", predator, row.predator, screenXOf(740), screenYOf(560));
        // A free fish takes a new heading before it is drawn: its sprite follows that heading.
        expectDrawn("free fish", free, rowFor(free.heading).freeFish, screenXOf(600), screenYOf(400));
    }
}

TEST_F(SceneTest, MirroringBelongsToEachFishWhateverTheOrder)
{
    // Headings 4 and 6 share sprite 17 and differ only in mirroring. Drawing them in both orders
    // catches a mirror flag that leaks from one fish to the next.
    buildWorld(3, 0, 0);
    savedFish(1, 540, 400, 4);
    savedFish(2, 600, 400, 6);
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(frameMismatches(screenXOf(540), screenYOf(400), 17, 0, true), 0);
    EXPECT_EQ(frameMismatches(screenXOf(600), screenYOf(400), 17, 0, false), 0);

    paintRect(screen, 0, 0, screenWidth, screenHeight, background);
    savedFish(1, 540, 400, 6);
    savedFish(2, 600, 400, 4);
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(frameMismatches(screenXOf(540), screenYOf(400), 17, 0, false), 0);
    EXPECT_EQ(frameMismatches(screenXOf(600), screenYOf(400), 17, 0, true), 0);
    saveArtefact("mirrored-fish");
}

// ---- visibility and animation ----

TEST_F(SceneTest, OnlyCreaturesInViewAreDrawnAndAnimated)
{
    buildWorld(4, 10, 0);
    Creature& far = savedFish(1, 100, 100, 6);
    Creature& edge = savedFish(2, 804, 480, 6);   // box left 800 = the view's right edge: in view
    Creature& beyond = savedFish(3, 805, 480, 6); // box left 801: out of view
    Creature& predator = quietPredator(100, 900, 6);
    far.frameTick = beyond.frameTick = 0;
    settleSceneFrame();
    drawWorld(screen, spriteSheet);

    for (const Creature* c : {&far, &beyond}) {
        EXPECT_EQ(c->frame, 0);
        EXPECT_EQ(c->frameTick, 0);
        EXPECT_EQ(c->sprite, 0) << "an unseen fish keeps its sprite";
    }
    // The fish at X = 804 is drawn at screen X 804 - 484 = 320, one column past the last. It
    // counts as seen, so its sprite and frame change, yet it adds no pixel to the count below.
    EXPECT_EQ(edge.sprite, 17);
    EXPECT_EQ(edge.frame, 1) << "a box touching the view's edge is seen and advances";
    EXPECT_EQ(predator.speed, 100) << "an unseen predator keeps its speed";
    EXPECT_EQ(predator.sprite, 0);
    // An 8x8 frame has 64 pixels and one is keyed, which leaves 63. The top 20 rows are left out
    // because the HUD is drawn there.
    EXPECT_EQ(changedPixels(0, 20, screenWidth, screenHeight - 20), 63)
        << "below the HUD only the player fish's 63 opaque pixels are drawn";
}

TEST_F(SceneTest, APredatorInViewIsDrawnAndGetsANewSpeed)
{
    buildWorld(1, 10, 0);
    for (int pass = 0; pass < 20; ++pass) {
        // Resets the predator on each pass, so the speed starts from 100 and the frame from 0
        // again. Twenty passes give the new speed many chances to leave its range.
        Creature& predator = quietPredator(740, 560, 6);
        settleSceneFrame();
        drawWorld(screen, spriteSheet);
        EXPECT_GE(predator.speed, 5);
        EXPECT_LE(predator.speed, 8);
        EXPECT_EQ(predator.frame, 1);
    }
    EXPECT_EQ(frameMismatches(screenXOf(740), screenYOf(560), 0, 0, false), 0);
}

TEST_F(SceneTest, VisibilityUsesTheSpriteOfTheFrameBefore)
{
    buildWorld(2, 0, 0);
    // The frame is centred on the creature: at X = 900 a width of 200 spans 800 to 1000 and
    // touches the view's right edge, while an 8x8 frame starts at 896 and misses it.
    game.sprites[21].frames[0] = {0, 0, 200, 200};
    Creature& fish = savedFish(1, 900, 480, 6); // with sprite 21 its box (800, 380)-(1000, 580) touches the view
    fish.sprite = 21;
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(fish.sprite, 17);
    EXPECT_EQ(fish.frame, 1) << "seen by its old box, though its new 8x8 box lies out of view";
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(fish.frame, 1) << "the next frame its 8x8 box is out of view";
}

TEST_F(SceneTest, FrameDelaysOfOneAndZero)
{
    buildWorld(2, 0, 0);
    Creature& fish = savedFish(1, 540, 400, 6);
    std::vector<int> frames;
    for (int pass = 0; pass < 4; ++pass) {
        settleSceneFrame();
        drawWorld(screen, spriteSheet);
        frames.push_back(fish.frame);
    }
    // With three frames the number goes 0, 1, 2 and back to 0; it is read after each drawing, so
    // the list starts with 1.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1})) << "delay 1: a new frame on every drawing";

    // The tick is raised first and then compared with the delay for equality. With delay 0, a tick
    // of 5 becomes 6 and nothing happens, while the 16-bit value 65535 wraps to 0, matches, and
    // moves the frame from 1 to 2.
    game.sprites[17].frameDelay = 0;
    fish.frame = 1;
    fish.frameTick = 5;
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(fish.frame, 1);
    EXPECT_EQ(fish.frameTick, 6);
    fish.frameTick = 65535;
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(fish.frameTick, 0) << "delay 0 matches only when the tick wraps";
    EXPECT_EQ(fish.frame, 2);

    // With delay 2 the tick goes 1, 2, 1, 2, returning to 0 on each match, so the frame changes on
    // the second and fourth drawings.
    game.sprites[17].frameDelay = 2;
    fish.frame = 0;
    fish.frameTick = 0;
    frames.clear();
    for (int pass = 0; pass < 4; ++pass) {
        settleSceneFrame();
        drawWorld(screen, spriteSheet);
        frames.push_back(fish.frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(SceneTest, AnIslandOfThreeFramesCycles)
{
    buildWorld(1, 0, 1);
    Island& island = game.islands[0];
    island.x = 700;
    island.y = 500;
    island.sprite = 20;
    for (int expected : {0, 1, 2, 0}) {
        paintRect(screen, 0, 0, screenWidth, screenHeight, background);
        settleSceneFrame();
        drawWorld(screen, spriteSheet);
        EXPECT_EQ(frameMismatches(screenXOf(700), screenYOf(500), 20, expected, false), 0) << "frame " << expected;
    }
    // The fourth drawing showed frame 0 and then advanced the stored number, so 1 is left.
    EXPECT_EQ(island.frame, 1);
}

TEST_F(SceneTest, AnIslandIsSeenOnlyByItsCorners)
{
    buildWorld(1, 0, 2);
    game.sprites[21].frames[0] = {0, 0, 400, 300};
    Island& covering = game.islands[0]; // box (440, 330)-(840, 630) around the whole view
    covering.x = playerX;
    covering.y = playerY;
    covering.sprite = 21;
    Island& cornered = game.islands[1]; // box (300, 250)-(700, 550): its bottom-right corner is in view
    cornered.x = 500;
    cornered.y = 400;
    cornered.sprite = 21;
    // Sprite 21 still has frame delay 1, so a drawn island moves on to frame 1 and a skipped one
    // stays at 0. The frame number thus tells which of the two was drawn.
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(covering.frame, 0) << "all four corners outside the view: not drawn";
    EXPECT_EQ(cornered.frame, 1);
}

TEST_F(SceneTest, AShorterNewSpriteShowsFrameZeroAndKeepsTheStoredNumberUntilItWraps)
{
    buildWorld(2, 0, 0);
    // The list belongs to the C allocator, so its replacement comes from std::calloc; memory from
    // new would not match a later std::free. frameTotal is set along with it, since it must agree
    // with the one entry the new list has.
    std::free(game.sprites[16].frames);
    game.sprites[16].frames = static_cast<SDL_Rect*>(std::calloc(1, sizeof(SDL_Rect)));
    game.sprites[16].frames[0] = {0, 160, 8, 8};
    game.sprites[16].frameTotal = 1;
    game.sprites[16].frameDelay = 2;
    Creature& fish = savedFish(1, 540, 400, 2); // saved, heading down: sprite 16
    fish.sprite = 17;
    // Frame 2 is valid for the three frames of sprite 17 but lies past the end of sprite 16's
    // list, so using it as an index after the sprite changes would read outside the list.
    fish.frame = 2;
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(fish.sprite, 16);
    EXPECT_EQ(fish.frame, 2) << "the tick has not reached the delay: the number stays as it was";
    EXPECT_EQ(fish.frameTick, 1);
    EXPECT_EQ(frameMismatches(screenXOf(540), screenYOf(400), 16, 0, false), 0) << "frame 0 stands in";

    // The next step of the animation wraps the number past the list to 0.
    paintRect(screen, 0, 0, screenWidth, screenHeight, background);
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    // The tick goes from 1 to 2 and reaches the delay; the number would become 3, past a list of
    // one, and so returns to 0.
    EXPECT_EQ(fish.frame, 0);
    EXPECT_EQ(fish.frameTick, 0);
    EXPECT_EQ(frameMismatches(screenXOf(540), screenYOf(400), 16, 0, false), 0);
}

TEST_F(SceneTest, AFishWhoseSpriteWasNeverChosenIsDrawnAsItsKindNotAnOrca)
{
    // Heading 5 keeps the stored sprite, and a fish never shown before holds
    // the start value 0, an orca's picture. It is drawn as its kind facing
    // right, where movement turns it next; the stored sprite stays 0.
    buildWorld(3, 0, 0);
    Creature& player = playerFish();
    player.heading = 5;
    player.sprite = 0;
    Creature& saved = savedFish(1, 540, 400, 5);
    saved.sprite = 0;
    Creature& shown = savedFish(2, 600, 400, 8); // a saved fish with a heading of its own
    shown.sprite = 0;
    paintRect(screen, 0, 0, screenWidth, screenHeight, background);
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(player.sprite, 0);
    EXPECT_EQ(saved.sprite, 0);
    EXPECT_EQ(shown.sprite, 15);
    EXPECT_EQ(frameMismatches(playerScreenX, playerScreenY, 12, 0, false), 0) << "player fish facing right";
    EXPECT_EQ(frameMismatches(screenXOf(540), screenYOf(400), 17, 0, false), 0) << "saved fish facing right";
    EXPECT_EQ(frameMismatches(screenXOf(600), screenYOf(400), 15, 0, false), 0);

    // A free fish steers before it is drawn; seeds whose new heading is 5 or 10
    // show the free fish's right-facing picture, the others the one of the heading.
    int withoutPicture = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        buildWorld(2, 0, 0);
        Creature& free = savedFish(1, 540, 400, 6);
        free.state = 0;
        free.sprite = 0;
        // Seeding after the world is built keeps the fish's steering a matter of the seed alone,
        // whatever the building may have drawn from the generator.
        seedRandom(seed);
        paintRect(screen, 0, 0, screenWidth, screenHeight, background);
        settleSceneFrame();
        drawWorld(screen, spriteSheet);
        // Headings 5 and 10 have no picture of their own. For them the stored sprite must stay 0
        // while sprite 7, unmirrored, is what appears on the screen.
        const bool hasPicture = free.heading >= 1 && free.heading <= 9 && free.heading != 5;
        withoutPicture += hasPicture ? 0 : 1;
        EXPECT_EQ(free.sprite, hasPicture ? rowFor(free.heading).freeFish : 0) << "seed " << seed;
        const int drawn = hasPicture ? free.sprite : 7;
        EXPECT_EQ(
            frameMismatches(screenXOf(540), screenYOf(400), drawn, 0, hasPicture && rowFor(free.heading).mirrored), 0)
            << "seed " << seed << ", heading " << free.heading;
    }
    // Guards the test itself: if no seed led to a heading without a picture, the loop would pass
    // without trying the fallback.
    EXPECT_GT(withoutPicture, 0) << "some seed turns the free fish to 5 or 10";
}

TEST_F(SceneTest, ThePlayerFishIsDrawnAtTheCentreOnlyWhileAlive)
{
    buildWorld(1, 0, 0);
    playerFish().heading = 8;
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(frameMismatches(playerScreenX, playerScreenY, 10, 0, false), 0);
    EXPECT_EQ(playerFish().frame, 1);

    paintRect(screen, 0, 0, screenWidth, screenHeight, background);
    playerFish().state = -1;
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(changedPixels(playerScreenX, playerScreenY, 8, 8), 0);
    // Still 1 from the first drawing: a dead player fish is neither drawn nor animated.
    EXPECT_EQ(playerFish().frame, 1);
}

TEST_F(SceneTest, DrawingOrderPutsPredatorsOverThePlayerOverTheSchoolOverIslands)
{
    buildWorld(2, 10, 1);
    Island& island = game.islands[0];
    island.x = playerX; // every frame lands exactly on the player fish's
    island.y = playerY;
    island.sprite = 20;
    savedFish(1, playerX, playerY, 6);
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    // The island, the school fish and the player cover the same 8x8 box, so any other order would
    // show the wrong sprite's colours. Their keyed pixels coincide as well, which is why the
    // background is still expected in the corner.
    EXPECT_EQ(frameMismatches(playerScreenX, playerScreenY, 12, 0, false), 0);

    paintRect(screen, 0, 0, screenWidth, screenHeight, background);
    quietPredator(playerX, playerY, 6);
    settleSceneFrame();
    drawWorld(screen, spriteSheet);
    EXPECT_EQ(frameMismatches(playerScreenX, playerScreenY, 0, 0, false), 0);
}

TEST_F(SceneTest, SceneSetsTheFullClipAndDrawsOceanWorldAndHud)
{
    buildWorld(2, 10, 1);
    game.islands[0] = Island{680, 440, 0, 20, 0, 0, 0, 0};
    savedFish(1, 560, 420, 4);
    quietPredator(720, 540, 7);
    // Leaves a tiny clip on the screen on purpose. Unless drawScene sets the full one, nothing
    // beyond the first 10 columns and rows could change and the checks below would fail.
    SDL_Rect small = {0, 0, 10, 10};
    SDL_SetClipRect(screen, &small);
    settleSceneFrame();
    drawScene();
    // With no push the ocean stays at offsets (160, 120), so screen pixel (300, 200) shows picture
    // pixel (140, 80).
    EXPECT_EQ(pixelAt(screen, 300, 200), oceanColour(300 - 160, 200 - 120));
    // The keyed corner of the player's frame lies at screen (156, 116) and lets the ocean through.
    // Less the offsets that is (-4, -4), which wraps to picture pixel (316, 236).
    EXPECT_EQ(
        frameMismatches(playerScreenX, playerScreenY, 12, 0, false, oceanColour(156 - 160 + 320, 116 - 120 + 240)), 0);
    EXPECT_EQ(pixelAt(screen, 2, 2), killedIconColour) << "the HUD ends the pass";
    saveArtefact("scene");
}

TEST_F(SceneTest, CornerIconGoesToTheBottomRight)
{
    drawCornerIcon();
    // This pixel and the next are opposite corners of the icon, which covers columns 293 to 317
    // and rows 223 to 238, 25 by 16 pixels. The three strips after them check that nothing spills
    // to the left, to the right or below, where two columns and one row stay free.
    EXPECT_EQ(pixelAt(screen, 293, 223), cornerIconColour);
    EXPECT_EQ(pixelAt(screen, 317, 238), cornerIconColour);
    EXPECT_EQ(changedPixels(292, 223, 1, 16), 0);
    EXPECT_EQ(changedPixels(318, 223, 2, 17), 0);
    EXPECT_EQ(changedPixels(293, 239, 25, 1), 0);
}

} // namespace
