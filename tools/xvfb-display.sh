# Sourced by the picture scripts (pictures.sh, sdk-pictures.sh): a virtual display of their
# own, and the helpers that find a program's window on it and type into it.

# shellcheck shell=sh
xvfb_pid=""
key_delay=300  # milliseconds between the keys that keys types

# start_display WORK SCREEN: starts Xvfb with one screen of SCREEN (WIDTHxHEIGHTxDEPTH) on
# a free display (-noreset: it stays up when its last client leaves), its number written
# into WORK/display; sets xvfb_pid and exports DISPLAY. Fails when no display came up
# within 10 s.
start_display() {
  : >"$1/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$2" -nolisten tcp 3>"$1/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ "$(wc -l <"$1/display")" -ge 1 ] && break
    sleep 0.1
  done
  if [ "$(wc -l <"$1/display")" -lt 1 ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  DISPLAY=":$(cat "$1/display")"
  export DISPLAY
}

# stop_display: ends the Xvfb that start_display started (if it did).
stop_display() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}

# window_of PID: the id of process PID's visible window (waits up to 20 s).
window_of() {
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window appeared" >&2
  return 1
}

# keys WINDOW KEYS: the keys (xdotool's names, one argument each) typed into WINDOW,
# focused first (xterm ignores sent events), key_delay milliseconds apart.
keys() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  # shellcheck disable=SC2086 # one argument per key
  xdotool key --delay "$key_delay" $2
}
