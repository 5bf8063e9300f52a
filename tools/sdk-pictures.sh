#!/bin/sh
# make sdk-pictures: docs/SDK.md's pictures of every example on every host, made again from
# the examples as make test-kit builds them against the installed kit:
#   docs/sdk/NAME-window.png     in its SDL2 window (533 x 400, under Xvfb)
#   docs/sdk/NAME-terminal.png   in an 80 x 25 xterm with sixel pictures (under Xvfb)
#   docs/sdk/NAME-page.png       its web page in headless Chromium (800 x 640)
# Each runs at unlimited speed (the plasma takes seconds to draw at the period pace); sketch
# is given a few strokes first in the window and the terminal.
# Usage: tools/sdk-pictures.sh EXAMPLES PAGES PORT   (the built examples, their NAME-page/
# folders, and a free local port for the pages' server)
set -eu
examples=$(cd "$1" && pwd)
pages=$(cd "$2" && pwd)
port=$3
out=docs/sdk
work=$(mktemp -d)
# shellcheck source=tools/xvfb-display.sh
. "$(dirname "$0")/xvfb-display.sh"
server_pid=""
cleanup() {
  stop_display
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir -p "$out"

# A display of our own, 1024 x 768: the window takes its default 533 x 400 there.
start_display "$work" 1024x768x24
key_delay=120

# Up twice, right four times, colour 2, down three times, colour 5, left twice: a few strokes.
strokes="Up Up Right Right Right Right 2 Down Down Down 5 Left Left"

# shot NAME WINDOW FILE: the picture of the window, with the colours it has
shot() {
  import -window "$2" "$work/$1.png"
  convert "$work/$1.png" -strip -colors 256 "PNG8:$3"
}
# take NAME WHERE COMMAND...: runs it, draws, takes its picture, ends it
take() {
  name=$1
  where=$2
  shift 2
  "$@" >/dev/null 2>&1 &
  run=$!
  win=$(window_of $run)
  sleep 2
  [ "$name" != sketch ] || keys "$win" "$strokes"
  sleep 1
  shot "$name-$where" "$win" "$out/$name-$where.png"
  kill $run 2>/dev/null || true
  wait $run 2>/dev/null || true
}

python3 -m http.server --bind 127.0.0.1 --directory "$pages" "$port" >/dev/null 2>&1 &
server_pid=$!
for name in hello bounce plasma sketch hello_c; do
  take "$name" window env SDL_RENDER_DRIVER=software "$examples/$name" --host window --speed max
  take "$name" terminal env COLORTERM=truecolor xterm -tn xterm-256color -ti vt340 -xrm 'XTerm*decTerminalID: vt340' \
    -xrm 'XTerm*numColorRegisters: 256' -geometry 80x25 -fa 'DejaVu Sans Mono' -fs 9 -b 0 -bg black -fg grey80 \
    -e "$examples/$name" --host terminal --speed max
  # The page runs on Chromium's virtual time; sketch's strokes are its own keys' business.
  chromium --headless --disable-gpu --no-sandbox --disable-background-networking --disable-component-update \
    --disable-sync --no-first-run --user-data-dir="$work/chromium" --hide-scrollbars --window-size=800,640 \
    --virtual-time-budget=3000 --screenshot="$work/$name-page.png" \
    "http://127.0.0.1:$port/$name-page/index.html?speed=max" >/dev/null 2>&1
  convert "$work/$name-page.png" -strip -colors 256 "PNG8:$out/$name-page.png"
done
echo "pictures made in $out/"
