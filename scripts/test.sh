#!/usr/bin/env bash
# Installs what is missing (as root), configures, builds every target and runs every test.
# Exits non-zero when the build or any test fails. Never reads standard input.
#   --sanitize         the same with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/
#                      (the fuzzers, which bring their own sanitizers, run only in the plain build)
#   BELVARO_BUILD_DIR  build folder (default: build, or build-asan with --sanitize)
#   BELVARO_JOBS       parallel jobs (default: the number of cores)
# Where emscripten, chromium and npm are installed, the plain run also builds the browser version
# into build-web/ and runs its test in headless chromium (BELVARO_WEB=0 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
if [[ ${1:-} == --sanitize ]]; then
  sanitize=1
elif [[ $# -gt 0 ]]; then
  echo "usage: scripts/test.sh [--sanitize]" >&2
  exit 2
fi

jobs=${BELVARO_JOBS:-$(nproc)}
# ctest already runs tests side by side; Mesa's software rasteriser spreading each test's frames
# over every core as well only adds thread hand-offs (about half again the CPU time).
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}
if [[ $sanitize == 1 ]]; then
  export BELVARO_BUILD_DIR=${BELVARO_BUILD_DIR:-build-asan}
  ./scripts/build.sh -DBELVARO_SANITIZE=ON
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  status=0
  ctest --test-dir "$BELVARO_BUILD_DIR" --output-on-failure -j "$jobs" -E '^fuzz_' </dev/null || status=$?
  # LeakSanitizer's own tracer can crash while it walks the threads' dynamic TLS for the leak check at
  # exit ("Tracer caught signal 11" on a slot of a library loaded at run time, seen with the GL
  # driver's), after the test itself passed. Only when every failure is that crash do the failed tests
  # run once more, with ASan and UBSan as before but without the leak check. Any other failure stands.
  failed_list=$BELVARO_BUILD_DIR/Testing/Temporary/LastTestsFailed.log
  if [[ $status != 0 && -s $failed_list ]]; then
    only_tracer=1
    while IFS=: read -r _ name; do
      # The test's own section of ctest's log: from "N/M Testing: NAME" to '"NAME" end time:'.
      if ! awk -v name="$name" '
          !on { head = "Testing: " name; if (substr($0, length($0) - length(head) + 1) == head) on = 1 }
          on { print }
          on && index($0, "\"" name "\" end time:") == 1 { on = 0 }' \
          "$BELVARO_BUILD_DIR/Testing/Temporary/LastTest.log" | grep -q "^Tracer caught signal"; then
        only_tracer=0
      fi
    done <"$failed_list"
    if [[ $only_tracer == 1 ]]; then
      echo "test: LeakSanitizer's tracer crashed after $(wc -l <"$failed_list") test(s) passed;" \
        "running them again without the leak check"
      status=0
      ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 \
        ctest --test-dir "$BELVARO_BUILD_DIR" --output-on-failure --rerun-failed </dev/null || status=$?
    fi
  fi
  exit "$status"
else
  build_dir=${BELVARO_BUILD_DIR:-build}
  ./scripts/build.sh
  status=0
  ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" </dev/null || status=$?
  if [[ ${BELVARO_WEB:-1} != 0 ]] && command -v emcmake >/dev/null && command -v chromium >/dev/null \
      && command -v npm >/dev/null; then
    web_dir=${BELVARO_WEB_BUILD_DIR:-build-web}
    if BELVARO_JOBS=$(( jobs < 4 ? jobs : 4 )) ./scripts/build-web.sh \
        && (cd tests/web && npm ci --no-audit --no-fund --loglevel=error </dev/null); then
      ctest --test-dir "$web_dir" --output-on-failure </dev/null || status=1
    else
      echo "test: the browser build failed" >&2
      status=1
    fi
  else
    echo "test: browser build skipped (needs emscripten, chromium and npm; BELVARO_WEB=${BELVARO_WEB:-1})"
  fi
  exit "$status"
fi
