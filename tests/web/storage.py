#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""The page when the browser's storage or the data package fails.

Usage: storage.py PAGE CALM_PAGE RUNTIME   (as play.py)

Storage: with the origin's quota at one byte, and with a damaged stored table
(a directory's mode, a timestamp that is a string) written into IndexedDB by
script, a qualifying score is named and saved on the calm world: the save step
must finish (the table follows the name editor), the page must say in its line
what happened, and the console must warn, not fail. A damaged entry must be
replaced by that save: after a reload the table shows the saved score. With
IndexedDB blocked the page says so and the game still starts; with a storage
write that never answers the save still finishes, after the time limit.

Data package: missing (404) or cut short, the page must say so in its line
instead of leaving a black canvas.
"""
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, run_main, serve, store_table_entry  # noqa: E402
from play import (PAGE, CALM_PAGE, SCALE, log, name_and_save, picture, score_calm_round,  # noqa: E402
                  through_opening)

CANNOT_KEEP = 'High scores cannot be kept in this browser.'
DAMAGED = 'The high scores kept in this browser were damaged: the next saved score starts them again.'
LOAD_FAILED = 'The game could not be loaded: reload the page to try again.'
DATA_SHORT = "The game's data could not be loaded: reload the page to try again."

# A whole table's bytes would do as well; these are the damaged kinds.
DAMAGED_ENTRIES = [
    ("a directory's mode", "{timestamp: new Date(), mode: 16877, contents: new Uint8Array(160)}"),
    ('a timestamp that is a string', "{timestamp: 'yesterday', mode: 33184, contents: new Uint8Array(160)}"),
]


def status(b):
    return b.evaluate("(() => { const s = document.getElementById('status'); "
                      "return s && !s.hidden ? s.textContent : ''; })()")


def warnings(b):
    return b.evaluate('window.shoalwardWarnings || []')


def watch_warnings(b):
    """Keeps the page's console warnings where the test can read them."""
    b.call('Page.addScriptToEvaluateOnNewDocument', source="""
        window.shoalwardWarnings = [];
        const warn = console.warn.bind(console);
        console.warn = (...args) => { window.shoalwardWarnings.push(args.join(' ')); warn(...args); };""")


def store_entry(b, url, brand, value):
    """Stores `value` from the page itself, once it shows its first picture;
    the next load reads it."""
    b.navigate(url)
    b.wait_for_canvas(brand, 90, 'the brand picture')
    store_table_entry(b, value)


def score_and_save(b, url, pics):
    """Plays the calm world to a qualifying score, names it and saves it with A;
    returns the table that follows (the save step has finished)."""
    _, default_table = through_opening(b, url, *pics)
    score_calm_round(b, default_table)
    return default_table, name_and_save(b, default_table)


def quota_of_one_byte(base, url, pics):
    b = Browser(SCALE)
    try:
        watch_warnings(b)
        origin = base.rstrip('/')
        b.call('Storage.overrideQuotaForOrigin', origin=origin, quotaSize=1)
        score_and_save(b, url, pics)
        if status(b) != CANNOT_KEEP:
            raise Failure('with a quota of one byte the page says %r' % status(b))
        if not any('cannot be kept' in w for w in warnings(b)):
            raise Failure('with a quota of one byte the console does not say why: %r' % warnings(b))
        frames_change_or_table(b)
        log('quota of one byte: the save step finished, the page says %r; console: %s'
            % (status(b), [w for w in warnings(b) if 'cannot be kept' in w][0]))
        return b.errors
    finally:
        b.close()


def frames_change_or_table(b):
    """Play goes on after the table: Return leads to the last picture."""
    time.sleep(0.6)
    shown = b.canvas()
    b.press('Enter')
    b.wait_for(lambda: b.canvas() != shown, 30, 'play did not go on after the table')


def damaged_entry(base, url, pics, what, value):
    b = Browser(SCALE)
    try:
        watch_warnings(b)
        store_entry(b, url, pics[0], value)
        _, saved = score_and_save(b, url, pics)
        if status(b) != DAMAGED:
            raise Failure('with %s the page says %r' % (what, status(b)))
        if not any('damaged' in w for w in warnings(b)):
            raise Failure('with %s the console does not say why: %r' % (what, warnings(b)))
        # The save replaced the damaged entry: a reload shows the saved table,
        # and the page has nothing to say any more.
        _, after_reload = through_opening(b, url, *pics)
        if after_reload != saved:
            raise Failure('with %s the save did not replace the stored entry' % what)
        if status(b):
            raise Failure('after the damaged entry was replaced the page still says %r' % status(b))
        log('stored table with %s: the save step finished, the page said so, the next save replaced it' % what)
        return b.errors
    finally:
        b.close()


def write_never_answers(url, pics):
    """The freeze the page once had: a storage write whose answer never comes.
    The save step must still finish, within the storage's time limit."""
    b = Browser(SCALE)
    try:
        watch_warnings(b)
        b.call('Page.addScriptToEvaluateOnNewDocument', source="""
            const transaction = IDBDatabase.prototype.transaction;
            IDBDatabase.prototype.transaction = function(stores, mode) {
                if (mode !== 'readwrite') return transaction.call(this, stores, mode);
                return {objectStore: () => ({put() {}})};  // and no event, ever
            };""")
        score_and_save(b, url, pics)
        if status(b) != CANNOT_KEEP:
            raise Failure('with a write that never answers the page says %r' % status(b))
        if not any('no answer' in w for w in warnings(b)):
            raise Failure('with a write that never answers the console does not say why: %r' % warnings(b))
        frames_change_or_table(b)
        log('a write that never answers: the save step finished after the time limit, the page says %r'
            % status(b))
        return b.errors
    finally:
        b.close()


def storage_blocked(url, brand):
    b = Browser(SCALE)
    try:
        watch_warnings(b)
        # What a browser does with a site's storage blocked: touching it throws.
        b.call('Page.addScriptToEvaluateOnNewDocument', source="""
            Object.defineProperty(window, 'indexedDB', {get() {
                throw new DOMException('The user denied permission to access the database.', 'SecurityError'); }});""")
        b.navigate(url)
        b.wait_for_canvas(brand, 90, 'the brand picture with the storage blocked')
        b.wait_for(lambda: status(b) == CANNOT_KEEP, 10, 'with the storage blocked the page does not say so')
        log('storage blocked: the game starts and the page says %r' % status(b))
        return b.errors
    finally:
        b.close()


def broken_package(base_folder, page, brand):
    """The data package missing, then cut to half: the line, not a black canvas."""
    cases = [('missing', None, LOAD_FAILED), ('cut short', 0.5, DATA_SHORT)]
    for what, keep, expected in cases:
        folder = tempfile.mkdtemp(prefix='broken-', dir=base_folder)
        try:
            for name in os.listdir(page):
                shutil.copy(os.path.join(page, name), folder)
            data = os.path.join(folder, 'shoalward.data')
            if keep is None:
                os.remove(data)
            else:
                os.truncate(data, int(os.path.getsize(data) * keep))
            server, base = serve(folder)
            b = Browser(SCALE)
            try:
                b.navigate(base + 'shoalward.html')
                b.wait_for(lambda: status(b) == expected, 60,
                           'with the data package %s the page says %r' % (what, status(b)))
                log('data package %s: the page says %r' % (what, status(b)))
            finally:
                b.close()
                server.shutdown()
        finally:
            shutil.rmtree(folder)


def main():
    pics = (picture('brand.bmp'), picture('shoalward.bmp'), picture('help.bmp'), picture('controls.bmp'))
    root = os.path.dirname(os.path.abspath(CALM_PAGE))
    server, base = serve(root)
    errors = []
    try:
        calm_url = base + os.path.basename(os.path.abspath(CALM_PAGE)) + '/shoalward.html'
        errors += quota_of_one_byte(base, calm_url, pics)
        for what, value in DAMAGED_ENTRIES:
            errors += damaged_entry(base, calm_url, pics, what, value)
        errors += write_never_answers(calm_url, pics)
        errors += storage_blocked(base + os.path.basename(os.path.abspath(PAGE)) + '/shoalward.html', pics[0])
    finally:
        server.shutdown()
    broken_package(root, os.path.abspath(PAGE), pics[0])
    if errors:
        raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))
    log('storage failures: no error in the console')


if __name__ == '__main__':
    run_main(main)
