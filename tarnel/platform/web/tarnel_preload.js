// Before main: the settings folder back from IndexedDB and the fonts loaded. Sounds are decoded
// by the browser in the background from the moment they are unpacked (one asked for before it
// is ready starts once it is); pictures are decoded when the game asks for them (tarnel_codec),
// so the first frame waits for neither.
Module['tarnel'] = Module['tarnel'] || {};
(function () {
  var state = Module['tarnel'];
  state.sounds = new Map();     // path -> {buffer, failed, waiting: [callbacks]}
  state.fonts = new Map();      // path -> CSS family name
  var AudioContextClass = typeof AudioContext !== 'undefined' ? AudioContext
                        : (typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null);
  state.audio = AudioContextClass ? new AudioContextClass() : null;

  // Calls back with the decoded buffer, or null when there is none; at once when it is ready.
  state.whenSoundReady = function (path, callback) {
    var sound = state.sounds.get(path);
    if (!sound || sound.failed) callback(null);
    else if (sound.buffer) callback(sound.buffer);
    else sound.waiting.push(callback);
  };

  function decodeSound(bytes, path) {
    if (!state.audio) return;
    var sound = { buffer: null, failed: false, waiting: [] };
    state.sounds.set(path, sound);
    var settle = function (buffer) {
      sound.buffer = buffer;
      sound.failed = !buffer;
      var waiting = sound.waiting;
      sound.waiting = [];
      waiting.forEach(function (callback) { callback(buffer); });
    };
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    state.audio.decodeAudioData(copy, settle, function () {
      console.log('web: the browser cannot decode ' + path);
      settle(null);
    });
  }

  function loadFont(bytes, path, index) {
    if (typeof FontFace === 'undefined') return Promise.resolve();
    var family = 'tarnel-font-' + index;
    var face = new FontFace(family, bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
    return face.load().then(function (loaded) {
      document.fonts.add(loaded);
      state.fonts.set(path, family);
    }, function () { console.log('web: the browser cannot use the font ' + path); });
  }

  // The packed sounds and fonts pass through here as they are unpacked: a sound goes to the file
  // system at once, a font once the browser has it. Pictures are plain files.
  var fonts = 0;
  Module['noImageDecoding'] = true;
  Module['noAudioDecoding'] = true;
  Module['preloadPlugins'] = Module['preloadPlugins'] || [];
  Module['preloadPlugins'].unshift({
    canHandle: function (name) { return /\.(mp3|ogg|wav|ttf|otf)$/i.test(name); },
    handle: function (byteArray, name, onload) {
      var bytes = byteArray instanceof Uint8Array ? byteArray : new Uint8Array(byteArray);
      if (/\.(ttf|otf)$/i.test(name)) {
        loadFont(bytes, name, fonts++).then(function () { onload(byteArray); });
      } else {
        decodeSound(bytes, name);
        onload(byteArray);
      }
    }
  });

  // Once the rest of the script has started the wasm fetch, while the pack is still on its way.
  setTimeout(function () { tarnelCodec.warmUp(); }, 0);

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/persist');
    FS.mount(IDBFS, {}, '/persist');
    addRunDependency('tarnel-settings');
    FS.syncfs(true, function (error) {
      if (error) console.log('web: settings could not be read back (' + error + ')');
      removeRunDependency('tarnel-settings');
    });
  });
})();
