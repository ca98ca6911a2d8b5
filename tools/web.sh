#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (index.html, hoverdig.js,
# hoverdig.wasm and hoverdig.data, the packed content); with --serve, then
# serves that folder on 127.0.0.1 and prints the address (--port N, default 8080).
#
# Bullet and SQLite are built from Debian's source packages, fetched with
# apt-get source through a deb-src list of this build's own: every apt path
# that list needs (its list, its parts folder, the package lists it fetches,
# apt's caches, its configuration parts) points under build/web-deps/, so the
# machine's apt configuration, package lists and update hooks are never
# touched.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

serve=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

bash tools/deps.sh --web
export NODE_PATH=/usr/share/nodejs  # emcc's own scripts need Debian's node-acorn
jobs=$(nproc 2>/dev/null || echo 2)
deps=$root/build/web-deps
out=$root/build/web

# --- Debian's source packages
fetch_sources() {
  local apt=$deps/apt
  mkdir -p "$apt/apt.conf.d" "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$deps/src"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$apt/sources.list"
  # The machine's own configuration parts are left out (their update hooks
  # would refresh the machine's caches); only its mirror date checks are
  # carried over.
  local valid="" date=""
  eval "$(apt-config shell valid Acquire::Check-Valid-Until date Acquire::Check-Date)"
  {
    echo "Dir::Etc::Parts \"$apt/apt.conf.d\";"
    [ -n "$valid" ] && echo "Acquire::Check-Valid-Until \"$valid\";"
    [ -n "$date" ] && echo "Acquire::Check-Date \"$date\";"
  } >"$apt/apt.conf"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root" -qq)
  APT_CONFIG="$apt/apt.conf" apt-get "${opts[@]}" update
  rm -rf "$deps/src"/*
  # apt checks every file against the archive's signed index before
  # dpkg-source unpacks it and applies Debian's patches.
  (cd "$deps/src" && APT_CONFIG="$apt/apt.conf" apt-get "${opts[@]}" source bullet sqlite3 >/dev/null)
}
bullet_src() { ls -d "$deps"/src/bullet-*/ 2>/dev/null | head -n1; }
sqlite_src() { ls -d "$deps"/src/sqlite3-*/ 2>/dev/null | head -n1; }
if [ -z "$(bullet_src)" ] || [ -z "$(sqlite_src)" ]; then
  echo "== fetching Debian's bullet and sqlite3 source packages"
  fetch_sources
fi
ln -sfn "$(bullet_src)" "$deps/bullet"

# SQLite's single-file form, made by its own build files; only the
# generators run here (host tools: cc, tclsh), the library is compiled with
# the game.
if [ ! -f "$deps/sqlite/sqlite3.c" ]; then
  echo "== making sqlite3.c"
  rm -rf "$deps/sqlite" && mkdir -p "$deps/sqlite"
  make -s -C "$deps/sqlite" -f "$(sqlite_src)main.mk" TOP="$(sqlite_src)" BCC=cc TCC=cc NAWK=awk \
    TCLSH_CMD=tclsh sqlite3.c >/dev/null
fi

# The header-only libraries, straight from their Debian packages.
mkdir -p "$deps/include"
ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"
ln -sfn /usr/include/stb "$deps/include/stb"

# --- the game
cmake_dir=$root/build/web-cmake
if [ ! -f "$cmake_dir/build.ninja" ]; then
  echo "== configuring"
  # One optimisation level for compiling and linking alike.
  emcmake cmake -S . -B "$cmake_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DHD_BUILD_TESTS=OFF -DHD_BUILD_BENCH=OFF -DHD_WEB_DEPS="$deps" >/dev/null
fi
echo "== building"
cmake --build "$cmake_dir" -j "$jobs" --target hoverdig

mkdir -p "$out"
cp src/platform/web/page/index.html "$out/"
for f in hoverdig.js hoverdig.wasm hoverdig.data; do cp "$cmake_dir/src/app/$f" "$out/"; done
size=$(( $(stat -c %s "$out/hoverdig.wasm") + $(stat -c %s "$out/hoverdig.data") ))
echo "built $out: hoverdig.wasm + hoverdig.data = $((size / 1024)) KiB"

if [ "$serve" = 1 ]; then
  exec python3 tools/web_serve.py "$out" --port "$port"
fi
