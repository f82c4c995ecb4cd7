#!/usr/bin/env bash
# A desktop session under Xvfb, driven by a script, is recorded (--record and the data folder's
# last-session.txt); belvaro-headless replays the recording to the same event lines, frame for
# frame, and the same final scene. A recording cut off mid-line, and one left by a player killed
# in the middle of a session, replay up to where they stop with one log line (or none) and exit 0.
# A second session keeps the first one's recording as previous-session.txt.
#
#   record-replay.sh PLAYER HEADLESS SCRIPT WORK_DIR
# Exit 77 (skipped) when Xvfb is not installed.
set -u
player=$1
headless=$2
script=$3
work=$4

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
source "$(dirname "${BASH_SOURCE[0]}")/../../app/desktop/smoke/xvfb-display.sh"
start_xvfb "record and replay" "$work"

play() {  # OUTPUT_PREFIX ARGS... : one desktop session
  local prefix=$1
  shift
  timeout 120 "${on_xvfb[@]}" "$player" --events --window 284x160 --writable "$work/data" "$@" \
    >"$work/$prefix-events.txt" 2>"$work/$prefix-log.txt" </dev/null
}
fail() {
  echo "record and replay: $1"
  for file in "${@:2}"; do echo "--- $file"; tail -n 60 "$work/$file"; done
  exit 1
}
# Event lines only: the player also prints the shared picture's path.
events() { grep -E '^[0-9]+\.[0-9]{3} ' "$1"; }

play session --seed 11 --script "$script" --record "$work/recording.txt"
status=$?
[[ $status -eq 0 ]] || fail "the session ended with $status" session-log.txt
[[ -s recording.txt ]] || fail "no recording was written" session-log.txt
cmp -s recording.txt data/last-session.txt || fail "last-session.txt is not the session's recording"
head -n 2 recording.txt | grep -qx 'recording' || fail "the recording does not start with its args and 'recording'" recording.txt
grep -q '^down .* 2$' recording.txt || fail "the second finger is not in the recording" recording.txt

# The replay: the same event lines on the same frames, the same final scene.
"$headless" --events --script recording.txt >replay-events.txt 2>replay-log.txt </dev/null ||
  fail "the replay failed" replay-log.txt
events session-events.txt >session-lines.txt
events replay-events.txt >replay-lines.txt
diff session-lines.txt replay-lines.txt >replay.diff || fail "the replay's events differ from the session's" replay.diff
final=$(grep -o 'scene [A-Za-z_0-9]*$' session-lines.txt | tail -n 1)
replay_final=$(grep -o 'scene [A-Za-z_0-9]*$' replay-lines.txt | tail -n 1)
[[ -n "$final" && "$final" == "$replay_final" ]] ||
  fail "the session ended on \"$final\", its replay on \"$replay_final\"" session-lines.txt
[[ $(grep -c 'scene ' session-lines.txt) -ge 5 ]] || fail "the session went through too few screens" session-lines.txt

# Cut in the middle of an input line about two thirds through, as a crash mid-write leaves it.
lines=$(wc -l <recording.txt)
cut_line=$(awk -v from=$((lines * 2 / 3)) 'NR >= from && /^(down|move|up|back)/ { print NR; exit }' recording.txt)
[[ -n "$cut_line" ]] || fail "no input line to cut in" recording.txt
{ head -n $((cut_line - 1)) recording.txt; sed -n "${cut_line}p" recording.txt | head -c 5; } >cut.txt
"$headless" --events --script cut.txt >cut-events.txt 2>cut-log.txt </dev/null || fail "the cut recording failed" cut-log.txt
[[ $(grep -c 'stops in the middle of line' cut-log.txt) -eq 1 ]] || fail "no single log line about the cut" cut-log.txt
events cut-events.txt >cut-lines.txt
count=$(wc -l <cut-lines.txt)
[[ $count -gt 0 ]] && head -n "$count" replay-lines.txt | cmp -s - cut-lines.txt ||
  fail "the cut replay is not the start of the whole one" cut-lines.txt

# A player killed in the middle of a session leaves a recording that replays to where it stopped.
cp recording.txt first-session.txt
"${on_xvfb[@]}" "$player" --window 284x160 --writable "$work/data" --script "$script" >killed-events.txt 2>killed-log.txt </dev/null &
killed_pid=$!
sleep 5
kill -KILL "$killed_pid" 2>/dev/null
wait "$killed_pid" 2>/dev/null
cmp -s data/previous-session.txt first-session.txt || fail "the first session was not kept as previous-session.txt"
[[ -s data/last-session.txt ]] || fail "the killed session left no recording"
"$headless" --events --script data/last-session.txt >killed-replay.txt 2>killed-replay-log.txt </dev/null ||
  fail "the killed session's recording does not replay" killed-replay-log.txt
grep -q 'scene MainScreen' killed-replay.txt || fail "the killed session's replay did not reach the title" killed-replay.txt

echo "record and replay: $(wc -l <session-lines.txt) event lines replayed alike, ending on $final; cut at line $cut_line"
