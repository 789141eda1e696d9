#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# A game whose score enters the high-score table: on a small world crowded
# with school fish and without orcas, a few seconds of steering save well over
# a hundred fish. Escape at the game-over box leads to the name editor (the
# score has earned a place). The name is entered with the stick and saved with
# A; the table shows it at once and again in the help of the next run in the
# same folder, and topten holds exactly the ten records.
source "$(dirname "$0")/lib.sh"

SCHOOL=300   # school fish in the test world
ENOUGH=200   # saved fish at which the round is ended
NAME=ZED

# The test world: one calm current over a 240x180 ocean, smaller than the
# screen, with the player fish and the whole school in it; no orcas, no islands.
write_test_world() {
    local bmp=$FOLDER/bmp i
    printf 'one calm current over a small ocean\n#:1,240,180,25,1\nc:-1,-1,241,181,5,0,0\n' >"$bmp/ocean.elf"
    {
        printf 'the player fish and a crowded school\n#:%d\n' $((SCHOOL + 1))
        for ((i = 0; i <= SCHOOL; i++)); do echo "f:0,0,0"; done
    } >"$bmp/fish.elf"
    printf 'no orcas\n#:0\n' >"$bmp/predator.elf"
    printf 'no islands\n#:0\n' >"$bmp/islands.elf"
}

saved_at_least() { # NAME COUNT
    play_shot "$1"
    local saved
    saved=$(saved_counter "$1")
    [[ $saved =~ ^[0-9]+$ ]] && [ "$saved" -ge "$2" ]
}

# Swims round the small ocean, turning every few tenths of a second, until
# enough fish are saved.
save_fish() {
    local turns=(Right Down Left Up) i=0 deadline=$((SECONDS + WAIT_SECONDS))
    until saved_at_least playing "$ENOUGH"; do
        [ $SECONDS -lt $deadline ] || fail "fewer than $ENOUGH fish saved in time"
        key "${turns[i % 4]}"
        i=$((i + 1))
        sleep 0.3
    done
}

# The name in the editor, with the cursor mark on character CURSOR.
name_reads() { # NAME CURSOR TEXT
    shot "$1" && [ "$(text_at "$1" 12 152 "$STYLE_TABLE" 9 "$2")" = "$3" ]
}

# A 16-bit number as its two bytes, little-endian.
le16() { printf '%b' "$(printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)))"; }

# The ten records of topten: the new entry first, the default one second,
# eight empty ones; each is a 10-byte name, then score, killed and frames.
expected_topten() { # SCORE FRAMES
    printf '%s' "$NAME"
    printf '\0%.0s' $(seq 1 $((10 - ${#NAME})))
    le16 "$1"
    le16 0
    le16 "$2"
    printf 'KORAL\0\0\0\0\0'
    le16 74
    le16 13
    le16 1134
    head -c 128 /dev/zero
}

# --- first run: the game that enters the table ---

prepare_folder
write_test_world
start_x
start_game
through_opening_screens "$DEFAULT_TABLE_ROW"
cp "$WORK/shots/table-opening.bmp" "$WORK/shots/table-default.bmp"
key Return

save_fish
log "saved $(saved_counter playing) fish"
quit_chord
wait_for_text game-over 87 95 "$STYLE_MESSAGE" "YOUR FISH IS DEAD"
saved=$(saved_counter game-over)
[ "$(killed_counter game-over)" = 0 ] || fail "fish were killed in a world without orcas"
score=$((saved - 1)) # no kills: one point off
expect_text game-over 50 184 "$STYLE_HUD" "SCORE $score"
[ "$score" -gt 100 ] || fail "the score $score does not enter the table"

# The name editor over its picture, the round's figures beside the empty name
# (the points before the deduction), the cursor on the first letter.
# Escape there, the desktop's "leave" key, goes on to the name editor rather
# than quitting: the score has earned a place.
sleep 1.5 # the game ignores the buttons for a second after the round's end
key Escape
wait_until "the name editor" shows_text editor 44 190 "$STYLE_MESSAGE" "JOYSTICK EDITS"
expect_text editor 34 206 "$STYLE_MESSAGE" "A TO SAVE AND EXIT"
for corner in "8 146" "192 146" "8 166" "192 166"; do
    expect_pixel editor "${corner% *}" "${corner#* }" 0,126,255
done
expect_pixel editor 189 163 "$BLACK"
[ "$(differing_pixels_outside editor bmp/topten2.bmp 8,146,192,166 34,190,177,215)" = 0 ] ||
    fail "the name editor's picture is not bmp/topten2.bmp"
[ "$(text_at editor 12 152 "$STYLE_TABLE" 9 0)" = "         " ] || fail "the name does not start empty"
figures=$(text_at editor 91 152 "$STYLE_TABLE" 12)
[[ $figures =~ ^"  0 "([0-9 ]{3})" "([0-9 ]{4})$ ]] || fail "the editor shows the figures '$figures'"
[ $((BASH_REMATCH[1])) = "$saved" ] || fail "the editor shows $((BASH_REMATCH[1])) points, expected $saved"
frames=$((10#$(echo "${BASH_REMATCH[2]}" | trimmed)))
log "name editor: $figures"

# Z is one step down from the blank, E and D five and four steps up; right
# moves to the next letter.
key Down
wait_until "the first letter" name_reads name-z 0 "Z        "
key Right Up Up Up Up Up Right Up Up Up Up
wait_until "the name $NAME" name_reads name-typed $((${#NAME} - 1)) "$(printf '%-9s' "$NAME")"
log "name typed"

key a
row0=$(printf '%-9s %3d %3d %4d' "$NAME" 0 "$score" "$frames")
wait_until "the table with $NAME" shows_table table-saved "$row0"
[ "$(table_row table-saved 1)" = "$DEFAULT_TABLE_ROW" ] || fail "the default entry did not move down"
for row in 2 3 4 5 6 7 8 9; do
    [ "$(table_row table-saved "$row")" = "$BLANK_TABLE_ROW" ] || fail "table row $row is not blank"
done
log "table: $row0"
key Return
wait_for_picture orca bmp/orca.bmp
key Return
expect_exit 0

[ "$(stat -c %s "$FOLDER/topten")" = 160 ] || fail "topten is $(stat -c %s "$FOLDER/topten") bytes"
expected_topten "$score" "$frames" >"$WORK/topten.expected"
cmp "$FOLDER/topten" "$WORK/topten.expected" ||
    fail "topten holds $(od -An -tx1 -v "$FOLDER/topten")"
log "topten holds the new entry and the default one"

# --- second run in the same folder: the name in the help's table ---

start_game
through_opening_screens "$row0"
[ "$(table_row table-opening 1)" = "$DEFAULT_TABLE_ROW" ] || fail "the default entry is missing on the next run"
[ "$(shots_differ_by table-opening table-default)" != 0 ] || fail "the table looks like the default one"
key Escape
expect_exit 0
cmp "$FOLDER/topten" "$WORK/topten.expected" || fail "the next run changed topten"
