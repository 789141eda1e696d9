#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""The effects the page makes itself, after the first picture, with the
generator compiled for the page (shoalward-effects.wasm, web/later.js).

With the generator and the later pictures held back by the server until the
test lets them go: the brand picture shows with nothing of either asked for
before it; the jingle waits on its channel; a key that does not pass the
picture makes the real audio context and the jingle still waits; once the
generator arrives the jingle plays on that context. Return then leaves the
brand picture for the title, which waits for its picture until the later
package arrives and then shows. Every effect the mixer holds equals the
desktop's WAV file (RUNTIME/wav/NAME.wav) sample for sample, in both
channels, at the file's rate, and the page's packages carry no WAV at all.

Usage: effects.py PAGE RUNTIME
"""
import base64
import functools
import os
import struct
import sys
import threading
import time
import wave

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from browser import Browser, Failure, read_picture, run_main  # noqa: E402

PAGE, RUNTIME = sys.argv[1:3]
HELD = 'shoalward-effects.wasm'
LATER = 'shoalward-later.data'


def serve_holding(folder, held):
    """The page's own server, answering a request for a file named in `held`
    (name -> threading.Event) only once its event is set."""

    class Holding(browser.page_server.Handler):
        def send_head(self):
            name = self.path.split('?', 1)[0].rsplit('/', 1)[-1]
            if name in held:
                held[name].wait(120)
            return super().send_head()

    server = browser.page_server.Server(('127.0.0.1', 0), functools.partial(Holding, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, 'http://127.0.0.1:%d/' % server.server_address[1]


# The mixer's resources, by the file each stands for: its samples as 16-bit
# values (both channels, interleaved, base64), its rate and channel count.
MIXER_EFFECTS = """(() => {
    const out = {};
    SDL.audios.forEach(a => {
        if (!a || !a.webAudio || !a.webAudio.decodedBuffer) return;
        const buffer = a.webAudio.decodedBuffer, n = buffer.length;
        const both = new Int16Array(2 * n), bad = [];
        for (let c = 0; c < 2 && c < buffer.numberOfChannels; c++) {
            const data = buffer.getChannelData(c);
            for (let i = 0; i < n; i++) {
                const v = data[i] * 32768;
                if (v !== Math.round(v) && bad.length < 3) bad.push([c, i, data[i]]);
                both[2 * i + c] = v;
            }
        }
        let s = '';
        const bytes = new Uint8Array(both.buffer);
        for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        out[a.source] = {rate: buffer.sampleRate, channels: buffer.numberOfChannels, samples: btoa(s), bad: bad};
    });
    return out;
})()"""

# The jingle's channel is its index in the sound list (CHANNEL, filled in).
JINGLE_STATE = """(() => {
    const audio = SDL.channels[CHANNEL] && SDL.channels[CHANNEL].audio;
    if (!audio) return 'no jingle on channel CHANNEL';
    if (audio.resource.source !== 'wav/jingle.wav') return 'channel CHANNEL plays ' + audio.resource.source;
    if (audio.paused) return 'stopped';
    if (!audio.webAudioNode) return 'waiting';
    return (audio.webAudioNode.context === SDL.audioContext && !(SDL.audioContext instanceof OfflineAudioContext)
            ? 'playing on the real context, ' : 'playing on the stand-in context, ') + SDL.audioContext.state
           + ', ' + audio.webAudioNode.buffer.length + ' samples at ' + audio.webAudioNode.buffer.sampleRate + ' Hz';
})()"""

# When the page asked for each file, against the first picture's time (both
# on the page's clock): performance's resource entries.
ASKED_FOR = """Object.fromEntries(performance.getEntriesByType('resource').map(
    e => [e.name.split('/').pop().split('?')[0], e.startTime]))"""


def wav_samples(path):
    with wave.open(path, 'rb') as f:
        if f.getnchannels() != 2 or f.getsampwidth() != 2:
            raise Failure('%s: %d channels of %d bytes, the desktop\'s files are 16-bit stereo'
                          % (path, f.getnchannels(), f.getsampwidth()))
        return f.getframerate(), f.readframes(f.getnframes())


def compare(name, made, rate, data):
    if made['bad']:
        raise Failure('%s: the mixer holds samples that are no 16-bit value: %s' % (name, made['bad']))
    if made['channels'] != 2 or made['rate'] != rate:
        raise Failure('%s: %d channels at %d Hz in the mixer, the file has 2 at %d Hz'
                      % (name, made['channels'], made['rate'], rate))
    got = base64.b64decode(made['samples'])
    if len(got) != len(data):
        raise Failure('%s: %d sample frames in the mixer, %d in the file' % (name, len(got) // 4, len(data) // 4))
    if got != data:
        at = next(i for i in range(0, len(data), 2) if got[i:i + 2] != data[i:i + 2])
        raise Failure('%s: sample frame %d, channel %d is %d in the mixer and %d in the file'
                      % (name, at // 4, at // 2 % 2, struct.unpack_from('<h', got, at)[0],
                         struct.unpack_from('<h', data, at)[0]))


def main():
    brand = read_picture(os.path.join(RUNTIME, 'bmp', 'brand.bmp'))
    with open(os.path.join(RUNTIME, 'wav', 'racket.elf')) as f:
        names = [line[2:].split()[0] for line in f if line.startswith('w:')]
    # Each effect plays on the channel of its index in the list.
    jingle_channel = str(names.index('jingle'))
    jingle_state = JINGLE_STATE.replace('CHANNEL', jingle_channel)
    title = read_picture(os.path.join(RUNTIME, 'bmp', 'shoalward.bmp'))
    held = {HELD: threading.Event(), LATER: threading.Event()}
    server, base = serve_holding(os.path.abspath(PAGE), held)
    b = Browser(float(os.environ.get('WEB_DEADLINE_SCALE', '1')))
    try:
        b.call('Page.addScriptToEvaluateOnNewDocument', source="""
            window.shoalwardFirstPicture = null;
            (function look() {
                if (typeof SDL !== 'undefined' && SDL.channels && SDL.channels[CHANNEL] && SDL.channels[CHANNEL].audio) {
                    window.shoalwardFirstPicture = performance.now();
                } else requestAnimationFrame(look);
            })();""".replace('CHANNEL', jingle_channel))
        b.navigate(base + 'shoalward.html')
        b.wait_for_canvas(brand, 90, 'the brand picture')
        state = b.evaluate(jingle_state)
        if state != 'waiting':
            raise Failure('with no effects made yet the jingle is not waiting: ' + state)
        b.press('q')  # no button: the brand picture stays
        b.wait_for(lambda: b.evaluate('!(SDL.audioContext instanceof OfflineAudioContext)'), 10,
                   'the first key did not make the real audio context')
        state = b.evaluate(jingle_state)
        if state != 'waiting':
            raise Failure('the first key before the effects were made did not leave the jingle waiting: ' + state)
        held[HELD].set()
        playing = 'playing on the real context, running, %d samples at %d Hz' % (
            len(wav_samples(os.path.join(RUNTIME, 'wav', 'jingle.wav'))[1]) // 4,
            wav_samples(os.path.join(RUNTIME, 'wav', 'jingle.wav'))[0])
        b.wait_for(lambda: b.evaluate(jingle_state) == playing, 30,
                   'the jingle did not start on the real context once the effects were made (%s)'
                   % b.evaluate(jingle_state))
        if b.canvas() != brand:
            raise Failure('the brand picture did not stay while the jingle waited')
        b.press('Enter')
        time.sleep(1)
        if b.canvas() != brand:
            raise Failure('the page left the brand picture before the title\'s picture had arrived')
        held[LATER].set()
        b.wait_for_canvas(title, 30, 'the title once the later pictures arrived')
        b.wait_for(lambda: b.evaluate('!!Module.shoalwardLaterDone'), 60, 'the page never finished its later work')

        picture = b.evaluate('window.shoalwardFirstPicture')
        asked = b.evaluate(ASKED_FOR)
        for name in ('shoalward-later.data', HELD):
            if name not in asked:
                raise Failure('the page never asked for ' + name)
            if asked[name] < picture:
                raise Failure('the page asked for %s %.0f ms before the first picture' % (name, picture - asked[name]))
        files = b.evaluate("['/bmp', '/wav'].flatMap(d => FS.readdir(d).map(n => d + '/' + n))")
        if any(name.endswith('.wav') for name in files):
            raise Failure('the page\'s data packages carry effect files: %s' % [n for n in files if n.endswith('.wav')])

        made = b.evaluate(MIXER_EFFECTS)
        for name in names:
            key = 'wav/%s.wav' % name
            if key not in made:
                raise Failure('the mixer holds no %s (it holds %s)' % (key, sorted(made)))
            rate, data = wav_samples(os.path.join(RUNTIME, key))
            compare(key, made[key], rate, data)
        errors = b.errors
    finally:
        for event in held.values():
            event.set()
        b.close()
        server.shutdown()
    if errors:
        raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))
    print('web: the page made its %d effects after the first picture, sample for sample the desktop\'s WAV files;'
          ' a key before they were made started the jingle once they were; the title waited for its picture'
          % len(names))


if __name__ == '__main__':
    run_main(main)
