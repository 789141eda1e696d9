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
Network domain's encodedDataLength of every response of the first load. These
are figures for the stage's output (docs/web.md says so), not a pass or fail: a loaded
machine is slower, not wrong. The page must still show the brand picture.
"""
import base64
import json
import os
import statistics
import sys
import time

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

TRACE_CATEGORIES = ','.join([
    'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.wasm', 'blink.user_timing',
    'loading', 'disabled-by-default-v8.compile', 'webaudio', 'IndexedDB'])


def one_load(url, brand, trace=False):
    """Times one fresh load; returns (seconds, [(url, bytes, encoding)], trace events or None, errors)."""
    b = Browser()
    try:
        b.call('Network.enable')
        b.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH_FIRST_PICTURE % base64.b64encode(brand).decode())
        responses, finished = {}, {}
        trace_events, trace_done = [], []

        def note(message, original=b._note):
            method, params = message.get('method'), message.get('params', {})
            if method == 'Network.responseReceived':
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
        # Everything the first screen needs has arrived by now; give the last
        # responses a moment to report their sizes.
        b.wait_for(lambda: len(finished) >= len(responses) > 0, 10, 'a response never finished')
        if trace:
            b.call('Tracing.end')
            b.wait_for(lambda: (b.call('Runtime.evaluate', expression='0') and trace_done), 60,
                       'the trace never came')
        sizes = sorted((responses[r][0], finished[r], responses[r][1]) for r in finished if r in responses)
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
    total = 0
    for address, count, encoding in sizes:
        total += count
        print('figures:   %9d bytes  %-5s %s' % (count, encoding or '-', address.rsplit('/', 1)[-1]))
    print('figures: %d bytes on the wire on a first visit' % total)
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
