#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Extra arguments go
# to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target hoverdig
exec ./build/release/src/app/hoverdig "$@"
