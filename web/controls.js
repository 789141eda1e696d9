// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT
//
// The page around the game: fits the picture to the window, pauses the game
// when the page goes out of sight, and turns touches and gamepads into the
// console's buttons. It is written into the page (web/shell.html) by the
// build, ahead of the game's script, so the picture has its size before the
// first frame. The game itself is not told about any of this: the buttons
// reach it as joystick 0's events through webPressButton
// (src/input/webcontrols.cpp), the same queue the keyboard's events go through.
(function() {
  'use strict';

  // The console's button numbers (src/input/buttons.h; scripts/check-button-tables
  // checks this copy, the pad table and the stick below against the game's).
  var Up = 0, UpLeft = 1, Left = 2, DownLeft = 3, Down = 4, DownRight = 5, Right = 6, UpRight = 7;
  var Start = 8, Select = 9, L = 10, R = 11, A = 12, B = 13, X = 14, Y = 15;
  var VolumeUp = 16, VolumeDown = 17, Click = 18;

  var body = document.body;
  var canvas = document.getElementById('canvas');

  // --- Buttons into the game -------------------------------------------------

  // The game takes buttons once its program runs and until it has ended.
  function gameRunning() {
    return typeof runtimeInitialized !== 'undefined' && runtimeInitialized && !Module.shoalwardEnded &&
           (typeof ABORT === 'undefined' || !ABORT) && typeof Module._webPressButton === 'function';
  }

  function press(button, down) {
    if (Module.shoalwardEnded) {
      if (down) playAgain();
      return;
    }
    if (gameRunning()) Module._webPressButton(button, down ? 1 : 0);
  }

  // Once the game has ended its last picture stays: any key, touch button or
  // pad button then starts again, as the "Play again" link below it does, so
  // that nothing on the screen looks alive and is not.
  function playAgain() {
    var again = document.getElementById('again');
    if (again && !playAgain.going) {
      playAgain.going = true;
      window.location.href = again.href;
    }
  }
  window.addEventListener('keydown', function(e) {
    var modifier = e.key === 'Shift' || e.key === 'Control' || e.key === 'Alt' || e.key === 'Meta';
    if (Module.shoalwardEnded && !modifier && !e.ctrlKey && !e.metaKey && !e.altKey && e.key !== 'Tab') {
      e.preventDefault();
      playAgain();
    }
  });

  // While the touch controls show, the game's prompts name their buttons
  // ("PRESS START") instead of the keys (src/input/webcontrols.cpp): told when
  // they first show, and when the program starts if they show from the load.
  function tellTouchShown() {
    if (gameRunning() && typeof Module._webTouchControlsShown === 'function') {
      Module._webTouchControlsShown(touchShown ? 1 : 0);
    }
  }
  var startedBefore = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function() {
    if (startedBefore) startedBefore();
    tellTouchShown();
  };

  // The stick button for a push of (x, y), each -1, 0 or 1 with y down.
  var stickForPush = [[UpLeft, Up, UpRight], [Left, -1, Right], [DownLeft, Down, DownRight]];

  // One stick (the touch stick, or one pad's d-pad and left stick): moving
  // from one direction to another releases the old one and presses the new.
  function StickState() { this.pressed = -1; }
  StickState.prototype.set = function(button) {
    if (button === this.pressed) return;
    if (this.pressed >= 0) press(this.pressed, false);
    this.pressed = button;
    if (button >= 0) press(button, true);
  };

  // --- Fitting the picture ----------------------------------------------------

  var touchShown = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;

  // The largest whole multiple of 320x240 in device pixels that fits the room
  // the controls leave, so that every game pixel is the same square. Below
  // twice the size (a phone) the largest size that fits, to the device pixel.
  function fit() {
    var width = document.documentElement.clientWidth;
    var height = window.innerHeight;
    var portrait = height > width;
    body.classList.toggle('touch', !!touchShown);
    body.classList.toggle('portrait', portrait);
    var page = document.getElementById('page');
    var style = getComputedStyle(page);
    var padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    var gap = parseFloat(style.rowGap) || 0;
    var roomWidth = width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    var roomHeight = height - padding;
    // Everything on the page below the stage (the hint, the buttons, the link).
    for (var e = document.getElementById('stage').nextElementSibling; e; e = e.nextElementSibling) {
      if (getComputedStyle(e).display !== 'none' && e.tagName !== 'SCRIPT') roomHeight -= e.offsetHeight + gap;
    }
    if (touchShown) {
      var stick = document.getElementById('stick'), buttons = document.getElementById('pad-buttons');
      var stageGap = parseFloat(getComputedStyle(document.getElementById('stage')).columnGap) || 0;
      if (portrait) {
        roomHeight -= Math.max(stick.offsetHeight, buttons.offsetHeight) + stageGap;
      } else {
        // The picture stays in the middle: both sides as wide as the wider one.
        roomWidth -= 2 * (Math.max(stick.offsetWidth, buttons.offsetWidth) + stageGap);
      }
    }
    var ratio = window.devicePixelRatio || 1;
    var whole = Math.floor(Math.min(roomWidth * ratio / 320, roomHeight * ratio / 240));
    var cssWidth, cssHeight;
    if (whole / ratio >= 2) {
      cssWidth = 320 * whole / ratio;
      cssHeight = 240 * whole / ratio;
    } else {
      var devices = Math.floor(Math.min(roomWidth * ratio, roomHeight * ratio * 4 / 3) / 4) * 4;
      cssWidth = Math.max(devices, 4) / ratio;
      cssHeight = cssWidth * 3 / 4;
    }
    document.documentElement.style.setProperty('--canvas-width', cssWidth + 'px');
    document.documentElement.style.setProperty('--canvas-height', cssHeight + 'px');
  }
  Module.shoalwardFit = fit;

  // The settings page's TOUCH and BUTTONS rows (src/screens/settingspage.cpp),
  // told at start, when the stored settings arrive and on every change: the
  // stick on the right and the buttons on the left for a left hand, and the
  // size of both (0 small, 1 medium, 2 large); the picture is fitted again in
  // the room they leave.
  Module.shoalwardTouchLayout = function(leftHanded, size) {
    body.classList.toggle('left-handed', !!leftHanded);
    body.classList.toggle('buttons-small', size === 0);
    body.classList.toggle('buttons-large', size === 2);
    fit();
  };
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  // "Full window" and Alt+Return (src/platform/web/page.cpp): the whole page in
  // full screen, fitted by the same rule; again to leave it.
  function toggleFullWindow() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function() {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function() {});
    }
  }
  Module.shoalwardToggleFullWindow = toggleFullWindow;
  document.getElementById('full').addEventListener('click', toggleFullWindow);

  // Keys the game uses must not scroll the page or move the focus away.
  window.addEventListener('keydown', function(e) {
    if (['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Tab', 'PageUp', 'PageDown', 'Home', 'End']
            .indexOf(e.key) >= 0) {
      e.preventDefault();
    }
  }, true);

  // --- Out of sight -------------------------------------------------------------

  // Hidden (another tab, a minimised window) or without the focus: the game
  // is asked to pause the round (the same pause as the player's), and every
  // sound stops. Coming back starts the sound again; the round stays paused until
  // the player presses the pause button (or A).
  var away = false;
  // Every context the page has suspended since it started: a context resumed
  // a moment ago may still report 'suspended' (the browser answers later), and
  // a flicker of the focus must suspend it again all the same.
  var silenced = [];

  // Until the first key or touch the game's mixer renders into a stand-in
  // context that plays nothing (and whose suspend() without a time rejects):
  // only a real one is silenced.
  function audioContexts() {
    var context = typeof SDL !== 'undefined' ? SDL.audioContext : null;
    if (!context || (typeof OfflineAudioContext !== 'undefined' && context instanceof OfflineAudioContext)) return [];
    return [context];
  }

  // The focus as the window's own events tell it (a page starts with it).
  var focused = true;

  function lookAway(e) {
    if (e && e.type === 'blur' && e.target === window) focused = false;
    if (e && e.type === 'focus' && e.target === window) focused = true;
    var nowAway = document.visibilityState === 'hidden' || !focused;
    if (nowAway === away) return;
    away = nowAway;
    if (away) {
      // A request for the paused state, not a press of the pause button: asked
      // twice before the game takes it, the round still stays paused.
      if (gameRunning()) Module._webPauseWhenHidden();
      audioContexts().forEach(function(context) {
        if (context.state === 'closed') return;
        if (context.state === 'running' || silenced.indexOf(context) >= 0) {
          if (silenced.indexOf(context) < 0) silenced.push(context);
          context.suspend().catch(function() {});
        }
      });
    } else {
      // A resume that the browser finishes after the page went away again
      // (the focus lost, back and lost within a few milliseconds) would leave
      // the sound on while away: it is suspended again then.
      silenced.forEach(function(context) {
        if (context.state === 'closed') return;
        context.resume().then(function() {
          if (away && context.state === 'running') context.suspend().catch(function() {});
        }, function() {});
      });
    }
  }
  document.addEventListener('visibilitychange', lookAway);
  window.addEventListener('blur', lookAway);
  window.addEventListener('focus', lookAway);

  // --- Touch ------------------------------------------------------------------------

  function showTouchControls() {
    if (touchShown) return;
    touchShown = true;
    fit();
    tellTouchShown();
  }
  window.addEventListener('touchstart', showTouchControls, {capture: true, passive: true});
  window.addEventListener('pointerdown', function(e) { if (e.pointerType === 'touch') showTouchControls(); }, true);

  // The stick: eight directions by the angle from its centre, none in the
  // middle; a finger slides from one direction to the next without lifting.
  var stickElement = document.getElementById('stick');
  var knob = stickElement.querySelector('.knob');
  var touchStick = new StickState();
  var stickPointer = null;
  var sectorButtons = [Right, UpRight, Up, UpLeft, Left, DownLeft, Down, DownRight];

  function steer(e) {
    var box = stickElement.getBoundingClientRect();
    var radius = box.width / 2;
    var dx = e.clientX - (box.left + radius), dy = e.clientY - (box.top + radius);
    var distance = Math.sqrt(dx * dx + dy * dy);
    var shown = Math.min(distance, radius - 28);
    knob.style.transform = distance > 0 ? 'translate(' + (dx / distance * shown) + 'px,' + (dy / distance * shown) + 'px)' : '';
    if (distance < radius * 0.25) {
      touchStick.set(-1);
      return;
    }
    var sector = Math.round(Math.atan2(-dy, dx) / (Math.PI / 4));
    touchStick.set(sectorButtons[(sector + 8) % 8]);
  }
  stickElement.addEventListener('pointerdown', function(e) {
    e.preventDefault();
    stickPointer = e.pointerId;
    stickElement.setPointerCapture(e.pointerId);
    steer(e);
  });
  stickElement.addEventListener('pointermove', function(e) {
    if (e.pointerId === stickPointer) steer(e);
  });
  function letGoOfStick(e) {
    if (e.pointerId !== stickPointer) return;
    stickPointer = null;
    knob.style.transform = '';
    touchStick.set(-1);
  }
  stickElement.addEventListener('pointerup', letGoOfStick);
  stickElement.addEventListener('pointercancel', letGoOfStick);

  // The buttons: pressed while a finger is on them, each finger on its own, so
  // B boosts while the other thumb steers.
  Array.prototype.forEach.call(document.querySelectorAll('#pad-buttons button[data-button]'), function(element) {
    var button = Number(element.getAttribute('data-button'));
    var pointer = null;
    element.addEventListener('pointerdown', function(e) {
      e.preventDefault();
      if (pointer !== null) return;
      pointer = e.pointerId;
      element.setPointerCapture(e.pointerId);
      element.classList.add('held');
      press(button, true);
    });
    function release(e) {
      if (e.pointerId !== pointer) return;
      pointer = null;
      element.classList.remove('held');
      press(button, false);
    }
    element.addEventListener('pointerup', release);
    element.addEventListener('pointercancel', release);
  });

  // The end control: held for a full second, it sends the quit chord (L, then
  // R with L held), as the keys L and R together do. A brush of the thumb does
  // nothing.
  var endElement = document.getElementById('end');
  var endTimer = null, endPointer = null;
  endElement.addEventListener('pointerdown', function(e) {
    e.preventDefault();
    if (endPointer !== null) return;
    endPointer = e.pointerId;
    endElement.setPointerCapture(e.pointerId);
    endElement.classList.add('held-long');
    endTimer = setTimeout(function() {
      endTimer = null;
      press(L, true);
      press(R, true);
      press(R, false);
      press(L, false);
    }, 1000);
  });
  function cancelEnd(e) {
    if (e.pointerId !== endPointer) return;
    endPointer = null;
    endElement.classList.remove('held-long');
    if (endTimer !== null) clearTimeout(endTimer);
    endTimer = null;
  }
  endElement.addEventListener('pointerup', cancelEnd);
  endElement.addEventListener('pointercancel', cancelEnd);
  document.getElementById('page').addEventListener('contextmenu', function(e) {
    if (e.target !== canvas) e.preventDefault();
  });

  // --- Gamepads -------------------------------------------------------------------

  // A pad in the standard layout plays as on the desktop: the d-pad or the left
  // stick is the console's stick, the face buttons keep their places (the
  // console has A on the left, B on the right, X at the bottom, Y on top),
  // back is select, the shoulders L and R, the triggers the volume. The
  // standard layout's button numbers, in order, and what each presses:
  var consoleForPadButton = [
    X,          // 0: bottom face
    B,          // 1: right face
    A,          // 2: left face
    Y,          // 3: top face
    L,          // 4: left shoulder
    R,          // 5: right shoulder
    VolumeDown, // 6: left trigger (pulled from half its travel)
    VolumeUp,   // 7: right trigger
    Select,     // 8: back
    Start,      // 9: start
    Click,      // 10: left stick click
  ];
  var deadZone = 1 / 3; // a stick counts as pushed from a third of its travel

  var pads = {}; // by the pad's index: what it holds
  var polling = false;
  var noticedOthers = {};

  function padPressed(pad, i) {
    var b = pad.buttons[i];
    if (!b) return false;
    return i === 6 || i === 7 ? b.value >= 0.5 : !!b.pressed;
  }

  function axisPush(value) {
    return value <= -deadZone ? -1 : (value >= deadZone ? 1 : 0);
  }

  function readPad(pad) {
    var held = pads[pad.index];
    if (!held) held = pads[pad.index] = {buttons: [], stick: new StickState()};
    for (var i = 0; i < consoleForPadButton.length; i++) {
      var down = padPressed(pad, i);
      if (down !== !!held.buttons[i]) {
        held.buttons[i] = down;
        press(consoleForPadButton[i], down);
      }
    }
    // The d-pad (12 up, 13 down, 14 left, 15 right) decides while any of it
    // is held; otherwise the left stick does.
    var x = (padPressed(pad, 15) ? 1 : 0) - (padPressed(pad, 14) ? 1 : 0);
    var y = (padPressed(pad, 13) ? 1 : 0) - (padPressed(pad, 12) ? 1 : 0);
    if (x === 0 && y === 0) {
      x = axisPush(pad.axes[0] || 0);
      y = axisPush(pad.axes[1] || 0);
    }
    held.stick.set(stickForPush[y + 1][x + 1]);
  }

  // A pad that went away lets go of everything it held.
  function forgetPad(index) {
    var held = pads[index];
    delete pads[index];
    if (!held) return;
    held.buttons.forEach(function(down, i) { if (down) press(consoleForPadButton[i], false); });
    held.stick.set(-1);
  }

  function connectedPads() {
    var list = navigator.getGamepads ? navigator.getGamepads() : [];
    var found = [];
    for (var i = 0; i < (list ? list.length : 0); i++) {
      var pad = list[i];
      if (!pad || pad.connected === false) continue;
      if (pad.mapping === 'standard') {
        found.push(pad);
      } else if (!noticedOthers[pad.id]) {
        noticedOthers[pad.id] = true;
        console.log('This gamepad has no standard layout in this browser and is not used: ' + pad.id);
      }
    }
    return found;
  }

  function pollPads() {
    var found = connectedPads();
    if (gameRunning()) {
      var seen = {};
      found.forEach(function(pad) { seen[pad.index] = true; readPad(pad); });
      Object.keys(pads).forEach(function(index) { if (!seen[index]) forgetPad(index); });
    }
    if (found.length === 0 && Object.keys(pads).length === 0) {
      polling = false; // until the next pad connects
      return;
    }
    requestAnimationFrame(pollPads);
  }

  function startPolling() {
    if (polling) return;
    polling = true;
    requestAnimationFrame(pollPads);
  }
  window.addEventListener('gamepadconnected', startPolling);
  window.addEventListener('gamepaddisconnected', startPolling);
  if (connectedPads().length > 0) startPolling();
})();
