// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "scores/scores.h"

#include "data/textfile.h"
#include "platform/clock.h"
#include "platform/web.h"
#include "scores/keptreplays.h"
#include "scores/leftovers.h"
#include "scores/speedmarks.h"
#include "world/world.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

ScoreEntry highScores[highScoreCount] = {};
RoundEntry roundEntry = {{' '}, 0, 0, 0};
SaveResult lastSaveResult = SaveResult::Saved;

namespace {

constexpr const char* tableFile = "topten";
constexpr mode_t tableMode = 0660;
constexpr ssize_t tableBytes = sizeof highScores;
constexpr int qualifyingFloor = 100;
// Another game saves in well under a second: a lock held longer than this is
// a game that hangs, and the save gives up instead of hanging with it.
constexpr Uint32 lockWaitMs = 3000;
constexpr Uint32 lockPollMs = 10;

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

} // namespace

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

bool scoreQualifies()
{
    const int16_t score = game.rescuePoints;
    return score > qualifyingFloor && score > highScores[highScoreCount - 1].score;
}
