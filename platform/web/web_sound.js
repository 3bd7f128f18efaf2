// Link with --js-library: the JavaScript side of platform::WebSound (Web Audio).
//
// Sounds arrive as int16 samples from the module and become AudioBuffers once there is an
// AudioContext. Browsers allow one only after a user gesture, so the first touch, pointer
// press or key makes it (or resumes it) in the capture phase, before the game's own
// handler plays the click that the same tap causes. Plain ES5 for the toolchain's minifier.
mergeInto(LibraryManager.library, {
  $EscapeSound: {
    context: null,
    sounds: [],     // { samples: Float32Array, rate, buffer }
    playing: [],    // sources started and not yet ended, per sound
    gestures: ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'],
    listening: false,

    unlock: function () {
      var S = EscapeSound;
      if (!S.context) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) {
          S.stopListening();
          return;
        }
        try {
          S.context = new Context();
        } catch (e) {
          return;
        }
      }
      if (S.context.state === 'suspended' && S.context.resume) S.context.resume();
      // Some browsers resume only on a later gesture; listening stops once audio runs.
      if (S.context.state === 'running') S.stopListening();
    },

    listen: function () {
      var S = EscapeSound;
      if (S.listening || typeof window === 'undefined') return;
      S.listening = true;
      for (var i = 0; i < S.gestures.length; ++i) window.addEventListener(S.gestures[i], S.unlock, true);
    },

    stopListening: function () {
      var S = EscapeSound;
      if (!S.listening) return;
      S.listening = false;
      for (var i = 0; i < S.gestures.length; ++i) window.removeEventListener(S.gestures[i], S.unlock, true);
    },

    buffer: function (sound) {
      var S = EscapeSound;
      if (!sound.buffer) {
        sound.buffer = S.context.createBuffer(1, sound.samples.length, sound.rate);
        sound.buffer.getChannelData(0).set(sound.samples);
      }
      return sound.buffer;
    },

    stop: function (id) {
      var sources = EscapeSound.playing[id];
      if (!sources) return;
      EscapeSound.playing[id] = [];
      for (var i = 0; i < sources.length; ++i) {
        try {
          sources[i].stop();
        } catch (e) {
          // Already ended.
        }
      }
    }
  },

  escape_sound_add__deps: ['$EscapeSound'],
  escape_sound_add: function (samples, count, rate) {
    var S = EscapeSound;
    var data = new Float32Array(count);
    var first = samples >> 1;
    for (var i = 0; i < count; ++i) data[i] = HEAP16[first + i] / 32768;
    S.sounds.push({ samples: data, rate: rate, buffer: null });
    S.playing.push([]);
    S.listen();
    return S.sounds.length - 1;
  },

  escape_sound_play__deps: ['$EscapeSound'],
  escape_sound_play: function (id) {
    var S = EscapeSound;
    var sound = S.sounds[id];
    if (!sound || !S.context || S.context.state !== 'running') return;
    // Restart rather than overlap: a burst of taps is a burst of clicks, not a pile-up.
    S.stop(id);
    var source = S.context.createBufferSource();
    source.buffer = S.buffer(sound);
    source.connect(S.context.destination);
    var sources = S.playing[id];
    sources.push(source);
    source.onended = function () {
      var at = sources.indexOf(source);
      if (at >= 0) sources.splice(at, 1);
    };
    source.start();
  },

  escape_sound_stop_all__deps: ['$EscapeSound'],
  escape_sound_stop_all: function () {
    for (var id = 0; id < EscapeSound.playing.length; ++id) EscapeSound.stop(id);
  },

  escape_sound_release__deps: ['$EscapeSound'],
  escape_sound_release: function () {
    var S = EscapeSound;
    S.stopListening();
    for (var id = 0; id < S.playing.length; ++id) S.stop(id);
    S.sounds = [];
    S.playing = [];
    if (S.context && S.context.close) S.context.close();
    S.context = null;
  }
});
