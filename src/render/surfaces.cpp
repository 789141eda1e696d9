#include "render/surfaces.h"

#include "platform/web.h"

SDL_Surface* screen = nullptr;
SDL_Rect clipRect = {0, 0, screenWidth, screenHeight};
SDL_Surface* spriteSheet = nullptr;
SDL_Surface* oceanPicture = nullptr;
SDL_Surface* fontAtlas = nullptr;

void applyFullClip()
{
    clipRect = {0, 0, screenWidth, screenHeight};
    SDL_SetClipRect(screen, &clipRect);
}

SDL_Surface* loadBmp(const char* path)
{
    return SDL_LoadBMP_RW(SDL_RWFromFile(path, "rb"), 1);
}

void setKeyColour(SDL_Surface* surface)
{
    if (webKeyColour(surface)) return; // the browser's canvas has no colour key
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, keyRed, keyGreen, keyBlue));
}
