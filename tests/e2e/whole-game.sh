#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# A whole game, played with the keyboard in a real window: the opening
# screens, play with steering, pause and resume, the map view with a boost, the
# help and back, the quit chord, the game-over overlay, a new round with A, the
# quit chord again, the consolation picture, the unchanged table, the last
# picture and a clean exit.
#
# The world is the shipped one without its orcas: they hunt the player fish
# and often catch it within the first hundred frames, which would end the
# round at a moment of their choosing. Their rules are the replays' business.
source "$(dirname "$0")/lib.sh"

# --- helpers of this test ---

faces() { # NAME WANT
    play_shot "$1"
    [ "$(read_shot facing "$1")" = "$2" ]
}

# Steers with an xdotool action (repeated while the fish does not show the new
# heading: an island may have turned it meanwhile) until the player fish at
# the centre of the scene faces WANT.
steer() { # WANT XDOTOOL-ACTION...
    local want=$1
    shift
    local deadline=$((SECONDS + WAIT_SECONDS))
    xdotool "$@"
    until faces "steer-$want" "$want"; do
        game_alive || fail "the game ended while steering $want"
        [ $SECONDS -lt $deadline ] || fail "the player fish never faced $want"
        xdotool "$@"
        sleep 0.1
    done
    log "the player fish faces $want"
}

# Up and Left held together turn the player fish up-left; releasing Left while
# Up is still held turns it up. An island the fish swims into turns it at
# random, so the whole sequence is tried again until it shows through.
check_held_arrows() {
    local attempt
    for attempt in 1 2 3 4 5; do
        steer up-left keyup Left keyup Up keydown Up keydown Left
        keyup Left
        if poll_for 3 faces steer-up up; then
            keyup Up
            log "releasing Left with Up held turns the player fish up"
            return 0
        fi
        keyup Up
    done
    fail "releasing Left with Up held never turned the player fish up"
}

# The minimap's ocean covers most of the screen; the scene shows next to none of it.
is_minimap() { [ "$(count_colour "$1" "$MINIMAP_OCEAN")" -gt 38400 ]; }
shows_minimap() { shot "$1" && is_minimap "$1"; }
shows_scene() { play_shot "$1" && [ "$(count_colour "$1" "$MINIMAP_OCEAN")" -lt 10000 ]; }

# The islands of the private world on the minimap: the pixel inside the top-left
# corner of each island's box (its centre divided by 4) is island grey, unless
# the player fish's box or its ring (white between black circles) lies over it,
# or it lies in the rectangle a box covers.
expect_minimap_islands() { # NAME [X1 Y1 X2 Y2]
    local name=$1 x y got
    local -a box=("${@:2}")
    while IFS=, read -r x y; do
        if [ ${#box[@]} = 4 ] && [ $((x / 4 + 1)) -ge "${box[0]}" ] && [ $((x / 4 + 1)) -le "${box[2]}" ] &&
            [ $((y / 4 + 1)) -ge "${box[1]}" ] && [ $((y / 4 + 1)) -le "${box[3]}" ]; then
            continue
        fi
        got=$(pixel "$name" $((x / 4 + 1)) $((y / 4 + 1)))
        [ "$got" = "$MINIMAP_ISLAND" ] || [ "$got" = "$MINIMAP_PLAYER" ] || [ "$got" = 255,255,255 ] ||
            [ "$got" = "$BLACK" ] ||
            fail "$name: the island at ($x, $y) is $got on the minimap"
    done < <(sed -n 's/^i:\([0-9-]*\),\([0-9-]*\),.*/\1,\2/p' "$FOLDER/bmp/islands.elf")
}

# Paused in map view, turns the player fish diagonally, presses B and resumes; the next frames must carry it further than
# an unboosted fish can go (8 pixels a frame at most). The boosted stretch is
# short, so it is measured within the first 11 frames after resuming, paused
# again; an island turning the fish spoils an attempt, and it is retried.
# Leaves the round running.
check_boost() {
    local attempt x0 y0 n0 f0 kp x1 y1 n1 f1 n least paused=0
    for attempt in 1 2 3 4 5; do
        [ "$paused" = 1 ] || key l
        paused=1
        wait_for_text boost-paused 128 95 "$STYLE_MESSAGE" PAUSED
        read -r x0 y0 n0 < <(read_shot find boost-paused "$MINIMAP_PLAYER" | sed 's/none/0 0 0/')
        f0=$((10#$(frame_counter boost-paused)))
        if [ "$n0" != 16 ]; then
            # The player fish's box is hidden (under the message box): swim on.
            key KP_2 l
            paused=0
            poll_for 5 frames_above boost-moved $((f0 + 10)) || true
            continue
        fi
        # Keypad diagonals: 7 up-left, 9 up-right, 1 down-left, 3 down-right.
        # Away from the middle, where the PAUSED box would hide the fish's
        # box at the end, along each axis that has room for a boosted swim
        # (40 minimap pixels at most, kept clear of the HUD's top corners);
        # towards it along one that has not.
        local up=0 left=0
        if [ "$y0" -lt 120 ]; then [ "$y0" -gt 70 ] && up=1; else [ "$y0" -gt 190 ] && up=1; fi
        if [ "$x0" -lt 160 ]; then [ "$x0" -gt 50 ] && left=1; else [ "$x0" -gt 270 ] && left=1; fi
        if [ "$up" = 1 ]; then kp=7; else kp=1; fi
        [ "$left" = 1 ] || kp=$((kp + 2))
        # Paused again a few frames later, the position and the frame counter
        # are read from one still picture: however slow the screenshot, it
        # adds no frames. Two presses of L taken in one frame leave the round
        # paused with no frame between, which the count below passes over.
        key "KP_$kp" b l
        sleep 0.1
        key l
        wait_for_text boost-after 128 95 "$STYLE_MESSAGE" PAUSED
        read -r x1 y1 n1 < <(read_shot find boost-after "$MINIMAP_PLAYER" | sed 's/none/0 0 0/')
        f1=$((10#$(frame_counter boost-after)))
        n=$((f1 - f0))
        log "boost attempt $attempt: $n frames from ($x0, $y0) to ($x1, $y1) on the minimap"
        [ "$n1" = 16 ] && [ "$n" -ge 1 ] && [ "$n" -le 11 ] || continue
        # Minimap pixels are 4 world pixels: a move of d minimap pixels is at
        # least 4 (d - 1) + 1 world pixels. An unboosted fish goes 8 a frame at
        # most along each axis (speed 6 and a current of 2), so more than that
        # on both axes is the boost's doing, however many of the frames it
        # lasted: how soon the resumed round takes the presses is the
        # machine's, not the game's.
        local ax=$((x1 - x0)) ay=$((y1 - y0))
        [ "$kp" = 7 ] || [ "$kp" = 1 ] && ax=$((x0 - x1))
        [ "$kp" = 7 ] || [ "$kp" = 9 ] && ay=$((y0 - y1))
        least=$((8 * n))
        if [ $((4 * (ax - 1) + 1)) -gt "$least" ] && [ $((4 * (ay - 1) + 1)) -gt "$least" ]; then
            log "boost: more than $least world pixels per axis in $n frames, an unboosted fish's most"
            key l
            wait_until "play to resume after the boost" frames_above boost-resumed "$f1"
            return 0
        fi
    done
    fail "the boost never carried the player fish far enough"
}

# The scene of a round whose frame counter has started again below BELOW.
new_round_running() { # NAME BELOW
    shot "$1"
    local frames
    frames=$(frame_counter "$1")
    ! overlay_shown "$1" && [[ $frames =~ ^[0-9]{8}$ ]] && [ $((10#$frames)) -gt 0 ] &&
        [ $((10#$frames)) -lt "$2" ] && shows_scene "$1"
}

# The game-over overlay after a quit: its three boxes with their texts, the
# HUD, the corner icon, and the round's score: the fish saved, less one for a
# round without kills (and there are none without orcas), with its minus sign
# when no fish was saved.
check_overlay() { # NAME
    local name=$1 saved score shown
    wait_for_text "$name" 87 95 "$STYLE_MESSAGE" "YOUR FISH IS DEAD"
    expect_box "$name" 73 89 235 111 "$BOX_FILL"
    expect_box "$name" 189 178 291 200 "$BOX_FILL"
    expect_box "$name" 29 178 131 200 "$BOX_FILL"
    expect_text "$name" 200 184 "$STYLE_HUD" "A TO RESPAWN"
    expect_hud "$name"
    drawn "$name" bmp/fish.bmp 0 224 25 16 293 223 || fail "$name: no corner icon"
    [ "$(killed_counter "$name")" = 0 ] || fail "$name: fish were killed in a world without orcas"
    saved=$(saved_counter "$name")
    score=$((saved - 1))
    shown=$(text_at "$name" 50 184 "$STYLE_HUD" 11 | trimmed)
    [ "$shown" = "SCORE $score" ] || fail "$name: the overlay shows '$shown', expected SCORE $score"
    [ "$score" -le 100 ] || fail "$name: a score of $score would enter the table; this test expects it not to"
    log "game over: saved $saved, $shown"
}

# --- the game ---

prepare_folder
printf 'no orcas\n#:0\n' >"$FOLDER/bmp/predator.elf"
# Without orcas every fish met is saved, and on a slow machine the round runs
# long enough to save a hundred: a school of 80 keeps the score below the table's
# bar, so the game over takes the same road however long the round lasts.
{ printf 'a small school\n#:81\n'; for _ in $(seq 81); do printf 'f:0,0,0\n'; done; } >"$FOLDER/bmp/fish.elf"
start_x
start_game

through_opening_screens "$DEFAULT_TABLE_ROW"
log "opening screens checked"

# The table of the help sequence: nine blank rows under the default one.
for row in 1 2 3 4 5 6 7 8 9; do
    [ "$(table_row table-opening "$row")" = "$BLANK_TABLE_ROW" ] || fail "table row $row is not blank"
done

# "SAVE THE FISH" over the minimap, with the HUD at zero and the corner icon.
expect_box save-the-fish 73 89 235 111 "$BOX_FILL"
is_minimap save-the-fish || fail "no minimap behind SAVE THE FISH"
# The prompt under it names the key that goes on; the islands under its box hide.
expect_box save-the-fish 104 113 203 127 "$BOX_FILL"
expect_minimap_islands save-the-fish 104 113 203 127
expect_hud save-the-fish
[ "$(frame_counter save-the-fish)" = 00000000 ] || fail "the frame counter did not start at 0"
drawn save-the-fish bmp/fish.bmp 0 224 25 16 293 223 || fail "no corner icon"
key Return

# Play: the scene, with the HUD and the frame counter running.
wait_until "play" frames_above play 0
shows_scene play || fail "play does not show the scene"
expect_hud play
first=$((10#$(frame_counter play)))
wait_until "frames to pass" frames_above play-later $((first + 20))

# Steering: the player fish turns with the arrows, the keypad and two arrows
# held together; releasing one of two held arrows turns it to the other.
steer left key Left
steer up key Up
steer right key Right
steer down key Down
steer down-right key KP_3
check_held_arrows
steer left key Left

# Pause: the PAUSED box over the frozen world; resume with L again.
key l
wait_for_text paused 128 95 "$STYLE_MESSAGE" PAUSED
expect_box paused 73 89 235 111 "$BOX_FILL"
expect_text paused $((154 - 4 * 21)) 117 "$STYLE_SMALL" "PRESS A  TAB SETTINGS"
expect_hud paused
paused_at=$((10#$(frame_counter paused)))
sleep 1 # a running world would move on some 30 frames meanwhile
shot paused-later
[ "$(shots_differ_by paused paused-later)" = 0 ] || fail "the world moved while paused"
key l
wait_until "play to resume" frames_above resumed "$paused_at"
[ "$(text_at resumed 128 95 "$STYLE_MESSAGE" 6)" != PAUSED ] || fail "PAUSED still shows after resuming"
log "paused at frame $paused_at and resumed"

# Some more play, so that saved fish follow the player fish in the picture.
steer right key Right
now=$(frames_now play)
wait_until "frames to pass" frames_above play $((now + 30))
play_shot play
expect_hud play

# Map view: the minimap with its islands and the player fish, the HUD over it,
# and the world running on.
key x
wait_until "the map view" shows_minimap map-view
expect_minimap_islands map-view
expect_hud map-view
# The player fish's box is drawn where its place falls on the minimap: at the
# world's right or bottom edge that is past the screen's last pixel, and in
# the top corners under the HUD's icons. A fish there swims on within a frame
# or two (an edge sets it back inside), so the box must show soon, wherever
# the round's seed and the machine's speed left the fish.
player_on_minimap() { shot "$1" && is_minimap "$1" && [ "$(read_shot find "$1" "$MINIMAP_PLAYER")" != none ]; }
poll_for "$WAIT_SECONDS" player_on_minimap map-view || fail "no player fish on the minimap"
mapped_at=$((10#$(frame_counter map-view)))
wait_until "frames to pass in map view" frames_above map-view-later "$mapped_at"
log "map view at frame $mapped_at"
check_boost
key x
wait_until "the scene again" shows_scene scene-again

# Help during play and back: the three help screens, then play goes on.
key r
wait_for_picture help-in-play bmp/help.bmp
key Return
wait_for_picture controls-in-play bmp/controls.bmp
key Return
wait_until "the table in the help" shows_table table-in-play "$DEFAULT_TABLE_ROW"
back_at=$((10#$(frame_counter scene-again)))
key Return
wait_until "play after the help" frames_above after-help "$back_at"
shows_scene after-help || fail "the scene does not show after the help"
log "help and back"

# The quit chord: L held, then R. L pauses, R completes the chord.
quit_chord
check_overlay game-over

# A new round with A, after the second in which the game ignores the buttons.
# The chord left the pause on, so the new round begins paused: the PAUSED box
# goes over the overlay, which stays on the screen until A resumes.
sleep 1.5
press_until a "the new round" shows_text new-round 128 95 "$STYLE_MESSAGE" PAUSED
expect_text new-round 200 184 "$STYLE_HUD" "A TO RESPAWN"
ended_at=$((10#$(frame_counter game-over)))
key a
wait_until "the new round to run" new_round_running new-round-running "$ended_at"
[ "$(killed_counter new-round-running)" = 0 ] || fail "the killed counter did not start again"
log "new round"
steer right key Right
wait_until "frames to pass" frames_above new-round-later 30
quit_chord
check_overlay game-over-2

# After a second in which the game ignores the buttons, a continue button:
# the consolation picture, the unchanged table, the last picture, the end.
sleep 1.5
press_until Return "bmp/fishfood.bmp" shows_picture fishfood bmp/fishfood.bmp
log "shows bmp/fishfood.bmp"
key Return
wait_until "the final table" shows_table table-final "$DEFAULT_TABLE_ROW"
[ "$(shots_differ_by table-final table-opening)" = 0 ] || fail "the final table differs from the opening one"
key Return
wait_for_picture orca bmp/orca.bmp
key Return
expect_exit 0
# The high-score file was made at start-up and stays empty: nothing was saved.
[ -f "$FOLDER/topten" ] && [ ! -s "$FOLDER/topten" ] || fail "topten is missing or was written"
