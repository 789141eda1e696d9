// The console's buttons, the two input pumps and the help sequence.
#pragma once

#include <cstdint>

// Button numbers as the console reports them in SDL joystick button events.
enum Button : uint8_t {
    ButtonUp = 0,
    ButtonUpLeft = 1,
    ButtonLeft = 2,
    ButtonDownLeft = 3,
    ButtonDown = 4,
    ButtonDownRight = 5,
    ButtonRight = 6,
    ButtonUpRight = 7,
    ButtonStart = 8,
    ButtonSelect = 9,
    ButtonL = 10,
    ButtonR = 11,
    ButtonA = 12,
    ButtonB = 13,
    ButtonX = 14,
    ButtonY = 15,
    ButtonVolumeUp = 16,
    ButtonVolumeDown = 17,
    ButtonClick = 18,
};

// Once per frame during play: handles every pending event. 1 = quit, 0 = otherwise.
int16_t pollGameInput();

// Between screens: waits for a continue button. 1 = quit, 0 = continue.
int16_t waitForButton();

// The two help pages and the high-score table, each followed by a wait.
void showHelpScreens();
