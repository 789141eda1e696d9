// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "gif.h"

#include "render/surfaces.h"
#include "replay/session.h"
#include "shell/pacing.h"
#include "shell/replays.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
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
    int fd = -1;
    uint64_t bytes = 0; // written to fd so far
    bool writeFailed = false;
    int writeErrno = 0;
    bool tooLarge = false;
    uint32_t from = 0;
    uint32_t filmed = 0;    // frames of the last round drawn so far
    uint32_t lastShown = 0; // the running frame of the last frame drawn
    Uint32 writtenCs = 0;   // the delays written so far
    bool failed = false;
    std::vector<GifByteType> red, green, blue, indices, line;
};

Film film;

// A round longer than this (about sixteen minutes of play, some 12,000
// pictures) is not filmed, nor a film larger than this.
constexpr uint32_t mostFilmedFrames = 36000;
constexpr uint64_t mostFilmBytes = uint64_t{384} << 20;

volatile std::sig_atomic_t stopSignal = 0;

void noteStopSignal(int signal)
{
    stopSignal = signal;
}

// SIGINT, SIGTERM and SIGHUP stop the film (its file removed) while they are
// held; the handlers before are put back after.
struct StopSignals {
    static constexpr int signals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction before[3]{};
    StopSignals()
    {
        stopSignal = 0;
        struct sigaction stop {};
        stop.sa_handler = noteStopSignal;
        sigemptyset(&stop.sa_mask);
        for (int i = 0; i < 3; ++i) {
            sigaction(signals[i], &stop, &before[i]);
        }
    }
    ~StopSignals()
    {
        for (int i = 0; i < 3; ++i) {
            sigaction(signals[i], &before[i], nullptr);
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

// giflib's output: the film's own file, counted against its bound.
int writeFilmBytes(GifFileType*, const GifByteType* data, int length)
{
    if (film.writeFailed || film.tooLarge) {
        return 0;
    }
    if (film.bytes + static_cast<uint64_t>(length) > mostFilmBytes) {
        film.tooLarge = true;
        return 0;
    }
    int done = 0;
    while (done < length) {
        const ssize_t n = write(film.fd, data + done, static_cast<size_t>(length - done));
        if (n < 0 && errno == EINTR) {
            if (stopSignal != 0) {
                return 0;
            }
            continue;
        }
        if (n <= 0) {
            film.writeFailed = true;
            film.writeErrno = n < 0 ? errno : ENOSPC;
            return 0;
        }
        done += static_cast<int>(n);
    }
    film.bytes += static_cast<uint64_t>(length);
    return length;
}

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
    if (stopSignal != 0 || film.tooLarge || film.writeFailed) {
        film.failed = true;
        watch.left = true; // the replay stops here
    }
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
    const uint32_t roundFrames = replay.header.runningFrames - lastRoundStart + 1;
    if (roundFrames > mostFilmedFrames) {
        std::snprintf(why, whySize, "the round is too long to film: %u running frames, at most %u (%u minutes)",
                      roundFrames, mostFilmedFrames, mostFilmedFrames * framePeriod / 2 / 60000);
        return false;
    }
    const std::string temporary = std::string(out) + ".part";
    // A file of its own: never one already there (another film of the same
    // OUT, or a link put in its place). giflib would make it readable by its
    // owner only: a picture to share gets the usual mode.
    film.fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (film.fd < 0) {
        std::snprintf(why, whySize, "cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    struct stat made {};
    fstat(film.fd, &made);
    // From here on a signal that ends the program ends the film first.
    StopSignals stopSignals;
    int error = 0;
    film.gif = EGifOpen(nullptr, writeFilmBytes, &error);
    bool ok = film.gif != nullptr;
    if (ok) {
        EGifSetGifVersion(film.gif, true);
        film.from = lastRoundStart;
        ok = EGifPutScreenDesc(film.gif, screenWidth * scale, screenHeight * scale, 8, 0, nullptr) == GIF_OK &&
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
        } else {
            error = gifError;
        }
        film.gif = nullptr;
    }
    ok = ok && !film.writeFailed && fsync(film.fd) == 0;
    ok = close(film.fd) == 0 && ok;
    film.fd = -1;
    // Only the file this run made is renamed or removed.
    struct stat there {};
    const bool ours =
        lstat(temporary.c_str(), &there) == 0 && there.st_dev == made.st_dev && there.st_ino == made.st_ino;
    if (ok && ours && std::rename(temporary.c_str(), out) == 0) {
        return true;
    }
    if (stopSignal != 0) {
        std::snprintf(why, whySize, "not filmed: stopped by signal %d", static_cast<int>(stopSignal));
    } else if (film.tooLarge) {
        std::snprintf(why, whySize, "the round is too long to film: the picture would pass %u MiB",
                      static_cast<unsigned>(mostFilmBytes >> 20));
    } else if (ok && !ours) {
        std::snprintf(why, whySize, "cannot write %s: %s was replaced meanwhile", out, temporary.c_str());
    } else if (film.writeFailed) {
        std::snprintf(why, whySize, "cannot write %s: %s", out, std::strerror(film.writeErrno));
    } else if (error != 0) {
        std::snprintf(why, whySize, "cannot write %s: %s", out, GifErrorString(error));
    } else if (ok) {
        std::snprintf(why, whySize, "cannot write %s: %s", out, std::strerror(errno));
    } else {
        std::snprintf(why, whySize, "cannot write %s: the round did not replay to its end", out);
    }
    if (ours) {
        unlink(temporary.c_str());
    }
    return false;
}
