# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Helpers for the end-to-end tests: the real shoalward binary in a real X
# server, keys sent with xdotool, screenshots taken with ImageMagick and read
# with e2e_screen. Sourced by the test scripts; CTest sets GAME_DIR (the
# runtime folder), ARTIFACT_DIR, E2E_SCREEN and E2E_CLOSE_WINDOW.
#
# Every wait polls a condition (what the window shows, whether the process
# lives) up to a deadline instead of sleeping a fixed time, so a loaded machine
# only makes a test slower. Each test runs its own X server on a free display.

# shellcheck disable=SC2034 # the constants below are for the test scripts
set -euo pipefail

: "${GAME_DIR:?}" "${ARTIFACT_DIR:?}" "${E2E_SCREEN:?}" "${E2E_CLOSE_WINDOW:?}"
TEST_NAME=$(basename "$0" .sh)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/shoalward-e2e-XXXXXX")
FOLDER=$WORK/game # the private runtime folder the game runs in
SHOTS=$ARTIFACT_DIR/e2e/$TEST_NAME
rm -rf "$SHOTS"
mkdir -p "$SHOTS" "$WORK/shots"
XVFB_PID=
GAME_PID=
WINDOW=
GAME_STDERR=
RUNS=0

# Generous, for a loaded machine: a wait ends as soon as its condition holds.
WAIT_SECONDS=${E2E_WAIT_SECONDS:-90}

# Colours of the boxes and the minimap, as r,g,b.
BLACK=0,0,0
BOX_FILL=128,181,236
MINIMAP_OCEAN=44,68,134
MINIMAP_ISLAND=192,192,192
MINIMAP_PLAYER=255,192,192

# Font styles of the texts read off the screen.
STYLE_SMALL=0
STYLE_TABLE=1
STYLE_TINY=2
STYLE_MESSAGE=3
STYLE_HUD=4

log() { echo "[$TEST_NAME ${SECONDS}s] $*"; }

fail() {
    echo "[$TEST_NAME] FAIL: $*" >&2
    if [ -n "$GAME_STDERR" ] && [ -f "$GAME_STDERR" ]; then
        echo "--- game stderr:" >&2
        cat "$GAME_STDERR" >&2
    fi
    echo "--- screenshots: $SHOTS" >&2
    exit 1
}

stop_game() {
    [ -n "$GAME_PID" ] || return 0
    kill "$GAME_PID" 2>/dev/null || true
    poll_for 3 game_gone || true
    kill -9 "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
}

cleanup() {
    stop_game
    if [ -n "$WM_PID" ]; then
        kill "$WM_PID" 2>/dev/null || true
        wait "$WM_PID" 2>/dev/null || true
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# A fresh private copy of the runtime folder without a high-score file, so no
# test sees another's scores or files.
prepare_folder() {
    rm -rf "$FOLDER"
    cp -r "$GAME_DIR" "$FOLDER"
    rm -f "$FOLDER/topten"
}

# Runs each named case in one X server, each from a fresh folder.
run_cases() { # CASE...
    start_x
    local case
    for case in "$@"; do
        log "--- $case"
        prepare_folder
        "$case"
    done
}

# An X server on a free display; Xvfb names the display once it is ready. By
# default it resets whenever its last client leaves, and a game that connects
# during the reset finds no display (one game ending, or an xdotool call,
# right before the next start did that about one start in twenty): -noreset
# keeps it up for the whole test.
start_x() {
    local fifo=$WORK/displayfd number=
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    read -r -t "$WAIT_SECONDS" number <"$fifo" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$number"
    log "X server on $DISPLAY"
}

game_alive() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }
game_gone() { ! game_alive; }

# Starts the game in the private folder, as the play command does: a window
# scaled three times with sharp pixels, pads in the game-controller layout
# (sdl12-compat's settings; the game reads no environment). Its standard error
# goes to $GAME_STDERR. Options for env go first (-u NAME: a variable unset).
launch_game() { # [ENV OPTION...]
    RUNS=$((RUNS + 1))
    GAME_STDERR=$WORK/stderr.$RUNS.txt
    WINDOW=
    (cd "$FOLDER" && exec env "$@" SDL_AUDIODRIVER=dummy SDL12COMPAT_WINDOW_SCALING=3 \
        SDL12COMPAT_SCALE_METHOD=nearest SDL12COMPAT_USE_GAME_CONTROLLERS=1 ./shoalward 2>"$GAME_STDERR") &
    GAME_PID=$!
}

# A light window manager on the test's X server, as a desktop has: it frames
# the window and carries out full screen. Waits until it has taken the screen
# (its check window named on the root window).
WM_PID=
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_wm() {
    openbox --sm-disable >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    poll_for "$WAIT_SECONDS" wm_running || fail "the window manager did not start: $(cat "$WORK/wm.log")"
    log "window manager pid $WM_PID"
}

# The game window's place and size on the screen, as X,Y WxH.
window_geometry() {
    xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x "," y " " w "x" h }'
}

# Starts the game (with launch_game, or the launcher function given) and waits
# for its window, which must be 960x720 (or WINDOW_SIZE; any: whatever size).
start_game() { # [LAUNCHER]
    "${1:-launch_game}"
    local deadline=$((SECONDS + WAIT_SECONDS))
    while [ -z "$WINDOW" ]; do
        game_alive || fail "the game ended before opening its window"
        [ $SECONDS -lt $deadline ] || fail "no game window"
        WINDOW=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1 || true)
        [ -n "$WINDOW" ] || sleep 0.1
    done
    local size
    size=$(xwininfo -id "$WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    [ "$size" = "${WINDOW_SIZE:-960x720}" ] || [ "${WINDOW_SIZE:-}" = any ] ||
        fail "the window is $size, not ${WINDOW_SIZE:-960x720}"
    # Keys go to the window with the input focus; without a window manager nothing gives it.
    xdotool windowfocus "$WINDOW"
    log "game pid $GAME_PID, window $WINDOW"
}

key() { xdotool key --delay 40 "$@"; }
keydown() { xdotool keydown "$@"; }
keyup() { xdotool keyup "$@"; }

# Saves what the window shows as game pixels: artefact $SHOTS/NAME.png and, for
# reading, a BMP beside it in the work folder.
shot() {
    local name=$1
    import -window "$WINDOW" miff:- 2>/dev/null |
        convert - -sample 320x240 -type TrueColor -write "BMP3:$WORK/shots/$name.bmp" \
            -strip -define png:exclude-chunks=date,time "$SHOTS/$name.png" 2>/dev/null ||
        fail "cannot take the shot $name"
}

# e2e_screen on the BMP of a shot, run from the runtime folder (font atlas and
# sprite sheet).
read_shot() {
    local command=$1 name=$2
    shift 2
    (cd "$GAME_DIR" && "$E2E_SCREEN" "$command" "$WORK/shots/$name.bmp" "$@")
}

text_at() { read_shot text "$@"; }                                   # NAME X Y STYLE LENGTH [CURSOR]
pixel() { read_shot pixel "$1" "$2" "$3"; }                          # NAME X Y
count_colour() { read_shot count "$@"; }                             # NAME R,G,B [X Y W H]
trimmed() { sed -e 's/^ *//' -e 's/ *$//'; }

expect_text() { # NAME X Y STYLE TEXT
    local got
    got=$(text_at "$1" "$2" "$3" "$4" "${#5}")
    [ "$got" = "$5" ] || fail "$1: text at ($2, $3) reads '$got', expected '$5'"
}

expect_pixel() { # NAME X Y R,G,B
    local got
    got=$(pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$1: pixel ($2, $3) is $got, expected $4"
}

# A bordered box: the border colour at its four corners, the fill colour one
# pixel inside each of them.
expect_box() { # NAME X1 Y1 X2 Y2 FILL
    local name=$1 x1=$2 y1=$3 x2=$4 y2=$5 fill=$6
    expect_pixel "$name" "$x1" "$y1" "$BLACK"
    expect_pixel "$name" "$x2" "$y1" "$BLACK"
    expect_pixel "$name" "$x1" "$y2" "$BLACK"
    expect_pixel "$name" "$x2" "$y2" "$BLACK"
    expect_pixel "$name" $((x1 + 1)) $((y1 + 1)) "$fill"
    expect_pixel "$name" $((x2 - 1)) $((y1 + 1)) "$fill"
    expect_pixel "$name" $((x1 + 1)) $((y2 - 1)) "$fill"
    expect_pixel "$name" $((x2 - 1)) $((y2 - 1)) "$fill"
}

# Whether the keyed region SX SY W H of a picture of the runtime folder is
# drawn at (X, Y) in the shot.
drawn() { # NAME PICTURE SX SY W H X Y
    local name=$1
    shift
    [ "$(read_shot drawn "$name" "$@")" = yes ]
}

# How many pixels of shot NAME differ from the picture file (relative to the
# private folder).
differing_pixels() {
    local count
    count=$(compare -metric AE "$WORK/shots/$1.bmp" "$FOLDER/$2" null: 2>&1 || true)
    echo "${count%% *}"
}

# The same, leaving out rectangles given as X1,Y1,X2,Y2 (corners included):
# what was drawn over the picture.
differing_pixels_outside() { # NAME PICTURE RECTANGLE...
    local name=$1 picture=$2 cover=() r x1 y1 x2 y2
    shift 2
    for r in "$@"; do
        IFS=, read -r x1 y1 x2 y2 <<<"$r"
        cover+=(-draw "rectangle $x1,$y1 $x2,$y2")
    done
    convert "$WORK/shots/$name.bmp" -fill black "${cover[@]}" "$WORK/masked-shot.bmp"
    convert "$FOLDER/$picture" -fill black "${cover[@]}" "$WORK/masked-picture.bmp"
    local count
    count=$(compare -metric AE "$WORK/masked-shot.bmp" "$WORK/masked-picture.bmp" null: 2>&1 || true)
    echo "${count%% *}"
}

# How many pixels two shots differ in.
shots_differ_by() { # NAME OTHER
    local count
    count=$(compare -metric AE "$WORK/shots/$1.bmp" "$WORK/shots/$2.bmp" null: 2>&1 || true)
    echo "${count%% *}"
}

# Repeats a command until it succeeds; fails the test after the deadline or
# when the game ends meanwhile.
wait_until() { # WHAT COMMAND...
    local what=$1
    shift
    local deadline=$((SECONDS + WAIT_SECONDS))
    until "$@"; do
        game_alive || fail "the game ended while waiting for $what"
        [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
        sleep 0.1
    done
}

# Repeats a command until it succeeds, for a few seconds at most; the status
# tells whether it did.
poll_for() { # SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# The band of a picture that the game's prompt may cover ("PRESS ENTER", or
# longer with another key bound to start), as rectangles; none for others.
prompt_band() { # PICTURE
    case $1 in
    bmp/brand.bmp) echo 0,218,319,234 ;;
    bmp/shoalward.bmp) echo 0,206,319,232 180,0,319,15 ;; # the best rounds' line and the settings key's
    bmp/fishfood.bmp | bmp/orca.bmp) echo 0,211,319,226 ;;
    bmp/help.bmp) echo 0,226,319,234 56,217,312,225 ;; # and the boost line
    bmp/controls.bmp) echo 0,219,319,227 84,33,255,204 ;; # and the keys' column
    esac
}

# The prompt the game drew over a picture in shot NAME, TEXT's length long:
# centred in the small font on the brand and title, right-aligned in the tiny
# one on the help pages.
prompt_at() { # NAME PICTURE LENGTH
    local n=$3
    case $2 in
    bmp/brand.bmp) text_at "$1" $((160 - 4 * n)) 222 "$STYLE_SMALL" "$n" ;;
    bmp/shoalward.bmp) text_at "$1" $((160 - 4 * n)) 208 "$STYLE_SMALL" "$n" ;;
    bmp/help.bmp) text_at "$1" $((312 - 5 * n)) 228 "$STYLE_TINY" "$n" ;;
    bmp/controls.bmp) text_at "$1" $((312 - 5 * n)) 221 "$STYLE_TINY" "$n" ;;
    esac
}

# The window shows the picture file; on a picture with a prompt, everywhere
# outside the prompt's band.
shows_picture() { # NAME PICTURE
    local band
    band=$(prompt_band "$2")
    if [ -n "$band" ]; then
        # shellcheck disable=SC2086 # one word a rectangle
        shot "$1" && [ "$(differing_pixels_outside "$1" "$2" $band)" = 0 ]
    else
        shot "$1" && [ "$(differing_pixels "$1" "$2")" = 0 ]
    fi
}

# The picture, and over it the prompt TEXT.
shows_prompted_picture() { # NAME PICTURE TEXT
    shows_picture "$1" "$2" && [ "$(prompt_at "$1" "$2" "${#3}")" = "$3" ]
}

wait_for_prompted_picture() { # NAME PICTURE TEXT
    wait_until "$2 with '$3'" shows_prompted_picture "$@"
    log "shows $2 with '$3'"
}

# Waits until the window shows exactly the picture file.
wait_for_picture() { # NAME PICTURE
    wait_until "$2" shows_picture "$1" "$2"
    log "shows $2"
}

shows_text() { # NAME X Y STYLE TEXT
    shot "$1" && [ "$(text_at "$1" "$2" "$3" "$4" "${#5}")" = "$5" ]
}

wait_for_text() { # NAME X Y STYLE TEXT
    wait_until "'$5'" shows_text "$@"
    log "shows '$5'"
}

# Presses a key until the next screen shows: for the waits that come after the
# game ignores input for a while (a second after the round's end). A press is
# repeated only after a long pause, so that a slow screen is not skipped.
press_until() { # KEY WHAT COMMAND...
    local press=$1 what=$2
    shift 2
    local deadline=$((SECONDS + WAIT_SECONDS)) next=0
    until "$@"; do
        game_alive || fail "the game ended while waiting for $what"
        [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
        if [ $SECONDS -ge $next ]; then
            key "$press"
            next=$((SECONDS + 5))
        fi
        sleep 0.1
    done
}

# The HUD's counters in shot NAME.
frame_counter() { text_at "$1" 127 1 "$STYLE_HUD" 8; }
killed_counter() { text_at "$1" 12 1 "$STYLE_HUD" 5 | trimmed; }
saved_counter() { text_at "$1" 296 1 "$STYLE_HUD" 3 | trimmed; }

# The HUD: both icons at their places and the three counters readable.
expect_hud() { # NAME
    local name=$1 frames killed saved
    drawn "$name" bmp/alpha.bmp 321 32 8 8 2 2 || fail "$name: no killed icon"
    drawn "$name" bmp/alpha.bmp 331 32 8 8 288 2 || fail "$name: no saved icon"
    frames=$(frame_counter "$name")
    killed=$(killed_counter "$name")
    saved=$(saved_counter "$name")
    [[ $frames =~ ^[0-9]{8}$ ]] || fail "$name: frame counter reads '$frames'"
    [[ $killed =~ ^[0-9]+$ ]] || fail "$name: killed counter reads '$killed'"
    [[ $saved =~ ^[0-9]+$ ]] || fail "$name: saved counter reads '$saved'"
}

# The frame counter of a new shot, as a number (leading zeros are not octal).
frames_now() { # NAME
    shot "$1"
    local frames
    frames=$(frame_counter "$1")
    [[ $frames =~ ^[0-9]{8}$ ]] || { echo -1; return 0; }
    echo $((10#$frames))
}

frames_above() { [ "$(frames_now "$1")" -gt "$2" ]; } # NAME FRAMES

# The table drawn over bmp/frame.bmp: row i at (54, 47 + 15 i), 22 characters.
table_row() { text_at "$1" 54 $((47 + 15 * $2)) "$STYLE_TABLE" 22; } # NAME ROW
DEFAULT_TABLE_ROW="KORAL      13  74 1134"
BLANK_TABLE_ROW="                      "

# The table screen: the frame picture everywhere but under the rows, and row 0
# as given. Rows reaching past ten names' width would show here.
shows_table() { # NAME ROW0
    # Outside the rows, the marks of the entries with a replay, the frame of
    # the one picked and the line of what A does, the table is its picture.
    shot "$1" && [ "$(table_row "$1" 0)" = "$2" ] &&
        [ "$(differing_pixels_outside "$1" bmp/frame.bmp 38,45,283,226)" = 0 ]
}

# Walks from the start through the opening screens into play, checking each:
# brand, title, help, controls, the high-score table whose first row is ROW0,
# and the "SAVE THE FISH" view, where it stops. Shots: brand, title, help,
# controls, table-opening, save-the-fish.
# Each wait names the key bound to start, NAME (ENTER by default), which KEY
# (xdotool's name, Return by default) presses.
through_opening_screens() { # ROW0 [NAME KEY]
    local prompt="PRESS ${2:-ENTER}" press=${3:-Return}
    wait_for_prompted_picture brand bmp/brand.bmp "$prompt"
    key "$press"
    wait_for_prompted_picture title bmp/shoalward.bmp "$prompt"
    key "$press"
    wait_for_prompted_picture help bmp/help.bmp "$prompt"
    key "$press"
    wait_for_prompted_picture controls bmp/controls.bmp "$prompt"
    key "$press"
    wait_until "the high-score table" shows_table table-opening "$1"
    log "shows the high-score table"
    key "$press"
    wait_for_text save-the-fish 104 95 "$STYLE_MESSAGE" "SAVE THE FISH"
    expect_text save-the-fish $((154 - 4 * ${#prompt})) 117 "$STYLE_SMALL" "$prompt"
}

# The game-over overlay's respawn box.
overlay_shown() { [ "$(text_at "$1" 200 184 "$STYLE_HUD" 12)" = "A TO RESPAWN" ]; }

# Takes a shot during play; fails at once if the round has ended by itself.
play_shot() { # NAME
    shot "$1"
    ! overlay_shown "$1" || fail "$1: the round ended during play"
}

# L held, then R: L pauses, R completes the quit chord and the round ends.
quit_chord() {
    keydown l
    keydown r
    keyup r
    keyup l
}

# Waits for the game to end (within SECONDS) and checks its status.
expect_exit() { # STATUS [SECONDS]
    local want=$1 status=0 deadline=$((SECONDS + ${2:-$WAIT_SECONDS}))
    while game_alive; do
        [ $SECONDS -lt $deadline ] || fail "the game did not end"
        sleep 0.1
    done
    wait "$GAME_PID" || status=$?
    GAME_PID=
    [ "$status" = "$want" ] || fail "exit status $status, expected $want"
    log "ended with status $status"
}

# The game's standard error ends with exactly these lines, each with its line feed.
expect_stderr_ends_with() { # LINE...
    diff <(tail -n $# "$GAME_STDERR") <(printf '%s\n' "$@") >&2 ||
        fail "standard error does not end with the expected lines"
}
