#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
#
# The X server goes away under a running game (a logout, a crashed server):
# the game says so in one line and ends with status 1, audio closed first,
# instead of dying of a segmentation fault in the audio thread after Xlib's
# own fatal error. Three times during play, once on the opening picture.
source "$(dirname "$0")/lib.sh"

LINE="Display lost: the X server went away."

# Each case needs an X server of its own: the last one was killed.
fresh_x() {
    rm -f "$WORK/displayfd"
    start_x
}

lose_display() {
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
    expect_exit 1 30
    expect_stderr_ends_with "$LINE"
    log "left with its line and status 1"
}

for run in 1 2 3; do
    prepare_folder
    fresh_x
    start_game
    through_opening_screens "$DEFAULT_TABLE_ROW"
    key Return
    sleep 1
    play_shot "playing-$run"
    lose_display
done

prepare_folder
fresh_x
start_game
wait_for_picture brand bmp/brand.bmp
lose_display
