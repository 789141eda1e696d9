// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT
//
// The page installs and plays offline: it registers its service worker
// (service-worker.js, made by web/offline.py), offers a new version that the
// worker has fetched in the background only where a reload loses the player
// nothing, and asks the browser to keep its storage at the first saved score.
// Written into the page (web/shell.html) by the build.
(function() {
  'use strict';

  var notice = document.getElementById('update');
  var saved = false; // a score has been saved in this run of the game

  // At the first save the browser is asked to keep the page's storage (it may
  // clear a site's storage when space runs short unless asked); its answer is
  // no fault either way. Not at load: browsers answer from how much the player
  // uses the page, and a first visit has none to show.
  function firstSave() {
    if (saved) return;
    saved = true;
    if (navigator.storage && typeof navigator.storage.persist === 'function') {
      navigator.storage.persist().then(function(kept) {
        console.log(kept ? 'The browser keeps this page\'s storage until the player clears it.'
                         : 'The browser may clear this page\'s storage when it runs short of space.');
      }, function(e) {
        console.log('The browser did not say whether it keeps this page\'s storage: ' + e);
      });
    }
  }
  // The storage (web/page.js) exists once the program's script runs: every
  // save goes through it.
  (Module.preRun = Module.preRun || []).push(function() {
    var storage = Module.shoalwardStorage;
    if (!storage || typeof storage.save !== 'function') return;
    var save = storage.save;
    storage.save = function() {
      firstSave();
      return save.apply(this, arguments);
    };
  });

  // Whether a reload loses nothing now (webRoundAtStake, src/shell/webround.cpp):
  // no round running, no qualifying score waiting for its name. A game that has
  // ended or not started yet has nothing at stake.
  function atRest() {
    if (Module.shoalwardEnded || typeof Module._webRoundAtStake !== 'function' ||
        typeof runtimeInitialized === 'undefined' || !runtimeInitialized) {
      return true;
    }
    var stake = Module._webRoundAtStake();
    return stake === 0 || (stake === 2 && saved);
  }

  if (!('serviceWorker' in navigator)) return; // plays online only

  var takingOver = false;
  // The new version is in charge but the page still runs the old one: it
  // loads again as soon as nothing is at stake (a start that took a moment,
  // while the player went on into a round, waits for the round's end).
  var swapped = false;
  navigator.serviceWorker.addEventListener('controllerchange', function() {
    if (!takingOver) return;
    if (atRest()) {
      location.reload();
    } else {
      swapped = true;
      watch(null);
    }
  });

  // The waiting version takes over, and the page loads again under it.
  function takeOver(registration) {
    if (!registration.waiting || takingOver) return false;
    takingOver = true;
    registration.waiting.postMessage({shoalward: 'take over'});
    return true;
  }

  // While a new version waits, the notice shows whenever nothing is at stake,
  // taken as such only when two looks a quarter of a second apart agree (just
  // after a new round starts its count of frames is still 0 for a frame).
  var watching = false;
  function watch(registration) {
    if (watching) return;
    watching = true;
    var calm = 0;
    (function look() {
      var offered = swapped || (registration && registration.waiting && !takingOver);
      calm = offered && atRest() ? calm + 1 : 0;
      var show = calm >= 2;
      if (notice.hidden === show) {
        notice.hidden = !show;
        if (typeof Module.shoalwardFit === 'function') Module.shoalwardFit();
      }
      if (offered) setTimeout(look, 250);
      else watching = false;
    })();
  }

  function registered(registration) {
    document.getElementById('update-take').addEventListener('click', function() {
      if (!atRest()) return;
      if (swapped) location.reload();
      else takeOver(registration);
    });
    // "Play again" starts the new version when one waits.
    document.getElementById('again').addEventListener('click', function(e) {
      if (!swapped && takeOver(registration)) e.preventDefault();
    });
    var installed = function(worker) {
      worker.addEventListener('statechange', function() {
        if (worker.state === 'installed' && navigator.serviceWorker.controller) watch(registration);
      });
    };
    if (registration.installing) installed(registration.installing);
    registration.addEventListener('updatefound', function() { installed(registration.installing); });
    if (registration.waiting) watch(registration);
  }

  // A version that was waiting when the page starts is taken at once: the
  // page loads again under it before anything is played.
  navigator.serviceWorker.getRegistration().then(function(registration) {
    if (registration && navigator.serviceWorker.controller) takeOver(registration);
  }, function() {});

  // Registered once the page has loaded and has fetched what it fetches after
  // the first picture (web/later.js), so that a first visit's downloads come
  // first; the worker then takes the page's files from the browser's cache.
  var waits = 2;
  function register() {
    if (--waits > 0) return;
    navigator.serviceWorker.register('service-worker.js').then(registered, function(e) {
      console.warn('The page cannot keep itself for offline play in this browser: ' + e);
    });
  }
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
  if (Module.shoalwardLaterDone) register();
  else window.addEventListener('shoalwardlater', register);
})();
