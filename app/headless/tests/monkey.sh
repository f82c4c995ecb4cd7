#!/usr/bin/env bash
# Short random play on several seeds: every run ends cleanly (no crash, no sanitizer report, no
# hang, counts not grown: belvaro-headless --monkey exits 0) and together they reach every screen
# named. A failing run leaves its replay in WORK_DIR/seed-N.txt (belvaro-headless --script it).
#
#   monkey.sh BINARY WORK_DIR EVENTS WINDOW "SEEDS" SCREEN...
set -u
binary=$1
work=$2
events=$3
window=$4
seeds=$5
shift 5
rm -rf "$work"
mkdir -p "$work"

run() {  # SEED
  "$binary" --monkey "$events" --seed "$1" --window "$window" --record "$work/seed-$1.txt" \
    </dev/null >"$work/seed-$1.out" 2>"$work/seed-$1.log"
  echo $? >"$work/seed-$1.exit"
}
# Two at a time: CI may have only two cores.
pids=()
for seed in $seeds; do
  run "$seed" &
  pids+=($!)
  if [[ ${#pids[@]} -ge 2 ]]; then
    wait "${pids[0]}"
    pids=("${pids[@]:1}")
  fi
done
wait

failed=0
reached=""
for seed in $seeds; do
  code=$(cat "$work/seed-$seed.exit")
  # A sanitizer report fails the run even where the sanitizer let it go on.
  if [[ $code -eq 0 ]] && grep -qE 'runtime error:|ERROR: (Address|Leak)Sanitizer' "$work/seed-$seed.log"; then
    code=sanitizer
  fi
  line=$(grep '^screens reached:' "$work/seed-$seed.log" | tail -n 1)
  echo "seed $seed: exit $code; ${line:-no screens line}"
  grep -E '^(live|on show|monkey:)' "$work/seed-$seed.log" | sed 's/^/  /'
  if [[ $code != 0 ]]; then
    failed=1
    echo "  seed $seed failed; its replay: belvaro-headless --script $work/seed-$seed.txt"
    grep -E 'ERROR: AddressSanitizer|runtime error|SUMMARY|hang|grew' "$work/seed-$seed.log" | head -n 5 | sed 's/^/  /'
    grep -E '^    #[0-9]+ ' "$work/seed-$seed.log" | head -n 8 | sed 's/^/  /'
  fi
  reached+=" ${line#screens reached:} "
done
for screen in "$@"; do
  if [[ "$reached" != *" $screen "* ]]; then
    echo "no run reached $screen"
    failed=1
  fi
done
exit $failed
