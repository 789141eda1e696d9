// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render/surfaces.h"

#include "data/textfile.h"
#include "platform/bmpreader.h"
#include "platform/web.h"

#include <unistd.h>

SDL_Surface* screen = nullptr;
bool screenIsFull = false;
SDL_Rect clipRect = {0, 0, screenWidth, screenHeight};
SDL_Surface* spriteSheet = nullptr;
SDL_Surface* oceanPicture = nullptr;
SDL_Surface* fontAtlas = nullptr;

void applyFullClip()
{
    clipRect = {0, 0, screenWidth, screenHeight};
    SDL_SetClipRect(screen, &clipRect);
}

void presentScreenAgain()
{
    if (screen != nullptr) {
        SDL_Flip(screen);
    }
}

namespace {

// Departure: picture-size-bound (see platform/bmpreader.h).
// True when the BMP header at the start of the file claims a side beyond
// maxPictureSide (with SDL's error set to say so). A file too short or not a
// BMP is left to SDL's loader, which reports it without allocating anything.
bool claimsTooLargeAPicture(int fd)
{
    unsigned char header[bmpHeaderBytes];
    const ssize_t got = pread(fd, header, sizeof header, 0);
    BmpHeader claimed;
    return got > 0 && readBmpHeader(header, static_cast<size_t>(got), claimed) == BmpHeaderRead::TooLarge;
}

} // namespace

SDL_Surface* loadBmp(const char* path)
{
    bool notRegular = false;
    const int fd = openDataFile(path, O_RDONLY, 0, &notRegular);
    if (notRegular) {
        // Departure: regular-data-files (see textfile.h).
        SDL_SetError("%s", notRegularFileText);
        return nullptr;
    }
    if (dataFileOpened(fd) && claimsTooLargeAPicture(fd)) {
        close(fd);
        return nullptr;
    }
    // A file that cannot be opened gives a null stream, which the loader turns
    // down with its own reason, as for any missing picture.
    return SDL_LoadBMP_RW(dataFileStream(fd), 1);
}

void setKeyColour(SDL_Surface* surface)
{
    if (webKeyColour(surface))
        return; // the browser's canvas has no colour key
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, keyRed, keyGreen, keyBlue));
}
