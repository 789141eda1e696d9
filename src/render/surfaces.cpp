// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render/surfaces.h"

#include "data/textfile.h"
#include "platform/bmpreader.h"
#include "platform/web.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    if (!dataFileOpened(fd)) {
        // Departure: picture-open-reason. SDL's loader, handed no file, said
        // "Parameter 'src' is invalid": the line now says what is wrong with
        // the file, in the system's words.
        const int why = errno;
        SDL_SetError("the file %s (%s)", why == ENOENT ? "is missing" : "cannot be opened", std::strerror(why));
        return nullptr;
    }
    if (claimsTooLargeAPicture(fd)) {
        close(fd);
        return nullptr;
    }
    return SDL_LoadBMP_RW(dataFileStream(fd), 1);
}

void setKeyColour(SDL_Surface* surface)
{
    if (webKeyColour(surface))
        return; // the browser's canvas has no colour key
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, keyRed, keyGreen, keyBlue));
}
