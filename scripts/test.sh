#!/usr/bin/env bash
# Installs what is missing (as root), configures, builds every target and runs every test.
# Exits non-zero when the build or any test fails. Never reads standard input.
#   BELVARO_BUILD_DIR  build folder (default: build)
#   BELVARO_JOBS       parallel jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BELVARO_BUILD_DIR:-build}
jobs=${BELVARO_JOBS:-$(nproc)}

if ! ./scripts/bootstrap.sh </dev/null; then
  if [[ $(id -u) -eq 0 ]]; then
    echo "test: installing packages failed" >&2
    exit 1
  fi
  echo "test: going on without the missing packages; the build may fail" >&2
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" </dev/null
cmake --build "$build_dir" -j "$jobs" </dev/null
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" </dev/null
