#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT

"""The page's local server (web/serve.py) at its edges: it serves its
folder's files and nothing else (links out of the folder, folder listings),
answers a path no file can have with 400, keeps one compressed copy per file
and leaves out an encoding the browser refuses with q=0."""
import gzip
import http.client
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'web'))
import serve  # noqa: E402


def request(port, path, encoding=None):
    connection = http.client.HTTPConnection('127.0.0.1', port, timeout=10)
    headers = {'Accept-Encoding': encoding} if encoding is not None else {}
    connection.request('GET', path, headers=headers)
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response.status, response.getheader('Content-Encoding'), body


def main():
    failures = []

    def check(condition, what):
        print(('ok: ' if condition else 'FAIL: ') + what)
        if not condition:
            failures.append(what)

    work = tempfile.mkdtemp(prefix='serve-test-')
    try:
        page = os.path.join(work, 'page')
        os.makedirs(os.path.join(page, 'sub'))
        with open(os.path.join(work, 'secret.txt'), 'w') as f:
            f.write('outside the served folder\n')
        with open(os.path.join(page, 'shoalward.html'), 'w') as f:
            f.write('<p>the page</p>\n' * 50)
        with open(os.path.join(page, 'sub', 'index.html'), 'w') as f:
            f.write('the sub-folder page\n')
        os.makedirs(os.path.join(page, 'bare'))
        os.symlink(os.path.join(work, 'secret.txt'), os.path.join(page, 'leak.txt'))
        os.symlink(work, os.path.join(page, 'up'))
        os.symlink('shoalward.html', os.path.join(page, 'alias.html'))
        server, base = serve.serve(page)
        port = server.server_address[1]
        try:
            check(request(port, '/shoalward.html')[0] == 200, 'a file of the folder is served')
            check(request(port, '/alias.html')[0] == 200, 'a link that stays inside the folder is served')
            for path in ['/leak.txt', '/up/secret.txt', '/%2e%2e/secret.txt', '/../secret.txt']:
                status, _, body = request(port, path)
                check(status == 404 and b'outside' not in body, '%s (out of the folder) is 404, got %d' % (path, status))
            status, _, body = request(port, '/bare/')
            check(status == 404 and b'<a href' not in body, 'a folder is not listed (%d)' % status)
            status, _, body = request(port, '/')
            check(status == 404 and b'shoalward.html' not in body, 'the top folder is not listed (%d)' % status)
            status, _, body = request(port, '/sub/')
            check(status == 200 and body == b'the sub-folder page\n', "a folder's index.html is its page")
            check(request(port, '/sub')[0] == 301, 'a folder without its slash is sent to it')
            for path in ['/shoalward.html%00', '/%00', '/sub/%00.html']:
                try:
                    status = request(port, path)[0]
                except (http.client.HTTPException, OSError) as e:
                    status = repr(e)
                check(status == 400, '%s is a bad request (%s)' % (path, status))

            cases = [('gzip', 'gzip'), ('gzip;q=0', None), ('gzip; q=0.0, identity', None), ('gzip;q=0.5', 'gzip')]
            if serve.brotli is not None:
                cases += [('br', 'br'), ('br;q=0, gzip', 'gzip'), ('br;q=0', None), ('BR;Q=0,gzip;q=1', 'gzip')]
            for accept, expected in cases:
                status, encoding, body = request(port, '/shoalward.html', accept)
                check(status == 200 and encoding == expected,
                      'Accept-Encoding "%s" gives %s (got %s)' % (accept, expected, encoding))
                if encoding == 'gzip':
                    check(gzip.decompress(body).startswith(b'<p>the page</p>'), 'the gzip body is the file')

            # The file changes three times: one compressed copy of it is kept.
            target = os.path.join(page, 'shoalward.html')
            for version in range(3):
                time.sleep(0.01)
                with open(target, 'w') as f:
                    f.write('<p>version %d</p>\n' % version * 40)
                status, _, body = request(port, '/shoalward.html', 'gzip')
                check(gzip.decompress(body).startswith(b'<p>version %d</p>' % version), 'version %d served' % version)
            copies = [key for key in serve._compressed if key[0] == os.path.realpath(target)]
            check(len(copies) == 1, 'one compressed copy of a changed file is kept (%d)' % len(copies))
        finally:
            server.shutdown()
    finally:
        shutil.rmtree(work)
    if failures:
        print('serve_test: %d case(s) failed' % len(failures), file=sys.stderr)
        sys.exit(1)
    print('serve_test: all cases passed')


if __name__ == '__main__':
    main()
