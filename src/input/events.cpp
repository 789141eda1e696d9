#include "input/events.h"

#include "exit/exit.h"
#include "input/keyboard.h"

int nextEvent(SDL_Event* event)
{
    for (;;) {
        serviceSignal();
        if (SDL_PollEvent(event) == 0) {
            return 0;
        }
        if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP) {
            return 1;
        }
        if (translateKeyEvent(event)) {
            return 1;
        }
        // A key that stands for no button: take the next event.
    }
}

void drainEvents()
{
    SDL_Event event;
    while (nextEvent(&event) != 0) {
    }
}

// Departure: idle-polls-sleep. An idle screen sleeps instead of spinning a core.
void restAfterEmptyPoll()
{
    SDL_Delay(idlePollMs);
}
