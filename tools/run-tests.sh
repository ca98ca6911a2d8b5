#!/usr/bin/env bash
# Installs what is missing, then runs every test under AddressSanitizer +
# UBSan (the asan preset), checks the shipped content with that build's
# game (hoverdig --check), builds the optimised game and its benchmarks
# (the release preset), lets the bot play the first levels of the content,
# and builds the browser game and tests it in headless chromium
# (tools/web.sh). HD_RELEASE_TESTS=1 also runs the tests in release;
# HD_WEB_TESTS=0 leaves the browser out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

echo "== asan: every test"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== content: every scene, template and sample checked"
build/asan/src/app/hoverdig --check --content content

echo "== release: the game and the benchmarks"
release_tests=OFF
[ "${HD_RELEASE_TESTS:-0}" = 1 ] && release_tests=ON
cmake --preset release -DHD_BUILD_TESTS=$release_tests >/dev/null
cmake --build --preset release -j "$jobs"
if [ "$release_tests" = ON ]; then
  ctest --preset release -j "$jobs"
fi

echo "== content: the bot plays the tutorial and the first level"
bash tools/bot-check.sh build/release/src/app/hoverdig

if [ "${HD_WEB_TESTS:-1}" != 0 ]; then
  echo "== browser: the game built for the web, in headless chromium"
  bash tools/web.sh
  python3 tests/platform/web/browser_test.py
fi
