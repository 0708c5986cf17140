#!/usr/bin/env bash
# The browser build's figures for the README (tests/web/measure.mjs): site bytes, first frame,
# frame times over a minute of autoplay, and the comparison with the native headless build.
# Builds the site and the release build first. SEED, FRAMES and LOADS change the runs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/web.sh
scripts/setup.sh release
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node measure.mjs
