#!/usr/bin/env bash
# Installs what is missing (as root), builds, and plays: the desktop window where a display
# exists, otherwise the headless demo, which writes its shots into out/.
#   BELVARO_BUILD_DIR  build folder (default: build)
#   BELVARO_JOBS       parallel build jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BELVARO_BUILD_DIR:-build}
jobs=${BELVARO_JOBS:-$(nproc)}

if ! ./scripts/bootstrap.sh </dev/null; then
  if [[ $(id -u) -eq 0 ]]; then
    echo "play: installing packages failed" >&2
    exit 1
  fi
  echo "play: going on without the missing packages; the build may fail" >&2
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" </dev/null
cmake --build "$build_dir" -j "$jobs" </dev/null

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
