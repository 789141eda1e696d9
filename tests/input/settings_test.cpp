// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A 32-bit build (the handheld's, under qemu) must still list a folder whose
// inode numbers need 64 bits, or it reads as empty.
#define _FILE_OFFSET_BITS 64

#include "input/buttons.h"
#include "input/settings.h"
#include "sound/sound.h"
#include "support/fixtures.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file with every setting away from its default.
Settings changedSettings()
{
    // Starting from the shipped settings keeps the bindings not named below usable. The tests that
    // damage or cut the written text compare against this same set, so a value changed here also
    // changes the entries they search for.
    Settings s = defaultSettings();
    s.volume = 40;
    s.fullScreen = true;
    s.speedPercent = 70;
    s.hud = HudStyle::Score;
    // Written as "b:8,115,286,3": button 8, first key s (115), second key F5 (286), pad button 3.
    // The damage and cut tests look for exactly that text.
    s.bindings[ButtonStart] = {{SDLK_s, SDLK_F5}, 3};
    // One key and no pad button is the least that up may hold. With the key gone as well, reading
    // would refuse the entry and the round trip would no longer match.
    s.bindings[ButtonUp] = {{SDLK_z, SDLK_UNKNOWN}, -1};
    s.bindings[ButtonA] = {{SDLK_WORLD_73, SDLK_LSHIFT}, 0};
    s.touchLeftHanded = true;
    s.touchButtons = TouchButtons::Large;
    return s;
}

// Copies the whole stream buffer, so newlines and spaces come through as they are on disk. A file
// that can't be opened gives an empty string rather than an error, which readSettings then takes
// as all defaults without a complaint.
std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

// Runs writer and reader against each other, once with the shipped values and once with changed
// ones. The second round matters because a reader that ignored its text and returned the defaults
// would pass the first.
TEST(Settings, WrittenTextReadsBackAsEverySettingWithoutAComplaint)
{
    for (const Settings& s : {defaultSettings(), changedSettings()}) {
        std::vector<std::string> complaints;
        EXPECT_EQ(readSettings(writeSettingsText(s).c_str(), complaints), s);
        // The message after << is evaluated only when the check fails, so front() is never called
        // on an empty vector. The same holds for the other checks of this shape below.
        EXPECT_TRUE(complaints.empty()) << complaints.front();
    }
}

// The file's bytes as the game has always written them: the same lines in the
// same order with the same remarks, the web page's own entries after the
// bindings.
TEST(Settings, TheWrittenFileKeepsItsLinesOrderAndRemarks)
{
    // The fields set here differ from the defaults, while the bindings and the touch hand stay as
    // shipped. The expected text therefore shows the shipped key numbers next to changed values.
    Settings s = defaultSettings();
    s.volume = 128;
    s.fullScreen = true;
    s.speedPercent = 85;
    s.hud = HudStyle::Score;
    s.touchButtons = TouchButtons::Large;
    // A binding's numbers are the console button, its first key, its second key and its pad
    // button. "b:8,13,32,6" is start on Enter (13) or Space (32) and pad button 6; "b:1,263,0,-1"
    // has an empty second slot and no pad button. The remark after the numbers names only the keys
    // that are bound.
    const std::string expected = "SHOALWARD settings, written by the game (its settings page and the volume keys)\n"
                                 "Keys are SDL key numbers (0 none), pad buttons the standard layout's (-1 none)\n"
                                 "\n"
                                 "v:128   volume, 0 to 128 on the volume keys' ladder\n"
                                 "f:1   full screen at start, 0 or 1\n"
                                 "g:85   speed in percent, 100 85 or 70\n"
                                 "h:1   HUD, 0 classic or 1 score\n"
                                 "b:0,273,264,11   up   UP or KP8\n"
                                 "b:1,263,0,-1   up-left   KP7\n"
                                 "b:2,276,260,13   left   LEFT or KP4\n"
                                 "b:3,257,0,-1   down-left   KP1\n"
                                 "b:4,274,258,12   down   DOWN or KP2\n"
                                 "b:5,259,0,-1   down-right   KP3\n"
                                 "b:6,275,262,14   right   RIGHT or KP6\n"
                                 "b:7,265,0,-1   up-right   KP9\n"
                                 "b:8,13,32,6   start   ENTER or SPACE\n"
                                 "b:9,9,0,4   select   TAB\n"
                                 "b:10,108,0,9   L   L\n"
                                 "b:11,114,0,10   R   R\n"
                                 "b:12,97,0,2   A   A\n"
                                 "b:13,98,0,1   B   B\n"
                                 "b:14,120,0,0   X   X\n"
                                 "b:15,121,0,3   Y   Y\n"
                                 "b:16,61,270,-1   volume up   EQUALS or KP PLUS\n"
                                 "b:17,45,269,-1   volume down   MINUS or KP MINUS\n"
                                 "b:18,261,0,7   stick click   KP5\n"
                                 "t:0   touch controls, 0 right-handed or 1 left-handed\n"
                                 "z:2   touch buttons, 0 small 1 medium or 2 large\n";
    EXPECT_EQ(writeSettingsText(s), expected);
    // The shipped values are looked up one by one. The leading newline ties each match to the
    // start of a line, and the spaces after the number keep a longer number such as 1020 from
    // matching 102.
    const std::string shipped = writeSettingsText(defaultSettings());
    EXPECT_NE(shipped.find("\nv:102   volume"), std::string::npos);
    EXPECT_NE(shipped.find("\nf:0   full"), std::string::npos);
    EXPECT_NE(shipped.find("\ng:100   speed"), std::string::npos);
    EXPECT_NE(shipped.find("\nh:0   HUD"), std::string::npos);
    EXPECT_NE(shipped.find("\nz:1   touch buttons"), std::string::npos);
}

// One damaged entry in an otherwise whole file of changed settings: that entry
// alone goes back to its default, with its one line.
struct Damage {
    const char* name;
    const char* replace; // the whole line of the changed file to replace ("" appends)
    // Takes the place of the entry alone; the remark behind it stays. An appended entry has to
    // bring its own newline, or it would be the unfinished last line of the file.
    const char* with;
    // Searched for inside the complaint rather than compared whole, so a case may leave out the
    // line number or the ending.
    const char* line;
};

// Each case damages a fresh copy of one good file, reads it, and expects exactly one complaint. It
// then builds the expected settings by putting back the default of the damaged entry alone, so
// damage that spilled into a neighbouring entry would show up in the final comparison.
TEST(Settings, EachDamagedEntryGivesItsLineAndItsDefaultOnly)
{
    const Damage cases[] = {
        {"unknown tag", "", "q:1\n", "settings: line 29: \"q:1\" has an unknown tag: default used"},
        {"volume off the ladder", "v:40", "v:41", "settings: line 4: \"v:41\" is not a volume of the ladder 0-128"},
        {"volume too loud", "v:40", "v:129", "\"v:129\" is not a volume of the ladder 0-128: default used"},
        {"volume not a number", "v:40", "v:loud", "\"v:loud\" is not a volume"},
        {"volume wraps in 16 bits", "v:40", "v:65576", "\"v:65576\" is not a volume"},
        {"full screen 2", "f:1", "f:2", "\"f:2\" is not full screen 0 or 1: default used"},
        {"speed 50", "g:70", "g:50", "\"g:50\" is not a speed of 100, 85 or 70: default used"},
        {"speed with a tail", "g:70", "g:70x", "\"g:70x\" is not a speed"},
        {"HUD 3", "h:1", "h:3", "\"h:3\" is not a HUD"},
        {"key that is no key", "b:8,115,286,3", "b:8,115,999,3", "\"b:8,115,999,3\" binds a key number that is no key"},
        {"escape is no key to bind", "b:8,115,286,3", "b:8,27,286,3", "binds a key number that is no key"},
        {"pad button 15", "b:8,115,286,3", "b:8,115,286,15", "binds a pad button that is none of 0-14"},
        {"button 19", "", "b:19,115,286,3\n", "is not a binding of a console button 0-18"},
        {"binding short of a value", "b:8,115,286,3", "b:8,115,286", "is not a binding of a console button"},
        {"volume given twice", "", "v:102\n",
         "settings: line 29: \"v:102\" sets the volume again: the first one is kept"},
        {"touch hand 2", "t:1", "t:2", "settings: line 27: \"t:2\" is not a touch hand of 0 (right) or 1 (left)"},
        {"touch hand not a number", "t:1", "t:left", "\"t:left\" is not a touch hand"},
        {"touch buttons 3", "z:2", "z:3", "\"z:3\" is not a touch button size of 0 (small), 1 (medium) or 2 (large)"},
        {"touch buttons below 0", "z:2", "z:-1", "\"z:-1\" is not a touch button size"},
        {"touch buttons twice", "", "z:0\n",
         "settings: line 29: \"z:0\" sets the touch button size again: the first one is kept"},
    };
    const std::string whole = writeSettingsText(changedSettings());
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        std::string text = whole;
        if (d.replace[0] == '\0') {
            text += d.with;
        } else {
            // The newline in front and the space behind make the match a whole entry at the start
            // of its line.
            const size_t at = text.find(std::string("\n") + d.replace + " ");
            // Without this stop a missing entry would go unnoticed: npos + 1 wraps to 0, and the
            // replacement would overwrite the start of the heading instead.
            ASSERT_NE(at, std::string::npos);
            // The match begins at the newline, so the entry itself starts one character later. Its
            // remark is left in place, and the complaint must still quote the entry without it.
            text.replace(at + 1, std::strlen(d.replace), d.with);
        }
        std::vector<std::string> complaints;
        const Settings got = readSettings(text.c_str(), complaints);
        // Has to end the test on failure, as the next check reads the first element.
        ASSERT_EQ(complaints.size(), 1u);
        EXPECT_NE(complaints[0].find(d.line), std::string::npos) << complaints[0];
        // The entry the damage hit is at its default, every other one as written.
        Settings expected = changedSettings();
        const Settings defaults = defaultSettings();
        // An entry added to the whole file leaves every setting as written.
        const char tag = d.replace[0];
        // The tag is the first letter of the replaced entry. For an appended entry it is the
        // terminating zero, which matches no branch and leaves the expected settings as they were
        // written.
        if (tag == 'v') {
            expected.volume = defaults.volume;
        } else if (tag == 'f') {
            expected.fullScreen = defaults.fullScreen;
        } else if (tag == 'g') {
            expected.speedPercent = defaults.speedPercent;
        } else if (tag == 'h') {
            expected.hud = defaults.hud;
        } else if (tag == 'b') {
            // The binding cases that replace an entry all hit button 8, so only start is put back.
            // A case that damages another button's entry would need its own handling here.
            expected.bindings[ButtonStart] = defaults.bindings[ButtonStart];
        } else if (tag == 't') {
            expected.touchLeftHanded = defaults.touchLeftHanded;
        } else if (tag == 'z') {
            expected.touchButtons = defaults.touchButtons;
        }
        EXPECT_EQ(got, expected);
    }
}

TEST(Settings, AFileCutShortDropsItsLastEntryAndTakesTheMissingOnesSilently)
{
    const std::string whole = writeSettingsText(changedSettings());
    // Cut inside the start button's binding: "b:8,115,2" would bind key 2.
    const std::string cut = whole.substr(0, whole.find("b:8,115,286,3") + 9);
    std::vector<std::string> complaints;
    const Settings got = readSettings(cut.c_str(), complaints);
    const std::vector<std::string> expectedLines = {
        "settings: line 16: \"b:8,115,2\" is cut short by the end of the file: default used",
    };
    EXPECT_EQ(complaints, expectedLines);
    Settings expected = changedSettings();
    // Start's entry is cut and the later ones are gone, so buttons 8 to 18 fall back, including
    // the changed A (12). The changed up (0) comes before the cut and must survive.
    for (int b = ButtonStart; b < consoleButtonCount; ++b) {
        expected.bindings[b] = defaultSettings().bindings[b];
    }
    // The touch entries are written after the bindings, so the cut removes them too.
    expected.touchLeftHanded = defaultSettings().touchLeftHanded;
    expected.touchButtons = defaultSettings().touchButtons;
    EXPECT_EQ(got, expected);
}

// A file from before the touch entries (every desktop's) reads without a word
// about them, with the touch controls at their defaults; so does a file
// without any other entry.
TEST(Settings, AFileWithoutTheTouchEntriesReadsSilentlyAtTheirDefaults)
{
    const std::string whole = writeSettingsText(changedSettings());
    const std::string before = whole.substr(0, whole.find("t:1 "));
    // If the touch entry were not found, substr would return the whole text and the test would
    // prove nothing. Equal sizes reveal that.
    ASSERT_NE(before.size(), whole.size());
    std::vector<std::string> complaints;
    Settings expected = changedSettings();
    // Written out as plain values so that the defaults themselves are pinned; the two checks on
    // defaultSettings() below tie them together.
    expected.touchLeftHanded = false;
    expected.touchButtons = TouchButtons::Medium;
    EXPECT_EQ(readSettings(before.c_str(), complaints), expected);
    EXPECT_TRUE(complaints.empty()) << complaints.front();
    EXPECT_EQ(defaultSettings().touchButtons, TouchButtons::Medium);
    EXPECT_FALSE(defaultSettings().touchLeftHanded);

    // Dropping everything before the full-screen entry removes the volume and also the heading
    // lines, so the reader must accept a file that opens directly with an entry.
    const std::string withoutVolume = before.substr(before.find("f:"));
    expected.volume = defaultSettings().volume;
    EXPECT_EQ(readSettings(withoutVolume.c_str(), complaints), expected);
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

// A hand-written file, or one of an older game, that holds a few entries:
// those are taken, every other setting is its default, and nothing is said.
TEST(Settings, AFileWithOnlySomeEntriesTakesThemAndTheDefaultsWithoutAWord)
{
    struct Case {
        const char* text;
        int volume;
        int speed;
    };
    // The third case mixes in a line that is no entry, which is passed over silently. It also sets
    // volume 0, the bottom of the ladder, which must be kept and not mistaken for a volume that
    // was never given. The empty text gives plain defaults.
    const Case cases[] = {
        {"v:64\n", 64, 100},
        {"g:85\n", loadVolume, 85},
        {"a remark, then\nv:0\ng:70\n", 0, 70},
        {"", loadVolume, 100},
    };
    for (const Case& c : cases) {
        std::vector<std::string> complaints;
        const Settings got = readSettings(c.text, complaints);
        EXPECT_TRUE(complaints.empty()) << c.text << complaints.front();
        Settings expected = defaultSettings();
        expected.volume = c.volume;
        expected.speedPercent = c.speed;
        EXPECT_EQ(got, expected) << c.text;
    }
}

// An entry that would leave no way to move, to choose or to leave gets its
// default back, as the settings page refuses such a change; a button the game
// can do without may be left bare.
TEST(Settings, ABindingThatLeavesAWayToMoveOrChooseBareIsRefusedWhenRead)
{
    struct Case {
        const char* entry;
        int button;
        bool refused;
        const char* line;
    };
    // Up, left, down, right, A and B must each keep at least one key or pad button. In
    // "b:12,0,120,-1" A is given key 120, which X has by default as well; the entry is still
    // taken, so reading does not object to a key shared by two buttons.
    const Case cases[] = {
        {"b:0,0,0,-1", ButtonUp, true,
         "settings: line 2: \"b:0,0,0,-1\" leaves up with no key or pad button: default used"},
        {"b:2,0,0,-1", ButtonLeft, true, "leaves left with no key"},
        {"b:4,0,0,-1", ButtonDown, true, "leaves down with no key"},
        {"b:6,0,0,-1", ButtonRight, true, "leaves right with no key"},
        {"b:12,0,0,-1", ButtonA, true, "leaves A with no key"},
        {"b:13,0,0,-1", ButtonB, true, "leaves B with no key"},
        {"b:8,0,0,-1", ButtonStart, false, ""}, // start: the title takes A too
        {"b:0,0,0,11", ButtonUp, false, ""},    // a pad button alone is a way to move
        {"b:12,0,120,-1", ButtonA, false, ""},  // so is a second key alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::vector<std::string> complaints;
        const Settings got = readSettings((std::string("v:64\n") + c.entry + "\n").c_str(), complaints);
        if (c.refused) {
            ASSERT_EQ(complaints.size(), 1u);
            EXPECT_NE(complaints[0].find(c.line), std::string::npos) << complaints[0];
            EXPECT_EQ(got.bindings[c.button], defaultSettings().bindings[c.button]);
        } else {
            EXPECT_TRUE(complaints.empty()) << complaints.front();
            // An entry that was dropped without a word would also give no complaint. Differing
            // from the default shows that the bare or single binding was really taken.
            EXPECT_NE(got.bindings[c.button], defaultSettings().bindings[c.button]);
        }
        EXPECT_EQ(got.volume, 64);
    }
    // Every way out at once: each has its own line.
    std::vector<std::string> complaints;
    const Settings got =
        readSettings("b:0,0,0,-1\nb:2,0,0,-1\nb:4,0,0,-1\nb:6,0,0,-1\nb:12,0,0,-1\nb:13,0,0,-1\n", complaints);
    // Six complaints stay below the eight that are listed one by one before the rest are summed
    // up, so each refused entry still has its own line.
    EXPECT_EQ(complaints.size(), 6u);
    EXPECT_EQ(got, defaultSettings());
}

// A second entry of a setting says which one stands, whichever of the two is
// damaged.
TEST(Settings, ASecondEntrySaysWhichValueIsKept)
{
    struct Case {
        const char* text;
        int volume;
        const char* line;
    };
    // The first entry of a setting claims it even when it is damaged. In the third case 41 is off
    // the ladder and 64 is valid, yet 64 is not taken and the volume ends at the default. The
    // wording tells which happened: "the first one is kept" after a good first entry, "default
    // used" after a damaged one.
    const Case cases[] = {
        {"v:40\nv:64\n", 40, "settings: line 2: \"v:64\" sets the volume again: the first one is kept"},
        {"v:40\nv:41\n", 40, "settings: line 2: \"v:41\" is not a volume of the ladder 0-128: the first one is kept"},
        {"v:41\nv:64\n", loadVolume, "settings: line 2: \"v:64\" sets the volume again: default used"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> complaints;
        const Settings got = readSettings(c.text, complaints);
        EXPECT_EQ(got.volume, c.volume) << c.text;
        ASSERT_FALSE(complaints.empty()) << c.text;
        EXPECT_EQ(complaints.back(), c.line);
    }
}

// A big damaged file costs one pass over its text, and a few lines on stderr.
TEST(Settings, AMegabyteOfDamageIsReadAtOnceInAFewLines)
{
    // Goes to readSettings directly, because loadSettings turns away a file of this size before
    // reading it.
    std::string text;
    while (text.size() < (1u << 20)) {
        text += "x:1\n";
    }
    // Each entry is four bytes, so 1048576 bytes make 262144 damaged lines.
    const size_t damaged = text.size() / 4;
    std::vector<std::string> complaints;
    const auto start = std::chrono::steady_clock::now();
    const Settings got = readSettings(text.c_str(), complaints);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A generous limit for a single pass. Work that grew with the square of the line count, such
    // as counting lines from the start for each complaint, would go far beyond it.
    EXPECT_LT(seconds, 0.5) << "the reading is not linear in the file's size";
    EXPECT_EQ(got, defaultSettings());
    // Eight complaints in full and one that sums up the other 262136, which keeps both the memory
    // used and the output small however long the damage is.
    ASSERT_EQ(complaints.size(), 9u);
    EXPECT_EQ(complaints[0], "settings: line 1: \"x:1\" has an unknown tag: default used");
    EXPECT_EQ(complaints[7], "settings: line 8: \"x:1\" has an unknown tag: default used");
    EXPECT_EQ(complaints[8],
              "settings: " + std::to_string(damaged - 8) + " more damaged lines like these: dropped too");
}

TEST(Settings, EveryKeyTheFileCanNameHasANameInTheGamesFont)
{
    for (int key = 0; key < SDLK_LAST; ++key) {
        const char* name = keyName(key);
        // A null name marks a number that can't be bound, so there is nothing to show for it.
        if (name == nullptr) {
            continue;
        }
        for (const char* c = name; *c != '\0'; ++c) {
            // Only capitals, digits and spaces may occur, which is why signs are spelled out, as
            // in "KP PLUS". A new key name with any other character fails here.
            EXPECT_TRUE((*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == ' ') << key << " " << name;
        }
    }
    EXPECT_STREQ(keyName(SDLK_RETURN), "ENTER");
    // Escape has no name and, as the damage cases show, is refused as a binding; it is kept for
    // leaving the settings page.
    EXPECT_EQ(keyName(SDLK_ESCAPE), nullptr);
    EXPECT_EQ(keyName(SDLK_UNKNOWN), nullptr);
}

// The file on disk: missing, damaged, not a regular file, and the save that
// replaces a damaged one whole.
TEST(SettingsFile, MissingGivesTheDefaultsSilentlyAndDamagedGivesItsLines)
{
    // loadSettings and saveSettings use the file "settings" in the current directory, so the test
    // moves into a folder of its own. Locals are destroyed in reverse order, so the directory
    // change ends before the folder object does.
    TempDir dir;
    ScopedChdir inside(dir.path());
    testing::internal::CaptureStderr();
    loadSettings();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(settings, defaultSettings());

    // The extra entry is both off the ladder and a second volume, so the 40 from earlier in the
    // file stands and the settings equal the changed ones exactly.
    dir.write("settings", writeSettingsText(changedSettings()) + "v:7000\n");
    testing::internal::CaptureStderr();
    loadSettings();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "settings: line 29: \"v:7000\" is not a volume of the ladder 0-128: the first one is kept\n");
    EXPECT_EQ(settings, changedSettings());

    // The next save writes a clean file.
    ASSERT_TRUE(saveSettings());
    // The file is written anew from the settings in memory rather than patched, so the damaged
    // line is gone.
    EXPECT_EQ(fileText(dir.path() + "/settings"), writeSettingsText(changedSettings()));
    // loadSettings has switched on the writing of volume presses. Left on, a later test that
    // presses a volume key would write a settings file of its own.
    settingsKept = false;
    settings = defaultSettings();
}

// The file is bounded as the web page bounds it: a file larger than the game
// ever writes is not read, with one line, in no time.
TEST(SettingsFile, AFileLargerThan64KiBIsNotReadAndSaysSoInOneLine)
{
    TempDir dir;
    ScopedChdir inside(dir.path());
    std::string damaged;
    while (damaged.size() < (1u << 20)) {
        damaged += "x:1\n";
    }
    const std::string good = writeSettingsText(changedSettings());
    struct Case {
        std::string text;
        bool read;
    };
    // The limit is 65536 bytes inclusive. Padding the good text with spaces to exactly that size
    // is still read, and one more byte is refused. The padding has no newline at its end, and a
    // blank tail like that is not reported as a cut entry.
    const Case cases[] = {
        {damaged, false},
        {good + std::string((1u << 16) - good.size(), ' '), true}, // 64 KiB to the byte
        {good + std::string((1u << 16) - good.size() + 1, ' '), false},
    };
    for (const Case& c : cases) {
        dir.write("settings", c.text);
        testing::internal::CaptureStderr();
        const auto start = std::chrono::steady_clock::now();
        loadSettings();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_LT(seconds, 0.5);
        if (c.read) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(settings, changedSettings());
        } else {
            EXPECT_EQ(said, "settings: larger than 65536 bytes, not a file the game wrote: defaults used\n");
            // The last case runs while the settings still hold the changed values of the one
            // before, so the defaults seen here must come from the load itself.
            EXPECT_EQ(settings, defaultSettings());
        }
    }
    settingsKept = false;
    settings = defaultSettings();
}

TEST(SettingsFile, NotARegularFileOrUnreadableGivesOneLineAndTheDefaults)
{
    TempDir dir;
    ScopedChdir inside(dir.path());
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can't capture anything and get the folder
        // as an argument.
        void (*make)(const TempDir&);
        const char* line;
    };
    const Case cases[] = {
        {"folder", [](const TempDir& d) { mkdir((d.path() + "/settings").c_str(), 0755); },
         "settings: not a regular file: defaults used\n"},
        {"FIFO", [](const TempDir& d) { d.fifo("settings"); }, "settings: not a regular file: defaults used\n"},
        {"link",
         [](const TempDir& d) {
             d.write("elsewhere", writeSettingsText(changedSettings()));
             // The link leads to a perfectly good settings file and must be refused all the same:
             // what counts is the name itself, not what it points to.
             ASSERT_EQ(symlink("elsewhere", (d.path() + "/settings").c_str()), 0);
         },
         "settings: not a regular file: defaults used\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case made, since mkdir and symlink fail on a name that exists.
        // The results are ignored because the first round finds nothing to remove.
        std::remove("settings");
        rmdir("settings");
        c.make(dir);
        // Changed values beforehand make the check for defaults meaningful: a load that merely
        // gave up would leave these standing.
        settings = changedSettings();
        testing::internal::CaptureStderr();
        loadSettings();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(settings, defaultSettings());
    }
    // Root may read a file whatever its mode, so the refusal can only be provoked as another user.
    if (geteuid() != 0) {
        // The last case left a link here, and chmod would follow it and change the file it points
        // to.
        std::remove("settings");
        dir.write("settings", writeSettingsText(changedSettings()));
        chmod("settings", 0);
        testing::internal::CaptureStderr();
        loadSettings();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "settings: Permission denied: defaults used\n");
        EXPECT_EQ(settings, defaultSettings());
    }
    settingsKept = false;
}

TEST(SettingsFile, AVolumePressIsKeptOnlyOnceTheGameReadsItsSettings)
{
    TempDir dir;
    ScopedChdir inside(dir.path());
    settings = defaultSettings();
    // Puts the game in the state before any settings were loaded, whatever earlier tests did. In
    // that state a volume press may move the volume but must not write a file.
    settingsKept = false;
    // The mixer's output with no effects loaded: the volume setting moves.
    const SoundOutput before = soundOutput;
    soundOutput = SoundOutput::Mixer;
    volume = loadVolume;
    pressVolume(ButtonVolumeDown);
    EXPECT_NE(access("settings", F_OK), 0) << "a test or a tool wrote the player's settings";
    // There is no file yet, so this gives the defaults, but from here on a volume press is saved.
    loadSettings();
    // The playing volume is a separate variable that the first press has already moved. Setting it
    // back to the loaded 102 makes the second press start from a known step.
    volume = settings.volume;
    pressVolume(ButtonVolumeDown);
    std::vector<std::string> complaints;
    const Settings saved = readSettings(fileText(dir.path() + "/settings").c_str(), complaints);
    EXPECT_TRUE(complaints.empty());
    // One step down the ladder from 102. If no file had been written, the text would be empty and
    // the volume would read as the default 102.
    EXPECT_EQ(saved.volume, 81);
    // No temporary file is left beside it.
    int entries = 0;
    DIR* folder = opendir(".");
    while (const dirent* e = readdir(folder)) {
        // Names that begin with a dot are passed over, which leaves out the folder's own "." and
        // ".." entries.
        entries += e->d_name[0] != '.' ? 1 : 0;
    }
    closedir(folder);
    EXPECT_EQ(entries, 1);
    // The output, the volume, the flag and the settings are all global, so they go back to their
    // resting values for the tests that follow.
    soundOutput = before;
    volume = loadVolume;
    settingsKept = false;
    settings = defaultSettings();
}
