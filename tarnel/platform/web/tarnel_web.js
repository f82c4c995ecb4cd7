// The browser side of the web platform layer: pictures, text, XML, sound, sharing, settings.
// Everything here runs on the main thread between frames; pictures are decoded as they are
// asked for (tarnel_codec), sounds in the background since they were unpacked (tarnel_preload.js).
mergeInto(LibraryManager.library, {
  $tarnelWeb: {
    canvas: null,
    context2d: function (width, height) {
      if (!tarnelWeb.canvas) tarnelWeb.canvas = document.createElement('canvas');
      var canvas = tarnelWeb.canvas;
      canvas.width = Math.max(1, width);
      canvas.height = Math.max(1, height);
      return canvas.getContext('2d', { willReadFrequently: true });
    },
    copyOut: function (bytes) {
      var ptr = _malloc(bytes.length);
      if (ptr) HEAPU8.set(bytes, ptr);
      return ptr;
    },
    // A message for the caller's buffer of `capacity` bytes.
    tell: function (text, ptr, capacity) {
      if (ptr && capacity > 0) stringToUTF8(text, ptr, capacity);
    },
    music: null,        // {buffer, loop, source, startedAt, offset, paused, ended}; no buffer while it decodes
    musicGain: null,
    effectsGain: null,
    effects: null,       // id -> {source}, no source while it decodes (a Map, made on first use)
    silence: function (effect) {
      if (!effect.source) return;
      try { effect.source.stop(); } catch (e) {}
      effect.source.disconnect();
    },
    gains: function () {
      var audio = Module['tarnel'].audio;
      if (!tarnelWeb.effects) tarnelWeb.effects = new Map();
      if (!tarnelWeb.musicGain) {
        tarnelWeb.musicGain = audio.createGain();
        tarnelWeb.musicGain.connect(audio.destination);
        tarnelWeb.effectsGain = audio.createGain();
        tarnelWeb.effectsGain.connect(audio.destination);
      }
    },
    startMusic: function (offset) {
      var audio = Module['tarnel'].audio;
      var music = tarnelWeb.music;
      var source = audio.createBufferSource();
      source.buffer = music.buffer;
      source.loop = music.loop;
      source.connect(tarnelWeb.musicGain);
      source.onended = function () { if (tarnelWeb.music === music && music.source === source) music.ended = true; };
      music.source = source;
      music.offset = offset;
      music.startedAt = audio.currentTime;
      music.paused = false;
      music.ended = false;
      source.start(0, offset % music.buffer.duration);
    },
    stopMusicSource: function () {
      var music = tarnelWeb.music;
      if (music && music.source) {
        var source = music.source;
        music.source = null;
        try { source.stop(); } catch (e) {}
        source.disconnect();
      }
    }
  },

  // Straight RGBA (malloc'd, the caller frees) of PNG bytes, or 0 with the reason in `why`.
  tarnel_web_decode_png__deps: ['$tarnelWeb', 'malloc'],
  tarnel_web_decode_png: function (ptr, length, widthOut, heightOut, why, whyCapacity) {
    var picture = tarnelCodec.decodePng(HEAPU8.subarray(ptr, ptr + length));
    if (picture.error) {
      tarnelWeb.tell(picture.error, why, whyCapacity);
      return 0;
    }
    var pixels = tarnelWeb.copyOut(picture.rgba);
    if (!pixels) {
      tarnelWeb.tell('no memory for its pixels', why, whyCapacity);
      return 0;
    }
    HEAP32[widthOut >> 2] = picture.width;
    HEAP32[heightOut >> 2] = picture.height;
    return pixels;
  },

  // A gzip or zlib stream unpacked (malloc'd; length through lengthOut), or 0.
  tarnel_web_inflate__deps: ['$tarnelWeb', 'malloc'],
  tarnel_web_inflate: function (ptr, length, maxBytes, lengthOut) {
    var result = tarnelCodec.inflate(HEAPU8.subarray(ptr, ptr + length), maxBytes);
    if (result.error) return 0;
    var out = tarnelWeb.copyOut(result.bytes.length ? result.bytes : new Uint8Array(1));
    if (out) HEAPU32[lengthOut >> 2] = result.bytes.length;
    return out;
  },

  // PNG bytes of straight RGBA (malloc'd; length through lengthOut), or 0.
  tarnel_web_encode_png__deps: ['$tarnelWeb', 'malloc'],
  tarnel_web_encode_png: function (ptr, width, height, lengthOut) {
    var context = tarnelWeb.context2d(width, height);
    var data = context.createImageData(width, height);
    data.data.set(HEAPU8.subarray(ptr, ptr + width * height * 4));
    context.putImageData(data, 0, 0);
    var url = tarnelWeb.canvas.toDataURL('image/png');
    var text = atob(url.substring(url.indexOf(',') + 1));
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    HEAP32[lengthOut >> 2] = bytes.length;
    return tarnelWeb.copyOut(bytes);
  },

  tarnel_web_font_usable: function (pathPtr) {
    return Module['tarnel'].fonts.has(UTF8ToString(pathPtr)) ? 1 : 0;
  },

  // Lines (split at \n) drawn white into premultiplied RGBA; sizes through the out pointers.
  // Returns the pixels (malloc'd) or 0 when nothing is drawn; -1 when the font is unusable.
  tarnel_web_text__deps: ['$tarnelWeb', 'malloc'],
  tarnel_web_text: function (textPtr, pathPtr, fontSize, alignment, sizeOut) {
    var family = Module['tarnel'].fonts.get(UTF8ToString(pathPtr));
    if (!family) return -1;
    var lines = UTF8ToString(textPtr).split('\n');
    var px = Math.max(1, Math.round(fontSize));
    var font = px + 'px "' + family + '"';
    var context = tarnelWeb.context2d(1, 1);
    context.font = font;
    var probe = context.measureText('Hg');
    var ascent = Math.ceil(probe.fontBoundingBoxAscent || px * 0.93);
    var descent = Math.ceil(probe.fontBoundingBoxDescent || px * 0.24);
    var lineHeight = Math.max(1, ascent + descent);
    var widths = lines.map(function (line) { return Math.ceil(context.measureText(line).width); });
    var width = Math.max.apply(null, widths);
    var height = lineHeight * lines.length;
    HEAP32[sizeOut >> 2] = width;
    HEAP32[(sizeOut >> 2) + 1] = height;
    if (width <= 0 || lines.join('').trim() === '') return 0;
    context = tarnelWeb.context2d(width, height);
    context.font = font;
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    lines.forEach(function (line, row) {
      var slack = width - widths[row];
      var shift = alignment === 0 ? 0 : alignment === 1 ? Math.floor(slack / 2) : slack;
      context.fillText(line, shift, row * lineHeight + ascent);
    });
    var rgba = context.getImageData(0, 0, width, height).data;
    // White premultiplied: every channel is the coverage.
    for (var i = 0; i < rgba.length; i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = rgba[i + 3];
    return tarnelWeb.copyOut(rgba);
  },

  // The element tree of an XML text as JSON (malloc'd UTF-8): {"root":[name,text,[children]]}
  // or {"error":"..."}; text is the element's first text or CDATA child, as the native reader has it.
  tarnel_web_xml_tree__deps: ['malloc'],
  tarnel_web_xml_tree: function (ptr, length) {
    var text = UTF8ArrayToString(HEAPU8, ptr, length);
    var result;
    var documentNode = new DOMParser().parseFromString(text, 'text/xml');
    var failure = documentNode.getElementsByTagName('parsererror');
    if (failure.length > 0) {
      result = { error: (failure[0].textContent || 'not well-formed').split('\n')[0] };
    } else {
      var convert = function (element) {
        var value = '';
        var children = [];
        var sawText = false;
        for (var node = element.firstChild; node; node = node.nextSibling) {
          if (node.nodeType === 1) children.push(convert(node));
          else if (!sawText && (node.nodeType === 3 || node.nodeType === 4)) { value = node.nodeValue; sawText = true; }
        }
        return [element.nodeName, value, children];
      };
      result = { root: convert(documentNode.documentElement) };
    }
    var json = JSON.stringify(result);
    var size = lengthBytesUTF8(json) + 1;
    var out = _malloc(size);
    if (out) stringToUTF8(json, out, size);
    return out;
  },

  // --- Sound: the same rules as the desktop mixer (one music track, many effects by id). A sound
  // still decoding is known: it starts once decoded, unless stopped (or paused) before then.
  tarnel_web_sound_known: function (pathPtr) {
    var state = Module['tarnel'];
    var sound = state.audio && state.sounds.get(UTF8ToString(pathPtr));
    return sound && !sound.failed ? 1 : 0;
  },

  tarnel_web_music_play__deps: ['$tarnelWeb'],
  tarnel_web_music_play: function (pathPtr, loop, volume) {
    var state = Module['tarnel'];
    var path = UTF8ToString(pathPtr);
    var sound = state.audio && state.sounds.get(path);
    tarnelWeb.stopMusicSource();
    tarnelWeb.music = null;
    if (!sound || sound.failed) return 0;
    tarnelWeb.gains();
    tarnelWeb.musicGain.gain.value = volume;
    var music = { buffer: null, loop: !!loop, source: null, offset: 0, paused: false, ended: false };
    tarnelWeb.music = music;
    state.whenSoundReady(path, function (buffer) {
      if (tarnelWeb.music !== music) return;
      if (!buffer) { music.ended = true; return; }
      music.buffer = buffer;
      if (!music.paused) tarnelWeb.startMusic(0);
    });
    return 1;
  },
  tarnel_web_music_stop__deps: ['$tarnelWeb'],
  tarnel_web_music_stop: function () {
    tarnelWeb.stopMusicSource();
    tarnelWeb.music = null;
  },
  tarnel_web_music_pause__deps: ['$tarnelWeb'],
  tarnel_web_music_pause: function () {
    var music = tarnelWeb.music;
    if (!music || music.paused || music.ended) return;
    if (music.source) music.offset += Module['tarnel'].audio.currentTime - music.startedAt;
    tarnelWeb.stopMusicSource();
    music.paused = true;
  },
  tarnel_web_music_resume__deps: ['$tarnelWeb'],
  tarnel_web_music_resume: function () {
    var music = tarnelWeb.music;
    if (!music || !music.paused) return;
    if (music.buffer) tarnelWeb.startMusic(music.offset);
    else music.paused = false;
  },
  tarnel_web_music_volume__deps: ['$tarnelWeb'],
  tarnel_web_music_volume: function (volume) {
    if (tarnelWeb.musicGain) tarnelWeb.musicGain.gain.value = volume;
  },
  tarnel_web_music_ended__deps: ['$tarnelWeb'],
  tarnel_web_music_ended: function () {
    return !tarnelWeb.music || tarnelWeb.music.ended ? 1 : 0;
  },

  tarnel_web_effect_play__deps: ['$tarnelWeb'],
  tarnel_web_effect_play: function (pathPtr, loop, volume, id) {
    var state = Module['tarnel'];
    var path = UTF8ToString(pathPtr);
    var sound = state.audio && state.sounds.get(path);
    if (!sound || sound.failed) return 0;
    tarnelWeb.gains();
    tarnelWeb.effectsGain.gain.value = volume;
    var effect = { source: null };
    tarnelWeb.effects.set(id, effect);
    state.whenSoundReady(path, function (buffer) {
      if (tarnelWeb.effects.get(id) !== effect) return;
      if (!buffer) { tarnelWeb.effects.delete(id); return; }
      var source = state.audio.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.connect(tarnelWeb.effectsGain);
      source.onended = function () { if (tarnelWeb.effects.get(id) === effect) tarnelWeb.effects.delete(id); };
      effect.source = source;
      source.start();
    });
    return 1;
  },
  tarnel_web_effect_stop__deps: ['$tarnelWeb'],
  tarnel_web_effect_stop: function (id) {
    var effect = tarnelWeb.effects && tarnelWeb.effects.get(id);
    if (!effect) return;
    tarnelWeb.effects.delete(id);
    tarnelWeb.silence(effect);
  },
  tarnel_web_effect_stop_all__deps: ['$tarnelWeb'],
  tarnel_web_effect_stop_all: function () {
    if (!tarnelWeb.effects) return;
    tarnelWeb.effects.forEach(tarnelWeb.silence);
    tarnelWeb.effects.clear();
  },
  tarnel_web_effect_playing__deps: ['$tarnelWeb'],
  tarnel_web_effect_playing: function (id) {
    return tarnelWeb.effects && tarnelWeb.effects.has(id) ? 1 : 0;
  },
  tarnel_web_effects_volume__deps: ['$tarnelWeb'],
  tarnel_web_effects_volume: function (volume) {
    if (tarnelWeb.effectsGain) tarnelWeb.effectsGain.gain.value = volume;
  },

  // --- Host
  // The browser's language, e.g. "fr" (malloc'd).
  tarnel_web_language__deps: ['malloc'],
  tarnel_web_language: function () {
    var code = ((navigator.languages && navigator.languages[0]) || navigator.language || 'en').substring(0, 2).toLowerCase();
    var out = _malloc(8);
    stringToUTF8(code, out, 8);
    return out;
  },

  // Offers a file through the Web Share API where the browser has it, else as a download.
  tarnel_web_share: function (pathPtr, namePtr) {
    var path = UTF8ToString(pathPtr);
    var name = UTF8ToString(namePtr);
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { console.log('web: nothing to share at ' + path); return; }
    var blob = new Blob([bytes], { type: 'image/png' });
    var download = function () {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    };
    if (typeof File !== 'undefined' && navigator.canShare) {
      var file = new File([blob], name, { type: 'image/png' });
      if (navigator.canShare({ files: [file] })) {
        navigator.share({ files: [file] }).catch(function (error) {
          if (!error || error.name !== 'AbortError') download();
        });
        return;
      }
    }
    download();
  },

  // Writes the settings folder to IndexedDB, whole files in one transaction.
  tarnel_web_persist: function () {
    FS.syncfs(false, function (error) {
      if (error) console.log('web: settings could not be saved (' + error + ')');
      else Module['tarnel'].savedSettings = (Module['tarnel'].savedSettings || 0) + 1;
    });
  }
});
