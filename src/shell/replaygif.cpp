// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "shell/replaygif.h"

#include "render/surfaces.h"
#include "replay/session.h"
#include "shell/pacing.h"
#include "shell/replays.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int scale = 2;
// The game shows a running frame every half framePeriod; every third one makes
// a picture, about twelve a second, each shown until the next one's time (in
// the GIF's hundredths of a second, carried so that the film keeps time).
constexpr int framesPerPicture = 3;
constexpr double frameMs = framePeriod / 2.0;

struct Film {
    GifFileType* gif = nullptr;
    uint32_t from = 0;
    uint32_t filmed = 0;    // frames of the last round drawn so far
    uint32_t lastShown = 0; // the running frame of the last frame drawn
    Uint32 writtenCs = 0;   // the delays written so far
    bool failed = false;
    std::vector<GifByteType> red, green, blue, indices, line;
};

Film film;

bool putLoopForEver(GifFileType* gif)
{
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// The screen as it is now, one picture of the GIF with its own colour map.
bool putPicture(Uint32 delayCs)
{
    SDL_Surface* s = screen;
    const int w = screenWidth, h = screenHeight;
    const size_t n = static_cast<size_t>(w) * h;
    film.red.resize(n);
    film.green.resize(n);
    film.blue.resize(n);
    film.indices.resize(n);
    SDL_LockSurface(s);
    const SDL_PixelFormat& f = *s->format;
    const int bytes = f.BytesPerPixel;
    // Eight bits a channel (the game's screen): each channel is a byte of the
    // pixel, read by its shift. Any other layout goes through SDL's own reading.
    const bool wholeBytes = f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0 && f.palette == nullptr;
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        GifByteType* red = film.red.data() + static_cast<size_t>(y) * w;
        GifByteType* green = film.green.data() + static_cast<size_t>(y) * w;
        GifByteType* blue = film.blue.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + static_cast<size_t>(x) * bytes, bytes);
            if (wholeBytes) {
                red[x] = static_cast<GifByteType>(pixel >> f.Rshift);
                green[x] = static_cast<GifByteType>(pixel >> f.Gshift);
                blue[x] = static_cast<GifByteType>(pixel >> f.Bshift);
            } else {
                SDL_GetRGB(pixel, s->format, &red[x], &green[x], &blue[x]);
            }
        }
    }
    SDL_UnlockSurface(s);

    int colours = 256;
    GifColorType palette[256] = {};
    if (GifQuantizeBuffer(w, h, &colours, film.red.data(), film.green.data(), film.blue.data(), film.indices.data(),
                          palette) != GIF_OK) {
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(256, palette);
    if (map == nullptr) {
        return false;
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(delayCs);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t extensionSize = EGifGCBToExtension(&control, extension);
    bool ok =
        EGifPutExtension(film.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionSize), extension) == GIF_OK &&
        EGifPutImageDesc(film.gif, 0, 0, w * scale, h * scale, false, map) == GIF_OK;
    GifFreeMapObject(map);
    film.line.resize(static_cast<size_t>(w) * scale);
    for (int y = 0; ok && y < h * scale; ++y) {
        const GifByteType* source = film.indices.data() + static_cast<size_t>(y / scale) * w;
        for (int x = 0; x < w * scale; ++x) {
            film.line[static_cast<size_t>(x)] = source[x / scale];
        }
        ok = EGifPutLine(film.gif, film.line.data(), w * scale) == GIF_OK;
    }
    return ok;
}

// After each frame of the drawn pass: every third frame of the last round is
// a picture, and the film ends on the round's game-over box, held as a watched
// round holds it (the frame that closes a round runs no running frame).
void takePicture()
{
    if (film.failed || runningFrameCount() < film.from) {
        return;
    }
    const bool closing = film.filmed > 0 && runningFrameCount() == film.lastShown;
    film.lastShown = runningFrameCount();
    if (closing) {
        film.failed = !putPicture(closingBoxMs / 10);
        return;
    }
    if (film.filmed % framesPerPicture == 0) {
        const auto endCs = static_cast<Uint32>((film.filmed + framesPerPicture) * frameMs / 10.0 + 0.5);
        film.failed = !putPicture(endCs - film.writtenCs);
        film.writtenCs = endCs;
    }
    ++film.filmed;
}

} // namespace

bool filmReplay(const Replay& replay, const char* out, char* why, size_t whySize)
{
    film = Film{};
    uint32_t lastRoundStart = 0;
    ReplayOutcome outcome = checkReplayAhead(replay, lastRoundStart);
    if (replayDisagreement(replay, outcome, why, whySize)) {
        return false;
    }
    const std::string temporary = std::string(out) + ".part";
    int error = 0;
    // giflib would make the file readable by its owner only: a picture to
    // share gets the usual mode.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
    film.gif = fd < 0 ? nullptr : EGifOpenFileHandle(fd, &error);
    if (film.gif == nullptr) {
        std::snprintf(why, whySize, "cannot write %s: %s", out, fd < 0 ? std::strerror(errno) : GifErrorString(error));
        if (fd >= 0) {
            close(fd);
            unlink(temporary.c_str());
        }
        return false;
    }
    EGifSetGifVersion(film.gif, true);
    film.from = lastRoundStart;
    bool ok = EGifPutScreenDesc(film.gif, screenWidth * scale, screenHeight * scale, 8, 0, nullptr) == GIF_OK &&
              putLoopForEver(film.gif);

    char label[sizeof watch.label];
    std::snprintf(label, sizeof label, "REPLAY %s", replay.header.name);
    frameShow.shown = takePicture;
    outcome = playReplay(replay, ReplayShow::Filmed, ok ? label : "", film.from);
    frameShow.shown = nullptr;
    ok = ok && !film.failed && outcome.end == ReplayEnd::Played;
    const int gifError = film.gif->Error;
    if (EGifCloseFile(film.gif, &error) != GIF_OK) {
        ok = false;
    }
    film.gif = nullptr;
    if (!ok) {
        std::snprintf(why, whySize, "cannot write %s: %s", out,
                      gifError != 0 || error != 0 ? GifErrorString(gifError != 0 ? gifError : error)
                                                  : "the round did not replay to its end");
        unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), out) != 0) {
        std::snprintf(why, whySize, "cannot write %s: %s", out, std::strerror(errno));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
