#!/usr/bin/env bash
# Runs the desktop player on a private Xvfb display through a script and checks that it
# hands over from the splash to the title screen (and on to the level building once the game
# has one), that going to the background and back pauses and resumes the music, and that the
# shots of the window were written.
#
#   xvfb-smoke.sh BINARY SCRIPT WORK_DIR EXPECT_LEVEL(0|1)
# Exit 77 (skipped) when Xvfb is not installed.
set -u
binary=$1
script=$2
work=$3
expect_level=$4

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
source "$(dirname "${BASH_SOURCE[0]}")/xvfb-display.sh"
start_xvfb "desktop smoke" "$work"

timeout 90 "${on_xvfb[@]}" "$binary" --events --window 1136x640 --writable "$work/data" --script "$script" \
  >"$work/events.txt" 2>"$work/log.txt"
status=$?
fail() {
  echo "desktop smoke: $1"
  echo "--- events"; cat "$work/events.txt"
  echo "--- log"; tail -n 40 "$work/log.txt"
  exit 1
}
[[ $status -eq 0 ]] || fail "belvaro exited with $status"

# The scenes in the order they must come.
expected=("scene SplashScreen" "scene MainScreen")
[[ "$expect_level" == 1 ]] && expected+=("scene Level_Screen")
scenes=$(grep -o 'scene [A-Za-z_0-9]*' "$work/events.txt")
position=0
for scene in "${expected[@]}"; do
  line=$(printf '%s\n' "$scenes" | grep -n -x "$scene" | head -n 1 | cut -d: -f1)
  [[ -n "$line" && "$line" -gt "$position" ]] || fail "\"$scene\" did not come (in order)"
  position=$line
done

# The music starts with the game, pauses in the background and comes back with it.
for line in 'music play "music.mp3" loop' 'music pause' 'music resume'; do
  grep -q -F "$line" "$work/events.txt" || fail "no \"$line\" event"
done

# Each shot is a PNG of the whole window.
for shot in title.png level.png; do
  [[ -s "$shot" ]] || fail "no shot $shot"
  [[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || fail "$shot is not a PNG"
  size=$(od -An -tu1 -j16 -N8 "$shot" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [[ "$size" == "1136x640" ]] || fail "$shot is $size, not the 1136x640 window"
done
echo "desktop smoke: ${expected[*]}; shots in $work"
