#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# The settings page on a French (AZERTY) keyboard: opened with Tab from the
# title, the directions rebound to Z, Q, S and D by pressing them, start to X
# (X's key swaps over to Enter), and on leaving the settings file holds them;
# the title and help pages then name X, and in the round D steers right.
source "$(dirname "$0")/lib.sh"

page_title() { text_at "$1" 4 4 "$STYLE_SMALL" "$2"; }
page_line() { text_at "$1" 4 230 "$STYLE_SMALL" "$2"; }
shows_page() { shot "$1" && [ "$(page_title "$1" "${#2}")" = "$2" ]; }

# Rebinds the row under the cursor to KEY and checks the page's line.
rebind() { # NAME KEY LINE
    key a
    wait_until "the capture" capture_asked "$1-asking"
    key "$2"
    wait_until "'$3'" shows_line "$1" "$3"
    log "$3"
}
capture_asked() { shot "$1" && [ "$(page_line "$1" 13)" = "PRESS THE NEW" ]; }
shows_line() { shot "$1" && [ "$(page_line "$1" "${#2}")" = "$2" ]; }

azerty_round() {
    setxkbmap -display "$DISPLAY" fr
    # Without orcas nothing ends the round while D is tried: they hunt the
    # player fish wherever the round's seed (the clock's) puts them.
    printf 'no orcas\n#:0\n' >"$FOLDER/bmp/predator.elf"
    start_game
    wait_for_prompted_picture brand bmp/brand.bmp "PRESS ENTER"
    key Return
    wait_for_prompted_picture title bmp/shoalward.bmp "PRESS ENTER"
    expect_text title 220 4 "$STYLE_SMALL" "TAB SETTINGS"
    key Tab
    wait_until "the settings page" shows_page settings SETTINGS
    key a
    wait_until "the controls" shows_page controls CONTROLS
    rebind up z "Z BOUND"
    key Down Down
    rebind left q "Q BOUND"
    key Down Down
    rebind down s "S BOUND"
    key s s # the arrow down is free now
    rebind right d "D BOUND"
    key s s
    rebind start x "X SWAPPED WITH X"
    key Escape
    wait_until "the settings page" shows_page settings-again SETTINGS
    key Escape
    wait_for_prompted_picture title-rebound bmp/shoalward.bmp "PRESS X"
    # Up keeps the keypad's 8 (264) and the d-pad (11); start keeps Space (32).
    grep -q '^b:0,122,264,11 ' "$FOLDER/settings" || fail "settings: no up on Z: $(cat "$FOLDER/settings")"
    grep -q '^b:8,120,32,6 ' "$FOLDER/settings" || fail "settings: no start on X"
    grep -q '^b:14,13,0,0 ' "$FOLDER/settings" || fail "settings: X's key is not Enter"
    log "the settings file holds the new keys"
    key x
    wait_for_prompted_picture help bmp/help.bmp "PRESS X"
    key x
    wait_for_prompted_picture controls bmp/controls.bmp "PRESS X"
    key x
    wait_until "the high-score table" shows_table table-opening "$DEFAULT_TABLE_ROW"
    key x
    wait_for_text save-the-fish 104 95 "$STYLE_MESSAGE" "SAVE THE FISH"
    expect_text save-the-fish $((154 - 4 * 7)) 117 "$STYLE_SMALL" "PRESS X"
    key x
    wait_until "play" frames_above playing 0
    # The map view (X, on Enter now), then D held: the player's dot goes right.
    key Return
    wait_until "the map view" shows_minimap_now map-before
    # The round's seed may have put the fish by the world's right edge, where
    # going right sets it back inside, or under the HUD's saved icon: Q held
    # first brings its dot into the open, left of x 240.
    keydown q
    wait_until "Q to bring the dot left of x 240" dot_left_of map-before 240
    keyup q
    read -r x0 _ < <(read_shot find map-before "$MINIMAP_PLAYER")
    # Looked at every 0.3 s while D is held.
    keydown d
    x1=none
    for look in 1 2 3 4 5 6; do
        sleep 0.3
        shot "map-after-$look"
        read -r x1 _ < <(read_shot find "map-after-$look" "$MINIMAP_PLAYER")
        [ "${x1:-none}" != none ] && [ "$x1" -gt "$x0" ] && break
    done
    keyup d
    [ "${x1:-none}" != none ] && [ "$x1" -gt "$x0" ] || fail "D did not steer right: the dot went from x $x0 to ${x1:-none}"
    log "D steered right: the dot went from x $x0 to $x1"
    stop_game
    setxkbmap -display "$DISPLAY" us
}
dot_left_of() { # NAME X
    local x
    shows_minimap_now "$1" || return 1
    read -r x _ < <(read_shot find "$1" "$MINIMAP_PLAYER")
    [ "$x" != none ] && [ "$x" -lt "$2" ]
}
shows_minimap_now() { shot "$1" && [ "$(count_colour "$1" "$MINIMAP_OCEAN")" -gt 38400 ]; }

run_cases azerty_round
