#!/usr/bin/env bash
# Sets up, builds the release game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target shaadi
exec ./build/release/shaadi "$@"
