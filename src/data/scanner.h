// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The tagged-line text format shared by the world files and the sound list.
//
// An entry is a tag character right before a colon, anywhere on a line; its
// token runs to the first blank, carriage return, line feed or backslash. One
// line gives at most one entry, and text the scanner does not take for an
// entry is a free remark.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr const char* worldTags = "01234567icsqfp#";
inline constexpr const char* soundTags = "#w";

// A token is at most this many characters; a longer one is cut and flagged.
inline constexpr int maxTokenLength = 255;

struct Token {
    char text[maxTokenLength + 1]; // NUL-ended
    int length;
    bool truncated; // the entry in the file was longer than maxTokenLength
};

// Finds the next entry at or after `position` in the NUL-ended `text`. On an
// entry fills `token` and sets `next` to where the following scan starts (the
// end of the token's line); returns false at the end of the text.
bool scanTaggedLine(const char* text, size_t position, const char* tagSet, Token& token, size_t& next);

// The line (from 1) that `position` of `text` is on, for a message.
int lineAt(const char* text, size_t position);

// The lines of one text for the messages of one reading, counted once: each
// call takes up where the last one stopped, so positions must not go back.
// A whole reading then costs one pass over the text, however many entries it
// complains about.
class LineCounter {
public:
    explicit LineCounter(const char* text)
        : text_(text)
    {
    }
    int lineAt(size_t position);

private:
    const char* text_;
    size_t counted_ = 0;
    int line_ = 1;
};

// A decimal number read like strtol in base 10 (optional sign, digits, stop at
// anything else; no digits give 0), as wide as the handheld's 32-bit long: a
// number beyond -2^31 .. 2^31-1 reads as the nearest end of that range.
int32_t readNumber(const char* text);

// The comma-separated numbers after the token's first colon, each read like
// readNumber and wrapped to 16 bits; empty pieces are skipped. Stores
// at most maxValues of them and returns how many pieces there were.
int readValues(const char* token, int16_t* values, int maxValues);

// The whole rest of the token after its first colon (the sound list's reading).
const char* tokenValue(const char* token);
