// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// Tells the desktop launcher whether audio can be opened here, the way the game
// opens it at start-up: status 0 when it can, 1 when it cannot. The game ends
// with status 1 when audio does not open; on a machine without a sound card or
// sound server the launcher uses this answer to start it silent instead.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

int main(int, char**)
{
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128) != 0) {
        std::fprintf(stderr, "soundcheck: %s\n", Mix_GetError());
        SDL_Quit();
        return 1;
    }
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
