# Sourced by the desktop player's checks that need a window: a private Xvfb display for the rest of
# the script, stopped at exit.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/xvfb-display.sh"
#   start_xvfb "desktop smoke" "$work"        # exits 77 (skipped) when Xvfb is not installed
#   "${on_xvfb[@]}" "$binary" --events ...    # the player on that display, software GL, no sound device
#
# X11, D-Bus and the GL driver keep allocations for the life of the process, so a sanitizer build's
# leak report would be about them, not the game: the leak check is off from here on (the game's own
# leaks are checked by the unit tests).

# NAME (for messages) WORK_DIR (an existing folder; gets the display file and xvfb.log)
start_xvfb() {
  local name=$1 work=$2
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "$name: Xvfb is not installed (apt-get install xvfb); skipped"
    exit 77
  fi
  # Xvfb picks a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null' EXIT
  for _ in $(seq 1 100); do
    [[ -s "$work/display" ]] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "$name: Xvfb did not start:"
      cat "$work/xvfb.log"
      exit 1
    fi
    sleep 0.1
  done
  local display
  display=$(tr -d '[:space:]' <"$work/display")
  if [[ -z "$display" ]]; then
    echo "$name: Xvfb gave no display number"
    exit 1
  fi
  # A command prefix, not a function: a player started with & is then the process $! names.
  on_xvfb=(env DISPLAY=":$display" SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy)
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}
