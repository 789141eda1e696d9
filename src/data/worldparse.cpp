// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "data/worldparse.h"

#include "data/scanner.h"

#include <cstdlib>
#include <cstring>

namespace {

// No world entry takes more values than a sprite's eight.
constexpr int maxEntryValues = 8;

constexpr WorldFileResult ok{WorldFileError::None, 0, 0};

// Walks a text entry by entry, keeping the line number for messages.
struct EntryReader {
    const char* text;
    size_t position;
    int line;
    Token token;
    int16_t values[maxEntryValues]; // values the entry does not give read as 0
};

EntryReader startReading(const char* text)
{
    EntryReader reader{};
    reader.text = text;
    reader.line = 1;
    return reader;
}

// Moves to `next` (the end of the line of the entry just found), counting the
// line feeds passed on the way.
void advanceTo(EntryReader& reader, size_t next)
{
    for (size_t i = reader.position; i < next; ++i) {
        if (reader.text[i] == '\n') {
            ++reader.line;
        }
    }
    reader.position = next;
}

// The next entry whose tag is in `handled`, with its values read; '\0' at the
// end of the text. Entries with other tags are passed over.
char nextEntry(EntryReader& reader, const char* handled)
{
    size_t next = 0;
    while (scanTaggedLine(reader.text, reader.position, worldTags, reader.token, next)) {
        advanceTo(reader, next);
        const char tag = reader.token.text[0];
        if (std::strchr(handled, tag) == nullptr) {
            continue;
        }
        std::memset(reader.values, 0, sizeof reader.values);
        readValues(reader.token.text, reader.values, maxEntryValues);
        return tag;
    }
    return '\0';
}

// Departure: world-file-faults. A fault in a world file stops the reading
// with its line instead of reading or writing outside the tables.
WorldFileResult fault(const EntryReader& reader, WorldFileError error)
{
    return {error, reader.line, 0};
}

// One count entry, before every other entry, then at most that many entries.
struct TableFill {
    bool counted;
    int count;
    int filled;
};

// Checks the count entry and allocates its zero-filled table. The count is
// stored only once the table exists, so a failed allocation leaves the table
// absent with a count of 0.
template <typename Record>
WorldFileResult takeCount(const EntryReader& reader, TableFill& fill, Record*& table, int16_t& count)
{
    if (fill.counted) {
        return fault(reader, WorldFileError::SecondCount);
    }
    const int16_t n = reader.values[0];
    if (n < 0) {
        return fault(reader, WorldFileError::NegativeCount);
    }
    fill.counted = true;
    table = static_cast<Record*>(std::calloc(static_cast<size_t>(n), sizeof(Record)));
    if (table == nullptr && n > 0) {
        return fault(reader, WorldFileError::CannotAllocate);
    }
    fill.count = n;
    count = n;
    return ok;
}

// The index of the record the entry fills.
WorldFileResult takeSlot(const EntryReader& reader, TableFill& fill, int& index)
{
    if (!fill.counted) {
        return fault(reader, WorldFileError::EntryBeforeCount);
    }
    if (fill.filled >= fill.count) {
        return fault(reader, WorldFileError::TooManyEntries);
    }
    index = fill.filled++;
    return ok;
}

// --- bmp/ocean.elf ---

WorldFileResult oceanCount(const EntryReader& reader, TableFill& fill, GameState& world)
{
    const int16_t* v = reader.values;
    if (!fill.counted && v[3] < 1) {
        return fault(reader, WorldFileError::RecountPeriodBelowOne);
    }
    const WorldFileResult result = takeCount(reader, fill, world.currents, world.currentCount);
    if (result.error == WorldFileError::None) {
        world.worldWidth = v[1];
        world.worldHeight = v[2];
        world.recountPeriod = v[3];
        world.scrollStep = v[4];
    }
    return result;
}

WorldFileResult currentEntry(const EntryReader& reader, TableFill& fill, GameState& world)
{
    int index = 0;
    const WorldFileResult result = takeSlot(reader, fill, index);
    if (result.error == WorldFileError::None) {
        const int16_t* v = reader.values;
        Current& current = world.currents[index];
        current.left = v[0];
        current.top = v[1];
        current.right = static_cast<uint16_t>(v[2]);
        current.bottom = static_cast<uint16_t>(v[3]);
        current.direction = v[4];
        current.spare1 = v[5];
        current.strength = v[6];
    }
    return result;
}

// --- bmp/sprite.elf ---

// The sprite that "q" entries add frames to, and how many they have added.
struct FrameFill {
    int sprite; // -1 before the first "s" entry
    int frame;
};

WorldFileResult spriteEntry(const EntryReader& reader, TableFill& fill, FrameFill& frames, GameState& world)
{
    int index = 0;
    const WorldFileResult result = takeSlot(reader, fill, index);
    if (result.error != WorldFileError::None) {
        return result;
    }
    const int16_t* v = reader.values;
    if (v[5] < 1) {
        return {WorldFileError::SpriteWithoutFrames, reader.line, index};
    }
    Sprite& sprite = world.sprites[index];
    sprite.hitBox = {static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2]),
                     static_cast<uint16_t>(v[3])};
    sprite.spare1 = v[4];
    sprite.frames = static_cast<SDL_Rect*>(std::calloc(static_cast<size_t>(v[5]), sizeof(SDL_Rect)));
    if (sprite.frames == nullptr) {
        return fault(reader, WorldFileError::CannotAllocate);
    }
    sprite.frameTotal = v[5];
    sprite.frameDelay = static_cast<uint16_t>(v[6]);
    sprite.spare2 = v[7];
    frames = {index, 0};
    return ok;
}

WorldFileResult frameEntry(const EntryReader& reader, FrameFill& frames, GameState& world)
{
    if (frames.sprite < 0) {
        return fault(reader, WorldFileError::FrameBeforeSprite);
    }
    Sprite& sprite = world.sprites[frames.sprite];
    if (frames.frame >= sprite.frameTotal) {
        return fault(reader, WorldFileError::TooManyFrames);
    }
    const int16_t* v = reader.values;
    SDL_Rect& rect = sprite.frames[frames.frame++];
    rect.x = v[0];
    rect.y = v[1];
    rect.w = static_cast<Uint16>(v[2]);
    rect.h = static_cast<Uint16>(v[3]);
    return ok;
}

// A sprite table the drawing can use: every role sprite present and every
// sprite, filled by an entry or not, with at least one frame.
WorldFileResult checkSprites(const GameState& world)
{
    if (world.spriteCount < roleSpriteCount) {
        return {WorldFileError::TooFewSprites, 0, 0};
    }
    for (int i = 0; i < world.spriteCount; ++i) {
        if (world.sprites[i].frameTotal < 1) {
            return {WorldFileError::SpriteWithoutFrames, 0, i};
        }
    }
    return ok;
}

// --- bmp/fish.elf and bmp/predator.elf ---

WorldFileResult fishEntry(const EntryReader& reader, TableFill& fill, GameState& world)
{
    int index = 0;
    const WorldFileResult result = takeSlot(reader, fill, index);
    if (result.error == WorldFileError::None) {
        Creature& fish = world.fish[index];
        fish.spare1 = reader.values[0];
        fish.spare2 = reader.values[1];
        fish.spare3 = reader.values[2];
        placeFish(fish, index, world.worldWidth, world.worldHeight);
    }
    return result;
}

// A loaded predator never starts without a heading, and starts with a random
// steering timer so the pack does not decide in step.
void placePredator(Creature& predator, const GameState& world)
{
    placeCreature(predator, static_cast<int16_t>(randomUpTo(3) + 5), world.worldWidth, world.worldHeight);
    if (predator.heading == None) {
        predator.heading = Right;
    }
    predator.state = static_cast<int16_t>(randomUpTo(24));
}

WorldFileResult predatorEntry(const EntryReader& reader, TableFill& fill, GameState& world)
{
    int index = 0;
    const WorldFileResult result = takeSlot(reader, fill, index);
    if (result.error == WorldFileError::None) {
        Creature& predator = world.predators[index];
        predator.spare1 = reader.values[0];
        predator.spare2 = reader.values[1];
        predator.spare3 = reader.values[2];
        // Not a bug: predator-speed-unused (docs/departures.md).
        // The fourth value, a speed, has no effect: the drawn speed replaces it.
        placePredator(predator, world);
    }
    return result;
}

// --- bmp/islands.elf ---

WorldFileResult islandEntry(const EntryReader& reader, TableFill& fill, GameState& world)
{
    int index = 0;
    const WorldFileResult result = takeSlot(reader, fill, index);
    if (result.error != WorldFileError::None) {
        return result;
    }
    const int16_t* v = reader.values;
    if (v[3] < 0 || v[3] >= world.spriteCount) {
        return fault(reader, WorldFileError::MissingIslandSprite);
    }
    Island& island = world.islands[index];
    island.x = v[0];
    island.y = v[1];
    island.spare1 = v[2];
    island.sprite = v[3];
    island.spare2 = v[4];
    island.spare3 = v[5];
    island.frame = 0;
    island.frameTick = 0;
    return ok;
}

// A token cut to fit would be read as different values, so an entry the
// loader reads must fit whole.
bool tooLong(const EntryReader& reader)
{
    return reader.token.truncated;
}

// A file of one table: its count entry takes the table, each entry with the
// file's own tag fills the next record; an entry too long to read whole, or
// the first fault of an entry, ends the reading.
template <typename Record, WorldFileResult (*fillEntry)(const EntryReader&, TableFill&, GameState&)>
WorldFileResult parseTable(const char* text, const char* tags, Record*& table, int16_t& count, GameState& world)
{
    EntryReader reader = startReading(text);
    TableFill fill{};
    for (char tag = nextEntry(reader, tags); tag != '\0'; tag = nextEntry(reader, tags)) {
        const WorldFileResult result = tooLong(reader) ? fault(reader, WorldFileError::TokenTooLong)
                                       : tag == '#'    ? takeCount(reader, fill, table, count)
                                                       : fillEntry(reader, fill, world);
        if (result.error != WorldFileError::None) {
            return result;
        }
    }
    return ok;
}

} // namespace

WorldFileResult parseOcean(const char* text, GameState& world)
{
    EntryReader reader = startReading(text);
    TableFill fill{};
    for (char tag = nextEntry(reader, "#c"); tag != '\0'; tag = nextEntry(reader, "#c")) {
        const WorldFileResult result = tooLong(reader) ? fault(reader, WorldFileError::TokenTooLong)
                                       : tag == '#'    ? oceanCount(reader, fill, world)
                                                       : currentEntry(reader, fill, world);
        if (result.error != WorldFileError::None) {
            return result;
        }
    }
    if (world.currentCount < 1) {
        return {WorldFileError::NoCurrent, 0, 0};
    }
    return ok;
}

WorldFileResult parseSprites(const char* text, GameState& world)
{
    EntryReader reader = startReading(text);
    TableFill fill{};
    FrameFill frames{-1, 0};
    for (char tag = nextEntry(reader, "#sq"); tag != '\0'; tag = nextEntry(reader, "#sq")) {
        const WorldFileResult result = tooLong(reader) ? fault(reader, WorldFileError::TokenTooLong)
                                       : tag == '#'    ? takeCount(reader, fill, world.sprites, world.spriteCount)
                                       : tag == 's'    ? spriteEntry(reader, fill, frames, world)
                                                       : frameEntry(reader, frames, world);
        if (result.error != WorldFileError::None) {
            return result;
        }
    }
    return checkSprites(world);
}

WorldFileResult parseFish(const char* text, GameState& world)
{
    const WorldFileResult result = parseTable<Creature, fishEntry>(text, "#f", world.fish, world.fishCount, world);
    if (result.error != WorldFileError::None) {
        return result;
    }
    if (world.fishCount < 1) {
        return {WorldFileError::NoPlayerFish, 0, 0};
    }
    world.fish[0].state = 1;
    return ok;
}

WorldFileResult parsePredators(const char* text, GameState& world)
{
    return parseTable<Creature, predatorEntry>(text, "#p", world.predators, world.predatorCount, world);
}

WorldFileResult parseIslands(const char* text, GameState& world)
{
    return parseTable<Island, islandEntry>(text, "#i", world.islands, world.islandCount, world);
}

const char* worldFileErrorText(WorldFileError error)
{
    struct Text {
        WorldFileError error;
        const char* text;
    };
    static constexpr Text texts[] = {
        {WorldFileError::None, "no error"},
        {WorldFileError::CannotAllocate, "cannot allocate a table"},
        {WorldFileError::TokenTooLong, "entry longer than 255 characters"},
        {WorldFileError::EntryBeforeCount, "entry before the count entry"},
        {WorldFileError::SecondCount, "second count entry"},
        {WorldFileError::NegativeCount, "negative count"},
        {WorldFileError::TooManyEntries, "more entries than the count"},
        {WorldFileError::FrameBeforeSprite, "frame entry before any sprite entry"},
        {WorldFileError::TooManyFrames, "more frame entries than the sprite's frame total"},
        {WorldFileError::SpriteWithoutFrames, "has a frame total below 1"},
        {WorldFileError::RecountPeriodBelowOne, "recount period below 1"},
        {WorldFileError::NoCurrent, "no current"},
        {WorldFileError::NoPlayerFish, "no player fish"},
        {WorldFileError::TooFewSprites, "fewer than 20 sprites"},
        {WorldFileError::MissingIslandSprite, "island names a sprite that does not exist"},
    };
    for (const Text& t : texts) {
        if (t.error == error) {
            return t.text;
        }
    }
    return "unknown error";
}
