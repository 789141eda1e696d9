#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""scripts/check-docs over small trees of its own.

A clean tree passes; each kind of drift the check is there to catch, made in a
fresh copy of that tree, fails it with a line that names the drift; and the
names that only look like drift (a generated picture, an address, a path with
a placeholder) pass.

usage: check_docs_test.py scripts/check-docs
"""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

CHECK = Path(sys.argv[1]).resolve()

CLEAN = {
    'README.md': 'See `docs/design.md` and `src/a/b.cpp`.\n',
    'CONTRIBUTING.md': 'Run `scripts/check-docs`.\n',
    'scripts/check-docs': '#!/bin/sh\n',
    'docs/design.md': '''# The map

Everything under `src/` builds into one static library, except the entry
point (`src/a/main.cpp`).

## Layout

| folder | what it holds |
|---|---|
| `src/a/` | the one unit |
| `tests/<subsystem>/` | one program per folder: `alpha` (with a note: `beta`) |
| `tests/e2e/` | scripts |
| `tests/support/` | fixtures |
| `tools/gen/` | a generator |
| `bmp/`, `wav/` | data |

## Next
''',
    'CMakeLists.txt': '# the library: src/a/b.cpp and its header a/b.h\n'
                      'list(FILTER SHOALWARD_SOURCES EXCLUDE REGEX "/src/a/main\\\\.cpp$")\n',
    'src/a/main.cpp': '// the entry point; the rest is in a/b.h\n',
    'src/a/b.h': '#pragma once\n',
    'src/a/b.cpp': ('// Draws bmp/fish.bmp (generated), writes wav/<name>.wav, reads\n'
                    '// bmp/<name>.elf; see https://example.invalid/a/b.h and "x//y/z".\n'
                    'const char* p = "src/a/gone.h"; // a string is no comment: src/a/b.h\n'),
    'tests/alpha/a_test.cpp': '// tests src/a/b.cpp\n',
    'tests/support/f.cpp': '',
    'tests/e2e/run.sh': '#!/bin/sh\necho ${x#tests/gone/} # runs tests/alpha/a_test.cpp\n',
    'tools/gen/gen.py': '# writes bmp/fish.bmp\n',
    'bmp/ocean.elf': '',
    'wav/racket.elf': '',
}

# (what, files to write or None to remove, a line the check must print)
DRIFTS = [
    ('a comment names a repository path that is gone',
     {'src/a/b.cpp': '// the harness: tests/support/harness.cpp\n'}, 'tests/support/harness.cpp'),
    ('a comment names a source path, from src/, that is gone',
     {'tests/alpha/a_test.cpp': '// reads the table from a/table.h\n'}, 'the comment names a/table.h'),
    ('a shell comment names a path that is gone',
     {'tests/e2e/run.sh': '#!/bin/sh\n# runs tests/alpha/gone.sh\n'}, 'the comment names tests/alpha/gone.sh'),
    ('a CMake comment names a path that is gone',
     {'CMakeLists.txt': CLEAN['CMakeLists.txt'] + '# see tools/gen/none.cmake\n'}, 'the comment names tools/gen/none.cmake'),
    ('a new test program the list leaves out',
     {'tests/gamma/g_test.cpp': ''}, 'tests/gamma/ builds a test program'),
    ('a listed test program that is gone',
     {'tests/alpha/a_test.cpp': None}, 'names alpha, which is no test program folder'),
    ('a folder without a row',
     {'tools/other/x.py': ''}, 'no row for tools/other/'),
    ('a source kept out of the library that the account leaves out',
     {'CMakeLists.txt': CLEAN['CMakeLists.txt'] +
      'list(FILTER SHOALWARD_SOURCES EXCLUDE REGEX "/src/a/(tool|extra)\\\\.cpp$")\n',
      'src/a/extra.cpp': ''}, 'keeps src/a/extra.cpp out of the library'),
    ('a page names a path that is gone',
     {'README.md': 'See `src/a/none.cpp`.\n'}, '`src/a/none.cpp` is not in the repository'),
]


def write(root, files):
    for name, text in files.items():
        path = root / name
        if text is None:
            path.unlink()
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run(root):
    result = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return result.returncode, result.stderr


failures = []
with tempfile.TemporaryDirectory() as temp:
    clean = Path(temp) / 'clean'
    write(clean, CLEAN)
    status, errors = run(clean)
    if status != 0:
        failures.append('the clean tree fails:\n' + errors)
    for what, files, expected in DRIFTS:
        tree = Path(temp) / 'drift'
        shutil.copytree(clean, tree)
        write(tree, files)
        status, errors = run(tree)
        if status == 0 or expected not in errors:
            failures.append('%s: status %d, wanted a line with "%s", got:\n%s' % (what, status, expected, errors))
        shutil.rmtree(tree)

for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
