// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A check has no screen. A replay's help pages (R in play) still "show" their
// pictures and the table: here that draws nothing, as the rules read nothing
// of the screen. Every frame of a check is headless (frameShow.draw is off),
// so the scene, the map, the boxes and the flip are never reached.
#include "input/keyboard.h"
#include "platform/display.h"
#include "render/font.h"
#include "render/hud.h"
#include "render/picture.h"
#include "render/scene.h"
#include "render/surfaces.h"
#include "screens/prompt.h"
#include "standin.h"

#include <SDL.h>
#include <SDL_gfxPrimitives.h>

SDL_Surface* screen = nullptr;
SDL_Surface* spriteSheet = nullptr;
SDL_Surface* oceanPicture = nullptr;
// The replay label's centring reads the small style's width; a check draws no label.
const FontStyle fontStyles[fontStyleCount] = {};

// --- Reached by a replay's course: nothing to draw --------------------------

void showPicture(SDL_Surface*, const char*) {}
void drawPicturePrompt(PicturePrompt) {}
void drawPictureLine(PicturePrompt, const std::string&) {}
void drawLineUnderMessage(const std::string&) {}
void drawControlsColumn() {}
void drawHelpBoostLine() {}
// The words of the lines a check never draws.
PromptSource promptSource()
{
    return PromptSource::Buttons;
}
std::string promptName(int, PromptSource)
{
    return {};
}
std::string pausePrompt()
{
    return {};
}
std::string replayControlsLine()
{
    return {};
}
std::string tablePrompt()
{
    return {};
}
void applyFullClip() {}
// The ocean's scroll and the islands' animation of a frame nobody sees: no
// rule reads them.
void passSceneUnseen() {}

// --- Only a drawn frame or a live player reaches these -----------------------

void drawScene()
{
    notInCheck("the scene");
}
void drawMinimap(SDL_Surface*)
{
    notInCheck("the map");
}
void drawMessageBox()
{
    notInCheck("a message box");
}
void drawNameFirstBox(SDL_Surface*)
{
    notInCheck("the game-over box");
}
void drawText(SDL_Surface*, int, int, const char*, int, int)
{
    notInCheck("text on the screen");
}
void drawPromptUnderMessage(int)
{
    notInCheck("a prompt");
}
void drawSettingsPrompt()
{
    notInCheck("the title");
}
void notePromptSource(PromptSource)
{
    notInCheck("a live key or pad");
}
void loadFont()
{
    notInCheck("the font");
}
SDL_Surface* loadPictureOrExit(const char*)
{
    notInCheck("a picture");
}
void setKeyColour(SDL_Surface*)
{
    notInCheck("a picture");
}
void presentScreenAgain()
{
    notInCheck("the window");
}
bool translateKeyEvent(SDL_Event*)
{
    notInCheck("a live key");
}
int heldKeyStick()
{
    notInCheck("a held key");
}

// SDL's and SDL_gfx's calls the loop makes itself, each behind a drawn frame,
// a window or a live player.
extern "C" {
int SDL_Flip(SDL_Surface*)
{
    notInCheck("the flip");
}
int SDL_Init(Uint32)
{
    notInCheck("SDL's start");
}
SDL_Surface* SDL_SetVideoMode(int, int, int, Uint32)
{
    notInCheck("the video mode");
}
void SDL_WM_SetCaption(const char*, const char*)
{
    notInCheck("the window");
}
char* SDL_GetError()
{
    notInCheck("SDL's error text");
}
int SDL_PushEvent(SDL_Event*)
{
    notInCheck("SDL's event queue");
}
SDL_RWops* SDL_RWFromFP(FILE*, int)
{
    notInCheck("a picture or an effect");
}
int boxColor(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Uint32)
{
    notInCheck("the table's marks");
}
int rectangleColor(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Uint32)
{
    notInCheck("the table's marks");
}
}
