// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "verdict.h"

#include <cinttypes>
#include <cstdio>

// Joins each verdict line as JSON text by hand, passing the name, version and reason through
// jsonString so that a quote or line break in them cannot end the value or the line early. The
// builders add no newline; their callers do.
std::string jsonString(const char* text)
{
    std::string out = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        // Where char is signed, a UTF-8 byte such as 0xc3 would be negative and count as below
        // 0x20; unsigned, it passes through unchanged.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out + "\"";
}

std::string checkedLine(const ReplayHeader& header, const CheckedRound& round, const char* version)
{
    // The speed byte is 0 for a round at full speed, else the slowest percent.
    const int speed = header.speed == fullSpeedMark ? 100 : header.speed;
    // Sixteen zero-padded hex digits and the terminator, sent as a string because many JSON
    // readers round integers above 2^53.
    char world[17];
    std::snprintf(world, sizeof world, "%016" PRIx64, header.worldDigest);
    // At their widest the labels and six numbers take 127 characters, so nothing is cut.
    char numbers[200];
    std::snprintf(numbers, sizeof numbers,
                  "\"score\":%d,\"kills\":%d,\"saves\":%d,\"frames\":%d,\"runningFrames\":%" PRIu32 ",\"speed\":%d",
                  round.score, round.kills, round.saves, round.frames, round.runningFrames, speed);
    return std::string("{\"verdict\":\"checked\",") + numbers + ",\"name\":" + jsonString(header.name) +
           ",\"world\":\"" + world + "\",\"version\":" + jsonString(version) + "}";
}

std::string refusedLine(const char* reason)
{
    return "{\"verdict\":\"refused\",\"reason\":" + jsonString(reason) + "}";
}

std::string errorLine(const char* reason)
{
    return "{\"verdict\":\"error\",\"reason\":" + jsonString(reason) + "}";
}
