// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT
//
// The browser's mixer opened without asking for the sound device before the
// first picture: a stand-in audio context that renders nothing decodes the
// effects and takes what the game plays until the first key, click or touch
// makes the real one (the departure web-sound-on-first-key, explained in
// src/platform/web/audio.cpp, which calls this from Mix_OpenAudio). Linked as
// a library of the program, beside the browser's SDL, whose object it works on.
mergeInto(LibraryManager.library, {
  shoalwardOpenDeferredAudio__deps: ['$SDL'],
  shoalwardOpenDeferredAudio: function() {
    if (!SDL.audioContext) {
      var standIn = new OfflineAudioContext(2, 1, 48000);
      // The page makes the game's effects itself (web/later.js); an effect
      // file in the package (a world of one's own may bring one) is decoded
      // here. A mono one gets its two channels back (the mixer's panner would
      // play one channel 3 dB down); a file that does not decode leaves its
      // effect silent, with a warning.
      var decode = standIn.decodeAudioData.bind(standIn);
      standIn.decodeAudioData = function(bytes, decoded) {
        return decode(bytes).then(function(buffer) {
          if (buffer.numberOfChannels === 1) {
            var both = new AudioBuffer({numberOfChannels: 2, length: buffer.length, sampleRate: buffer.sampleRate});
            both.copyToChannel(buffer.getChannelData(0), 0);
            both.copyToChannel(buffer.getChannelData(0), 1);
            buffer = both;
          }
          decoded(buffer);
        }, function(error) { console.warn('An effect could not be decoded: ' + error); });
      };
      SDL.audioContext = standIn;
    }
    SDL.allocateChannels(32);
    var gestures = ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend', 'click'];
    var unlock = function() {
      if (!(SDL.audioContext instanceof OfflineAudioContext)) {
        // Made outside a gesture the browser counts: it may wait for the next.
        if (SDL.audioContext.state !== 'suspended') {
          gestures.forEach(function(name) { window.removeEventListener(name, unlock, true); });
        } else {
          SDL.audioContext.resume().catch(function() {});
        }
        return;
      }
      var context;
      try {
        context = new AudioContext();
      } catch (e) {
        console.warn('No sound in this browser: ' + e);
        return;
      }
      SDL.audioContext = context;
      if (context.state === 'suspended') context.resume().catch(function() {});
      else gestures.forEach(function(name) { window.removeEventListener(name, unlock, true); });
      (SDL.channels || []).forEach(function(channel) {
        var audio = channel.audio;
        if (audio && audio.webAudioNode && !audio.paused) {
          audio.webAudioNode.onended = undefined;
          try { audio.webAudioNode.stop(0); } catch (e) {}
          audio.webAudioNode = undefined;
          audio.currentPosition = 0;
          SDL.playWebAudio(audio);
        }
      });
    };
    gestures.forEach(function(name) { window.addEventListener(name, unlock, true); });
  },
});
