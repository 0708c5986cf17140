# shellcheck shell=bash disable=SC2034,SC2154  # bin, screen and log are the caller's; code is for it
# The start-up shared by the scripts that play the real window under a virtual screen with
# xdotool (keyboard_play.sh, replay_window_session.sh): sourced, not run. Before sourcing,
# the script sets `bin` (the game) and `screen` (the virtual screen, WxHxDEPTH); sourcing
# re-runs it under xvfb-run once, then gives it:
#   data       a fresh folder, kept on a failure for a look (the log, the state, pictures)
#   check      NAME CONDITION...: prints PASS or FAIL and counts the failures in `failures`
#   seed_prefs DIR SQL: a data folder whose stored progress the SQL has changed
#   open_window ARGS...: starts the window in the background (`pid`) and waits for it (`wid`)
#   close_window: closes it as a desktop does (SIGTERM), its exit code in `code`
#   key, lines, level_ups: keys to the window, and counts of lines in the game's `log`
# A window of the script's own that it starts goes in `other`, closed at exit too.

if [[ ${SKYLANES_IN_XVFB:-} != 1 ]]; then
  SKYLANES_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 $screen" "$0" "$@"
fi

data=$(mktemp -d)
failures=0
pid="" other=""
finish() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -n $other ]] && kill "$other" 2>/dev/null
  if (( failures )); then echo "kept: $data"; else rm -rf "$data"; fi
}
trap finish EXIT

check() {  # NAME CONDITION...
  local name=$1
  shift
  if "$@"; then echo "PASS $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}

seed_prefs() {  # DIR SQL
  "$bin" --headless --frames 1 --data-dir "$1" >/dev/null 2>&1
  sqlite3 "$1/prefs.db" "$2"
}

open_window() {  # ARGS...
  "$bin" "$@" &
  pid=$!
  wid=""
  for _ in $(seq 600); do  # a minute, on a busy machine
    wid=$(xdotool search --name "Sky Lanes" 2>/dev/null | head -1 || true)
    [[ -n $wid ]] && break
    sleep 0.1
  done
  [[ -n $wid ]] || { echo "the window did not open" >&2; exit 2; }
  sleep 1.5
}

close_window() {
  kill -TERM "$pid"
  wait "$pid"
  code=$?
  pid=""
}

key() { xdotool key --window "$wid" "$@" 2>/dev/null; }
lines() { grep -c -F -- "$1" "$log" 2>/dev/null || true; }
# Level-ups so far: "ShowAndSetLevel lnext:T des:D" lines whose D reached the target T.
level_ups() {
  grep -F 'ShowAndSetLevel lnext:' "$log" |
    awk '{ split($2, t, ":"); split($3, d, ":"); if (d[2] >= t[2]) n++ } END { print n + 0 }'
}
