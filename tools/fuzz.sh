#!/usr/bin/env bash
# Fuzzes every reader of outside data with libFuzzer under ASan + UBSan (the
# fuzz preset, clang), SECONDS (default 60) per target, several targets at
# once, and prints the runs and the findings of each.
#   bash tools/fuzz.sh [SECONDS]
# HD_FUZZ_JOBS: targets run at once (default: half the cores).
# HD_FUZZ_TARGETS: a space-separated subset of fuzz/targets.txt.
# HD_FUZZ_BUILD_JOBS: compile jobs for the build (default: every core).
# Corpora grow in build/fuzz/corpus/<target> from run to run; findings land
# in build/fuzz/findings/<target>/. Exit status 1 when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cores=$(nproc 2>/dev/null || echo 2)
jobs=${HD_FUZZ_JOBS:-$(( cores > 2 ? cores / 2 : 1 ))}
bash tools/deps.sh --fuzz

cmake --preset fuzz >/dev/null
targets=()
while read -r name _ _ _; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  if [ -n "${HD_FUZZ_TARGETS:-}" ] && [[ " $HD_FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  targets+=("$name")
done < fuzz/targets.txt
cmake --build --preset fuzz -j "${HD_FUZZ_BUILD_JOBS:-$cores}" --target "${targets[@]/#/fuzz_}"

root=build/fuzz
stamp=$(mktemp)
# The targets write their input to a scratch file (and the save store syncs
# it): in memory where there is such a folder.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
run_one() {
  local name=$1 dict=$2; shift 2
  local corpus=$root/corpus/$name findings=$root/findings/$name/
  mkdir -p "$corpus" "$findings"
  for seed in "$@"; do
    if [ -d "$seed" ]; then find "$seed" -type f -exec cp -n {} "$corpus"/ \; ; else cp -n "$seed" "$corpus"/; fi
  done
  local flags=(-timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings")
  [ "$dict" != - ] && flags+=(-dict=fuzz/"$dict")
  # A finding stops libFuzzer: start it again on the grown corpus until the
  # time is up, adding up the runs of each start.
  local end=$(( $(date +%s) + seconds )) runs=0 left n
  : > "$root/logs/$name.log"
  while left=$(( end - $(date +%s) )); [ "$left" -gt 0 ]; do
    ASAN_OPTIONS=detect_leaks=1 ALSOFT_DRIVERS=null "$root/fuzz/fuzz_$name" "${flags[@]}" -max_total_time="$left" \
      "$corpus" > "$root/logs/$name.last" 2>&1 || true
    n=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$root/logs/$name.last" | grep -oE '[0-9]+$' || true)
    [ -z "$n" ] && n=$(grep -oE '^#[0-9]+' "$root/logs/$name.last" | tail -1 | tr -d '#' || true)
    runs=$(( runs + ${n:-0} ))
    cat "$root/logs/$name.last" >> "$root/logs/$name.log"
  done
  echo "$runs" > "$root/logs/$name.runs"
}
mkdir -p "$root/logs"
running=0
while read -r name _ dict seeds; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  [[ " ${targets[*]} " != *" $name "* ]] && continue
  # shellcheck disable=SC2086
  run_one "$name" "$dict" $seeds < /dev/null &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done < fuzz/targets.txt
wait

status=0
printf '%-16s %14s %9s\n' target runs findings
for name in "${targets[@]}"; do
  runs=$(cat "$root/logs/$name.runs" 2>/dev/null || echo 0)
  found=$(find "$root/findings/$name" -type f -newer "$stamp" | wc -l)
  printf '%-16s %14s %9s\n' "$name" "${runs:-0}" "$found"
  [ "$found" -gt 0 ] && status=1
done
rm -f "$stamp"
exit $status
