// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// A desktop's display going away under the game (a logout, an X server that
// crashed or was stopped).
#pragma once

#if SHOALWARD_X11
// Once the video is up: when the X server goes away, the game says so in one
// line and ends with status 1 through exitProgram, audio closed first.
void catchLostDisplay();
#else
inline void catchLostDisplay() {}
#endif
