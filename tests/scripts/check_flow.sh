#!/bin/bash
# Runs one headless script and checks its --events output against an expectation file.
#   check_flow.sh BINARY SCRIPT EXPECT WORK_DIR
# Expectation lines, in order ("#" comments and blank lines are skipped):
#   TEXT        the next event line (after the previous match) that starts with TEXT
#   ! TEXT      no event line at all starts with TEXT
#   = N TEXT    exactly N event lines, anywhere, contain TEXT (one screen built, one call made)
#   png FILE    the shot FILE (relative to WORK_DIR) is a PNG, unless the run drew without pixels
#   picture FILE WxH rgba   FILE is a PNG of that size with an alpha channel (same exception)
# A script whose first line is "# args: OPTIONS" runs with those options too.
set -u
binary=$1 script=$2 expect=$3 work=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
# A first line "# args: ..." gives the run more options (e.g. the device language).
read -r -a extra <<<"$(sed -n '1s/^# args: //p' "$script")"
# Flows check events, not pixels: a small window of the usual 16:9 shape lays the game out alike and
# keeps the software rasteriser cheap. BELVARO_FLOW_WINDOW=1280x720 gives shots worth looking at.
if [[ " ${extra[*]} " != *" --window "* ]]; then
  extra+=(--window "${BELVARO_FLOW_WINDOW:-320x180}")
fi
"$binary" --events --seed 3 "${extra[@]}" --script "$script" >events.txt 2>log.txt </dev/null
code=$?
if [ "$code" -ne 0 ]; then
  echo "belvaro-headless exited with $code"; cat log.txt; exit 1
fi
mapfile -t events <events.txt
position=0
failed=0
while IFS= read -r want || [ -n "$want" ]; do
  case "$want" in ''|'#'*) continue ;; esac
  if [[ $want == '! '* ]]; then
    text=${want#! }
    for line in "${events[@]}"; do
      if [[ $line == "$text"* ]]; then echo "unexpected: $line"; failed=1; fi
    done
  elif [[ $want == '= '* ]]; then
    rest=${want#= }
    count=${rest%% *} text=${rest#* }
    seen=0
    for line in "${events[@]}"; do
      if [[ $line == *"$text"* ]]; then seen=$((seen + 1)); fi
    done
    if [ "$seen" -ne "$count" ]; then echo "expected $count event lines with: $text (found $seen)"; failed=1; fi
  elif [[ $want == 'png '* ]]; then
    file=${want#png }
    if grep -q "null renderer" log.txt; then
      echo "no renderer producing pixels here: $file not checked"
    elif [ "$(head -c 8 "$file" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
      echo "the shot $file is missing or not a PNG"; failed=1
    fi
  elif [[ $want == 'picture '* ]]; then
    read -r _ file size kind <<<"$want"
    if grep -q "null renderer" log.txt; then
      echo "no renderer producing pixels here: $file not checked"
    else
      # IHDR: width and height big-endian from byte 16, the colour type at byte 25 (6 = RGBA).
      read -r -a b <<<"$(od -An -tu1 -j16 -N10 "$file" 2>/dev/null)"
      got="$(( (b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3] ))x$(( (b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7] ))"
      [ "${b[9]:-}" = 6 ] && got="$got rgba" || got="$got colour-type-${b[9]:-none}"
      if [ "$got" != "$size $kind" ]; then echo "the picture $file is $got, not $size $kind"; failed=1; fi
    fi
  else
    found=-1
    for ((i = position; i < ${#events[@]}; i++)); do
      if [[ ${events[i]} == "$want"* ]]; then found=$i; break; fi
    done
    if [ "$found" -lt 0 ]; then
      echo "missing (after event $position): $want"; failed=1
    else
      position=$((found + 1))
    fi
  fi
done <"$expect"
if [ "$failed" -ne 0 ]; then
  echo "--- events"; cat events.txt; echo "--- log"; tail -n 40 log.txt
fi
exit $failed
