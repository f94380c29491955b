#!/usr/bin/env bash
# Remakes the pictures of the HUD's ad screens in docs/screenshots/ from the real content, each in a
# fresh data folder. Usage: docs/screenshots/make-ad-screenshots.sh [path/to/critlets]
set -euo pipefail
cd "$(dirname "$0")/../.."
exe="${1:-build/debug/app/critlets}"
shots=docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The build list starting at Forest (the game always starts at the first scene of its list).
build_from_forest() {
  python3 - "$1" <<'PY'
import json, sys
scenes = json.load(open("content/build.json"))["scenes"]
i = scenes.index("scenes/Forest.json")
json.dump({"scenes": scenes[i:] + scenes[:i]}, open(sys.argv[1], "w"))
PY
}

# A fresh data folder with the given settings.
data_with() {
  local data="$work/data-$1"
  shift
  for setting in "$@"; do "$exe" --data-dir "$data" prefs set "${setting%=*}" "${setting#*=}" >/dev/null; done
  echo "$data"
}

forest="$work/forest"
mkdir -p "$forest"
for part in assets templates scenes text; do ln -sfn "$PWD/content/$part" "$forest/$part"; done
build_from_forest "$forest/build.json"

# Nothing in play opens the ad break (the ad client's pacing shows interstitials without it), so its
# picture uses a copy of the content whose collection button shows it.
opened="$work/opened"
mkdir -p "$opened"
for part in assets scenes; do ln -sfn "$PWD/content/$part" "$opened/$part"; done
cp -r content/templates "$opened/templates"
build_from_forest "$opened/build.json"
python3 - content/templates/ui/HUD.json "$opened/templates/ui/HUD.json" <<'PY'
import json, sys
source, out = sys.argv[1:]
hud = json.load(open(source))
def child(o, name):
    return next(c for c in o["children"] if c.get("name") == name)
def bind(o, binding):
    next(c for c in o["components"] if c["type"] == "Button")["onClick"] = [binding]
info = child(hud, "ScreenInfo")
bind(child(info, "CollectionButton"), {"target": "/AdBreak", "component": "AdBreak", "handler": "Show"})
json.dump(hud, open(out, "w"), indent=2)
PY

# A lone level-1 Critlet against a group twelve difficulty steps up, with 1234 coins.
defeat=(CritletOpen0=1 CritletTeam0=1 Level=4 Coins=1234 Difficult=12 Upgrade=1)
"$exe" --data-dir "$(data_with revive "${defeat[@]}")" --content "$forest" play --frames 900 \
  --screenshot "$shots/revive.png" --input "$shots/revive-input.json"
"$exe" --data-dir "$(data_with video "${defeat[@]}")" --content "$forest" play --frames 1000 \
  --screenshot "$shots/revive-video.png" --input "$shots/revive-video-input.json"
# The same defeat offline: no video to watch, so the Revive button is greyed with its reason and the
# restart is offered at once.
"$exe" --data-dir "$(data_with novideo "${defeat[@]}")" --content "$forest" play --offline --frames 900 \
  --screenshot "$shots/revive-no-video.png" --input "$shots/revive-input.json"
team=(CritletOpen0=1 CritletOpen2=1 CritletTeam0=1 CritletTeam1=3 CritletLevel0=7 CritletLevel2=3 Level=4 Coins=75 Upgrade=1)
# The boost widget shows for a team of two; tapped, it opens the boost offer.
"$exe" --data-dir "$(data_with boost "${team[@]}")" --content "$forest" play --frames 75 \
  --screenshot "$shots/boost.png" --input "$shots/boost-input.json"
"$exe" --data-dir "$(data_with break "${team[@]}")" --content "$opened" play --frames 75 \
  --screenshot "$shots/ad-break.png" --input "$shots/ad-break-input.json"
