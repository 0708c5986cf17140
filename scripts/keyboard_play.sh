#!/usr/bin/env bash
# Plays the real window under a virtual screen with the keyboard alone, from the main menu
# to a game over and on into the next runs until it has replayed each state that once
# locked a player out (twelve minutes at most; once the level-up and the page are
# replayed it lets the guns stand, so that the run ends):
#   - Escape during a level-up's coin count-up, then CONTINUE (Enter): play goes on with
#     no pause panel over it;
#   - the bomb or wormhole tutorial page, a click beside the pickup: the page stays, the
#     board waits, and Escape twice (pause, resume) plays on;
#   - Escape as the last gun falls: the game over still resets;
#   - Escape while an interstitial shows (after a level-up or the game over), then Escape
#     once its close control is up: the ad closes and the game goes on; after the game over
#     it reloads, and Enter starts the next run.
# Each check prints PASS or FAIL; the exit code is the number of failures (2 for a setup
# error). Usage: scripts/keyboard_play.sh [BINARY]   (default: build/release/skylanes)
# Needs xvfb-run, xdotool, sqlite3 and ImageMagick (scripts/packages.txt).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-$root/build/release/skylanes}
screen=720x1280x24
source "$root/scripts/xvfb_window.sh"

log=$data/game.log
state=$data/state.json
shots=$data/shots
mkdir -p "$shots"

not() { ! "$@"; }

# The first reset is an even ad occasion, so an interstitial follows the game over; strong
# bullets from level 2 on, so that level-ups and pickups come within the one run.
seed_prefs "$data" "INSERT OR REPLACE INTO prefs VALUES('interitt', 1);
  INSERT OR REPLACE INTO prefs VALUES('Level', 2);
  INSERT OR REPLACE INTO prefs VALUES('BulletPowerLevel', 12);"

open_window --mute --seed 5 --data-dir "$data" --log "$log" --state "$state"

shot() { import -window root "$shots/$1.png"; }
# Whether the board moves: two frames a third of a second apart differ in many pixels.
moving() {
  shot a; sleep 0.33; shot b
  local changed
  changed=$(compare -metric AE -fuzz 8% "$shots/a.png" "$shots/b.png" null: 2>&1 || true)
  (( ${changed%.*} > 3000 ))
}
# Whether a dim panel covers the board: the sky at the left edge is dark.
dimmed() {
  local blue
  blue=$(convert "$shots/b.png" -crop 1x1+12+600 -format '%[fx:int(255*b)]' info:)
  (( blue < 110 ))
}
# An interstitial that opened since the last look: Escape behind it (once a pause under it
# froze the game for good), then Escape again once its close control is up.
ads_seen=0
handle_ad() {
  (( $(lines 'HandleAdOpened event received') > ads_seen )) || return 0
  ads_seen=$(lines 'HandleAdOpened event received')
  key Escape
  sleep 3.5
  key Escape
  sleep 0.8
  check "escape behind an interstitial, then closing it with a key" \
    test "$(lines 'HandleAdClosed event received')" -ge "$ads_seen"
}

key Return  # PLAY
sleep 1.6
key Return  # closes the move tutorial's page
loads=$(lines $'\tRequestInterstitial()')
checks=$(lines 'GameOverCheck()')
bomb_pages=$(lines 'TutoEnableCo(1,8)')
time_pages=$(lines 'TutoEnableCo(2,9)')
level_up_replayed=0 page_replayed=0 game_over_replayed=0 runs=0 escaped_at=-100
level_ups_seen=$(level_ups)
moves=(Left Right 1 3 2 Right Left)
deadline=$((SECONDS + 720))
i=0
while (( SECONDS < deadline )) && kill -0 "$pid" 2>/dev/null; do
  i=$((i + 1))
  if (( level_up_replayed && page_replayed )); then
    (( i % 8 )) || key Return  # the guns stand: the run ends soon; CONTINUE at level-ups
  else
    key "${moves[$((i % ${#moves[@]}))]}"
  fi
  sleep 0.25
  if (( ! level_up_replayed )) && (( $(level_ups) > level_ups_seen )); then
    key Escape  # within the slow-down and the coin count-up
    sleep 1.5
    handle_ad   # a level-up may show one first
    sleep 1
    key Return  # CONTINUE
    sleep 0.6
    check "escape in a level-up's count-up, then continue: play goes on" moving
    check "  ... with no pause panel over it" not dimmed
    level_up_replayed=1
  fi
  if (( ! page_replayed )) && { (( $(lines 'TutoEnableCo(1,8)') > bomb_pages )) ||
                                (( $(lines 'TutoEnableCo(2,9)') > time_pages )); }; then
    bomb_pages=$(lines 'TutoEnableCo(1,8)')
    time_pages=$(lines 'TutoEnableCo(2,9)')
    frozen=0
    for _ in $(seq 40); do moving || { frozen=1; break; }; done  # until the page comes
    if (( frozen )) && not dimmed; then
      xdotool mousemove --window "$wid" 40 260 click 1  # beside the pickup
      sleep 0.8
      check "a click beside the pickup: the page keeps the board waiting" not moving
      key Escape; sleep 0.4; key Escape; sleep 0.6
      check "  ... and pause, resume plays on" moving
      page_replayed=1
    fi
  fi
  if (( $(lines 'GameOverCheck()') > checks )); then
    checks=$(lines 'GameOverCheck()')
    sleep 0.8   # GAME OVER is up when that gun was the last
    key Escape  # a pause here once froze the game over for good
    sleep 0.3
    key Escape
    escaped_at=$SECONDS
  fi
  handle_ad
  if (( $(lines $'\tRequestInterstitial()') > loads )); then  # the next run's scene
    loads=$(lines $'\tRequestInterstitial()')
    runs=$((runs + 1))
    (( SECONDS - escaped_at < 10 )) && game_over_replayed=1  # that gun was the last
    (( runs == 1 )) && check "a run played to its game over with the keyboard alone" true
    sleep 1.5
    key Return  # PLAY in the new scene
    sleep 1.5
    check "the next run plays" moving
  fi
  # Plays on until every state has been replayed.
  (( runs && game_over_replayed && level_up_replayed && page_replayed && ads_seen )) && break
done

check "a game over reached with the keyboard alone" test "$runs" -ge 1
check "escape as the last gun fell, and the game over still reset" test "$game_over_replayed" = 1
check "an interstitial came and was replayed" test "$ads_seen" -ge 1
check "a level-up came and was replayed" test "$level_up_replayed" = 1
check "a pickup's tutorial page came and was replayed" test "$page_replayed" = 1
close_window
check "the window closed cleanly, writing the state" test "$code" = 0 -a -s "$state"
check "no failure in the log" not grep -E "failed|missing reference" "$log"
exit "$failures"
