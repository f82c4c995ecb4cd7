#!/usr/bin/env bash
# Builds the browser version into build-web/ with Debian's emscripten: belvaro.js, belvaro.wasm,
# belvaro.data (the packed resources) and the page. The resources are the native build's
# generated folder, so the native build runs first (scripts/build.sh).
# Exits 77 when emscripten or npm is not installed. Never reads standard input.
#   BELVARO_BUILD_DIR      the native build folder (default: build)
#   BELVARO_WEB_BUILD_DIR  the browser build folder (default: build-web)
#   BELVARO_JOBS           parallel jobs (default: 4; the browser build is small)
#   EM_CACHE               emscripten's cache (default: its own; build-web/emscripten-cache when
#                          that is neither writable, as for a user who is not root, nor frozen)
set -euo pipefail
cd "$(dirname "$0")/.."

native_dir=${BELVARO_BUILD_DIR:-build}
web_dir=${BELVARO_WEB_BUILD_DIR:-build-web}
jobs=${BELVARO_JOBS:-4}

if ! command -v emcmake >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "build-web: emscripten or npm is not installed (scripts/bootstrap.sh installs them)" >&2
  exit 77
fi
# Debian's emscripten takes its Node modules (acorn, ...) from Debian's node packages.
# (grep reads the whole list: stopping at the first match could end dpkg with SIGPIPE, which
# pipefail turns into a failed build.)
node_modules=$(dpkg -L node-acorn 2>/dev/null | grep '/acorn/package.json$' | sed -n 1p | xargs -r dirname | xargs -r dirname || true)
export NODE_PATH=${NODE_PATH:-${node_modules:-/usr/share/nodejs}}
# emcc builds its system libraries into its cache on first use, and a cache owned by root cannot
# take them. Debian's is frozen and complete (read-only use works for anyone); an empty folder
# of our own would be refused there, so it is used only where emcc may fill it.
if [[ -z ${EM_CACHE:-} ]] && command -v em-config >/dev/null 2>&1; then
  system_cache=$(em-config CACHE 2>/dev/null || true)
  if [[ -n $system_cache && ! -w $system_cache && $(em-config FROZEN_CACHE 2>/dev/null) != True ]]; then
    mkdir -p "$web_dir/emscripten-cache"
    EM_CACHE=$(cd "$web_dir/emscripten-cache" && pwd)
    export EM_CACHE
    echo "build-web: $system_cache is not writable; emscripten's cache is $EM_CACHE"
  fi
fi

# The JS libraries bundled into the page (app/web/package-lock.json), again whenever the lock changes.
if [[ ! app/web/node_modules/.package-lock.json -nt app/web/package-lock.json ]]; then
  (cd app/web && npm ci --no-audit --no-fund --loglevel=error </dev/null)
fi

if [[ ! -x "$native_dir/bin/belvaro-headless" || ! -d "$native_dir/Resources" ]]; then
  ./scripts/build.sh
fi

emcmake cmake -S . -B "$web_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBELVARO_WEB_RESOURCES="$PWD/$native_dir/Resources" \
  -DBELVARO_WEB_HEADLESS="$PWD/$native_dir/bin/belvaro-headless" </dev/null
cmake --build "$web_dir" -j "$jobs" </dev/null
