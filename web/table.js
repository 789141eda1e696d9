// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT
//
// The world table on the page: the best rounds of the shipped world as the
// table server re-ran them, each with "Watch" (the round's replay played by
// the page's own game, through the watch path of web/replays.js), and "Send
// best" / "Send last" (the kept replays), with the verdict and the place in
// the page's line. Written into the page (web/shell.html) by the build.
//
// The page loads this script only when a file table.json beside it names a
// server (web/shell.html): {"server": ""} for the page's own origin
// (scripts/table serves it so), or {"server": "https://table.example.org"}.
// A published page carries none, so it never talks to anyone unless its host
// says so, and never downloads this script either.
//
// The player has no account: a random key of 32 bytes, made on the first
// send and kept in this browser, holds the names its rounds are listed under.
// The server keeps only its digest.
(function() {
  'use strict';

  var KEY_ITEM = 'shoalward-table-key';
  var NAMES_ITEM = 'shoalward-table-names';
  var FOLDER = 'replays';
  var WATCHED = 'watched.swr'; // src/platform/web.h: webWatchedReplay
  var ENTRY = /^(-?[0-9]+)-(-?[0-9]+)-(-?[0-9]+)-([A-Z0-9_]*)\.swr$/;
  var LISTED = 20;
  var MOST_BYTES = 256 * 1024; // what the server takes
  var POLL_MS = 500, PATIENCE_MS = 60000;

  var server = window.shoalwardTableServer; // the table's origin, '' for the page's own
  if (typeof server !== 'string') return;

  // The panel: closed, one line; open, a list that scrolls within a third of
  // the window so that the picture keeps its room.
  var style = document.createElement('style');
  style.textContent = '#world-table[hidden] { display: none; }' +
    '#world-table { max-width: 640px; text-align: center; }' +
    '#world-table summary { cursor: pointer; color: #ffd0d0; }' +
    '#world-table .rows { max-height: 30vh; overflow-y: auto; margin: 4px 0; }' +
    '#world-table table { border-collapse: collapse; margin: 0 auto; }' +
    '#world-table td, #world-table th { padding: 1px 10px; }' +
    '#world-table button { padding: 1px 8px; }' +
    '#world-table .claim { font-size: 12px; opacity: 0.8; margin: 4px 0; }';
  document.head.appendChild(style);
  var panel = document.createElement('details');
  panel.id = 'world-table';
  panel.innerHTML = '<summary>World table</summary>' +
    '<div class="bar">' +
    '<button id="world-table-send-best" type="button" title="Send the replay of your best kept round to the world table">Send best</button>' +
    '<button id="world-table-send-last" type="button" title="Send the replay of your last round to the world table">Send last</button>' +
    '<button id="world-table-refresh" type="button" title="Read the world table again">Refresh</button>' +
    '<span id="world-table-own"></span>' +
    '</div>' +
    '<div class="rows"><table>' +
    '<thead><tr><th>place</th><th>name</th><th>score</th><th>frames</th><th></th></tr></thead>' +
    '<tbody id="world-table-list"></tbody>' +
    '</table></div>' +
    '<p class="claim">Every listed round was played again by the table\'s server on this game version and world, and made ' +
    'this score: no number is taken on trust. A replay cannot tell a person from a program that made its inputs; ' +
    'rounds played below full speed are listed in tables of their own.</p>';
  var page = document.getElementById('page');
  page.insertBefore(panel, document.getElementById('again'));

  function say(text) {
    if (typeof Module.shoalwardStatus === 'function') Module.shoalwardStatus(text);
  }

  function api(path) {
    return server + '/api/' + path;
  }

  function gameReady() {
    return typeof FS !== 'undefined' && Module.calledRun;
  }

  function hex(bytes) {
    return Array.prototype.map.call(bytes, function(b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
  }

  // The player's key: made once, from the browser's own generator.
  function playerKey() {
    var key = null;
    try {
      key = localStorage.getItem(KEY_ITEM);
    } catch (e) {
      key = null;
    }
    if (key && /^[0-9a-f]{64}$/.test(key)) return key;
    var bytes = new Uint8Array(32);
    crypto.getRandomValues(bytes);
    key = hex(bytes);
    try {
      localStorage.setItem(KEY_ITEM, key);
    } catch (e) {
      console.warn('The table key could not be kept: ' + e);
    }
    return key;
  }

  // The names this browser's rounds were checked under, for "your best place".
  function ownNames() {
    try {
      var names = JSON.parse(localStorage.getItem(NAMES_ITEM) || '[]');
      return Array.isArray(names) ? names.filter(function(n) { return typeof n === 'string'; }) : [];
    } catch (e) {
      return [];
    }
  }

  function keepName(name) {
    var names = ownNames();
    if (names.indexOf(name) >= 0) return;
    names.push(name);
    try {
      localStorage.setItem(NAMES_ITEM, JSON.stringify(names.slice(-20)));
    } catch (e) {
      console.warn('The name could not be kept: ' + e);
    }
  }

  function speedLabel(speed) {
    return speed && speed !== 100 ? ' (AT ' + speed + ')' : '';
  }

  // --- the list ---

  var list = document.getElementById('world-table-list');
  var own = document.getElementById('world-table-own');

  function cell(row, text) {
    var td = document.createElement('td');
    td.textContent = text;
    row.appendChild(td);
    return td;
  }

  function showEntries(entries) {
    list.textContent = '';
    if (entries.length === 0) {
      var empty = document.createElement('tr');
      cell(empty, 'No round is listed yet.').colSpan = 5;
      list.appendChild(empty);
    }
    entries.forEach(function(entry) {
      var row = document.createElement('tr');
      cell(row, String(entry.place));
      cell(row, String(entry.name));
      cell(row, String(entry.score));
      cell(row, String(entry.frames));
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = 'Watch';
      button.title = 'Watch this round in the game';
      button.addEventListener('click', function() { watchRound(entry.round, entry.name); });
      cell(row, '').appendChild(button);
      list.appendChild(row);
    });
    var names = ownNames();
    var mine = entries.filter(function(e) { return names.indexOf(e.name) >= 0; });
    own.textContent = mine.length > 0 ? 'Your best place: ' + mine[0].place + ' (' + mine[0].name + ').'
                                      : names.length > 0 ? 'None of your rounds is in the best ' + LISTED + ' yet.' : '';
  }

  // The table's host keeps its answer for a second or so; right after a
  // verdict the page asks past that copy, so that the new place shows.
  function refresh(fresh) {
    var past = fresh === true ? '&at=' + Date.now() : '';
    return fetch(api('tables/shipped?speed=100&limit=' + LISTED + past)).then(function(response) {
      if (!response.ok) throw new Error('the table answered ' + response.status);
      return response.json();
    }).then(function(table) {
      showEntries(Array.isArray(table.entries) ? table.entries : []);
    }).catch(function(e) {
      own.textContent = 'The world table cannot be reached just now.';
      console.warn('The world table was not read: ' + e);
    });
  }

  // --- watching ---

  function watchRound(round, name) {
    if (!gameReady()) {
      say('The game has not started yet: press Watch again in a moment.');
      return;
    }
    fetch(api('rounds/' + encodeURIComponent(round) + '/replay')).then(function(response) {
      if (!response.ok) throw new Error('the table answered ' + response.status);
      return response.arrayBuffer();
    }).then(function(buffer) {
      FS.writeFile(WATCHED, new Uint8Array(buffer));
      Module.shoalwardWatchRequest = true;
      say(name + "'s round plays at the title picture or the high-score table.");
    }).catch(function(e) {
      say('That round could not be fetched from the world table.');
      console.warn('The round was not fetched: ' + e);
    });
  }

  // --- sending ---

  // The replay header's name and result (src/replay/format.h).
  var NAME_AT = 46, NAME_BYTES = 10, RESULT_AT = 56;

  function headerOf(bytes) {
    if (bytes.length < RESULT_AT + 8) return null;
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var name = '';
    for (var i = NAME_AT; i < NAME_AT + NAME_BYTES && bytes[i] !== 0; i++) name += String.fromCharCode(bytes[i]);
    return {name: name, score: view.getInt16(RESULT_AT, true), kills: view.getInt16(RESULT_AT + 2, true),
            frames: view.getInt16(RESULT_AT + 6, true)};
  }

  // The file to send: the best table entry's, or the last round's. The last
  // round's file is kept before the player names the round, so when that
  // round entered the table its entry's file (the same round, with the name
  // the table lists it under) goes instead.
  function keptFile(which) {
    var names;
    try {
      names = FS.readdir(FOLDER);
    } catch (e) {
      return null;
    }
    var entries = names.filter(function(n) { return ENTRY.test(n); }).sort(function(a, b) {
      return Number(ENTRY.exec(b)[1]) - Number(ENTRY.exec(a)[1]);
    });
    if (which !== 'last') return entries.length > 0 ? entries[0] : null;
    if (names.indexOf('last.swr') < 0) return null;
    var last = headerOf(FS.readFile(FOLDER + '/last.swr'));
    if (last && last.name === '') {
      var prefix = last.score + '-' + last.kills + '-' + last.frames + '-';
      var named = entries.filter(function(n) { return n.indexOf(prefix) === 0; });
      if (named.length > 0) return named[0];
    }
    return 'last.swr';
  }

  function reasonOf(response) {
    return response.json().then(function(body) {
      return body && typeof body.reason === 'string' ? body.reason : 'the table answered ' + response.status;
    }, function() {
      return response.status === 413 ? 'the replay is too long for the world table'
                                     : 'the table answered ' + response.status;
    });
  }

  function verdictLine(round) {
    if (round.status === 'refused') return 'The world table refused the round: ' + round.reason + '.';
    var line = 'The world table checked ' + round.name + "'s round: " + round.score + ' points';
    return line + (round.place ? ', place ' + round.place + speedLabel(round.speed) + '.' : '.');
  }

  function waitForVerdict(id, started) {
    return fetch(api('rounds/' + encodeURIComponent(id))).then(function(response) {
      if (!response.ok) throw new Error('the table answered ' + response.status);
      return response.json();
    }).then(function(round) {
      if (round.status === 'queued') {
        if (Date.now() - started > PATIENCE_MS) {
          say('The world table has not checked the round yet: look at the table in a while.');
          return null;
        }
        return new Promise(function(resolve) { setTimeout(resolve, POLL_MS); }).then(function() {
          return waitForVerdict(id, started);
        });
      }
      return round;
    });
  }

  function send(which) {
    if (!gameReady()) {
      say('The game has not started yet: no replay to send.');
      return;
    }
    var name = keptFile(which);
    if (!name) {
      say(which === 'last' ? 'No round has ended yet: no replay to send.'
                           : 'No round in the table has a replay yet.');
      return;
    }
    var bytes = FS.readFile(FOLDER + '/' + name);
    var header = headerOf(bytes);
    if (header && header.name === '') {
      say('The last round has no name: only a round named in the high-score table can go to the world table.');
      return;
    }
    if (bytes.length > MOST_BYTES) {
      say('This replay is too long for the world table (' + bytes.length + ' bytes).');
      return;
    }
    say('Sending the round to the world table...');
    fetch(api('rounds'), {
      method: 'POST',
      headers: {'Content-Type': 'application/octet-stream', 'Authorization': 'Bearer ' + playerKey()},
      body: bytes
    }).then(function(response) {
      if (response.status === 202 || response.status === 200) return response.json();
      return reasonOf(response).then(function(reason) {
        throw {refused: reason};
      });
    }).then(function(queued) {
      if (queued.status && queued.status !== 'queued') return queued;
      say('The world table is checking the round...');
      return waitForVerdict(queued.id, Date.now());
    }).then(function(round) {
      if (!round) return;
      if (round.status === 'checked') keepName(round.name);
      say(verdictLine(round));
      return refresh(true);
    }).catch(function(e) {
      if (e && e.refused) {
        say('The world table refused the round: ' + e.refused + '.');
      } else {
        say('The world table cannot be reached just now: the round was not sent.');
        console.warn('The round was not sent: ' + e);
      }
    });
  }

  document.getElementById('world-table-send-best').addEventListener('click', function() { send('best'); });
  document.getElementById('world-table-send-last').addEventListener('click', function() { send('last'); });
  document.getElementById('world-table-refresh').addEventListener('click', function() { refresh(false); });
  // Opened or closed, the panel takes another height: the picture is fitted again.
  panel.addEventListener('toggle', function() {
    if (typeof Module.shoalwardFit === 'function') Module.shoalwardFit();
    if (panel.open) refresh(false);
  });

  if (typeof Module.shoalwardFit === 'function') Module.shoalwardFit();
  refresh(false);
})();
