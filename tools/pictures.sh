#!/bin/sh
# make pictures: the README's pictures, made again from the built programs.
#   docs/window.png           qdvdemo in its SDL2 window (under Xvfb)
#   docs/terminal-text.png    qdvdemo's dialogue in an xterm (under Xvfb)
#   docs/terminal-graphics.png  a graphics screen in the same xterm (sixel pictures)
#   docs/terminal-blocks.png  the same in an xterm without pictures (block symbols)
#   docs/study-terminal-160x50.png  the study panel in a 160 x 50 xterm (sixel pictures)
#   docs/terminal-80x24-cells.png  the status report at 80 x 24: ours, chafa, chafa's quadrants
#   docs/terminal-80x24-readable.png  the same in the readable view (texts as characters)
#   docs/animated.png         an animated screen (the gallery's --animate)
#   docs/contact-mode0.png, docs/contact-mode1.png  every page of each mode
#   dist/icons/qdvdemo-N.png  the desktop icon at N x N (16 to 256), from the 256-colour page
# Usage: tools/pictures.sh BUILD_DIR
set -eu
build=${1:-build}
bin="$build/bin"
work=$(mktemp -d)
# shellcheck source=tools/xvfb-display.sh
. "$(dirname "$0")/xvfb-display.sh"
cleanup() {
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A display of our own.
start_display "$work" 1600x1200x24

# The window: the status report, then the ellipses drawn for a few seconds.
SDL_RENDER_DRIVER=software "$bin/qdvdemo" --host window --mode 0 --screenshots "$work" >/dev/null 2>&1 &
demo=$!
win=$(window_of $demo)
xdotool windowsize --sync "$win" 800 600 2>/dev/null || true
sleep 2
keys "$win" "space space"
sleep 5
import -window "$win" docs/window.png
kill $demo 2>/dev/null || true
wait $demo 2>/dev/null || true

# The terminal: qdvdemo on the terminal host in an xterm, truecolour. $1: the xterm's
# terminal id (vt340 answers that it shows sixel pictures, vt220 does not: quadrant
# blocks), $2: the graphics picture, $3: the dialogue's picture (optional).
terminal_pictures() {
  COLORTERM=truecolor xterm -tn xterm-256color -ti "$1" -geometry 128x40 -fa 'DejaVu Sans Mono' -fs 8 \
    -bg black -fg grey80 -e "$bin/qdvdemo" --host terminal --screenshots "$work" >/dev/null 2>&1 &
  term=$!
  win=$(window_of $term)
  sleep 2
  [ -n "${3:-}" ] && import -window "$win" "$3"
  keys "$win" "0"
  sleep 3
  keys "$win" "space space"
  sleep 5
  import -window "$win" "$2"
  kill $term 2>/dev/null || true
  wait $term 2>/dev/null || true
}
terminal_pictures vt340 docs/terminal-graphics.png docs/terminal-text.png
terminal_pictures vt220 docs/terminal-blocks.png

# The terminal's study panel in a 160 x 50 xterm with sixel pictures: shown at the prompt
# (so every pixel's writer is kept), the status report drawn and held at its key wait, the
# pixel cursor moved with the arrow keys onto a letter of "Current fill color".
COLORTERM=truecolor xterm -tn xterm-256color -ti vt340 -xrm 'XTerm*decTerminalID: vt340' \
  -xrm 'XTerm*numColorRegisters: 256' -geometry 160x50 -fa 'DejaVu Sans Mono' -fs 10 -b 0 \
  -bg black -fg grey80 -e "$bin/qdvdemo" --host terminal --screenshots "$work" >/dev/null 2>&1 &
term=$!
win=$(window_of $term)
sleep 2
keys "$win" "ctrl+F1"
keys "$win" "0"
sleep 3
keys "$win" "ctrl+F4 Left"
xdotool key --delay 40 $(printf 'shift+Left %.0s' $(seq 18)) Left Left Left Left \
  $(printf 'shift+Down %.0s' $(seq 4)) $(printf 'Down %.0s' $(seq 9))
sleep 2
import -window "$win" docs/study-terminal-160x50.png
kill $term 2>/dev/null || true
wait $term 2>/dev/null || true

# The status report in an 80 x 24 xterm without pictures: the terminal host's own cells
# beside chafa's default symbols and chafa with quadrants only (from the gallery's page,
# stretched to 4:3 as the screen shows it).
"$bin/qdvdemo-gallery" --mode 0 --out "$work/status" >/dev/null
convert "$work"/status/02-*.png -filter point -resize '640x480!' "$work/status.png"
in_xterm_80x24() {  # $1: the command, $2: the picture, $3: a key to type first (optional)
  COLORTERM=truecolor xterm -tn xterm-256color -ti vt220 -geometry 80x24 -fa 'DejaVu Sans Mono' -fs 8 \
    -bg black -fg grey80 -e sh -c "$1" >/dev/null 2>&1 &
  term=$!
  win=$(window_of $term)
  sleep 2
  [ -n "${3:-}" ] && keys "$win" "$3"
  sleep 4
  import -window "$win" "$2"
  kill $term 2>/dev/null || true
  wait $term 2>/dev/null || true
}
in_xterm_80x24 "$bin/qdvdemo --host terminal" "$work/cells-ours.png" "0 ctrl+F6"  # the cells alone
# (chafa's last line feed left out, so that nothing scrolls.)
in_xterm_80x24 "printf '%s' \"\$(chafa -s 80x24 $work/status.png)\"; sleep 30" "$work/cells-chafa.png"
in_xterm_80x24 "printf '%s' \"\$(chafa -s 80x24 --symbols quad $work/status.png)\"; sleep 30" "$work/cells-quad.png"
convert "$work/cells-ours.png" "$work/cells-chafa.png" "$work/cells-quad.png" -bordercolor white -border 4 +append \
  docs/terminal-80x24-cells.png
# The same with the readable view, as it starts at 80 x 24: the texts as characters.
in_xterm_80x24 "$bin/qdvdemo --host terminal" docs/terminal-80x24-readable.png 0

# An animated screen, and the contact sheets.
"$bin/qdvdemo-gallery" --animate --out "$work/animated" >/dev/null
cp "$work/animated/08-setrgbpalette-demonstration-animated.png" docs/animated.png
"$bin/qdvdemo-gallery" --mode 0 --out "$work/mode0" --contact docs/contact-mode0.png >/dev/null
"$bin/qdvdemo-gallery" --mode 1 --out "$work/mode1" --contact docs/contact-mode1.png >/dev/null

# The icon: a square of the 256-colour page (240 x 200 pixels are square at 4:3).
# Sharp pixels at the full size, averaged ones at the small sizes.
convert "$work"/mode0/07-*.png -crop 120x100+2+12 +repage -filter point -resize '256x256!' -strip dist/icons/qdvdemo-256.png
for size in 16 22 24 32 48 64 128; do
  convert "$work"/mode0/07-*.png -crop 120x100+2+12 +repage -resize "${size}x${size}!" -strip "dist/icons/qdvdemo-$size.png"
done
echo "pictures made in docs/ and dist/icons/"
