// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A replay file: who played which round of which game on which world, the
// console buttons of every frame from the session's first running frame to the
// end of that round, and a digest of the game every 64 frames. The file is
// outside input (a player may be sent one): every field is checked and every
// length bounded before anything is taken from it.
//
// Layout, numbers little-endian:
//   8   magic "SHOALRPL"
//   2   format version
//   16  the game's version, zero-padded text
//   8   digest of the world files and the sound list
//   4   seed
//   8   date, seconds since 1970
//   10  the table entry's name, zero-padded
//   2+2+2+2  score, kills, saves, the round's frames (as the table keeps them)
//   4   running frames from the session's start to the round's end
//   1   the view and shoulder flags when the first frame ran
//   1   the slowest game speed the round was played at, in percent; 0 for
//       full speed (the byte was zero before slower speeds existed)
//   4   bytes of input, 4 digests
//   ... the input, then the digests (4 bytes each)
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr char replayMagic[8] = {'S', 'H', 'O', 'A', 'L', 'R', 'P', 'L'};
inline constexpr uint16_t replayFormat = 1;
inline constexpr size_t replayHeaderBytes = 78;
// A digest of the game is taken after every 64th running frame.
inline constexpr uint32_t replayDigestPeriod = 64;
// Bounds a file may not pass: about 30 hours of play, and room for far more
// presses than a hand makes in that time.
inline constexpr uint32_t replayMaxFrames = 4000000;
inline constexpr uint32_t replayMaxInputBytes = 4u << 20;
inline constexpr size_t replayMaxFileBytes =
    replayHeaderBytes + replayMaxInputBytes + 4 * (replayMaxFrames / replayDigestPeriod);

// The opening flags: the view and the shoulders as the session's first frame found them.
inline constexpr uint8_t openingMapView = 1;
inline constexpr uint8_t openingLeftHeld = 2;
inline constexpr uint8_t openingRightHeld = 4;

// The speed byte's range: 0 (full speed), else a percentage below 100.
inline constexpr uint8_t fullSpeedMark = 0;
inline constexpr uint8_t slowestSpeedMark = 10;

struct ReplayHeader {
    uint16_t format = replayFormat;
    char gameVersion[17] = {}; // text, zero-ended
    uint64_t worldDigest = 0;
    uint32_t seed = 0;
    int64_t date = 0;
    char name[11] = {}; // zero-ended
    int16_t score = 0;
    int16_t killed = 0;
    int16_t saved = 0;
    int16_t frames = 0;
    uint32_t runningFrames = 0;
    uint8_t opening = 0;
    uint8_t speed = fullSpeedMark; // the round's slowest speed, 0 at full speed
};

struct Replay {
    ReplayHeader header;
    std::vector<uint8_t> input;
    std::vector<uint32_t> digests;
};

// What reading a file came to; the text of each is replayErrorText's.
enum class ReplayError : uint8_t {
    None,
    NotAReplay,    // another kind of file
    NewerFormat,   // a format this game does not read
    Cut,           // shorter than its own lengths say
    TrailingBytes, // longer than they say
    BadField,      // a header field out of its range
    BadInput,      // a byte of the input that stands for nothing
};

struct ReplayReadResult {
    ReplayError error = ReplayError::None;
    uint32_t where = 0; // the field's offset, or the input byte's index
};

ReplayReadResult readReplay(const uint8_t* bytes, size_t size, Replay& out);
std::vector<uint8_t> writeReplay(const Replay& replay);
// One line (without the file's name or a newline) for what a read came to.
void replayErrorText(const ReplayReadResult& result, const Replay& replay, char* out, size_t size);

// The input, one byte an item:
//   0x00-0x1f  a button pressed        0x20-0x3f  a button released
//   0x40-0x47  the held stick direction pressed again by the keys or pad layer
//   0x60       the quit event
//   0x64-0x67  the name editor ran here; the two low bits are L and R held after it
//   0x80-0xff  1 to 128 polls in a row that found nothing
inline constexpr uint8_t inputPress = 0x00;
inline constexpr uint8_t inputRelease = 0x20;
inline constexpr uint8_t inputHeldPress = 0x40;
inline constexpr uint8_t inputQuit = 0x60;
inline constexpr uint8_t inputEditorRan = 0x64;
inline constexpr uint8_t inputEmptyPolls = 0x80;
inline constexpr int inputLastButton = 18;
inline constexpr int inputMaxEmptyRun = 128;

// True when `code` is one of the items above.
bool validInputCode(uint8_t code);
