#include "shell/input.h"

// The pumps arrive with the controls work; until then nothing waits.
int16_t pollGameInput() { return 0; }
int16_t waitForButton() { return 0; }
void showHelpScreens() {}
