#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# A game whose score enters the high-score table: on a small world crowded
# with school fish and without orcas, a few seconds of steering save well over
# a hundred fish. Escape at the game-over box leads to the name editor (the
# score has earned a place). The name is entered with the stick and saved with
# A; the table shows it at once and again in the help of the next run in the
# same folder, and topten holds exactly the ten records. A third game takes A
# at the box of its earned score: the name editor, then a new round; a
# hangup at the next box ends the game with the signal's lines. A fourth
# game is hung up in the name editor: the name as it stood is saved.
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
wait_until "the name editor" shows_text editor 12 184 "$STYLE_MESSAGE" "ARROWS EDIT THE NAME"
expect_text editor 12 198 "$STYLE_MESSAGE" "A TO SAVE AND EXIT"
expect_text editor 12 212 "$STYLE_MESSAGE" "L AND R QUIT WITHOUT SAVING"
for corner in "8 146" "192 146" "8 166" "192 166"; do
    expect_pixel editor "${corner% *}" "${corner#* }" 0,126,255
done
expect_pixel editor 189 163 "$BLACK"
[ "$(differing_pixels_outside editor bmp/topten2.bmp 8,146,192,166 12,184,240,222)" = 0 ] ||
    fail "the name editor's picture is not bmp/topten2.bmp"
[ "$(text_at editor 12 152 "$STYLE_TABLE" 9 0)" = "         " ] || fail "the name does not start empty"
figures=$(text_at editor 91 152 "$STYLE_TABLE" 12)
[[ $figures =~ ^"  0 "([0-9 ]{3})" "([0-9 ]{4})$ ]] || fail "the editor shows the figures '$figures'"
# The score the table keeps: no kill costs a point.
[ $((BASH_REMATCH[1])) = $((saved - 1)) ] || fail "the editor shows $((BASH_REMATCH[1])) points, expected $((saved - 1))"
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

# The round's replay is kept under the entry's name, with the entry's score
# in its header (two bytes at 56), and as the last round's.
entry_replay="$FOLDER/replays/$score-0-$frames-$NAME.swr"
[ -f "$entry_replay" ] || fail "no replay kept for the entry: $(ls "$FOLDER/replays" 2>&1)"
[ -f "$FOLDER/replays/last.swr" ] || fail "no replay of the last round"
[ "$(od -An -td2 -j56 -N2 "$entry_replay" | tr -d ' ')" = "$score" ] || fail "the entry's replay names another score"
log "the entry's replay is kept"

# --- second run in the same folder: the name in the help's table ---

start_game
through_opening_screens "$row0"
[ "$(table_row table-opening 1)" = "$DEFAULT_TABLE_ROW" ] || fail "the default entry is missing on the next run"
[ "$(shots_differ_by table-opening table-default)" != 0 ] || fail "the table looks like the default one"
key Escape
expect_exit 0
cmp "$FOLDER/topten" "$WORK/topten.expected" || fail "the next run changed topten"

# --- third run: A at the box of an earned score names it, then plays on ---

# The names of topten's records with a score, one a line.
saved_names() {
    local i
    for i in 0 1 2 3 4 5 6 7 8 9; do
        local record
        record=$(dd if="$FOLDER/topten" bs=16 skip=$i count=1 2>/dev/null | od -An -v -tu1)
        read -r -a bytes <<<"$record"
        [ "${#bytes[@]}" = 16 ] && [ $((bytes[10] + bytes[11])) != 0 ] || continue
        local name="" b
        for b in "${bytes[@]:0:10}"; do
            [ "$b" != 0 ] || break
            name+=$(printf "\\x$(printf %x "$b")")
        done
        echo "$name"
    done
}

# The table's first row as the screen shows it, read from topten's first
# record: the round named Y may have beaten ZED, depending on its frames.
top_row() {
    local bytes name="" b
    read -r -a bytes <<<"$(dd if="$FOLDER/topten" bs=16 count=1 2>/dev/null | od -An -v -tu1)"
    for b in "${bytes[@]:0:10}"; do
        [ "$b" != 0 ] || break
        name+=$(printf "\\x$(printf %x "$b")")
    done
    printf '%-9s %3d %3d %4d' "$name" $((bytes[12] + 256 * bytes[13])) \
        $((bytes[10] + 256 * bytes[11])) $((bytes[14] + 256 * bytes[15]))
}

new_round_playing() { # NAME
    shot "$1" && ! overlay_shown "$1" && [ "$(text_at "$1" 12 184 "$STYLE_MESSAGE" 20)" != "ARROWS EDIT THE NAME" ] &&
        [[ $(frame_counter "$1") =~ ^[0-9]{8}$ ]] && [ "$(saved_counter "$1")" -lt "$ENOUGH" ]
}

start_game
through_opening_screens "$row0"
key Return
save_fish
key Escape # not the chord, whose L would leave the next round paused
wait_for_text earned-box 87 95 "$STYLE_MESSAGE" "YOUR FISH IS DEAD"
expect_text earned-box 158 184 "$STYLE_HUD" "A - NAME THEN PLAY"
sleep 1.5
key a
wait_until "the name editor after A" shows_text editor-after-a 12 184 "$STYLE_MESSAGE" "ARROWS EDIT THE NAME"
key Down Down
wait_until "the name Y" name_reads name-y 0 "Y        "
key a
wait_until "a new round after the name editor" new_round_playing new-round-after-name
grep -qx Y <(saved_names) || fail "A at the box did not save the entry: $(saved_names | tr '\n' ' ')"
log "A at the earned score's box: named Y, saved, and a new round plays"

# A hangup (the terminal closed) at the box of this round, which earns no
# place: the signal's two lines and status 0, nothing else saved.
before=$(saved_names | wc -l)
key Escape
wait_for_text new-round-over 87 95 "$STYLE_MESSAGE" "YOUR FISH IS DEAD"
kill -HUP "$GAME_PID"
expect_exit 0
expect_stderr_ends_with "caught signal 1" "yarr, going down with the ship"

# The kept replay of this last round starts from the session's start, through
# the first round, its box and the name editor: it still replays to its result.
# The checker plays the world of its own folder: a copy of it in this one.
cp "$GAME_DIR/shoalward-replay" "$FOLDER/"
checked=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$FOLDER/shoalward-replay" "$FOLDER/replays/last.swr" 2>&1) ||
    fail "the replay of a round after the name editor does not check: $checked"
log "the round after the name editor replays to its result: $(grep '^replayed:' <<<"$checked")"

# --- fourth run: a hangup in the name editor saves the name as it stands ---

start_game
through_opening_screens "$(top_row)"
key Return
save_fish
quit_chord
wait_for_text hangup-box 87 95 "$STYLE_MESSAGE" "YOUR FISH IS DEAD"
sleep 1.5
key Escape
wait_until "the name editor" shows_text hangup-editor 12 184 "$STYLE_MESSAGE" "ARROWS EDIT THE NAME"
key Up
wait_until "the name A" name_reads hangup-name 0 "A        "
kill -HUP "$GAME_PID"
expect_exit 0
expect_stderr_ends_with "caught signal 1" "yarr, going down with the ship"
grep -qx A <(saved_names) || fail "the hangup in the name editor lost the entry: $(saved_names | tr '\n' ' ')"
[ "$(saved_names | wc -l)" -gt "$before" ] || fail "no entry was added by the hangup"
log "a hangup in the name editor saved the name as it stood"
