// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// libFuzzer entry over one format of the game's data files: one of the five
// world files, the sound list's scanning, the sound list's check and tables
// with its counts, the high-score file's reading, the browser's BMP reader,
// a replay file, the settings file or the table's speed marks. The format follows the
// fuzzer's own flags:  fuzz_world_files CORPUS ... -ignore_remaining_args=1 -format=ocean
//
// Beyond what the sanitizers catch, it traps when a text the parser accepts
// leaves tables the game could not use safely, and it reads every record and
// frame it was given so that a table shorter than its count shows at once.
#include "data/scanner.h"
#include "data/soundlist.h"
#include "data/textfile.h"
#include "data/worldparse.h"
#include "input/settings.h"
#include "platform/bmpreader.h"
#include "replay/format.h"
#include "scores/scores.h"
#include "scores/speedmarks.h"
#include "sound/sound.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The islands are checked against a sprite table of this size, as the real one.
constexpr int16_t fuzzSpriteCount = 23;

void require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void releaseTables(GameState& world)
{
    std::free(world.currents);
    if (world.sprites != nullptr) {
        for (int i = 0; i < world.spriteCount; ++i) {
            std::free(world.sprites[i].frames);
        }
    }
    std::free(world.sprites);
    std::free(world.fish);
    std::free(world.predators);
    std::free(world.islands);
}

// Keeps the reads below from being optimised away.
volatile unsigned readSink;

// Reads every field of every record, the way the game's loops walk them.
template <typename Record>
void touchAll(const Record* table, int count)
{
    require(count >= 0);
    require(count == 0 || table != nullptr);
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) {
        unsigned char bytes[sizeof(Record)];
        std::memcpy(bytes, &table[i], sizeof(Record));
        for (unsigned char b : bytes) {
            sum += b;
        }
    }
    readSink = readSink + sum;
}

enum class Format {
    Ocean,
    Sprite,
    Fish,
    Predator,
    Islands,
    Sound,
    SoundList,
    TopTen,
    Picture,
    Replay,
    Settings,
    Speeds
};

Format format = Format::Ocean;

struct FormatName {
    const char* name;
    Format format;
};
constexpr FormatName formatNames[] = {
    {"ocean", Format::Ocean},         {"sprite", Format::Sprite},     {"fish", Format::Fish},
    {"predator", Format::Predator},   {"islands", Format::Islands},   {"sound", Format::Sound},
    {"soundlist", Format::SoundList}, {"topten", Format::TopTen},     {"bmp", Format::Picture},
    {"replay", Format::Replay},       {"settings", Format::Settings}, {"speeds", Format::Speeds},
};

bool chooseFormat(const char* name)
{
    for (const FormatName& f : formatNames) {
        if (std::strcmp(f.name, name) == 0) {
            format = f.format;
            return true;
        }
    }
    return false;
}

void checkAccepted(const GameState& world)
{
    switch (format) {
    case Format::Ocean:
        require(world.currentCount >= 1);
        require(world.recountPeriod >= 1);
        touchAll(world.currents, world.currentCount);
        break;
    case Format::Sprite:
        require(world.spriteCount >= roleSpriteCount);
        touchAll(world.sprites, world.spriteCount);
        for (int i = 0; i < world.spriteCount; ++i) {
            require(world.sprites[i].frameTotal >= 1);
            touchAll(world.sprites[i].frames, world.sprites[i].frameTotal);
        }
        break;
    case Format::Fish:
        require(world.fishCount >= 1);
        require(world.fish[0].state == 1);
        touchAll(world.fish, world.fishCount);
        break;
    case Format::Predator:
        touchAll(world.predators, world.predatorCount);
        for (int i = 0; i < world.predatorCount; ++i) {
            require(world.predators[i].heading != 5); // a placed predator never stands still
        }
        break;
    case Format::Islands:
        touchAll(world.islands, world.islandCount);
        for (int i = 0; i < world.islandCount; ++i) {
            require(world.islands[i].sprite >= 0 && world.islands[i].sprite < fuzzSpriteCount);
        }
        break;
    case Format::Sound:
    case Format::SoundList:
    case Format::TopTen:
    case Format::Picture:
    case Format::Replay:
    case Format::Settings:
    case Format::Speeds:
        break;
    }
}

WorldFileResult parseWorldText(const char* text, GameState& world)
{
    switch (format) {
    case Format::Ocean:
        return parseOcean(text, world);
    case Format::Sprite:
        return parseSprites(text, world);
    case Format::Fish:
        return parseFish(text, world);
    case Format::Predator:
        return parsePredators(text, world);
    case Format::Islands:
        world.spriteCount = fuzzSpriteCount; // a count only: the islands read no sprite
        return parseIslands(text, world);
    case Format::Sound:
    case Format::SoundList:
    case Format::TopTen:
    case Format::Picture:
    case Format::Replay:
    case Format::Settings:
    case Format::Speeds:
        break;
    }
    return {WorldFileError::None, 0, 0};
}

void fuzzWorldFile(const char* text)
{
    GameState world{};
    world.worldWidth = 1280;
    world.worldHeight = 960;
    const WorldFileResult result = parseWorldText(text, world);
    if (result.error == WorldFileError::None) {
        checkAccepted(world);
    } else {
        require(result.line >= 0);
        require(std::strcmp(worldFileErrorText(result.error), "unknown error") != 0);
    }
    if (format == Format::Islands) {
        world.spriteCount = 0; // no sprite table was made
    }
    releaseTables(world);
}

// The sound list: every token with the sound tags, its whole value, and the
// count read as numbers.
void fuzzSoundList(const char* text)
{
    Token token{};
    size_t position = 0;
    size_t next = 0;
    while (scanTaggedLine(text, position, soundTags, token, next)) {
        require(next > position);
        require(token.length >= 2 && token.length <= maxTokenLength);
        require(std::strlen(token.text) == static_cast<size_t>(token.length));
        require(token.text[1] == ':' && std::strchr(soundTags, token.text[0]) != nullptr);
        require(std::strpbrk(token.text, " \t\r\n\\") == nullptr);
        require(tokenValue(token.text) == token.text + 2);
        int16_t values[4] = {};
        readValues(token.text, values, 4);
        position = next;
    }
}

// The count half of the sound list's loading: the check the loader makes
// first, then each count's table as the loader would make it (the effects
// themselves are files, which a fuzzer does not make). The check must refuse
// exactly the lists with a count above the bound, at that count's line.
void fuzzSoundListCounts(const char* text)
{
    const SoundListResult checked = checkSoundList(text);
    Token token{};
    size_t position = 0;
    size_t next = 0;
    int line = 1;
    int firstTooLarge = 0;
    while (scanTaggedLine(text, position, soundTags, token, next)) {
        line += static_cast<int>(std::count(text + position, text + next, '\n'));
        position = next;
        if (token.text[0] == '#' && readNumber(tokenValue(token.text)) > maxSoundCount && firstTooLarge == 0) {
            firstTooLarge = line;
        }
    }
    if (firstTooLarge != 0) {
        require(checked.error == SoundListError::CountTooLarge && checked.line == firstTooLarge);
        return;
    }
    require(checked.error == SoundListError::None);
    position = 0;
    while (scanTaggedLine(text, position, soundTags, token, next)) {
        position = next;
        if (token.text[0] != '#') {
            continue;
        }
        makeSoundTable(readNumber(tokenValue(token.text)));
        require(soundCount >= 0 && soundCount <= maxSoundCount);
        for (int i = 0; i < soundCount; ++i) {
            require(sounds[i] == nullptr);
        }
    }
    makeSoundTable(0);
    require(soundCount == 0 && sounds == nullptr);
}

// The high-score file's reading: any bytes, up to the table's 160, as one
// read of the file gives them; then every row as the table shows it.
void fuzzTopTen(const uint8_t* data, size_t size)
{
    std::memset(highScores, 0, sizeof highScores);
    unsigned char image[sizeof highScores] = {};
    const size_t got = std::min(size, sizeof image);
    std::memcpy(image, data, got);
    takeHighScoreImage(image, static_cast<ssize_t>(got));
    if (got < sizeof image) {
        require(std::strcmp(highScores[0].name, "KORAL") == 0 && highScores[0].score == 74);
        for (int i = 1; i < highScoreCount; ++i) {
            require(highScores[i].score == 0 && highScores[i].name[0] == '\0');
        }
    } else {
        require(std::memcmp(highScores, data, sizeof highScores) == 0);
    }
    for (const ScoreEntry& entry : highScores) {
        char row[48];
        formatScoreRow(entry, row, sizeof row);
        // At most nine name characters, a blank and three numbers of at most six.
        require(std::strlen(row) <= 9 + 3 * 7);
    }
}

// The browser's picture reader: whatever the header claims, it reads only the
// bytes it was given (the sanitizers see any other read), and a surface it
// gives is the size the header says, within its bound.
void fuzzPicture(const uint8_t* data, size_t size)
{
    SDL_Surface* picture = decodeBmp(data, static_cast<int>(std::min<size_t>(size, INT_MAX)));
    if (picture == nullptr) {
        return;
    }
    require(picture->w > 0 && picture->h > 0 && picture->w <= maxPictureSide && picture->h <= maxPictureSide);
    require(picture->format->BitsPerPixel == 32);
    unsigned sum = 0;
    const auto* pixels = static_cast<const Uint32*>(picture->pixels);
    for (int i = 0; i < picture->h * picture->pitch / 4; ++i) {
        sum += pixels[i];
    }
    readSink = readSink + sum;
    SDL_FreeSurface(picture);
}

// The settings file: whatever it holds, the settings read are ones the game
// can play with (every value in range, a way to move, choose and leave), the
// damage is told in a few lines, and what the game writes of them reads back
// the same, without a word.
void fuzzSettings(const char* text)
{
    std::vector<std::string> complaints;
    const Settings got = readSettings(text, complaints);
    require(complaints.size() <= DamageReport::shownLines + 1);
    require(got.volume >= 0 && got.volume <= 128);
    require(got.speedPercent == 100 || got.speedPercent == 85 || got.speedPercent == 70);
    require(got.hud == HudStyle::Classic || got.hud == HudStyle::Score);
    require(got.touchButtons == TouchButtons::Small || got.touchButtons == TouchButtons::Medium ||
            got.touchButtons == TouchButtons::Large);
    for (const ButtonBinding& b : got.bindings) {
        for (const int16_t key : b.keys) {
            require(key == SDLK_UNKNOWN || keyName(key) != nullptr);
        }
        require(b.padButton >= noPadButton && b.padButton <= 14);
    }
    require(bindingsUsable(got));
    std::vector<std::string> again;
    require(readSettings(writeSettingsText(got).c_str(), again) == got);
    require(again.empty());
}

// The speed marks: every mark read is one the game could have written, the
// damage is told in a few lines, and the marks written read back the same.
void fuzzSpeedMarks(const char* text)
{
    std::vector<std::string> complaints;
    const std::vector<SpeedMark> marks = readSpeedMarks(text, complaints);
    require(complaints.size() <= DamageReport::shownLines + 1);
    for (const SpeedMark& mark : marks) {
        require(mark.percent >= 10 && mark.percent < 100);
        require(!mark.entry.empty() && mark.entry.find_first_of("/.\\ \n") == std::string::npos);
    }
    std::vector<std::string> again;
    const std::vector<SpeedMark> reread = readSpeedMarks(writeSpeedMarksText(marks).c_str(), again);
    require(again.empty() && reread.size() == marks.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        require(reread[i].entry == marks[i].entry && reread[i].percent == marks[i].percent);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* name = nullptr;
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-format=", 8) == 0) {
            name = (*argv)[i] + 8;
        }
    }
    if (name == nullptr || !chooseFormat(name)) {
        std::fprintf(stderr, "give the format last: -ignore_remaining_args=1 -format=");
        for (const FormatName& f : formatNames) {
            std::fprintf(stderr, "%s%s", f.name, &f == std::end(formatNames) - 1 ? "\n" : "|");
        }
        std::exit(2);
    }
    return 0;
}

// A replay file: whatever it holds, a read either refuses it or gives a
// replay whose lengths agree with its header and whose every input byte is an
// item the feed knows; and writing that replay gives back the very bytes read.
void fuzzReplay(const uint8_t* data, size_t size)
{
    Replay replay;
    const ReplayReadResult result = readReplay(data, size, replay);
    char text[200];
    replayErrorText(result, replay, text, sizeof text);
    require(std::strlen(text) > 0);
    if (result.error != ReplayError::None) {
        return;
    }
    require(replay.header.runningFrames > 0 && replay.header.runningFrames <= replayMaxFrames);
    require(replay.digests.size() == replay.header.runningFrames / replayDigestPeriod);
    require(replay.input.size() <= replayMaxInputBytes);
    for (uint8_t code : replay.input) {
        require(validInputCode(code));
    }
    const std::vector<uint8_t> again = writeReplay(replay);
    require(again.size() == size && std::equal(again.begin(), again.end(), data));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (format == Format::Replay) {
        fuzzReplay(data, size);
        return 0;
    }
    if (format == Format::TopTen) {
        fuzzTopTen(data, size);
        return 0;
    }
    if (format == Format::Picture) {
        fuzzPicture(data, size);
        return 0;
    }
    // The game reads a file into a NUL-ended buffer, so a NUL inside ends the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (format == Format::Settings) {
        fuzzSettings(text.c_str());
    } else if (format == Format::Speeds) {
        fuzzSpeedMarks(text.c_str());
    } else if (format == Format::Sound) {
        fuzzSoundList(text.c_str());
    } else if (format == Format::SoundList) {
        fuzzSoundListCounts(text.c_str());
    } else {
        fuzzWorldFile(text.c_str());
    }
    return 0;
}
