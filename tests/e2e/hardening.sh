#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Faults from outside the game, each from a fresh folder: the game started with
# its standard error stream closed; a FIFO with no writer in place of a world
# file, the sound list, an effect, a picture or the high-score file; a sound
# list whose count is far beyond the bound; an ocean picture whose header
# claims 65535x65535 pixels; no display at all. Each ends with its message and
# status within a few seconds, or plays on.
source "$(dirname "$0")/lib.sh"

# "At once": the time to start and to shut down on a loaded machine.
AT_ONCE=5

# The error stream closed: the display connection must not take its number,
# or the joystick's message would go into it and the game would wait for ever.
launch_without_stderr() {
    RUNS=$((RUNS + 1))
    GAME_STDERR=
    WINDOW=
    (cd "$FOLDER" && exec env SDL_AUDIODRIVER=dummy SDL12COMPAT_WINDOW_SCALING=3 \
        SDL12COMPAT_SCALE_METHOD=nearest ./shoalward 2>&-) &
    GAME_PID=$!
}

stderr_closed() {
    start_game launch_without_stderr
    wait_for_picture brand bmp/brand.bmp
    key Escape
    expect_exit 0 "$AT_ONCE"
}

fifo_as_world_file() {
    rm "$FOLDER/bmp/fish.elf"
    mkfifo "$FOLDER/bmp/fish.elf"
    launch_game
    expect_exit 255 "$AT_ONCE"
    expect_stderr_ends_with "fatal error reading bmp/fish.elf"
}

fifo_as_sound_list() {
    rm "$FOLDER/wav/racket.elf"
    mkfifo "$FOLDER/wav/racket.elf"
    launch_game
    expect_exit 255 "$AT_ONCE"
    expect_stderr_ends_with "error reading wav/racket.elf"
}

# An effect that is not a regular file is reported and the game plays on.
fifo_as_effect() {
    rm "$FOLDER/wav/jingle.wav"
    mkfifo "$FOLDER/wav/jingle.wav"
    start_game
    wait_for_picture brand bmp/brand.bmp
    grep -qx "error load wav/jingle\.wav: not a regular file" "$GAME_STDERR" || fail "no message for the effect"
    key Escape
    expect_exit 0 "$AT_ONCE"
}

fifo_as_picture() {
    rm "$FOLDER/bmp/brand.bmp"
    mkfifo "$FOLDER/bmp/brand.bmp"
    launch_game
    expect_exit 1 "$AT_ONCE"
    expect_stderr_ends_with "Error loading bmp/brand.bmp: not a regular file"
}

# A high-score file that is not a regular file is one that cannot be read: an
# empty table, and nothing written to it.
fifo_as_table() {
    mkfifo "$FOLDER/topten"
    start_game
    through_opening_screens "$BLANK_TABLE_ROW"
    key Escape
    expect_exit 0 "$AT_ONCE"
    [ -p "$FOLDER/topten" ] || fail "topten is no longer the FIFO"
}

huge_sound_count() {
    printf 'Sound list\n#:2000000000\nw:bite\n' >"$FOLDER/wav/racket.elf"
    launch_game
    expect_exit 1 "$AT_ONCE"
    expect_stderr_ends_with "fatal error in wav/racket.elf line 2: count above 256 effects"
}

# 118 bytes claiming 65535x65535 at 32 bits; the ocean picture is loaded
# behind the title.
huge_picture_header() {
    {
        printf 'BM\x76\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
        printf '\x28\x00\x00\x00\xff\xff\x00\x00\xff\xff\x00\x00\x01\x00\x20\x00'
        head -c 88 /dev/zero
    } >"$FOLDER/bmp/agua2.bmp"
    [ "$(stat -c %s "$FOLDER/bmp/agua2.bmp")" = 118 ] || fail "the picture is not 118 bytes"
    start_game
    wait_for_picture brand bmp/brand.bmp
    key Return
    expect_exit 1 "$AT_ONCE"
    expect_stderr_ends_with "Error loading bmp/agua2.bmp: the picture claims 65535x65535 pixels, more than 4096x4096"
}

# No display to open: SDL would fall back to its offscreen driver and the game
# would run with no window and no way to reach it.
no_display() {
    launch_game -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
    expect_exit 1 "$AT_ONCE"
    expect_stderr_ends_with "Init err: no display found."
}

CASES=(stderr_closed fifo_as_world_file fifo_as_sound_list fifo_as_effect fifo_as_picture fifo_as_table
    huge_sound_count huge_picture_header no_display)

run_cases "${CASES[@]}"
