#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

"""Plays the web page in headless Chromium and checks what the player sees.

Usage: play.py PAGE CALM_PAGE RUNTIME [SCREENSHOT]
  PAGE       the built page's folder (the shipped world)
  CALM_PAGE  the same page with a test world that a few seconds of play win
  RUNTIME    the native runtime folder, whose pictures the canvas must show
  SCREENSHOT where to write a screenshot of the page in play (optional)

First the shipped game: the brand picture, the title and the help pages pass
with Return, play runs and changes the screen from frame to frame, the quit
chord ends the round with the game-over boxes. Then the calm world: a score
that enters the table is named with the keys and saved, the game ends on its
last picture with a link to play again, and after a reload the help's table
still shows it; a damaged stored table gives the default one. The console
must show no error throughout.
"""
import os
import sys
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, read_picture, run_main, serve, store_table_entry  # noqa: E402

PAGE, CALM_PAGE, RUNTIME = sys.argv[1:4]
SCREENSHOT = sys.argv[4] if len(sys.argv) > 4 else None
SCALE = float(os.environ.get('WEB_DEADLINE_SCALE', '1'))


def picture(name):
    """The picture as the canvas shows it (the prompt's bands left out where
    the game draws one over it)."""
    return read_picture(os.path.join(RUNTIME, 'bmp', name))


def log(message):
    print('web: ' + message, flush=True)


BLACK = (0, 0, 0)
BOX_FILL = (128, 181, 236)
NAME_BOX_BORDER = (0, 126, 255)


def boxes_exact(b, pixels, border, fill):
    """A bordered box drawn exactly: border on its corners and edges, fill just
    inside, and the pixels just outside it not the border's colour."""
    (x1, y1, x2, y2) = border
    p = lambda x, y: b.pixel(x, y, pixels)
    inside = [p(x1 + 1, y1 + 1), p(x2 - 1, y2 - 1), p(x1 + 1, y2 - 1), p(x2 - 1, y1 + 1)]
    edge = [p(x1, y1), p(x2, y2), p(x1, y2), p(x2, y1), p((x1 + x2) // 2, y1), p(x1, (y1 + y2) // 2)]
    return all(c == fill for c in inside) and all(c == BLACK for c in edge)


def through_opening(b, url, brand, title, help_page, controls):
    """From navigation to the high-score table of the help; returns the seconds
    to the first picture and the table's pixels. With no `url`, from the brand
    picture that the page shows now."""
    started = time.monotonic()
    if url is not None:
        b.navigate(url)
    b.wait_for_canvas(brand, 90, 'the brand picture')
    first_picture = time.monotonic() - started
    for name, expected in (('the title', title), ('the first help page', help_page),
                           ('the second help page', controls)):
        b.press('Enter')
        b.wait_for_canvas(expected, 30, name)
    b.press('Enter')
    table = b.wait_for(lambda: (lambda c: c if c and c != controls else None)(b.canvas()), 30,
                       'the high-score table never showed')
    # The table's rows are drawn after its picture: wait until the screen settles.
    time.sleep(0.3)
    return first_picture, b.canvas()


def start_play(b, table):
    b.press('Enter')  # the table: on to the opening view
    b.wait_for(lambda: b.canvas() != table, 30, 'the opening view never showed')
    time.sleep(0.6)  # the wait's settling time
    b.press('Enter')  # the opening view: play


def frames_change(b):
    first = b.canvas()
    return b.wait_for(lambda: b.canvas() != first, 10, 'the screen does not change in play')


def quit_chord(b):
    b.key_down('l')
    time.sleep(0.1)
    b.key_down('r')
    time.sleep(0.1)
    b.key_up('r')
    b.key_up('l')


def shipped_game(url, brand, title, help_page, controls):
    b = Browser(SCALE)
    try:
        first_picture, table = through_opening(b, url, brand, title, help_page, controls)
        log('brand picture %.2f s after navigation; title and help pages passed' % first_picture)
        start_play(b, table)
        frames_change(b)
        # A few strokes of the arrows: play goes on, the screen keeps changing.
        for key in ('Right', 'Down', 'Left', 'Up'):
            b.press(key, 0.3)
            frames_change(b)
        log('play runs: the screen changes from frame to frame')
        if SCREENSHOT:
            b.screenshot(SCREENSHOT)
        quit_chord(b)
        # The game-over boxes: respawn box and score box, each exact to the pixel.
        b.wait_for(lambda: (lambda c: c and boxes_exact(b, c, (189, 178, 291, 200), BOX_FILL)
                            and boxes_exact(b, c, (29, 178, 131, 200), BOX_FILL))(b.canvas()),
                   30, 'the quit chord did not end the round with the game-over boxes')
        log('the quit chord ended the round: game-over boxes exact')
        return b.errors, first_picture
    finally:
        b.close()


def score_calm_round(b, default_table, each_turn=None):
    """Plays the calm world from the table to a qualifying score, ends the round
    with the quit chord and goes on from the game-over box; returns the screen
    that follows, the name editor. `each_turn`, when given, is called after
    every turn of the fish, in play."""
    start_play(b, default_table)
    frames_change(b)
    # Round and round the small ocean: the school is saved in a few seconds.
    turns = ('Right', 'Down', 'Left', 'Up')
    for i in range(30):
        b.press(turns[i % 4], 0.05)
        time.sleep(0.35)
        if each_turn:
            each_turn()
    quit_chord(b)
    # The wider box of a round whose score earns a place: A names it first.
    b.wait_for(lambda: (lambda c: c and boxes_exact(b, c, (147, 178, 291, 200), BOX_FILL))(b.canvas()),
               30, 'the quit chord did not end the calm round with its earned score\'s box')
    time.sleep(1.5)  # the round's end waits a second and drops the keys sent meanwhile
    b.press('Enter')  # not A: the game is over
    return b.wait_for(lambda: (lambda c: c if c and b.pixel(8, 146, c) == NAME_BOX_BORDER else None)(b.canvas()),
                      30, 'the name editor did not open (the score did not qualify)')


def table_rows(pixels):
    """The text of the table's ten rows: what the table after a game over shows
    beyond the plain one (the marks of the entries with a replay, the frame of
    the picked one, the line of what A does) is left out."""
    rows = bytearray()
    for i in range(10):
        for y in range(47 + 15 * i, 47 + 15 * i + 8):
            rows += pixels[(y * 320 + 54) * 3:(y * 320 + 230) * 3]
    return bytes(rows)


def name_and_save(b, default_table):
    """Names the score "ZA" in the open name editor and saves it with A; returns
    the rows of the table that follows once the save step has finished."""
    # Down on a space gives Z, right, up on a space gives A.
    for key in ('Down', 'Right', 'Up'):
        b.press(key)
        time.sleep(0.15)
    b.press('a')  # saves
    b.wait_for(lambda: (lambda c: c and b.pixel(8, 146, c) != NAME_BOX_BORDER)(b.canvas()),
               30, 'the save step did not finish: the table never followed the name editor')
    time.sleep(0.3)
    saved_table = table_rows(b.canvas())
    if saved_table == table_rows(default_table):
        raise Failure('the table after saving shows nothing new')
    return saved_table


def calm_game(url, brand, title, help_page, controls, fishfood, orca):
    b = Browser(SCALE)
    try:
        _, default_table = through_opening(b, url, brand, title, help_page, controls)
        editor = score_calm_round(b, default_table)
        if editor == fishfood:
            raise Failure('the round did not enter the table')
        saved_table = name_and_save(b, default_table)
        log('a qualifying score was named with the keys and saved')
        time.sleep(0.6)
        b.press('Enter')
        b.wait_for_canvas(orca, 30, 'the last picture')
        time.sleep(0.6)
        b.press('Enter')
        b.wait_for(lambda: b.evaluate("getComputedStyle(document.getElementById('again')).display") != 'none',
                   30, 'no link to play again after the last picture')
        if b.canvas() != orca:
            raise Failure('the page does not keep the last picture at the end')
        log('the game ended on its last picture with a link to play again')
        # The last picture promises nothing the stopped game cannot do: its
        # "PRESS START" is covered, and any key starts again as the link does.
        pixels = b.canvas()
        band = set(b.pixel(x, y, pixels) for x in range(108, 213) for y in range(211, 227))
        if band != {(5, 19, 44)}:
            raise Failure('the last picture still shows its prompt at the end: %s' % sorted(band)[:4])
        b.press('x')
        b.wait_for_canvas(brand, 90, 'the brand picture after a key on the last picture')
        log('a key on the last picture started the game again, as the link does')
        # The same profile, the page loaded again: the table is still there.
        _, table_after_reload = through_opening(b, url, brand, title, help_page, controls)
        if table_rows(table_after_reload) != saved_table:
            raise Failure('after a reload the table is not the one saved')
        log('after a reload the table still shows the saved score')
        # A damaged stored table (seven bytes, not 160) is read like a short
        # topten on the desktop: the default table.
        store_table_entry(b, "{timestamp: new Date(), mode: 33184, contents: new Uint8Array(7)}")
        _, table_after_damage = through_opening(b, url, brand, title, help_page, controls)
        if table_after_damage != default_table:
            raise Failure('a damaged stored table does not give the default table')
        log('a damaged stored table gives the default table')
        return b.errors
    finally:
        b.close()


def main():
    brand, title = picture('brand.bmp'), picture('shoalward.bmp')
    help_page, controls = picture('help.bmp'), picture('controls.bmp')
    fishfood, orca = picture('fishfood.bmp'), picture('orca.bmp')
    server, base = serve(os.path.dirname(os.path.abspath(PAGE)))
    try:
        url = base + os.path.basename(os.path.abspath(PAGE)) + '/shoalward.html'
        calm_url = base + os.path.basename(os.path.abspath(CALM_PAGE)) + '/shoalward.html'
        errors, first_picture = shipped_game(url, brand, title, help_page, controls)
        errors += calm_game(calm_url, brand, title, help_page, controls, fishfood, orca)
    finally:
        server.shutdown()
    if errors:
        raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))
    log('no error in the console; first picture after %.2f s' % first_picture)


if __name__ == '__main__':
    run_main(main)
