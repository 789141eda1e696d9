#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""The page installed and offline, its updates, and the scores carried away.

Usage: offline.py PAGE CALM_PAGE RUNTIME   (as play.py)

Installable and offline: on the calm world, Chromium's installability check
reports no error; after one visit the page's service worker has every file
in its version's cache; then the host is gone (its server shut down, the
network emulated offline) and the page loads again from the cache (with a
query on its address, as a home-screen link may add), plays a round to a
qualifying score and saves it, and after another reload the table shows it.
The browser is asked to keep the page's storage at that save, not before.

Carried away: the table is exported to a file there, and imported into a
fresh profile, which then shows the same table. A table of damaged files
(cut, not a table, too large, another game's, a newer format, not text) is
refused, each with its one line, the stored table unchanged; an import
merges as saves do: better entries push others out, duplicates are not
added twice; a replay it cannot take is left out, and counted in the line,
while its entry goes in. Ten entries with replays of 300 KB go out and come
back whole, and with two of them spoilt (one over the 1 MiB the page keeps)
the table and the other eight still go in.

Updates: version A visited, version B published in the same folder (the same
page with another version in its footer, and so another worker): on the next
visit B installs in the background; the page offers it on the opening screens
and after the save, never in play or in the name editor; taken, the page runs
B and A's cache is gone. A version C that waits when the page starts is taken
at that start, with no offer.

The console must show no error throughout.
"""
import base64
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, run_main, serve_counting  # noqa: E402
from play import (CALM_PAGE, SCALE, log, name_and_save, picture, score_calm_round, table_rows,  # noqa: E402
                  through_opening)

OFFLINE_PY = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'web', 'offline.py')
CACHED = ['shoalward.html', 'shoalward.js', 'shoalward.wasm', 'shoalward-data.js', 'shoalward.data',
          'shoalward-later.data', 'shoalward-effects.wasm', 'shoalward.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png']

# Counts the page's requests to keep its storage, from before its own scripts.
WATCH_PERSIST = """
    window.persistAsked = 0;
    if (navigator.storage && navigator.storage.persist) {
        const persist = navigator.storage.persist.bind(navigator.storage);
        navigator.storage.persist = () => { window.persistAsked++; return persist(); };
    }"""

# The stored table's bytes, read from the page's own storage.
STORED_BYTES = """new Promise(resolve => {
    const open = indexedDB.open('/saved', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onsuccess = () => {
        const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/saved/topten');
        get.onsuccess = () => { open.result.close(); resolve(get.result ? Array.from(get.result.contents) : null); };
        get.onerror = () => resolve('failed');
    };
    open.onerror = () => resolve('failed');
})"""


def stored_bytes(b):
    got = b.evaluate_promise(STORED_BYTES)
    if got == 'failed':
        raise Failure('the test could not read the stored table')
    return bytes(got) if got is not None else None


# The stored replays, file name -> bytes, read from the page's own storage.
STORED_REPLAYS = """new Promise(resolve => {
    const open = indexedDB.open('/saved', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onsuccess = () => {
        const found = {};
        const cursor = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA')
            .openCursor(IDBKeyRange.bound('/saved/replays/', '/saved/replays/\\uffff'));
        cursor.onsuccess = () => {
            const at = cursor.result;
            if (!at) { open.result.close(); resolve(found); return; }
            found[String(at.key).slice(15)] = Array.from(at.value.contents);
            at.continue();
        };
        cursor.onerror = () => resolve('failed');
    };
    open.onerror = () => resolve('failed');
})"""


# A text file the page keeps beside the table ('/saved/settings', '/saved/speeds'):
# read, or (with a text) stored as the game's own saves store it.
STORED_TEXT = """new Promise(resolve => {
    const open = indexedDB.open('/saved', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onsuccess = () => {
        const store = open.result.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
        const request = %s === null ? store.get(%s)
            : store.put({timestamp: new Date(), mode: 33184, contents: new TextEncoder().encode(%s)}, %s);
        request.onsuccess = () => {
            open.result.close();
            const value = request.result;
            resolve(value && value.contents ? new TextDecoder().decode(value.contents) : null);
        };
        request.onerror = () => resolve('failed');
    };
    open.onerror = () => resolve('failed');
})"""


def stored_text(b, key, text=None):
    got = b.evaluate_promise(STORED_TEXT % (json.dumps(text), json.dumps(key), json.dumps(text), json.dumps(key)))
    if got == 'failed':
        raise Failure('the test could not reach the stored %s' % key)
    return got


def stored_replays(b):
    got = b.evaluate_promise(STORED_REPLAYS)
    if got == 'failed':
        raise Failure('the test could not read the stored replays')
    return {name: bytes(data) for name, data in got.items()}


def replay_file(entry):
    """The file name the game gives a table entry's replay."""
    name, score, killed, frames = entry
    return '%d-%d-%d-%s.swr' % (score, killed, frames, re.sub('[^A-Z0-9]', '_', name))


def entries(image):
    """The table's entries as (name, score, killed, frames), from its bytes."""
    rows = []
    for at in range(0, 160, 16):
        name = image[at:at + 10].split(b'\0')[0].decode('latin-1')
        rows.append((name,) + struct.unpack_from('<hhh', image, at + 10))
    return rows


def status(b):
    return b.evaluate("(() => { const s = document.getElementById('status'); "
                      "return s && !s.hidden ? s.textContent : ''; })()")


def clear_status(b):
    b.evaluate("(() => { const s = document.getElementById('status'); s.hidden = true; s.textContent = ''; })()")


def notice_shown(b):
    return b.evaluate("(() => { const n = document.getElementById('update'); "
                      "return !!n && !n.hidden && n.getBoundingClientRect().height > 0; })()")


def footer(b):
    return b.evaluate("(() => { const f = document.getElementById('version'); return f ? f.textContent : ''; })()")


def click(b, element_id):
    box = b.element_box(element_id)
    x, y = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    for kind in ('mousePressed', 'mouseReleased'):
        b.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', clickCount=1)


def check_installable(b, where):
    errors = b.call('Page.getInstallabilityErrors')['installabilityErrors']
    if errors:
        raise Failure('%s: the installability check says %s' % (where, errors))
    manifest = b.call('Page.getAppManifest')
    if manifest.get('errors'):
        raise Failure('%s: the manifest has errors: %s' % (where, manifest['errors']))


def worker_in_charge(b, folder_url):
    """Waits for the service worker to control the page; returns this
    folder's cache names, and checks that the newest holds every file."""
    b.wait_for(lambda: b.evaluate('!!navigator.serviceWorker.controller'), 60, 'no service worker took the page')
    names = [n for n in b.evaluate_promise('caches.keys()') if folder_url in n]
    if not names:
        raise Failure('the service worker made no cache for %s' % folder_url)
    return names


def cached_files(b, cache_name):
    urls = b.evaluate_promise('caches.open(%s).then(c => c.keys()).then(k => k.map(r => r.url))'
                              % json.dumps(cache_name))
    return sorted(u.rsplit('/', 1)[-1] for u in urls)


def go_offline(b, server):
    server.shutdown()
    server.server_close()
    b.call('Network.enable')
    b.call('Network.emulateNetworkConditions', offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)


def export_scores(b, folder):
    b.call('Page.setDownloadBehavior', behavior='allow', downloadPath=folder)
    click(b, 'export')
    path = os.path.join(folder, 'shoalward-scores.json')
    b.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30, 'Export wrote no file')
    time.sleep(0.3)
    with open(path, 'rb') as f:
        return f.read()


def import_file(b, path):
    b.call('DOM.getDocument')
    picker = b.call('Runtime.evaluate', expression="document.getElementById('import-file')")['result']
    b.call('DOM.setFileInputFiles', files=[path], objectId=picker['objectId'])


def installed_and_offline(root, pics, scratch):
    """Returns the stored table's bytes, the table's pixels and the exported file."""
    server, base, _ = serve_counting(root)
    folder_url = base + os.path.basename(CALM_PAGE) + '/'
    url = folder_url + 'shoalward.html'
    b = Browser(SCALE)
    try:
        b.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH_PERSIST)
        b.navigate(url)
        b.wait_for_canvas(pics[0], 90, 'the brand picture')
        check_installable(b, 'the page served')
        names = worker_in_charge(b, folder_url)
        files = cached_files(b, names[-1])
        if files != sorted(CACHED):
            raise Failure('the cache %r holds %s, not %s' % (names[-1], files, sorted(CACHED)))
        log('installable (no error from the check); after one visit the worker keeps %d files in %r'
            % (len(files), names[-1].rsplit(' ', 1)[-1]))
        go_offline(b, server)
        _, default_table = through_opening(b, url + '?from=home-screen', *pics)
        if b.evaluate('window.persistAsked') != 0:
            raise Failure('the page asked to keep its storage before any save')
        score_calm_round(b, default_table)
        saved_table = name_and_save(b, default_table)
        b.wait_for(lambda: b.evaluate('window.persistAsked') == 1, 10,
                   'the first save did not ask the browser to keep the storage')
        _, after_reload = through_opening(b, url, *pics)
        if table_rows(after_reload) != saved_table:
            raise Failure('offline, the table after a reload is not the one saved')
        log('offline: the page loaded from the cache, played a round to a qualifying score, saved it '
            '(asking to keep the storage then) and showed it after another reload')
        stored = stored_bytes(b)
        exported = export_scores(b, scratch)
        data = json.loads(exported)
        if data.get('kind') != 'SHOALWARD scores' or data.get('format') != 1:
            raise Failure('the exported file is not a scores file: %r' % exported[:200])
        if [tuple(e[k] for k in ('name', 'score', 'killed', 'frames')) for e in data['table']] != entries(stored):
            raise Failure('the exported table %s is not the stored one %s' % (data['table'], entries(stored)))
        # The saved entry's replay, kept by the page, goes with it.
        saved = [e for e in entries(stored) if e[0] == 'ZA']
        kept = stored_replays(b)
        want = [{'file': replay_file(saved[0]), 'bytes': base64.b64encode(kept.get(replay_file(saved[0]), b'')).decode()}]
        if not kept.get(replay_file(saved[0]), b'').startswith(b'SHOALRPL') or data.get('replays') != want:
            raise Failure('the exported replays %r are not the saved entry\'s %s (stored: %s)'
                          % (str(data.get('replays'))[:200], replay_file(saved[0]), sorted(kept)))
        if data.get('settings') != []:
            raise Failure('the exported file has no empty settings: %r' % exported[:300])
        log('exported offline: %d entries, the stored table, and the saved entry\'s replay %s'
            % (len(data['table']), want[0]['file']))
        # The volume keys keep the settings file; a round below full speed
        # gets a mark in the speeds file (stored here as the game stores it):
        # both go into the exported file.
        b.press('-')
        settings = b.wait_for(lambda: stored_text(b, '/saved/settings'), 10, 'the volume key stored no settings')
        mark_key = replay_file(saved[0])[:-len('.swr')]
        stored_text(b, '/saved/speeds', 'm:70,%s\n' % mark_key)
        os.remove(os.path.join(scratch, 'shoalward-scores.json'))
        exported = export_scores(b, scratch)
        data = json.loads(exported)
        speeds = {(e['name'], e['score'], e['killed'], e['frames']): e.get('speed') for e in data['table']}
        if speeds.get(saved[0]) != 70 or sum(1 for v in speeds.values() if v is not None) != 1:
            raise Failure('the exported table does not carry the saved entry\'s speed 70 alone: %r' % data['table'])
        if data.get('settings') != [{'file': 'settings', 'text': settings}]:
            raise Failure('the exported settings %r are not the stored ones' % str(data.get('settings'))[:300])
        log('exported again with the settings the volume key stored and the entry\'s speed mark (70)')
        return b.errors, stored, saved_table, exported
    finally:
        b.close()


def table_file(rows, **extra):
    data = {'kind': 'SHOALWARD scores', 'format': 1,
            'table': [{'name': n, 'score': s, 'killed': k, 'frames': f} for n, s, k, f in rows],
            'replays': [], 'settings': []}
    data.update(extra)
    return json.dumps(data).encode()


def expected_merge(table, rows):
    """What saves of `rows` make of `table`, worked out here on their own."""
    table = list(table)
    for row in rows:
        if row in table or row[1] <= table[-1][1]:
            continue
        table[-1] = row
        table = sorted(table, key=lambda e: -e[1])  # stable: ties keep their order
    return table


def imported(root, pics, scratch, stored, saved_table, exported):
    server, base, _ = serve_counting(root)
    url = base + os.path.basename(CALM_PAGE) + '/shoalward.html'
    b = Browser(SCALE)
    try:
        b.navigate(url)
        b.wait_for_canvas(pics[0], 90, 'the brand picture')
        path = os.path.join(scratch, 'import.json')
        with open(path, 'wb') as f:
            f.write(exported)
        import_file(b, path)
        b.wait_for(lambda: status(b).startswith('Imported'), 20, 'the import did not finish: %r' % status(b))
        if stored_bytes(b) is None or entries(stored_bytes(b)) != entries(stored):
            raise Failure('the imported table %s is not the exported one %s'
                          % (entries(stored_bytes(b) or bytes(160)), entries(stored)))
        carried = {r['file']: base64.b64decode(r['bytes']) for r in json.loads(exported)['replays']}
        if stored_replays(b) != carried:
            raise Failure('the imported replays %s are not the exported ones %s'
                          % (sorted(stored_replays(b)), sorted(carried)))
        line = status(b)
        if not line.startswith('Imported 1 score, 1 replay and the settings'):
            raise Failure('the import of a score, its replay and the settings says %r' % line)
        carried = json.loads(exported)
        if stored_text(b, '/saved/settings') != carried['settings'][0]['text']:
            raise Failure('the imported settings are not the exported ones')
        marked = [e for e in carried['table'] if e.get('speed')]
        mark = 'm:%d,%s\n' % (marked[0]['speed'], replay_file(tuple(marked[0][k] for k in (
            'name', 'score', 'killed', 'frames')))[:-len('.swr')])
        if not (stored_text(b, '/saved/speeds') or '').endswith('\n\n' + mark):
            raise Failure('the imported speed marks %r are not the exported entry\'s %r'
                          % (stored_text(b, '/saved/speeds'), mark))
        _, table = through_opening(b, url, *pics)
        if table_rows(table) != saved_table:
            raise Failure('after the import and a reload the table is not the exported one')
        place = entries(stored).index(tuple(marked[0][k] for k in (
            'name', 'score', 'killed', 'frames')))
        badge = {tuple(table[(y * 320 + x) * 3:(y * 320 + x) * 3 + 3]) for y in range(46 + 15 * place, 56 + 15 * place)
                 for x in range(246, 276)}
        if (0, 126, 255) not in badge:
            raise Failure('the imported entry played at 70%% shows no speed mark on the table')
        log('imported into a fresh profile: %r; the same table after a reload, the entry marked "AT 70"' % line)

        good = stored_bytes(b)
        cut = exported[:len(exported) // 2]
        big = exported.rstrip()[:-1] + b',"padding":"' + b' ' * (16 << 20) + b'"}'
        damaged = 'This file is damaged: nothing was imported.'
        cases = [
            ('cut in half', cut, damaged),
            ('not a table', table_file([]).replace(b'"table": []', b'"table": "ten scores"'), damaged),
            ('an entry not a score', table_file([('ZED', 'many', 0, 0)]), damaged),
            ('a speed that no round is played at', table_file([('ZED', 500, 0, 10)]).replace(
                b'"frames": 10}', b'"frames": 10, "speed": 100}'), damaged),
            ('settings that are not a settings file', table_file([('ZED', 500, 0, 10)], settings=[
                {'file': '../topten', 'text': 'v:1'}]), damaged),
            ('too large', big, 'This file is too large to hold SHOALWARD scores: nothing was imported.'),
            ("another game's", json.dumps({'kind': 'a puzzle game\'s saves', 'levels': [1, 2]}).encode(),
             'This file does not hold SHOALWARD scores: nothing was imported.'),
            ('a newer format', table_file([('ZED', 500, 0, 10)], format=2),
             'This file comes from a newer SHOALWARD: nothing was imported.'),
            ('not text', open(os.path.join(CALM_PAGE, 'icon-192.png'), 'rb').read(),
             damaged),
        ]
        for what, data, line in cases:
            with open(path, 'wb') as f:
                f.write(data)
            clear_status(b)
            import_file(b, path)
            b.wait_for(lambda: status(b), 20, 'a file %s got no line' % what)
            if status(b) != line:
                raise Failure('a file %s: the page says %r, not %r' % (what, status(b), line))
            if stored_bytes(b) != good:
                raise Failure('a file %s changed the stored table' % what)
        log('refused with their lines, the table unchanged: %s' % ', '.join(c[0] for c in cases))

        # Ten better entries push the others out; the same file again adds nothing.
        better = [('NEW%d' % i, 300 + 10 * (i % 5), i, 1000 + i) for i in range(10)]
        with open(path, 'wb') as f:
            f.write(table_file(better))
        want = expected_merge(entries(good), better)
        for attempt, line in (('first', 'Imported 10 scores'), ('again', 'Nothing to import')):
            clear_status(b)
            import_file(b, path)
            b.wait_for(lambda: status(b), 20, 'the %s import of better scores got no line' % attempt)
            if not status(b).startswith(line) or entries(stored_bytes(b)) != want:
                raise Failure('better scores imported %s: %r, the table %s, not %s'
                              % (attempt, status(b), entries(stored_bytes(b)), want))
        log('ten better scores pushed the others out; imported again they added nothing')

        # Replays it cannot take cost only themselves: the entry goes in.
        best = ('ZED', 2000, 0, 10)
        line = import_and_wait(b, path, table_file([best], replays=[
            {'file': replay_file(best), 'bytes': base64.b64encode(b'not a replay').decode()},
            {'file': '../topten', 'bytes': base64.b64encode(b'SHOALRPL').decode()}]))
        if line != ('Imported 1 score: the game shows them when the page is loaded again. '
                    '2 replays were left out: damaged or too large.'):
            raise Failure('a file with a replay that is none and one named out of the folder says %r' % line)
        if entries(stored_bytes(b))[0] != best or replay_file(best) in stored_replays(b):
            raise Failure('the entry of a file whose replays are left out is not in alone: %s, %s'
                          % (entries(stored_bytes(b)), sorted(stored_replays(b))))
        log('a replay that is none and one named out of the folder left out, their entry in: %r' % line)
        return b.errors
    finally:
        b.close()
        server.shutdown()


# A table of ten entries and a replay for each of them, `size` bytes long,
# stored as the page's own saves store them.
STORE_LARGE_REPLAYS = """new Promise(resolve => {
    const rows = %s, size = %d;
    const open = indexedDB.open('/saved', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onsuccess = () => {
        const t = open.result.transaction(['FILE_DATA'], 'readwrite');
        const store = t.objectStore('FILE_DATA');
        const table = new Uint8Array(160), view = new DataView(table.buffer);
        rows.forEach((row, i) => {
            for (let j = 0; j < row[0].length; j++) table[i * 16 + j] = row[0].charCodeAt(j);
            view.setInt16(i * 16 + 10, row[1], true);
            view.setInt16(i * 16 + 12, row[2], true);
            view.setInt16(i * 16 + 14, row[3], true);
            const bytes = new Uint8Array(size);
            for (let k = 0; k < size; k++) bytes[k] = (k * 7 + i * 13) & 255;
            bytes.set(new TextEncoder().encode('SHOALRPL'));
            store.put({timestamp: new Date(), mode: 33184, contents: bytes}, '/saved/replays/' + row[4]);
        });
        store.put({timestamp: new Date(), mode: 33184, contents: table}, '/saved/topten');
        t.oncomplete = () => { open.result.close(); resolve('stored'); };
        t.onerror = () => resolve('failed');
    };
    open.onerror = () => resolve('failed');
})"""

# The stored replays, file name -> the SHA-256 of their bytes.
STORED_REPLAY_DIGESTS = """new Promise(resolve => {
    const open = indexedDB.open('/saved', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onsuccess = () => {
        const found = {};
        const cursor = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA')
            .openCursor(IDBKeyRange.bound('/saved/replays/', '/saved/replays/\\uffff'));
        cursor.onsuccess = () => {
            const at = cursor.result;
            if (!at) {
                open.result.close();
                const names = Object.keys(found);
                Promise.all(names.map(n => crypto.subtle.digest('SHA-256', found[n]))).then(digests => {
                    const out = {};
                    names.forEach((n, i) => {
                        out[n] = Array.from(new Uint8Array(digests[i])).map(x => x.toString(16).padStart(2, '0')).join('');
                    });
                    resolve(out);
                });
                return;
            }
            found[String(at.key).slice(15)] = at.value.contents;
            at.continue();
        };
        cursor.onerror = () => resolve('failed');
    };
    open.onerror = () => resolve('failed');
})"""


def replay_digests(b):
    got = b.evaluate_promise(STORED_REPLAY_DIGESTS)
    if got == 'failed':
        raise Failure('the test could not read the stored replays')
    return got


def import_and_wait(b, path, data):
    with open(path, 'wb') as f:
        f.write(data)
    clear_status(b)
    import_file(b, path)
    b.wait_for(lambda: status(b), 60, 'the import of %d bytes got no line' % len(data))
    return status(b)


def large_replays_round_trip(root, pics, scratch):
    """Ten entries with replays of 300 KB: what Export writes, Import takes
    whole; a file with a replay too large and one damaged takes the table and
    the other replays, and its line counts the two left out."""
    server, base, _ = serve_counting(root)
    url = base + os.path.basename(CALM_PAGE) + '/shoalward.html'
    rows = [('BIG%d' % i, 900 - 10 * i, i, 2000 + i) for i in range(10)]
    files = [replay_file(r) for r in rows]
    errors = []
    b = Browser(SCALE)
    try:
        b.navigate(url)
        b.wait_for_canvas(pics[0], 90, 'the brand picture')
        stored = b.evaluate_promise(STORE_LARGE_REPLAYS % (json.dumps([list(r) + [f] for r, f in zip(rows, files)]),
                                                           300000))
        if stored != 'stored':
            raise Failure('the test could not store the large replays')
        exported = export_scores(b, scratch)
        errors += b.errors
    finally:
        b.close()
    data = json.loads(exported)
    carried = {r['file']: hashlib.sha256(base64.b64decode(r['bytes'])).hexdigest() for r in data['replays']}
    if sorted(carried) != sorted(files) or len(exported) <= 1 << 20:
        raise Failure('the export of ten entries with 300 KB replays holds %s in %d bytes'
                      % (sorted(carried), len(exported)))
    log('exported ten entries with their 300 KB replays: %d bytes' % len(exported))

    # The same file with one replay larger than the page keeps, one damaged.
    damaged = json.loads(exported)
    damaged['replays'][3]['bytes'] = base64.b64encode(b'SHOALRPL' + bytes((1 << 20) + 1)).decode()
    damaged['replays'][7]['bytes'] = base64.b64encode(b'not a replay at all').decode()
    left_out = {damaged['replays'][3]['file'], damaged['replays'][7]['file']}

    b = Browser(SCALE)
    try:
        b.navigate(url)
        b.wait_for_canvas(pics[0], 90, 'the brand picture')
        path = os.path.join(scratch, 'large.json')
        line = import_and_wait(b, path, json.dumps(damaged).encode())
        want = ('Imported 10 scores and 8 replays: the game shows them when the page is loaded again. '
                '2 replays were left out: damaged or too large.')
        if line != want:
            raise Failure('a file with two replays it cannot take: the page says %r, not %r' % (line, want))
        if entries(stored_bytes(b) or bytes(160)) != rows:
            raise Failure('the table of the file with two replays left out is not in: %s'
                          % entries(stored_bytes(b) or bytes(160)))
        if replay_digests(b) != {f: d for f, d in carried.items() if f not in left_out}:
            raise Failure('the replays taken are not the file\'s eight good ones: %s' % sorted(replay_digests(b)))
        log('a file with a replay too large and a damaged one: %r' % line)

        line = import_and_wait(b, path, exported)
        if line != 'Imported 2 replays: the game shows them when the page is loaded again.':
            raise Failure('the whole export imported after it says %r' % line)
        if replay_digests(b) != carried:
            raise Failure('after the whole export the stored replays are not the exported ones')
        log('the whole export after it: %r, every replay as exported' % line)
        errors += b.errors
    finally:
        b.close()
        server.shutdown()
    return errors


def publish(site, version):
    """A new version in the same folder: the page with another version in its
    footer, and its offline files made again, as the build makes them."""
    path = os.path.join(site, 'shoalward.html')
    with open(path) as f:
        html = f.read()
    html, n = re.subn(r'(<footer id="version"[^>]*>)SHOALWARD [^<]+(</footer>)', r'\g<1>SHOALWARD %s\2' % version,
                      html)
    if n != 1:
        raise Failure('the page has no version footer to change')
    with open(path, 'w') as f:
        f.write(html)
    subprocess.run(['/usr/bin/python3', OFFLINE_PY, site], check=True)


def waiting(b):
    return b.evaluate_promise('navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting))')


def updates(root, pics):
    site = os.path.join(root, 'site')
    shutil.copytree(CALM_PAGE, site)
    server, base, count = serve_counting(root)
    folder_url = base + 'site/'
    url = folder_url + 'shoalward.html'
    b = Browser(SCALE)
    try:
        b.navigate(url)
        b.wait_for_canvas(pics[0], 90, 'the brand picture')
        version_a = footer(b)
        cache_a = worker_in_charge(b, folder_url)
        publish(site, '9.8.7-b')
        count['bytes'] = 0
        b.navigate(url)
        b.wait_for_canvas(pics[0], 90, 'the brand picture')
        if footer(b) != version_a:
            raise Failure('the page ran %r at once, not A from its cache' % footer(b))
        b.wait_for(lambda: waiting(b), 60, 'version B was not fetched in the background')
        b.wait_for(lambda: notice_shown(b), 10, 'no notice of the new version on the opening screens')
        log('B fetched in the background (%d bytes from the host) and offered on the brand picture'
            % count['bytes'])
        # On from the brand picture: a reload now would start B.
        _, default_table = through_opening(b, None, *pics)
        b.wait_for(lambda: notice_shown(b), 10, 'no notice of the new version before the round')
        in_play = []
        score_calm_round(b, default_table, lambda: in_play.append(notice_shown(b)))
        if any(in_play):
            raise Failure('the notice showed in play (%d of %d looks)' % (sum(in_play), len(in_play)))
        in_editor = []
        for _ in range(6):
            in_editor.append(notice_shown(b))
            time.sleep(0.2)
        if any(in_editor):
            raise Failure('the notice showed in the name editor')
        name_and_save(b, default_table)
        b.wait_for(lambda: notice_shown(b), 10, 'no notice of the new version after the save')
        log('the notice: hidden in all %d looks in play and %d in the name editor, shown after the save'
            % (len(in_play), len(in_editor)))
        click(b, 'update-take')
        b.wait_for(lambda: footer(b) == 'SHOALWARD 9.8.7-b', 30, 'taking the new version did not run it')
        b.wait_for_canvas(pics[0], 90, 'the brand picture of B')
        caches_now = b.evaluate_promise('caches.keys()')
        mine = [n for n in caches_now if folder_url in n]
        if any(n in mine for n in cache_a) or len(mine) != 1 or '9.8.7-b' not in mine[0]:
            raise Failure('after the update the caches are %s (A had %s)' % (mine, cache_a))
        log('taken: B runs, its cache alone is left (%r)' % mine[0].rsplit(' ', 1)[-1])

        # C published and fetched while B runs; the next start takes it unasked.
        publish(site, '9.8.8-c')
        b.navigate(url)
        b.wait_for_canvas(pics[0], 90, 'the brand picture')
        b.wait_for(lambda: waiting(b), 60, 'version C was not fetched in the background')
        b.navigate(url)
        # Chromium lets C take over at once, or only when the worker in charge
        # has gone idle (its 30 s idle time): the page waits for either.
        b.wait_for(lambda: footer(b) == 'SHOALWARD 9.8.8-c', 60, 'the start with C waiting did not run C')
        b.wait_for_canvas(pics[0], 90, 'the brand picture of C')
        log('a version waiting at the start is taken then')
        return b.errors
    finally:
        b.close()
        server.shutdown()


def main():
    pics = (picture('brand.bmp'), picture('shoalward.bmp'), picture('help.bmp'), picture('controls.bmp'))
    root = os.path.dirname(os.path.abspath(CALM_PAGE))
    scratch = tempfile.mkdtemp(prefix='shoalward-offline-')
    try:
        errors, stored, saved_table, exported = installed_and_offline(root, pics, scratch)
        errors += imported(root, pics, scratch, stored, saved_table, exported)
        errors += large_replays_round_trip(root, pics, scratch)
        errors += updates(scratch, pics)
    finally:
        shutil.rmtree(scratch)
    if errors:
        raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))
    log('offline, updates and the scores carried away: no error in the console')


if __name__ == '__main__':
    run_main(main)
