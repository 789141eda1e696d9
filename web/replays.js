// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT
//
// Replays on the page: "Download replay" gives the file of the last round
// played or of the best round kept (the same files the desktop keeps, which
// shoalward-replay checks there), and "Watch a replay" takes a file, from the
// picker or dropped on the page, for the game to check while it plays it at
// the title picture or the high-score table. Written into the page
// (web/shell.html) by the build.
(function() {
  'use strict';

  var FOLDER = 'replays';
  var WATCHED = 'watched.swr'; // src/platform/web.h: webWatchedReplay
  var MOST_BYTES = 1 << 20;    // far above any replay the game writes
  var ENTRY = /^(-?[0-9]+)-(-?[0-9]+)-(-?[0-9]+)-([A-Z0-9_]*)\.swr$/;

  function say(text) {
    if (typeof Module.shoalwardStatus === 'function') Module.shoalwardStatus(text);
  }

  function ready() {
    return typeof FS !== 'undefined' && Module.calledRun;
  }

  // The kept replays, best first: the entries' files by score (the table's
  // order), then the last round's.
  function keptReplays() {
    var names;
    try {
      names = FS.readdir(FOLDER);
    } catch (e) {
      return [];
    }
    var entries = names.filter(function(n) { return ENTRY.test(n); }).sort(function(a, b) {
      return Number(ENTRY.exec(b)[1]) - Number(ENTRY.exec(a)[1]);
    });
    return entries.concat(names.indexOf('last.swr') >= 0 ? ['last.swr'] : []);
  }

  function download(which) {
    if (!ready()) {
      say('The game has not started yet: no replay to download.');
      return;
    }
    var kept = keptReplays();
    var name = which === 'last' ? (kept.indexOf('last.swr') >= 0 ? 'last.swr' : null)
                                : (kept.length > 0 && kept[0] !== 'last.swr' ? kept[0] : null);
    if (!name) {
      say(which === 'last' ? 'No round has ended yet: no replay to download.'
                           : 'No round in the table has a replay yet.');
      return;
    }
    var bytes = FS.readFile(FOLDER + '/' + name);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = name === 'last.swr' ? 'shoalward-last.swr' : 'shoalward-' + name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    say('The replay was saved as ' + link.download + '.');
  }

  // The file goes into the working folder and the game is asked to play it
  // (src/platform/web/page.cpp); the game checks it as shoalward-replay
  // does and says the verdict in the page's line.
  function watch(file) {
    if (!ready()) {
      say('The game has not started yet: give the replay again in a moment.');
      return;
    }
    if (file.size > MOST_BYTES) {
      say('This replay cannot be played: too large for a replay (' + file.size + ' bytes).');
      return;
    }
    file.arrayBuffer().then(function(buffer) {
      FS.writeFile(WATCHED, new Uint8Array(buffer));
      Module.shoalwardWatchRequest = true;
      say('The replay plays at the title picture or the high-score table.');
    }, function(e) {
      say('This replay could not be read from its file.');
      console.warn('The replay could not be read: ' + e);
    });
  }

  var picker = document.getElementById('watch-file');
  document.getElementById('download-last').addEventListener('click', function() { download('last'); });
  document.getElementById('download-best').addEventListener('click', function() { download('best'); });
  document.getElementById('watch').addEventListener('click', function() {
    picker.value = '';
    picker.click();
  });
  picker.addEventListener('change', function() {
    if (picker.files && picker.files[0]) watch(picker.files[0]);
    picker.value = '';
  });
  // A file dropped anywhere on the page is watched.
  document.addEventListener('dragover', function(event) {
    if (event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0) {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    }
  });
  document.addEventListener('drop', function(event) {
    var files = event.dataTransfer && event.dataTransfer.files;
    if (!files || files.length === 0) return;
    event.preventDefault();
    watch(files[0]);
  });
})();
