#include "scores/scores.h"

#include "data/textfile.h"
#include "exit/exit.h"
#include "input/buttons.h"
#include "input/events.h"
#include "platform/web.h"
#include "render/font.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "world/world.h"

#include <SDL_gfxPrimitives.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

// One press in the name editor: -1 quit chord, 0 go on, 1 saved.
int nameButton(Uint8 button)
{
    char& c = roundEntry.name[nameCursor];
    switch (button) {
    case ButtonUp:
        c = nextLetter(c);
        return 0;
    case ButtonDown:
        c = previousLetter(c);
        return 0;
    case ButtonLeft:
        moveNameCursor(-1);
        return 0;
    case ButtonRight:
        moveNameCursor(+1);
        return 0;
    case ButtonL:
    case ButtonR:
        return pressShoulder(button) != 0 ? -1 : 0;
    case ButtonA:
        saveHighScore();
        return 1;
    default:
        pressVolume(button);
        return 0;
    }
}

// Redrawing an unchanged editor costs far more than looking for a press, so
// with nothing waiting the step naps and looks again for a while before it
// lets the next redraw happen.
bool nextEditorEvent(SDL_Event* event)
{
    for (Uint32 slept = 0;; slept += idlePollMs) {
        if (nextEvent(event) != 0) {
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
    const int fd = openDataFile(tableFile, O_RDWR | O_CREAT, tableMode);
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

void saveHighScore()
{
    ScoreEntry& last = highScores[highScoreCount - 1];
    // The name with its terminator; a name is never longer than its ten bytes.
    std::memcpy(last.name, roundEntry.name, strnlen(roundEntry.name, sizeof last.name - 1) + 1);
    last.score = game.rescuePoints;
    last.frames = roundEntry.frames;
    last.killed = roundEntry.killed;
    // Stable, so a new entry goes below the older ones with the same score.
    std::stable_sort(std::begin(highScores), std::end(highScores),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return compareScores(a, b) < 0; });
    const int fd = openDataFile(tableFile, O_RDWR | O_CREAT, tableMode);
    if (!dataFileOpened(fd)) {
        return; // the table in memory is still sorted and shown
    }
    const ssize_t written = write(fd, highScores, tableBytes);
    static_cast<void>(written); // a failed save changes nothing the player can act on
    close(fd);
    webStoreScores(); // the browser keeps the table in its own storage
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

int editNameStep(SDL_Surface* dst)
{
    drawNameEditor(dst);
    SDL_Event event;
    if (!nextEditorEvent(&event)) {
        return 0;
    }
    if (event.type == SDL_JOYBUTTONDOWN) {
        return nameButton(event.jbutton.button);
    }
    if (event.type == SDL_JOYBUTTONUP) {
        releaseShoulder(event.jbutton.button);
    }
    return 0; // the quit event included: the name is finished with A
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
            const int step = editNameStep(dst);
            if (step < 0) {
                exitToMenu(); // nothing is saved
            }
            if (step > 0) {
                break;
            }
        }
    }
    SDL_FreeSurface(picture);
    return qualifies;
}
