#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and starts the game.
# Any options are passed on to the game (see ./play.sh --help).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh" release
exec "$root/build/release/skylanes" "$@"
