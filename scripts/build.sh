#!/usr/bin/env bash
# Installs what is missing (as root), then configures and builds every target the machine can build.
# Shared by play.sh and test.sh. Never reads standard input.
#   BELVARO_BUILD_DIR  build folder (default: build)
#   BELVARO_JOBS       parallel jobs (default: the number of cores)
#   extra arguments    passed on to the CMake configure step (e.g. -DBELVARO_SANITIZE=ON)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BELVARO_BUILD_DIR:-build}
jobs=${BELVARO_JOBS:-$(nproc)}

if ! ./scripts/bootstrap.sh </dev/null; then
  if [[ $(id -u) -eq 0 ]]; then
    echo "build: installing packages failed" >&2
    exit 1
  fi
  echo "build: going on without the missing packages; the build may fail" >&2
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" </dev/null
cmake --build "$build_dir" -j "$jobs" </dev/null
