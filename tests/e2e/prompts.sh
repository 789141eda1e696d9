#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# The waits name the key that goes on: Enter with the shipped bindings (the
# other tests walk through them so), and the key the settings file binds to
# start instead. The PAUSED box names the key bound to A, which resumes, and
# the settings key.
source "$(dirname "$0")/lib.sh"

rebound_keys() {
    # Start on Z alone, A on Q, Y on W (SDL key numbers 122, 113 and 119);
    # the pad buttons as shipped.
    printf 'b:8,122,0,6\nb:12,113,0,2\nb:15,119,0,3\n' >"$FOLDER/settings"
    start_game
    wait_for_prompted_picture brand bmp/brand.bmp "PRESS Z"
    key Return
    sleep 1
    shows_prompted_picture brand-still bmp/brand.bmp "PRESS Z" || fail "Enter went on, bound to nothing"
    through_opening_screens "$DEFAULT_TABLE_ROW" Z z
    # Y on W (119): the title's line of the best rounds names W.
    expect_text title $((160 - 4 * 14)) 222 "$STYLE_SMALL" "W  BEST ROUNDS"
    # CONTROLS lists them too: start's row (the third) and Y's (the eighth).
    expect_text controls 84 $((49 + 2 * 11)) "$STYLE_TABLE" Z
    expect_text controls 84 $((49 + 7 * 11)) "$STYLE_TABLE" W
    key z
    wait_until "play" frames_above playing 0
    key l
    wait_for_text paused 128 95 "$STYLE_MESSAGE" PAUSED
    expect_text paused $((154 - 4 * 21)) 117 "$STYLE_SMALL" "PRESS Q  TAB SETTINGS"
    key q
    wait_until "play to resume" frames_above resumed "$(frame_counter paused | sed 's/^0*//')"
    log "Q resumed"
    stop_game
}

run_cases rebound_keys
