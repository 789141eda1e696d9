// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "replay/format.h"

#include <cstdio>
#include <cstring>

namespace {

// Little-endian fields, read and written by offset.
struct Reader {
    // Borrowed from the caller and carries no length: whoever uses a Reader must first check that
    // the bytes about to be read exist.
    const uint8_t* bytes;
    size_t at;

    uint64_t number(int width)
    {
        // The first byte is the lowest: 0x34 then 0x12 gives 0x34 | 0x12 << 8 = 0x1234. Each byte
        // is widened before the shift, because 8-byte fields shift by up to 56, more than an int
        // holds.
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            value |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
        }
        at += width;
        return value;
    }
    void text(char* out, size_t width)
    {
        // The out array needs width + 1 bytes, as a field that fills its width has no zero in the
        // file.
        std::memcpy(out, bytes + at, width);
        out[width] = '\0';
        at += width;
    }
};

// Mirror of Reader::number: appends the low width bytes, lowest first, and drops anything above
// them.
void putNumber(std::vector<uint8_t>& out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void putText(std::vector<uint8_t>& out, const char* text, size_t width)
{
    // Stops at width, so text without a terminator is not overrun and longer text is cut. The
    // zeros added after it are what plainText demands on reading.
    const size_t length = strnlen(text, width);
    out.insert(out.end(), text, text + length);
    out.insert(out.end(), width - length, 0);
}

// Printable text, zero-padded after it: a name or version that is neither is a damaged header.
bool plainText(const char* text, size_t width)
{
    size_t i = 0;
    while (i < width && text[i] != '\0') {
        // Bytes from 0x80 up are refused either way: as negative numbers where char is signed, as
        // more than 0x7e where it is not.
        if (text[i] < 0x20 || text[i] > 0x7e) {
            return false;
        }
        ++i;
    }
    // Once a zero is met the rest must be zero too: "AB" followed by zeros passes, while a letter
    // after the first zero fails. An all-zero field passes as empty text.
    for (; i < width; ++i) {
        if (text[i] != '\0') {
            return false;
        }
    }
    return true;
}

// File offsets, used just to say where a bad field stands: 8 + 2 = 10, then 10 + 16 + 8 + 4 + 8 =
// 46, then 46 + 10 + 4 * 2 = 64. They must follow any change of the layout.
constexpr size_t versionAt = 10;
constexpr size_t nameAt = 46;
constexpr size_t framesAt = 64;

} // namespace

bool validInputCode(uint8_t code)
{
    if (code >= inputEmptyPolls) {
        return true;
    }
    // The top three bits choose the kind and the low five carry its value: 0x32 is the release of
    // button 18 and valid, 0x33 would be button 19 and is not.
    const int low = code & 0x1f;
    switch (code & 0xe0) {
    case inputPress:
    case inputRelease:
        return low <= inputLastButton;
    case inputHeldPress:
        return low <= 7;
    case inputQuit:
        // Quit and the editor items share the top bits 0x60, so the exact codes are compared; 0x61
        // to 0x63 and 0x68 to 0x7f are refused.
        return code == inputQuit || (code >= inputEditorRan && code <= inputEditorRan + 3);
    default:
        return false;
    }
}

// Each size check comes before the reads that depend on it, since Reader checks nothing. On an
// error, out keeps whatever was read so far and is not a usable replay.
ReplayReadResult readReplay(const uint8_t* bytes, size_t size, Replay& out)
{
    out = Replay{};
    if (size < sizeof replayMagic || std::memcmp(bytes, replayMagic, sizeof replayMagic) != 0) {
        return {ReplayError::NotAReplay, 0};
    }
    if (size < sizeof replayMagic + 2) {
        return {ReplayError::Cut, 0};
    }
    Reader in{bytes, sizeof replayMagic};
    ReplayHeader& h = out.header;
    h.format = static_cast<uint16_t>(in.number(2));
    // Judged before the full header length, because another format may have a header of another
    // size.
    if (h.format != replayFormat) {
        return {h.format > replayFormat ? ReplayError::NewerFormat : ReplayError::BadField, versionAt - 2};
    }
    if (size < replayHeaderBytes) {
        return {ReplayError::Cut, 0};
    }
    in.text(h.gameVersion, 16);
    h.worldDigest = in.number(8);
    h.seed = static_cast<uint32_t>(in.number(4));
    h.date = static_cast<int64_t>(in.number(8));
    in.text(h.name, 10);
    h.score = static_cast<int16_t>(in.number(2));
    h.killed = static_cast<int16_t>(in.number(2));
    h.saved = static_cast<int16_t>(in.number(2));
    h.frames = static_cast<int16_t>(in.number(2));
    h.runningFrames = static_cast<uint32_t>(in.number(4));
    h.opening = static_cast<uint8_t>(in.number(1));
    h.speed = static_cast<uint8_t>(in.number(1));
    const uint32_t inputBytes = static_cast<uint32_t>(in.number(4));
    const uint32_t digestCount = static_cast<uint32_t>(in.number(4));
    if (!plainText(h.gameVersion, 16)) {
        return {ReplayError::BadField, versionAt};
    }
    if (!plainText(h.name, 10)) {
        return {ReplayError::BadField, nameAt};
    }
    if (h.runningFrames == 0 || h.runningFrames > replayMaxFrames) {
        return {ReplayError::BadField, framesAt};
    }
    // Accepts 0 and 10 to 99. A value of 100 is refused, since markRoundEnd stores full speed as
    // 0.
    const bool speedKnown = h.speed == fullSpeedMark || (h.speed >= slowestSpeedMark && h.speed < 100);
    if (h.opening > (openingMapView | openingLeftHeld | openingRightHeld) || !speedKnown) {
        return {ReplayError::BadField, framesAt + 4};
    }
    if (inputBytes > replayMaxInputBytes) {
        return {ReplayError::BadField, framesAt + 6};
    }
    // The count follows from the frames: 200 running frames need 200 / 64 = 3 digests. With the
    // frames already bounded, this also bounds the sum below, so it cannot overflow a 32-bit
    // size_t.
    if (digestCount != h.runningFrames / replayDigestPeriod) {
        return {ReplayError::BadField, framesAt + 10};
    }
    // With 5 input bytes and 3 digests the file must be exactly 78 + 5 + 12 = 95 bytes.
    const size_t whole = replayHeaderBytes + inputBytes + 4 * static_cast<size_t>(digestCount);
    if (size < whole) {
        return {ReplayError::Cut, 0};
    }
    if (size > whole) {
        return {ReplayError::TrailingBytes, 0};
    }
    out.input.assign(bytes + replayHeaderBytes, bytes + replayHeaderBytes + inputBytes);
    // Checks each code by itself. Whether an item stands where the game can take it shows only in
    // playback, in takeFedInput.
    for (uint32_t i = 0; i < inputBytes; ++i) {
        if (!validInputCode(out.input[i])) {
            return {ReplayError::BadInput, i};
        }
    }
    // The input was copied without the Reader, so its cursor still stands at the header's end and
    // has to be moved past it.
    in.at = replayHeaderBytes + inputBytes;
    out.digests.resize(digestCount);
    for (uint32_t& d : out.digests) {
        d = static_cast<uint32_t>(in.number(4));
    }
    return {};
}

// Writes the fields in the order readReplay takes them, so the two must change together. Values
// are not checked here: a header out of range is written as it is and refused on reading.
std::vector<uint8_t> writeReplay(const Replay& replay)
{
    const ReplayHeader& h = replay.header;
    std::vector<uint8_t> out(replayMagic, replayMagic + sizeof replayMagic);
    putNumber(out, h.format, 2);
    putText(out, h.gameVersion, 16);
    putNumber(out, h.worldDigest, 8);
    putNumber(out, h.seed, 4);
    putNumber(out, static_cast<uint64_t>(h.date), 8);
    putText(out, h.name, 10);
    // A negative result survives as its 16-bit pattern: -1 is written as 0xff 0xff, and readReplay
    // casts it back to -1.
    putNumber(out, static_cast<uint16_t>(h.score), 2);
    putNumber(out, static_cast<uint16_t>(h.killed), 2);
    putNumber(out, static_cast<uint16_t>(h.saved), 2);
    putNumber(out, static_cast<uint16_t>(h.frames), 2);
    putNumber(out, h.runningFrames, 4);
    putNumber(out, h.opening, 1);
    putNumber(out, h.speed, 1);
    // Both counts come from the vectors themselves, so the lengths in the header agree with the
    // data that follows.
    putNumber(out, replay.input.size(), 4);
    putNumber(out, replay.digests.size(), 4);
    out.insert(out.end(), replay.input.begin(), replay.input.end());
    for (uint32_t d : replay.digests) {
        putNumber(out, d, 4);
    }
    return out;
}

// Expects the Replay that the same read filled, as two of the texts quote its format number.
void replayErrorText(const ReplayReadResult& result, const Replay& replay, char* out, size_t size)
{
    switch (result.error) {
    case ReplayError::None:
        std::snprintf(out, size, "a replay of format %u", replay.header.format);
        return;
    case ReplayError::NotAReplay:
        std::snprintf(out, size, "not a SHOALWARD replay");
        return;
    case ReplayError::NewerFormat:
        std::snprintf(out, size, "replay format %u is newer than this game reads (%u)", replay.header.format,
                      replayFormat);
        return;
    case ReplayError::Cut:
        std::snprintf(out, size, "the replay is cut short");
        return;
    case ReplayError::TrailingBytes:
        std::snprintf(out, size, "the replay has bytes after its end");
        return;
    case ReplayError::BadField:
        std::snprintf(out, size, "damaged replay header (at byte %u)", result.where);
        return;
    case ReplayError::BadInput:
        // This index counts from the start of the input, so the byte's place in the file is 78
        // more; the header error above gives a file offset.
        std::snprintf(out, size, "damaged replay input (at input byte %u)", result.where);
        return;
    }
}
