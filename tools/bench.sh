#!/usr/bin/env bash
# The speed goals of the game, measured on one core of this machine in the
# release build, each printed with its figure and pass or fail; the exit code
# is 1 when any goal is missed. Ratios are the goals (a busy machine slows
# both sides of one alike); absolute times are printed for information.
# Medians of alternating runs: each round runs every case once, the cases
# taking turns. Not part of .ci/run: shared machines are too noisy for it.
#
#   tools/bench.sh [ROUNDS]     ROUNDS: how many rounds (default 5)
#
# Environment: HD_BENCH_CPUS (default 0) the cores given to taskset;
# HD_JOBS (default 6) the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
cpus=${HD_BENCH_CPUS:-0}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake --preset release >/dev/null
cmake --build --preset release -j "${HD_JOBS:-6}" >/dev/null
game=build/release/src/app/hoverdig
levels=build/release/bench/bench_level
[ -x "$levels" ] || { echo "bench: $levels was not built (is Google Benchmark installed?)" >&2; exit 2; }

# Without a display the window opens on SDL's offscreen driver: the same
# renderer on the software rasteriser, with no screen to show it on.
window_env=()
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || window_env=(SDL_VIDEODRIVER=offscreen)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One start to warm the sound cache and the driver's shader cache: every
# measured start is a start after the first.
"$game" --headless --scene 2 --frames 1 --memory-store >/dev/null 2>&1 || true
env "${window_env[@]}" ALSOFT_DRIVERS=null "$game" --scene 2 --frames 1 --memory-store >/dev/null 2>&1 || true

for ((r = 0; r < rounds; ++r)); do
  echo "bench: round $((r + 1)) of $rounds" >&2
  taskset -c "$cpus" "$levels" --benchmark_min_time=0.5s --benchmark_format=json \
    --benchmark_out="$out/level_$r.json" --benchmark_out_format=json >/dev/null 2>&1
  for ((i = 0; i < 2; ++i)); do
    # "first frame shown" counts from the process's start to the first frame's picture.
    taskset -c "$cpus" "$game" --headless --scene 2 --frames 1 --memory-store --screenshot "$out/h.png" --stats \
      2>/dev/null | sed -n 's/^first frame shown: \([0-9.]*\) ms.*/\1/p' >>"$out/headless_shown"
    # Headless without a picture draws nothing: the whole process, start to exit after one frame.
    start=$(date +%s%N)
    taskset -c "$cpus" "$game" --headless --scene 2 --frames 1 --memory-store >/dev/null 2>&1
    echo $(( ($(date +%s%N) - start) / 1000 )) >>"$out/headless"  # microseconds
    env "${window_env[@]}" ALSOFT_DRIVERS=null taskset -c "$cpus" "$game" --scene 2 --frames 1 --memory-store --stats \
      2>/dev/null | sed -n 's/^first frame shown: \([0-9.]*\) ms.*/\1/p' >>"$out/window"
  done
done

# The level's frame in the window on two cores, and the render benchmark of
# 3,000 meshes on two cores: for information.
env "${window_env[@]}" ALSOFT_DRIVERS=null taskset -c 0,1 "$game" --scene 2 --frames 300 --memory-store --stats \
  2>/dev/null >"$out/window2"
render2=""
if [ -x build/release/bench/bench_render ]; then
  taskset -c 0,1 build/release/bench/bench_render --benchmark_filter='BM_RenderDigSite/renderers:3000/edges:[02]/follow:0' \
    --benchmark_format=json --benchmark_out="$out/render.json" --benchmark_out_format=json >/dev/null 2>&1 &&
    render2="$out/render.json"
fi

/usr/bin/python3 - "$out" "$rounds" "$render2" <<'PY'
import json
import statistics
import sys

out, rounds, render = sys.argv[1], int(sys.argv[2]), sys.argv[3]
median = statistics.median


def runs(r):
    data = json.load(open(f"{out}/level_{r}.json"))
    return {b["name"].split("/iterations")[0].split("/manual_time")[0]: b for b in data["benchmarks"]}


rounds_data = [runs(r) for r in range(rounds)]


def each(name, field):
    return [d[name][field] for d in rounds_data if name in d and field in d[name]]


def frame(digging, fields):
    return f"BM_LevelFrame/digging:{digging}/fields:{fields}"


def lines(path):
    try:
        return [float(x) for x in open(path).read().split()]
    except FileNotFoundError:
        return []


results = []


def goal(text, figure, ok, info=""):
    results.append(ok)
    print(f"{'pass' if ok else 'FAIL'}  {text:<66} {figure:<12} {info}")


for digging, what in ((0, "idle"), (1, "digging")):
    ratios = [d[frame(digging, 10)]["real_time"] / d[frame(digging, 1)]["real_time"] for d in rounds_data]
    r = median(ratios)
    goal(f"level frame, 10x the tiles / 1x, {what} (<= 1.3)", f"{r:.2f}x", r <= 1.3,
         f"1x {median(each(frame(digging, 1), 'real_time')):.1f} us, 10x {median(each(frame(digging, 10), 'real_time')):.1f} us")
for digging, what in ((0, "idle"), (1, "digging")):
    name = f"BM_LevelVsBullet/digging:{digging}"
    r = median(each(name, "ratio"))
    goal(f"level frame / plain Bullet step of the same bodies, {what} (<= 2)", f"{r:.2f}x", r <= 2,
         f"level {median(each(name, 'levelUs')):.1f} us, Bullet {median(each(name, 'bulletUs')):.1f} us")
allocs = max(max(each(frame(1, f), "allocsPerFrame")) for f in (1, 10))
# A timed sequence started now and then makes its frame on the heap: a few
# in a million frames. The goal is none in the frames that repeat.
goal("heap allocations per frame while digging (0: < 1 in 1000 frames)", f"{allocs:.6f}", allocs < 0.001)
worst = median(each("BM_WorstFrame/fields:16", "worstUs"))
goal("worst frame at 16x the tiles, pick-ups dug and taken (<= 1 ms)", f"{worst / 1000:.3f} ms", worst <= 1000,
     f"median frame {median(each('BM_WorstFrame/fields:16', 'medianUs')):.0f} us")
shown = lines(f"{out}/headless_shown")
whole = [us / 1000 for us in lines(f"{out}/headless")]
h = median(whole) if whole else float("inf")
goal("headless start to first frame, whole process (<= 60 ms)", f"{h:.0f} ms", h <= 60,
     f"with a picture: first frame shown at {median(shown):.0f} ms" if shown else "")
window = lines(f"{out}/window")
w = median(window) if window else float("inf")
goal("window start to first frame shown (<= 250 ms)", f"{w:.0f} ms", w <= 250,
     f"slowest {max(window):.0f} ms of {len(window)}" if window else "the window did not start")

print("for information, on two cores (taskset -c 0,1):")
for line in open(f"{out}/window2"):
    if line.startswith(("frame time", "render time", "first frame")):
        print("  level in the window: " + line.strip())
if render:
    for b in json.load(open(render))["benchmarks"]:
        print(f"  render benchmark {b['name']}: {b['real_time']:.1f} {b['time_unit']} a frame")
sys.exit(0 if all(results) else 1)
PY
