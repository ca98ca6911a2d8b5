#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# With --web, also what the browser build and its test need (tools/web.sh).
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config git
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      libbullet-dev libsdl2-dev libepoxy-dev libopenal-dev libsqlite3-dev
      nlohmann-json3-dev libstb-dev fonts-dejavu-core librsvg2-bin python3
      # the plots of tools/balance-report.py
      python3-matplotlib)
# emcc needs node-acorn; apt-get source needs dpkg-dev; SQLite's source
# generators need make and tcl; the browser test drives chromium over its
# debugging pipe from python3.
web_pkgs=(emscripten node-acorn dpkg-dev make tcl chromium)
[ "${1:-}" = --web ] && pkgs+=("${web_pkgs[@]}")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
