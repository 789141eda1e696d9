// The effect list wav/racket.elf and the start of audio.
#pragma once

// Opens audio (before SDL_Init), reads wav/racket.elf and loads its effects.
void loadSounds();

// Fills the sound table from the text of a sound list; a name that does not
// load is reported and its slot goes to the next name.
void readSoundList(const char* text);
