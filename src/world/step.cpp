// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "world/step.h"

#include "sound/sound.h"
#include "world/movement.h"
#include "world/rules.h"

namespace {

enum class Role { FreeFish, SavedFish, PlayerFish, Predator };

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

WorldRect viewAround(const Creature& player)
{
    return {static_cast<int16_t>(player.x - 160), static_cast<int16_t>(player.y - 120),
            static_cast<uint16_t>(player.x + 160), static_cast<uint16_t>(player.y + 120)};
}

// The predators' pictures come first in the sprite table; every fish sprite lies past them.
constexpr int16_t firstFishSprite = 5;

// Departure: fish-first-picture.
// The picture a creature is drawn with. A fish whose sprite was never chosen
// (a heading without a picture of its own on its first showing keeps the
// table's start value, an orca's sprite) is drawn as its kind of fish facing
// its heading, or facing right, where movement turns such a fish next; its
// stored sprite stays as the rules leave it.
int16_t pictureOf(const Creature& creature, Role role)
{
    if (role == Role::Predator || creature.sprite >= firstFishSprite) {
        return creature.sprite;
    }
    const int16_t forHeading = spriteForRole(headingSpritesOf(creature.heading), role);
    return forHeading != keepSprite ? forHeading : spriteForRole(headingSprites[Right], role);
}

// A creature in view takes the sprite of its heading; the picture and frame it
// shows are recorded for the drawing, then its animation moves on. The next
// frame's bite boxes read the stored sprite and frame.
void showCreature(Creature& creature, Role role, const WorldRect& box, bool isPlayerFish)
{
    const HeadingSprites& row = headingSpritesOf(creature.heading);
    const int16_t chosen = spriteForRole(row, role);
    if (chosen != keepSprite) {
        creature.sprite = chosen;
    }
    const int16_t picture = pictureOf(creature, role);
    shownFrame.shown[shownFrame.shownCount++] = {
        box.left, box.top, picture, frameToDraw(creature.frame, game.sprites[picture]), row.mirrored, isPlayerFish};
    advanceAnimation(creature.frame, creature.frameTick, game.sprites[creature.sprite]);
}

void settleSchool()
{
    for (int i = 1; i < game.fishCount; ++i) {
        Creature& fish = game.fish[i];
        if (fish.state < 0) {
            continue;
        }
        steerSchoolFish(i);
        const WorldRect box = frameBoxAround(fish.x, fish.y, fish.sprite);
        if (rectOverlap(box, shownFrame.view)) {
            showCreature(fish, fish.state > 0 ? Role::SavedFish : Role::FreeFish, box, false);
        }
    }
}

void settlePlayerFish()
{
    Creature& player = playerFish();
    if (player.state < 0) {
        return;
    }
    showCreature(player, Role::PlayerFish, {0, 0, 0, 0}, true);
}

// A predator in view draws a new speed of 5..8 for the next frame.
void settlePredators()
{
    for (int i = 0; i < game.activenum; ++i) {
        Creature& predator = game.predators[i];
        steerPredator(i);
        const WorldRect box = frameBoxAround(predator.x, predator.y, predator.sprite);
        if (!rectOverlap(box, shownFrame.view)) {
            continue;
        }
        showCreature(predator, Role::Predator, box, false);
        predator.speed = static_cast<int16_t>(randomUpTo(4) + 4);
    }
}

// A round that is over shows its overlay on every frame until the player goes
// on, and each showing sounds the sting and stops the ambient loop. The loss
// check comes after: a round it ends first shows the overlay on the next frame.
void finishSettling()
{
    shownFrame.roundOver = playerFish().state < 0;
    if (shownFrame.roundOver) {
        playSound(SoundSting, 0);
        stopSound(SoundOcean);
    }
    checkRoundLost();
}

} // namespace

void advanceWorld()
{
    updateCurrentMembership();
    moveCreatures();
    game.frameCount = static_cast<int16_t>(game.frameCount + 1);
    if (game.frameCount % predatorRampFrames == 0 && game.activenum < game.predatorCount) {
        game.activenum = static_cast<int16_t>(game.activenum + 1);
    }
    resolveEncounters();
}

void settleSceneFrame()
{
    shownFrame.view = viewAround(playerFish());
    shownFrame.shown = frameCaches.shown;
    shownFrame.shownCount = 0;
    settleSchool();
    settlePlayerFish();
    settlePredators();
    finishSettling();
}

void settleMapFrame()
{
    shownFrame.shown = frameCaches.shown;
    shownFrame.shownCount = 0;
    finishSettling();
}

void stepOpeningView()
{
    updateCurrentMembership();
    moveCreatures();
    settleMapFrame();
}

void settleFrame()
{
    if (game.mapView != 0) {
        settleMapFrame();
    } else {
        settleSceneFrame();
    }
}

void stepFrame()
{
    advanceWorld();
    settleFrame();
}

WorldRect frameBoxAround(int16_t x, int16_t y, int16_t sprite)
{
    const SDL_Rect& first = game.sprites[sprite].frames[0];
    const int halfW = first.w >> 1;
    const int halfH = first.h >> 1;
    return {static_cast<int16_t>(x - halfW), static_cast<int16_t>(y - halfH), static_cast<uint16_t>(x + halfW),
            static_cast<uint16_t>(y + halfH)};
}

// Departure: frame-past-sprite-list.
// The sprites of one kind of creature may differ in length: a frame number left
// by a longer animation lies past the end of the shorter one's frame list until
// the animation's next step wraps it. Frame 0 is drawn meanwhile rather than
// reading beyond the list; the stored number is left alone.
int16_t frameToDraw(int16_t frame, const Sprite& sprite)
{
    return frame >= 0 && frame < sprite.frameTotal ? frame : 0;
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
