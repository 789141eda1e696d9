// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT
//
// The player's scores carried away: "Export" writes a file with the table, the
// table entries' replays and speed marks, and the settings; "Import" merges
// such a file into the table kept in this browser, as a save of each of its
// entries would, and keeps the replays and marks of the entries that the table
// then holds, and the settings when this browser keeps none yet (a player's
// own choices here are never replaced). Import takes whatever Export writes:
// the table always goes in, and a replay it cannot take (damaged, or larger
// than the page keeps) is left out and counted in the page's line. Written
// into the page (web/shell.html) by the build.
//
// The file is JSON:
//   {"kind": "SHOALWARD scores", "format": 1, "game": "SHOALWARD <version>",
//    "exported": "<ISO date>",
//    "table": [{"name", "score", "killed", "frames"[, "speed"]}, ...],
//    "replays": [{"file": "<score>-<kills>-<frames>-<name>.swr", "bytes": "<base64>"}, ...],
//    "settings": [{"file": "settings", "text": "<the settings file>"}]}
// "speed" is there for an entry played below full speed (the game's file
// "speeds"); "settings" is empty when none are kept. Files of earlier pages
// (without them) read as before; what changes the meaning of a field takes a
// new format, which this page refuses.
(function() {
  'use strict';

  var KIND = 'SHOALWARD scores', FORMAT = 1;
  var REPLAY_MAGIC = 'SHOALRPL', MOST_REPLAY_BYTES = 1 << 20; // as web/page.js keeps them
  var MOST_TEXT_BYTES = 1 << 16;
  // Room for what Export writes at the most: ten replays as large as the page
  // keeps, in base64, and a settings file escaped in JSON.
  var MOST_BYTES = 16 << 20;
  var ENTRIES = 10, ENTRY_BYTES = 16, NAME_BYTES = 10;
  // Where web/page.js keeps the table: the game's table file, byte for byte.
  var DATABASE = '/saved', STORE = 'FILE_DATA', KEY = '/saved/topten';
  // Where web/page.js keeps the table entries' replays, one file each, named
  // as the game names them (src/scores/keptreplays.cpp).
  var REPLAYS = '/saved/replays/';
  var ENTRY_REPLAY = /^(-?[0-9]{1,5})-(-?[0-9]{1,5})-(-?[0-9]{1,5})-([A-Z0-9_]{0,9})\.swr$/;
  // Where web/page.js keeps the settings file and the table's speed marks
  // (src/input/settings.cpp, src/scores/speedmarks.cpp), as text files.
  var SETTINGS = '/saved/settings', SPEEDS = '/saved/speeds';
  var FILE_MODE = 33184; // a regular file's, as the game's own saves store it
  var PATIENCE = 5000;

  function say(text) {
    if (typeof Module.shoalwardStatus === 'function') Module.shoalwardStatus(text);
  }

  // --- The table's bytes (src/scores/scores.cpp) -----------------------------

  // The table as the game reads it from `bytes`: a short or missing file gives
  // the default table over what it held, as loadHighScores does.
  function readTable(bytes) {
    var image = new Uint8Array(ENTRIES * ENTRY_BYTES);
    if (bytes) image.set(bytes.subarray(0, image.length));
    var view = new DataView(image.buffer);
    var short = !bytes || bytes.length < image.length;
    var table = [];
    for (var i = 0; i < ENTRIES; i++) {
      var at = i * ENTRY_BYTES, name = '';
      for (var j = 0; j < NAME_BYTES && image[at + j] !== 0; j++) name += String.fromCharCode(image[at + j]);
      table.push({name: short ? '' : name, score: short ? 0 : view.getInt16(at + 10, true),
                  killed: short ? 0 : view.getInt16(at + 12, true), frames: view.getInt16(at + 14, true)});
    }
    if (short) table[0] = {name: 'KORAL', score: 74, killed: 13, frames: 1134};
    return table;
  }

  function tableBytes(table) {
    var image = new Uint8Array(ENTRIES * ENTRY_BYTES);
    var view = new DataView(image.buffer);
    table.forEach(function(entry, i) {
      var at = i * ENTRY_BYTES;
      for (var j = 0; j < entry.name.length; j++) image[at + j] = entry.name.charCodeAt(j);
      view.setInt16(at + 10, entry.score, true);
      view.setInt16(at + 12, entry.killed, true);
      view.setInt16(at + 14, entry.frames, true);
    });
    return image;
  }

  function sameEntry(a, b) {
    return a.name === b.name && a.score === b.score && a.killed === b.killed && a.frames === b.frames;
  }

  // Each entry as the game's save puts a round's entry into a table it has
  // just read: into the last place when it beats it, then sorted (stably, so
  // below older entries of the same score). An entry the table already holds
  // is not added again. Returns how many of them the table holds afterwards
  // that it did not hold before (one pushed out by a better one is dropped).
  function merge(table, entries) {
    var before = table.slice();
    entries.forEach(function(entry) {
      if (table.some(function(e) { return sameEntry(e, entry); })) return;
      if (entry.score <= table[ENTRIES - 1].score) return;
      table[ENTRIES - 1] = {name: entry.name, score: entry.score, killed: entry.killed, frames: entry.frames};
      var order = table.map(function(e, i) { return [e, i]; });
      order.sort(function(a, b) { return b[0].score - a[0].score || a[1] - b[1]; });
      order.forEach(function(pair, i) { table[i] = pair[0]; });
    });
    return table.filter(function(e) {
      return !before.some(function(b) { return sameEntry(b, e); });
    }).length;
  }

  // --- The browser's storage ------------------------------------------------

  // Runs `work(store, done, fail)` in one transaction of `mode`; `finished(error)`
  // is called once, with null when the transaction completed.
  function transaction(mode, work, finished) {
    var over = false;
    var end = function(error) {
      if (over) return;
      over = true;
      clearTimeout(timer);
      finished(error);
    };
    var timer = setTimeout(function() { end('the browser\'s storage gave no answer'); }, PATIENCE);
    try {
      var open = indexedDB.open(DATABASE, 21);
      open.onupgradeneeded = function() {
        if (!open.result.objectStoreNames.contains(STORE)) {
          open.result.createObjectStore(STORE).createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      open.onerror = function(event) {
        event.preventDefault();
        end('the storage did not open: ' + open.error);
      };
      open.onblocked = function() { end('another page holds the storage open'); };
      open.onsuccess = function() {
        var db = open.result;
        var t = db.transaction([STORE], mode);
        t.oncomplete = function() { db.close(); end(null); };
        t.onerror = function(event) { event.preventDefault(); };
        t.onabort = function() { db.close(); end(String(t.error)); };
        work(t.objectStore(STORE), t);
      };
    } catch (e) {
      end(String(e));
    }
  }

  // The stored record's bytes when it is a file's (web/page.js says which are).
  function recordBytes(record) {
    if (!record || !(record.contents instanceof Uint8Array) || typeof record.mode !== 'number' ||
        (record.mode & 0xf000) !== 0x8000 || !(record.timestamp instanceof Date)) {
      return null;
    }
    return record.contents;
  }

  // --- Replays ---------------------------------------------------------------------

  // The file name the game gives an entry's replay: its name's characters
  // other than A-Z and 0-9 as '_'.
  function entryKeyOf(entry) {
    return entry.score + '-' + entry.killed + '-' + entry.frames + '-' + entry.name.replace(/[^A-Z0-9]/g, '_');
  }

  function replayFileOf(entry) {
    return entryKeyOf(entry) + '.swr';
  }

  // --- Speed marks and settings: text files ----------------------------------

  function textOf(bytes) {
    try {
      return bytes ? new TextDecoder('utf-8', {fatal: true}).decode(bytes) : '';
    } catch (e) {
      return '';
    }
  }

  // The marks of a speeds file's text: entry key -> speed, as the game reads
  // them ("m:70,<key>" lines); anything else is left out.
  var MARK = /^m:([1-9][0-9]),(-?[0-9]{1,5}-(-?[0-9]{1,5})-(-?[0-9]{1,5})-[A-Z0-9_]{0,9})\s*$/;
  function readMarks(text) {
    var marks = {};
    text.split('\n').forEach(function(line) {
      var m = MARK.exec(line);
      if (m) marks[m[2]] = Number(m[1]);
    });
    return marks;
  }

  function marksText(marks) {
    return 'SHOALWARD table entries played below full speed, written by the page\n' +
           'Each line gives the slowest speed in percent, then score-kills-frames-name\n\n' +
           Object.keys(marks).map(function(key) { return 'm:' + marks[key] + ',' + key + '\n'; }).join('');
  }

  function base64Of(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  // The bytes of a replay in an imported file, or null when it is none.
  function replayBytes(replay) {
    if (!replay || typeof replay !== 'object' || typeof replay.file !== 'string' || !ENTRY_REPLAY.test(replay.file) ||
        typeof replay.bytes !== 'string' || replay.bytes.length > Math.ceil(MOST_REPLAY_BYTES / 3) * 4) {
      return null;
    }
    var text;
    try {
      text = atob(replay.bytes);
    } catch (e) {
      return null;
    }
    if (text.slice(0, REPLAY_MAGIC.length) !== REPLAY_MAGIC) return null;
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  // --- Export ---------------------------------------------------------------------

  function gameVersion() {
    var footer = document.getElementById('version');
    return footer ? footer.textContent.trim() : 'SHOALWARD';
  }

  function exportScores() {
    var table = null, kept = {}, marks = {}, settings = '';
    transaction('readonly', function(store) {
      var read = store.get(KEY);
      read.onsuccess = function() { table = readTable(recordBytes(read.result)); };
      var speeds = store.get(SPEEDS);
      speeds.onsuccess = function() { marks = readMarks(textOf(recordBytes(speeds.result))); };
      var chosen = store.get(SETTINGS);
      chosen.onsuccess = function() { settings = textOf(recordBytes(chosen.result)); };
      var cursor = store.openCursor(IDBKeyRange.bound(REPLAYS, REPLAYS + '\uffff'));
      cursor.onsuccess = function() {
        var at = cursor.result;
        if (!at) return;
        var bytes = recordBytes(at.value);
        if (bytes) kept[String(at.key).slice(REPLAYS.length)] = bytes;
        at.continue();
      };
    }, function(error) {
      if (error) {
        console.warn('The scores could not be exported: ' + error);
        say('The scores could not be exported: this browser does not keep them.');
        return;
      }
      // The replays of the table's entries, in the table's order.
      var replays = [];
      table.forEach(function(entry) {
        var file = replayFileOf(entry);
        // One larger than the page keeps (none is) would not go back in.
        if (entry.score !== 0 && kept[file] && kept[file].length <= MOST_REPLAY_BYTES) {
          replays.push({file: file, bytes: base64Of(kept[file])});
        }
      });
      var rows = table.map(function(entry) {
        var row = {name: entry.name, score: entry.score, killed: entry.killed, frames: entry.frames};
        if (entry.score !== 0 && marks[entryKeyOf(entry)]) row.speed = marks[entryKeyOf(entry)];
        return row;
      });
      var text = JSON.stringify({kind: KIND, format: FORMAT, game: gameVersion(),
                                 exported: new Date().toISOString(), table: rows, replays: replays,
                                 settings: settings ? [{file: 'settings', text: settings}] : []}, null, 1) + '\n';
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], {type: 'application/json'}));
      link.download = 'shoalward-scores.json';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
      say('The scores were exported to shoalward-scores.json.');
    });
  }

  // --- Import ---------------------------------------------------------------------

  var DAMAGED = 'This file is damaged: nothing was imported.';

  function whole(value, low, high) {
    return typeof value === 'number' && Math.floor(value) === value && value >= low && value <= high;
  }

  // The file's table, or the one line that says why it is refused.
  function readFile(text) {
    var file;
    try {
      file = JSON.parse(text);
    } catch (e) {
      return {refused: DAMAGED, why: 'not JSON (' + e.message + ')'};
    }
    if (!file || typeof file !== 'object' || file.kind !== KIND) {
      return {refused: 'This file does not hold SHOALWARD scores: nothing was imported.', why: 'its kind is not ' + KIND};
    }
    if (!whole(file.format, 1, Infinity)) return {refused: DAMAGED, why: 'its format is not a number'};
    if (file.format > FORMAT) {
      return {refused: 'This file comes from a newer SHOALWARD: nothing was imported.', why: 'format ' + file.format};
    }
    var table = file.table;
    if (!Array.isArray(table) || table.length > ENTRIES) return {refused: DAMAGED, why: 'its table is not a list of at most ten'};
    for (var i = 0; i < table.length; i++) {
      var e = table[i];
      if (!e || typeof e !== 'object' || typeof e.name !== 'string' || !/^[\x20-\x7e]{0,9}$/.test(e.name) ||
          !whole(e.score, -32768, 32767) || !whole(e.killed, -32768, 32767) || !whole(e.frames, -32768, 32767) ||
          ('speed' in e && !whole(e.speed, 10, 99))) {
        return {refused: DAMAGED, why: 'entry ' + (i + 1) + ' of its table is not a score'};
      }
    }
    if (('replays' in file && !Array.isArray(file.replays)) || ('settings' in file && !Array.isArray(file.settings))) {
      return {refused: DAMAGED, why: 'its replays or settings are not lists'};
    }
    // A replay the page cannot take costs only itself: the table matters more.
    var replays = {}, skipped = 0;
    var listed = file.replays || [];
    if (listed.length > ENTRIES) return {refused: DAMAGED, why: 'it holds more replays than a table has entries'};
    for (var r = 0; r < listed.length; r++) {
      var bytes = replayBytes(listed[r]);
      if (bytes && bytes.length <= MOST_REPLAY_BYTES) {
        replays[listed[r].file] = bytes;
      } else {
        console.warn('Replay ' + (r + 1) + ' of the file is left out: it is not a SHOALWARD replay the page keeps.');
        skipped++;
      }
    }
    var settings = null;
    var given = file.settings || [];
    if (given.length > 1 || (given.length === 1 && (!given[0] || given[0].file !== 'settings' ||
        typeof given[0].text !== 'string' || given[0].text.length > MOST_TEXT_BYTES))) {
      return {refused: DAMAGED, why: 'its settings are not one settings file'};
    }
    if (given.length === 1) settings = new TextEncoder().encode(given[0].text);
    return {table: table, replays: replays, skipped: skipped, settings: settings};
  }

  // What the line adds for the replays left out.
  function skippedText(skipped) {
    if (!skipped) return '';
    return ' ' + skipped + (skipped === 1 ? ' replay was' : ' replays were') +
           ' left out: damaged or too large.';
  }

  function refuse(line, why) {
    console.warn('The scores were not imported: ' + why + '.');
    say(line);
  }

  function importFile(file) {
    if (file.size > MOST_BYTES) {
      refuse('This file is too large to hold SHOALWARD scores: nothing was imported.', file.size + ' bytes');
      return;
    }
    file.arrayBuffer().then(function(buffer) {
      var text;
      try {
        text = new TextDecoder('utf-8', {fatal: true}).decode(buffer);
      } catch (e) {
        refuse(DAMAGED, 'not text');
        return;
      }
      var read = readFile(text);
      if (read.refused) {
        refuse(read.refused, read.why);
        return;
      }
      // The stored table read, merged and written back in one transaction: a
      // save from another tab cannot come in between, and when anything fails
      // the stored table stays as it was.
      var added = 0, replaysAdded = 0, settingsTaken = false;
      transaction('readwrite', function(store) {
        var get = store.get(KEY);
        get.onsuccess = function() {
          var table = readTable(recordBytes(get.result));
          added = merge(table, read.table);
          if (added > 0) {
            var mode = get.result && recordBytes(get.result) ? get.result.mode : FILE_MODE;
            store.put({timestamp: new Date(), mode: mode, contents: tableBytes(table)}, KEY);
          }
          // The file's speed marks of entries the table now holds join the
          // stored ones; marks of entries no longer in the table go.
          var speeds = store.get(SPEEDS);
          speeds.onsuccess = function() {
            var marks = readMarks(textOf(recordBytes(speeds.result)));
            read.table.forEach(function(entry) {
              if (entry.speed && !marks[entryKeyOf(entry)]) marks[entryKeyOf(entry)] = entry.speed;
            });
            var kept = {};
            table.forEach(function(entry) {
              var key = entryKeyOf(entry);
              if (entry.score !== 0 && marks[key]) kept[key] = marks[key];
            });
            if (Object.keys(kept).length > 0 || speeds.result !== undefined) {
              store.put({timestamp: new Date(), mode: FILE_MODE, contents: new TextEncoder().encode(marksText(kept))},
                        SPEEDS);
            }
          };
          // The settings, when this browser keeps none of its own.
          if (read.settings) {
            store.getKey(SETTINGS).onsuccess = function(event) {
              if (event.target.result !== undefined) return;
              store.put({timestamp: new Date(), mode: FILE_MODE, contents: read.settings}, SETTINGS);
              settingsTaken = true;
            };
          }
          // The file's replays of entries the table now holds; one the table
          // already has a replay for keeps the stored one.
          table.forEach(function(entry) {
            var file = replayFileOf(entry);
            if (entry.score === 0 || !read.replays[file]) return;
            var key = REPLAYS + file;
            store.getKey(key).onsuccess = function(event) {
              if (event.target.result !== undefined) return;
              store.put({timestamp: new Date(), mode: FILE_MODE, contents: read.replays[file]}, key);
              replaysAdded++;
            };
          });
        };
      }, function(error) {
        if (error) {
          console.warn('The scores could not be imported: ' + error);
          say('The scores could not be imported: this browser does not keep them.');
        } else if (added === 0 && replaysAdded === 0 && !settingsTaken) {
          say('Nothing to import: the table already holds these scores, or better ones.' + skippedText(read.skipped));
        } else {
          var parts = [];
          if (added > 0) parts.push(added + (added === 1 ? ' score' : ' scores'));
          if (replaysAdded > 0) parts.push(replaysAdded + (replaysAdded === 1 ? ' replay' : ' replays'));
          if (settingsTaken) parts.push('the settings');
          var what = parts.length > 1 ? parts.slice(0, -1).join(', ') + ' and ' + parts[parts.length - 1] : parts[0];
          say('Imported ' + what + ': the game shows them when the page is loaded again.' + skippedText(read.skipped));
        }
      });
    }, function(e) {
      refuse('This file could not be read: nothing was imported.', String(e));
    });
  }

  var picker = document.getElementById('import-file');
  document.getElementById('export').addEventListener('click', exportScores);
  document.getElementById('import').addEventListener('click', function() {
    picker.value = '';
    picker.click();
  });
  picker.addEventListener('change', function() {
    if (picker.files && picker.files[0]) importFile(picker.files[0]);
    picker.value = '';
  });
})();
