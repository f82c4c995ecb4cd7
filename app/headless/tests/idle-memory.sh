#!/usr/bin/env bash
# The runner's memory stays flat while frames are drawn: the peak of a long idle run on the
# title screen stays within a few MB of a short one's (a runner that never finishes its frames
# grows by about 9 MB a simulated second at this size).
#
#   idle-memory.sh BINARY WORK_DIR
set -u
binary=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
# Freed memory a sanitizer build holds back is not the runner's growth.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"

peak() {  # SECONDS -> the peak memory in MB the run reports
  printf 'wait %s\n' "$1" >"$work/idle-$1.txt"
  "$binary" --window 568x320 --summary --script "$work/idle-$1.txt" </dev/null >/dev/null 2>"$work/idle-$1.log" || {
    echo "idle memory: the $1 s run failed:" >&2
    cat "$work/idle-$1.log" >&2
    exit 1
  }
  if grep -q "null renderer" "$work/idle-$1.log"; then
    echo "idle memory: no EGL context here, nothing is drawn; skipped"
    exit 77
  fi
  sed -n 's/.*peak memory \([0-9]*\) MB.*/\1/p' "$work/idle-$1.log"
}

short=$(peak 3)
long=$(peak 15)
[[ -n "$short" && -n "$long" ]] || { echo "idle memory: no peak memory in the summary"; exit 1; }
allowed=$((short + (short / 5 > 16 ? short / 5 : 16)))
echo "idle memory: 3 s run ${short} MB, 15 s run ${long} MB (at most ${allowed} MB)"
[[ $long -le $allowed ]]
