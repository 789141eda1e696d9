#include "sound/sound.h"

// The mixer and the effects arrive with the sound work; until then the game is silent.
void loadSounds() {}
void playSound(int16_t, int16_t) {}
void playSoundLooped(int16_t index) { playSound(index, -1); }
void stopSound(int16_t) {}
void changeVolume(int) {}
void setChunkVolumes(int) {}
void freeSounds() {}
