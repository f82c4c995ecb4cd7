// The page around the game: the canvas, the progress bar while the resources load, the
// tap-to-start veil where the browser wants a gesture before sound (on a phone or tablet its tap
// also asks for fullscreen and a landscape lock), and the history entry that turns the browser's
// back button into the game's Back.
(function () {
  'use strict';
  var bar = document.getElementById('loading-bar');
  var loading = document.getElementById('loading');
  var veil = document.getElementById('veil');
  var problem = document.getElementById('problem');
  var params = new URLSearchParams(window.location.search);
  var totalDependencies = 0;

  function showProblem(text) {
    problem.textContent = text;
    problem.style.display = 'block';
    loading.style.display = 'none';
  }

  // Either may be refused (a desktop browser, an iPhone, a frame): the game then plays as it is.
  // Both are asked for inside the tap's own handler, as some browsers want.
  function refused(what) {
    return function (error) { console.log('web: ' + what + ' (' + ((error && error.name) || error) + ')'); };
  }

  function lockLandscape() {
    var orientation = window.screen && window.screen.orientation;
    if (!orientation || typeof orientation.lock !== 'function') return;
    try {
      Promise.resolve(orientation.lock('landscape')).catch(refused('the orientation stays as it is'));
    } catch (error) {
      refused('the orientation stays as it is')(error);
    }
  }

  function enterFullscreen(event) {
    if (event.pointerType === 'mouse') return;  // a desktop window stays as the player left it
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (document.fullscreenElement || typeof request !== 'function') {
      lockLandscape();
      return;
    }
    try {
      Promise.resolve(request.call(root, { navigationUI: 'hide' })).then(lockLandscape, refused('no fullscreen'));
    } catch (error) {
      refused('no fullscreen')(error);
    }
  }

  function offerSoundVeil() {
    var audio = Module['tarnel'] && Module['tarnel'].audio;
    if (!audio || audio.state === 'running') return;
    veil.style.display = 'flex';
    var start = function (event) {
      event.preventDefault();
      enterFullscreen(event);
      audio.resume();
      veil.style.display = 'none';
      veil.removeEventListener('pointerdown', start);
      document.getElementById('canvas').focus();
    };
    veil.addEventListener('pointerdown', start);
  }

  // The second pack: every resource the splash does not need, fetched once the game runs. Its
  // loader (belvaro-rest.js) is given the bytes fetched here, so a failure is ours to report;
  // the game's splash waits until the last of its files is unpacked.
  var restPack = 'belvaro-rest.data';
  var restPackWaiting = false;
  // A phone's network drops out for a moment more often than a file goes missing: a failed
  // fetch or a server error is tried again a few times, an answer that the file is not there is not.
  var restPackRetryDelaysMs = [1000, 2000, 4000];
  function fetchRestPack(attempt) {
    return fetch(restPack).then(function (response) {
      if (response.ok) return response.arrayBuffer();
      var error = new Error('HTTP ' + response.status);
      error.transient = response.status >= 500;
      throw error;
    }, function (error) {
      error.transient = true;
      throw error;
    }).catch(function (error) {
      if (!error.transient || attempt >= restPackRetryDelaysMs.length) throw error;
      var delay = restPackRetryDelaysMs[attempt];
      console.log('web: ' + restPack + ' did not arrive (' + error.message + '), trying again in ' + delay / 1000 + ' s');
      return new Promise(function (resolve) { setTimeout(resolve, delay); }).then(function () {
        return fetchRestPack(attempt + 1);
      });
    });
  }

  function loadRestPack() {
    fetchRestPack(0).then(function (bytes) {
      Module['getPreloadedPackage'] = function (name) {
        if (name.slice(-restPack.length) !== restPack || !bytes) return null;
        var given = bytes;
        bytes = null;
        return given;
      };
      var script = document.createElement('script');
      script.src = 'belvaro-rest.js';
      script.onerror = function () { restPackFailed('belvaro-rest.js did not load'); };
      restPackWaiting = true;
      document.body.appendChild(script);
    }).catch(function (error) { restPackFailed(String(error)); });
  }

  function restPackFailed(why) {
    restPackWaiting = false;
    console.log('web: the game\'s files could not be loaded (' + restPack + ': ' + why + ')');
    showProblem('The game could not load its files. Please reload the page.');
  }

  // Offline play once loaded: the service worker caches this build. Registered once every file is
  // in, so that its own fetch of the whole build neither slows the first frame nor races the page's
  // fetch of the second pack (it then finds most files in the browser's cache).
  function keepOfflineCopy() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.log('web: no offline copy (' + error + ')');
    });
  }

  function keepBackEntry() {
    // One entry above the page: going back lands here, and the entry is put back.
    window.history.pushState({ belvaro: true }, '');
    window.addEventListener('popstate', function () {
      window.history.pushState({ belvaro: true }, '');
      if (Module['_belvaro_web_back']) Module['_belvaro_web_back']();
    });
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: params.has('events') ? ['--events'] : [],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function () {},
    monitorRunDependencies: function (left) {
      totalDependencies = Math.max(totalDependencies, left);
      var done = totalDependencies === 0 ? 1 : (totalDependencies - left) / totalDependencies;
      bar.style.width = Math.round(done * 100) + '%';
      if (left === 0 && restPackWaiting) {
        restPackWaiting = false;
        Module['_belvaro_web_resources_arrived']();
        console.log('web: all files in');
        keepOfflineCopy();
      }
    },
    onGameStarted: function () {
      loading.style.display = 'none';
      keepBackEntry();
      loadRestPack();
      offerSoundVeil();
      document.getElementById('canvas').focus();
      console.log('web: game started');
    },
    onAbort: function (what) { showProblem('The game stopped: ' + what); }
  };


  var canvas = document.getElementById('canvas');
  // The game gives the GL context back its pictures when the browser restores it.
  canvas.addEventListener('webglcontextlost', function (event) { event.preventDefault(); });
  if (!window.WebGLRenderingContext) showProblem('This browser has no WebGL.');
})();
