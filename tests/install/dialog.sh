#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# A failed start from the desktop menu: the installed command, run in an X
# server (xvfb-run gives DISPLAY) with a damaged world file and standard error
# not a terminal, shows the game's message in a dialog window (whichever of
# zenity, kdialog and xmessage is present; the test packages hold xmessage),
# and the log of the run holds it too. The window's title carries the game's
# last line and is read back from the X server.
#
#   dialog.sh BUILD_DIR      (under xvfb-run)
set -euo pipefail

BUILD_DIR=$1
WORK=$(mktemp -d)
RUN=
cleanup() {
    [ -z "$RUN" ] || kill "$RUN" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "dialog: FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under xvfb-run"

PREFIX=$WORK/usr
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >/dev/null
# A second count in the ocean's file: the game's own one-line fault, status 1.
ocean=$PREFIX/share/games/shoalward/bmp/ocean.elf
printf '#:5\n#:6\n' >"$ocean"
message="fatal error in bmp/ocean.elf line 1: recount period below 1"

home=$WORK/player
mkdir -p "$home"
(cd / && exec env -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$home" "$PREFIX/games/shoalward") >"$WORK/run.out" 2>"$WORK/run.err" </dev/null &
RUN=$!

window=
deadline=$((SECONDS + 60))
until [ -n "$window" ]; do
    kill -0 "$RUN" 2>/dev/null || { cat "$WORK/run.err" >&2; fail "the command ended without showing a dialog"; }
    [ $SECONDS -lt $deadline ] || fail "no dialog within a minute"
    sleep 0.2
    window=$(xdotool search --onlyvisible --name '^SHOALWARD: ' 2>/dev/null | head -n 1) || window=
done
title=$(xdotool getwindowname "$window")
[ "$title" = "SHOALWARD: $message" ] || fail "the dialog's title is '$title', not the game's message"
# The window shows more than its background: the text is drawn.
sleep 0.5
colours=$(import -window "$window" -format '%k' info: 2>/dev/null) || colours=0
[ "$colours" -gt 1 ] || fail "the dialog window shows $colours colours: nothing drawn"
echo "ok: the dialog '$title' ($(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'), $colours colours)"

# Closing the dialog ends the command with the game's status.
child_of() { # PID: prints a child of PID, if it has one
    local proc
    for proc in /proc/[0-9]*; do
        [ "$(sed 's/.*) //' "$proc/stat" 2>/dev/null | cut -d' ' -f2)" = "$1" ] && echo "${proc#/proc/}" && return
    done
}
# The dialog program is the command's last descendant.
dialog=$(child_of "$RUN")
[ -n "$dialog" ] || fail "the dialog is not the command's descendant"
while next=$(child_of "$dialog") && [ -n "$next" ]; do dialog=$next; done
kill "$dialog"
status=0
wait "$RUN" || status=$?
RUN=
[ "$status" = 1 ] || fail "the command ended with $status, not the game's 1"
log=$home/.local/state/shoalward/last-run.log
[ "$(tail -n 1 "$log")" = "$message" ] || fail "the log does not end with the message: $(tail -n 3 "$log")"
[ "$(tail -n 1 "$WORK/run.err")" = "$message" ] || fail "standard error does not end with the message: $(tail -n 3 "$WORK/run.err")"
echo "ok: status $status; the log and standard error end with '$message'"

# Started from a terminal, the same failure shows no dialog: the message is on
# the terminal already. (script gives the command a terminal.)
status=0
HOME=$home timeout 60 script -qec "cd / && env -u XDG_DATA_HOME -u XDG_STATE_HOME '$PREFIX/games/shoalward'" /dev/null \
    >"$WORK/tty.out" 2>&1 </dev/null || status=$?
[ "$status" = 1 ] || fail "from a terminal the command ended with $status, not 1: $(cat "$WORK/tty.out")"
grep -qF "$message" "$WORK/tty.out" || fail "the terminal did not show the message"
! xdotool search --name '^SHOALWARD: ' >/dev/null 2>&1 || fail "a dialog was shown to a terminal's player"
echo "ok: from a terminal: status $status, the message on the terminal and no dialog"
