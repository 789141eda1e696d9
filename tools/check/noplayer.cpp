// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The high-score table, the name editor, the settings page and the kept
// replays belong to a player at the screen. A replay never writes the table
// and never names an entry: its log only says that the editor ran. The help
// pages a replay opens end with the table, which a check shows nowhere.
#include "scores/keptreplays.h"
#include "scores/scores.h"
#include "screens/nameeditor.h"
#include "screens/scoretable.h"
#include "screens/settingspage.h"
#include "standin.h"

// The round just finished, as finishRound fills it; nothing else of the table
// is kept in a check, so no entry has a replay and nothing is saved.
ScoreEntry highScores[highScoreCount] = {};
RoundEntry roundEntry = {{' '}, 0, 0, 0};
SaveResult lastSaveResult = SaveResult::Saved;

void showHighScores(SDL_Surface*) {}

bool scoreQualifies()
{
    notInCheck("the table's places");
}
void showSaveFailure(SDL_Surface*, SaveResult)
{
    notInCheck("the table's save");
}
bool enterHighScore(SDL_Surface*, EditorNext)
{
    notInCheck("the name editor");
}
bool runSettingsPage()
{
    notInCheck("the settings page");
}
bool entryHasReplay(const ScoreEntry&)
{
    notInCheck("the kept replays");
}
void entryReplayPath(const ScoreEntry&, char*, size_t)
{
    notInCheck("the kept replays");
}
void keepLastRoundReplay()
{
    notInCheck("the kept replays");
}
