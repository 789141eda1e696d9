#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Watching a replay shows its own round: `shoalward-replay --watch` on the
# replay of a two-round session's second round shows that round from its
# first frame (the frame counter never falls back, as it would at a new
# round) to its game-over box, whose score stays on the screen for a few
# seconds before the window closes. A replay whose first round was changed is
# refused before anything is shown, and without a display --watch ends with
# the game's no-display line.
source "$(dirname "$0")/lib.sh"
: "${REPLAY_DRIVER:?}"

SESSION=$(dirname "$0")/../replay/sessions/two-rounds.session
LABEL="REPLAY DRIVER"

record_session() {
    { cat "$SESSION"; echo "record $WORK/two.swr"; } >"$WORK/script"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$REPLAY_DRIVER" "$WORK/script" "$GAME_DIR" >"$WORK/driven.txt"
    # The second round's frames and score as the driver played them.
    ROUND_FRAMES=$(sed -n 's/^end .* frameCount \([0-9]*\) .*/\1/p' "$WORK/driven.txt")
    ROUND_SCORE=$(sed -n 's/^end .* final \([-0-9]*\)$/\1/p' "$WORK/driven.txt")
    [ -n "$ROUND_FRAMES" ] && [ -n "$ROUND_SCORE" ] || fail "the driver printed no end line: $(cat "$WORK/driven.txt")"
}

# The replay given by a path relative to the folder the command starts in.
launch_watch() {
    RUNS=$((RUNS + 1))
    GAME_STDERR=$WORK/stderr.$RUNS.txt
    WINDOW=
    (cd "$WORK" && exec env SDL_AUDIODRIVER=dummy "$FOLDER/shoalward-replay" --watch "$WATCHED" \
        >"$WORK/stdout.$RUNS.txt" 2>"$GAME_STDERR") &
    GAME_PID=$!
}

# A shot that may find the window gone (the watch ends on its own); import
# can wait for ever on a window closed under it.
try_shot() { # NAME
    timeout 5 import -window "$WINDOW" miff:- 2>/dev/null |
        convert - -sample 320x240 -type TrueColor -write "BMP3:$WORK/shots/$1.bmp" \
            -strip -define png:exclude-chunks=date,time "$SHOTS/$1.png" 2>/dev/null
}

label_shown() { [ "$(text_at "$1" $((160 - 4 * ${#LABEL})) 14 "$STYLE_SMALL" ${#LABEL})" = "$LABEL" ]; }
box_shown() { [ "$(text_at "$1" 50 184 "$STYLE_HUD" ${#BOX_TEXT})" = "$BOX_TEXT" ]; }

watch_second_round() {
    record_session
    WATCHED=two.swr
    BOX_TEXT="SCORE $ROUND_SCORE"
    start_game launch_watch
    local i=0 frames last=-1 seen=0 box_first= box_last=
    while game_alive; do
        i=$((i + 1))
        try_shot "watch-$i" || break
        game_alive || break # a shot of a window closing may show anything
        if box_shown "watch-$i"; then
            box_first=${box_first:-$SECONDS} box_last=$SECONDS
            continue
        fi
        label_shown "watch-$i" || continue
        frames=$(frame_counter "watch-$i")
        [[ $frames =~ ^[0-9]{8}$ ]] || continue
        frames=$((10#$frames))
        if [ "$frames" -lt "$last" ]; then
            fail "the frame counter fell from $last to $frames: the watch showed a round before its own"
        fi
        if [ -n "$box_first" ]; then
            fail "play went on after the box (frame $frames)"
        fi
        if [ $seen = 0 ]; then
            log "the first shot of the round reads frame $frames"
            [ "$frames" -lt $((ROUND_FRAMES / 2)) ] || fail "the round was first seen at frame $frames of $ROUND_FRAMES"
        fi
        last=$frames seen=$((seen + 1))
    done
    [ $seen -ge 3 ] || fail "only $seen shots showed the round"
    [ -n "$box_first" ] || fail "the game-over box with '$BOX_TEXT' was never shown"
    log "the round ran to frame $last, then its box read '$BOX_TEXT' for $((box_last - box_first)) s or more"
    [ $((box_last - box_first)) -ge 1 ] || fail "the box was gone within a second"
    [ "$last" -le "$ROUND_FRAMES" ] || fail "the counter reached $last, past the round's $ROUND_FRAMES frames"
    expect_exit 0
    grep -q "^replayed: score $ROUND_SCORE " "$WORK/stdout.$RUNS.txt" ||
        fail "the watch did not print the round's result: $(cat "$WORK/stdout.$RUNS.txt")"
}

refuse_changed_first_round() {
    record_session
    cp "$WORK/two.swr" "$WORK/changed.swr"
    # The first press of the first round, right, turned into left.
    printf '\002' | dd of="$WORK/changed.swr" bs=1 seek=79 conv=notrunc status=none
    WATCHED=changed.swr
    launch_watch
    expect_exit 1
    expect_stderr_ends_with "changed.swr: disagrees with the game at frame 64"
    log "a replay whose first round was changed is refused"
}

no_display() {
    record_session
    local status=0
    (cd "$WORK" && env -u DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        "$FOLDER/shoalward-replay" --watch two.swr >/dev/null 2>"$WORK/no-display.txt") || status=$?
    [ "$status" = 1 ] || fail "--watch without a display ended with status $status"
    [ "$(tail -n 1 "$WORK/no-display.txt")" = "Init err: no display found." ] ||
        fail "--watch without a display said: $(cat "$WORK/no-display.txt")"
    log "without a display: 'Init err: no display found.' and status 1"
}

run_cases watch_second_round refuse_changed_first_round no_display
