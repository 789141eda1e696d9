#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""The page's zip (web/bundle) as a static host serves it: unpacked under a
sub-path, its folder's address must show the brand picture pixel for pixel,
with no error in the console. There, too, the sound's start: until the
player's first key the mixer has only its stand-in context, and a key that
does not pass the picture makes the real one, running, with the jingle (the
brand picture's effect, channel 5) playing on it while the picture stays,
in two channels as the page made it (one channel would play 3 dB down
through the mixer's panner). The page there is installable (no
error from Chromium's check) and, after that one visit, loads again with the
host gone from its folder's address, from its service worker's cache.

Usage: bundle.py ZIP RUNTIME
"""
import os
import shutil
import sys
import tempfile
import zipfile

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, read_picture, run_main, serve  # noqa: E402

ZIP, RUNTIME = sys.argv[1:3]
SUB_PATH = 'games/by-the-sea/shoalward'


def main():
    brand = read_picture(os.path.join(RUNTIME, 'bmp', 'brand.bmp'))
    host = tempfile.mkdtemp(prefix='shoalward-host-')
    try:
        with zipfile.ZipFile(ZIP) as bundle:
            bundle.extractall(os.path.join(host, SUB_PATH))
        server, base = serve(host)
        b = Browser(float(os.environ.get('WEB_DEADLINE_SCALE', '1')))
        try:
            b.navigate(base + SUB_PATH + '/')
            b.wait_for_canvas(brand, 90, 'the brand picture from the bundle under /%s/' % SUB_PATH)
            if not b.evaluate('SDL.audioContext instanceof OfflineAudioContext'):
                raise Failure('the page made its audio context before the first key')
            b.press('q')  # no button: the brand picture stays
            # (the jingle starts once the page has made the effects, if it had not yet)
            b.wait_for(lambda: b.evaluate("""!(SDL.audioContext instanceof OfflineAudioContext)
                && SDL.audioContext.state === 'running' && !!SDL.channels[5].audio
                && !!SDL.channels[5].audio.webAudioNode
                && SDL.channels[5].audio.webAudioNode.context === SDL.audioContext
                && SDL.channels[5].audio.resource.webAudio.decodedBuffer.numberOfChannels === 2"""),
                       10, 'the first key did not start the jingle on a running audio context')
            if b.canvas() != brand:
                raise Failure('the key that started the sound left the brand picture')
            installability = b.call('Page.getInstallabilityErrors')['installabilityErrors']
            if installability:
                raise Failure('the bundle under /%s/ is not installable: %s' % (SUB_PATH, installability))
            b.wait_for(lambda: b.evaluate('!!navigator.serviceWorker.controller'), 60,
                       'no service worker took the bundle\'s page')
            server.shutdown()
            server.server_close()
            b.call('Network.enable')
            b.call('Network.emulateNetworkConditions', offline=True, latency=0, downloadThroughput=-1,
                   uploadThroughput=-1)
            b.navigate(base + SUB_PATH + '/')
            b.wait_for_canvas(brand, 90, 'the brand picture from the bundle with the host gone')
            errors = b.errors
        finally:
            b.close()
            server.shutdown()
    finally:
        shutil.rmtree(host)
    if errors:
        raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))
    print('web: the bundle served under /%s/ shows the brand picture; its first key starts the jingle there;'
          ' it is installable and loads again with the host gone' % SUB_PATH)


if __name__ == '__main__':
    run_main(main)
