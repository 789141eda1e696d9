// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "sound/sound.h"

#include "platform/web.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>

int soundCount = 0;
Mix_Chunk** sounds = nullptr;
// Departure: volume-starts-at-the-effects. The setting starts where the
// effects are loaded, so the first press of volume down is softer and the
// first press of volume up louder.
int volume = loadVolume;
SoundOutput soundOutput = SoundOutput::Mixer;
std::vector<SoundCall> soundCalls;

namespace {

// A call that does not go to the mixer: recorded, or dropped. Out of line, so
// that the game's calls pay only for the test of soundOutput.
[[gnu::noinline]] void bypassMixer(std::string_view what, int first, int second)
{
    if (soundOutput == SoundOutput::Record) {
        soundCalls.push_back({what, first, second});
    }
}

constexpr int audioRate = 22050;
constexpr int audioChannels = 2;
constexpr int audioBufferFrames = 128;
constexpr int maxVolume = 128;

bool isSlot(int index)
{
    return index >= 0 && index < soundCount;
}

void releaseTable()
{
    for (int i = 0; i < soundCount; ++i) {
        if (sounds[i] != nullptr) {
            Mix_FreeChunk(sounds[i]);
        }
    }
    std::free(sounds);
    sounds = nullptr;
    soundCount = 0;
}

} // namespace

void makeSoundTable(int32_t count)
{
    // Departure: second-sound-count. A second count line replaces the table; the effects already loaded go
    // with it rather than staying allocated where nothing can reach them.
    releaseTable();
    if (count <= 0) {
        return;
    }
    sounds = static_cast<Mix_Chunk**>(std::calloc(static_cast<size_t>(count), sizeof(Mix_Chunk*)));
    // A table that cannot be had leaves the game silent, not writing through nothing.
    soundCount = sounds != nullptr ? static_cast<int>(count) : 0;
}

bool loadEffect(SDL_RWops* stream, const char* path, int slot)
{
    // The page makes its effects itself: no file comes with it.
    sounds[slot] = stream == nullptr ? webMadeEffect(path) : nullptr;
    if (sounds[slot] == nullptr) {
        sounds[slot] = Mix_LoadWAV_RW(stream, 1);
    }
    if (sounds[slot] == nullptr) {
        reportEffectFailure(path, Mix_GetError());
        return false;
    }
    return true;
}

void reportEffectFailure(const char* path, const char* reason)
{
    std::fprintf(stderr, "error load %s: %s\n", path, reason);
}

bool openAudio()
{
    if (Mix_OpenAudio(audioRate, AUDIO_S16LSB, audioChannels, audioBufferFrames) != 0) {
        std::fprintf(stderr, "error initialize audio: %s\n", Mix_GetError());
        return false;
    }
    return true;
}

bool reserveEffectChannels()
{
    // One channel per effect, all reserved, so the mixer never lends an
    // effect's channel to anything else.
    if (Mix_AllocateChannels(soundCount) != soundCount) {
        return false;
    }
    Mix_ReserveChannels(soundCount);
    setChunkVolumes(loadVolume);
    return true;
}

void playSound(int16_t index, int16_t loops)
{
    if (soundOutput != SoundOutput::Mixer) {
        bypassMixer("play", index, loops);
        return;
    }
    if (!isSlot(index)) {
        // Departure: sound-index-outside-table. No slot, no channel of its own: the mixer would take -1 as "any free
        // channel" and a larger index as past its table.
        Mix_SetError("no sound %d", static_cast<int>(index));
        std::fprintf(stderr, "Mix_PlayChannel: %s\n", Mix_GetError());
        return;
    }
    if (Mix_Playing(index) != 0) {
        Mix_HaltChannel(index);
    }
    if (Mix_PlayChannelTimed(index, sounds[index], loops, -1) == -1) {
        std::fprintf(stderr, "Mix_PlayChannel: %s\n", Mix_GetError());
    }
}

void playSoundLooped(int16_t index)
{
    if (soundOutput != SoundOutput::Mixer) {
        bypassMixer("loop", index, 0);
        return;
    }
    playSound(index, -1);
}

void stopSound(int16_t index)
{
    if (soundOutput != SoundOutput::Mixer) {
        bypassMixer("stop", index, 0);
        return;
    }
    // Departure: sound-index-outside-table. Halting -1 would silence every channel; an index with no slot stops nothing.
    if (isSlot(index) && Mix_Playing(index) != 0) {
        Mix_HaltChannel(index);
    }
}

void changeVolume(int delta)
{
    if (soundOutput != SoundOutput::Mixer) {
        bypassMixer("volume", delta, 0);
        return;
    }
    const long long next = static_cast<long long>(volume) + delta;
    volume = static_cast<int>(next > maxVolume ? maxVolume : next < 0 ? 0 : next);
    setChunkVolumes(volume);
}

// Departure: volume-ladder. A fixed step of 2 of 128 is a sixth of a decibel
// near the top, which no ear tells apart; the volume buttons climb a ladder of
// steps about 2 dB apart instead (each 0.8 of the one above), down to silence.
int volumeStepFrom(int from, bool up)
{
    static constexpr int ladder[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 13, 16, 20, 25, 32, 40, 51, 64, 81, 102, maxVolume};
    if (up) {
        for (int rung : ladder) {
            if (rung > from) {
                return rung - from;
            }
        }
        return 0;
    }
    for (int i = static_cast<int>(std::size(ladder)) - 1; i >= 0; --i) {
        if (ladder[i] < from) {
            return ladder[i] - from;
        }
    }
    return 0;
}

void setChunkVolumes(int value)
{
    for (int i = 0; i < soundCount; ++i) {
        if (sounds[i] != nullptr) {
            Mix_VolumeChunk(sounds[i], value);
        }
    }
}

void freeSounds()
{
    releaseTable();
    Mix_CloseAudio();
}

void closeAudioIfOpen()
{
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        Mix_CloseAudio();
    }
}
