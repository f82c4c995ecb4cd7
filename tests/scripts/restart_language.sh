#!/bin/bash
# A language picked in the popup is stored, and the next run with the same writable folder hands that number
# to the host at start instead of the device language's index.
#   restart_language.sh BINARY WORK_DIR
set -u
binary=$1 work=$2
rm -rf "$work" && mkdir -p "$work/data" && cd "$work" || exit 1
printf 'wait 3\ntap 148 700\ntap 605 393\nwait 0.5\nquit\n' >pick.txt
printf 'wait 0.1\nquit\n' >start.txt

"$binary" --events --lang en --writable data --script pick.txt >pick.events 2>pick.log </dev/null || {
  echo "the picking run failed"; cat pick.log; exit 1; }
grep -q '^[0-9.]* setting MyMultiLanguageID 6$' pick.events || {
  echo "the pick was not stored"; cat pick.events; exit 1; }

"$binary" --events --lang en --writable data --script start.txt >again.events 2>again.log </dev/null || {
  echo "the second run failed"; cat again.log; exit 1; }
first=$(grep -m1 'call_multilang' again.events)
[[ $first == *'"6"' ]] || { echo "the second run handed over: $first"; exit 1; }

"$binary" --events --lang en --script start.txt >fresh.events 2>fresh.log </dev/null || exit 1
first=$(grep -m1 'call_multilang' fresh.events)
[[ $first == *'"13"' ]] || { echo "a run without a stored pick handed over: $first"; exit 1; }
echo "stored pick handed over at the next start"
