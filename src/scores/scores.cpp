// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "scores/scores.h"

#include "data/textfile.h"
#include "exit/exit.h"
#include "input/buttons.h"
#include "input/events.h"
#include "input/settings.h"
#include "platform/clock.h"
#include "platform/web.h"
#include "render/font.h"
#include "render/picture.h"
#include "render/surfaces.h"
#include "scores/keptreplays.h"
#include "scores/leftovers.h"
#include "scores/speedmarks.h"
#include "screens/prompt.h"
#include "world/world.h"

#include <SDL_gfxPrimitives.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

ScoreEntry highScores[highScoreCount] = {};
RoundEntry roundEntry = {{' '}, 0, 0, 0};
int16_t nameCursor = 0;
SaveResult lastSaveResult = SaveResult::Saved;

namespace {

constexpr const char* tableFile = "topten";
constexpr mode_t tableMode = 0660;
constexpr const char* editorPicture = "bmp/topten2.bmp";
constexpr ssize_t tableBytes = sizeof highScores;
constexpr int qualifyingFloor = 100;
// An editor with nothing to do redraws this often; a press is still taken
// within one short nap.
constexpr Uint32 idleRedrawMs = 50;
// Another game saves in well under a second: a lock held longer than this is
// a game that hangs, and the save gives up instead of hanging with it.
constexpr Uint32 lockWaitMs = 3000;
constexpr Uint32 lockPollMs = 10;

constexpr SDL_Rect fullScreen = {0, 0, screenWidth, screenHeight};
constexpr SDL_Rect underNameBox = {10, 148, 180, 16};
// The editor's lines: redrawn on every pass, since their words follow the
// buttons the player last used.
constexpr int editorLinesX = 12;
constexpr size_t editorLineChars = (screenWidth - editorLinesX - 4) / 8;
constexpr SDL_Rect underEditorLines = {0, 182, screenWidth, 42};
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

EditorNext editorNext = EditorNext::Table;

void drawNameEditor(SDL_Surface* dst)
{
    char text[40];
    std::snprintf(text, sizeof text, "%-9s", roundEntry.name);
    drawText(dst, 12, 152, text, nameCursor, StyleTable);
    // Departure: editor-says-it-all. The score is the one the table keeps (it
    // showed the points before the kills' share, which the game-over box did
    // not), and the lines name the buttons bound now, what A leads to in this
    // flow, and that the quit chord leaves without saving.
    std::snprintf(text, sizeof text, "%3d %3d %4d", roundEntry.killed, game.rescuePoints, roundEntry.frames);
    drawText(dst, 91, 152, text, -1, StyleTable);
    const EditorLines lines = editorLines(editorNext);
    drawText(dst, editorLinesX, 184, lines.edit.c_str(), -1, StyleMessage);
    drawText(dst, editorLinesX, 198, lines.save.c_str(), -1, StyleMessage);
    drawText(dst, editorLinesX, 212, lines.leave.c_str(), -1, StyleMessage);
    SDL_Flip(dst);
}

// One press in the name editor.
NameStep nameButton(Uint8 button)
{
    char& c = roundEntry.name[nameCursor];
    switch (button) {
    case ButtonUp:
        c = nextLetter(c);
        return NameStep::GoOn;
    case ButtonDown:
        c = previousLetter(c);
        return NameStep::GoOn;
    case ButtonLeft:
        moveNameCursor(-1);
        return NameStep::GoOn;
    case ButtonRight:
        moveNameCursor(+1);
        return NameStep::GoOn;
    case ButtonL:
    case ButtonR:
        return pressShoulder(button) ? NameStep::Quit : NameStep::GoOn;
    case ButtonA:
        lastSaveResult = saveHighScore();
        return NameStep::Saved;
    default:
        pressVolume(button);
        return NameStep::GoOn;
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

EditorLines editorLines(EditorNext next)
{
    const PromptSource source = promptSource();
    std::string stick = "STICK";
    if (source == PromptSource::Keys) {
        constexpr int directions[] = {ButtonUp, ButtonDown, ButtonLeft, ButtonRight};
        constexpr SDLKey arrows[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
        bool onArrows = true;
        stick.clear();
        for (int d = 0; d < 4; ++d) {
            onArrows = onArrows && settings.bindings[directions[d]].keys[0] == arrows[d];
            stick += (d > 0 ? " " : "") + promptName(directions[d], source);
        }
        stick = onArrows ? "ARROWS" : stick;
    }
    // Each line in the first words that fit the screen's width.
    const auto fitting = [](std::initializer_list<std::string> words) {
        for (const std::string& w : words) {
            if (w.size() <= editorLineChars) {
                return w;
            }
        }
        return std::string(words.end()[-1], 0, editorLineChars);
    };
    const std::string shoulders = promptName(ButtonL, source) + " AND " + promptName(ButtonR, source);
    return {fitting({stick + " EDIT THE NAME", "DIRECTION KEYS EDIT THE NAME"}),
            promptName(ButtonA, source) + (next == EditorNext::NewRound ? " TO SAVE AND PLAY" : " TO SAVE AND EXIT"),
            fitting({shoulders + " QUIT WITHOUT SAVING", shoulders + " QUIT UNSAVED"})};
}

void loadHighScores()
{
    webLoadStoredScores(); // the browser keeps the table in its own storage
    // Departure: regular-data-files (see textfile.h). A table file that is
    // not a regular file is not read, nor later written: as one that cannot
    // be opened.
    // Departure: table-file-safety. Never through a symbolic link: a link
    // planted as `topten` would have another file read as the table.
    int fd = openDataFile(tableFile, O_RDWR | O_CREAT | O_NOFOLLOW, tableMode);
    if (!dataFileOpened(fd)) {
        // Departure: read-only-table. A table the player may read but not
        // write (left by a game run as another user) is still shown; only a
        // save to it fails, and says so.
        fd = openDataFile(tableFile, O_RDONLY | O_NOFOLLOW);
    }
    if (!dataFileOpened(fd)) {
        return; // no table file: the table stays empty
    }
    unsigned char image[tableBytes];
    const ssize_t got = read(fd, image, sizeof image);
    close(fd);
    takeHighScoreImage(image, got);
    loadSpeedMarks();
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

// The table file opened for the save: never through a symbolic link, only a
// regular file, only the player's own. -1 with `why` set when it is refused.
int openTableForSave(const char*& why)
{
    bool notRegular = false;
    const int fd = openDataFile(tableFile, O_RDWR | O_CREAT | O_NOFOLLOW, tableMode, &notRegular);
    if (!dataFileOpened(fd)) {
        why = notRegular ? notRegularFileText : (errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || status.st_uid != geteuid()) {
        close(fd);
        why = "it belongs to another user";
        return -1;
    }
    return fd;
}

// True while the name `topten` still names the file open as `fd`: another
// game's save replaces the file, and a lock on the replaced one guards nothing.
bool stillTheTableFile(int fd)
{
    struct stat open {};
    struct stat named {};
    return fstat(fd, &open) == 0 && lstat(tableFile, &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// Waits for the table's lock until `deadline` (SDL ticks), keeping the window
// answered meanwhile.
bool lockTable(int fd, Uint32 deadline)
{
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return true; // a file system without locks: saved as before, unguarded
        }
        if (static_cast<Sint32>(gameTicks() - deadline) >= 0) {
            return false;
        }
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            SDL_PumpEvents();
        }
        gameDelay(lockPollMs);
    }
    return true;
}

// The table file locked and still named `topten`, or -1 with `result` and
// `why` saying why not.
int openLockedTable(SaveResult& result, const char*& why)
{
    const Uint32 deadline = gameTicks() + lockWaitMs;
    for (;;) {
        const int fd = openTableForSave(why);
        if (fd == -1) {
            result = SaveResult::Refused;
            return -1;
        }
        if (!lockTable(fd, deadline)) {
            close(fd);
            result = SaveResult::Busy;
            why = "the table is busy (another game holds it); the entry was not saved";
            return -1;
        }
        if (stillTheTableFile(fd)) {
            return fd;
        }
        close(fd); // replaced while this game waited: the new file is the table
    }
}

// Copies whatever follows the table in the old file (nothing the game wrote,
// but not the game's to drop) after it into the new one.
bool copyTail(int from, int to)
{
    char buffer[4096];
    for (off_t at = tableBytes;;) {
        const ssize_t got = pread(from, buffer, sizeof buffer, at);
        if (got <= 0) {
            return got == 0;
        }
        if (write(to, buffer, static_cast<size_t>(got)) != got) {
            return false;
        }
        at += got;
    }
}

// Writes the table into a new file beside `topten` and renames it over it, so
// the file is always either the old table or the whole new one, and whatever
// `topten` names by then (even a link swapped in) is replaced, never written
// through. A folder the player may not write into keeps the in-place write
// through the locked descriptor. 0 or the errno of the failure; on success
// `renamed` is the new file, still open and locked (-1 for the in-place write).
int writeTable(int fd, int& renamed)
{
    renamed = -1;
    char temporary[] = "topten.XXXXXX";
    const int out = mkstemp(temporary);
    if (out == -1) {
        if (errno != EACCES && errno != EPERM) {
            return errno;
        }
        const ssize_t written = pwrite(fd, highScores, tableBytes, 0);
        return written == tableBytes ? 0 : (written < 0 ? errno : ENOSPC);
    }
    // Departure: save-under-lock. The lock goes with the new file: a game that
    // opens `topten` once it is renamed waits for this save's marks and
    // replays too, instead of pruning them away with its own table.
    flock(out, LOCK_EX | LOCK_NB);
    struct stat status {};
    fstat(fd, &status);
    fchmod(out, status.st_mode & 07777);
    int error = 0;
    const ssize_t written = write(out, highScores, tableBytes);
    if (written != tableBytes) {
        error = written < 0 ? errno : ENOSPC;
    } else if (!copyTail(fd, out) || fsync(out) != 0) {
        error = errno != 0 ? errno : EIO;
    }
    if (error == 0 && rename(temporary, tableFile) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary);
        close(out);
        return error;
    }
    renamed = out;
    return 0;
}

// The moment the table was written, by the file system's own clock.
timespec writtenAt(int fd)
{
    struct stat status {};
    fstat(fd, &status);
    return status.st_mtim;
}

} // namespace

SaveResult saveHighScore()
{
    webRereadStoredScores(); // the browser: what another tab stored since is read below
    // Departure: table-read-before-save. Another game in the same folder (or
    // another tab) may have saved since this one read the table: the file is
    // read again under an exclusive lock, and the entry goes into the table as
    // it stands now, so neither game's entry is lost.
    // Departure: table-file-safety. The file is opened once without following
    // links and only when it is the player's own regular file; the lock is
    // waited for a few seconds at most (another game that hangs holding it must
    // not hang this one); the new table goes into a new file renamed over the
    // old one. Whatever fails is said on stderr and returned for the screen.
    SaveResult result = SaveResult::Saved;
    const char* why = "";
    const int fd = openLockedTable(result, why);
    insertRoundEntry(dataFileOpened(fd) && takeSavedTable(fd));
    if (!dataFileOpened(fd)) {
        reportUnsavedTable(why); // the table in memory is still sorted and shown
        return result;
    }
    int renamed = -1;
    const int error = writeTable(fd, renamed);
    if (error != 0) {
        close(fd); // which lets the lock go
        reportUnsavedTable(std::strerror(error));
        return error == ENOSPC || error == EDQUOT ? SaveResult::NoSpace : SaveResult::Failed;
    }
    ScoreEntry entry{};
    std::memcpy(entry.name, roundEntry.name, strnlen(roundEntry.name, sizeof entry.name - 1));
    entry.score = game.rescuePoints;
    entry.killed = roundEntry.killed;
    entry.frames = roundEntry.frames;
    // The browser keeps the table in its own storage, where another tab may
    // be saving at the same moment: the entry is merged there in one step, and
    // the table that holds both comes back to be shown.
    if (webStoreScores(&entry, sizeof entry)) {
        const int stored = openDataFile(tableFile, O_RDONLY | O_NOFOLLOW);
        if (dataFileOpened(stored)) {
            takeSavedTable(stored);
            close(stored);
        }
    }
    // Departure: save-under-lock. The table is saved first, then the mark and
    // the replays, all still under the lock and against the table as written:
    // a second game saving at the same time keeps its own mark and replay, and
    // the entry never loses its place on the disk to its replay.
    // Departure: speed-marks. The entry is marked when its round ran below
    // full speed.
    keepSpeedMark(entry, roundEntry.speedPercent);
    removeStaleSaveTemporaries(writtenAt(renamed != -1 ? renamed : fd));
    keepEntryReplay(entry);
    if (renamed != -1) {
        close(renamed);
    }
    close(fd); // which lets the lock go
    return SaveResult::Saved;
}

const char* saveResultLine(SaveResult result)
{
    switch (result) {
    case SaveResult::Saved:
        return nullptr;
    case SaveResult::Busy:
        return "TABLE BUSY - NOT SAVED";
    case SaveResult::NoSpace:
        return "DISK FULL - NOT SAVED";
    case SaveResult::Refused:
        return "TABLE NOT WRITABLE - NOT SAVED";
    case SaveResult::Failed:
        break;
    }
    return "WRITE FAILED - NOT SAVED";
}

void formatScoreRow(const ScoreEntry& entry, char* out, size_t size)
{
    // Departure: name-without-zero-byte. At most nine characters of the name: a name written without its zero byte
    // must not run on into the numbers after it.
    std::snprintf(out, size, "%-9.9s %3d %3d %4d", entry.name, entry.killed, entry.score, entry.frames);
}

void drawSpeedMark(SDL_Surface* dst, const ScoreEntry& entry, int y)
{
    const int percent = entrySpeed(entry);
    if (percent >= 100) {
        return;
    }
    // Departure: speed-marks. A badge right of the table's frame, in the band
    // a picked entry's frame spans: "AT 70" for a round played at 70% of full
    // speed.
    char mark[16];
    std::snprintf(mark, sizeof mark, "AT %d", percent);
    const FontStyle& tiny = fontStyles[StyleTiny];
    const int width = static_cast<int>(std::strlen(mark)) * tiny.glyphWidth;
    boxColor(dst, static_cast<Sint16>(speedMarkX), static_cast<Sint16>(y - 1),
             static_cast<Sint16>(speedMarkX + width + 4), static_cast<Sint16>(y + tiny.glyphHeight + 1), nameBoxBorder);
    boxColor(dst, static_cast<Sint16>(speedMarkX + 1), static_cast<Sint16>(y),
             static_cast<Sint16>(speedMarkX + width + 3), static_cast<Sint16>(y + tiny.glyphHeight), nameBoxInside);
    drawText(dst, speedMarkX + 3, y + 1, mark, -1, StyleTiny);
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
        drawSpeedMark(dst, highScores[i], 47 + 15 * i);
    }
    if (dst == screen) {
        drawPicturePrompt(PicturePrompt::Table); // Departure: key-prompts
    }
    SDL_Flip(dst);
}

void showSaveFailure(SDL_Surface* dst, SaveResult result)
{
    const char* line = saveResultLine(result);
    if (line == nullptr) {
        return;
    }
    // Departure: failed-save-shown. The table shown holds the entry, but the
    // file does not: the screen says so, not only the log.
    const int width = static_cast<int>(std::strlen(line)) * fontStyles[StyleTable].glyphWidth;
    const int x = (screenWidth - width) / 2;
    // Between the table's frame and the picture's "PRESS START" below it.
    boxColor(dst, static_cast<Sint16>(x - 4), 201, static_cast<Sint16>(x + width + 3), 211, nameBoxBorder);
    boxColor(dst, static_cast<Sint16>(x - 3), 202, static_cast<Sint16>(x + width + 2), 210, nameBoxInside);
    drawText(dst, x, 202, line, -1, StyleTable);
    SDL_Flip(dst);
}

NameStep editNameStep(SDL_Surface* dst)
{
    // Departure: signal-saves-entry. A logout, a shutdown or a closed
    // terminal ends the game with a signal: the entry is saved with the name as
    // it stands, as when the window is closed, before the signal is served.
    if (signalPending()) {
        lastSaveResult = saveHighScore();
        return NameStep::SavedThenQuit;
    }
    drawNameEditor(dst);
    SDL_Event event;
    if (!nextEditorEvent(&event)) {
        return NameStep::GoOn;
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
        lastSaveResult = saveHighScore();
        return NameStep::SavedThenQuit;
    }
    return NameStep::GoOn;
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
    if (!firstPass && picture != nullptr) {
        SDL_Rect lines = underEditorLines;
        SDL_Rect at = lines;
        SDL_BlitSurface(picture, &lines, dst, &at);
    }
    boxColor(dst, 8, 146, 192, 166, nameBoxBorder);
    boxColor(dst, 10, 148, 190, 164, nameBoxInside);
}

bool enterHighScore(SDL_Surface* dst, EditorNext next)
{
    editorNext = next;
    SDL_Surface* picture = loadBmp(editorPicture);
    applyFullScreenClip(dst);
    const bool qualifies = scoreQualifies();
    if (qualifies) {
        holdSignals(true); // a signal now saves the entry first (editNameStep)
        bool firstPass = true;
        for (;;) {
            drawNameBackdrop(dst, picture, firstPass);
            firstPass = false;
            const NameStep step = editNameStep(dst);
            if (step != NameStep::GoOn) {
                // Departure: table-before-replays. The round's replay is kept
                // only once its entry is: the disk's last space goes to the
                // table, not to a copy of the round.
                keepLastRoundReplay();
            }
            if (step == NameStep::Quit) {
                exitToMenu(); // nothing is saved
            }
            if (step == NameStep::SavedThenQuit) {
                SDL_FreeSurface(picture);
                holdSignals(false);
                serviceSignal(); // a signal leaves with its own messages
                exitToMenu();
            }
            if (step == NameStep::Saved) {
                break;
            }
        }
        holdSignals(false); // saved: a signal now simply ends the game
    }
    SDL_FreeSurface(picture);
    return qualifies;
}
