// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "table/submission.h"

#include <cinttypes>
#include <cstdio>

Examined examineRound(const uint8_t* bytes, size_t size, const std::vector<KeptWorld>& worlds, uint32_t maxFrames)
{
    Examined out;
    char why[200];
    if (size == 0) {
        out.reason = "an empty body, not a replay";
        return out;
    }
    if (size > tableMaxBodyBytes) {
        out.reason = "larger than a round the table takes";
        return out;
    }
    const ReplayReadResult read = readReplay(bytes, size, out.replay);
    if (read.error != ReplayError::None) {
        replayErrorText(read, out.replay, why, sizeof why);
        out.reason = why;
        return out;
    }
    const ReplayHeader& h = out.replay.header;
    out.world = findWorld(worlds, h.worldDigest);
    if (out.world == nullptr) {
        std::snprintf(why, sizeof why, "made on a world this table does not keep (world digest %016" PRIx64 ")",
                      h.worldDigest);
        out.reason = why;
        return out;
    }
    out.name = tableName(h.name);
    if (out.name.empty()) {
        out.reason = "a round without a name";
        return out;
    }
    if (h.runningFrames > maxFrames) {
        std::snprintf(why, sizeof why, "claims %u running frames, more than the table re-runs (%u)", h.runningFrames,
                      maxFrames);
        out.reason = why;
        return out;
    }
    // Every running frame takes at least one item of the log: its poll ends
    // on one that finds nothing, or on the press that ends the round (the
    // quit chord's second shoulder, say, after which the frame polls no
    // more). A claim of more frames than that cannot be a round the game
    // played, and would only buy a long check.
    uint64_t polls = 0;
    for (uint8_t item : out.replay.input) {
        polls += item >= inputEmptyPolls ? item - inputEmptyPolls + 1u : 1u;
    }
    if (h.runningFrames > polls) {
        std::snprintf(why, sizeof why, "claims %u running frames, but its input makes at most %" PRIu64,
                      h.runningFrames, polls);
        out.reason = why;
        return out;
    }
    if (h.frames < 0 || static_cast<uint32_t>(h.frames) > h.runningFrames || h.killed < 0 || h.saved < 0) {
        out.reason = "a header whose round does not fit its session";
        return out;
    }
    out.taken = true;
    return out;
}

std::string tableName(const char* headerName)
{
    std::string name(headerName);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

bool playerKeyFrom(const std::string& header, std::string& key)
{
    static const std::string bearer = "Bearer ";
    if (header.size() != bearer.size() + 64 || header.compare(0, bearer.size(), bearer) != 0) {
        return false;
    }
    for (size_t i = bearer.size(); i < header.size(); ++i) {
        const char c = header[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    key = header.substr(bearer.size());
    return true;
}
