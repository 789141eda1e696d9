// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT
//
// What the page fetches and makes once the first picture is on the screen
// (src/platform/web/later.cpp asks for it): the pictures of the later screens,
// from the package web/package-data made of them, and the sound list's effects,
// made by the generator that writes the desktop's WAV files, compiled for the page
// (shoalward-effects.wasm) and run in a worker, so that the game's thread
// never waits for it. Before the first picture the page downloads only what
// the brand picture needs; the effects were three quarters of the bytes a
// first visit sent, and nobody hears them before the first key. Linked as a
// library of the program, beside the browser's SDL, whose mixer it fills.
mergeInto(LibraryManager.library, {
  $shoalwardLater: {
    started: false,
    data: null,    // the later package's promise, once asked for
    coming: null,  // its files' paths, while it is on its way
    effects: {},   // an effect's name -> the mixer's resources waiting for it
  },

  // The mixer's resource for an effect the page makes (`name` is its file's,
  // "jingle.wav"): it holds back every play until its samples are in, as the
  // browser's mixer does while it decodes a file, then starts it.
  shoalwardWaitingEffect__deps: ['$SDL', '$shoalwardLater'],
  shoalwardWaitingEffect: function(name) {
    name = UTF8ToString(name).replace(/\.wav$/, '');
    var resource = {source: 'wav/' + name + '.wav', audio: undefined, webAudio: {onDecodeComplete: []}};
    (shoalwardLater.effects[name] = shoalwardLater.effects[name] || []).push(resource);
    SDL.audios.push(resource);
    return SDL.audios.length - 1;
  },

  // Fetches the later package once and writes its files where the game
  // reads them. A package that does not arrive whole says so on the page's
  // line; the game then stops at the first picture it lacks, with its message.
  $shoalwardFetchLaterData__deps: ['$shoalwardLater', '$FS'],
  $shoalwardFetchLaterData: function() {
    if (shoalwardLater.data) return shoalwardLater.data;
    var later = Module.shoalwardLaterData;
    if (!later) return (shoalwardLater.data = Promise.resolve());
    shoalwardLater.coming = {};
    later.files.forEach(function(file) { shoalwardLater.coming[file[0]] = true; });
    shoalwardLater.data = fetch(later.package).then(function(response) {
      if (!response.ok) throw new Error(later.package + ': ' + response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function(buffer) {
      if (buffer.byteLength !== later.size) {
        throw new Error(later.package + ' holds ' + buffer.byteLength + ' of its ' + later.size + ' bytes');
      }
      var bytes = new Uint8Array(buffer);
      later.files.forEach(function(file) { FS.writeFile(file[0], bytes.subarray(file[1], file[2])); });
    }).catch(function(e) {
      if (typeof Module.shoalwardStatus === 'function') {
        Module.shoalwardStatus('The game\'s data could not be loaded: reload the page to try again.');
      }
      console.warn('The later pictures did not arrive: ' + e);
    }).then(function() {
      shoalwardLater.coming = null;
    });
    return shoalwardLater.data;
  },

  // Makes the effects in a worker and gives each to the resources waiting for
  // it: first those the game already plays (the jingle, on the brand picture),
  // then the others in the sound list's order. Their samples go to the mixer
  // exactly as the WAV files hold them, at their own rate (the browser
  // resamples as it plays, as for any buffer).
  $shoalwardMakeEffects__deps: ['$shoalwardLater', '$SDL'],
  $shoalwardMakeEffects: function() {
    var waiting = shoalwardLater.effects;
    var names = Object.keys(waiting);
    if (names.length === 0 || !SDL.audioContext) return Promise.resolve();
    var played = function(name) {
      return waiting[name].some(function(resource) {
        return resource.webAudio.onDecodeComplete && resource.webAudio.onDecodeComplete.length > 0;
      }) ? 1 : 0;
    };
    names.sort(function(a, b) { return played(b) - played(a); });

    // The worker's own code: it takes the compiled generator and the names,
    // and sends back each effect's samples as soon as they are made.
    var worker = function() {
      onmessage = function(event) {
        var exports = new WebAssembly.Instance(event.data.module, {
          wasi_snapshot_preview1: {proc_exit: function(code) { throw new Error('the generator stopped: ' + code); }}
        }).exports;
        exports._initialize();
        var index = {};
        for (var i = 0; i < exports.pageEffectCount(); i++) {
          var bytes = new Uint8Array(exports.memory.buffer, exports.pageEffectName(i));
          index[new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)))] = i;
        }
        event.data.names.forEach(function(name) {
          if (!(name in index)) {
            postMessage({name: name, samples: null, rate: 0});
            return;
          }
          var at = exports.pageMakeEffect(index[name]);
          var samples = new Int16Array(exports.memory.buffer, at, exports.pageEffectLength()).slice();
          postMessage({name: name, samples: samples, rate: exports.pageEffectRate()}, [samples.buffer]);
        });
      };
    };

    function give(name, samples, rate) {
      if (!samples) {
        console.warn('The page does not make the effect ' + name + ': it stays silent.');
        return;
      }
      var buffer = SDL.audioContext.createBuffer(2, samples.length, rate);
      var channel = new Float32Array(samples.length);
      for (var i = 0; i < samples.length; i++) channel[i] = samples[i] / 32768;
      buffer.copyToChannel(channel, 0);
      buffer.copyToChannel(channel, 1);
      waiting[name].forEach(function(resource) {
        var plays = resource.webAudio.onDecodeComplete;
        resource.webAudio.decodedBuffer = buffer;
        resource.webAudio.onDecodeComplete = undefined;
        plays.forEach(function(play) { play(); });
      });
    }

    return fetch('shoalward-effects.wasm').then(function(response) {
      if (!response.ok) throw new Error('shoalward-effects.wasm: ' + response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function(bytes) {
      return WebAssembly.compile(bytes);
    }).then(function(module) {
      return new Promise(function(resolve, reject) {
        var url = URL.createObjectURL(new Blob(['(' + worker + ')();'], {type: 'text/javascript'}));
        var thread = new Worker(url);
        URL.revokeObjectURL(url);
        var left = names.length;
        thread.onmessage = function(event) {
          give(event.data.name, event.data.samples, event.data.rate);
          if (--left === 0) {
            thread.terminate();
            resolve();
          }
        };
        thread.onerror = function(event) {
          event.preventDefault();
          thread.terminate();
          reject(new Error(event.message));
        };
        thread.postMessage({module: module, names: names});
      });
    }).catch(function(e) {
      console.warn('The effects could not be made: the game plays without sound (' + e + ').');
    });
  },

  // After the first picture: once the browser has painted it (the frame it
  // shows in, then the task after that frame), the later package and the
  // effects. The page says when both are done (Module.shoalwardLaterDone and
  // the window's "shoalwardlater" event): its offline worker is registered
  // then, so that nothing it fetches competes with the first screens.
  shoalwardAfterFirstPicture__deps: ['$shoalwardLater', '$shoalwardFetchLaterData', '$shoalwardMakeEffects'],
  shoalwardAfterFirstPicture: function() {
    if (shoalwardLater.started) return;
    shoalwardLater.started = true;
    requestAnimationFrame(function() {
      setTimeout(function() {
        Promise.all([shoalwardFetchLaterData(), shoalwardMakeEffects()]).then(function() {
          Module.shoalwardLaterDone = true;
          window.dispatchEvent(new Event('shoalwardlater'));
        });
      }, 0);
    });
  },

  // Whether the data file at `path` is still on its way in the later package.
  // Asked for before the first picture (nothing does that today), it is
  // fetched at once rather than waited for for ever.
  shoalwardDataFileComing__deps: ['$shoalwardLater', '$shoalwardFetchLaterData', '$FS'],
  shoalwardDataFileComing: function(path) {
    var later = Module.shoalwardLaterData;
    if (!later) return 0;
    path = UTF8ToString(path);
    if (path.charAt(0) !== '/') path = FS.cwd().replace(/\/$/, '') + '/' + path;
    if (!shoalwardLater.data) {
      if (!later.files.some(function(file) { return file[0] === path; })) return 0;
      shoalwardFetchLaterData();
    }
    return shoalwardLater.coming && shoalwardLater.coming[path] ? 1 : 0;
  },
});
