// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

#include "screens/nameeditor.h"

#include "exit/exit.h"
#include "input/buttons.h"
#include "input/events.h"
#include "input/settings.h"
#include "render/font.h"
#include "render/surfaces.h"
#include "scores/keptreplays.h"
#include "scores/scores.h"
#include "screens/prompt.h"
#include "screens/scoretable.h"
#include "world/world.h"

#include <SDL_gfxPrimitives.h>

#include <cstdio>
#include <initializer_list>

int16_t nameCursor = 0;

namespace {

constexpr const char* editorPicture = "bmp/topten2.bmp";
// An editor with nothing to do redraws this often; a press is still taken
// within one short nap.
constexpr Uint32 idleRedrawMs = 50;

constexpr SDL_Rect fullScreen = {0, 0, screenWidth, screenHeight};
constexpr SDL_Rect underNameBox = {10, 148, 180, 16};
// The editor's lines: redrawn on every pass, since their words follow the
// buttons the player last used.
constexpr int editorLinesX = 12;
constexpr size_t editorLineChars = (screenWidth - editorLinesX - 4) / 8;
constexpr SDL_Rect underEditorLines = {0, 182, screenWidth, 42};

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
    bool taken = false;
    Uint32 slept = 0;
    pollEvents(
        nextEvent,
        [&](const SDL_Event& next) {
            *event = next;
            taken = true;
            return false;
        },
        [&] {
            if (slept >= idleRedrawMs) {
                return false;
            }
            restAfterEmptyPoll();
            slept += idlePollMs;
            return true;
        });
    return taken;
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
