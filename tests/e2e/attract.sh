#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# The title left alone: after 20 s it plays the demo round that ships with the
# game, marked DEMO, and a key brings the title back; the game then goes on
# from the title as ever. Y on the title shows the table of best rounds, and
# going on from it brings the title back too.
source "$(dirname "$0")/lib.sh"


demo_playing() { # NAME
    shot "$1" && [ "$(text_at "$1" 144 14 "$STYLE_SMALL" 4)" = DEMO ] && ! shows_picture "$1" bmp/shoalward.bmp
}

title_left_alone() {
    start_game
    wait_for_picture brand bmp/brand.bmp
    key Return
    wait_for_picture title bmp/shoalward.bmp
    local shown=$SECONDS
    sleep 15
    shows_picture still-title bmp/shoalward.bmp || fail "the title did not wait 20 s before its demo"
    wait_until "the demo" demo_playing demo
    log "the demo began about $((SECONDS - shown)) s after the title"
    [[ $(frame_counter demo) =~ ^[0-9]{8}$ ]] || fail "the demo shows no frame counter"
    sleep 2
    demo_playing demo-later || fail "the demo stopped on its own within 2 s"
    [ "$(shots_differ_by demo demo-later)" != 0 ] || fail "the demo stands still"
    key space
    wait_for_picture title-again bmp/shoalward.bmp
    log "a key brought the title back"

    # Y: the table of best rounds (the default one), and on from it to the title.
    key y
    wait_until "the table of best rounds" shows_table best-rounds "$DEFAULT_TABLE_ROW"
    key Return
    wait_for_picture title-after-table bmp/shoalward.bmp

    # The game goes on from the title as it always did.
    key Return
    wait_for_picture help bmp/help.bmp
    key Escape
    expect_exit 0
}

run_cases title_left_alone
