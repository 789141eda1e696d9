/*
 * Polls SDL events, servicing signals before each poll, even while draining.
 */
#include "shell/keyboard.h"

#include "shell/game.h"

int nextEvent(SDL_Event* event)
{
    serviceSignal();
    return SDL_PollEvent(event);
}

void drainEvents()
{
    SDL_Event event;
    while (nextEvent(&event) != 0) {
    }
}
