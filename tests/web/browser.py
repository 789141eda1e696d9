# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

"""Headless Chromium over the DevTools protocol, and the page's own server.

A small harness for the web page's tests: serves a folder on 127.0.0.1, starts
Chromium with a profile of its own, and talks to one page of it (navigate, send
keys, read the canvas's pixels, collect the console's errors). Every wait polls
against a deadline, so a loaded machine is slower, not failing.
"""
import base64
import functools
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'web'))
import serve as page_server  # noqa: E402  (the page's own server)


class _Counted:
    """A socket's writer that adds what goes through it to a count."""

    def __init__(self, writer, count):
        self.writer, self.count = writer, count

    def write(self, data):
        self.count['bytes'] += len(data)
        return self.writer.write(data)

    def __getattr__(self, name):
        return getattr(self.writer, name)


def warm_pages(folder):
    """Compresses the pages in `folder` (itself, or its folders that hold a
    page) before the first request, as a host keeps them. Compressed on first
    use instead, the later package takes the server seconds at brotli's
    strongest level, during which it answers nothing else: on a loaded machine
    that ate a test's deadline ("the screen does not change in play")."""
    for place in [folder] + [os.path.join(folder, name) for name in sorted(os.listdir(folder))]:
        if os.path.isfile(os.path.join(place, 'shoalward.html')):
            page_server.warm(place)


def serve(folder, port=0):
    """The page's own server over `folder`, its pages compressed ahead."""
    warm_pages(folder)
    return page_server.serve(folder, port)


def serve_counting(folder):
    """The page's own server, counting every byte it sends (headers and
    bodies, each request's path): the bytes on the wire as the host sees them,
    whichever of the browser's parts (the page or its service worker) asked.
    Returns (server, base URL, count); count['bytes'] and count['paths']."""
    count = {'bytes': 0, 'paths': []}
    warm_pages(folder)

    class Counting(page_server.Handler):
        def setup(self):
            super().setup()
            self.wfile = _Counted(self.wfile, count)

        def send_head(self):
            count['paths'].append(self.path)
            return super().send_head()

    server = page_server.Server(('127.0.0.1', 0), functools.partial(Counting, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, 'http://127.0.0.1:%d/' % server.server_address[1], count


class Failure(Exception):
    pass


def read_bmp(path):
    """The pixels of a 24-bit BMP as rows of (r, g, b) bytes, top row first."""
    with open(path, 'rb') as f:
        data = f.read()
    offset, = struct.unpack_from('<I', data, 10)
    width, height, _, bits = struct.unpack_from('<iiHH', data, 18)
    if bits != 24:
        raise Failure('%s: %d bits per pixel, 24 expected' % (path, bits))
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        row_index = abs(height) - 1 - y if height > 0 else y
        row = data[offset + row_index * stride: offset + row_index * stride + width * 3]
        rgb = bytearray(len(row))
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::3], row[1::3], row[0::3]
        rows.append(bytes(rgb))
    return width, abs(height), b''.join(rows)


# Where the game draws the prompt of the player's keys over a picture ("PRESS
# ENTER" over the picture's own "PRESS START"), as x1, y1, x2, y2 inclusive:
# the same bands as tests/e2e/lib.sh's prompt_band.
PROMPT_BANDS = {
    'brand.bmp': [(0, 218, 319, 234)],
    'shoalward.bmp': [(0, 206, 319, 232), (180, 0, 319, 15)],  # the best rounds' line and the settings key's
    'fishfood.bmp': [(0, 211, 319, 226)],
    'orca.bmp': [(0, 211, 319, 226)],
    'help.bmp': [(0, 226, 319, 234), (56, 217, 312, 225)],  # and the boost line
    'controls.bmp': [(0, 219, 319, 227), (84, 33, 255, 204)],  # and the keys' column
}


class Picture:
    """A 320x240 picture as the game shows it: equal to a canvas (bytes, three
    a pixel) that has its pixels everywhere outside the bands where the game
    draws the prompt over it. `pixels` are the picture's own."""

    def __init__(self, pixels, bands):
        self.pixels = pixels
        # The byte ranges outside the bands, row by row.
        spans = []
        for y in range(240):
            x = 0
            for (x1, y1, x2, y2) in sorted(bands):
                if y1 <= y <= y2:
                    if x < x1:
                        spans.append(((y * 320 + x) * 3, (y * 320 + x1) * 3))
                    x = max(x, x2 + 1)
            if x < 320:
                spans.append(((y * 320 + x) * 3, (y * 320 + 320) * 3))
        self.spans = spans

    def __eq__(self, other):
        if isinstance(other, Picture):
            other = other.pixels
        if not isinstance(other, (bytes, bytearray)) or len(other) != len(self.pixels):
            return False
        return all(other[a:b] == self.pixels[a:b] for a, b in self.spans)

    def __ne__(self, other):
        return not self.__eq__(other)

    __hash__ = None


def read_picture(path):
    """A picture of the runtime folder as the canvas must show it: a Picture
    where the game draws a prompt over it, else its bytes."""
    width, height, pixels = read_bmp(path)
    if (width, height) != (320, 240):
        raise Failure('%s: %dx%d, not 320x240' % (path, width, height))
    bands = PROMPT_BANDS.get(os.path.basename(path))
    return Picture(pixels, bands) if bands else pixels


class Browser:
    def __init__(self, deadline_scale=1.0):
        self.scale = deadline_scale
        self.profile = tempfile.mkdtemp(prefix='shoalward-web-')
        self.process = subprocess.Popen(
            ['chromium', '--headless=new', '--no-sandbox', '--disable-gpu',
             '--no-first-run', '--no-default-browser-check', '--mute-audio',
             '--autoplay-policy=user-gesture-required',
             '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
             '--remote-allow-origins=*', '--window-size=1100,900',
             '--user-data-dir=' + self.profile, 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        self.wait_for(lambda: os.path.exists(port_file) and open(port_file).read().count('\n') >= 1,
                      30, 'Chromium did not open its DevTools port')
        port = int(open(port_file).read().split('\n')[0])
        pages = self.wait_for(lambda: [t for t in self._targets(port) if t['type'] == 'page'],
                              30, 'no page in Chromium')
        self.ws = websocket.create_connection(pages[0]['webSocketDebuggerUrl'], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.errors = []
        self.messages = []  # every console message's text, errors or not
        self.echo = os.environ.get('WEB_ECHO_CONSOLE') == '1'
        for domain in ('Page', 'Runtime', 'Log'):
            self.call(domain + '.enable')

    @staticmethod
    def _targets(port):
        try:
            with urllib.request.urlopen('http://127.0.0.1:%d/json/list' % port, timeout=5) as r:
                return json.load(r)
        except OSError:
            return []

    def close(self):
        try:
            self.ws.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    def wait_for(self, probe, seconds, message, interval=0.05):
        deadline = time.monotonic() + seconds * self.scale
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() > deadline:
                self.keep_failure(message)
                raise Failure(message)
            time.sleep(interval)

    def keep_failure(self, message):
        """What a wait that ran out leaves to look at: the console's last
        lines on stderr, and the page's picture in $WEB_FAILURE_SHOTS when the
        run names a folder for them."""
        for line in self.messages[-8:]:
            print('web: console before the failure: %s' % line, file=sys.stderr)
        folder = os.environ.get('WEB_FAILURE_SHOTS')
        if not folder:
            return
        try:
            os.makedirs(folder, exist_ok=True)
            path = os.path.join(folder, 'failure-%d.png' % int(time.time() * 1000))
            self.screenshot(path)
            print('web: the page at the failure (%s): %s' % (message, path), file=sys.stderr)
        except Exception as e:  # the picture is a help, never a second failure
            print('web: no picture of the failure: %s' % e, file=sys.stderr)

    def _note(self, message):
        method, params = message.get('method'), message.get('params', {})
        if self.echo and method == 'Runtime.consoleAPICalled':
            print('console %s: %s' % (params.get('type'), ' '.join(str(a.get('value', a.get('description', '')))
                                                                 for a in params.get('args', []))))
        if method == 'Runtime.consoleAPICalled':
            self.messages.append(' '.join(str(a.get('value', a.get('description', '')))
                                          for a in params.get('args', [])))
        if method == 'Runtime.consoleAPICalled' and params.get('type') in ('error', 'assert'):
            self.errors.append('console: ' + ' '.join(str(a.get('value', a.get('description', '')))
                                                      for a in params.get('args', [])))
        elif method == 'Runtime.exceptionThrown':
            details = params.get('exceptionDetails', {})
            thrown = details.get('exception', {})
            self.errors.append('exception: %s %s' % (details.get('text', ''),
                                                     thrown.get('description', thrown.get('value', ''))))
        elif method == 'Log.entryAdded' and params.get('entry', {}).get('level') == 'error':
            entry = params['entry']
            # The page looks for a table.json beside it (web/table.js), which a
            # host that runs no world table leaves out, and which an offline
            # page cannot reach: either way the page plays alone, no fault.
            if entry.get('source') == 'network' and entry.get('url', '').endswith('/table.json'):
                return
            self.errors.append('log: %s %s' % (entry.get('text', ''), entry.get('url', '')))

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise Failure('%s: %s' % (method, message['error']))
                return message.get('result', {})
            self._note(message)

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True)
        if 'exceptionDetails' in result:
            raise Failure('page script failed: %s' % result['exceptionDetails'].get('text'))
        return result['result'].get('value')

    def evaluate_promise(self, expression):
        """The value a promise-giving expression settles to."""
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise Failure('page script failed: %s' % result['exceptionDetails'].get('text'))
        return result['result'].get('value')

    def navigate(self, url):
        self.call('Page.navigate', url=url)

    # The canvas's 320x240 pixels as r, g, b bytes, top row first.
    def canvas(self):
        encoded = self.evaluate("""(() => {
            const c = document.getElementById('canvas');
            if (!c || c.width !== 320 || c.height !== 240) return null;
            const d = c.getContext('2d').getImageData(0, 0, 320, 240).data;
            let s = '';
            for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
            return btoa(s);
        })()""")
        return base64.b64decode(encoded) if encoded else None

    def pixel(self, x, y, pixels=None):
        pixels = pixels or self.canvas()
        i = (y * 320 + x) * 3
        return tuple(pixels[i:i + 3]) if pixels else None

    def wait_for_canvas(self, expected, seconds, what):
        return self.wait_for(lambda: self.canvas() == expected, seconds,
                             'the canvas never showed ' + what)

    # Key events the way a keyboard sends them: the key, its code and the
    # virtual key number that the page's SDL reads.
    KEYS = {
        'Enter': ('Enter', 'Enter', 13, '\r'), 'Up': ('ArrowUp', 'ArrowUp', 38, ''),
        'Down': ('ArrowDown', 'ArrowDown', 40, ''), 'Left': ('ArrowLeft', 'ArrowLeft', 37, ''),
        'Right': ('ArrowRight', 'ArrowRight', 39, ''),
        '=': ('=', 'Equal', 187, '='), '-': ('-', 'Minus', 189, '-'),
        'Tab': ('Tab', 'Tab', 9, ''),
    }

    def _key_event(self, kind, name):
        if isinstance(name, tuple):  # (key, code, virtual key number, text) as in KEYS
            key, code, vk, text = name
        elif name in self.KEYS:
            key, code, vk, text = self.KEYS[name]
        else:  # a letter
            key, code, vk, text = name, 'Key' + name.upper(), ord(name.upper()), name
        params = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)
        if kind == 'keyDown' and text:
            params['text'] = text
        self.call('Input.dispatchKeyEvent', **params)

    def key_down(self, name):
        self._key_event('keyDown', name)

    def key_up(self, name):
        self._key_event('keyUp', name)

    def press(self, name, hold=0.08):
        self.key_down(name)
        time.sleep(hold)
        self.key_up(name)

    def screenshot(self, path, scale=1):
        """The page as the player sees it: canvas, hint and button; `scale`
        image pixels to a CSS pixel."""
        size = self.evaluate("""(() => { const e = document.documentElement;
                                return {x: 0, y: 0, width: e.scrollWidth, height: e.scrollHeight,
                                        scale: %r / devicePixelRatio}; })()""" % scale)
        shot = self.call('Page.captureScreenshot', format='png', clip=size, captureBeyondViewport=True)
        with open(path, 'wb') as f:
            f.write(base64.b64decode(shot['data']))

    # Touches the way a touch screen sends them: every finger on the screen in
    # each event, by its id; a finger missing from the list has lifted.
    def touch(self, kind, fingers):
        points = [dict(x=x, y=y, id=finger, radiusX=8, radiusY=8, force=1) for finger, (x, y) in sorted(fingers.items())]
        self.call('Input.dispatchTouchEvent', type=kind, touchPoints=points)

    def element_box(self, element_id):
        """An element's box in CSS pixels of the viewport: left, top, right, bottom."""
        return self.evaluate("""(() => { const e = document.getElementById(%r);
            if (!e) return null; const r = e.getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom]; })()""" % element_id)

    def emulate(self, width, height, ratio, mobile):
        """A window of width x height CSS pixels at `ratio` device pixels each;
        a mobile one takes touches and reports a coarse pointer."""
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=ratio,
                  mobile=mobile, screenOrientation=dict(type='portraitPrimary' if height > width else 'landscapePrimary',
                                                        angle=0 if height > width else 90))
        self.call('Emulation.setTouchEmulationEnabled', enabled=mobile, maxTouchPoints=5)

# Writes `value` (a JavaScript expression) into IndexedDB as the stored table,
# where the page keeps it (web/page.js), from any page of the same origin.
STORE_TABLE_ENTRY = """(() => {
    window.shoalwardStored = null;
    const open = indexedDB.open('/saved', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onsuccess = () => {
        const t = open.result.transaction(['FILE_DATA'], 'readwrite');
        t.objectStore('FILE_DATA').put(%s, '/saved/topten');
        t.oncomplete = () => { open.result.close(); window.shoalwardStored = 'yes'; };
        t.onabort = () => { window.shoalwardStored = 'failed: ' + t.error; };
    };
    open.onerror = () => { window.shoalwardStored = 'failed: ' + open.error; };
})()"""


def store_table_entry(b, value):
    b.evaluate(STORE_TABLE_ENTRY % value)
    result = b.wait_for(lambda: b.evaluate('window.shoalwardStored'), 30, 'the table entry was not stored')
    if result != 'yes':
        raise Failure('the test could not store its table entry: ' + result)


def run_main(main, name='web'):
    """Runs a test program's main: a Failure is one line on the error stream
    and status 1."""
    try:
        main()
    except Failure as failure:
        print('%s: FAILED: %s' % (name, failure), file=sys.stderr)
        sys.exit(1)
