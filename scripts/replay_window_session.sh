#!/usr/bin/env bash
# Plays the real window under a virtual screen with xdotool while recording the session
# (--record), then replays the file headless and compares: the state and the log must be
# the same, byte for byte. The session: PLAY, gun moves with the mouse and the keys, a
# level-up with a purchase, a pause, a resize, a focus loss, the game over and the next run.
# Prints PASS or FAIL per check; the exit code is the number of failures (2 for a setup
# error). Usage: scripts/replay_window_session.sh [BINARY]   (default: build/release/skylanes);
# for the sanitizer build: ASAN_OPTIONS=detect_leaks=0 scripts/replay_window_session.sh
# build/asan/skylanes (Mesa leaves a few bytes behind at exit).
# Needs xvfb-run, xdotool, sqlite3, xmessage and ImageMagick (scripts/packages.txt).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-$root/build/release/skylanes}
screen=1000x1400x24
source "$root/scripts/xvfb_window.sh"

# Strong bullets from level 2 and coins to spend, so that a level-up with a purchase comes
# soon; the first reset is an ad occasion, so an interstitial follows the game over.
seed_prefs "$data/play" "INSERT OR REPLACE INTO prefs VALUES('interitt', 1);
  INSERT OR REPLACE INTO prefs VALUES('Level', 2);
  INSERT OR REPLACE INTO prefs VALUES('Coin', 5000);
  INSERT OR REPLACE INTO prefs VALUES('BulletPowerLevel', 12);"

log=$data/window.log
open_window --mute --data-dir "$data/play" --log "$log" --state "$data/window.json" \
  --record "$data/session.rpl"

drag() {  # X1 Y1 X2 Y2, window pixels
  xdotool mousemove --window "$wid" "$1" "$2" mousedown 1 sleep 0.1 \
    mousemove --window "$wid" $(( ($1 + $3) / 2 )) "$4" sleep 0.1 \
    mousemove --window "$wid" "$3" "$4" mouseup 1 2>/dev/null
}
# Whether a dim panel (the pause menu) covers the board: the sky at the left edge is dark.
dimmed() {
  import -window "$wid" "$data/shot.png"
  local blue
  blue=$(convert "$data/shot.png" -crop 1x1+12+450 -format '%[fx:int(255*b)]' info:)
  (( blue < 110 ))
}
close_ad() {  # behind an interstitial: Escape once its close control is up
  (( $(lines 'HandleAdOpened event received') > $(lines 'HandleAdClosed event received') )) ||
    return 0
  sleep 3.5
  key Escape
  sleep 0.8
}

# Runs end at their game over with the next run's scene, which the game loads anew.
runs() { lines $'\tRequestInterstitial()'; }

# Pause, resume; a resize, a drag in the new size; a focus loss, the focus back, resume.
interrupt() {
  key Escape; sleep 0.8; key Escape
  sleep 0.5
  xdotool windowsize "$wid" 540 960 2>/dev/null
  sleep 1
  drag 270 900 90 900
  xmessage -geometry +800+10 "elsewhere" &
  other=$!
  sleep 1
  xdotool windowfocus "$(xdotool search --pid "$other" 2>/dev/null | head -1)" 2>/dev/null
  sleep 1
  check "a focus loss paused the run" dimmed
  kill "$other" 2>/dev/null
  other=""
  xdotool windowfocus "$wid" 2>/dev/null
  sleep 0.3
  key Escape  # resume
}

key Return  # PLAY
sleep 1.6
key Return  # the move tutorial's page
drag 360 1200 120 1200
moves=(Left Right 1 3 2)
seen=$(level_ups) started=$(runs) bought=0 interrupted=0 ended=0 i=0
deadline=$((SECONDS + 600))
while (( SECONDS < deadline )) && kill -0 "$pid" 2>/dev/null; do
  i=$((i + 1))
  # Once the level-up and the interruptions are done the guns stand, so that the run ends;
  # CONTINUE now and then for the level-ups that come meanwhile.
  if (( bought && interrupted )); then
    (( i % 8 )) || key Return
  else
    key "${moves[$((i % ${#moves[@]}))]}"
  fi
  sleep 0.3
  close_ad
  if (( $(level_ups) > seen )); then
    seen=$(level_ups)
    sleep 3  # the slow-down, the coin count-up and the upgrade panel sliding in
    close_ad
    if (( ! bought )); then
      xdotool mousemove --window "$wid" 130 740 click 1 2>/dev/null  # the POWER card
      sleep 1
      bought=1
    fi
    key Return  # CONTINUE
    sleep 1
  fi
  if (( bought && ! interrupted )); then
    interrupt
    interrupted=1
  fi
  if (( $(runs) > started )); then  # a game over, and the next run's scene
    started=$(runs)
    ended=$((ended + 1))
    sleep 1.5
    key Return  # PLAY
    sleep 2
    (( bought && interrupted )) && break
  fi
done
check "a level-up came" test "$bought" = 1
check "a game over and the next run" test "$ended" -ge 1
close_window
check "the window closed cleanly" test "$code" = 0 -a -s "$data/window.json"
check "  ... with the purchase stored" \
  test "$(sqlite3 "$data/play/prefs.db" "SELECT value FROM prefs WHERE key='BulletPowerLevel'")" -gt 12
"$bin" --headless --replay "$data/session.rpl" --data-dir "$data/again" \
  --log "$data/replay.log" --state "$data/replay.json"
check "the replay ran to its end" test $? = 0
check "  ... to the same state" cmp "$data/window.json" "$data/replay.json"
check "  ... and the same log" cmp "$log" "$data/replay.log"
echo "replay: $(stat -c %s "$data/session.rpl") bytes for $(( SECONDS )) seconds of play"
exit "$failures"
