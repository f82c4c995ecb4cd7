#!/usr/bin/env bash
# Long random play: runs belvaro-headless --monkey again and again, on new seeds and several
# window sizes, until the time is up, and reports each run: seed, window, events, exit code,
# screens reached, peak memory and the live counts at the end. A failing run keeps its
# recording (replay it with belvaro-headless --script FILE); passing runs' recordings are removed.
#
#   tools/soak.sh [--binary FILE] [--hours H] [--events N] [--windows "568x320 1280x720"]
#                 [--seed FIRST] [--jobs J] [--out DIR]
# Defaults: build-asan/bin/belvaro-headless if it exists (else build/bin/...), 1 hour, 50000
# events a run, windows 568x320 1136x640 1280x720 960x640, seeds from 1, 2 runs at a time,
# out/soak. Exit code 1 when any run failed.
set -u
cd "$(dirname "$0")/.."

binary=
hours=1
events=50000
windows="568x320 1136x640 1280x720 960x640"
seed=1
jobs=2
out=out/soak
while [[ $# -gt 0 ]]; do
  case $1 in
    --binary) binary=$2; shift 2 ;;
    --hours) hours=$2; shift 2 ;;
    --events) events=$2; shift 2 ;;
    --windows) windows=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "soak: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
if [[ -z $binary ]]; then
  for candidate in build-asan/bin/belvaro-headless build/bin/belvaro-headless; do
    [[ -x $candidate ]] && { binary=$candidate; break; }
  done
fi
[[ -x $binary ]] || { echo "soak: no belvaro-headless to run (build first, or --binary FILE)" >&2; exit 2; }
[[ $events =~ ^[0-9]+$ && $jobs =~ ^[1-9][0-9]*$ && $seed =~ ^[0-9]+$ ]] ||
  { echo "soak: --events, --jobs and --seed take whole numbers" >&2; exit 2; }
mkdir -p "$out"
report=$out/report.txt
: >"$report"
read -r -a sizes <<<"$windows"
deadline=$(( $(date +%s) + $(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }') ))
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"

one_run() {  # SEED WINDOW
  local name=$out/seed-$1-$2
  "$binary" --monkey "$events" --seed "$1" --window "$2" --record "$name.txt" </dev/null >/dev/null 2>"$name.log"
  local code=$?
  local screens peak counts
  screens=$(sed -n 's/^screens reached: //p' "$name.log" | tail -n 1)
  peak=$(sed -n 's/.*peak memory \([0-9]*\) MB.*/\1/p' "$name.log" | tail -n 1)
  counts=$(sed -n 's/^live at the end: //p' "$name.log" | tail -n 1)
  printf 'seed %s window %s: events %s, exit %s, peak memory %s MB, live at the end: %s; screens: %s\n' \
    "$1" "$2" "$events" "$code" "${peak:-?}" "${counts:-?}" "${screens:-?}" >>"$report"
  if [[ $code -eq 0 ]]; then
    rm -f "$name.txt" "$name.log"
  else
    echo "  failed: replay with $binary --script $name.txt (log $name.log)" >>"$report"
  fi
}

echo "soak: $binary, $events events a run, windows ${sizes[*]}, until $(date -d "@$deadline" '+%H:%M'); report in $report"
run=0
while [[ $(date +%s) -lt $deadline ]]; do
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n; done
  one_run $((seed + run)) "${sizes[$((run % ${#sizes[@]}))]}" &
  run=$((run + 1))
done
wait
cat "$report"
failures=$(grep -c 'exit [1-9]' "$report")
echo "soak: $run runs, $failures failed"
[[ $failures -eq 0 ]]
