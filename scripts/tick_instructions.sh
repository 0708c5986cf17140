#!/usr/bin/env bash
# Counts the instructions of the world's frame ticks (callgrind) over a headless autoplay run
# that starts at a saved level with every tutorial page seen: a figure that, unlike a time,
# does not change with the machine's load.
#
#   scripts/tick_instructions.sh [BINARY [LEVEL [FRAMES [SEED]]]]
#       default: build/release/skylanes, level 12, 20000 frames, seed 5
#
# Needs valgrind and sqlite3.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/release/skylanes}
level=${2:-12}
frames=${3:-20000}
seed=${4:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 15: every tutorial page seen, so that none freezes the board.
sqlite3 "$work/prefs.db" "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
  INSERT INTO prefs VALUES('Level', $level), ('TutoVars', 15);"
valgrind --tool=callgrind --toggle-collect='sky::World::Tick*' \
  --callgrind-out-file="$work/callgrind.out" "$binary" --headless --autoplay \
  --frames "$frames" --seed "$seed" --data-dir "$work" --log "$work/log" 2>&1 |
  grep -o 'Collected : [0-9]*' | sed "s/Collected :/World::Tick instructions over $frames frames:/"
