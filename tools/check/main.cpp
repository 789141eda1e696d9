// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// shoalward-check: re-runs one replay file headless, through the game's own
// frames, pumps and rules, and prints the verdict as one JSON line.
//
//   shoalward-check [--world DIR] FILE
//
// Status 0 when the round replays to its header's result ("checked"), 1 when
// it does not or the file is no replay of this world ("refused", with the
// reason shoalward-replay gives), 2 for a usage or internal error (a world
// folder that cannot be read is the host's fault, never the round's). DIR
// holds bmp/*.elf and wav/racket.elf; without it, the world is the one beside
// this program (a build's runtime folder) or the installed game's. Both paths
// are taken from the folder the command was started in.
//
// Nothing here draws, sounds or waits: it links no SDL, mixer or X library.
#include "replay/digest.h"
#include "replay/file.h"
#include "replay/folders.h"
#include "shell/pacing.h"
#include "shell/replays.h"
#include "standin.h"
#include "verdict.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void printLine(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int refuse(const char* reason)
{
    printLine(refusedLine(reason));
    return checkRefused;
}

int check(const char* path, const char* worldFolder)
{
    // The file first, from the folder the command started in; the world's
    // files are then read inside their own folder, as the game reads them.
    Replay replay;
    char why[200];
    if (!readReplayFile(path, replay, why, sizeof why)) {
        return refuse(why);
    }
    const std::string folder = worldFolder != nullptr ? worldFolder : defaultWorldFolder();
    if (folder.empty()) {
        stopCheck("cannot find the game's world folder");
    }
    if (chdir(folder.c_str()) != 0) {
        std::snprintf(why, sizeof why, "cannot enter the world folder %s: %s", folder.c_str(), std::strerror(errno));
        stopCheck(why);
    }
    if (worldFilesDigest() == 0) {
        std::snprintf(why, sizeof why, "the world folder %s does not hold readable world files", folder.c_str());
        stopCheck(why);
    }
    if (!replayFitsWorld(replay, why, sizeof why)) {
        return refuse(why);
    }
    const ReplayOutcome outcome = playReplay(replay, ReplayShow::Headless, "");
    if (replayDisagreement(replay, outcome, why, sizeof why)) {
        return refuse(why);
    }
    if (!replayResultMatches(replay, outcome)) {
        stopCheck("the replay ended without a verdict");
    }
    const CheckedRound round{outcome.score, outcome.killed, outcome.saved, outcome.frames, outcome.frame};
    printLine(checkedLine(replay.header, round, gameVersion()));
    return checkPassed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && argv[1][0] != '-') {
        return check(argv[1], nullptr);
    }
    if (argc == 4 && std::strcmp(argv[1], "--world") == 0) {
        return check(argv[3], argv[2]);
    }
    std::fprintf(stderr, "usage: shoalward-check [--world DIR] FILE\n");
    return checkError;
}
