#!/usr/bin/env bash
# Plays the real window under a virtual screen with the mouse, as a player would, and keeps
# the last frame of each run as the README's screenshots: the menu, a run with signs and
# bullets, the level-up panel that a run played with the mouse reaches, the pause menu, the
# settings, and the game-over card of a run whose gun is never moved.
# Usage: scripts/readme_screenshots.sh [BINARY]   (default: build/release/skylanes)
# Needs xvfb-run and xdotool (scripts/packages.txt) and ImageMagick's import (Debian's
# imagemagick, only for this script). The points are the 720 x 1280 layout's.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-$root/build/release/skylanes}
out=$root/docs/screenshots
mkdir -p "$out"
screen=720x1280x24
source "$root/scripts/xvfb_window.sh"

play_button="360 690"
pause_button="668 46"
settings_button="360 600"  # on the pause panel
board="360 900"            # a tap there closes the move tutorial page
pads=("150 1100" "360 1150" "570 1100")  # the floor buttons of lanes 1 to 3

# Starts the game for FRAMES frames writing the last one to FILE, from new progress in
# $data; sets $pid and $wid.
start() {
  local frames=$1 file=$2
  rm -rf "$data"
  data=$(mktemp -d)
  open_window --mute --seed 3 --frames "$frames" --screenshot "$file" --data-dir "$data"
}

click() { xdotool mousemove --window "$wid" $1 click 1; }

# Drags from lane FROM's floor button to lane TO's (0 to 2).
drag() {
  xdotool mousemove --window "$wid" ${pads[$1]} mousedown 1 sleep 0.15 \
    mousemove --window "$wid" ${pads[$2]} sleep 0.15 mouseup 1
}

# Moves the gun across the lanes until the game exits.
sweep() {
  local at=1 i=0 to order=(0 1 2 1)
  while kill -0 "$pid" 2>/dev/null; do
    to=${order[$((i % 4))]}
    i=$((i + 1))
    [[ $to == "$at" ]] && continue
    drag "$at" "$to" 2>/dev/null || true
    at=$to
    sleep 2.5
  done
}

start 60 "$out/menu.png"
wait "$pid"

start 420 "$out/run.png"
click "$play_button"
sleep 2
drag 1 0
wait "$pid"

start 5400 "$out/levelup.png"
click "$play_button"
sleep 1
sweep
wait "$pid"

# Play, close the move tutorial page, pause.
pause() {
  click "$play_button"
  sleep 2
  click "$board"
  sleep 0.5
  click "$pause_button"
}

start 600 "$out/pause.png"
pause
wait "$pid"

start 600 "$out/settings.png"
pause
sleep 0.5
click "$settings_button"
wait "$pid"

# The card stays three seconds: the window is read while it is up.
start 7200 /dev/null
click "$play_button"
sleep 2
click "$board"
until grep -q "GameOverCheck()" "$data/skylanes.log" 2>/dev/null; do sleep 0.2; done
sleep 1.5
import -window "$wid" "$out/gameover.png"
close_window
echo "screenshots in $out"
