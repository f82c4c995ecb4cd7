#!/usr/bin/env bash
# The browser build's benchmark in one command: builds build-web/ (scripts/build-web.sh), brings
# the test's puppeteer-core (npm ci in tests/web) when it is missing, and prints the summary line
# of tests/web/bench.mjs: navigation to the first frame and to the title, frame time in the spa
# while a finger paints, what is downloaded, and wasm + js compressed.
#   BELVARO_WEB_BUILD_DIR  the browser build folder (default: build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
web_dir=${BELVARO_WEB_BUILD_DIR:-build-web}
mkdir -p "$web_dir"
if ! ./scripts/build-web.sh >"$web_dir/bench-build.log" 2>&1; then
  cat "$web_dir/bench-build.log" >&2
  exit 1
fi
if [[ ! -d tests/web/node_modules/puppeteer-core ]]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error </dev/null)
fi
exec node tests/web/bench.mjs "$web_dir" "$@" </dev/null
