#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""The build's reading of the sound list (cmake/effects.cmake), over small lists.

The build makes the effects' enum, the generator's table and the files it
writes from wav/racket.elf; it must take the same entries the game's scanner
takes (the first colon of a line, right after a tag, anywhere on the line), and
stop with the line at fault on a list the game would read differently from the
build: a count that is not the number of names, a name before the count, a
second count, a name that cannot name an enum, a name twice, a remark that
numbers an entry wrongly. The test effects_test.cpp checks that the build and
the game read the shipped list alike.

Usage: effect_list_test.py CMAKE EFFECTS_CMAKE
"""
import os
import subprocess
import sys
import tempfile

CMAKE, SCRIPT = sys.argv[1:3]

# (what, list text, the names read, or None and a piece of the message)
CASES = [
    ('entries at the starts of lines', '#:2\nw:bite\nw:ocean\n', 'bite ocean', None),
    ('an entry after a remark on its line, a token ended by a blank or a backslash',
     'Sound list #:2\nthen w:bite 0 snap\nw:ocean\\ loop\n', 'bite ocean', None),
    ('a line whose first colon follows no tag is a remark, whatever comes after',
     'Note: w:skipped\n#:1\nx: #:9\nw:bite\n', 'bite', None),
    ('semicolons and brackets in remarks', '#:2 ; [x\nw:bite ] ;; [\nw:ocean\n', 'bite ocean', None),
    ('a remark numbering the entries', '#:2\nw:bite     0 snap\nw:ocean    1 sea\n', 'bite ocean', None),
    ('carriage returns', '#:1\r\nw:bite\r\n', 'bite', None),
    ('a count above the names', '#:3\nw:bite\nw:ocean\n', None,
     'the count entry says 3 effects, the list names 2'),
    ('a count below the names', '#:1\nw:bite\nw:ocean\n', None,
     'the count entry says 1 effects, the list names 2'),
    ('no count', 'w:bite\n', None, "line 1: the effect 'bite' comes before the count entry"),
    ('a list without entries', 'Sound list\n', None, 'no count entry (#:N)'),
    ('a name before the count', 'Sound list\nw:early\n#:1\nw:bite\n', None,
     "line 2: the effect 'early' comes before the count entry"),
    ('a second count', '#:1\nw:bite\n#:1\n', None, 'line 3: a second count entry'),
    ('a count that is no number', '#:six\n', None, "line 1: the count 'six' is no number of effects"),
    ('a name in capitals, after a blank line', '#:1\n\nw:Bite\n', None,
     "line 3: the effect's name 'Bite' is not lower-case"),
    ('a name with a dash', '#:1\nw:big-wave\n', None, "line 2: the effect's name 'big-wave' is not lower-case"),
    ('a name from a digit', '#:1\nw:2bite\n', None, "line 2: the effect's name '2bite' is not lower-case"),
    ('an empty name', '#:1\nw:\n', None, "line 2: the effect's name '' is not lower-case"),
    ('a name twice', '#:2\nw:bite\nw:bite\n', None, "line 3: the effect 'bite' is listed twice"),
    ('a remark numbering an entry wrongly', '#:2\nw:bite 0\nw:ocean 2 sea\n', None,
     "line 3: the remark numbers 'ocean' 2, but it is effect 1"),
]


def read(text, header=None):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'racket.elf')
        with open(path, 'w', newline='') as f:
            f.write(text)
        command = [CMAKE, '-DEFFECT_LIST=' + path]
        if header:
            command.append('-DEFFECT_HEADER=' + header)
        command += ['-P', SCRIPT]
        run = subprocess.run(command, capture_output=True, text=True)
        return run.returncode, run.stderr


def main():
    failures = []
    for what, text, names, message in CASES:
        status, output = read(text)
        if names is not None:
            if status != 0 or output.strip() != names:
                failures.append('%s: %r read as status %d, %r; expected %r' % (what, text, status, output, names))
        elif status == 0 or message not in ' '.join(output.split()):
            failures.append('%s: %r gave status %d, %r; expected a failure saying %r'
                            % (what, text, status, output, message))

    # The header: the macro, the enum and the names, in the list's order, with
    # the remark (its number taken off) beside each index.
    with tempfile.TemporaryDirectory() as folder:
        header = os.path.join(folder, 'effectlist.h')
        status, output = read('#:2\nw:bite     0 a snap\nw:wave2    1 a loop, \\\n', header)
        made = open(header).read() if status == 0 else ''
        for piece in ['    EFFECT(bite, Bite) \\\n    EFFECT(wave2, Wave2) \\\n',
                      '    SoundBite = 0, // a snap\n    SoundWave2 = 1, // a loop,\n',
                      '    "bite",\n    "wave2",\n']:
            if piece not in made:
                failures.append('the header (status %d, %r) lacks %r:\n%s' % (status, output, piece, made))

    if failures:
        print('\n'.join(failures))
        return 1
    print('effect list: %d lists read as the game reads them or refused with the line at fault, and the header'
          % len(CASES))
    return 0


if __name__ == '__main__':
    sys.exit(main())
