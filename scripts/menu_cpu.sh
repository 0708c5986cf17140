#!/usr/bin/env bash
# The share of a core the game's window takes while it stands at the main menu, under a virtual
# screen with Mesa's software renderer, and a screenshot of that screen for comparing builds:
#
#   scripts/menu_cpu.sh [BINARY [SCREENSHOT.png [SECONDS]]]   default: build/release/skylanes
#
# Waits 4 s for the menu, then reads the process's CPU time over SECONDS (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/release/skylanes}")
shot=$(realpath -m "${2:-menu_cpu.png}")
seconds=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 720x1280x24" bash -c '
  "$1" --data-dir "$2/data" --seed 1 --mute > "$2/out" 2>&1 &
  pid=$!
  sleep 4
  ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
  t0=$(ticks)
  sleep "$4"
  t1=$(ticks)
  import -window root "$3"
  kill $pid
  wait $pid || true
  awk -v a="$t0" -v b="$t1" -v hz="$(getconf CLK_TCK)" -v s="$4" \
    "BEGIN { printf \"cores at the menu: %.3f\\n\", (b - a) / hz / s }"
' _ "$binary" "$work" "$shot" "$seconds"
