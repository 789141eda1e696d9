#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The SHOALWARD developers
# SPDX-License-Identifier: MIT
"""The page's own controls in headless Chromium: fitting, out of sight, touch, pads.

Usage: controls.py PAGE CALM_PAGE RUNTIME [SHOTS]
  PAGE, CALM_PAGE, RUNTIME  as for play.py (whose steps this reuses)
  SHOTS                     a folder for a phone's and a laptop's screenshots (optional)

- The picture fits: at laptop and phone sizes every part of the page is inside
  the window, at a whole multiple of 320x240 in device pixels where twice the
  size fits, the largest size that fits below that, the touch controls below
  the picture in portrait and beside it in landscape (re-fitted on rotation),
  and keys do not scroll the page.
- Hidden during play on the calm world, where no orca ends the round (another
  tab in front: the page's visibility really hidden), then shown again: the
  round is paused, not over, showing the very box the pause button gives, the
  sound was suspended meanwhile, and the pause button resumes it; the same
  for the window's focus lost, back and lost again within milliseconds.
- A whole game on an emulated phone by touch alone: the opening screens, the
  map (X) on which the fish swims across, up or down and diagonally as the
  stick points, steering round the stick through every direction without lifting, boost
  while steering, pause and resume, a brush of the end control that does
  nothing, the end control held, a qualifying name on the calm world, saved.
- A stand-in for a standard-layout gamepad, there before the page loads and
  another one connected after it: start passes the pictures, the stick and the
  d-pad steer, B boosts; it disconnects (letting go of what it held) and
  connects again; a pad without the standard layout presses nothing.
The console must show no error and never "Err joystick".
"""
import os
import sys
import time

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, run_main, serve  # noqa: E402
import play  # noqa: E402  (the same arguments: its steps and pictures)
from storage import STORED_SETTINGS  # noqa: E402
from play import BOX_FILL, NAME_BOX_BORDER, boxes_exact, frames_change, log, picture  # noqa: E402

PAGE, CALM_PAGE, RUNTIME = sys.argv[1:4]
SHOTS = sys.argv[4] if len(sys.argv) > 4 else None
SCALE = play.SCALE

# The console's buttons (src/input/buttons.h; scripts/check-button-tables checks them).
UP, UP_LEFT, LEFT, DOWN_LEFT, DOWN, DOWN_RIGHT, RIGHT, UP_RIGHT = range(8)
START, L, R, A, B, X = 8, 10, 11, 12, 13, 14
STICK_BUTTONS = {(0, -1): UP, (-1, -1): UP_LEFT, (-1, 0): LEFT, (-1, 1): DOWN_LEFT,
                 (0, 1): DOWN, (1, 1): DOWN_RIGHT, (1, 0): RIGHT, (1, -1): UP_RIGHT}

MESSAGE_BOX = (73, 89, 235, 111)
RESPAWN_BOX = (189, 178, 291, 200)
NAME_FIRST_BOX = (147, 178, 291, 200)  # the box of a round whose score earns a place

# Every button the page's controls press, as the game receives it: the page's
# call into the game, wrapped (the call is looked up on each press).
PRESS_LOG = """(() => {
    let real = Module._webPressButton;
    window.pressLog = [];
    Object.defineProperty(Module, '_webPressButton', {configurable: true,
        get() { return (button, down) => { window.pressLog.push([button, down]); return real(button, down); }; },
        set(f) { real = f; }});
    return true; })()"""


def presses(b):
    return [tuple(p) for p in b.evaluate('window.pressLog.splice(0)')]


def expect_presses(b, expected, what):
    got = b.wait_for(lambda: (lambda p: p if len(p) >= len(expected) else None)(b.evaluate('window.pressLog.slice()')),
                     10, '%s: the game got no buttons' % what)
    got = presses(b)
    if [tuple(p) for p in got] != expected:
        raise Failure('%s: the game got %s, not %s' % (what, got, expected))


def region(pixels, box):
    (x1, y1, x2, y2) = box
    return b''.join(pixels[(y * 320 + x1) * 3:(y * 320 + x2 + 1) * 3] for y in range(y1, y2 + 1))


def still(b, seconds=1.0):
    """The canvas after it has not changed for `seconds`."""
    def settled():
        first = b.canvas()
        time.sleep(seconds)
        return first if first == b.canvas() else None
    return b.wait_for(settled, 20, 'the screen never stood still')


def open_page(b, url, brand):
    b.navigate(url)
    b.wait_for_canvas(brand, 90, 'the brand picture')
    b.wait_for(lambda: b.evaluate("typeof Module._webPressButton === 'function' && runtimeInitialized"), 30,
               'the game never started')
    b.evaluate(PRESS_LOG)


# --- Fitting ----------------------------------------------------------------------

LAYOUT = """(() => {
    const box = id => { const e = document.getElementById(id); if (!e || getComputedStyle(e).display === 'none') return null;
                        const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
    const buttons = Array.from(document.querySelectorAll('#pad-buttons button')).map(e => {
        const r = e.getBoundingClientRect(); return [r.width, r.height]; });
    return {width: innerWidth, height: innerHeight, ratio: devicePixelRatio,
            scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
            canvas: box('canvas'), hint: box('hint'), full: box('full'), stick: box('stick'),
            buttons: box('pad-buttons'), targets: buttons,
            classes: Array.from(document.body.classList)}; })()"""


def check_layout(b, name, whole_width=None, touch=False):
    """Everything inside the window; the canvas `whole_width` CSS pixels wide
    (a whole multiple of 320 device pixels), or below twice the size and as
    large as fits; the touch controls beside or below it."""
    time.sleep(0.3)  # a resize is fitted on its event
    lay = b.evaluate(LAYOUT)
    w, h = lay['width'], lay['height']
    if lay['scrollWidth'] > w or lay['scrollHeight'] > h:
        raise Failure('%s: the page is %dx%d in a %dx%d window' % (name, lay['scrollWidth'], lay['scrollHeight'], w, h))
    parts = ['canvas', 'hint', 'full'] + (['stick', 'buttons'] if touch else [])
    for part in parts:
        box = lay[part]
        if box is None:
            raise Failure('%s: the %s is not shown' % (name, part))
        if box[0] < 0 or box[1] < 0 or box[2] > w + 0.01 or box[3] > h + 0.01:
            raise Failure('%s: the %s at %s is not inside the %dx%d window' % (name, part, box, w, h))
    left, top, right, bottom = lay['canvas']
    cw, ch = right - left, bottom - top
    if abs(cw * 3 - ch * 4) > 0.1:
        raise Failure('%s: the canvas is %.2fx%.2f, not 4:3' % (name, cw, ch))
    device = cw * lay['ratio']
    if whole_width is not None:
        if abs(cw - whole_width) > 0.01 or abs(device / 320 - round(device / 320)) > 0.01:
            raise Failure('%s: the canvas is %.2f CSS pixels wide, not %d (a whole multiple in device pixels)'
                          % (name, cw, whole_width))
    else:
        if cw >= 640:
            raise Failure('%s: the canvas is %.2f wide: twice the size fits here?' % (name, cw))
        # The largest that fits: it spans the free width (portrait) or height.
        if h > w and not (left <= 8.5 and right >= w - 8.5):
            raise Failure('%s: the canvas %s does not span the window\'s width' % (name, lay['canvas']))
        if w > h and not (top <= 8.5 and lay['full'][3] >= h - 8.5 - 4):
            raise Failure('%s: the canvas %s and the bar %s leave height unused' % (name, lay['canvas'], lay['full']))
    if touch:
        small = [t for t in lay['targets'] if t[0] < 44 or t[1] < 44]
        stick = lay['stick']
        if small or stick[2] - stick[0] < 44:
            raise Failure('%s: touch targets under 44 CSS pixels: %s' % (name, small))
        for part in ('stick', 'buttons'):
            box = lay[part]
            overlaps = box[0] < right and box[2] > left and box[1] < bottom and box[3] > top
            if overlaps:
                raise Failure('%s: the %s %s covers the picture %s' % (name, part, box, lay['canvas']))
        # The stick on the left for a right hand, on the right for a left one.
        first, second = (lay['buttons'], stick) if 'left-handed' in lay['classes'] else (stick, lay['buttons'])
        if h > w and not (stick[1] >= bottom and lay['buttons'][1] >= bottom and first[2] <= second[0]):
            raise Failure('%s: in portrait the controls are not below the picture, side by side' % name)
        if w > h and not (first[2] <= left and second[0] >= right):
            raise Failure('%s: in landscape the controls are not beside the picture' % name)
    log('%s: canvas %gx%g CSS pixels (%g device pixels a pixel), all inside the window'
        % (name, cw, ch, device / 320))
    return lay


def click(b, element_id):
    x, y = centre(b, element_id)
    for kind in ('mousePressed', 'mouseReleased'):
        b.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', clickCount=1)


def fitting(url, brand, title, help_page, controls):
    b = Browser(SCALE)
    try:
        cases = (
            # name, width, height, device pixel ratio, canvas width expected (None: below twice)
            ('laptop 1366x657', 1366, 657, 1, 640),
            ('laptop 1280x577 at 1.5', 1280, 577, 1.5, 640),
            ('desktop 1920x1080', 1920, 1080, 1, 1280),
        )
        for name, width, height, ratio, whole in cases:
            b.emulate(width, height, ratio, False)
            b.navigate(url)
            b.wait_for_canvas(brand, 90, 'the brand picture')
            check_layout(b, name, whole)
            # Keys the game reads do not scroll the page.
            for key in ('Down', 'Right'):
                b.press(key)
            if b.evaluate('[scrollX, scrollY, document.scrollingElement.scrollTop]') != [0, 0, 0]:
                raise Failure('%s: the keys scrolled the page' % name)
            if width == 1366:
                # "Full window": the whole page in full screen, by the same rule; again to leave.
                click(b, 'full')
                b.wait_for(lambda: b.evaluate('!!document.fullscreenElement'), 10, 'Full window did not open')
                check_layout(b, name + ', full window', whole)
                click(b, 'full')
                b.wait_for(lambda: b.evaluate('!document.fullscreenElement'), 10, 'Full window did not close')
        b.emulate(390, 844, 3, True)
        touch_through_opening(b, url, brand, title, help_page, controls)  # in play on the shipped world
        check_layout(b, 'phone 390x844 portrait', touch=True)
        if SHOTS:
            b.touch('touchStart', {1: stick_point(b, 1, 0.4)})
            time.sleep(1.5)
            b.screenshot(os.path.join(SHOTS, 'web-phone.png'), 2)
            b.touch('touchEnd', {})
        b.emulate(844, 390, 3, True)  # turned, not reloaded
        check_layout(b, 'phone turned to 844x390 landscape', touch=True)
        b.emulate(390, 844, 3, True)
        check_layout(b, 'phone turned back to portrait', touch=True)
        return b.errors, b.messages
    finally:
        b.close()


# --- The touch controls' settings ----------------------------------------------------

def body_classes(b):
    return set(b.evaluate('Array.from(document.body.classList)'))


def touch_settings_kept(url, brand, title):
    """The settings page's TOUCH and BUTTONS rows: left-handed and small take
    effect at once and are kept at once, so that the next visit, even one
    reloaded from the settings page, finds them as the player left them."""
    b = Browser(SCALE)
    try:
        b.emulate(390, 844, 3, True)
        b.navigate(url)
        b.wait_for_canvas(brand, 90, 'the brand picture')
        lay = check_layout(b, 'phone 390x844, right-handed, medium buttons', touch=True)
        medium = lay['targets'][0]
        if {'left-handed', 'buttons-small', 'buttons-large'} & set(lay['classes']):
            raise Failure('a new visit does not start right-handed with medium buttons: %s' % lay['classes'])
        b.press('Enter')
        b.wait_for_canvas(title, 30, 'the title')
        b.press('Tab')  # select: the settings page
        b.wait_for(lambda: b.pixel(0, 0) == (5, 19, 38), 30, 'Tab on the title did not open the settings page')
        for _ in range(5):  # down to TOUCH
            b.press('Down')
            time.sleep(0.15)
        b.press('Right')
        b.wait_for(lambda: 'left-handed' in body_classes(b), 10, 'Right on TOUCH did not make the controls left-handed')
        b.press('Down')  # BUTTONS
        time.sleep(0.15)
        b.press('Left')
        b.wait_for(lambda: 'buttons-small' in body_classes(b), 10, 'Left on BUTTONS did not make the buttons small')
        lay = check_layout(b, 'phone 390x844, left-handed, small buttons at once', touch=True)
        small = lay['targets'][0]
        if not small[0] < medium[0] or small[0] < 44:
            raise Failure('the small buttons are %s, the medium ones %s' % (small, medium))
        # Kept as applied: still on the settings page, the store already has
        # them, and a reload from here keeps them.
        stored = b.wait_for(lambda: (lambda t: t if t and 't:1 ' in t and 'z:0 ' in t else None)(
            b.evaluate_promise(STORED_SETTINGS)), 10, 'the settings stored do not say left-handed and small')
        b.navigate(url)
        b.wait_for_canvas(brand, 90, 'the brand picture on the next visit')
        b.wait_for(lambda: {'left-handed', 'buttons-small'} <= body_classes(b), 30,
                   'the next visit does not have left-handed small controls: %s' % body_classes(b))
        lay = check_layout(b, 'phone 390x844 on the next visit, left-handed, small buttons', touch=True)
        if lay['stick'][0] < lay['buttons'][2] or lay['targets'][0] != small:
            raise Failure('on the next visit the stick %s is not right of the buttons %s of %s'
                          % (lay['stick'], lay['buttons'], small))
        b.emulate(844, 390, 3, True)
        lay = check_layout(b, 'phone turned to 844x390, left-handed, small buttons', touch=True)
        if not lay['stick'][0] >= lay['canvas'][2] > lay['canvas'][0] >= lay['buttons'][2]:
            raise Failure('in landscape the stick %s is not right of the picture %s, the buttons %s left of it'
                          % (lay['stick'], lay['canvas'], lay['buttons']))
        # Every hand and size fits a phone either way up, every target 44 CSS
        # pixels or more, the picture as large as the room they leave allows.
        widths = {}
        for width, height in ((390, 844), (844, 390), (360, 640)):
            b.emulate(width, height, 3, True)
            for size, size_name in enumerate(('small', 'medium', 'large')):
                for hand in (0, 1):
                    b.evaluate('Module.shoalwardTouchLayout(%d, %d)' % (hand, size))
                    lay = check_layout(b, '%dx%d, %s buttons, %s hand' % (width, height, size_name,
                                                                          ('right', 'left')[hand]), touch=True)
                    widths[size_name] = lay['targets'][0][0]
            if not widths['small'] < widths['medium'] < widths['large']:
                raise Failure('%dx%d: the buttons are %s wide' % (width, height, widths))
            log('%dx%d: the buttons small, medium and large are %s CSS pixels wide'
                % (width, height, ', '.join('%g' % widths[n] for n in ('small', 'medium', 'large'))))
        log('touch settings kept: left-handed and small buttons (%gx%g, medium %gx%g) took effect at once, were '
            'stored (%s) and are the next visit\'s, stick on the right in portrait and landscape'
            % (small[0], small[1], medium[0], medium[1],
               ', '.join(l.split()[0] for l in stored.splitlines() if l[:2] in ('t:', 'z:'))))
        return b.errors, b.messages
    finally:
        b.close()


# --- Out of sight -------------------------------------------------------------------

AUDIO_STATE = "typeof SDL !== 'undefined' && SDL.audioContext ? SDL.audioContext.state : 'none'"


def hide_and_show(b):
    """Another tab in front for two seconds (the page's visibility hidden, its
    sound suspended when it had started), then the page in front again."""
    sounding = b.evaluate(AUDIO_STATE) == 'running'
    other = b.call('Target.createTarget', url='about:blank')['targetId']
    b.wait_for(lambda: b.evaluate('document.visibilityState') == 'hidden', 10,
               'the page is not hidden behind another tab')
    if sounding:
        b.wait_for(lambda: b.evaluate(AUDIO_STATE) == 'suspended', 10, 'the sound goes on while the page is hidden')
    time.sleep(2)
    b.call('Target.closeTarget', targetId=other)
    b.wait_for(lambda: b.evaluate('document.visibilityState') == 'visible', 10, 'the page was not shown again')


# The window's focus lost, back and lost again, DELAY ms apart (0: all in one
# task, before the game has taken anything).
FLICKER = """(delay => new Promise(done => {
  const send = name => window.dispatchEvent(new Event(name));
  if (delay === 0) { send('blur'); send('focus'); send('blur'); done(true); return; }
  send('blur');
  setTimeout(() => { send('focus'); setTimeout(() => { send('blur'); done(true); }, delay); }, delay);
}))(%d)"""


def focus_flicker(b, delay, paused_box):
    """In a running round with its sound on: the flicker must leave the round
    paused and the sound suspended; the focus back, then L, resumes it."""
    b.wait_for(lambda: b.evaluate(AUDIO_STATE) == 'running', 10, 'the sound is not on before the flicker')
    b.call('Runtime.evaluate', expression=FLICKER % delay, awaitPromise=True)
    shown = still(b)
    if region(shown, MESSAGE_BOX) != paused_box:
        raise Failure('blur, focus and blur %d ms apart left the round running' % delay)
    b.wait_for(lambda: b.evaluate(AUDIO_STATE) == 'suspended', 10,
               'blur, focus and blur %d ms apart left the sound on' % delay)
    time.sleep(0.3)
    if b.evaluate(AUDIO_STATE) != 'suspended':
        raise Failure('blur, focus and blur %d ms apart: the sound came back while the page is away' % delay)
    b.evaluate("window.dispatchEvent(new Event('focus'))")
    b.wait_for(lambda: b.evaluate(AUDIO_STATE) == 'running', 10, 'the sound did not come back with the focus')
    b.press('l')
    frames_change(b)


def laptop_shot(url, brand, title, help_page, controls):
    """The shipped world in play in a laptop's window, for docs/web.md."""
    b = Browser(SCALE)
    try:
        b.emulate(1366, 657, 1, False)
        _, table = play.through_opening(b, url, brand, title, help_page, controls)
        play.start_play(b, table)
        frames_change(b)
        time.sleep(1)
        b.screenshot(os.path.join(SHOTS, 'web-laptop.png'))
        return b.errors, b.messages
    finally:
        b.close()


def hidden_during_play(url, brand, title, help_page, controls):
    """On the calm world, where nothing ends a round: the round paused again
    and again must be there to resume each time, however long a loaded
    machine lets it run between the pauses (on the shipped world an orca
    could end it meanwhile, and the pause button then rightly did nothing)."""
    b = Browser(SCALE)
    try:
        b.emulate(1366, 657, 1, False)  # a laptop's window
        _, table = play.through_opening(b, url, brand, title, help_page, controls)
        # Between screens a hidden page just waits: the same screen when shown.
        hide_and_show(b)
        if still(b, 0.5) != table:
            raise Failure('hidden and shown on the high-score table, the screen changed')
        log('hidden and shown between screens: the screen waits as it was')
        play.start_play(b, table)
        frames_change(b)
        # The pause button's own picture, to compare with.
        b.press('l')
        paused_box = region(still(b), MESSAGE_BOX)
        b.press('l')
        frames_change(b)
        b.wait_for(lambda: b.evaluate(AUDIO_STATE) == 'running', 10, 'the sound never started')
        hide_and_show(b)
        shown = still(b)
        if region(shown, MESSAGE_BOX) != paused_box:
            raise Failure('shown again, the screen is not the paused one')
        if boxes_exact(b, shown, RESPAWN_BOX, BOX_FILL):
            raise Failure('shown again, the round is over')
        b.wait_for(lambda: b.evaluate(AUDIO_STATE) == 'running', 10, 'the sound did not come back')
        log('hidden during play, then shown: the round is paused (the pause button\'s box), the sound was suspended')
        b.press('l')
        frames_change(b)
        log('the pause button resumed the round')
        for delay in (0, 3, 10):
            focus_flicker(b, delay, paused_box)
        log('blur, focus and blur again 0, 3 and 10 ms apart: the round stays paused and silent')
        return b.errors, b.messages
    finally:
        b.close()


# --- Touch --------------------------------------------------------------------------

def centre(b, element_id):
    box = b.element_box(element_id)
    return ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)


def tap(b, element_id, hold=0.1):
    b.touch('touchStart', {1: centre(b, element_id)})
    time.sleep(hold)
    b.touch('touchEnd', {})


def stick_point(b, dx, dy):
    """A point on the touch stick, pushed (dx, dy) of its radius from its centre."""
    box = b.element_box('stick')
    radius = (box[2] - box[0]) / 2
    return (box[0] + radius * (1 + dx * 0.8), box[1] + radius * (1 + dy * 0.8))


def stick_tap(b, dx, dy):
    b.touch('touchStart', {1: stick_point(b, dx, dy)})
    time.sleep(0.1)
    b.touch('touchEnd', {})
    time.sleep(0.15)


PLAYER_ON_MAP = bytes((255, 192, 192))  # the player fish's box on the map


def player_on_map(b, pixels=None):
    """The middle of the player fish's box on the map (on the canvas now, or
    in `pixels`), or None."""
    pixels = b.canvas() if pixels is None else pixels
    spots = [(i % 320, i // 320) for i in range(320 * 240) if pixels[3 * i:3 * i + 3] == PLAYER_ON_MAP]
    if not spots:
        return None
    return (sum(x for x, _ in spots) / len(spots), sum(y for _, y in spots) / len(spots))


def swims_as_steered(b, across, down, middle):
    """On the map, the stick pushed toward the middle of the ocean along the
    axes asked (`across`, `down`) makes the player fish swim that way: its box
    moves at least 3 pixels along each pushed axis, and not off an axis that
    is not pushed.

    The push is chosen and made in a paused round. Until the game has the
    stick's button the fish swims on the way the round's start (its seed, the
    clock's) or the last push gave it, and a loaded machine may take long
    enough to deliver the press for that way to carry it into an edge, which
    sets it back and turns it at random: a push chosen from where it was
    before then would then drive it into the edge. Paused, the world stands
    still: where the map shows it is where the push starts from, however long
    the press takes, and from there the far edge is half the ocean away.

    The pause is pressed only once a running frame has drawn the map: a
    paused round puts its box over whatever the screen last showed, so the map
    button and the pause taken in one frame leave the scene under the box, as
    the game always did.

    The small ocean's map lies under the HUD's top-left corner (the kills'
    icon and count), which hides the fish's box when it swims there: paused
    with the fish hidden, the round goes on a moment and is paused again."""
    for _ in range(5):
        b.wait_for(lambda: player_on_map(b), 10, 'the map never showed the player fish')
        presses(b)  # what came before this push is not its doing
        tap(b, 'touch-pause')
        expect_presses(b, [(L, 1), (L, 0)], 'the pause button (on the map)')
        before = player_on_map(b, still(b, 0.3))
        if before is not None:
            break
        log('the paused map hides the player fish (under the HUD?): on a moment, and paused again')
        tap(b, 'touch-pause')
        expect_presses(b, [(L, 1), (L, 0)], 'the pause button (the fish hidden)')
        time.sleep(0.4)
    else:
        b.keep_failure('the paused map does not show the player fish')
        raise Failure('the paused map does not show the player fish, five times')
    dx = across * (1 if before[0] < middle[0] else -1)
    dy = down * (1 if before[1] < middle[1] else -1)
    stick = stick_point(b, dx * (0.7071 if dx and dy else 1), dy * (0.7071 if dx and dy else 1))
    b.touch('touchStart', {1: stick})
    try:
        expect_presses(b, [(STICK_BUTTONS[(dx, dy)], 1)], 'the stick pushed (%d, %d) in a paused round' % (dx, dy))
        # A second finger resumes while the first one holds the stick: the
        # next frame swims from `before` the way the stick points.
        b.touch('touchStart', {1: stick, 2: centre(b, 'touch-pause')})
        time.sleep(0.1)
        b.touch('touchEnd', {2: centre(b, 'touch-pause')})
        expect_presses(b, [(L, 1), (L, 0)], 'the pause button again (on the map)')

        def moved_enough():
            after = player_on_map(b)
            if after is None:
                return None
            moved = (after[0] - before[0], after[1] - before[1])
            return moved if max(abs(moved[0]), abs(moved[1])) >= 3 else None
        moved = b.wait_for(moved_enough, 5, 'the player fish does not swim on the map', 0.01)
    finally:
        b.touch('touchEnd', {})
    for push, step in zip((dx, dy), moved):
        if (push != 0 and step * push < 3) or (push == 0 and abs(step) > 1):
            raise Failure('the stick pushed (%d, %d) moved the player fish by %s on the map' % (dx, dy, moved))


def touch_through_opening(b, url, brand, title, help_page, controls):
    open_page(b, url, brand)
    tap(b, 'touch-start')
    b.wait_for_canvas(title, 30, 'the title (by touch)')
    # The title offers Y for the best rounds: the touch controls have it too.
    tap(b, 'touch-y')
    b.wait_for(lambda: (lambda c: c if c and c != title else None)(b.canvas()), 30,
               'the touch Y never opened the best rounds from the title')
    time.sleep(0.6)
    tap(b, 'touch-start')
    b.wait_for_canvas(title, 30, 'the title again after the best rounds (by touch)')
    for name, expected in (('the first help page', help_page), ('the second help page', controls)):
        tap(b, 'touch-start')
        b.wait_for_canvas(expected, 30, name + ' (by touch)')
    tap(b, 'touch-start')
    b.wait_for(lambda: (lambda c: c if c and c != controls else None)(b.canvas()), 30,
               'the high-score table never showed (by touch)')
    table = still(b, 0.3)
    tap(b, 'touch-start')  # on to the opening view
    b.wait_for(lambda: b.canvas() != table, 30, 'the opening view never showed (by touch)')
    time.sleep(0.6)
    presses(b)
    tap(b, 'touch-start')  # play
    expect_presses(b, [(START, 1), (START, 0)], 'the start button')
    frames_change(b)
    return table


def touch_game(url, brand, title, help_page, controls, fishfood):
    b = Browser(SCALE)
    try:
        b.emulate(390, 844, 3, True)
        default_table = touch_through_opening(b, url, brand, title, help_page, controls)
        log('by touch: the opening screens passed with the start button')
        # On the map (X), the fish swims the way the stick points: across,
        # down or up, and diagonally, each toward the middle of the small ocean
        # (60x45 on the map) so that no edge stops it.
        tap(b, 'touch-x')
        expect_presses(b, [(X, 1), (X, 0)], 'the map button')
        for across, down in ((1, 0), (0, 1), (1, 1)):
            swims_as_steered(b, across, down, (30, 22))
        presses(b)
        tap(b, 'touch-x')
        expect_presses(b, [(X, 1), (X, 0)], 'the map button again')
        log('by touch: on the map the fish swam across, up or down, and diagonally as the stick pointed')
        # Round the stick without lifting, every direction and each diagonal
        # between: each move lets go of one stick button and presses the next.
        ring = [((1, 0), RIGHT), ((1, 1), DOWN_RIGHT), ((0, 1), DOWN), ((-1, 1), DOWN_LEFT),
                ((-1, 0), LEFT), ((-1, -1), UP_LEFT), ((0, -1), UP), ((1, -1), UP_RIGHT)]
        b.touch('touchStart', {1: stick_point(b, 1, 0)})
        expect_presses(b, [(RIGHT, 1)], 'the stick pushed right')
        previous = RIGHT
        for lap in range(4):
            for (dx, dy), button in ring[1:] + ring[:1]:
                point = stick_point(b, dx * 0.7071 if dx and dy else dx, dy * 0.7071 if dx and dy else dy)
                b.touch('touchMove', {1: point})
                expect_presses(b, [(previous, 0), (button, 1)], 'the stick slid to %d' % button)
                previous = button
                frames_change(b)
                time.sleep(0.25)
            if lap == 0:
                log('by touch: the stick slid through all eight directions, diagonals included')
            # B with a second finger while the first one steers: boost.
            here = stick_point(b, 1, 0)
            b.touch('touchStart', {1: here, 2: centre(b, 'touch-b')})
            time.sleep(0.15)
            b.touch('touchEnd', {2: centre(b, 'touch-b')})  # the second finger lifts, the first one stays
            expect_presses(b, [(B, 1), (B, 0)], 'B pressed while steering')
        b.touch('touchEnd', {})
        expect_presses(b, [(RIGHT, 0)], 'the stick let go')
        log('by touch: B boosted while the other finger steered')
        tap(b, 'touch-pause')
        expect_presses(b, [(L, 1), (L, 0)], 'the pause button')
        still(b)
        tap(b, 'touch-pause')
        expect_presses(b, [(L, 1), (L, 0)], 'the pause button again')
        frames_change(b)
        log('by touch: paused and resumed')
        # Help (R) in play: its two pages and the table, each passed with start.
        tap(b, 'touch-help')
        b.wait_for_canvas(help_page, 30, 'the help page (the help button)')
        tap(b, 'touch-start')
        b.wait_for_canvas(controls, 30, 'the second help page (by touch)')
        tap(b, 'touch-start')
        b.wait_for(lambda: (lambda c: c if c and c != controls else None)(b.canvas()), 30, 'the table (help by touch)')
        time.sleep(0.6)  # the wait's settling time
        tap(b, 'touch-start')
        frames_change(b)
        presses(b)
        log('by touch: the help button showed the help, start went back to play')
        # A brush of the end control does nothing; held for a second it ends the round.
        tap(b, 'end', 0.3)
        time.sleep(1.2)
        if presses(b):
            raise Failure('a brush of the end control pressed buttons')
        frames_change(b)
        b.touch('touchStart', {1: centre(b, 'end')})
        time.sleep(1.4)
        b.touch('touchEnd', {})
        expect_presses(b, [(L, 1), (R, 1), (R, 0), (L, 0)], 'the end control held')
        b.wait_for(lambda: (lambda c: c and boxes_exact(b, c, NAME_FIRST_BOX, BOX_FILL))(b.canvas()),
                   30, 'the end control did not end the round (with its earned score\'s box)')
        log('by touch: a brush of the end control did nothing, holding it ended the round')
        time.sleep(1.5)  # the round's end waits a second and drops the buttons sent meanwhile
        tap(b, 'touch-start')
        editor = b.wait_for(lambda: (lambda c: c if c and b.pixel(8, 146, c) == NAME_BOX_BORDER else None)(b.canvas()),
                            30, 'the name editor did not open (the score did not qualify)')
        if editor == fishfood:
            raise Failure('the round did not enter the table')
        # The name "ZA" with the stick: down on a space gives Z, right, up gives A.
        for dx, dy in ((0, 1), (1, 0), (0, -1)):
            stick_tap(b, dx, dy)
        tap(b, 'touch-a')  # saves
        b.wait_for(lambda: (lambda c: c if c and b.pixel(8, 146, c) != NAME_BOX_BORDER else None)(b.canvas()),
                   30, 'the table did not follow the name editor')
        saved_table = still(b, 0.3)
        if saved_table == default_table:
            raise Failure('the table after saving by touch shows nothing new')
        log('by touch: a qualifying name entered with the stick and saved with A')
        return b.errors, b.messages
    finally:
        b.close()


# --- Gamepads -----------------------------------------------------------------------

# A pad in the standard layout as the Gamepad API gives it, under the page's
# control: window.testPads[i] stands for a pad, null for none.
PAD_STAND_IN = """
window.testPads = [null, null, null, null];
window.makeTestPad = (index) => ({id: 'Test pad (STANDARD GAMEPAD)', index: index, connected: true,
    mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))});
window.padButton = (index, button, down) => {
    const b = window.testPads[index].buttons[button]; b.pressed = down; b.touched = down; b.value = down ? 1 : 0; };
navigator.getGamepads = () => window.testPads.slice();
"""


def said(b, text):
    b.evaluate('0')  # a round trip takes in the console's messages sent meanwhile
    return any(text in m for m in b.messages)


def pad_press(b, button, index=0):
    b.evaluate('padButton(%d, %d, true)' % (index, button))
    time.sleep(0.15)
    b.evaluate('padButton(%d, %d, false)' % (index, button))


def pads(url, brand, title, help_page, controls):
    b = Browser(SCALE)
    try:
        # Connected before the page loads.
        script = b.call('Page.addScriptToEvaluateOnNewDocument',
                        source=PAD_STAND_IN + 'window.testPads[0] = makeTestPad(0);')['identifier']
        open_page(b, url, brand)
        pad_press(b, 9)  # start
        b.wait_for_canvas(title, 30, 'the title (the pad\'s start)')
        expect_presses(b, [(START, 1), (START, 0)], 'the pad\'s start')
        for name, expected in (('the first help page', help_page), ('the second help page', controls)):
            pad_press(b, 9)
            b.wait_for_canvas(expected, 30, name + ' (the pad\'s start)')
        pad_press(b, 9)
        b.wait_for(lambda: (lambda c: c if c and c != controls else None)(b.canvas()), 30, 'the table (pad)')
        table = still(b, 0.3)
        pad_press(b, 9)
        b.wait_for(lambda: b.canvas() != table, 30, 'the opening view (pad)')
        time.sleep(0.6)
        pad_press(b, 9)
        frames_change(b)
        presses(b)
        log('a pad there before the page loaded: start passed the pictures')
        # The left stick right, then the d-pad down over it (the d-pad decides
        # while held), B (the right face button) while steering.
        b.evaluate('testPads[0].axes[0] = 0.9')
        expect_presses(b, [(RIGHT, 1)], 'the pad\'s stick right')
        frames_change(b)
        b.evaluate('padButton(0, 13, true)')
        expect_presses(b, [(RIGHT, 0), (DOWN, 1)], 'the pad\'s d-pad down')
        b.evaluate('padButton(0, 15, true)')
        expect_presses(b, [(DOWN, 0), (DOWN_RIGHT, 1)], 'the pad\'s d-pad down and right')
        b.evaluate('padButton(0, 13, false); padButton(0, 15, false)')
        expect_presses(b, [(DOWN_RIGHT, 0), (RIGHT, 1)], 'the pad\'s d-pad let go, the stick still right')
        pad_press(b, 1)
        expect_presses(b, [(B, 1), (B, 0)], 'the pad\'s B while steering')
        frames_change(b)
        # Unplugged with the stick pushed: the stick is let go.
        b.evaluate("testPads[0] = null; window.dispatchEvent(new Event('gamepaddisconnected'))")
        expect_presses(b, [(RIGHT, 0)], 'the pad unplugged')
        b.evaluate("testPads[0] = makeTestPad(0); window.dispatchEvent(new Event('gamepadconnected'))")
        pad_press(b, 2)  # the left face button: the console's A
        expect_presses(b, [(A, 1), (A, 0)], 'the pad plugged in again, its left face button')
        log('the pad steered (stick, d-pad, diagonal), B boosted, unplugged and plugged in again')
        # A pad the browser gives no standard layout is left alone, and said so.
        b.evaluate("testPads[2] = Object.assign(makeTestPad(2), {id: 'Odd pad', mapping: ''});"
                   "window.dispatchEvent(new Event('gamepadconnected'))")
        pad_press(b, 9, 2)
        pad_press(b, 0, 2)
        time.sleep(0.5)
        if presses(b):
            raise Failure('a pad without the standard layout pressed buttons')
        b.wait_for(lambda: said(b, 'not used: Odd pad'), 10,
                   'the console does not say that a pad without the standard layout is not used')
        log('a pad without the standard layout pressed nothing, and the console says so')
        # Connected after the page has loaded.
        b.call('Page.removeScriptToEvaluateOnNewDocument', identifier=script)
        open_page(b, url, brand)
        b.evaluate(PAD_STAND_IN + "testPads[1] = makeTestPad(1); window.dispatchEvent(new Event('gamepadconnected'))")
        pad_press(b, 9, 1)
        b.wait_for_canvas(title, 30, 'the title (a pad connected after loading)')
        log('a pad connected after the page loaded: start passed the brand picture')
        return b.errors, b.messages
    finally:
        b.close()


def main():
    brand, title = picture('brand.bmp'), picture('shoalward.bmp')
    help_page, controls = picture('help.bmp'), picture('controls.bmp')
    fishfood = picture('fishfood.bmp')
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
    server, base = serve(os.path.dirname(os.path.abspath(PAGE)))
    errors, messages = [], []
    try:
        url = base + os.path.basename(os.path.abspath(PAGE)) + '/shoalward.html'
        calm_url = base + os.path.basename(os.path.abspath(CALM_PAGE)) + '/shoalward.html'
        for run in (lambda: touch_settings_kept(url, brand, title),
                    lambda: fitting(url, brand, title, help_page, controls),
                    lambda: hidden_during_play(calm_url, brand, title, help_page, controls),
                    lambda: touch_game(calm_url, brand, title, help_page, controls, fishfood),
                    lambda: pads(url, brand, title, help_page, controls)) + (
                        (lambda: laptop_shot(url, brand, title, help_page, controls),) if SHOTS else ()):
            e, m = run()
            errors += e
            messages += m
    finally:
        server.shutdown()
    if errors:
        raise Failure('the console showed errors:\n  ' + '\n  '.join(errors))
    if any('Err joystick' in m for m in messages):
        raise Failure('the console says "Err joystick"')
    log('no error in the console, no "Err joystick"')


if __name__ == '__main__':
    run_main(main)
