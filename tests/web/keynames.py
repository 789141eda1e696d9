#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""The names the settings page gives the browser's keys.

Usage: keynames.py PAGE RUNTIME
  PAGE     the built page's folder
  RUNTIME  the native runtime folder, whose font atlas (bmp/alpha.bmp) reads
           the page's text back

The browser's SDL numbers many keys its own way (the function keys from F13
on, the menu key, the digit 2 that its Euro shares), and passes a few on with
the page's numbers (Pause, Scroll Lock). On the settings page's controls each
key is pressed as the new second key of "UP", and the name the page then shows
in that cell, read back glyph by glyph from the canvas, must be the key's.
The console must show no error.
"""
import os
import sys
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, read_bmp, read_picture, run_main, serve  # noqa: E402

PAGE, RUNTIME = sys.argv[1:3]
SCALE = float(os.environ.get('WEB_DEADLINE_SCALE', '1'))

PAGE_COLOUR = (5, 19, 38)  # the settings page's background (src/screens/settingspage.cpp)
KEY_COLOUR = (255, 85, 213)
GLYPHS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -'  # the small font's cells in atlas order
CELL = 8
COLUMN_CHARS = 9  # controlsColumnChars, src/screens/settingspage.h
KEY_2_CELL = (164, 16)  # the second key of the first row ("UP"): controlsColumnX[2], row 0

# The key as DevTools sends it (key, code, the virtual key number the page's
# SDL reads, text), and the name the page must show for it.
KEYS = [
    (('F13', 'F13', 124, ''), 'F13'),
    (('F15', 'F15', 126, ''), 'F15'),
    (('F20', 'F20', 131, ''), 'F20'),
    (('2', 'Digit2', 50, '2'), '2'),
    (('ContextMenu', 'ContextMenu', 93, ''), 'MENU'),
    (('Pause', 'Pause', 19, ''), 'PAUSE'),
    (('ScrollLock', 'ScrollLock', 145, ''), 'SCRL LOCK'),
    (('Meta', 'MetaLeft', 91, ''), 'SUPER L'),
]


def log(message):
    print('web: ' + message, flush=True)


def small_font():
    """Each glyph of the small font as 64 pixels, None where the key colour
    leaves the background."""
    width, _, pixels = read_bmp(os.path.join(RUNTIME, 'bmp', 'alpha.bmp'))
    glyphs = []
    for g in range(len(GLYPHS)):
        cell = []
        for y in range(CELL):
            for x in range(g * CELL, g * CELL + CELL):
                i = (y * width + x) * 3
                colour = tuple(pixels[i:i + 3])
                cell.append(None if colour == KEY_COLOUR else colour)
        glyphs.append(cell)
    return glyphs


def read_text(b, pixels, x, y, length, glyphs):
    """The text the canvas shows from (x, y) in the small font, `length` cells
    read glyph by glyph ('?' for a cell that is no glyph), trailing blanks cut."""
    background = b.pixel(x - 1, y, pixels)
    text = ''
    for n in range(length):
        cell = [b.pixel(x + n * CELL + i % CELL, y + i // CELL, pixels) for i in range(CELL * CELL)]
        found = '?'
        for g, glyph in enumerate(glyphs):
            if all(shown == (ink or background) for shown, ink in zip(cell, glyph)):
                found = GLYPHS[g]
                break
        text += found
    return text.rstrip()


def key_names(url, brand, title, glyphs):
    b = Browser(SCALE)
    try:
        b.navigate(url)
        b.wait_for_canvas(brand, 90, 'the brand picture')
        b.press('Enter')
        b.wait_for_canvas(title, 30, 'the title')
        b.press('Tab')  # select: the settings page
        b.wait_for(lambda: b.pixel(0, 0) == PAGE_COLOUR, 30, 'Tab on the title did not open the settings page')
        b.press('a')  # CONTROLS
        b.wait_for(lambda: read_text(b, b.canvas(), 4, 16, COLUMN_CHARS, glyphs) == 'UP', 30,
                   'the controls part did not show "UP" on its first row')
        b.press('Right')  # to the second key's column
        time.sleep(0.3)
        shown, wrong = {}, []
        for key, name in KEYS:
            b.press('a')  # rebind: the page waits for the new key
            b.wait_for(lambda: read_text(b, b.canvas(), 4, 230, 17, glyphs) == 'PRESS THE NEW KEY', 30,
                       'A did not ask for the new key')
            b.press(key)
            # The line under the rows says what the key did: bound, or refused.
            b.wait_for(lambda: read_text(b, b.canvas(), 4, 230, 17, glyphs) != 'PRESS THE NEW KEY', 10,
                       'the page did not take the key %s' % key[0])
            time.sleep(0.2)
            shown[key[0]] = read_text(b, b.canvas(), *KEY_2_CELL, COLUMN_CHARS, glyphs)
            if shown[key[0]] != name:
                wrong.append('%s shows as %r (%r), not %r' % (key[0], shown[key[0]],
                                                               read_text(b, b.canvas(), 4, 230, 39, glyphs), name))
        if wrong:
            raise Failure('the settings page names keys wrongly: ' + '; '.join(wrong))
        log('the settings page names the browser\'s keys: %s'
            % ', '.join('%s %r' % (k, v) for k, v in shown.items()))
        return b.errors
    finally:
        b.close()


def main():
    glyphs = small_font()
    brand = read_picture(os.path.join(RUNTIME, 'bmp', 'brand.bmp'))
    title = read_picture(os.path.join(RUNTIME, 'bmp', 'shoalward.bmp'))
    server, base = serve(os.path.dirname(os.path.abspath(PAGE)))
    try:
        errors = key_names(base + os.path.basename(os.path.abspath(PAGE)) + '/shoalward.html', brand, title, glyphs)
    finally:
        server.shutdown()
    if errors:
        raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))


if __name__ == '__main__':
    run_main(main)
