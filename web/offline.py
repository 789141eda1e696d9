#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""Makes what lets the page install and play offline, in the page's folder:
its manifest (shoalward.webmanifest) and its service worker
(service-worker.js, a name kept for ever: a worker under a new name would
leave the old one in charge), from web/service-worker.js with the list of the
page's files filled in: each file's SHA-256 digest, and the version they make
together, the page's own (its footer) with a digest of them all. Every build
whose files differ thus has a worker of other bytes, which is how the browser
finds a new version, and a cache of its own name.

Usage: offline.py PAGE [--icons FOLDER]
  PAGE     the built page's folder (shoalward.html and the files it loads)
  --icons  the folder of the page's icons (the native build's icons/web),
           copied into PAGE first (as palette PNGs, the same pixels, when smaller)

web/bundle calls files() for the zip, where the page is index.html.
"""
import base64
import hashlib
import json
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png']
# What the page loads, beside the page itself and the manifest (the later
# package and the effects' generator after the first picture).
LOADED = ['shoalward.js', 'shoalward.wasm', 'shoalward-data.js', 'shoalward.data', 'shoalward-later.data',
          'shoalward-effects.wasm']
MANIFEST = 'shoalward.webmanifest'
WORKER = 'service-worker.js'
BACKGROUND = '#0b1530'  # the page's own background (web/shell.html)


def _chunks(data):
    at = 8
    while at + 8 <= len(data):
        size, = struct.unpack('>I', data[at:at + 4])
        yield data[at + 4:at + 8], data[at + 8:at + 8 + size]
        at += 12 + size


def _unfilter(raw, width, height, bpp):
    """A PNG's rows, its filters undone."""
    stride = width * bpp
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                near = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
                line[x] = (line[x] + near) & 255
        rows.append(bytes(line))
        previous = line
    return rows


def _png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def smaller_png(data):
    """The same picture as a palette PNG when it has at most 256 colours (alpha
    included) and that is smaller, else `data`: the icons the picture
    generator draws have about a hundred, and a first visit's worker fetches
    them all."""
    found = dict(_chunks(data))
    head = found.get(b'IHDR')
    if head is None:
        return data
    width, height, depth, kind, _, _, interlaced = struct.unpack('>IIBBBBB', head)
    if depth != 8 or kind not in (2, 6) or interlaced:
        return data
    bpp = 4 if kind == 6 else 3
    idat = b''.join(c for k, c in _chunks(data) if k == b'IDAT')
    rows = [[row[i:i + bpp] + (b'' if bpp == 4 else b'\xff') for i in range(0, len(row), bpp)]
            for row in _unfilter(zlib.decompress(idat), width, height, bpp)]
    colours = sorted({pixel for row in rows for pixel in row}, key=lambda pixel: (pixel[3], pixel))
    if len(colours) > 256:
        return data
    index = {pixel: i for i, pixel in enumerate(colours)}
    lines = [bytes(index[pixel] for pixel in row) for row in rows]
    raw = b''.join(b'\0' + line for line in lines)
    alphas = bytes(pixel[3] for pixel in colours).rstrip(b'\xff')
    made = (b'\x89PNG\r\n\x1a\n' + _png_chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 3, 0, 0, 0)) +
            _png_chunk(b'PLTE', b''.join(pixel[:3] for pixel in colours)) +
            (_png_chunk(b'tRNS', alphas) if alphas else b'') + _png_chunk(b'IDAT', zlib.compress(raw, 9)) +
            _png_chunk(b'IEND', b''))
    # The same pixels, read back.
    back = [[colours[i] for i in line] for line in _unfilter(zlib.decompress(zlib.compress(raw, 9)), width, height, 1)]
    return made if back == rows and len(made) < len(data) else data


def page_version(html):
    """The version the page's footer shows."""
    found = re.search(rb'<footer id="version"[^>]*>SHOALWARD ([^<]+)</footer>', html)
    if not found:
        raise SystemExit('offline.py: the page has no version footer')
    return found.group(1).decode().strip()


def manifest(page):
    """The manifest: every address relative to it, so that the folder can sit
    under any path."""
    return (json.dumps({
        'name': 'SHOALWARD',
        'short_name': 'SHOALWARD',
        'description': 'Steer a fish through the ocean, save the school and escape the orcas',
        'start_url': page,
        'scope': './',
        'display': 'fullscreen',
        'display_override': ['fullscreen', 'standalone'],
        'orientation': 'any',
        'background_color': BACKGROUND,
        'theme_color': BACKGROUND,
        'icons': [
            {'src': 'icon-192.png', 'sizes': '192x192', 'type': 'image/png', 'purpose': 'any'},
            {'src': 'icon-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'any'},
            {'src': 'icon-maskable-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'maskable'},
        ],
    }, indent=2) + '\n').encode()


def integrity(data):
    return 'sha256-' + base64.b64encode(hashlib.sha256(data).digest()).decode()


def files(read, page):
    """The manifest's and the worker's bytes for a page named `page`, whose
    other files `read(name)` gives: {name: bytes}."""
    made = {MANIFEST: manifest(page)}
    listed = {}
    for name in [page] + LOADED + [MANIFEST] + ICONS:
        listed[name] = integrity(made[name] if name in made else read(name))
    together = hashlib.sha256(json.dumps(listed, sort_keys=True).encode()).hexdigest()[:12]
    offline = {'version': '%s+%s' % (page_version(read(page)), together), 'page': page, 'files': listed}
    with open(os.path.join(HERE, 'service-worker.js'), 'rb') as f:
        template = f.read()
    marker = b'const OFFLINE = null; // the build fills in the list (web/offline.py)'
    if template.count(marker) != 1:
        raise SystemExit('offline.py: web/service-worker.js lacks its list line')
    filled = b'const OFFLINE = ' + json.dumps(offline, indent=2, sort_keys=True).encode() + b';'
    made[WORKER] = template.replace(marker, filled)
    return made


def main():
    args = sys.argv[1:]
    icons = None
    if '--icons' in args:
        i = args.index('--icons')
        icons = args[i + 1]
        del args[i:i + 2]
    if len(args) != 1:
        raise SystemExit('usage: offline.py PAGE [--icons FOLDER]')
    page_folder = args[0]
    if icons is not None:
        for name in ICONS:
            if not os.path.isfile(os.path.join(icons, name)):
                raise SystemExit('offline.py: no %s in %s (the native build draws them: target icons)'
                                 % (name, icons))
            with open(os.path.join(icons, name), 'rb') as f:
                icon = smaller_png(f.read())
            path = os.path.join(page_folder, name)
            if not os.path.exists(path) or open(path, 'rb').read() != icon:
                with open(path, 'wb') as f:
                    f.write(icon)

    def read(name):
        with open(os.path.join(page_folder, name), 'rb') as f:
            return f.read()

    for name, data in files(read, 'shoalward.html').items():
        path = os.path.join(page_folder, name)
        if os.path.exists(path) and read(name) == data:
            continue  # the same bytes: its time stamp stays
        with open(path + '.part', 'wb') as f:
            f.write(data)
        os.replace(path + '.part', path)


if __name__ == '__main__':
    main()
