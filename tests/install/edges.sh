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
mv "$game.real" "$game"
echo "edges: all cases passed"
