#!/usr/bin/env bash
# Runs every fuzz target of a sanitizer build as a plain program (fuzz/Driver.cpp)
# over its seeds and the number of mutations fuzz/targets.txt gives it, so
# that a regression in a reader shows in CI without the fuzz preset.
#   bash tools/fuzz-smoke.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
jobs=${2:-2}
logs=$(mktemp -d)
# The targets write each input to a scratch file: in memory where possible.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
failed=0
pids=()
names=()
while read -r name runs dict seeds; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  flags=(-runs="$runs" -max_total_time=120 -artifact_prefix="$logs/$name-")
  [ "$dict" != - ] && flags+=(-dict=fuzz/"$dict")
  # shellcheck disable=SC2086
  ALSOFT_DRIVERS=null "$build/fuzz/fuzz_$name" "${flags[@]}" $seeds < /dev/null > "$logs/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
done < fuzz/targets.txt
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    tail -1 "$logs/${names[$i]}.log"
  else
    echo "fuzz_${names[$i]}: FAILED"
    tail -40 "$logs/${names[$i]}.log"
    failed=$((failed + 1))
  fi
done
rm -rf "$logs"
echo "fuzz: $(( ${#names[@]} - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
