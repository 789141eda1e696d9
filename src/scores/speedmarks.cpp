// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "scores/speedmarks.h"

#include "data/scanner.h"
#include "data/textfile.h"
#include "data/wholefile.h"
#include "platform/web.h"
#include "scores/keptreplays.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Keeps the speeds of table entries played below full speed, in memory and in a text file, tied to
// the high-score table only by the key that entryKey builds. loadSpeedMarks fills speedMarks from
// the file, and entrySpeed then answers from memory alone. keepSpeedMark goes back to the file,
// adds and prunes marks against highScores, and writes the result whole. The entry has to stand in
// highScores before keepSpeedMark runs, or its new mark is pruned in the same call.
std::vector<SpeedMark> speedMarks;

namespace {

constexpr int slowestMark = 10;

// A key as entryKey makes them: score, kills and frames, then the name's
// letters, digits and underscores.
bool plausibleKey(const char* key)
{
    // The first three fields take digits only; after the third dash the name's characters are
    // taken too. In 74-13-1134-KORAL the K comes when dashes is 3, while a letter in place of the
    // 13 fails at once. Dashes pass anywhere, so there may be more than three.
    int dashes = 0;
    for (const char* c = key; *c != '\0'; ++c) {
        const bool digit = *c >= '0' && *c <= '9';
        const bool nameCharacter = (*c >= 'A' && *c <= 'Z') || digit || *c == '_';
        if (*c == '-') {
            ++dashes;
        } else if (dashes < 3 ? !digit : !nameCharacter) {
            return false;
        }
    }
    return dashes >= 3 && std::strlen(key) < 40;
}

// The file's marks; none when there is no file.
std::vector<SpeedMark> readFile()
{
    char* text = readKeptTextFile(speedMarksFile, "no speed marks read");
    if (text == nullptr) {
        return {};
    }
    std::vector<std::string> complaints;
    std::vector<SpeedMark> marks = readSpeedMarks(text, complaints);
    // The marks hold their own copies of the keys, so the text can be freed before they are
    // returned.
    std::free(text);
    for (const std::string& line : complaints) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    return marks;
}

bool inTable(const std::string& key)
{
    for (const ScoreEntry& entry : highScores) {
        char own[64];
        entryKey(entry, own, sizeof own);
        // A row with score 0 counts as empty, so no mark can match it.
        if (entry.score != 0 && key == own) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<SpeedMark> readSpeedMarks(const char* text, std::vector<std::string>& complaints)
{
    std::vector<SpeedMark> marks;
    Token token;
    size_t at = 0;
    size_t next = 0;
    // Departure: few-damage-lines (see textfile.h). One count of the lines
    // for the whole reading, and only the first few damaged ones shown: this
    // file is read again under the table's lock, where a slow reading cost
    // another game its save.
    LineCounter lines(text);
    DamageReport report(complaints, speedMarksFile);
    while (scanTaggedLine(text, at, "m", token, next)) {
        const char* value = tokenValue(token.text);
        const char* comma = std::strchr(value, ',');
        const int percent = readNumber(value);
        // A line without a comma fails before comma + 1 is used, and a truncated token is refused,
        // since its key may lack its end.
        if (comma != nullptr && percent >= slowestMark && percent < 100 && plausibleKey(comma + 1) &&
            !token.truncated) {
            marks.push_back({comma + 1, percent});
        } else if (report.showing()) {
            report.add(std::string(speedMarksFile) + " line " + std::to_string(lines.lineAt(next)) + ": \"" +
                       token.text + "\" is not a speed mark: dropped");
        } else {
            report.add({});
        }
        at = next;
    }
    report.finish();
    return marks;
}

std::string writeSpeedMarksText(const std::vector<SpeedMark>& marks)
{
    std::string text = "SHOALWARD table entries played below full speed, written by the game\n"
                       "Each line gives the slowest speed in percent, then score-kills-frames-name\n\n";
    for (const SpeedMark& mark : marks) {
        text += "m:" + std::to_string(mark.percent) + "," + mark.entry + "\n";
    }
    return text;
}

int entrySpeed(const ScoreEntry& entry)
{
    if (entry.score == 0 || speedMarks.empty()) {
        return 100;
    }
    char key[64];
    entryKey(entry, key, sizeof key);
    for (const SpeedMark& mark : speedMarks) {
        if (mark.entry == key) {
            return mark.percent;
        }
    }
    return 100;
}

void loadSpeedMarks()
{
    speedMarks = readFile();
}

bool keepSpeedMark(const ScoreEntry& entry, int percent)
{
    std::vector<SpeedMark> marks = readFile();
    const bool hadMarks = !marks.empty();
    char key[64];
    entryKey(entry, key, sizeof key);
    // An entry already marked keeps its percent: with 70 in the file, a call with 60 adds nothing.
    const bool marked = std::any_of(marks.begin(), marks.end(), [&](const SpeedMark& m) { return m.entry == key; });
    if (percent >= slowestMark && percent < 100 && !marked) {
        marks.push_back({key, percent});
    }
    std::erase_if(marks, [](const SpeedMark& m) { return !inTable(m.entry); });
    // Memory takes the new list before the write, so entrySpeed knows the marks even when the file
    // can't be written.
    speedMarks = marks;
    // When the last mark has just been dropped, hadMarks is true and the file is still written,
    // with its heading alone; otherwise the old marks would come back at the next load.
    if (!hadMarks && marks.empty()) {
        return true; // nothing was marked, nothing is: no file to write
    }
    const std::string text = writeSpeedMarksText(marks);
    char why[128];
    if (!writeWholeFile(speedMarksFile, "speeds.XXXXXX", text.data(), text.size(), why, sizeof why)) {
        std::fprintf(stderr, "Speed marks not saved to %s: %s\n", speedMarksFile, why);
        return false;
    }
    webStoreSpeedMarks(); // the browser's copy
    return true;
}
