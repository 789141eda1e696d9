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
write that never answers the save still finishes, after the time limit. Two
tabs saving at the same moment (both saves sent before either answers) keep
both entries. The volume set with the keys is kept as the game's settings file
and is the next visit's.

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
from play import (PAGE, CALM_PAGE, SCALE, log, name_and_save, picture, score_calm_round, table_rows,  # noqa: E402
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
        if table_rows(after_reload) != saved:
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
                // A read and a write that are taken and never answered.
                return {objectStore: () => ({get() { return {}; }, put() { return {}; }})};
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


# Two tabs' storages (two of the page's own, each with its own connection)
# save at the same moment: both saves are sent before either answers. Each
# tab's table holds its own entry only; the stored table must keep both.
TWO_TABS = """(async () => {
  const row = (name, score, killed, frames) => {
    const r = new Uint8Array(16);
    for (let i = 0; i < name.length; i++) r[i] = name.charCodeAt(i);
    r.set([score & 255, score >> 8 & 255, killed & 255, killed >> 8 & 255, frames & 255, frames >> 8 & 255], 10);
    return r;
  };
  const table = (...rows) => { const t = new Uint8Array(160); rows.forEach((r, i) => t.set(r, 16 * i)); return t; };
  const idle = s => new Promise(done => { const t = setInterval(() => { if (!s.busy) { clearInterval(t); done(); } }, 5); });
  const koral = row('KORAL', 74, 13, 1134), first = row('AAA', 299, 1, 900), second = row('BBB', 150, 2, 800);
  const one = Module.shoalwardMakeStorage(), two = Module.shoalwardMakeStorage();
  await idle(one); await idle(two);
  one.save(table(koral), 33184, null);  // the table both tabs read at start
  await idle(one);
  one.save(table(first, koral), 33184, first);
  two.save(table(second, koral), 33184, second);
  const sent = one.busy && two.busy;
  await idle(one); await idle(two);
  const stored = await new Promise((done, fail) => {
    const open = indexedDB.open('/saved');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/saved/topten');
      get.onsuccess = () => { done(get.result.contents); open.result.close(); };
    };
  });
  const names = [];
  for (let i = 0; i < 10; i++) {
    const r = stored.slice(16 * i, 16 * i + 16);
    const score = (r[10] | r[11] << 8) << 16 >> 16;
    if (score) names.push(String.fromCharCode(...r.slice(0, r.indexOf(0))) + ' ' + score);
  }
  return {sent: sent, failed: one.failed || two.failed, names: names};
})()"""


def two_tabs_at_once(url, brand):
    b = Browser(SCALE)
    try:
        b.navigate(url)
        b.wait_for_canvas(brand, 90, 'the brand picture')
        result = b.call('Runtime.evaluate', expression=TWO_TABS, awaitPromise=True, returnByValue=True)
        if 'exceptionDetails' in result:
            raise Failure('the two tabs\' saves failed: %s' % result['exceptionDetails'])
        value = result['result']['value']
        if not value['sent'] or value['failed']:
            raise Failure('the two saves were not both in flight, or the storage failed: %r' % value)
        if value['names'] != ['AAA 299', 'BBB 150', 'KORAL 74']:
            raise Failure('two tabs saving at once stored %r, not both entries' % value['names'])
        log('two tabs saving at the same moment (both saves sent before either answered): both entries kept')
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


# The stored settings file's text, read from the page's own storage.
STORED_SETTINGS = """new Promise(resolve => {
    const open = indexedDB.open('/saved', 21);
    open.onsuccess = () => {
        const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/saved/settings');
        get.onsuccess = () => {
            open.result.close();
            resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
        };
        get.onerror = () => resolve(null);
    };
    open.onerror = () => resolve(null);
})"""
# The effects' volume as the browser's mixer has it (0 to 1).
MIXER_VOLUME = "typeof SDL !== 'undefined' && SDL.channels && SDL.channels[0] ? SDL.channels[0].volume : null"


def settings_kept(url, brand):
    """The volume set with the keys is kept in the browser's storage as the
    game's settings file, and the next visit starts at it."""
    b = Browser(SCALE)
    try:
        b.navigate(url)
        b.wait_for_canvas(brand, 90, 'the brand picture')
        start = b.wait_for(lambda: b.evaluate(MIXER_VOLUME), 30, 'the mixer has no volume')
        for _ in range(3):
            b.press('-')
            time.sleep(0.2)
        lowered = b.wait_for(lambda: (lambda v: v if v is not None and v < start else None)(b.evaluate(MIXER_VOLUME)),
                             10, 'the volume keys did not lower the volume')
        stored = b.wait_for(lambda: b.evaluate_promise(STORED_SETTINGS), 10, 'no settings were stored')
        if not any(line.startswith('v:') for line in stored.splitlines()):
            raise Failure('the stored settings hold no volume: %r' % stored[:200])
        b.navigate(url)
        b.wait_for_canvas(brand, 90, 'the brand picture on the next visit')
        b.wait_for(lambda: b.evaluate(MIXER_VOLUME) == lowered, 10,
                   'the next visit starts at volume %r, not the kept %r' % (b.evaluate(MIXER_VOLUME), lowered))
        log('settings kept: the volume lowered from %.3f to %.3f with the keys, stored as the settings file '
            '(%s), is the next visit\'s' % (start, lowered, [l for l in stored.splitlines() if l.startswith('v:')][0]))
        return b.errors
    finally:
        b.close()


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
        errors += two_tabs_at_once(calm_url, pics[0])
        errors += settings_kept(calm_url, pics[0])
        errors += storage_blocked(base + os.path.basename(os.path.abspath(PAGE)) + '/shoalward.html', pics[0])
    finally:
        server.shutdown()
    broken_package(root, os.path.abspath(PAGE), pics[0])
    if errors:
        raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))
    log('storage failures: no error in the console')


if __name__ == '__main__':
    run_main(main)
