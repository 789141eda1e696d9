// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "data/scanner.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

bool endsToken(char c)
{
    return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\\';
}

bool inTagSet(char c, const char* tagSet)
{
    return c != '\0' && std::strchr(tagSet, c) != nullptr;
}

// The line feed at or after `i`, or the end of the text.
size_t lineEnd(const char* text, size_t i)
{
    while (text[i] != '\0' && text[i] != '\n') {
        ++i;
    }
    return i;
}

} // namespace

bool scanTaggedLine(const char* text, size_t position, const char* tagSet, Token& token, size_t& next)
{
    size_t i = position;
    while (text[i] != '\0') {
        if (text[i + 1] != ':') {
            ++i;
            continue;
        }
        if (!inTagSet(text[i], tagSet)) {
            // The line's first colon follows something that is no tag: the rest
            // of the line is a remark.
            i = lineEnd(text, i + 1);
            continue;
        }
        size_t end = i;
        while (!endsToken(text[end])) {
            ++end;
        }
        const size_t length = end - i;
        token.truncated = length > static_cast<size_t>(maxTokenLength);
        token.length = static_cast<int>(token.truncated ? maxTokenLength : length);
        std::memcpy(token.text, text + i, static_cast<size_t>(token.length));
        token.text[token.length] = '\0';
        next = lineEnd(text, end);
        return true;
    }
    return false;
}

int32_t readNumber(const char* text)
{
    // Departure: 32-bit-numbers. The handheld's long is 32 bits wide: its strtol stops a number beyond
    // that range at the nearest end, and the low 16 bits of that end are what
    // the world files have always given. A 64-bit long would keep more digits
    // and wrap them to other values, so the 32-bit ends are applied here too.
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

int readValues(const char* token, int16_t* values, int maxValues)
{
    const char* p = std::strchr(token, ':');
    if (p == nullptr) {
        return 0;
    }
    ++p;
    int count = 0;
    while (*p != '\0') {
        if (*p == ',') {
            ++p; // an empty piece counts for nothing
            continue;
        }
        const char* pieceEnd = std::strchr(p, ',');
        if (pieceEnd == nullptr) {
            pieceEnd = p + std::strlen(p);
        }
        if (count < maxValues) {
            // strtol stops at the first character that is not part of a number,
            // so it never reads into the next piece.
            values[count] = static_cast<int16_t>(readNumber(p));
        }
        ++count;
        p = pieceEnd;
    }
    return count;
}

const char* tokenValue(const char* token)
{
    const char* colon = std::strchr(token, ':');
    return colon != nullptr ? colon + 1 : token + std::strlen(token);
}

int lineAt(const char* text, size_t position)
{
    int line = 1;
    for (size_t i = 0; i < position; ++i) {
        line += text[i] == '\n' ? 1 : 0;
    }
    return line;
}

int LineCounter::lineAt(size_t position)
{
    for (; counted_ < position; ++counted_) {
        line_ += text_[counted_] == '\n' ? 1 : 0;
    }
    return line_;
}
