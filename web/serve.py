#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

"""Serves a folder on 127.0.0.1 only, with WebAssembly's type for .wasm files
(without it the browser cannot compile the game while it downloads), each file
compressed once and kept: brotli when the browser asks for it and Debian's
python3-brotli is installed, else gzip when asked, else as it is.

Only the folder's own files are served: a path whose real path (links
resolved) leaves the folder is not found (404), and a folder gives its
index.html or nothing, never a listing; a path that cannot name a file at all (a NUL byte) is a bad request
(400). One compressed copy of each file is kept, made again when it changes.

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
    # The strongest level: each file is compressed once and kept, so its
    # time (a second for the later package) is spent once per build.
    ENCODERS.insert(0, ('br', lambda data: brotli.compress(data, quality=11)))

_compressed = {}  # (path, encoding) -> ((size, mtime), bytes): one copy per file
_compressed_lock = threading.Lock()


def compressed(path, encoding, encode):
    """The file at `path` compressed with `encoding`, made on first use and
    again when the file has changed (the old copy is dropped)."""
    status = os.stat(path)
    version = (status.st_size, status.st_mtime_ns)
    with _compressed_lock:
        kept = _compressed.get((path, encoding))
        if kept is None or kept[0] != version:
            with open(path, 'rb') as f:
                kept = (version, encode(f.read()))
            _compressed[(path, encoding)] = kept
        return kept[1]


def accepted_encodings(header):
    """The encodings an Accept-Encoding header allows: those named with a
    quality above 0 (q=0 means "not this one")."""
    allowed = set()
    for part in header.split(','):
        fields = [f.strip() for f in part.split(';')]
        name, quality = fields[0].lower(), 1.0
        for field in fields[1:]:
            if field.lower().startswith('q='):
                try:
                    quality = float(field[2:])
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            allowed.add(name)
    return allowed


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

    def served_file(self):
        """The real path of the file the request names, or None after an
        error has been sent: 400 for a path no file can have, 404 for one
        that is not a file inside the served folder."""
        try:
            path = self.translate_path(self.path)
            if '\0' in path:
                raise ValueError('a NUL byte in the path')
            if os.path.isdir(path):
                if not self.path.split('?', 1)[0].endswith('/'):
                    self.send_response(301)  # as a host does, so that the page's relative names work
                    self.send_header('Location', self.path.split('?', 1)[0] + '/')
                    self.send_header('Content-Length', '0')
                    self.end_headers()
                    return None
                path = os.path.join(path, 'index.html')  # a folder's page, never its listing
            real = os.path.realpath(path)
            root = os.path.realpath(self.directory)
            inside = os.path.commonpath([root, real]) == root
            is_file = os.path.isfile(real)
        except (ValueError, OSError):
            self.send_error(400, 'Bad request path')
            return None
        if not inside or not is_file:
            self.send_error(404, 'File not found')
            return None
        return real

    def send_head(self):
        path = self.served_file()
        if path is None:
            return None
        accepted = accepted_encodings(self.headers.get('Accept-Encoding', ''))
        if not self.headers.get('Range'):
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
        try:
            f = open(path, 'rb')
        except OSError:
            self.send_error(404, 'File not found')
            return None
        status = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Length', str(status.st_size))
        self.send_header('Last-Modified', self.date_time_string(int(status.st_mtime)))
        self.end_headers()
        return f

    def list_directory(self, path):
        self.send_error(404, 'File not found')
        return None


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
