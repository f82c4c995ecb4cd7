#!/usr/bin/env bash
# A short random run prints what it reached, and the recording it leaves replays to the very
# same events; a second run on the same seed plays the same game.
#
#   monkey-replay.sh BINARY WORK_DIR
set -u
binary=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
fail() { echo "monkey replay: $1"; tail -n 30 "${2:-monkey.log}"; exit 1; }

"$binary" --monkey 80 --seed 7 --window 142x80 --events --record recording.txt >monkey.txt 2>monkey.log </dev/null ||
  fail "the run failed"
grep -q '^screens reached: .*MainScreen' monkey.log || fail "no screens line naming the title"
grep -q '^live at the end: nodes [0-9]*, textures [0-9]*, actions [0-9]*, timers [0-9]*$' monkey.log ||
  fail "no live counts at the end"
"$binary" --events --script recording.txt >replay.txt 2>replay.log </dev/null || fail "the replay failed" replay.log
cmp -s monkey.txt replay.txt || { diff monkey.txt replay.txt | head -n 20; fail "the replay's events differ"; }
"$binary" --monkey 80 --seed 7 --window 142x80 --events >again.txt 2>/dev/null </dev/null
cmp -s monkey.txt again.txt || fail "the same seed played another game"
echo "monkey replay: $(wc -l <monkey.txt) event lines, replayed alike"
