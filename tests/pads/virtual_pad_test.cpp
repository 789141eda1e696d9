// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A pad through the real sdl12-compat in game-controller mode: an SDL2 virtual
// joystick with a mapping of its own, read by the game's event source.
//
// sdl12-compat loads the system's SDL2 into this process; the test reaches the
// same library with dlopen to attach and move the virtual joystick, which SDL2
// then reports through its game-controller layer and sdl12-compat hands on as
// SDL 1.2 joystick events.
#include "input/buttons.h"
#include "input/events.h"
#include "input/pad.h"
#include "pads/pad_setup.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The few SDL2 calls the test makes, by SDL2's own signatures.
struct Sdl2Guid {
    Uint8 data[16];
};
constexpr Uint32 sdl2InitJoystick = 0x200;
constexpr Uint32 sdl2InitGameController = 0x2000;
constexpr int sdl2JoystickTypeUnknown = 0; // a controller only through the mapping below

struct Sdl2 {
    int (*initSubSystem)(Uint32);
    int (*attachVirtual)(int type, int axes, int buttons, int hats);
    void* (*openJoystick)(int index);
    Sdl2Guid (*deviceGuid)(int index);
    void (*guidString)(Sdl2Guid, char*, int);
    int (*addMapping)(const char*);
    int (*setAxis)(void*, int, Sint16);
    int (*setButton)(void*, int, Uint8);
    int (*setHat)(void*, int, Uint8);
};

template <typename F>
void bind(void* library, F& function, const char* name)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    ASSERT_NE(reinterpret_cast<void*>(function), nullptr) << name;
}

// A pad SDL2's database cannot know: face buttons in another order than the
// standard layout's, the d-pad as a hat, the triggers as half axes.
constexpr char padMapping[] = ",Test Pad,a:b2,b:b3,x:b0,y:b1,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
                              "leftshoulder:b9,rightshoulder:b10,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
                              "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:+a4,righttrigger:+a5,";

class VirtualPadTest : public ::testing::Test {
protected:
    static inline Sdl2 sdl2{};
    static inline void* pad = nullptr;

    static void SetUpTestSuite()
    {
        startPadTests();
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(library, nullptr) << "sdl12-compat has not loaded SDL2 into the process";
        bind(library, sdl2.initSubSystem, "SDL_InitSubSystem");
        bind(library, sdl2.attachVirtual, "SDL_JoystickAttachVirtual");
        bind(library, sdl2.openJoystick, "SDL_JoystickOpen");
        bind(library, sdl2.deviceGuid, "SDL_JoystickGetDeviceGUID");
        bind(library, sdl2.guidString, "SDL_JoystickGetGUIDString");
        bind(library, sdl2.addMapping, "SDL_GameControllerAddMapping");
        bind(library, sdl2.setAxis, "SDL_JoystickSetVirtualAxis");
        bind(library, sdl2.setButton, "SDL_JoystickSetVirtualButton");
        bind(library, sdl2.setHat, "SDL_JoystickSetVirtualHat");

        ASSERT_EQ(sdl2.initSubSystem(sdl2InitJoystick | sdl2InitGameController), 0);
        const int index = sdl2.attachVirtual(sdl2JoystickTypeUnknown, 6, 11, 1);
        ASSERT_GE(index, 0);
        char guid[33];
        sdl2.guidString(sdl2.deviceGuid(index), guid, sizeof guid);
        // SDL 2.26 matches a mapping only when its GUID leaves out the name's
        // checksum (the third and fourth bytes), as published mappings do.
        for (int i = 4; i < 8; ++i) {
            guid[i] = '0';
        }
        ASSERT_EQ(sdl2.addMapping((std::string(guid) + padMapping).c_str()), 1);
        pad = sdl2.openJoystick(index);
        ASSERT_NE(pad, nullptr);

        // The game's own start-up from here: joystick 0 through SDL 1.2.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        ASSERT_EQ(SDL_NumJoysticks(), 1) << "sdl12-compat lists only controllers in this mode";
        SDL_Joystick* joystick = SDL_JoystickOpen(0);
        ASSERT_NE(joystick, nullptr);
        EXPECT_STREQ(SDL_JoystickName(0), "Test Pad");
        noticeJoystick(joystick);
    }

    void SetUp() override
    {
        ASSERT_NE(pad, nullptr);
        ASSERT_TRUE(padLayerInUse()) << "the controller's layout turns the pad layer on";
        settle();
    }

    // The presses the game's event source gives for what the pad did last,
    // waiting a little for SDL2 to read the virtual joystick.
    static std::vector<Press> settle()
    {
        std::vector<Press> presses;
        for (int tries = 0; tries < 10; ++tries) {
            SDL_Delay(5);
            const std::vector<Press> more = sourcePresses();
            presses.insert(presses.end(), more.begin(), more.end());
        }
        return presses;
    }
};

TEST_F(VirtualPadTest, TheStandardLayoutAsMeasured)
{
    SDL_Joystick* joystick = SDL_JoystickOpen(0);
    EXPECT_EQ(SDL_JoystickNumHats(joystick), 0);
    EXPECT_EQ(SDL_JoystickNumBalls(joystick), 0);
    EXPECT_GE(SDL_JoystickNumAxes(joystick), 6);
    EXPECT_GE(SDL_JoystickNumButtons(joystick), 15);
    SDL_JoystickClose(joystick);
}

TEST_F(VirtualPadTest, ButtonsComeAsTheConsoleButtonsByTheirPlace)
{
    struct Case {
        int raw;     // the pad's own button
        int console; // what the game sees
    };
    // Through the mapping: raw 2 is the bottom button, 3 right, 0 left, 1 top.
    const Case cases[] = {
        {2, ButtonX},      {3, ButtonB},     {0, ButtonA}, {1, ButtonY},  {6, ButtonStart},
        {4, ButtonSelect}, {7, ButtonClick}, {9, ButtonL}, {10, ButtonR},
    };
    for (const Case& c : cases) {
        sdl2.setButton(pad, c.raw, 1);
        EXPECT_EQ(settle(), std::vector<Press>{down(c.console)}) << "raw button " << c.raw;
        sdl2.setButton(pad, c.raw, 0);
        EXPECT_EQ(settle(), std::vector<Press>{up(c.console)}) << "raw button " << c.raw;
    }
}

TEST_F(VirtualPadTest, HatAndStickSteerTriggersSetTheVolume)
{
    sdl2.setHat(pad, 0, SDL_HAT_UP);
    EXPECT_EQ(settle(), std::vector<Press>{down(ButtonUp)});
    sdl2.setHat(pad, 0, SDL_HAT_UP | SDL_HAT_LEFT);
    EXPECT_EQ(settle(), (std::vector<Press>{up(ButtonUp), down(ButtonUpLeft)}));
    // SDL2 lets go of the two d-pad directions one after the other, as a
    // thumb does: the one still held is pressed for a moment.
    sdl2.setHat(pad, 0, SDL_HAT_CENTERED);
    const std::vector<Press> centred = settle();
    ASSERT_FALSE(centred.empty());
    EXPECT_EQ(centred.front(), up(ButtonUpLeft));
    EXPECT_FALSE(centred.back().down) << "the d-pad at rest holds no direction";

    sdl2.setAxis(pad, PadLeftX, 20000);
    EXPECT_EQ(settle(), std::vector<Press>{down(ButtonRight)});
    sdl2.setAxis(pad, PadLeftY, 20000);
    EXPECT_EQ(settle(), (std::vector<Press>{up(ButtonRight), down(ButtonDownRight)}));
    sdl2.setAxis(pad, PadLeftX, 0);
    sdl2.setAxis(pad, PadLeftY, 0);
    const std::vector<Press> back = settle();
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.front(), up(ButtonDownRight));
    EXPECT_FALSE(back.back().down) << "the stick at rest holds no direction";

    sdl2.setAxis(pad, PadRightTrigger, 30000);
    EXPECT_EQ(settle(), std::vector<Press>{down(ButtonVolumeUp)});
    sdl2.setAxis(pad, PadRightTrigger, 0);
    EXPECT_EQ(settle(), std::vector<Press>{up(ButtonVolumeUp)});
}

} // namespace
