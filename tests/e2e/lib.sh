# Helpers for the end-to-end tests: the real shoalward binary in a real X
# server, keys sent with xdotool, screenshots taken with ImageMagick.
# Sourced by the test scripts; GAME_DIR and ARTIFACT_DIR come from CTest.

set -euo pipefail

: "${GAME_DIR:?}" "${ARTIFACT_DIR:?}"
TEST_NAME=$(basename "$0" .sh)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/shoalward-e2e-XXXXXX")
SHOTS=$ARTIFACT_DIR/e2e/$TEST_NAME
mkdir -p "$SHOTS"
XVFB_PID=
GAME_PID=
WINDOW=

log() { echo "[$TEST_NAME] $*"; }
fail() {
    echo "[$TEST_NAME] FAIL: $*" >&2
    [ -f "$WORK/stderr.txt" ] && { echo "--- game stderr:" >&2; cat "$WORK/stderr.txt" >&2; }
    exit 1
}

cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# A private copy of the runtime folder, so the high-score file of one test never
# reaches another.
prepare_folder() {
    cp -r "$GAME_DIR"/. "$WORK/game/" 2>/dev/null || { mkdir -p "$WORK/game" && cp -r "$GAME_DIR"/. "$WORK/game/"; }
    rm -f "$WORK/game/topten"
}

start_x() {
    local fifo=$WORK/displayfd
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo" || fail "Xvfb did not start"
    export DISPLAY=":$number"
    log "X server on $DISPLAY"
}

# Starts the game in the private folder, in a window scaled three times.
start_game() {
    (cd "$WORK/game" && exec env SDL_AUDIODRIVER=dummy SDL12COMPAT_WINDOW_SCALING=3 \
        SDL12COMPAT_SCALE_METHOD=nearest ./shoalward 2>"$WORK/stderr.txt") &
    GAME_PID=$!
    local i
    for i in $(seq 1 100); do
        WINDOW=$(xdotool search --pid "$GAME_PID" 2>/dev/null | head -n 1 || true)
        [ -n "$WINDOW" ] && break
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before opening its window"
        sleep 0.1
    done
    [ -n "$WINDOW" ] || fail "no game window"
    log "game pid $GAME_PID window $WINDOW"
}

key() { xdotool key --delay 30 "$@"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

# Saves the window as 320x240 (the scaled window sampled back to game pixels).
shot() {
    local name=$1
    import -window "$WINDOW" "$WORK/full.png" 2>/dev/null || return 1
    convert "$WORK/full.png" -sample 320x240 "$SHOTS/$name.png"
}

# How many pixels of the last shot `name` differ from the picture file.
differing_pixels() {
    compare -metric AE "$SHOTS/$1.png" "$2" null: 2>&1 || true
}

# Waits until the window shows the picture file (within a few stray pixels).
wait_for_picture() {
    local name=$1 picture=$2 timeout=${3:-10} diff=
    local deadline=$((SECONDS + timeout))
    while [ $SECONDS -lt $deadline ]; do
        if shot "$name"; then
            diff=$(differing_pixels "$name" "$WORK/game/$picture")
            [ "${diff%% *}" = "0" ] && { log "shows $picture"; return 0; }
        fi
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for $picture"
        sleep 0.2
    done
    fail "the window did not show $picture (last difference: $diff pixels)"
}

# The colour of game pixel (x, y) in the last shot `name`, as r,g,b.
pixel() {
    convert "$SHOTS/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

expect_pixel() {
    local got
    got=$(pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$1: pixel ($2, $3) is $got, expected $4"
}

# Waits for the game to end and checks its status.
expect_exit() {
    local want=$1 timeout=${2:-10} status=
    local deadline=$((SECONDS + timeout))
    while kill -0 "$GAME_PID" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the game did not end"
        sleep 0.1
    done
    wait "$GAME_PID" && status=0 || status=$?
    GAME_PID=
    [ "$status" = "$want" ] || fail "exit status $status, expected $want"
    log "ended with status $status"
}
