#!/usr/bin/env bash
# A check of the content: on a fresh save the bot plays from the boot scene
# and must finish the tutorial (build index 1) and the first level (2)
# within a bounded number of frames. The bound is game time (frames of
# 1/60 s), so it holds on any machine.
#
#   tools/bot-check.sh [GAME]     GAME: the hoverdig program (default: the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/src/app/hoverdig}
frames=36000  # ten minutes of game time
[ -x "$game" ] || { echo "bot-check: $game: no such program (build the release preset first)" >&2; exit 2; }
report=$(mktemp)
log=$(mktemp)
trap 'rm -f "$report" "$log"' EXIT
code=0
# The game's log goes aside; it is shown when the game itself fails.
"$game" --headless --bot --memory-store --frames "$frames" --report "$report" 2>"$log" || code=$?
if [ "$code" -ne 0 ] && [ "$code" -ne 3 ]; then
  tail -n 20 "$log" >&2
  echo "bot-check: the game failed (exit code $code)" >&2
  exit 1
fi
/usr/bin/python3 - "$report" <<'PY'
import json
import sys

bot = json.load(open(sys.argv[1], encoding="utf-8"))["bot"]
finished = {l["buildIndex"] for l in bot["levels"] if l["finished"]}
missing = [b for b in (1, 2) if b not in finished]
for level in bot["levels"]:
    for note in level["stuck"]:
        if note["action"] == "give up":
            print(f"bot-check: gave up in {level['scene']} at ({note['x']}, {note['z']}): {note['doing']}",
                  file=sys.stderr)
if missing:
    print("bot-check: not finished: build index " + ", ".join(map(str, missing)), file=sys.stderr)
    sys.exit(1)
print("bot-check: the tutorial and the first level were finished")
PY
