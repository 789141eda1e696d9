// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// shoalward-replay: checks a replay file by playing it again headless, or shows it.
//
//   shoalward-replay [--world DIR] FILE            prints the header, replays
//                                    the round and prints the result it makes;
//                                    status 0 only when that is the header's
//   shoalward-replay [--world DIR] --watch FILE    shows its round in a window
//   shoalward-replay [--world DIR] --gif FILE OUT  writes its round as an animated GIF
//   shoalward-replay --send URL FILE [--wait SECONDS]
//                                    sends it to a world table, prints the verdict
//
// The game's world files come from DIR, else from the folder of this program
// when they are there (a build's runtime folder), else from the installed
// game's data. Every path is taken from the folder the command was started in.
#include "exit/exit.h"
#include "replay/file.h"
#include "replay/folders.h"
#include "send.h"
#include "shell/game.h"
#include "shell/replays.h"
#include "shell/run.h"
#if SHOALWARD_GIF
#include "gif.h"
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
#include <vector>

namespace {

constexpr int checkFailed = 1;
constexpr int usageError = 2;

// A path as given, made whole from the folder the command was started in, so
// that entering the world's folder later changes nothing it names.
std::string fromStartFolder(const char* path)
{
    if (path[0] == '/') {
        return path;
    }
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr) {
        return path;
    }
    return std::string(here) + "/" + path;
}

// The world given with --world, when there is one (already whole); else the
// runtime folder, this program's own or the installed game's data
// (/usr/lib/games/shoalward -> /usr/share/games/shoalward).
std::string worldFolder;
// The replay's path as the command gave it, for its lines.
const char* givenReplay = "";
const char* givenOut = "";

bool enterDataFolder()
{
    if (!worldFolder.empty()) {
        return holdsWorld(worldFolder) && chdir(worldFolder.c_str()) == 0;
    }
    const std::string folder = defaultWorldFolder();
    return !folder.empty() && chdir(folder.c_str()) == 0;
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
        std::fprintf(stderr, "%s: %s\n", givenReplay, why);
        return checkFailed;
    }
    if (!enterDataFolder()) {
        if (!worldFolder.empty()) {
            std::fprintf(stderr, "shoalward-replay: %s holds no world of the game (bmp/ocean.elf)\n",
                         worldFolder.c_str());
        } else {
            std::fprintf(stderr, "shoalward-replay: cannot find the game's data folder\n");
        }
        return usageError;
    }
    if (printingHeader) {
        printHeader(replay.header);
    }
    if (!replayFitsWorld(replay, why, sizeof why)) {
        std::fprintf(stderr, "%s: %s\n", givenReplay, why);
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
    int status = 0;
    if (show == ReplayShow::Watched && foundNoDisplay()) {
        // Departure: no-display. Nothing to watch on: the game's own line,
        // and a failed start, where the watch ran unseen and ended with 0.
        std::fputs("Init err: no display found.\n", stderr);
        status = checkFailed;
    } else if (show == ReplayShow::Watched) {
        SDL_WM_SetCaption("SHOALWARD replay", "SHOALWARD replay");
        char label[32];
        std::snprintf(label, sizeof label, "REPLAY %s", replay.header.name);
        ReplayOutcome outcome;
        if (!showLastRound(replay, show, label, outcome, why, sizeof why)) {
            std::fprintf(stderr, "%s: %s\n", givenReplay, why);
            status = checkFailed;
        } else if (outcome.end == ReplayEnd::Left) {
            std::printf("left before the end; the replay checks: score %d kills %d saves %d frames %d\n",
                        replay.header.score, replay.header.killed, replay.header.saved, replay.header.frames);
        } else if (replayDisagreement(replay, outcome, why, sizeof why)) {
            std::fprintf(stderr, "%s: %s\n", givenReplay, why);
            status = checkFailed;
        } else {
            std::printf("replayed: score %d kills %d saves %d frames %d (%u running frames)\n", outcome.score,
                        outcome.killed, outcome.saved, outcome.frames, outcome.frame);
        }
    } else {
        const ReplayOutcome outcome = playReplay(replay, show, "");
        if (outcome.end == ReplayEnd::Played) {
            std::printf("replayed: score %d kills %d saves %d frames %d (%u running frames)\n", outcome.score,
                        outcome.killed, outcome.saved, outcome.frames, outcome.frame);
        }
        if (replayDisagreement(replay, outcome, why, sizeof why)) {
            std::fprintf(stderr, "%s: %s\n", givenReplay, why);
            status = checkFailed;
        }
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
        std::printf("%s: the round of score %d, %d frames, filmed\n", givenOut, replay.header.score,
                    replay.header.frames);
    } else {
        std::fprintf(stderr, "%s: %s\n", givenReplay, why);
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

enum class Mode : uint8_t { Check, Watch, Gif };

// The program's modes: the word that picks one (none for a check), and how
// many operands follow it.
struct ModeWord {
    const char* word;
    Mode mode;
    int operands;
};
constexpr ModeWord modeWords[] = {
    {"--watch", Mode::Watch, 1},
    {"--gif", Mode::Gif, 2},
};

void printUsage()
{
    std::fprintf(stderr, "usage: shoalward-replay [--world DIR] FILE\n"
                         "       shoalward-replay [--world DIR] --watch FILE\n"
                         "       shoalward-replay [--world DIR] --gif FILE OUT.gif\n"
                         "       shoalward-replay --send URL FILE [--wait SECONDS]\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Sending is a tool of its own beside the checks: its own arguments.
    if (argc >= 2 && std::strcmp(argv[1], "--send") == 0) {
        return sendCommand(argc - 2, argv + 2);
    }
    int at = 1;
    if (at + 1 < argc && std::strcmp(argv[at], "--world") == 0) {
        worldFolder = fromStartFolder(argv[at + 1]);
        at += 2;
    }
    Mode mode = Mode::Check;
    int operands = 1;
    for (const ModeWord& m : modeWords) {
        if (at < argc && std::strcmp(argv[at], m.word) == 0) {
            mode = m.mode;
            operands = m.operands;
            ++at;
        }
    }
    if (argc - at != operands || argv[at][0] == '-') {
        printUsage();
        return usageError;
    }
    // Every path, whole before anything else runs.
    std::vector<std::string> paths;
    for (int i = at; i < argc; ++i) {
        paths.push_back(fromStartFolder(argv[i]));
    }
    givenReplay = argv[at];
    givenOut = argv[argc - 1];
    switch (mode) {
    case Mode::Check:
        // A check draws nothing and plays nothing: SDL's dummy drivers.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return check(paths[0].c_str(), ReplayShow::Headless);
    case Mode::Watch:
        // A 320x240 window is small on a desktop: three times as large, sharp.
        setenv("SDL12COMPAT_WINDOW_SCALING", "3", 0);
        setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
        return check(paths[0].c_str(), ReplayShow::Watched);
    case Mode::Gif:
        // Drawn off screen, as fast as it goes, silent.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return filmToGif(paths[0].c_str(), paths[1].c_str());
    }
    return usageError;
}
