#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""The page's start-up and size figures, measured in headless Chromium.

Usage: figures.py PAGE RUNTIME [LOADS] [--trace FILE]
  PAGE     the built page's folder, served by web/serve.py as a player gets it
  RUNTIME  the native runtime folder, whose brand picture the canvas must show
  LOADS    how many fresh loads to time (5 when not given)
  --trace  also writes the DevTools trace of the first load to FILE and prints
           where the main thread's time went before the first picture

Each load is a fresh browser profile (no cache, no compiled code kept), timed
from navigation to the first animation frame whose canvas is the brand picture,
pixel for pixel, as the page itself sees it. The bytes on the wire are the
Network domain's encodedDataLength of every response of the first load (headers
included), in all and for the requests sent before the first picture. On a
phone's network, emulated by the DevTools protocol (10 Mbit/s each way, 40 ms
of latency), the game's first picture is timed against a floor: a page of the
same server that shows only the brand picture, as a PNG, timed the same way to
the first animation frame that has the picture; the two alternate, load by
load, and the figure is the ratio of their medians. These are figures for the
stage's output (docs/web.md says so), not a pass or fail: a loaded machine is
slower, not wrong. The page must still show the brand picture.
"""
import base64
import json
import os
import shutil
import statistics
import struct
import sys
import tempfile
import time
import zlib

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, read_bmp, run_main, serve, serve_counting  # noqa: E402
from serve import warm  # noqa: E402  (the page's own server)

# Runs in the page before its own scripts: every animation frame compares the
# canvas with the brand picture and notes the first time they are equal (the
# rows where the game draws the prompt of the player's keys left out).
WATCH_FIRST_PICTURE = """(() => {
    const want = Uint8Array.from(atob('%s'), c => c.charCodeAt(0));
    const promptFrom = 218 * 320 * 3, promptTo = 235 * 320 * 3;
    window.shoalwardFirstPicture = null;
    function look() {
        const canvas = document.getElementById('canvas');
        if (canvas && canvas.width === 320 && canvas.height === 240 && window.Module && Module.calledRun) {
            const d = canvas.getContext('2d').getImageData(0, 0, 320, 240).data;
            let same = true;
            for (let i = 0, j = 0; i < want.length; i += 3, j += 4) {
                if (i >= promptFrom && i < promptTo) continue;
                if (d[j] !== want[i] || d[j + 1] !== want[i + 1] || d[j + 2] !== want[i + 2]) { same = false; break; }
            }
            if (same) { window.shoalwardFirstPicture = performance.now(); return; }
        }
        requestAnimationFrame(look);
    }
    requestAnimationFrame(look);
})();"""

# The floor page: the brand picture as a PNG and nothing else, with the same
# look for the first animation frame that has it.
FLOOR_PAGE = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>SHOALWARD</title><link rel="icon" href="data:,"></head>
<body style="margin: 0; background: #0b1530">
<img id="brand" src="brand.png" width="320" height="240" alt="">
<script>
  window.shoalwardFirstPicture = null;
  (function look() {
    var img = document.getElementById('brand');
    if (img.complete && img.naturalWidth === 320) window.shoalwardFirstPicture = performance.now();
    else requestAnimationFrame(look);
  })();
</script>
</body></html>
"""

# A phone's network: 10 Mbit/s each way, 40 ms of latency.
PHONE_NETWORK = dict(offline=False, latency=40, downloadThroughput=10e6 / 8, uploadThroughput=10e6 / 8)


def png(width, height, rgb):
    """The picture as a PNG: 8-bit RGB rows, unfiltered, deflated at the strongest level."""
    rows = b''.join(b'\0' + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


TRACE_CATEGORIES = ','.join([
    'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.wasm', 'blink.user_timing',
    'loading', 'disabled-by-default-v8.compile', 'webaudio', 'IndexedDB'])


def one_load(url, brand, trace=False, network=None):
    """Times one fresh load; returns (seconds, [(url, bytes, encoding, sent before the first picture)],
    trace events or None, errors). `network`: the conditions to emulate, if any; a
    `brand` of None times the floor page, which watches for its picture itself."""
    b = Browser()
    try:
        b.call('Network.enable')
        if network:
            b.call('Network.emulateNetworkConditions', **network)
        if brand is not None:
            b.call('Page.addScriptToEvaluateOnNewDocument',
                   source=WATCH_FIRST_PICTURE % base64.b64encode(brand).decode())
        responses, finished, sent = {}, {}, {}
        trace_events, trace_done = [], []

        def note(message, original=b._note):
            method, params = message.get('method'), message.get('params', {})
            if method == 'Network.requestWillBeSent':
                # Wall time, from the monotonic stamp and the first request's own wall time.
                sent.setdefault('clock', params['wallTime'] - params['timestamp'])
                sent[params['requestId']] = params['timestamp'] + sent['clock']
            elif method == 'Network.responseReceived':
                headers = {k.lower(): v for k, v in params['response'].get('headers', {}).items()}
                responses[params['requestId']] = (params['response']['url'], headers.get('content-encoding', ''))
            elif method == 'Network.loadingFinished':
                finished[params['requestId']] = params['encodedDataLength']
            elif method == 'Tracing.dataCollected':
                trace_events.extend(params['value'])
            elif method == 'Tracing.tracingComplete':
                trace_done.append(True)
            original(message)

        b._note = note
        if trace:
            b.call('Tracing.start', categories=TRACE_CATEGORIES, transferMode='ReportEvents')
        b.navigate(url)
        seconds = b.wait_for(lambda: b.evaluate('window.shoalwardFirstPicture'), 90,
                             'the brand picture never showed') / 1000.0
        # Then what the page fetches after the first picture (the game's page
        # says when it is done), and every response's size.
        if brand is not None:
            b.wait_for(lambda: b.evaluate('!!Module.shoalwardLaterDone'), 60,
                       'the page never finished what it does after the first picture')
        b.wait_for(lambda: b.evaluate('0') is not None and len(finished) >= len(responses) > 0, 10,
                   'a response never finished')
        if trace:
            b.call('Tracing.end')
            b.wait_for(lambda: (b.call('Runtime.evaluate', expression='0') and trace_done), 60,
                       'the trace never came')
        picture_at = (b.evaluate('performance.timeOrigin') + seconds * 1000) / 1000.0
        sizes = sorted((responses[r][0], finished[r], responses[r][1], sent.get(r, picture_at) < picture_at)
                       for r in finished if r in responses)
        return seconds, sizes, (trace_events if trace else None), b.errors
    finally:
        b.close()


def repeat_visits(page, brand, loads):
    """Times `loads` visits after a first one in the same profile; returns
    ([seconds], [bytes sent by the host], first visit's bytes, errors)."""
    server, base, count = serve_counting(os.path.abspath(page))
    b = Browser()
    try:
        b.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH_FIRST_PICTURE % base64.b64encode(brand).decode())
        b.navigate(base + 'shoalward.html')
        b.wait_for(lambda: b.evaluate('window.shoalwardFirstPicture'), 90, 'the brand picture never showed')
        b.wait_for(lambda: b.evaluate('!!navigator.serviceWorker.controller'), 60, 'no service worker took the page')
        time.sleep(1)
        first = count['bytes']
        times, sent = [], []
        for _ in range(loads):
            count['bytes'] = 0
            b.navigate(base + 'shoalward.html')
            times.append(b.wait_for(lambda: b.evaluate('window.shoalwardFirstPicture'), 90,
                                    'the brand picture never showed') / 1000.0)
            time.sleep(1.5)  # anything the visit sends late (the worker's update check) is counted
            sent.append(count['bytes'])
        return times, sent, first, b.errors
    finally:
        b.close()
        server.shutdown()


def phone_network(page, brand, rgb, loads):
    """The first picture on an emulated phone's network: the game and the floor
    page, served together by one server, alternating; returns ([game s], [floor s], errors)."""
    folder = tempfile.mkdtemp(prefix='shoalward-figures-')
    try:
        for name in os.listdir(page):
            if os.path.isfile(os.path.join(page, name)):
                shutil.copyfile(os.path.join(page, name), os.path.join(folder, name))
        with open(os.path.join(folder, 'floor.html'), 'w') as f:
            f.write(FLOOR_PAGE)
        with open(os.path.join(folder, 'brand.png'), 'wb') as f:
            f.write(png(320, 240, rgb))
        warm(folder)
        server, base = serve(folder)
        game, floor, errors = [], [], []
        try:
            for _ in range(loads):
                seconds, _, _, load_errors = one_load(base + 'floor.html', None, network=PHONE_NETWORK)
                floor.append(seconds)
                errors += load_errors
                seconds, _, _, load_errors = one_load(base + 'shoalward.html', brand, network=PHONE_NETWORK)
                game.append(seconds)
                errors += load_errors
        finally:
            server.shutdown()
        return game, floor, errors
    finally:
        shutil.rmtree(folder)


def main_thread_split(events, first_picture_ms):
    """Where the page's main thread spent its time from navigation to the
    first picture: the longest top-level tasks' largest named parts."""
    names = {}
    for e in events:
        if e.get('ph') == 'M' and e.get('name') == 'thread_name':
            names[(e['pid'], e['tid'])] = e['args']['name']
    mains = [k for k, v in names.items() if v == 'CrRendererMain']
    starts = [e['ts'] for e in events if e.get('name') in ('navigationStart', 'fetchStart')
              and (e['pid'], e['tid']) in mains]
    if not mains or not starts:
        return ['(no renderer main thread in the trace)']
    origin = min(starts)
    end = origin + first_picture_ms * 1000
    totals = {}
    for e in events:
        if (e.get('pid'), e.get('tid')) not in mains or e.get('ph') != 'X' or 'dur' not in e:
            continue
        if e['ts'] < origin or e['ts'] > end or e['dur'] < 5000:
            continue
        label = e['name']
        data = e.get('args', {}).get('data', {})
        if isinstance(data, dict) and data.get('url'):
            label += ' ' + os.path.basename(data['url'])
        elif isinstance(data, dict) and data.get('functionName'):
            label += ' ' + data['functionName']
        totals.setdefault(label, []).append(e['dur'] / 1000.0)
    rows = sorted(totals.items(), key=lambda kv: -max(kv[1]))[:25]
    return ['%8.1f ms  max %7.1f ms  x%-3d %s' % (sum(v), max(v), len(v), k) for k, v in rows]


def main():
    args = sys.argv[1:]
    trace_file = None
    if '--trace' in args:
        i = args.index('--trace')
        trace_file = args[i + 1]
        del args[i:i + 2]
    page, runtime = args[0], args[1]
    loads = int(args[2]) if len(args) > 2 else 5
    width, height, brand = read_bmp(os.path.join(runtime, 'bmp', 'brand.bmp'))
    assert (width, height) == (320, 240)
    warm(os.path.abspath(page))  # compressed before the first load, as a host keeps them
    server, base = serve(os.path.abspath(page))
    try:
        url = base + 'shoalward.html'
        times, errors = [], []
        sizes = None
        for n in range(loads):
            seconds, got, events, load_errors = one_load(url, brand, trace=(n == 0 and trace_file is not None))
            errors += load_errors
            times.append(seconds)
            sizes = sizes or got
            if events is not None:
                with open(trace_file, 'w') as f:
                    json.dump({'traceEvents': events}, f)
                print('figures: the main thread before the first picture (tasks of 5 ms or more):')
                for line in main_thread_split(events, seconds * 1000):
                    print('figures:   ' + line)
            time.sleep(0.5)
    finally:
        server.shutdown()
    print('figures: first picture after %s s; median %.2f s over %d fresh loads (%d cores, load average %s)'
          % (', '.join('%.2f' % t for t in times), statistics.median(times), loads, os.cpu_count(),
             ' '.join('%.2f' % x for x in os.getloadavg())))
    total = before = 0
    for address, count, encoding, early in sizes:
        total += count
        before += count if early else 0
        print('figures:   %9d bytes  %-5s %s%s' % (count, encoding or '-', address.rsplit('/', 1)[-1],
                                                   '' if early else '  (asked for after the first picture)'))
    print('figures: %d bytes on the wire on a first visit, %d of them asked for before the first picture'
          % (total, before))
    game, floor, phone_errors = phone_network(os.path.abspath(page), brand, brand, loads)
    errors += phone_errors
    print('figures: on a phone\'s network (10 Mbit/s, 40 ms): first picture after %s s, median %.2f s; '
          'the brand picture alone as a PNG after %s s, median %.2f s; ratio %.2f (load average %s)'
          % (', '.join('%.2f' % t for t in game), statistics.median(game), ', '.join('%.2f' % t for t in floor),
             statistics.median(floor), statistics.median(game) / statistics.median(floor),
             ' '.join('%.2f' % x for x in os.getloadavg())))
    times, sent, first, repeat_errors = repeat_visits(page, brand, loads)
    errors += repeat_errors
    print('figures: a first visit with its service worker: %d bytes sent by the host (the worker\'s included)'
          % first)
    print('figures: repeat visits from the worker\'s cache: first picture after %s s; median %.2f s; '
          'bytes sent by the host %s (load average %s)'
          % (', '.join('%.2f' % t for t in times), statistics.median(times), ', '.join(str(n) for n in sent),
             ' '.join('%.2f' % x for x in os.getloadavg())))
    if errors:
        raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))


if __name__ == '__main__':
    run_main(main, 'figures')
