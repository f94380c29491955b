#!/usr/bin/env bash
# Remakes the pictures of the timed rewards in docs/screenshots/ from the real content, each in a
# fresh data folder: the doubled-coins countdown, a chest and its popup, the shop and its daily gifts.
# Usage: docs/screenshots/make-reward-screenshots.sh [path/to/critlets]
set -euo pipefail
cd "$(dirname "$0")/../.."
exe="${1:-build/debug/app/critlets}"
shots=docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A fresh data folder with the given settings (KEY=number, or KEY~text).
data_with() {
  local data="$work/data-$1"
  shift
  for setting in "$@"; do
    if [[ "$setting" == *"~"* ]]; then
      "$exe" --data-dir "$data" prefs set --string "${setting%%~*}" "${setting#*~}" >/dev/null
    else
      "$exe" --data-dir "$data" prefs set "${setting%=*}" "${setting#*=}" >/dev/null
    fi
  done
  echo "$data"
}

# A player in the loop with two Critlets: the start scene's loading screen hands over to Forest (build
# index 3, where the doubled-coins offer is made) by frame 240.
team=(CritletOpen0=1 CritletOpen2=1 CritletTeam0=1 CritletTeam1=3 Level=4 Coins=75 LevelNumber=3 Upgrade=1)

# A bonus left from the last run: 95 s stored now, less the loading, under the level's x2 badge.
"$exe" --data-dir "$(data_with bonus "${team[@]}" X2Bonus=95 "LastTime~$(date -u +%Y-%m-%dT%H:%M:%SZ)")" play \
  --frames 300 --screenshot "$shots/bonus-x2.png"
# The shop opened at frame 260: the daily gifts with days 1 and 2 claimed and day 3 ready.
"$exe" --data-dir "$(data_with gifts "${team[@]}" Gift=2)" play --frames 280 --screenshot "$shots/daily-gifts.png" \
  --input "$shots/daily-gifts-input.json"
# The shop's rare Critlets with 3000 coins, one of them owned.
"$exe" --data-dir "$(data_with shop "${team[@]}" Coins=3000 CritletOpen42=1)" play --frames 290 \
  --screenshot "$shots/shop.png" --input "$shots/shop-input.json"

# A chest needs its cooldown (two to four minutes of play) to run out first: these two pictures use a
# copy of the content whose cooldown is a second, and Forest first in its build list.
quick="$work/quick"
mkdir -p "$quick"
for part in assets scenes; do ln -sfn "$PWD/content/$part" "$quick/$part"; done
cp -r content/templates "$quick/templates"
python3 - "$quick" <<'PY'
import json, sys
root = sys.argv[1]
scenes = json.load(open("content/build.json"))["scenes"]
i = scenes.index("scenes/Forest.json")
json.dump({"scenes": scenes[i:] + scenes[:i]}, open(root + "/build.json", "w"))
path = root + "/templates/core/AdsConfig.json"
config = json.load(open(path))
config["components"][0].update(chestMinCooldown=1.0, chestMaxCooldown=1.0)
json.dump(config, open(path, "w"), indent=2)
PY
field=(CritletOpen0=1 CritletOpen2=1 CritletTeam0=1 CritletTeam1=3 Level=4 Coins=75 Upgrade=1)
"$exe" --data-dir "$(data_with chest "${field[@]}")" --content "$quick" play --frames 600 \
  --screenshot "$shots/chest.png" --input "$shots/chest-input.json"
"$exe" --data-dir "$(data_with popup "${field[@]}")" --content "$quick" play --frames 900 \
  --screenshot "$shots/chest-popup.png" --input "$shots/chest-input.json"
