// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "render/surfaces.h"

#include "data/textfile.h"
#include "platform/web.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

int32_t littleEndian32(const unsigned char* bytes)
{
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

int littleEndian16(const unsigned char* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

// Departure: picture-size-bound (see surfaces.h).
// True when the BMP header at the start of the file claims a side beyond
// maxPictureSide (with SDL's error set to say so). A file too short or not a
// BMP is left to SDL's loader, which reports it without allocating anything.
bool claimsTooLargeAPicture(int fd)
{
    // File header (14 bytes), then the info header's size and the two sides:
    // 16-bit in the old 12-byte header, 32-bit (height negative for a
    // top-down picture) in every later one.
    unsigned char header[26];
    if (pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) || header[0] != 'B' ||
        header[1] != 'M') {
        return false;
    }
    // Wide enough for the magnitude of the most negative 32-bit side.
    long long width = 0;
    long long height = 0;
    if (littleEndian32(header + 14) == 12) {
        width = littleEndian16(header + 18);
        height = littleEndian16(header + 20);
    } else {
        width = std::llabs(static_cast<long long>(littleEndian32(header + 18)));
        height = std::llabs(static_cast<long long>(littleEndian32(header + 22)));
    }
    if (width <= maxPictureSide && height <= maxPictureSide) {
        return false;
    }
    // The handheld's SDL keeps only simple conversions in its error text, so
    // the reason is written here and handed over whole.
    char reason[96];
    std::snprintf(reason, sizeof reason, "the picture claims %lldx%lld pixels, more than %ldx%ld", width, height,
                  maxPictureSide, maxPictureSide);
    SDL_SetError("%s", reason);
    return true;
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
