// Before main: settings folder back from IndexedDB, then every picture, sound and font in the
// packed resources decoded once by the browser (pictures off the main thread where it can).
Module['tarnel'] = Module['tarnel'] || {};
(function () {
  var state = Module['tarnel'];
  state.pictures = new Map();   // "hash:length" -> [{bytes, bitmap}]
  state.sounds = new Map();     // path -> AudioBuffer
  state.fonts = new Map();      // path -> CSS family name
  state.hash = function (bytes) {
    var h = 0x811c9dc5;
    for (var i = 0; i < bytes.length; i++) { h ^= bytes[i]; h = Math.imul(h, 0x01000193); }
    return (h >>> 0) + ':' + bytes.length;
  };
  var AudioContextClass = typeof AudioContext !== 'undefined' ? AudioContext
                        : (typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null);
  state.audio = AudioContextClass ? new AudioContextClass() : null;

  function decodePicture(bytes, path) {
    var blob = new Blob([bytes], { type: 'image/png' });
    var options = { premultiplyAlpha: 'none', colorSpaceConversion: 'none' };
    return createImageBitmap(blob, options).then(function (bitmap) {
      var key = state.hash(bytes);
      var list = state.pictures.get(key) || [];
      list.push({ bytes: bytes, bitmap: bitmap });
      state.pictures.set(key, list);
    }, function () { console.log('web: the browser cannot decode ' + path); });
  }

  function decodeSound(bytes, path) {
    if (!state.audio) return Promise.resolve();
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    return new Promise(function (resolve) {
      state.audio.decodeAudioData(copy, function (buffer) { state.sounds.set(path, buffer); resolve(); },
                                  function () { console.log('web: the browser cannot decode ' + path); resolve(); });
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

  // The packed files pass through here as they are unpacked; each one is written to the file
  // system once the browser has decoded it.
  var fonts = 0;
  Module['noImageDecoding'] = true;
  Module['noAudioDecoding'] = true;
  Module['preloadPlugins'] = Module['preloadPlugins'] || [];
  Module['preloadPlugins'].unshift({
    canHandle: function (name) { return /\.(png|mp3|ogg|wav|ttf|otf)$/i.test(name); },
    handle: function (byteArray, name, onload) {
      var bytes = byteArray instanceof Uint8Array ? byteArray : new Uint8Array(byteArray);
      var work = /\.png$/i.test(name) ? decodePicture(bytes, name)
               : /\.(ttf|otf)$/i.test(name) ? loadFont(bytes, name, fonts++)
               : decodeSound(bytes, name);
      work.then(function () { onload(byteArray); });
    }
  });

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
