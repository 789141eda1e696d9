#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""The page's world table panel against a real table: PostgreSQL, the table
server, a check worker and nginx of the test's own on 127.0.0.1
(tests/table/table_test.py's Table), with nginx serving the page beside the API.

Usage: table.py PAGE CALM_PAGE RUNTIME CALM_RUNTIME SESSION BUILD
  PAGE, CALM_PAGE, RUNTIME, CALM_RUNTIME, SESSION   as replays.py
  BUILD   the native build folder (the table server, its worker, the checker)

Served with no table.json beside it, the page shows no panel and asks no
server anything. Served by the table: the calm page plays a round that enters
its table, "Send last" sends the round the page recorded, and the page's line
gives the verdict and the place the server gave it; the shipped page lists the
best rounds of the shipped world, and "Watch" plays one in the page's game to
the result the desktop's checker gives it.
"""
import os
import re
import sys
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'table'))
from browser import Browser, Failure, run_main, serve  # noqa: E402
from play import (PAGE, CALM_PAGE, RUNTIME, SCALE, log, name_and_save, picture, score_calm_round,  # noqa: E402
                  through_opening)
from replays import CALM_RUNTIME, SESSION, checks_line, click, native_check, page_verdict, status  # noqa: E402
from table_test import Table, new_key  # noqa: E402

BUILD = os.path.abspath(sys.argv[6])
PANEL_SHOWN = "(() => { const p = document.getElementById('world-table'); return !!p && !p.hidden; })()"


def game_runs(b):
    b.wait_for(lambda: b.evaluate("typeof Module !== 'undefined' && Module.calledRun === true"), 90 * SCALE,
               'the game did not start')


def no_server_named():
    """A page published without table.json: no panel, and no request for the API."""
    server, base = serve(os.path.dirname(os.path.abspath(PAGE)))
    b = Browser(SCALE)
    try:
        b.call('Network.enable')
        b.navigate(base + os.path.basename(os.path.abspath(PAGE)) + '/shoalward.html')
        game_runs(b)
        # The page looks for table.json once the later pictures and the
        # effects are in; then a moment for that look to end.
        b.wait_for(lambda: b.evaluate("Module.shoalwardLaterDone === true"), 60 * SCALE,
                   'the later pictures and the effects never came')
        b.wait_for(lambda: b.evaluate("performance.getEntriesByType('resource')"
                                      ".some(e => /table[.]json$/.test(e.name))"), 10 * SCALE,
                   'the page never looked for table.json')
        time.sleep(1)
        if b.evaluate(PANEL_SHOWN):
            raise Failure('the panel shows on a page whose host names no table')
        asked = b.evaluate("performance.getEntriesByType('resource').map(e => e.name)"
                           ".filter(n => n.indexOf('/api/') >= 0 || /table[.]js$/.test(n))")
        if asked:
            raise Failure('a page whose host names no table asked for %r' % asked)
        log('no table.json: no panel, neither the panel\'s script nor any table asked for')
        return b.errors
    finally:
        b.close()
        server.shutdown()


def panel_rows(b):
    return b.evaluate("Array.from(document.querySelectorAll('#world-table-list tr'))"
                      ".map(r => Array.from(r.cells).map(c => c.textContent))")


def sent_from_the_page(t, url):
    """The calm page's own round, sent with "Send last": the verdict and the
    place in the page's line are the server's."""
    brand, title = picture('brand.bmp'), picture('shoalward.bmp')
    help_page, controls = picture('help.bmp'), picture('controls.bmp')
    b = Browser(SCALE)
    try:
        b.navigate(url)
        _, table = through_opening(b, None, brand, title, help_page, controls)
        b.wait_for(lambda: b.evaluate(PANEL_SHOWN), 60 * SCALE, 'the panel did not show beside a table')
        score_calm_round(b, table)
        name_and_save(b, table)
        b.evaluate("document.getElementById('world-table').open = true")
        click(b, 'world-table-send-last')
        line = b.wait_for(lambda: (lambda s: s if s.startswith('The world table ') and 'checking' not in s
                                   else None)(status(b)), 60 * SCALE,
                          'the page said no verdict on its sent round (its line: %r)' % status(b))
        said = re.match(r"The world table checked ZA's round: (-?\d+) points, place (\d+)\.$", line)
        if not said:
            raise Failure('the sent round got %r' % line)
        rounds = t.rows("SELECT score, status FROM rounds WHERE name = 'ZA'")
        if rounds != [[said.group(1), 'checked']]:
            raise Failure('the page says %r; the store holds %r' % (line, rounds))
        log('the page sent its own round: %r, as the store holds it' % line)
        return b.errors
    finally:
        b.close()


def watched_from_the_table(t, url):
    """The shipped world's list, and one of its rounds watched in the page."""
    code, result, complaint = native_check(os.path.join(BUILD, 'game', 'shoalward-replay'), SESSION)
    if code != 0 or result is None:
        raise Failure('the natively recorded session does not check natively: %s %s' % (code, complaint))
    status_code, sent = t.send(open(SESSION, 'rb').read(), new_key())
    if status_code != 202 or t.verdict(sent['id'])['status'] != 'checked':
        raise Failure('the table did not check the native session: %s %r' % (status_code, sent))
    b = Browser(SCALE)
    try:
        b.navigate(url)
        b.wait_for(lambda: b.evaluate(PANEL_SHOWN), 60 * SCALE, 'the panel did not show beside a table')
        b.wait_for_canvas(picture('brand.bmp'), 90 * SCALE, 'the brand picture')
        b.press('Enter')
        b.wait_for_canvas(picture('shoalward.bmp'), 30 * SCALE, 'the title')
        b.evaluate("document.getElementById('world-table').open = true")
        def listed():
            # The host keeps a table's answer for a second: Refresh until the
            # round sent before the page loaded shows.
            rows = panel_rows(b)
            if any(len(c) > 1 and c[1] == result[4] for c in rows):
                return rows
            click(b, 'world-table-refresh')
            time.sleep(0.5)
            return None
        rows = b.wait_for(listed, 30 * SCALE, 'the list never showed the sent round (rows: %r)' % panel_rows(b))
        row = [r for r in rows if r[1] == result[4]][0]
        if row[2:4] != [result[0], result[3]]:
            raise Failure('the list shows %r for a round that replays to %r' % (row, result))
        log('the panel lists the shipped world: %r' % rows)
        b.evaluate("document.querySelector('#world-table-list button').click()")
        b.wait_for(lambda: status(b).startswith('Watching '), 60 * SCALE, 'the listed round did not start')
        b.key_down('b')  # four times as fast
        said = page_verdict(b, 120 * SCALE)
        b.key_up('b')
        if said != checks_line(result):
            raise Failure('the listed round plays in the page to %r; the desktop: %s' % (said, result))
        log('a listed round plays in the page to the desktop\'s result: %r' % said)
        return b.errors
    finally:
        b.close()


def main():
    errors = no_server_named()
    checker = os.path.join(BUILD, 'game', 'shoalward-check')
    t = Table(os.path.abspath(os.path.join(HERE, '..', '..')), BUILD, checker, 'table-page-test')
    calm = ['--world', os.path.abspath(CALM_RUNTIME)]
    t.start_server(*calm)
    t.start_worker('page', *calm)
    # nginx serves the page folders beside the API, and names itself in
    # every folder's table.json, as scripts/table does.
    pages = os.path.dirname(os.path.abspath(PAGE))
    t.services('write_nginx_conf', t.dir, str(t.nginx_port), pages, '127.0.0.1:%d' % t.server_port,
               env={'NGINX_SENDS_PER_MINUTE': '600'})
    t.services('start_nginx', t.dir)
    base = 'http://127.0.0.1:%d/' % t.nginx_port
    errors += sent_from_the_page(t, base + os.path.basename(os.path.abspath(CALM_PAGE)) + '/shoalward.html')
    errors += watched_from_the_table(t, base + os.path.basename(os.path.abspath(PAGE)) + '/shoalward.html')
    if errors:
        raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))


if __name__ == '__main__':
    run_main(main)
