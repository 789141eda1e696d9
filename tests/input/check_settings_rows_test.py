#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""scripts/check-settings-rows over copies of the repository's two files.

The files as they are pass; each kind of drift the check is there to catch,
made in a fresh copy of them, fails it with a line that names the drift.

usage: check_settings_rows_test.py scripts/check-settings-rows REPOSITORY
"""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

CHECK = Path(sys.argv[1]).resolve()
REPO = Path(sys.argv[2]).resolve()
FILES = ['src/input/settings.h', 'web/page.js']

# (what, file, text, replaced by, a line the check must print)
DRIFT = [
    ('the page falls back to another size', 'web/page.js',
     "size: {tag: 'z', values: [0, 1, 2], fallback: 1}", "size: {tag: 'z', values: [0, 1, 2], fallback: 2}",
     "pageSettings.size falls back to 2, the game's row 'z' to 1"),
    ('the page takes a size the game does not', 'web/page.js',
     "size: {tag: 'z', values: [0, 1, 2], fallback: 1}", "size: {tag: 'z', values: [0, 1, 2, 3], fallback: 1}",
     "pageSettings.size takes [0, 1, 2, 3], the game's row 'z' [0, 1, 2]"),
    ('the page reads a desktop setting', 'web/page.js',
     "hand: {tag: 't', values: [0, 1], fallback: 0}", "hand: {tag: 'h', values: [0, 1], fallback: 0}",
     "pageSettings.hand reads 'h:', a row the desktop shows too"),
    ('the page reads a tag the game has not', 'web/page.js',
     "hand: {tag: 't', values: [0, 1], fallback: 0}", "hand: {tag: 'q', values: [0, 1], fallback: 0}",
     "pageSettings.hand reads 'q:', which is no setting of the game's"),
    ('the game gains a row only the page shows', 'src/input/settings.h',
     "    {.tag = 'z',", "    {.tag = 'y', .webPageOnly = true, .values = {{0, \"A\"}, {1, \"B\"}}, .defaultValue = 0},\n"
     "    {.tag = 'z',",
     "pageSettings reads no 'y:', a row only the web page shows"),
    ('the game changes a default', 'src/input/settings.h',
     '.values = {{0, "SMALL"}, {1, "MEDIUM"}, {2, "LARGE"}}, .defaultValue = 1',
     '.values = {{0, "SMALL"}, {1, "MEDIUM"}, {2, "LARGE"}}, .defaultValue = 0',
     "pageSettings.size falls back to 1, the game's row 'z' to 0"),
]

failures = []


def run(tree):
    done = subprocess.run([str(CHECK), str(tree)], capture_output=True, text=True)
    return done.returncode, done.stderr


def copy(into):
    for name in FILES:
        (into / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(REPO / name, into / name)


with tempfile.TemporaryDirectory() as work:
    clean = Path(work) / 'clean'
    copy(clean)
    status, said = run(clean)
    if status != 0:
        failures.append('the files as they are fail: %s' % said.strip())
    for what, name, text, replacement, line in DRIFT:
        tree = Path(work) / what.replace(' ', '-')
        copy(tree)
        original = (tree / name).read_text()
        if text not in original:
            failures.append('%s: %s no longer holds %r' % (what, name, text))
            continue
        (tree / name).write_text(original.replace(text, replacement, 1))
        status, said = run(tree)
        if status == 0 or line not in said:
            failures.append('%s: status %d, said %r, not %r' % (what, status, said.strip(), line))

for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
