#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and runs the whole test suite.
# With --asan it uses the address and undefined-behaviour sanitizer build instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
preset=release
[[ ${1:-} == --asan ]] && preset=asan
"$root/scripts/setup.sh" "$preset"
cd "$root"
ctest --preset "$preset"
# The browser tests, once the web build is there (scripts/web.sh makes it).
if [[ $preset == release && -f build/web/skylanes.wasm ]]; then
  scripts/web.sh --test
fi
