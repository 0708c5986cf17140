#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given seconds (default 30) on
# its corpus in fuzz/corpus/<target>/, which keeps what the run found interesting.
set -euo pipefail
seconds=${1:-30}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset fuzz >/dev/null
targets=(response_reader solar_hijri persian_digits prefs_database input_script replay_reader)
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"
for target in "${targets[@]}"; do
  echo "== fuzzing $target for ${seconds}s"
  "build/fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
    "fuzz/corpus/$target" 2>&1 | grep -E "^(stat::number_of_executed_units|Done|INFO: -max_total_time)|ERROR|SUMMARY" || true
  [[ ${PIPESTATUS[0]} -eq 0 ]] || { echo "fuzz target $target failed"; exit 1; }
done
