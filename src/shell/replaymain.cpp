// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// shoalward-replay: checks a replay file by playing it again headless, or shows it.
//
//   shoalward-replay FILE            prints the header, replays the round and
//                                    prints the result it makes; status 0 only
//                                    when that is the header's result
//   shoalward-replay --watch FILE    shows the replay in a window
//   shoalward-replay --gif FILE OUT  writes its last round as an animated GIF
//   shoalward-replay --send URL FILE sends it to a world table, prints the verdict
//
// The game's world files come from the folder of this program when they are
// there (a build's runtime folder), else from the installed game's data.
#include "exit/exit.h"
#include "replay/file.h"
#include "shell/game.h"
#include "shell/replays.h"
#include "shell/replaysend.h"
#if SHOALWARD_GIF
#include "shell/replaygif.h"
#endif
#include "sound/sound.h"
#include "world/world.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

constexpr int checkFailed = 1;
constexpr int usageError = 2;

// The runtime folder: this program's own, or the installed game's data
// (/usr/lib/games/shoalward -> /usr/share/games/shoalward).
bool enterDataFolder()
{
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return false;
    }
    self[n] = '\0';
    std::string folder(self);
    folder.erase(folder.rfind('/'));
    for (const std::string& candidate : {folder, folder + "/../../../share/games/shoalward"}) {
        if (access((candidate + "/bmp/ocean.elf").c_str(), R_OK) == 0 && chdir(candidate.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

void printHeader(const ReplayHeader& h)
{
    char date[32] = "?";
    const time_t when = static_cast<time_t>(h.date);
    if (const std::tm* utc = std::gmtime(&when)) {
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", utc);
    }
    std::printf("replay format %u, made by SHOALWARD %s on %s\n", h.format, h.gameVersion, date);
    std::printf("name \"%s\" seed %u\n", h.name, h.seed);
    std::printf("header: score %d kills %d saves %d frames %d (%u running frames)\n", h.score, h.killed, h.saved,
                h.frames, h.runningFrames);
    if (h.speed != fullSpeedMark) {
        std::printf("played at %u%% of full speed\n", h.speed);
    }
}

// Reads the replay at `path` and enters the game's data folder; 0 when it can
// be played on this game's world, else the status to end with (its line said).
// A check prints the header first, whatever the world.
int openReplay(const char* path, Replay& replay, bool printingHeader)
{
    char why[200];
    if (!readReplayFile(path, replay, why, sizeof why)) {
        std::fprintf(stderr, "%s: %s\n", path, why);
        return checkFailed;
    }
    if (!enterDataFolder()) {
        std::fprintf(stderr, "shoalward-replay: cannot find the game's data folder\n");
        return usageError;
    }
    if (printingHeader) {
        printHeader(replay.header);
    }
    if (!replayFitsWorld(replay, why, sizeof why)) {
        std::fprintf(stderr, "%s: %s\n", path, why);
        return checkFailed;
    }
    return 0;
}

int check(const char* path, ReplayShow show)
{
    Replay replay;
    if (const int failed = openReplay(path, replay, show == ReplayShow::Headless)) {
        return failed;
    }
    char why[200];
    if (std::strcmp(replay.header.gameVersion, gameVersion()) != 0) {
        std::printf("made by version %s, played by %s\n", replay.header.gameVersion, gameVersion());
    }
    startHeadless(replay.header.seed);
    char label[32];
    std::snprintf(label, sizeof label, "REPLAY %s", replay.header.name);
    const ReplayOutcome outcome = playReplay(replay, show, label);
    int status = 0;
    if (outcome.end == ReplayEnd::Played) {
        std::printf("replayed: score %d kills %d saves %d frames %d (%u running frames)\n", outcome.score,
                    outcome.killed, outcome.saved, outcome.frames, outcome.frame);
    }
    if (replayDisagreement(replay, outcome, why, sizeof why)) {
        std::fprintf(stderr, "%s: %s\n", path, why);
        status = checkFailed;
    }
    // Close audio before returning: the mixer's thread must not outlive the library.
    freeSounds();
    freeWorld();
    SDL_Quit();
    return status;
}

// Checks the replay while filming its last round into `out`.
int filmToGif(const char* path, const char* out)
{
#if SHOALWARD_GIF
    Replay replay;
    if (const int failed = openReplay(path, replay, false)) {
        return failed;
    }
    char why[200];
    startHeadless(replay.header.seed);
    const bool filmed = filmReplay(replay, out, why, sizeof why);
    if (filmed) {
        std::printf("%s: the round of score %d, %d frames, filmed\n", out, replay.header.score, replay.header.frames);
    } else {
        std::fprintf(stderr, "%s: %s\n", path, why);
    }
    freeSounds();
    freeWorld();
    SDL_Quit();
    return filmed ? 0 : checkFailed;
#else
    (void)path;
    (void)out;
    std::fprintf(stderr, "shoalward-replay: this build cannot write GIF pictures (built without giflib)\n");
    return usageError;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--send") == 0) {
        return sendCommand(argc - 2, argv + 2);
    }
    if (argc == 2 && argv[1][0] != '-') {
        // A check draws nothing and plays nothing: SDL's dummy drivers.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return check(argv[1], ReplayShow::Headless);
    }
    if (argc == 3 && std::strcmp(argv[1], "--watch") == 0) {
        // A 320x240 window is small on a desktop: three times as large, sharp.
        setenv("SDL12COMPAT_WINDOW_SCALING", "3", 0);
        setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
        return check(argv[2], ReplayShow::Watched);
    }
    if (argc == 4 && std::strcmp(argv[1], "--gif") == 0) {
        // Drawn off screen, as fast as it goes, silent.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return filmToGif(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: shoalward-replay FILE\n       shoalward-replay --watch FILE\n"
                         "       shoalward-replay --gif FILE OUT.gif\n"
                         "       shoalward-replay --send URL FILE [--wait SECONDS]\n");
    return usageError;
}
