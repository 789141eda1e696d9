#include "scores/scores.h"

ScoreEntry highScores[highScoreCount] = {};
ScoreEntry roundEntry = {{' '}, 0, 0, 0};
int16_t nameCursor = 0;

// The table, its file and the name editor arrive with the high-score work.
void loadHighScores() {}
int compareScores(const ScoreEntry& a, const ScoreEntry& b)
{
    return a.score < b.score ? 1 : (a.score > b.score ? -1 : 0);
}
void saveHighScore() {}
void showHighScores(SDL_Surface*) {}
int editNameStep(SDL_Surface*) { return 1; }
bool enterHighScore(SDL_Surface*) { return false; }
