#!/usr/bin/env bash
# Builds the browser version into build/web/ (a static site: serve the folder and open
# index.html). With --test it then runs the browser tests (tests/web/) in headless Chromium,
# against the record server of the release build, which it builds first when it is missing.
# Usage: scripts/web.sh [--test]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
# Debian's nodejs comes without npm; a node from elsewhere (nodesource) brings its own, and
# Debian's npm package would conflict with it.
if ! command -v npm >/dev/null; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends npm
fi

scripts/setup.sh web
echo "site: $root/build/web ($(du -cb build/web/* | tail -1 | cut -f1) bytes)"

[[ ${1:-} == --test ]] || exit 0
# The browser's backends under node: the calendar tests of the desktop's ICU backend.
ctest --test-dir build/wasm/web --output-on-failure
[[ -x build/release/tools/record_server/skylanes_record_server ]] || scripts/setup.sh release
cd tests/web
# The lockfile's packages only; puppeteer-core never downloads a browser.
npm ci --no-audit --no-fund --loglevel=error
node --test --test-reporter=spec
