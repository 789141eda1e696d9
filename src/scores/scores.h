// The ten-place high-score table, its file "topten" and the name editor.
#pragma once

#include <SDL.h>

#include <cstdint>

// One place of the table, and the finished round. The same 16 bytes in memory
// and in the file, numbers little-endian.
struct ScoreEntry {
    char name[10];  // zero-ended; bytes after the terminator keep what was there
    int16_t score;  // the sort key; 0 marks an empty place
    int16_t killed;
    int16_t frames;
};
static_assert(sizeof(ScoreEntry) == 16, "a table entry is 16 bytes on disk");

inline constexpr int highScoreCount = 10;

extern ScoreEntry highScores[highScoreCount];
extern ScoreEntry roundEntry; // filled by finishRound; its name is edited in place
extern int16_t nameCursor;

void loadHighScores();
int compareScores(const ScoreEntry& a, const ScoreEntry& b);
void saveHighScore();
void showHighScores(SDL_Surface* dst);
// One redraw of the name editor and at most one event: -1 quit chord, 0 go on, 1 saved.
int editNameStep(SDL_Surface* dst);
// True when the round's final score entered the table (and was saved).
bool enterHighScore(SDL_Surface* dst);
