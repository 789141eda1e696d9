// The game's single thread of control: start-up, the paced main loop, the end
// of a round and the game-over sequence.
#pragma once

#include <SDL.h>

#include <cstdint>

inline constexpr Uint32 framePeriod = 55; // ms; frames are paced two per period

extern SDL_Joystick* joystick;
extern Uint32 nextFrameDue;

void printBanner();

// Milliseconds to sleep before the next frame; moves the due time only when it
// has been reached. paceFrameAt is the same rule at a given time.
Uint32 paceFrame(Uint32 period);
Uint32 paceFrameAt(Uint32 now, Uint32 period);

// Fills roundEntry and turns rescuePoints into the round's final score, once:
// a second call before the next round changes nothing.
void finishRound();

// Waits for a continue button; leaves the program when the player quits.
void waitOrQuit();

// The sprite sheet (keyed) and the ocean picture, kept for the whole run.
void loadScenePictures();

// Sets the 320x240 screen and the window's title; a mode that cannot be set
// ends the program with its reason and status 1.
void openScreen();
// Start-up from the banner to the "SAVE THE FISH" view.
void startUp();
// One pass of the main loop without its pacing: 1 when the player asked to quit.
int16_t runFrame();
// The end of a round: returns when A starts a new one, else runs the game over.
void endRound();
// The whole game; never returns.
[[noreturn]] void runGame();
