#include "render/scene.h"

#include "render/hud.h"
#include "render/surfaces.h"
#include "world/rules.h"
#include "world/world.h"

WorldRect viewRect = {0, 0, 0, 0};

namespace {

// The ocean picture is always a full screen; the scroll works in these constants.
constexpr int oceanWidth = 320;
constexpr int oceanHeight = 240;

// How a current's direction moves the ocean offsets. The axes differ in sense:
// a push to the right raises scrollX (the picture moves right), while a push
// upward raises scrollY (the picture moves down).
struct ScrollSense {
    int x;
    int y;
};
constexpr ScrollSense scrollSenses[10] = {
    {0, 0},                    // not a direction
    {-1, -1}, {0, -1}, {1, -1}, // 1 2 3
    {-1, 0},  {0, 0},  {1, 0},  // 4 5 6
    {-1, 1},  {0, 1},  {1, 1},  // 7 8 9
};

ScrollSense scrollSenseOf(int direction)
{
    return direction >= 1 && direction <= 9 ? scrollSenses[direction] : scrollSenses[0];
}

// An offset that runs off either end restarts at exactly the other end, not
// modulo: past the far end it is 0, below 0 it is the far end.
int16_t snapOffset(int offset, int far)
{
    if (offset > far) {
        offset = 0;
    }
    if (offset < 0) {
        offset = far;
    }
    return static_cast<int16_t>(offset);
}

void blitPiece(SDL_Surface* picture, int sx, int sy, int w, int h, SDL_Surface* dst, int dx, int dy)
{
    SDL_Rect src = {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(w),
                    static_cast<Uint16>(h)};
    SDL_Rect at = {static_cast<Sint16>(dx), static_cast<Sint16>(dy), 0, 0};
    SDL_BlitSurface(picture, &src, dst, &at);
}

// Which sprite each kind of creature shows for a heading, and whether the
// right-facing picture is drawn mirrored. keepSprite leaves the sprite of an
// earlier frame in place.
constexpr int16_t keepSprite = -1;

enum class Role { FreeFish, SavedFish, PlayerFish, Predator };

struct HeadingSprites {
    int16_t freeFish;
    int16_t savedFish;
    int16_t playerFish;
    int16_t predator;
    bool mirrored;
};

constexpr HeadingSprites headingSprites[10] = {
    {keepSprite, keepSprite, keepSprite, 2, false}, // not a direction
    {9, 19, 14, 3, true},                           // 1 down-left
    {6, 16, 11, 4, false},                          // 2 down
    {9, 19, 14, 3, false},                          // 3 down-right
    {7, 17, 12, 0, true},                           // 4 left
    {keepSprite, keepSprite, keepSprite, 2, false}, // 5 none
    {7, 17, 12, 0, false},                          // 6 right
    {8, 18, 13, 1, true},                           // 7 up-left
    {5, 15, 10, 2, false},                          // 8 up
    {8, 18, 13, 1, false},                          // 9 up-right
};

const HeadingSprites& headingSpritesOf(int heading)
{
    return heading >= 1 && heading <= 9 ? headingSprites[heading] : headingSprites[0];
}

int16_t spriteForRole(const HeadingSprites& row, Role role)
{
    switch (role) {
    case Role::FreeFish:
        return row.freeFish;
    case Role::SavedFish:
        return row.savedFish;
    case Role::PlayerFish:
        return row.playerFish;
    case Role::Predator:
        return row.predator;
    }
    return keepSprite;
}

// The world box of a thing centred at (x, y): the size of frame 0 of its
// sprite, halved by a shift, in 16-bit arithmetic.
WorldRect boxAround(int16_t x, int16_t y, int16_t sprite)
{
    const SDL_Rect& first = game.sprites[sprite].frames[0];
    const int halfW = first.w >> 1;
    const int halfH = first.h >> 1;
    return {static_cast<int16_t>(x - halfW), static_cast<int16_t>(y - halfH), static_cast<uint16_t>(x + halfW),
            static_cast<uint16_t>(y + halfH)};
}

SDL_Rect screenPointOf(const WorldRect& box)
{
    return {static_cast<Sint16>(box.left - viewRect.left), static_cast<Sint16>(box.top - viewRect.top), 0, 0};
}

// The sprites of one kind of creature may differ in length: a frame index left
// by a longer animation would read past the end of the shorter one's frame
// list, so such an index starts that animation again from its first frame.
void keepFrameInRange(int16_t& frame, const Sprite& sprite)
{
    if (frame < 0 || frame >= sprite.frameTotal) {
        frame = 0;
    }
}

void advanceAnimation(int16_t& frame, uint16_t& frameTick, const Sprite& sprite)
{
    frameTick = static_cast<uint16_t>(frameTick + 1);
    if (frameTick == sprite.frameDelay) {
        frame = static_cast<int16_t>(frame + 1);
        if (frame >= sprite.frameTotal) {
            frame = 0;
        }
        frameTick = 0;
    }
}

void drawSpriteFrame(SDL_Surface* sheet, const SDL_Rect& frame, SDL_Surface* dst, SDL_Rect at, bool mirrored)
{
    if (mirrored) {
        blitMirrored(sheet, frame, dst, at);
        return;
    }
    SDL_Rect src = frame;
    SDL_BlitSurface(sheet, &src, dst, &at);
}

// Chooses the creature's sprite by heading, draws its current frame at `at`
// and moves its animation on.
void drawCreature(Creature& creature, Role role, SDL_Surface* sheet, SDL_Surface* dst, SDL_Rect at)
{
    const HeadingSprites& row = headingSpritesOf(creature.heading);
    const int16_t chosen = spriteForRole(row, role);
    if (chosen != keepSprite) {
        creature.sprite = chosen;
    }
    const Sprite& sprite = game.sprites[creature.sprite];
    keepFrameInRange(creature.frame, sprite);
    drawSpriteFrame(sheet, sprite.frames[creature.frame], dst, at, row.mirrored);
    advanceAnimation(creature.frame, creature.frameTick, sprite);
}

WorldRect viewAround(const Creature& player)
{
    return {static_cast<int16_t>(player.x - 160), static_cast<int16_t>(player.y - 120),
            static_cast<uint16_t>(player.x + 160), static_cast<uint16_t>(player.y + 120)};
}

void drawIslands(SDL_Surface* dst, SDL_Surface* sheet)
{
    for (int i = 0; i < game.islandCount; ++i) {
        Island& island = game.islands[i];
        const WorldRect box = boxAround(island.x, island.y, island.sprite);
        if (!rectOverlap(box, viewRect)) {
            continue;
        }
        const Sprite& sprite = game.sprites[island.sprite];
        keepFrameInRange(island.frame, sprite);
        SDL_Rect src = sprite.frames[island.frame];
        SDL_Rect at = screenPointOf(box);
        SDL_BlitSurface(sheet, &src, dst, &at);
        advanceAnimation(island.frame, island.frameTick, sprite);
    }
}

// Every living school fish steers, seen or not; only those in view are drawn.
void drawSchool(SDL_Surface* dst, SDL_Surface* sheet)
{
    for (int i = 1; i < game.fishCount; ++i) {
        Creature& fish = game.fish[i];
        if (fish.state < 0) {
            continue;
        }
        steerSchoolFish(i);
        const WorldRect box = boxAround(fish.x, fish.y, fish.sprite);
        if (rectOverlap(box, viewRect)) {
            drawCreature(fish, fish.state > 0 ? Role::SavedFish : Role::FreeFish, sheet, dst, screenPointOf(box));
        }
    }
}

void drawPlayer(SDL_Surface* dst, SDL_Surface* sheet)
{
    Creature& player = playerFish();
    if (player.state < 0) {
        return;
    }
    drawCreature(player, Role::PlayerFish, sheet, dst,
                 {static_cast<Sint16>(playerScreenX), static_cast<Sint16>(playerScreenY), 0, 0});
}

// Every active predator steers, seen or not; one in view is drawn and given a
// new speed of 5..8 for the next frame.
void drawPredators(SDL_Surface* dst, SDL_Surface* sheet)
{
    for (int i = 0; i < game.activenum; ++i) {
        Creature& predator = game.predators[i];
        steerPredator(i);
        const WorldRect box = boxAround(predator.x, predator.y, predator.sprite);
        if (!rectOverlap(box, viewRect)) {
            continue;
        }
        drawCreature(predator, Role::Predator, sheet, dst, screenPointOf(box));
        predator.speed = static_cast<int16_t>(randomUpTo(4) + 4);
    }
}

} // namespace

void drawScene()
{
    applyFullClip();
    scrollOcean(screen, oceanPicture);
    drawWorld(screen, spriteSheet);
}

void scrollOcean(SDL_Surface* dst, SDL_Surface* picture)
{
    const int direction = game.currents[playerFish().currentIndex].direction;
    const ScrollSense sense = scrollSenseOf(direction);
    game.scrollX = snapOffset(static_cast<int16_t>(game.scrollX + sense.x * game.scrollStep), oceanWidth);
    game.scrollY = snapOffset(static_cast<int16_t>(game.scrollY + sense.y * game.scrollStep), oceanHeight);

    // Four pieces so that screen pixel (X, Y) shows picture pixel
    // ((X - sx) mod 320, (Y - sy) mod 240); at an offset of 0 or the far end two are empty.
    const int sx = game.scrollX;
    const int sy = game.scrollY;
    blitPiece(picture, oceanWidth - sx, oceanHeight - sy, sx, sy, dst, 0, 0);
    blitPiece(picture, oceanWidth - sx, 0, sx, oceanHeight - sy, dst, 0, sy);
    blitPiece(picture, 0, oceanHeight - sy, oceanWidth - sx, sy, dst, sx, 0);
    blitPiece(picture, 0, 0, oceanWidth - sx, oceanHeight - sy, dst, sx, sy);
}

void drawWorld(SDL_Surface* dst, SDL_Surface* sheet)
{
    viewRect = viewAround(playerFish());
    drawIslands(dst, sheet);
    drawSchool(dst, sheet);
    drawPlayer(dst, sheet);
    drawPredators(dst, sheet);
    drawHud(dst);
}

// One blit per pixel column, right to left: no surface is locked and no pixel
// is touched, so the key colour and any pixel format work as in a plain blit,
// and each column is clipped with its own top at point.y.
int blitMirrored(SDL_Surface* sheet, const SDL_Rect& frame, SDL_Surface* dst, SDL_Rect point)
{
    for (int column = frame.w - 1; column >= 0; --column) {
        SDL_Rect src = {static_cast<Sint16>(frame.x + column), frame.y, 1, frame.h};
        SDL_Rect at = {static_cast<Sint16>(point.x + frame.w - 1 - column), point.y, 0, 0};
        const int result = SDL_BlitSurface(sheet, &src, dst, &at);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

void drawCornerIcon()
{
    SDL_Rect src = cornerIcon;
    SDL_Rect at = {293, 223, 0, 0};
    SDL_BlitSurface(spriteSheet, &src, screen, &at);
}
