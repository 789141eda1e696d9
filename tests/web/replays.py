#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""Replays on the page, checked against the desktop's shoalward-replay.

Usage: replays.py PAGE CALM_PAGE RUNTIME CALM_RUNTIME SESSION
  PAGE, CALM_PAGE, RUNTIME   as play.py
  CALM_RUNTIME  the calm page's world files (bmp/, wav/), as the stage made them
  SESSION       a replay recorded natively on the shipped world (the replay
                driver's two-round session)

The shipped page: the native replay, given by the "Watch a replay" picker at
the title picture, plays its own round to the result shoalward-replay
recomputes for it on the desktop, ending on the round's game-over box held
for its score to be read, and the page's line says so; a replay with one input changed and
a file that is no replay (dropped on the page) get the checker's own reasons.
The calm page: the native replay is refused as made on another world; then a
round the page recorded enters the table, and "Download replay" gives the
last and the best round's files, which shoalward-replay checks on the desktop
with the calm world; after a reload the best round's replay is still kept.
"""
import base64
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, run_main, serve  # noqa: E402
from play import (BOX_FILL, PAGE, CALM_PAGE, RUNTIME, SCALE, boxes_exact, log, name_and_save, picture,  # noqa: E402
                  score_calm_round, through_opening)

CALM_RUNTIME, SESSION = sys.argv[4:6]
WAITING = ('The replay plays at the title picture or the high-score table.', 'Watching ')
SCORE_BOX = (29, 178, 131, 200)  # the game-over box's score, border corners


def status(b):
    return b.evaluate("(() => { const s = document.getElementById('status'); "
                      "return s && !s.hidden ? s.textContent : ''; })()")


def click(b, element_id):
    box = b.element_box(element_id)
    x, y = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    for kind in ('mousePressed', 'mouseReleased'):
        b.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', clickCount=1)


def clear_status(b):
    b.evaluate("(() => { const s = document.getElementById('status'); s.textContent = ''; s.hidden = true; })()")


def native_check(checker, path):
    """shoalward-replay's verdict: (status, the result it replays to and the
    header's name or None, its one line of complaint without the path or None)."""
    run = subprocess.run([checker, path], capture_output=True, text=True,
                         env=dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy'))
    played = re.search(r'^replayed: score (-?\d+) kills (-?\d+) saves (-?\d+) frames (-?\d+)', run.stdout, re.M)
    name = re.search(r'^name "([^"]*)"', run.stdout, re.M)
    complaint = run.stderr.strip().split('\n')[-1] if run.stderr.strip() else None
    if complaint and complaint.startswith(path + ': '):
        complaint = complaint[len(path) + 2:]
    return run.returncode, played.groups() + (name.group(1),) if played else None, complaint


def page_verdict(b, seconds):
    """The page's line once the game has said its verdict on the given replay."""
    return b.wait_for(lambda: (lambda s: s if s and not s.startswith(WAITING) else None)(status(b)),
                      seconds, 'the page said no verdict on the replay (its line: %r)' % status(b))


def give(b, path, how):
    clear_status(b)
    if how == 'picker':
        b.call('DOM.getDocument')
        picker = b.call('Runtime.evaluate', expression="document.getElementById('watch-file')")['result']
        b.call('DOM.setFileInputFiles', files=[path], objectId=picker['objectId'])
    else:  # dropped on the page
        with open(path, 'rb') as f:
            encoded = base64.b64encode(f.read()).decode()
        b.evaluate("""(() => {
            const bytes = Uint8Array.from(atob(%r), c => c.charCodeAt(0));
            const files = new DataTransfer();
            files.items.add(new File([bytes], 'dropped.swr'));
            document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
        })()""" % encoded)


def variant(scratch, name, offset, data):
    path = os.path.join(scratch, name + '.swr')
    with open(SESSION, 'rb') as f:
        bytes_ = bytearray(f.read())
    bytes_[offset:offset + len(data)] = data
    with open(path, 'wb') as f:
        f.write(bytes_)
    return path


def checks_line(result):
    score, kills, saves, frames, name = result
    return '%s checks: score %s, %s kills, %s saves, %s frames, as its file says.' % (
        "%s's replay" % name if name else 'The replay', score, kills, saves, frames)


def shipped_page(url, checker, scratch):
    title = picture('shoalward.bmp')
    code, result, complaint = native_check(checker, SESSION)
    if code != 0 or result is None:
        raise Failure('the natively recorded session does not check natively: %s %s' % (code, complaint))
    # A changed input (the first press turned from right to left) and a file
    # that is no replay, each with the desktop checker's reason.
    flipped = variant(scratch, 'flipped', 79, b'\x02')
    foreign = variant(scratch, 'foreign', 0, b'XHOALRPL')
    cases = [(flipped, 'picker', 'This replay does not check: %s.'),
             (foreign, 'drop', 'This replay cannot be played: %s.')]
    b = Browser(SCALE)
    try:
        b.navigate(url)
        b.wait_for_canvas(picture('brand.bmp'), 90, 'the brand picture')
        b.press('Enter')
        b.wait_for_canvas(title, 30, 'the title')
        for path, how, shape in cases:
            code, _, complaint = native_check(checker, path)
            if code != 1 or not complaint:
                raise Failure('the desktop checker passes %s' % os.path.basename(path))
            give(b, path, how)
            said = page_verdict(b, 60 * SCALE)
            if said != shape % complaint:
                raise Failure('%s (%s): the page says %r, the desktop %r' % (os.path.basename(path), how, said, complaint))
            log('%s, given by %s: %r, as on the desktop' % (os.path.basename(path), how, said))
        give(b, SESSION, 'picker')
        b.wait_for(lambda: status(b).startswith('Watching '), 30, 'the replay did not start')
        b.key_down('b')  # four times as fast
        # The watched round ends on its game-over box, which stays for its
        # score to be read before the verdict.
        box_seen, said = [], None
        deadline = time.monotonic() + 120 * SCALE
        while said is None and time.monotonic() < deadline:
            pixels = b.canvas()
            if pixels and boxes_exact(b, pixels, SCORE_BOX, BOX_FILL):
                box_seen.append(time.monotonic())
            line = status(b)
            if line and not line.startswith(WAITING):
                said = line
        b.key_up('b')
        if said is None:
            raise Failure('the page said no verdict on the replay (its line: %r)' % status(b))
        if said != checks_line(result):
            raise Failure('the natively recorded session plays in the browser to %r; the desktop: %s' % (said, result))
        held = box_seen[-1] - box_seen[0] if box_seen else 0
        if held < 1.5:
            raise Failure('the watched round\'s game-over box showed for %.1f s before the verdict' % held)
        log('a natively recorded session plays in the browser to the desktop\'s result: %r, its box held %.1f s'
            % (said, held))
        b.wait_for_canvas(title, 30, 'the title after the replay')
        log('the title picture is back after the replay')
        return b.errors
    finally:
        b.close()


def downloaded(b, scratch, button, pattern):
    for old in glob.glob(os.path.join(scratch, pattern)):
        os.remove(old)
    b.call('Page.setDownloadBehavior', behavior='allow', downloadPath=scratch)
    click(b, button)
    found = b.wait_for(lambda: [p for p in glob.glob(os.path.join(scratch, pattern)) if os.path.getsize(p) > 0],
                       30, '%s downloaded no file' % button)
    time.sleep(0.3)
    with open(found[0], 'rb') as f:
        return found[0], f.read()


def calm_page(url, checker, scratch):
    pics = [picture(n) for n in ('brand.bmp', 'shoalward.bmp', 'help.bmp', 'controls.bmp')]
    b = Browser(SCALE)
    try:
        b.navigate(url)
        b.wait_for_canvas(pics[0], 90, 'the brand picture')
        b.press('Enter')
        b.wait_for_canvas(pics[1], 30, 'the title')
        code, _, complaint = native_check(checker, SESSION)
        if code != 1 or not complaint.startswith('made on another world'):
            raise Failure('the calm world\'s checker takes the shipped world\'s replay: %s' % complaint)
        give(b, SESSION, 'picker')
        said = page_verdict(b, 30 * SCALE)
        if said != 'This replay cannot be played: %s.' % complaint:
            raise Failure('a replay of another world: the page says %r, the desktop %r' % (said, complaint))
        log('a replay of another world is refused as on the desktop: %r' % said)

        clear_status(b)
        click(b, 'download-best')
        b.wait_for(lambda: status(b) == 'No round in the table has a replay yet.', 10,
                   'with no replay kept, "best" says %r' % status(b))

        _, table = through_opening(b, url, *pics)
        score_calm_round(b, table)
        name_and_save(b, table)
        kept = {}
        for button, pattern in (('download-last', 'shoalward-last.swr'), ('download-best', 'shoalward-[0-9-]*.swr')):
            path, kept[button] = downloaded(b, scratch, button, pattern)
            code, result, complaint = native_check(checker, path)
            if code != 0:
                raise Failure('the page\'s %s replay does not check on the desktop: %s' % (button, complaint))
            log('%s gives %s, which shoalward-replay checks on the desktop: score %s, %s kills, %s saves, '
                '%s frames' % (button, os.path.basename(path), *result[:4]))
        if not re.search(r'-ZA\.swr$', path):
            raise Failure('the best replay is not the saved entry\'s: %s' % os.path.basename(path))

        b.navigate(url)
        b.wait_for_canvas(pics[0], 90, 'the brand picture after a reload')
        b.press('Enter')
        b.wait_for_canvas(pics[1], 30, 'the title after a reload')
        _, again = downloaded(b, scratch, 'download-best', 'shoalward-[0-9-]*.swr')
        if again != kept['download-best']:
            raise Failure('after a reload the best replay is not the one kept')
        log('after a reload the best round\'s replay is still kept')
        return b.errors
    finally:
        b.close()


def main():
    scratch = tempfile.mkdtemp(prefix='shoalward-replays-')
    try:
        # The desktop checker beside each world: it plays the world of its own folder.
        shipped_checker = os.path.join(RUNTIME, 'shoalward-replay')
        calm = os.path.join(scratch, 'calm')
        os.mkdir(calm)
        for folder in ('bmp', 'wav'):
            shutil.copytree(os.path.join(CALM_RUNTIME, folder), os.path.join(calm, folder))
        calm_checker = shutil.copy(shipped_checker, calm)
        server, base = serve(os.path.dirname(os.path.abspath(PAGE)))
        try:
            url = base + os.path.basename(os.path.abspath(PAGE)) + '/shoalward.html'
            calm_url = base + os.path.basename(os.path.abspath(CALM_PAGE)) + '/shoalward.html'
            errors = shipped_page(url, shipped_checker, scratch)
            errors += calm_page(calm_url, calm_checker, scratch)
        finally:
            server.shutdown()
        if errors:
            raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == '__main__':
    run_main(main)
