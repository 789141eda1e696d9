// The one place every input pump takes its next event from.
#pragma once

#include <SDL.h>

// Like SDL_PollEvent. On a desktop, keys become the console's joystick button
// events. A termination signal that has arrived is acted on here first, so
// every wait and pump notices it.
int nextEvent(SDL_Event* event);

// Polls and drops every pending event, handling none of them.
void drainEvents();
