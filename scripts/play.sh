#!/usr/bin/env bash
# Installs what is missing (as root), builds, and plays: the desktop window where a display
# exists, otherwise the headless demo, which writes its shots into out/.
#   BELVARO_BUILD_DIR  build folder (default: build)
#   BELVARO_JOBS       parallel build jobs (default: the number of cores)
#   --web              builds the browser version into build-web/ and serves it on 127.0.0.1
#                      (BELVARO_WEB_PORT, default 8080) until interrupted
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ${1:-} == --web ]]; then
  ./scripts/build.sh
  ./scripts/build-web.sh
  port=${BELVARO_WEB_PORT:-8080}
  echo "play: the game is at http://127.0.0.1:$port/ (add ?events for the event lines in the console); Ctrl-C stops it"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "${BELVARO_WEB_BUILD_DIR:-build-web}" </dev/null
fi

build_dir=${BELVARO_BUILD_DIR:-build}

./scripts/build.sh

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x "$build_dir/bin/belvaro" ]]; then
  exec "$build_dir/bin/belvaro" "$@"
fi

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "play: no display; running the headless demo"
else
  echo "play: $build_dir/bin/belvaro was not built; running the headless demo"
fi
mkdir -p out
marker=out/.demo-start
touch "$marker"
# The demo's shot lines name files under out/.
"$build_dir/bin/belvaro-headless" --script app/headless/demo.txt --events "$@" </dev/null
shots=$(find out -maxdepth 1 -name '*.png' -newer "$marker" 2>/dev/null | sort || true)
rm -f "$marker"
if [[ -n "$shots" ]]; then
  echo "play: shots of the demo are in $(pwd)/out/:"
  echo "$shots" | sed 's/^/  /'
else
  echo "play: no shots were written (no renderer producing pixels here)"
fi
