#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# The installed launcher (PREFIX/games/shoalward) makes each player's runtime
# folder, keeps the high-score table there and starts the game in it; anything
# of the player's in the way is reported in one line and left as it was.
#
#   user-folder.sh BUILD_DIR
set -euo pipefail

BUILD_DIR=$1
WORK=$(mktemp -d)
GAME=
cleanup() {
    [ -z "$GAME" ] || kill -9 "$GAME" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "user-folder: FAIL: $*" >&2; exit 1; }

PREFIX=$WORK/usr
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >/dev/null
LAUNCHER=$PREFIX/games/shoalward
[ -x "$LAUNCHER" ] || fail "no launcher at $LAUNCHER"

# Starts the launcher for a player (in $RUN_IN, / by default), waits until the game has made its table,
# ends it with SIGTERM and checks that it went down through its exit path.
# Prints the launcher's output.
play_until_table() { # HOME FOLDER [VAR=VALUE...]
    local home=$1 folder=$2 log=$WORK/play.log status=0
    shift 2
    (umask 022; cd "${RUN_IN:-/}"; exec env -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$home" "$@" "$LAUNCHER") >"$log" 2>&1 &
    GAME=$!
    local deadline=$((SECONDS + 60))
    until [ -e "$folder/topten" ] && grep -q '^https://' "$log"; do
        kill -0 "$GAME" 2>/dev/null || { cat "$log" >&2; fail "the game ended before making $folder/topten"; }
        [ $SECONDS -lt $deadline ] || fail "no $folder/topten within a minute"
        sleep 0.1
    done
    # The command stays to keep the run's messages; a signal to it is passed on
    # to the game, which goes down through its exit path.
    tr '\0' '\n' <"/proc/$GAME/cmdline" | grep -qxF "$LAUNCHER" || fail "the PID is not the command's"
    kill -TERM "$GAME"
    wait "$GAME" || status=$?
    GAME=
    [ "$status" = 0 ] && grep -q '^caught signal 15$' "$log" || { cat "$log" >&2; fail "the game did not end through its exit path ($status)"; }
    cat "$log"
}

# --- a new player: the folder, its links and the table the game made ---

home=$WORK/ann
mkdir -p "$home"
folder=$home/.local/share/shoalward
play_until_table "$home" "$folder" >/dev/null
for part in bmp:share/games/shoalward/bmp wav:share/games/shoalward/wav \
    shoalward:lib/games/shoalward/shoalward soundcheck:lib/games/shoalward/soundcheck; do
    name=${part%%:*}
    [ "$(readlink "$folder/$name")" = "$PREFIX/${part#*:}" ] || fail "$folder/$name does not link to $PREFIX/${part#*:}"
done
# Made by the game with mode 0660, less the umask (022).
[ "$(stat -c '%a %s' "$folder/topten")" = "640 0" ] || fail "topten is $(stat -c '%a, %s bytes' "$folder/topten"), not 640 and empty"

# A saved table survives the next run byte for byte.
head -c 160 /dev/urandom >"$folder/topten"
cp "$folder/topten" "$WORK/saved"
play_until_table "$home" "$folder" >/dev/null
cmp -s "$folder/topten" "$WORK/saved" || fail "a run changed the saved table"

# --- where the folder goes: XDG_DATA_HOME when absolute ---

home=$WORK/bo
mkdir -p "$home"
play_until_table "$home" "$WORK/bo-data/shoalward" XDG_DATA_HOME="$WORK/bo-data" >/dev/null
[ ! -e "$home/.local/share" ] || fail "an absolute XDG_DATA_HOME still made ~/.local/share"
(cd "$home" && play_until_table "$home" "$home/.local/share/shoalward" XDG_DATA_HOME=relative/data) >/dev/null
[ ! -e "$home/relative" ] || fail "a relative XDG_DATA_HOME was used"
# Each run's messages are kept in the state folder, the exit path's among them.
grep -qx 'caught signal 15' "$home/.local/state/shoalward/last-run.log" || fail "no log of the run in ~/.local/state"

# A relative HOME is ignored like a relative XDG_DATA_HOME: the account's home
# from the password database takes its place (here a stand-in getent names one).
mkdir -p "$WORK/bin" "$WORK/dee-home" "$WORK/cwd"
printf '#!/bin/sh
echo "dee:x:%s:%s::%s:/bin/sh"
' "$(id -u)" "$(id -g)" "$WORK/dee-home" >"$WORK/bin/getent"
chmod +x "$WORK/bin/getent"
(RUN_IN=$WORK/cwd play_until_table relative/home "$WORK/dee-home/.local/share/shoalward" PATH="$WORK/bin:$PATH") >/dev/null
[ -z "$(ls -A "$WORK/cwd")" ] || fail "a relative HOME was used: $(ls -A "$WORK/cwd")"
[ -f "$WORK/dee-home/.local/state/shoalward/last-run.log" ] || fail "a relative HOME: no log in the account's home"

# A link left by an install under another prefix is moved to this one.
home=$WORK/cy
folder=$home/.local/share/shoalward
mkdir -p "$folder"
ln -s /opt/old/share/games/shoalward/bmp "$folder/bmp"
play_until_table "$home" "$folder" >/dev/null
[ "$(readlink "$folder/bmp")" = "$PREFIX/share/games/shoalward/bmp" ] || fail "the old install's link was not moved"

# --- the player's own files in the way: one line, status 1, nothing touched ---

# Each case: a name, how to spoil a new player's folder, the start of the line.
cases=(
    "short table|printf 'KORAL' >F/topten|F/topten is not a high-score table (5 bytes, not 160)"
    "long table|head -c 161 /dev/zero >F/topten|F/topten is not a high-score table (161 bytes, not 160)"
    "table folder|mkdir F/topten|F/topten is not a file"
    "pictures file|echo mine >F/bmp|F/bmp is in the way of the game's link"
    "pictures folder|mkdir F/bmp && echo mine >F/bmp/note|F/bmp is in the way of the game's link"
    "foreign link|ln -s /srv/elsewhere F/wav|F/wav links to /srv/elsewhere, not to the game's"
    "game file|echo mine >F/shoalward|F/shoalward is in the way of the game's link"
    "folder is a file|rm -rf F && echo mine >F|F is not a folder"
)
# Root reads and writes any file: a locked table only stops a player.
if [ "$(id -u)" != 0 ]; then
    cases+=("locked table|head -c 160 /dev/zero >F/topten && chmod 000 F/topten|cannot read and write F/topten")
fi
for case in "${cases[@]}"; do
    IFS='|' read -r what spoil expected <<<"$case"
    home=$WORK/case
    rm -rf "$home"
    folder=$home/.local/share/shoalward
    mkdir -p "$folder"
    eval "${spoil//F/\"\$folder\"}"
    before=$(cd "$home" && find . -printf '%p %y %s %m %l\n' | sort; find . -type f -readable -exec md5sum {} + 2>/dev/null | sort)
    status=0
    out=$(env -u XDG_DATA_HOME HOME="$home" "$LAUNCHER" 2>&1) || status=$?
    after=$(cd "$home" && find . -printf '%p %y %s %m %l\n' | sort; find . -type f -readable -exec md5sum {} + 2>/dev/null | sort)
    expected=${expected//F/$folder}
    [ "$status" = 1 ] || fail "$what: status $status, not 1 ($out)"
    [ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "$what: more than one line: $out"
    [[ $out == "shoalward: $expected"* ]] || fail "$what: '$out' does not start with 'shoalward: $expected'"
    [ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") >&2; fail "$what: the folder changed"; }
    echo "ok: $what: $out"
done

# An option: the usage line and status 2.
status=0
out=$("$LAUNCHER" --help 2>&1) || status=$?
[ "$status" = 2 ] && [[ $out == "usage: shoalward "* ]] || fail "an option gave status $status: $out"
echo "user-folder: all cases passed"
