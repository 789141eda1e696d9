#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""The page's zip (web/bundle) as a static host serves it: unpacked under a
sub-path, its folder's address must show the brand picture pixel for pixel,
with no error in the console.

Usage: bundle.py ZIP RUNTIME
"""
import os
import shutil
import sys
import tempfile
import zipfile

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, read_bmp, serve  # noqa: E402

ZIP, RUNTIME = sys.argv[1:3]
SUB_PATH = 'games/by-the-sea/shoalward'


def main():
    _, _, brand = read_bmp(os.path.join(RUNTIME, 'bmp', 'brand.bmp'))
    host = tempfile.mkdtemp(prefix='shoalward-host-')
    try:
        with zipfile.ZipFile(ZIP) as bundle:
            bundle.extractall(os.path.join(host, SUB_PATH))
        server, base = serve(host)
        b = Browser(float(os.environ.get('WEB_DEADLINE_SCALE', '1')))
        try:
            b.navigate(base + SUB_PATH + '/')
            b.wait_for_canvas(brand, 90, 'the brand picture from the bundle under /%s/' % SUB_PATH)
            errors = b.errors
        finally:
            b.close()
            server.shutdown()
    finally:
        shutil.rmtree(host)
    if errors:
        raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))
    print('web: the bundle served under /%s/ shows the brand picture' % SUB_PATH)


if __name__ == '__main__':
    try:
        main()
    except Failure as failure:
        print('web: FAILED: %s' % failure, file=sys.stderr)
        sys.exit(1)
