// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "scores/tablekey.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs loadOrMakeTableKey on real folders and checks both its result and what it leaves on disk.
// Each test hands it a folder, a key buffer and a reason buffer, then reads table-key back. A
// missing key is made, one already there is reused, and anything else in its place is refused with
// a reason. The temporary folders keep the tests apart.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The length test turns away a longer string that merely starts with hex digits; strspn stops at
// the first capital or other character, so its count then falls short.
bool lowerHexKey(const char* key)
{
    return std::strlen(key) == tableKeyDigits && std::strspn(key, "0123456789abcdef") == tableKeyDigits;
}

} // namespace

TEST(TableKey, FirstSendMakesAKeyForThePlayerAloneAndLaterSendsReuseIt)
{
    TempDir dir;
    const std::string path = dir.path() + "/table-key";
    const mode_t before = umask(0); // the loosest umask still gives 0600
    char key[tableKeyDigits + 1] = "";
    char why[200] = "";
    // A failed EXPECT carries on, so the umask, which belongs to the whole process, is put back on
    // the next line even when no key was made.
    EXPECT_EQ(loadOrMakeTableKey(dir.path().c_str(), key, why, sizeof why), TableKeyResult::Made) << why;
    umask(before);
    EXPECT_TRUE(lowerHexKey(key)) << key;
    struct stat about {};
    // lstat reports a link as a link, so the regular-file check below cannot be met by a link's
    // target.
    ASSERT_EQ(lstat(path.c_str(), &about), 0);
    EXPECT_TRUE(S_ISREG(about.st_mode));
    // The mask also takes in the setuid, setgid and sticky bits, so none of those may be set
    // either.
    EXPECT_EQ(about.st_mode & 07777, 0600u);
    EXPECT_EQ(contents(path), std::string(key) + "\n");

    char again[tableKeyDigits + 1] = "";
    EXPECT_EQ(loadOrMakeTableKey(dir.path().c_str(), again, why, sizeof why), TableKeyResult::Found) << why;
    EXPECT_STREQ(again, key);

    // Another player's folder gets a key of its own.
    TempDir other;
    char theirs[tableKeyDigits + 1] = "";
    EXPECT_EQ(loadOrMakeTableKey(other.path().c_str(), theirs, why, sizeof why), TableKeyResult::Made) << why;
    EXPECT_STRNE(theirs, key);
}

TEST(TableKey, AKeyWrittenByHandWithoutItsNewlineIsTaken)
{
    TempDir dir;
    const std::string digits(tableKeyDigits, 'a');
    dir.write("table-key", digits);
    char key[tableKeyDigits + 1] = "";
    char why[200] = "";
    EXPECT_EQ(loadOrMakeTableKey(dir.path().c_str(), key, why, sizeof why), TableKeyResult::Found) << why;
    EXPECT_EQ(key, digits);
}

// Whatever is in the way is the player's: it is named in one line and left as it was.
TEST(TableKey, WhatIsNotAKeyIsRefusedAndLeftAlone)
{
    // 7 is a valid key digit, so the cases built from it are wrong in their length or newlines
    // alone.
    const std::string digits(tableKeyDigits, '7');
    struct Case {
        const char* what;
        std::string text; // the file's bytes; unused for the link and the folder
        const char* line;
    };
    const Case cases[] = {
        {"empty", "", "not a player key"},
        {"one digit short", digits.substr(1) + "\n", "not a player key"},
        {"one digit more", digits + "7\n", "not a player key"},
        {"capitals", std::string(tableKeyDigits, 'A') + "\n", "not a player key"},
        {"two newlines", digits + "\n\n", "not a player key"},
        {"a link", "", "a link, not a key"},
        {"a folder", "", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.path() + "/table-key";
        const std::string target = dir.path() + "/elsewhere";
        if (std::strcmp(c.what, "a link") == 0) {
            ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0); // dangling: no key made through it
        } else if (std::strcmp(c.what, "a folder") == 0) {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        } else {
            dir.write("table-key", c.text);
        }
        char key[tableKeyDigits + 1] = "";
        char why[300] = "";
        EXPECT_EQ(loadOrMakeTableKey(dir.path().c_str(), key, why, sizeof why), TableKeyResult::Failed);
        // rfind with position 0 can match only at the start, so this asks for a prefix; more text
        // may follow the reason.
        EXPECT_EQ(std::string(why).rfind(path + ": " + c.line, 0), 0u) << why;
        EXPECT_EQ(access(target.c_str(), F_OK), -1);
        // The link dangles and the folder has no bytes to read, so only the plain files are
        // compared.
        if (std::strcmp(c.what, "a link") != 0 && std::strcmp(c.what, "a folder") != 0) {
            EXPECT_EQ(contents(path), c.text);
        }
    }
}

TEST(TableKey, AFolderThatCannotBeWrittenGivesItsReasonAndNoKey)
{
    TempDir dir;
    const std::string missing = dir.path() + "/no-such-folder";
    char key[tableKeyDigits + 1] = "";
    char why[300] = "";
    EXPECT_EQ(loadOrMakeTableKey(missing.c_str(), key, why, sizeof why), TableKeyResult::Failed);
    // The whole message is compared here: the key's path, then the system's text for ENOENT.
    EXPECT_EQ(std::string(why), missing + "/table-key: No such file or directory");
}
