#!/usr/bin/env bash
# Remakes the game's screenshots in docs/screenshots/ from the real content, each in a fresh data
# folder. Usage: docs/screenshots/make-screenshots.sh [path/to/critlets]
set -euo pipefail
cd "$(dirname "$0")/../.."
exe="${1:-build/debug/app/critlets}"
shots=docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A content folder whose build list starts at the named scene (the game always starts at the first),
# named after the scene or the second argument.
starting_at() {
  local dir="$work/content-${2:-$1}"
  mkdir -p "$dir"
  for part in assets templates scenes text; do ln -sfn "$PWD/content/$part" "$dir/$part"; done
  python3 - "$1" "$dir/build.json" <<'PY'
import json, sys
name, out = sys.argv[1:]
scenes = json.load(open("content/build.json"))["scenes"]
i = scenes.index("scenes/%s.json" % name)
json.dump({"scenes": scenes[i:] + scenes[:i]}, open(out, "w"))
PY
  echo "$dir"
}

# A player in the loop with two Critlets (species 0 and 2) and some coins, past the upgrade tutorial.
with_team() {
  local data="$work/data-$1"
  for setting in CritletOpen0=1 CritletOpen2=1 CritletTeam0=1 CritletTeam1=3 Level=4 Coins=75 Upgrade=1; do
    "$exe" --data-dir "$data" prefs set "${setting%=*}" "${setting#*=}"
  done
  echo "$data"
}

"$exe" --data-dir "$work/data-start" play --frames 60 --screenshot "$shots/start.png"
forest="$(starting_at Forest)"
"$exe" --data-dir "$(with_team hud)" --content "$forest" play --frames 150 --screenshot "$shots/team-hud.png" \
  --input "$shots/team-hud-input.json"
"$exe" --data-dir "$(with_team settings)" --content "$forest" play --frames 75 --screenshot "$shots/settings.png" \
  --input "$shots/settings-input.json"
"$exe" --data-dir "$(with_team fight)" --content "$forest" play --frames 150 --screenshot "$shots/fight.png" \
  --input "$shots/fight-input.json"
# Islands 2 and 3 already paid: a save file with their zones' costs at 0.
catch_data="$(with_team catch)"
"$exe" save write "$catch_data/saves.sv" --costs 0,0,100,125,150 --counts 75
"$exe" --data-dir "$catch_data" --content "$forest" play --frames 300 --screenshot "$shots/catch.png" \
  --input "$shots/catch-input.json"
"$exe" --data-dir "$work/data-loading" play --frames 60 --screenshot "$shots/loading.png"
"$exe" --data-dir "$work/data-first" play --frames 230 --screenshot "$shots/first-critlet.png" \
  --input "$shots/first-critlet-input.json"
meadow="$(starting_at Meadow)"
"$exe" --data-dir "$(with_team zone)" --content "$meadow" play --frames 90 --screenshot "$shots/zone.png" \
  --input "$shots/zone-input.json"
"$exe" --data-dir "$(with_team coins)" --content "$meadow" play --frames 240 --screenshot "$shots/coins.png" \
  --input "$shots/coins-input.json"
"$exe" --data-dir "$(with_team open)" --content "$meadow" play --frames 205 --screenshot "$shots/island-open.png" \
  --input "$shots/island-open-input.json"

# The screens that grow the team, in Forest with a team.
"$exe" --data-dir "$(with_team upgrade)" --content "$forest" play --frames 100 --screenshot "$shots/upgrade.png" \
  --input "$shots/upgrade-input.json"
evolve_data="$(with_team evolution)"
"$exe" --data-dir "$evolve_data" prefs set CritletLevel0 4
"$exe" --data-dir "$evolve_data" prefs set Coins 500
"$exe" --data-dir "$evolve_data" --content "$forest" play --frames 200 --screenshot "$shots/evolution.png" \
  --input "$shots/evolution-input.json"
# The catch of island 3's wild Critlet (Mudbub, species 26), new and then already owned.
for shot in new-critlet duplicate; do
  data="$(with_team "$shot")"
  "$exe" save write "$data/saves.sv" --costs 0,0,100,125,150 --counts 75
  [ "$shot" = duplicate ] && "$exe" --data-dir "$data" prefs set CritletOpen26 1
  "$exe" --data-dir "$data" --content "$forest" play --frames 1100 --screenshot "$shots/$shot.png" \
    --input "$shots/new-critlet-input.json"
done
# Six species owned at several levels: Sparkit (1), Leaflet (6) and Mossling (16), an epic, a league
# and a diamond species.
for shot in collection collection-swap; do
  data="$(with_team "$shot")"
  for setting in CritletOpen5=1 CritletOpen12=1 CritletOpen20=1 CritletOpen41=1 CritletLevel2=6 CritletLevel5=16; do
    "$exe" --data-dir "$data" prefs set "${setting%=*}" "${setting#*=}"
  done
  "$exe" --data-dir "$data" --content "$forest" play --frames 190 --screenshot "$shots/$shot.png" \
    --input "$shots/$shot-input.json"
done
# The layout tools on Meadow (nothing is saved: no script presses Ctrl+S).
"$exe" --data-dir "$work/data-editor" edit Meadow --frames 40 --screenshot "$shots/editor.png" \
  --input "$shots/editor-input.json"
"$exe" --data-dir "$work/data-editor-islands" edit Meadow --frames 40 --screenshot "$shots/editor-islands.png" \
  --input "$shots/editor-islands-input.json"
"$exe" --data-dir "$work/data-editor-debug" edit Meadow --frames 30 --screenshot "$shots/editor-debug.png" \
  --input "$shots/editor-debug-input.json"

# The coach of Forest and its duel. A content folder like starting_at's whose Forest has islands 1 to
# 5 open as one piece of land (their zones left out) and the player with the camera moved from the
# start to (2.4, 39.5), island 4's side of the neck to island 5, where the coach stands: every picture
# walks up to it from there (`coach-input.json`) and goes on from the fight button.
near_coach() {
  local dir
  dir="$(starting_at Forest coach)"
  rm "$dir/scenes"
  mkdir -p "$dir/scenes"
  cp content/scenes/*.json "$dir/scenes/"
  python3 - "$dir/scenes/Forest.json" <<'PY'
import json, sys
forest = json.load(open(sys.argv[1]))
for o in forest["objects"]:
    if o.get("template") in ("core/Player", "core/MainCamera"):
        o["position"] = [o["position"][0] + 2.4, o["position"][1], o["position"][2] + 42.5]
    if o.get("name", "").startswith("Island ") and int(o["name"][7:]) <= 5:
        for c in o["components"]:
            if c["type"] == "Island":
                c["number"] = 1
        o["children"] = [c for c in o["children"] if c.get("name") != "Unlocking zone"]
json.dump(forest, open(sys.argv[1], "w"))
PY
  echo "$dir"
}
coach="$(near_coach)"
"$exe" --data-dir "$(with_team coach)" --content "$coach" play --frames 160 --screenshot "$shots/coach.png" \
  --input "$shots/coach-input.json"
"$exe" --data-dir "$(with_team choice)" --content "$coach" play --frames 215 --screenshot "$shots/arena-choice.png" \
  --input "$shots/arena-choice-input.json"
"$exe" --data-dir "$(with_team turn)" --content "$coach" play --frames 300 --screenshot "$shots/arena-turn.png" \
  --input "$shots/arena-turn-input.json"
league_data="$(with_team league)"
"$exe" --data-dir "$league_data" prefs set CritletLevel0 12 >/dev/null
"$exe" --data-dir "$league_data" --content "$coach" play --frames 722 --screenshot "$shots/league.png" \
  --input "$shots/league-input.json"
# The guides: the path bar in the middle of Forest (islands 2 and 3 paid, island 3's wild Critlet
# caught in an earlier visit), the upgrade tutorial's card and hand, and the rate-us prompt of Canyon.
path_data="$(with_team path)"
"$exe" save write "$path_data/saves.sv" --costs 0,0,100,125,150 --counts 75
"$exe" --data-dir "$path_data" prefs set SpawnEnemyCritlet0 1
"$exe" --data-dir "$path_data" --content "$forest" play --frames 300 --screenshot "$shots/path.png" \
  --input "$shots/catch-input.json"
for shot in upgrade-tutor upgrade-tutor-hand; do
  data="$(with_team "$shot")"
  "$exe" --data-dir "$data" prefs set Upgrade 0
  "$exe" --data-dir "$data" --content "$forest" play --frames 80 --screenshot "$shots/$shot.png" \
    --input "$shots/$shot-input.json"
done
# The prompt belongs to the build's scene 4: the start scene's loading bar hands over to it.
rate_data="$(with_team rate-us)"
"$exe" --data-dir "$rate_data" prefs set LevelNumber 4
"$exe" --data-dir "$rate_data" play --frames 240 --screenshot "$shots/rate-us.png" --input "$shots/rate-us-input.json"

# One layout for phone-shaped and desktop-shaped windows: the fight and the zone in three sizes.
for size in 540x960 720x1280 1280x720; do
  "$exe" --data-dir "$(with_team "fight-$size")" --content "$forest" play --size "$size" --frames 150 \
    --screenshot "$shots/layout/fight-$size.png" --input "$shots/fight-input.json"
  "$exe" --data-dir "$(with_team "zone-$size")" --content "$meadow" play --size "$size" --frames 90 \
    --screenshot "$shots/layout/zone-$size.png" --input "$shots/zone-input.json"
done

# The HUD's ad screens and the timed rewards have their own scripts.
docs/screenshots/make-ad-screenshots.sh "$exe"
docs/screenshots/make-reward-screenshots.sh "$exe"
docs/screenshots/make-shopisland-screenshots.sh "$exe"
