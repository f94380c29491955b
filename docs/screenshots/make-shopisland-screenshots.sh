#!/usr/bin/env bash
# Remakes the shop island's screenshots in docs/screenshots/ from the real content, each in a fresh
# data folder: a player in Forest (the stored scene the loading screen hands over to, by frame 380) at
# the hat arena's level, who then taps the move-to-island button (or walks to the parked bike). Usage: make-shopisland-screenshots.sh
# [path/to/critlets]
set -euo pipefail
cd "$(dirname "$0")/../.."
exe="${1:-build/debug/app/critlets}"
shots=docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Two Critlets, coins, 60 coins waiting in the farm; the Ranger skin bought and worn, the top hat won.
islander() {
  local data="$work/data-$1"
  for setting in CritletOpen0=1 CritletOpen2=1 CritletTeam0=1 CritletTeam1=3 Level=5 LevelNumber=3 Coins=900 Upgrade=1 \
                 RateUs=1 Mine=60 Skin2=1 ChosenSkin=2 Hat1=1 ActiveHat=1 HatWin=1; do
    "$exe" --data-dir "$data" prefs set "${setting%=*}" "${setting#*=}" >/dev/null
  done
  echo "$data"
}

for shot in shop-island:440 skins-shop:520 farm-panel:560 hat-arena:500 ride-offer:470; do
  name="${shot%:*}"
  "$exe" --data-dir "$(islander "$name")" play --frames "${shot#*:}" --screenshot "$shots/$name.png" \
    --input "$shots/$name-input.json"
done
