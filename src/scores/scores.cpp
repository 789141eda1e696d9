// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "scores/scores.h"

#include "data/textfile.h"
#include "exit/exit.h"
#include "input/buttons.h"
#include "input/events.h"
#include "platform/web.h"
#include "render/font.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "scores/keptreplays.h"
#include "world/world.h"

#include <SDL_gfxPrimitives.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

ScoreEntry highScores[highScoreCount] = {};
ScoreEntry roundEntry = {{' '}, 0, 0, 0};
int16_t nameCursor = 0;

namespace {

constexpr const char* tableFile = "topten";
constexpr mode_t tableMode = 0660;
constexpr const char* editorPicture = "bmp/topten2.bmp";
constexpr ssize_t tableBytes = sizeof highScores;
constexpr int qualifyingFloor = 100;
// An editor with nothing to do redraws this often; a press is still taken
// within one short nap.
constexpr Uint32 idleRedrawMs = 50;

constexpr SDL_Rect fullScreen = {0, 0, screenWidth, screenHeight};
constexpr SDL_Rect underNameBox = {10, 148, 180, 16};
constexpr Uint32 nameBoxBorder = 0x007EFFFF; // opaque blue
constexpr Uint32 nameBoxInside = 0x000000FF; // opaque black

void applyFullScreenClip(SDL_Surface* dst)
{
    SDL_Rect clip = fullScreen;
    SDL_SetClipRect(dst, &clip);
}

// A table file that is missing or too short: every place emptied, the house record on top.
void fillDefaultTable()
{
    for (ScoreEntry& e : highScores) {
        e.name[0] = '\0';
        e.score = 0;
        e.killed = 0;
    }
    std::memcpy(highScores[0].name, "KORAL", sizeof "KORAL");
    highScores[0].killed = 13;
    highScores[0].frames = 1134;
    highScores[0].score = 74;
}

char nextLetter(char c)
{
    if (c >= 'A' && c <= 'Y') {
        return static_cast<char>(c + 1);
    }
    return c == 'Z' ? ' ' : 'A';
}

char previousLetter(char c)
{
    if (c >= 'B' && c <= 'Z') {
        return static_cast<char>(c - 1);
    }
    return c == 'A' ? ' ' : 'Z';
}

// Not a bug: cursor-blanks-letter (docs/departures.md).
// Moving the cursor blanks the character it lands on, so the name grows to the right.
void moveNameCursor(int step)
{
    const int to = nameCursor + step;
    if (to < 0 || to > nameLastCursor) {
        return;
    }
    nameCursor = static_cast<int16_t>(to);
    roundEntry.name[nameCursor] = ' ';
}

void drawNameEditor(SDL_Surface* dst)
{
    char text[40];
    std::snprintf(text, sizeof text, "%-9s", roundEntry.name);
    drawText(dst, 12, 152, text, nameCursor, StyleTable);
    std::snprintf(text, sizeof text, "%3d %3d %4d", roundEntry.killed, roundEntry.score, roundEntry.frames);
    drawText(dst, 91, 152, text, -1, StyleTable);
    drawText(dst, 44, 190, "JOYSTICK EDITS", -1, StyleMessage);
    drawText(dst, 34, 206, "A TO SAVE AND EXIT", -1, StyleMessage);
    SDL_Flip(dst);
}

// One press in the name editor.
NameStep nameButton(Uint8 button)
{
    char& c = roundEntry.name[nameCursor];
    switch (button) {
    case ButtonUp:
        c = nextLetter(c);
        return NameStep::GoesOn;
    case ButtonDown:
        c = previousLetter(c);
        return NameStep::GoesOn;
    case ButtonLeft:
        moveNameCursor(-1);
        return NameStep::GoesOn;
    case ButtonRight:
        moveNameCursor(+1);
        return NameStep::GoesOn;
    case ButtonL:
    case ButtonR:
        return pressShoulder(button) ? NameStep::Quit : NameStep::GoesOn;
    case ButtonA:
        saveHighScore();
        return NameStep::Saved;
    default:
        pressVolume(button);
        return NameStep::GoesOn;
    }
}

// Redrawing an unchanged editor costs far more than looking for a press, so
// with nothing waiting the step naps and looks again for a while before it
// lets the next redraw happen.
bool nextEditorEvent(SDL_Event* event)
{
    for (Uint32 slept = 0;; slept += idlePollMs) {
        if (nextEvent(event)) {
            return true;
        }
        if (slept >= idleRedrawMs) {
            return false;
        }
        restAfterEmptyPoll();
    }
}

} // namespace

void loadHighScores()
{
    webLoadStoredScores(); // the browser keeps the table in its own storage
    // Departure: regular-data-files (see textfile.h). A table file that is
    // not a regular file is not read, nor later written: as one that cannot
    // be opened.
    int fd = openDataFile(tableFile, O_RDWR | O_CREAT, tableMode);
    if (!dataFileOpened(fd)) {
        // Departure: read-only-table. A table the player may read but not
        // write (left by a game run as another user) is still shown; only a
        // save to it fails, and says so.
        fd = openDataFile(tableFile);
    }
    if (!dataFileOpened(fd)) {
        return; // no table file: the table stays empty
    }
    unsigned char image[tableBytes];
    const ssize_t got = read(fd, image, sizeof image);
    close(fd);
    takeHighScoreImage(image, got);
}

void takeHighScoreImage(const unsigned char* image, ssize_t got)
{
    if (got < 0) {
        return; // a failed read leaves the table as it was
    }
    std::memcpy(highScores, image, static_cast<size_t>(std::min(got, tableBytes)));
    if (got < tableBytes) {
        fillDefaultTable();
    }
}

int compareScores(const ScoreEntry& a, const ScoreEntry& b)
{
    return a.score < b.score ? 1 : (a.score > b.score ? -1 : 0);
}

namespace {

// Reads the table file again; true when it held a whole table, which then
// replaces the one in memory. Every save writes the whole table, so a shorter
// file holds no other game's entries and the table in memory stands.
bool takeSavedTable(int fd)
{
    unsigned char image[tableBytes];
    if (pread(fd, image, sizeof image, 0) != tableBytes) {
        return false;
    }
    std::memcpy(highScores, image, sizeof image);
    return true;
}

// The round's entry into the last place, then sorted up. A table just read
// from the file may have filled up with better scores meanwhile: the entry then
// no longer has a place and nobody else's is pushed out for it.
void insertRoundEntry(bool tableWasReread)
{
    ScoreEntry& last = highScores[highScoreCount - 1];
    if (tableWasReread && game.rescuePoints <= last.score) {
        return;
    }
    // The name with its terminator; a name is never longer than its ten bytes.
    std::memcpy(last.name, roundEntry.name, strnlen(roundEntry.name, sizeof last.name - 1) + 1);
    last.score = game.rescuePoints;
    last.frames = roundEntry.frames;
    last.killed = roundEntry.killed;
    // Stable, so a new entry goes below the older ones with the same score.
    std::stable_sort(std::begin(highScores), std::end(highScores),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return compareScores(a, b) < 0; });
}

// Departure: unsaved-table-reported. The table on screen is not the table on
// disk: one line says so in the log a desktop keeps of stderr.
void reportUnsavedTable(const char* reason)
{
    std::fprintf(stderr, "High scores not saved to %s: %s\n", tableFile, reason);
}

} // namespace

void saveHighScore()
{
    webRereadStoredScores(); // the browser: what another tab stored since is read below
    // Departure: table-read-before-save. Another game in the same folder (or
    // another tab) may have saved since this one read the table: the file is
    // read again under an exclusive lock, and the entry goes into the table as
    // it stands now, so neither game's entry is lost.
    bool notRegular = false;
    const int fd = openDataFile(tableFile, O_RDWR | O_CREAT, tableMode, &notRegular);
    const char* openFailure = notRegular ? notRegularFileText : std::strerror(errno);
    bool reread = false;
    if (dataFileOpened(fd)) {
        flock(fd, LOCK_EX);
        reread = takeSavedTable(fd);
    }
    insertRoundEntry(reread);
    if (!dataFileOpened(fd)) {
        reportUnsavedTable(openFailure); // the table in memory is still sorted and shown
        return;
    }
    const ssize_t written = pwrite(fd, highScores, tableBytes, 0);
    const int writeError = errno;
    close(fd); // which lets the lock go
    if (written != tableBytes) {
        reportUnsavedTable(std::strerror(written < 0 ? writeError : ENOSPC));
        return;
    }
    webStoreScores(); // the browser keeps the table in its own storage
    ScoreEntry entry = roundEntry;
    entry.score = game.rescuePoints;
    keepEntryReplay(entry);
}

void formatScoreRow(const ScoreEntry& entry, char* out, size_t size)
{
    // Departure: name-without-zero-byte. At most nine characters of the name: a name written without its zero byte
    // must not run on into the numbers after it.
    std::snprintf(out, size, "%-9.9s %3d %3d %4d", entry.name, entry.killed, entry.score, entry.frames);
}

void showHighScores(SDL_Surface* dst)
{
    applyFullScreenClip(dst);
    showPicture(dst, "bmp/frame.bmp");
    for (int i = 0; i < highScoreCount; ++i) {
        if (highScores[i].score == 0) {
            continue; // an empty place leaves its row blank
        }
        char row[48];
        formatScoreRow(highScores[i], row, sizeof row);
        drawText(dst, 54, 47 + 15 * i, row, -1, StyleTable);
    }
    SDL_Flip(dst);
}

NameStep editNameStep(SDL_Surface* dst)
{
    drawNameEditor(dst);
    SDL_Event event;
    if (!nextEditorEvent(&event)) {
        return NameStep::GoesOn;
    }
    if (event.type == SDL_JOYBUTTONDOWN) {
        return nameButton(event.jbutton.button);
    }
    if (event.type == SDL_JOYBUTTONUP) {
        releaseShoulder(event.jbutton.button);
    }
    if (event.type == SDL_QUIT) {
        // Departure: editor-quit-saves. On a desktop, closing the window (or
        // Escape) is how a player leaves, and a score already earned must not
        // go with it: the entry is saved with the name as it stands, then the
        // game ends. The quit chord still leaves without saving.
        saveHighScore();
        return NameStep::SavedThenQuit;
    }
    return NameStep::GoesOn;
}

bool scoreQualifies()
{
    const int16_t score = game.rescuePoints;
    return score > qualifyingFloor && score > highScores[highScoreCount - 1].score;
}

void drawNameBackdrop(SDL_Surface* dst, SDL_Surface*& picture, bool firstPass)
{
    SDL_Rect from = firstPass ? fullScreen : underNameBox;
    SDL_Rect to = from;
    if (picture == nullptr || SDL_BlitSurface(picture, &from, dst, &to) < 0) {
        // Departure: editor-backdrop-reload. The picture may be lost (a video
        // mode change); take it from its file again, releasing the one it replaces.
        SDL_FreeSurface(picture);
        picture = loadBmp(editorPicture);
    }
    boxColor(dst, 8, 146, 192, 166, nameBoxBorder);
    boxColor(dst, 10, 148, 190, 164, nameBoxInside);
}

bool enterHighScore(SDL_Surface* dst)
{
    SDL_Surface* picture = loadBmp(editorPicture);
    applyFullScreenClip(dst);
    const bool qualifies = scoreQualifies();
    if (qualifies) {
        bool firstPass = true;
        for (;;) {
            drawNameBackdrop(dst, picture, firstPass);
            firstPass = false;
            const NameStep step = editNameStep(dst);
            if (step == NameStep::Quit) {
                exitToMenu(); // nothing is saved
            }
            if (step == NameStep::SavedThenQuit) {
                SDL_FreeSurface(picture);
                exitToMenu();
            }
            if (step == NameStep::Saved) {
                break;
            }
        }
    }
    SDL_FreeSurface(picture);
    return qualifies;
}
