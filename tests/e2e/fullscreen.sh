#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

# Full screen under a window manager, as on a desktop: Alt+Return fills the
# screen with the whole picture scaled up (HUD included, nothing left over
# from the window's frame or an earlier picture), Alt+Return again brings the
# 960x720 window back, any number of times, and the settings file keeps the
# choice; a settings file that says full screen starts the game so. Without
# a window manager the game stays in its window and says why.
source "$(dirname "$0")/lib.sh"

FULL_SCREEN="0,0 1024x768" # the whole screen of the test's X server
WINDOW_PIXELS=960x720

in_full_screen() { [ "$(window_geometry)" = "$FULL_SCREEN" ]; }
in_a_window() { [ "$(window_geometry | cut -d' ' -f2)" = "$WINDOW_PIXELS" ]; }

# The window fills the screen and shows, scaled down to game pixels, exactly
# shot REFERENCE (or the picture file).
full_screen_shows() { # NAME REFERENCE
    in_full_screen && shot "$1" && shows_same "$1" "$2"
}
windowed_shows() { # NAME REFERENCE
    in_a_window && shot "$1" && shows_same "$1" "$2"
}
shows_same() { # NAME REFERENCE
    local band
    case $2 in
    bmp/*)
        # Outside the prompt the game draws over the picture.
        band=$(prompt_band "$2")
        # shellcheck disable=SC2086 # one word a rectangle
        [ "$(differing_pixels_outside "$1" "$2" $band)" = 0 ]
        ;;
    *) [ "$(shots_differ_by "$1" "$2")" = 0 ] ;;
    esac
}

# The settings file's full-screen entry.
expect_full_screen_kept() { # 0|1
    grep -q "^f:$1\b" "$FOLDER/settings" || fail "the settings file keeps '$(grep '^f:' "$FOLDER/settings")', not f:$1"
}

toggle_to_full_screen() { # NAME REFERENCE
    key alt+Return
    wait_until "full screen showing $2" full_screen_shows "$1" "$2"
    log "full screen shows $2"
}

toggle_to_window() { # NAME REFERENCE
    key alt+Return
    wait_until "the window showing $2" windowed_shows "$1" "$2"
    log "the window is back at $WINDOW_PIXELS showing $2"
}

hud_icons_drawn() { # NAME
    play_shot "$1" && drawn "$1" bmp/alpha.bmp 321 32 8 8 2 2 && drawn "$1" bmp/alpha.bmp 331 32 8 8 288 2
}

# In play: the HUD readable where it belongs, the picture moving. (Nobody
# steers, so this comes before an orca can end the round.)
expect_play_in() { # NAME
    # The window takes its new size before the game has drawn a frame at it:
    # until then a shot holds whatever the window had, and a busy machine
    # stretches that moment. The first frame drawn at the new size has both
    # HUD icons in their corners.
    wait_until "$1: play drawn at the new size" hud_icons_drawn "$1"
    expect_hud "$1"
    play_shot "$1-later"
    [ "$(shots_differ_by "$1" "$1-later")" != 0 ] || fail "$1: the picture stands still"
}

on_and_off() {
    start_game
    wait_for_picture brand bmp/brand.bmp
    toggle_to_full_screen brand-full-1 bmp/brand.bmp
    expect_full_screen_kept 1
    toggle_to_window brand-window-1 bmp/brand.bmp
    expect_full_screen_kept 0
    toggle_to_full_screen brand-full-2 bmp/brand.bmp
    toggle_to_window brand-window-2 bmp/brand.bmp
    expect_full_screen_kept 0

    # The "SAVE THE FISH" view holds still: scaled up it is the same picture,
    # HUD and all.
    through_opening_screens "$DEFAULT_TABLE_ROW"
    toggle_to_full_screen save-the-fish-full save-the-fish
    expect_hud save-the-fish-full
    toggle_to_window save-the-fish-window save-the-fish

    key Return
    wait_until "play" in_a_window
    key alt+Return
    wait_until "full screen" in_full_screen
    expect_play_in play-full
    key alt+Return
    wait_until "the window" in_a_window
    expect_play_in play-window
    expect_full_screen_kept 0
    stop_game
}

at_start() {
    printf 'f:1\n' >"$FOLDER/settings"
    # The window may show at its own size for a moment before the window
    # manager makes it fill the screen.
    WINDOW_SIZE=any start_game
    wait_until "the brand picture in full screen" full_screen_shows brand-full bmp/brand.bmp
    through_opening_screens "$DEFAULT_TABLE_ROW"
    in_full_screen || fail "the game left full screen by itself"
    expect_hud save-the-fish
    toggle_to_window save-the-fish-window save-the-fish
    expect_full_screen_kept 0
    toggle_to_full_screen save-the-fish-full save-the-fish
    expect_full_screen_kept 1
    stop_game
}

# Without a window manager full screen cannot be had: the game says so once
# and stays in its window, exactly as it was, whether asked by Alt+Return or
# by the settings file; the player's choice in the file is left as it was.
no_window_manager() {
    printf 'f:1\n' >"$FOLDER/settings"
    start_game
    wait_for_picture brand bmp/brand.bmp
    key alt+Return
    sleep 1
    windowed_shows brand-no-wm bmp/brand.bmp || fail "without a window manager the window is $(window_geometry)"
    key alt+Return
    sleep 1
    windowed_shows brand-no-wm-2 bmp/brand.bmp || fail "without a window manager the window is $(window_geometry)"
    [ "$(grep -c '^Full screen needs a window manager: the game stays in its window.$' "$GAME_STDERR")" = 1 ] ||
        fail "the game did not say once why it stays in its window: $(cat "$GAME_STDERR")"
    expect_full_screen_kept 1
    stop_game
    log "without a window manager: one line, the window and its picture as they were"
}

start_x
log "--- no_window_manager"
prepare_folder
no_window_manager
start_wm
for case in on_and_off at_start; do
    log "--- $case"
    prepare_folder
    "$case"
done
