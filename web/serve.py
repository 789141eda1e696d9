#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

"""Serves a folder on 127.0.0.1 only, with WebAssembly's type for .wasm files
(without it the browser cannot compile the game while it downloads), each file
compressed once and kept: brotli when the browser asks for it and Debian's
python3-brotli is installed, else gzip when asked, else as it is.

Usage: serve.py FOLDER [PORT]   (a free port when none is given)
"""
import functools
import gzip
import http.server
import os
import sys
import threading

try:
    import brotli
except ImportError:  # gzip alone then
    brotli = None

# Encodings in the order they are offered; each makes the same bytes every time.
ENCODERS = [('gzip', lambda data: gzip.compress(data, 9, mtime=0))]
if brotli is not None:
    ENCODERS.insert(0, ('br', lambda data: brotli.compress(data, quality=9)))

_compressed = {}  # (path, size, mtime, encoding) -> bytes
_compressed_lock = threading.Lock()


def compressed(path, encoding, encode):
    """The file at `path` compressed with `encoding`, made on first use."""
    status = os.stat(path)
    key = (path, status.st_size, status.st_mtime_ns, encoding)
    with _compressed_lock:
        if key not in _compressed:
            with open(path, 'rb') as f:
                _compressed[key] = encode(f.read())
        return _compressed[key]


def warm(folder):
    """Compresses every file directly in `folder` now, so that even the first
    request is answered at once, as from a host that stores them compressed."""
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            for encoding, encode in ENCODERS:
                compressed(os.path.realpath(path), encoding, encode)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                      '.js': 'text/javascript', '.html': 'text/html; charset=utf-8'}

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = [e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')]
        if os.path.isfile(path) and not self.headers.get('Range'):
            for encoding, encode in ENCODERS:
                if encoding in accepted:
                    body = compressed(os.path.realpath(path), encoding, encode)
                    self.send_response(200)
                    self.send_header('Content-Type', self.guess_type(path))
                    self.send_header('Content-Encoding', encoding)
                    self.send_header('Content-Length', str(len(body)))
                    self.send_header('Vary', 'Accept-Encoding')
                    self.send_header('Last-Modified', self.date_time_string(int(os.stat(path).st_mtime)))
                    self.end_headers()
                    return _Body(body)
        return super().send_head()


class _Body:
    """What send_head hands back: a file-like body for copyfile."""

    def __init__(self, data):
        self.data = data

    def read(self, size=-1):
        data, self.data = self.data, b''
        return data

    def close(self):
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that leaves mid-download (a reload, a closed tab) is no fault.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def serve(folder, port=0):
    """Starts serving `folder` in a thread; returns (server, base URL)."""
    server = Server(('127.0.0.1', port), functools.partial(Handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, 'http://127.0.0.1:%d/' % server.server_address[1]


if __name__ == '__main__':
    warm(sys.argv[1])
    server, base = serve(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0)
    print('The game is at %sshoalward.html (Ctrl+C ends the server).' % base, flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
