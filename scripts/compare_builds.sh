#!/usr/bin/env bash
# Plays the same headless games with the release build and the sanitizer build (asan) and
# checks that both write the same state file and log, byte for byte: the autoplay and an
# input script (tests/data/replay_input.txt), each over a range of seeds.
#
#   scripts/compare_builds.sh [SEEDS [FRAMES]]    default: seeds 1 to 10, 36000 frames each
#
# Builds what is missing first. Prints one line per game and exits 1 if any differs.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-10}
frames=${2:-36000}
script=tests/data/replay_input.txt

for preset in release asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target skylanes >/dev/null
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
differ=0
for seed in $(seq 1 "$seeds"); do
  for player in autoplay script; do
    if [ "$player" = autoplay ]; then args=(--autoplay); else args=(--input "$script"); fi
    for preset in release asan; do
      out="$work/$preset-$player-$seed"
      "build/$preset/skylanes" --headless --frames "$frames" --seed "$seed" --data-dir "$out/data" \
        --log "$out/log" --state "$out/state.json" "${args[@]}"
    done
    a="$work/release-$player-$seed" b="$work/asan-$player-$seed"
    if cmp -s "$a/state.json" "$b/state.json" && cmp -s "$a/log" "$b/log"; then
      echo "seed $seed, $player: the same"
    else
      echo "seed $seed, $player: DIFFERENT"
      diff "$a/state.json" "$b/state.json" | head -5 || true
      diff "$a/log" "$b/log" | head -5 || true
      differ=1
    fi
  done
done
exit "$differ"
