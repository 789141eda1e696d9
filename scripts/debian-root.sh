# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# A fresh minimal Debian 12 root for the test stages that need a new machine
# (95-new-machine, 96-package). Sourced after common.sh, whose say and fail
# it uses; not run; needs root.
#
# The pristine root is made once with debootstrap and kept as a tarball under
# ${SHOALWARD_CACHE:-~/.cache/shoalward}; later runs only unpack it.
#
#   open_root        unpacks a new root into $ROOT, with proc, sys, a pty and
#                    shared memory mounted, and no sound device; closed on exit
#   processes_in_root
#   find_root_display    DISPLAY and XAUTHORITY of the root's Xvfb, if any
#   window_shows WINDOW PICTURE    the window shows the 320x240 PICTURE at its scale
#                                  (outside the band of the brand's prompt)
#   wait_for_brand RUNNER LOG PICTURE SECONDS   the game's window, showing PICTURE
#                                               (outside the band of the brand's prompt)

# --- the pristine root, cached ---

# The Debian mirror that this machine's apt uses, so the root reaches the same one.
host_mirror() {
    local mirror=
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        mirror=$(awk '/^URIs:/ { uri = $2 } /^Suites:/ && / bookworm( |$)/ { print uri; exit }' \
            /etc/apt/sources.list.d/debian.sources)
    fi
    if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
        mirror=$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list)
    fi
    [ -n "$mirror" ] || fail "no bookworm source in this machine's apt sources"
    echo "$mirror"
}

INCLUDE=ca-certificates,git
cache_root=${SHOALWARD_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/shoalward}
tarball=$cache_root/bookworm-minbase-$(echo "$INCLUDE" | sha256sum | cut -c1-12).tar
mkdir -p "$cache_root"

# Two stages that open roots at once make the tarball once: the second waits
# for the first, then only unpacks it.
make_pristine_root() {
    exec 9>"$cache_root/new-machine.lock"
    flock 9
    if [ -f "$tarball" ]; then
        exec 9>&-
        return 0
    fi
    local build
    build=$(mktemp -d "$cache_root/root-build.XXXXXX")
    say "making a minimal Debian 12 root with debootstrap (once per machine)"
    if ! debootstrap --variant=minbase --include="$INCLUDE" bookworm "$build" "$(host_mirror)" \
        >"$cache_root/debootstrap.log" 2>&1; then
        tail -n 20 "$cache_root/debootstrap.log" >&2
        rm -rf "$build"
        fail "debootstrap failed"
    fi
    tar --numeric-owner -C "$build" -cf "$tarball.part" .
    mv "$tarball.part" "$tarball"
    rm -rf "$build"
    exec 9>&-
}

# --- this run's root ---

ROOT=
ROOT_DISPLAY=
close_root() {
    [ -n "$ROOT" ] || return 0
    local pid
    # Whatever still runs inside the root (the game, Xvfb) goes first.
    for pid in $(processes_in_root); do kill -9 "$pid" 2>/dev/null || true; done
    for mount in dev/shm dev/pts sys proc; do
        if mountpoint -q "$ROOT/$mount"; then umount -l "$ROOT/$mount" || true; fi
    done
    rm -rf --one-file-system "$ROOT"
    [ -z "$ROOT_DISPLAY" ] || rm -f "/tmp/.X$ROOT_DISPLAY-lock"
}

# X servers reach each other's abstract sockets across the root's boundary, and
# an X server here or in another root does not see the lock files of this
# root's /tmp. So the root's display is reserved here: a lock file of this
# machine's, holding this shell's PID as an X server's does, keeps Xvfb and
# xvfb-run -a here (the end-to-end tests, another stage's root) off it; lock
# files in the root's /tmp for the displays below it and for those in use here
# make the root's xvfb-run -a, which counts up from 99, take it.
reserve_root_display() {
    local display=99
    until [ ! -e "/tmp/.X11-unix/X$display" ] &&
        (set -o noclobber; printf '%10d\n' "$$" >"/tmp/.X$display-lock") 2>/dev/null; do
        display=$((display + 1))
    done
    ROOT_DISPLAY=$display
    cp -a /tmp/.X*-lock "$ROOT/tmp/" 2>/dev/null || true
    rm -f "$ROOT/tmp/.X$display-lock"
    for ((display = 99; display < ROOT_DISPLAY; display++)); do
        [ -e "$ROOT/tmp/.X$display-lock" ] || printf '%10d\n' 1 >"$ROOT/tmp/.X$display-lock"
    done
}

processes_in_root() {
    local link
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" = "$ROOT" ] && basename "$(dirname "$link")"
    done
    return 0
}

open_root() {
    trap close_root EXIT
    make_pristine_root
    ROOT=$(mktemp -d /var/tmp/shoalward-new-machine.XXXXXX)
    tar --numeric-owner -C "$ROOT" -xf "$tarball"
    # The root's / as on any machine, so that users other than root can enter
    # it (the tarball keeps the mode of the private folder it was made in).
    chmod 755 "$ROOT"
    cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
    mount -t proc proc "$ROOT/proc"
    mount -t sysfs sys "$ROOT/sys"
    # Only the root's own device nodes (null, zero, random, tty...), a pty and a
    # shared-memory folder: no sound device, whatever this machine has.
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$ROOT/dev/pts"
    mount -t tmpfs shm "$ROOT/dev/shm"
    [ ! -e "$ROOT/dev/snd" ] || fail "the root has a sound device"
    reserve_root_display
}

# The X server a command started in the root; a client here reaches it through
# its abstract socket with the cookie xvfb-run made. Exports DISPLAY and
# XAUTHORITY; fails while there is none.
find_root_display() {
    local pid xvfb="" display auth
    for pid in $(processes_in_root); do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] && xvfb=$pid
    done
    [ -n "$xvfb" ] || return 1
    display=$(tr '\0' '\n' <"/proc/$xvfb/cmdline" | grep -m1 '^:[0-9]*$') || return 1
    auth=$(tr '\0' '\n' <"/proc/$xvfb/cmdline" | grep -A1 -x -- -auth | tail -n 1)
    export DISPLAY=$display XAUTHORITY=$ROOT$auth
}

# The window shows PICTURE (a 320x240 BMP), pixel for pixel at the game's scale.
# The brand picture's band where the game draws the prompt of the player's key
# ("PRESS ENTER" over the picture's "PRESS START"), as tests/e2e/lib.sh has it.
BRAND_PROMPT_BAND="rectangle 0,218 319,234"

window_shows() { # WINDOW PICTURE
    local shot picture
    shot=$(mktemp --suffix=.bmp)
    picture=$(mktemp --suffix=.bmp)
    import -window "$1" miff:- 2>/dev/null |
        convert - -sample 320x240 -type TrueColor -fill black -draw "$BRAND_PROMPT_BAND" "BMP3:$shot" 2>/dev/null ||
        { rm -f "$shot" "$picture"; return 1; }
    convert "$2" -type TrueColor -fill black -draw "$BRAND_PROMPT_BAND" "BMP3:$picture"
    local differing
    differing=$(compare -metric AE "$shot" "$picture" null: 2>&1 || true)
    rm -f "$shot" "$picture"
    [ "$differing" = 0 ]
}

# Waits until the game that RUNNER (a process here) started in the root shows
# a window, and that window shows PICTURE; sets WINDOW. Fails, with the end of
# LOG, when the runner ends first or SECONDS pass.
wait_for_brand() { # RUNNER LOG PICTURE SECONDS
    local runner=$1 log=$2 picture=$3 deadline=$((SECONDS + $4))
    WINDOW=
    until [ -n "$WINDOW" ]; do
        kill -0 "$runner" 2>/dev/null || { tail -n 30 "$log" >&2; fail "the game ended before it showed a window"; }
        [ $SECONDS -lt $deadline ] || { tail -n 30 "$log" >&2; fail "no game window within $4 s"; }
        sleep 0.5
        find_root_display || continue
        WINDOW=$(xdotool search --name '^SHOALWARD$' 2>/dev/null | head -n 1) || WINDOW=
    done
    until window_shows "$WINDOW" "$picture"; do
        kill -0 "$runner" 2>/dev/null || { tail -n 30 "$log" >&2; fail "the game ended before it showed $picture"; }
        [ $SECONDS -lt $deadline ] || fail "the window never showed $picture"
        sleep 0.2
    done
}
