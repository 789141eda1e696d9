// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT
//
// The page's own start-up code, run before the game's script (linked with
// --pre-js): the high-score storage, started at once so that it is ready by the
// time the game reads its table, the one-line status beside the canvas, and the
// check that the data package arrived whole.

// The page's one line beside the canvas (Module.shoalwardStatus, set by the
// page) says what the player should know; the console says why.
function shoalwardSay(text) {
  if (typeof Module.shoalwardStatus === 'function') Module.shoalwardStatus(text);
}

// The table lives in IndexedDB where earlier pages kept it: database '/saved',
// store FILE_DATA, key '/saved/topten', a value {timestamp: Date, mode: a
// regular file's mode, contents: Uint8Array}. Every request ends, one way or
// another, within `patience` milliseconds: the game waits for `busy` to fall
// and then goes on whatever happened, as the desktop does when `topten` cannot
// be written.
// Made by a function so that a test can open a second one, as a second tab.
Module.shoalwardMakeStorage = function() {
  var databaseName = '/saved', storeName = 'FILE_DATA', key = '/saved/topten';
  var patience = 5000;
  var storage = {busy: false, failed: false, stored: null, merged: false, db: null, generation: 0};
  var cannotKeep = 'High scores cannot be kept in this browser.';

  function giveUp(why) {
    storage.failed = true;
    storage.busy = false;
    storage.generation++;
    console.warn('The high scores cannot be kept in this browser: ' + why);
    shoalwardSay(cannotKeep);
  }

  // Runs `work` as one step that must finish within the patience; `work` gets
  // done() and fail(why), of which only the first call counts.
  function step(work) {
    var generation = ++storage.generation;
    storage.busy = true;
    var current = function() { return storage.busy && storage.generation === generation; };
    var timer = setTimeout(function() {
      if (current()) giveUp('the browser\'s storage gave no answer in ' + patience / 1000 + ' s');
    }, patience);
    var done = function() {
      if (!current()) return;
      clearTimeout(timer);
      storage.busy = false;
    };
    var fail = function(why) {
      if (!current()) return;
      clearTimeout(timer);
      giveUp(why);
    };
    try {
      work(done, fail);
    } catch (e) {
      fail(String(e));
    }
  }

  function reason(request, what) {
    var error = request && request.error;
    return what + (error ? ': ' + error.name + (error.message ? ' (' + error.message + ')' : '') : '');
  }

  // A stored value the table can come from; anything else is damaged.
  function damage(value) {
    if (value === null || typeof value !== 'object') return 'not a file record (' + typeof value + ')';
    if (!(value.contents instanceof Uint8Array)) return 'its contents are not bytes';
    if (typeof value.mode !== 'number' || (value.mode & 0xf000) !== 0x8000) return 'its mode ' + value.mode + ' is not a file\'s';
    if (!(value.timestamp instanceof Date) || isNaN(value.timestamp.getTime())) return 'its timestamp is not a date';
    return null;
  }

  // Opens the database and reads the stored table.
  function load() {
    step(function(done, fail) {
      var request = indexedDB.open(databaseName, 21);
      request.onupgradeneeded = function() {
        var db = request.result;
        if (!db.objectStoreNames.contains(storeName)) {
          db.createObjectStore(storeName).createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      request.onblocked = function() { fail('another page holds the storage open'); };
      request.onerror = function(event) {
        event.preventDefault(); // reported here, not as an uncaught error
        fail(reason(request, 'the storage did not open'));
      };
      request.onsuccess = function() {
        storage.db = request.result;
        var store = storage.db.transaction([storeName], 'readonly').objectStore(storeName);
        readReplays(store);
        storage.settings.read(store);
        storage.speeds.read(store);
        var read = store.get(key);
        read.onerror = function(event) {
          event.preventDefault();
          fail(reason(read, 'the stored table could not be read'));
        };
        read.onsuccess = function() {
          var value = read.result;
          if (value !== undefined) {
            var why = damage(value);
            if (why) {
              console.warn('The stored high-score table is damaged (' + why + '); the next saved score replaces it.');
              shoalwardSay('The high scores kept in this browser were damaged: the next saved score starts them again.');
            } else {
              storage.stored = value.contents;
            }
          }
          done();
        };
      };
    });
  }

  // The kept replays (src/scores/keptreplays.cpp) beside the table, one value
  // a file as the table's, under '/saved/replays/<file name>'. Only names the
  // game gives its replays are taken, and only files a replay can be, so that
  // nothing stored can put a file anywhere else in the working folder.
  var replayPrefix = '/saved/replays/', replayFolder = 'replays';
  var replayName = /^(last|-?[0-9]{1,5}-(-?[0-9]{1,5})-(-?[0-9]{1,5})-[A-Z0-9_]{0,9})\.swr$/;
  var mostReplayBytes = 1 << 20;
  storage.replays = {};    // the stored ones read at load: file name -> bytes
  storage.replayNames = {}; // the names this page knows stored, to remove when gone

  function replayRange() {
    return IDBKeyRange.bound(replayPrefix, replayPrefix + '\uffff');
  }

  // Reads every stored replay in the load's transaction; a damaged one is
  // left out (the table entry then has no replay), never an error.
  function readReplays(store) {
    var cursor = store.openCursor(replayRange());
    cursor.onerror = function(event) {
      event.preventDefault();
      console.warn(reason(cursor, 'The kept replays could not be read'));
    };
    cursor.onsuccess = function() {
      var at = cursor.result;
      if (!at) return;
      var name = String(at.key).slice(replayPrefix.length);
      storage.replayNames[name] = true;
      if (replayName.test(name) && !damage(at.value) && at.value.contents.length <= mostReplayBytes) {
        storage.replays[name] = at.value.contents;
      } else {
        console.warn('The kept replay ' + name + ' is damaged: it is left out.');
      }
      at.continue();
    };
  }

  // The stored replays into the working folder, where the game finds them
  // beside the table it has just brought there.
  storage.bringReplays = function() {
    try {
      var names = Object.keys(storage.replays);
      if (names.length === 0) return;
      try {
        FS.mkdir(replayFolder);
      } catch (e) { /* already there */ }
      names.forEach(function(name) { FS.writeFile(replayFolder + '/' + name, storage.replays[name]); });
    } catch (e) {
      console.warn('The kept replays could not be brought in: ' + e);
    }
  };

  // The working folder's replays stored, after the game kept one there: every
  // file it holds is put, and the stored replays this page knew that the folder
  // no longer holds (entries pushed out of the table) are removed. Replays
  // another tab stored meanwhile are left alone. Nothing waits for it.
  storage.keepReplays = function() {
    if (storage.failed || !storage.db) return;
    var files = {};
    try {
      FS.readdir(replayFolder).forEach(function(name) {
        var path = replayFolder + '/' + name;
        if (replayName.test(name) && FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
      });
    } catch (e) {
      console.warn('The kept replays could not be read from the working folder: ' + e);
      return;
    }
    try {
      var transaction = storage.db.transaction([storeName], 'readwrite');
      var store = transaction.objectStore(storeName);
      Object.keys(files).forEach(function(name) {
        store.put({timestamp: new Date(), mode: 33184, contents: files[name]}, replayPrefix + name);
      });
      Object.keys(storage.replayNames).forEach(function(name) {
        if (!(name in files)) store.delete(replayPrefix + name);
      });
      transaction.oncomplete = function() { storage.replayNames = files; };
      transaction.onerror = function(event) { event.preventDefault(); };
      transaction.onabort = function() { console.warn(reason(transaction, 'The kept replays could not be stored')); };
    } catch (e) {
      console.warn('The kept replays could not be stored: ' + e);
    }
  };

  // A file of the game's beside the table (the settings, the table's speed
  // marks), kept whole as a file's value under `key`. The game reads it as
  // any file of its own: a damaged one costs its bad entries only.
  var mostKeptFileBytes = 1 << 16;
  function keptFile(key, file, what, onRead) {
    var kept = {bytes: null};
    kept.read = function(store) {
      var read = store.get(key);
      read.onerror = function(event) {
        event.preventDefault();
        console.warn(reason(read, 'The ' + what + ' could not be read'));
      };
      read.onsuccess = function() {
        var value = read.result;
        if (value === undefined) return;
        if (damage(value) || value.contents.length > mostKeptFileBytes) {
          console.warn('The stored ' + what + ' are damaged: the game starts without them.');
        } else {
          kept.bytes = value.contents;
          if (onRead) onRead(value.contents);
        }
      };
    };
    // True when the stored file went into the working folder.
    kept.bring = function() {
      if (!kept.bytes) return false;
      try {
        FS.writeFile(file, kept.bytes);
        return true;
      } catch (e) {
        console.warn('The ' + what + ' could not be brought in: ' + e);
        return false;
      }
    };
    // The working folder's file stored, after the game wrote it there.
    kept.keep = function() {
      if (storage.failed || !storage.db) return;
      try {
        var bytes = FS.readFile(file);
        var transaction = storage.db.transaction([storeName], 'readwrite');
        transaction.objectStore(storeName).put({timestamp: new Date(), mode: 33184, contents: bytes}, key);
        kept.bytes = bytes;
        transaction.onerror = function(event) { event.preventDefault(); };
        transaction.onabort = function() { console.warn(reason(transaction, 'The ' + what + ' could not be stored')); };
      } catch (e) {
        console.warn('The ' + what + ' could not be stored: ' + e);
      }
    };
    return kept;
  }

  // The settings the page reads from the file itself: the rows of the game's
  // table (settingRows, src/input/settings.h) that only the web page shows,
  // each its tag, the values it takes and its default.
  // scripts/check-settings-rows holds them to the game's rows.
  var pageSettings = {
    hand: {tag: 't', values: [0, 1], fallback: 0},
    size: {tag: 'z', values: [0, 1, 2], fallback: 1}
  };
  // The first entry of `setting` in the file's text with a value it takes, or null.
  function settingIn(text, setting) {
    var entry = new RegExp('(^|\\n)' + setting.tag + ':(' + setting.values.join('|') + ')[ \\t\\r\\n]');
    var found = entry.exec(text + '\n');
    return found ? Number(found[2]) : null;
  }

  // The touch controls' hand and size as soon as the stored settings are
  // read, before the game has started: a left-handed player never sees the
  // stick jump across at the first picture. The game tells the page again
  // once it has read the file itself.
  function showTouchLayout(bytes) {
    var text = new TextDecoder().decode(bytes);
    var hand = settingIn(text, pageSettings.hand), size = settingIn(text, pageSettings.size);
    if (typeof Module.shoalwardTouchLayout === 'function' && (hand !== null || size !== null)) {
      Module.shoalwardTouchLayout(hand !== null ? hand : pageSettings.hand.fallback,
                                  size !== null ? size : pageSettings.size.fallback);
    }
  }

  // The settings file (src/input/settings.cpp) under '/saved/settings', and
  // the table's speed marks (src/scores/speedmarks.cpp) under '/saved/speeds'.
  storage.settings = keptFile('/saved/settings', 'settings', 'settings', showTouchLayout);
  storage.speeds = keptFile('/saved/speeds', 'speeds', 'speed marks');

  // The round's entry (16 bytes: a zero-ended name, then score, killed and
  // frames, little-endian) put into a whole stored table as the game puts it
  // into the file: into the last place when it beats it, then sorted by score,
  // highest first, an equal score staying below the older one; an entry that
  // no longer has a place pushes nobody out.
  var tableBytes = 160, entryBytes = 16, places = 10;
  function scoreOf(row) { return (row[10] | row[11] << 8) << 16 >> 16; }
  function mergeEntry(stored, entry) {
    var merged = new Uint8Array(stored);
    var rows = [];
    for (var i = 0; i < places; i++) rows.push(merged.slice(i * entryBytes, (i + 1) * entryBytes));
    if (scoreOf(entry) <= scoreOf(rows[places - 1])) return merged;
    var last = rows[places - 1];
    var end = entry.indexOf(0);
    last.set(entry.subarray(0, end < 0 || end > 9 ? 9 : end), 0);
    last[end < 0 || end > 9 ? 9 : end] = 0;
    last.set(entry.subarray(10, entryBytes), 10);
    var order = rows.map(function(row, index) { return {row: row, index: index}; });
    order.sort(function(a, b) { return scoreOf(b.row) - scoreOf(a.row) || a.index - b.index; });
    order.forEach(function(item, index) { merged.set(item.row, index * entryBytes); });
    return merged;
  }

  // Stores the round's `entry` in one readwrite transaction: the stored table
  // is read and the entry merged into it there, so two tabs saving at the same
  // moment both keep their entries (IndexedDB runs their transactions one
  // after the other). Without a whole stored table, `bytes` (the working
  // folder's table, which holds the entry already) is stored. What was stored
  // is kept in `stored` for the game to read back.
  storage.save = function(bytes, mode, entry) {
    if (storage.failed || !storage.db) {
      if (!storage.failed) giveUp('the storage was never opened');
      return;
    }
    storage.merged = false;
    step(function(done, fail) {
      var transaction = storage.db.transaction([storeName], 'readwrite');
      var store = transaction.objectStore(storeName);
      var merged = bytes;
      var read = store.get(key);
      read.onsuccess = function() {
        var value = read.result;
        if (entry && entry.length === entryBytes && value !== undefined && !damage(value) &&
            value.contents.length >= tableBytes) {
          merged = mergeEntry(value.contents, entry);
        }
        store.put({timestamp: new Date(), mode: mode, contents: merged}, key);
      };
      transaction.oncomplete = function() {
        storage.stored = merged;
        storage.merged = true;
        done();
      };
      transaction.onerror = function(event) { event.preventDefault(); };
      transaction.onabort = function() { fail(reason(transaction, 'the table could not be stored')); };
    });
  };

  // Reads the stored table again just before a save: another tab may have
  // stored a score since this page read it, and the save must keep it.
  storage.reread = function() {
    if (storage.failed || !storage.db) return;
    step(function(done, fail) {
      var read = storage.db.transaction([storeName], 'readonly').objectStore(storeName).get(key);
      read.onerror = function(event) {
        event.preventDefault();
        fail(reason(read, 'the stored table could not be read'));
      };
      read.onsuccess = function() {
        if (read.result !== undefined && !damage(read.result)) storage.stored = read.result.contents;
        done();
      };
    });
  };

  try {
    if (typeof indexedDB === 'undefined') giveUp('this browser has no IndexedDB');
    else load();
  } catch (e) {
    giveUp(String(e)); // storage blocked: even the first look throws
  }
  return storage;
};
Module.shoalwardStorage = Module.shoalwardMakeStorage();

// A data package that arrives short (the page's Module notes the size the
// loader expects) leaves files cut or empty: the game does not start on them.
(function() {
  var previous = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function() {
    var expected = Module.shoalwardDataSize, got = 0;
    ['/bmp', '/wav'].forEach(function(folder) {
      FS.readdir(folder).forEach(function(name) {
        if (name !== '.' && name !== '..') got += FS.stat(folder + '/' + name).size;
      });
    });
    if (typeof expected === 'number' && got !== expected) {
      shoalwardSay('The game\'s data could not be loaded: reload the page to try again.');
      throw new Error('The data package holds ' + got + ' of its ' + expected + ' bytes.');
    }
    if (previous) previous();
  };
  // A fatal start-up error (a file missing from the package) ends the program
  // with its message in the console; the page says where to look.
  var previousExit = Module.onExit;
  Module.onExit = function(status) {
    if (status !== 0) shoalwardSay('The game stopped at start-up: the browser\'s console says why.');
    if (previousExit) previousExit(status);
  };
})();
