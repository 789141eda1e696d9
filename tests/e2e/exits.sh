#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# The ways out of the game, each from a fresh folder: the quit event (Escape or
# a closed window) in a wait, a closed window or Escape during play (ending the
# round first, its negative score shown with the minus), SIGTERM during play
# and SIGINT in a wait, a missing picture and a missing world file, with their
# messages and exit statuses.
source "$(dirname "$0")/lib.sh"

# "At once": no further button is needed, only the time to shut down.
AT_ONCE=5

into_play() {
    start_game
    through_opening_screens "$DEFAULT_TABLE_ROW"
    key Return
    wait_until "play" frames_above play 10
}

# The signal messages, each on its own line, end the game's standard error.
expect_signal_messages() { # NUMBER
    expect_stderr_ends_with "caught signal $1" "yarr, going down with the ship"
}

# The game never printed either of them.
expect_no_signal_messages() {
    ! grep -q -e "caught signal" -e "yarr" "$GAME_STDERR" || fail "a signal message was printed"
}

escape_in_wait() {
    start_game
    wait_for_picture brand bmp/brand.bmp
    key Escape
    expect_exit 0 "$AT_ONCE"
    expect_no_signal_messages
}

# What a window manager's close button sends; xdotool's windowclose would
# destroy the window outright instead.
window_closed_in_wait() {
    start_game
    wait_for_picture brand bmp/brand.bmp
    key Return
    wait_for_picture title bmp/shoalward.bmp
    "$E2E_CLOSE_WINDOW" "$WINDOW"
    expect_exit 0 "$AT_ONCE"
    expect_no_signal_messages
}

# The quit event during play ends the round like a death; in the wait after the
# overlay it ends the game.
window_closed_in_play() {
    into_play
    "$E2E_CLOSE_WINDOW" "$WINDOW"
    wait_for_text closed-in-play 87 95 "$STYLE_MESSAGE" "YOUR FISH IS DEAD"
    sleep 1.5 # the game ignores the buttons and the window for a second
    "$E2E_CLOSE_WINDOW" "$WINDOW"
    expect_exit 0 "$AT_ONCE"
    expect_no_signal_messages
}

# A world with no school fish to save: quitting ends the round with one point
# taken for no kill, and the overlay shows the score with its minus sign. The
# second quit, in the wait after it, ends the game.
negative_score_on_quit() {
    printf 'only the player fish\n#:1\nf:0,0,0\n' >"$FOLDER/bmp/fish.elf"
    printf 'no orcas\n#:0\n' >"$FOLDER/bmp/predator.elf"
    into_play
    key Escape
    wait_for_text negative-score 87 95 "$STYLE_MESSAGE" "YOUR FISH IS DEAD"
    local shown
    shown=$(text_at negative-score 50 184 "$STYLE_HUD" 11 | trimmed)
    [ "$shown" = "SCORE -1" ] || fail "the overlay shows '$shown', expected SCORE -1"
    sleep 1.5 # the game ignores the buttons for a second
    key Escape
    expect_exit 0 "$AT_ONCE"
}

sigterm_in_play() {
    into_play
    kill -TERM "$GAME_PID"
    expect_exit 0 "$AT_ONCE"
    expect_signal_messages 15
}

sigint_in_wait() {
    start_game
    wait_for_picture brand bmp/brand.bmp
    kill -INT "$GAME_PID"
    expect_exit 0 "$AT_ONCE"
    expect_signal_messages 2
}

# The help's first page is shown after the title.
missing_picture() {
    rm "$FOLDER/bmp/help.bmp"
    start_game
    wait_for_picture brand bmp/brand.bmp
    key Return
    wait_for_picture title bmp/shoalward.bmp
    key Return
    expect_exit 1
    tail -n 1 "$GAME_STDERR" | grep -qx "Error loading bmp/help\.bmp: .\+" ||
        fail "the last message is '$(tail -n 1 "$GAME_STDERR")'"
}

missing_world_file() {
    rm "$FOLDER/bmp/fish.elf"
    launch_game # it ends before any picture shows
    expect_exit 255
    expect_stderr_ends_with "fatal error reading bmp/fish.elf"
}

CASES=(escape_in_wait window_closed_in_wait window_closed_in_play negative_score_on_quit sigterm_in_play sigint_in_wait
    missing_picture missing_world_file)

run_cases "${CASES[@]}"
