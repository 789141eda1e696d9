// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Sound effects: one mixer channel per effect, one volume for all of them.
#pragma once

// The effects' indices (SoundBite, SoundOcean, ...) and names, made by the
// build from the sound list wav/racket.elf, the one place an effect is listed.
#include "sound/effectlist.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct Mix_Chunk;
struct SDL_RWops;

// The number of slots the sound list asked for; 0 until its count line is read.
extern int soundCount;
// soundCount slots, each a loaded effect or empty; slot i plays on channel i.
extern Mix_Chunk** sounds;
// The volume setting of every effect, 0..128.
extern int volume;

// Every effect is set to this volume when it loads, and the setting starts
// there too.
inline constexpr int loadVolume = 102;

// Opens audio; false (with the message printed) when it cannot be opened.
bool openAudio();
// A table of `count` empty slots, replacing (and releasing) the one before; no
// table for a count below 1.
void makeSoundTable(int32_t count);
// Loads the effect read from `stream` (closed by the load) into slot `slot`;
// false, with "error load <path>: <reason>" printed, when it does not load. A
// null stream fails with the mixer's own reason.
bool loadEffect(SDL_RWops* stream, const char* path, int slot);
// Prints the line of an effect that does not load, with `reason`.
void reportEffectFailure(const char* path, const char* reason);
// One reserved channel per slot, and every effect at loadVolume; false when
// the mixer could not make as many channels as there are slots.
bool reserveEffectChannels();
// Where playSound, playSoundLooped, stopSound and changeVolume go: the mixer
// (the game), a record that tests read to see which effects a screen plays and
// in what order, or nowhere (tools that play rounds in silence). Recording and
// silence touch neither the mixer nor the volume setting, so they need no
// audio device and no effect files.
enum class SoundOutput : uint8_t { Mixer, Record, Silent };
extern SoundOutput soundOutput;

// One recorded call.
struct SoundCall {
    std::string_view what; // "play", "loop", "stop" or "volume"
    int first;             // the sound, or the volume change
    int second;            // play's loops; 0 otherwise

    bool operator==(const SoundCall&) const = default;
};
// The calls made while soundOutput is Record, oldest first.
extern std::vector<SoundCall> soundCalls;

// Restarts effect `index` on its own channel; loops -1 plays until stopped.
void playSound(int16_t index, int16_t loops);
void playSoundLooped(int16_t index);
void stopSound(int16_t index);
// Moves the volume setting by delta, clamped to 0..128, and applies it.
void changeVolume(int delta);
// How far one press of volume up (or down) moves the setting from `from`: to
// the next step of a ladder about 2 dB apart, 0 at either end.
int volumeStepFrom(int from, bool up);
// Sets every loaded effect to `value` without touching the volume setting.
void setChunkVolumes(int value);
// Releases the effects and closes audio.
void freeSounds();

// Closes audio when it is open.
void closeAudioIfOpen();
