#include "exit/streams.h"
#include "shell/game.h"

int main()
{
    // Before anything opens a file or a connection.
    openClosedStandardStreams();
    runGame();
}
