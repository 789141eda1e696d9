// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A check is silent: the rules and the pumps play effects as they go, and no
// rule reads back what an effect did, so here they play nowhere. The volume
// buttons in a replay's log move nothing either: the check keeps the volume
// it starts with, which keeps the settings unwritten.
#include "data/soundlist.h"
#include "sound/sound.h"
#include "standin.h"

int volume = loadVolume;
// Whatever a watcher sets it to, nothing here plays.
SoundOutput soundOutput = SoundOutput::Silent;

void playSound(int16_t, int16_t) {}
void playSoundLooped(int16_t) {}
void stopSound(int16_t) {}
void changeVolume(int) {}
int volumeStepFrom(int, bool)
{
    return 0;
}

void loadSounds()
{
    notInCheck("the effects");
}
void freeSounds()
{
    notInCheck("the effects");
}
