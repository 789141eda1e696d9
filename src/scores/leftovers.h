// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// The temporary files a save makes beside the files it replaces ("topten.",
// "speeds." and "settings." with six letters or digits, "replays/.replay-"
// with six, not all small letters): a save killed half way leaves its one
// behind, and nothing else ever takes it away.
#pragma once

#include <ctime>

// Removes the player's own regular files with those names whose last change is
// a minute or more before `now` (a time of the file system's own clock: a save
// that is still writing its file changed it moments ago) and whose bytes begin
// as a save's do.
void removeStaleSaveTemporaries(const timespec& now);
