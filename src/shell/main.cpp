#include "shell/game.h"

int main()
{
    runGame();
}
