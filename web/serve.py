#!/usr/bin/python3
"""Serves a folder on 127.0.0.1 only, with WebAssembly's type for .wasm files
(without it the browser cannot compile the game while it downloads).

Usage: serve.py FOLDER [PORT]   (a free port when none is given)
"""
import functools
import http.server
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.data': 'application/octet-stream'}

    def log_message(self, *args):
        pass


def serve(folder, port=0):
    """Starts serving `folder` in a thread; returns (server, base URL)."""
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, 'http://127.0.0.1:%d/' % server.server_address[1]


if __name__ == '__main__':
    server, base = serve(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0)
    print('The game is at %sshoalward.html (Ctrl+C ends the server).' % base, flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
