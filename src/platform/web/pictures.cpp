// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Reading the game's files in the browser: its SDL has no stream over an open
// C file, and its picture loader is slow to start; the game's BMPs are read by
// the game's own reader instead.
#ifdef __EMSCRIPTEN__

#include "platform/web/pictures.h"

#include "platform/bmpreader.h"
#include "platform/web.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

// The browser's SDL has no stream over an open C file, which the game's loaders
// take once a data file has been checked. Its memory stream stands in: the
// loaders decode or copy what they read before they return, so the contents are
// kept only until the next stream is made.
extern "C" SDL_RWops* SDL_RWFromFP(void* fp, SDL_bool autoclose)
{
    auto* file = static_cast<FILE*>(fp);
    static unsigned char* contents = nullptr;
    std::free(contents);
    contents = nullptr;
    size_t size = 0;
    size_t room = 0;
    for (;;) {
        if (size == room) {
            room = room == 0 ? 65536 : room * 2;
            auto* grown = static_cast<unsigned char*>(std::realloc(contents, room));
            if (grown == nullptr) {
                break;
            }
            contents = grown;
        }
        const size_t got = std::fread(contents + size, 1, room - size, file);
        size += got;
        if (got == 0) {
            break;
        }
    }
    if (contents == nullptr || std::feof(file) == 0 || std::ferror(file) != 0) {
        return nullptr; // the file stays open, as a failed stream leaves it
    }
    SDL_RWops* stream = SDL_RWFromConstMem(contents, static_cast<int>(size));
    if (stream != nullptr && autoclose) {
        std::fclose(file);
    }
    return stream;
}

// The browser's SDL numbers its streams by their place in a list whose first
// place, 0, stands for no stream; freeing the last stream emptied the list,
// that place too, and the next stream got the number 0: no stream to the
// game, which then lacked the picture. (The effects' streams, which the
// browser's mixer never frees, used to keep the list long.) A freed stream
// leaves the list's end, never its first place.
// clang-format off
EM_JS(void, SDL_FreeRW, (SDL_RWops* stream), {
    SDL.rwops[stream] = null;
    while (SDL.rwops.length > 1 && SDL.rwops[SDL.rwops.length - 1] === null) SDL.rwops.pop();
});
// clang-format on

// The browser's picture loader decodes through a general image library whose
// one big decoding function takes a quarter of a second to compile on its first
// call, before the first picture. The game's pictures are plain BMPs: the
// game's own reader (platform/bmpreader.h) takes them straight into a surface.
// clang-format off
EM_JS(const unsigned char*, memoryStreamBytes, (SDL_RWops* stream, int* size), {
    var ops = SDL.rwops[stream];
    if (!ops || ops.bytes === undefined) return 0;
    HEAP32[size >> 2] = ops.count;
    return ops.bytes;
});
// clang-format on

SDL_Surface* webLoadPicture(const char* path)
{
    webAwaitDataFile(path);
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    return stream != nullptr ? SDL_LoadBMP_RW(stream, 1) : nullptr;
}

extern "C" SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* src, int freesrc)
{
    int size = 0;
    const unsigned char* bytes = src != nullptr ? memoryStreamBytes(src, &size) : nullptr;
    SDL_Surface* picture = nullptr;
    if (bytes != nullptr) {
        picture = decodeBmp(bytes, size);
    } else {
        SDL_SetError("no picture to read");
    }
    if (src != nullptr && freesrc != 0) {
        SDL_FreeRW(src);
    }
    return picture;
}

#endif
