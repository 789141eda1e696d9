#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# The installed per-user command and the launcher at their edges: a folder path
# too long for its links, a folder named like an option, a sound check that is
# missing or broken, and the log of the last run (kept, replaced, bounded, and
# the record of a failure when there is no display for a dialog).
#
#   edges.sh BUILD_DIR
set -euo pipefail

BUILD_DIR=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "edges: FAIL: $*" >&2; exit 1; }

PREFIX=$WORK/usr
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >/dev/null
COMMAND=$PREFIX/games/shoalward
LAUNCH=$PREFIX/lib/games/shoalward/launch
# No dialog in these cases: a failure is recorded in the log only.
unset DISPLAY WAYLAND_DISPLAY XDG_DATA_HOME XDG_STATE_HOME

# --- a base folder too long for the links: one line, nothing made ---

# Folder names of 200 characters up to the given length of XDG_DATA_HOME.
long_path() { # LENGTH
    local path=$WORK/long
    while [ $((${#path} + 201)) -le "$1" ]; do
        path=$path/$(printf 'd%.0s' {1..200})
    done
    path=$path/$(printf 'e%.0s' $(seq $(($1 - ${#path} - 1))))
    echo "$path"
}
# Each case: XDG_DATA_HOME, the start of the one line.
cases=(
    # The folder itself still fits (4080 + /shoalward), its soundcheck link
    # (4080 + /shoalward/soundcheck) does not: the case that ended half-linked.
    "$(long_path 4080)|the game's folder under XDG_DATA_HOME or HOME is too long a path: its links would take 4101 characters, more than the 4095"
    "$WORK/long/$(printf 'n%.0s' {1..300})|a folder name under XDG_DATA_HOME or HOME is 300 characters long, more than the 255"
)
for case in "${cases[@]}"; do
    IFS='|' read -r data expected <<<"$case"
    status=0
    out=$(cd / && env HOME="$WORK/home-long" XDG_DATA_HOME="$data" "$COMMAND" 2>&1) || status=$?
    [ "$status" = 1 ] || fail "XDG_DATA_HOME of ${#data} characters: status $status, not 1 ($out)"
    [ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "XDG_DATA_HOME of ${#data} characters: more than one line: $out"
    [[ $out == "shoalward: $expected"* ]] || fail "XDG_DATA_HOME of ${#data} characters: '$out'"
    [ ! -e "$WORK/long" ] && [ ! -e "$WORK/home-long" ] || fail "XDG_DATA_HOME of ${#data} characters: something was made"
    echo "ok: XDG_DATA_HOME of ${#data} characters: $out"
done

# --- launch: a folder named like an option, and the sound check ---

# A runtime folder whose game only says which audio driver it was given.
make_folder() { # FOLDER
    mkdir -p "$1"
    printf '#!/bin/sh\necho "audio driver: ${SDL_AUDIODRIVER:-none}"\n' >"$1/shoalward"
    chmod +x "$1/shoalward"
}
mkdir -p "$WORK/cwd"
make_folder "$WORK/cwd/-dash"
printf '#!/bin/sh\nexit 0\n' >"$WORK/cwd/-dash/soundcheck"
chmod +x "$WORK/cwd/-dash/soundcheck"
out=$(cd "$WORK/cwd" && env -u SDL_AUDIODRIVER "$LAUNCH" -dash 2>&1) || fail "launch -dash: $out"
[ "$out" = "audio driver: none" ] || fail "launch -dash: '$out'"
echo "ok: launch -dash: $out"

# Each case: a name, the sound check's body (or 'missing'), the launcher's line.
folder=$WORK/sound
cases=(
    "sound found|exit 0|"
    "no sound|echo 'soundcheck: no device' >&2; exit 1|No sound device or sound server found: playing without sound."
    "missing|missing|The sound check $folder/soundcheck is missing (a damaged install?): playing without sound."
    "not a program|not executable|The sound check $folder/soundcheck is broken (status 126: "
    "crashed|echo 'about to fall over' >&2; kill -SEGV \$\$|The sound check $folder/soundcheck is broken (status 139: about to fall over): playing without sound."
    "odd status|echo 'libSDL_mixer-1.2.so.0: cannot open shared object file' >&2; exit 127|The sound check $folder/soundcheck is broken (status 127: libSDL_mixer-1.2.so.0: cannot open shared object file): playing without sound."
)
for case in "${cases[@]}"; do
    IFS='|' read -r what body expected <<<"$case"
    rm -rf "$folder"
    make_folder "$folder"
    case "$body" in
        missing) ;;
        "not executable") echo 'exit 0' >"$folder/soundcheck" ;;
        *) printf '#!/bin/sh\n%s\n' "$body" >"$folder/soundcheck" && chmod +x "$folder/soundcheck" ;;
    esac
    out=$(env -u SDL_AUDIODRIVER "$LAUNCH" "$folder" 2>"$WORK/launch.err") || fail "$what: launch failed: $(cat "$WORK/launch.err")"
    err=$(cat "$WORK/launch.err")
    if [ -z "$expected" ]; then
        [ -z "$err" ] && [ "$out" = "audio driver: none" ] || fail "$what: '$err', '$out'"
    else
        [[ $err == "$expected"* ]] || fail "$what: '$err' does not start with '$expected'"
        [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "$what: more than one line: $err"
        [ "$out" = "audio driver: dummy" ] || fail "$what: the game got '$out', not the silent driver"
    fi
    echo "ok: sound check $what: ${err:-(no line)}"
done

# --- the last run's messages ---

home=$WORK/player
mkdir -p "$home"
log=$home/.local/state/shoalward/last-run.log
game=$PREFIX/lib/games/shoalward/shoalward
mv "$game" "$game.real"
# A game that writes its arguments' worth of lines and ends with a status.
fake_game() { # LINES STATUS LAST-LINE
    printf '#!/bin/sh\ni=0\nwhile [ $i -lt %d ]; do echo "line $i of the run"; i=$((i + 1)); done >&2\necho "%s" >&2\nexit %d\n' \
        "$1" "$3" "$2" >"$game"
    chmod +x "$game"
}
run() { (cd / && env HOME="$home" SDL_AUDIODRIVER=dummy "$COMMAND" 2>"$WORK/run.err"); }

# A normal quit: the messages are shown and kept; no dialog, status 0.
fake_game 3 0 "a first run"
run || fail "a normal run ended with $?"
[ "$(tail -n 1 "$log")" = "a first run" ] && grep -qx "line 2 of the run" "$log" || fail "the log of a run: $(cat "$log")"
cmp -s "$log" "$WORK/run.err" || fail "the log differs from what the run showed"
# The next run replaces it.
fake_game 1 0 "a second run"
run || fail "a second run ended with $?"
[ "$(cat "$log")" = "$(printf 'line 0 of the run\na second run')" ] || fail "the second run's log: $(cat "$log")"
# A long run: all of it shown, the last 64 KiB kept.
fake_game 20000 0 "the end of a long run"
run || fail "a long run ended with $?"
[ "$(wc -l <"$WORK/run.err")" = 20001 ] || fail "a long run showed $(wc -l <"$WORK/run.err") lines, not 20001"
[ "$(stat -c %s "$log")" = 65536 ] || fail "the log of a long run holds $(stat -c %s "$log") bytes, not 65536"
[ "$(tail -n 1 "$log")" = "the end of a long run" ] || fail "the log of a long run does not end with its last line"
echo "ok: the log holds the last run, replaced each run, at most 64 KiB ($(stat -c %s "$log") bytes of a $(stat -c %s "$WORK/run.err")-byte run)"
# A failure without a display: the game's status, the message in the log.
fake_game 2 7 "fatal error reading bmp/ocean.elf"
status=0
run || status=$?
[ "$status" = 7 ] || fail "a failed run ended with $status, not the game's 7"
[ "$(tail -n 1 "$log")" = "fatal error reading bmp/ocean.elf" ] || fail "a failed run's log: $(cat "$log")"
echo "ok: a failure with no display for a dialog: status $status, the message in the log"

# --- the log's file, two commands at once, and the table as a link ---

state=$home/.local/state/shoalward
# A last-run.log.new planted as a link (the name earlier commands wrote
# through): its target is never written.
echo "the player's notes" >"$WORK/notes"
ln -sfn "$WORK/notes" "$state/last-run.log.new"
fake_game 1 0 "a run beside a planted link"
run || fail "a run beside a planted link ended with $?"
[ "$(cat "$WORK/notes")" = "the player's notes" ] || fail "the planted link's target was written: $(cat "$WORK/notes")"
[ "$(tail -n 1 "$log")" = "a run beside a planted link" ] || fail "the log beside a planted link: $(cat "$log")"
rm -f "$state/last-run.log.new"
echo "ok: a planted last-run.log.new link: its target untouched, the log written"

# Two commands at once: each keeps its own log whole, and the last to end
# leaves its log; neither prints an error of its own.
printf '#!/bin/sh\nfor i in 1 2 3 4 5; do echo "run $1 line $i" >&2; sleep 0.2; done\n' >"$game"
sed -i 's/\$1/$$/' "$game"
chmod +x "$game"
(cd / && env HOME="$home" SDL_AUDIODRIVER=dummy "$COMMAND" 2>"$WORK/first.err") &
first=$!
(cd / && env HOME="$home" SDL_AUDIODRIVER=dummy "$COMMAND" 2>"$WORK/second.err") &
second=$!
wait "$first" || fail "the first of two commands ended with $?"
wait "$second" || fail "the second of two commands ended with $?"
for err in first second; do
    ! grep -v '^run [0-9]* line [1-5]$' "$WORK/$err.err" || fail "the $err command printed the lines above"
done
cmp -s "$log" "$WORK/first.err" || cmp -s "$log" "$WORK/second.err" ||
    fail "the log of two commands at once is neither run's whole log: $(cat "$log")"
[ -z "$(find "$state" -name '.last-run.*')" ] || fail "a temporary log was left: $(ls -A "$state")"
echo "ok: two commands at once: the log is one run's whole log"

# The table as a symbolic link: refused before the game starts, its target untouched.
table=$home/.local/share/shoalward/topten
head -c 160 /dev/zero >"$WORK/target-table"
ln -sfn "$WORK/target-table" "$table"
fake_game 0 0 "the game ran"
status=0
out=$(cd / && env HOME="$home" SDL_AUDIODRIVER=dummy "$COMMAND" 2>&1) || status=$?
[ "$status" = 1 ] || fail "a topten link: status $status, not 1 ($out)"
[ "$out" = "shoalward: $table is a symbolic link, not a high-score table: move it away to start a new one" ] ||
    fail "a topten link: '$out'"
rm "$table"
echo "ok: a topten link: $out"

# --- the dialog: its title, and no dialog for an end the command passed on ---

# A stand-in dialog program that notes its title; DISPLAY is set, but no X
# server is needed by it.
fakebin=$WORK/fakebin
mkdir -p "$fakebin"
printf '#!/bin/sh\nfor a; do case "$a" in --title=*) echo "${a#--title=}" >>"%s";; esac; done\n' "$WORK/titles" >"$fakebin/zenity"
chmod +x "$fakebin/zenity"
dialog_run() { (cd / && env HOME="$home" SDL_AUDIODRIVER=dummy DISPLAY=:99 PATH="$fakebin:$PATH" "$COMMAND" 2>"$WORK/run.err"); }
printf '#!/bin/sh\nprintf "\\nSHOALWARD\\nsave the school, dodge the orcas, ride the currents\\nmade by the SHOALWARD team\\nhttps://shoalward.example/\\n\\n" >&2\necho "Err joystick: Invalid SDL_Joystick" >&2\necho "Error loading bmp/help.bmp: Couldn'"'"'t open bmp/help.bmp" >&2\necho "a line after it" >&2\nexit 1\n' >"$game"
rm -f "$WORK/titles"
status=0
dialog_run || status=$?
[ "$status" = 1 ] || fail "a failed picture: status $status"
[ "$(cat "$WORK/titles")" = "SHOALWARD: Error loading bmp/help.bmp: Couldn't open bmp/help.bmp" ] ||
    fail "the dialog's title is '$(cat "$WORK/titles")'"
printf '#!/bin/sh\necho "Err joystick: Invalid SDL_Joystick" >&2\nexit 3\n' >"$game"
rm -f "$WORK/titles"
dialog_run || true
[ "$(cat "$WORK/titles")" = "SHOALWARD: the game ended with status 3" ] ||
    fail "with only routine lines the dialog's title is '$(cat "$WORK/titles")'"
echo "ok: the dialog's title is the line that says why, never a routine warning"
# The terminal closes: the hangup reaches the whole process group, the game
# (one without a handler here) dies of it and the command passes it on too.
printf '#!/bin/sh\necho "Err joystick: Invalid SDL_Joystick" >&2\necho started >"%s"\nexec sleep 30\n' "$WORK/started" >"$game"
rm -f "$WORK/titles" "$WORK/started"
setsid bash -c 'cd / && exec env HOME="$1" SDL_AUDIODRIVER=dummy DISPLAY=:99 PATH="$2:$PATH" "$3" 2>/dev/null' _ "$home" "$fakebin" "$COMMAND" &
session=$!
for _ in $(seq 100); do [ -e "$WORK/started" ] && break; sleep 0.1; done
[ -e "$WORK/started" ] || fail "the game of the hangup case did not start"
kill -HUP -- -"$session"
status=0
wait "$session" || status=$?
[ ! -e "$WORK/titles" ] || fail "a dialog for a hangup: '$(cat "$WORK/titles")'"
echo "ok: a hangup to the process group: status $status and no dialog"
mv "$game.real" "$game"
echo "edges: all cases passed"
