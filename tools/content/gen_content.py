#!/usr/bin/env python3
"""Writes the game's content: species, tuning records, templates, the HUD and the level scenes.

This script is the source of truth for the generated JSON in content/: edit it (or critlet_kinds.py,
hud.py, looks.py, scenes.py), run it, and commit both. The output is the same on every run.

    python3 tools/content/gen_content.py            # rewrite content/ (stale generated files go)
    python3 tools/content/gen_content.py --check    # exit 1 when content/ differs from the script
    python3 tools/content/gen_content.py DIR        # write into DIR instead
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import battles  # noqa: E402
from hud import files as hud_files  # noqa: E402
from jsonkit import comp, image, label, look, obj, rect  # noqa: E402
from looks import critlet_parts, decor, effects, enemy_looks, hats, skins  # noqa: E402
from scenes import SCENES, scene_files  # noqa: E402
from editor import EDITING_SCENES, files as editor_files  # noqa: E402
from critlet_kinds import LEAGUE, SPECIES  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Hand-written files the script leaves alone.
KEEP = {"README.md", "scenes/Sandbox.json"}
# Scenes the layout editor has saved (`critlets edit`) are the designer's: the script neither writes
# nor checks them while they are on this list, which the editor itself keeps.
HAND_EDITED = "hand-edited.json"


def hand_edited(root):
    path = os.path.join(root, HAND_EDITED)
    if not os.path.exists(path):
        return set()
    with open(path) as f:
        return set(json.load(f).get("scenes", [])) | {HAND_EDITED}

out = {}


def write(rel, data):
    out[rel] = data


def species_numbers():
    """The species in the table, in number order; a species' number is its place in critletConfigs."""
    numbers = sorted(SPECIES)
    if numbers != list(range(len(numbers))):
        missing = sorted(set(range(numbers[-1] + 1)) - set(numbers))
        sys.exit("critlet_kinds.py: SPECIES: the numbers must run 0, 1, 2, ... without a gap; missing %s" % missing)
    return numbers


SPECIES_NUMBERS = species_numbers()


def asset_path(i):
    return "critlets/" + SPECIES[i][1][0]


# ---- species ----
def stats(i, rarity):
    v = (i * 7) % 5  # small, stable variation between species
    if rarity == "Common":
        return dict(startLevelPrice=40 + 5 * v, plusPrice=20 + 2 * v, maxLevel=30, startDamage=8 + v % 4,
                    plusDamage=2 + v % 2, startFullHP=80 + 5 * v, plusFullHP=12 + v)
    if rarity == "Epic":
        return dict(startLevelPrice=90 + 8 * v, plusPrice=40 + 3 * v, maxLevel=40, startDamage=12 + v % 4,
                    plusDamage=3 + v % 2, startFullHP=110 + 5 * v, plusFullHP=18 + v)
    if rarity == "Legendary":
        return dict(startLevelPrice=150 + 10 * v, plusPrice=60 + 3 * v, maxLevel=50, startDamage=16 + v % 4,
                    plusDamage=4 + v % 2, startFullHP=140 + 5 * v, plusFullHP=24 + v)
    return dict(startLevelPrice=200 + 10 * v, plusPrice=80 + 4 * v, maxLevel=60, startDamage=18 + v % 3,
                plusDamage=5, startFullHP=160 + 5 * v, plusFullHP=28 + v)


def spawn_level(i, rarity):
    if i in LEAGUE or rarity == "Diamond":
        return 1000  # never drawn for wild spawns: granted by the league or the shop
    return {"Common": 1 + i % 3, "Epic": 2 + i % 3, "Legendary": 4 + i % 3}[rarity]


for i, (rarity, forms, colour) in SPECIES.items():
    write("assets/" + asset_path(i) + ".json", dict(
        type="CritletConfig", rarity=rarity,
        evolutions=["critlets/" + f for f in forms],
        fx=["effects/Hit"] * len(forms),
        sprites=["critlet/" + f for f in forms],
        fullBodySprites=["critlet-body/" + f for f in forms],
        **stats(i, rarity)))
    for form, name in enumerate(forms):
        body, parts = critlet_parts(i, rarity, form, colour)
        components = [{"type": "Critlet", "critletID": i, "evolutionID": form,
                       "levelNumberForSpawn": spawn_level(i, rarity)}, body]
        write("templates/critlets/" + name + ".json",
              {"template": "critlets/CritletBase", "name": name, "components": components, "children": parts})



def creature_base(kind, radius, avoidance):
    """A walking creature: its behaviour, a navigation agent, the shared animations and a kinematic body."""
    return {
        "name": kind,
        "components": [
            {"type": kind},
            {"type": "NavMeshAgent", "speed": 4, "radius": radius, "height": 1.0, "avoidancePriority": avoidance},
            {"type": "Animator", "controller": "animation/Creature"},
            {"type": "CapsuleCollider", "radius": radius, "height": 1.0, "center": [0, 0.5, 0]},
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        ]}


write("templates/critlets/CritletBase.json", creature_base("Critlet", 0.4, 50))

write("assets/animation/Creature.json", {
    "type": "AnimationSet", "defaultClip": "idle",
    "clips": [
        # Wild enemies set "Idle" whenever they come to rest.
        {"name": "idle", "length": 1.2, "loop": True, "trigger": "Idle"},
        {"name": "run", "length": 0.6, "loop": True, "boolParameter": "isRunning"},
        {"name": "attack", "length": 0.8, "trigger": "Attack"},
        {"name": "die", "length": 0.9, "trigger": "Die", "holdLastFrame": True},
        {"name": "catch", "length": 0.7, "trigger": "Catch"},
        # The arena's fighters flinch at every hit they take.
        {"name": "hurt", "length": 0.4, "trigger": "TakeDamage"},
    ]})
write("assets/animation/Player.json", {
    "type": "AnimationSet", "defaultClip": "idle",
    "clips": [
        {"name": "idle", "length": 1.5, "loop": True},
        {"name": "run", "length": 0.55, "loop": True, "boolParameter": "isRunning"},
        {"name": "catch", "length": 0.7, "trigger": "Catch"},
    ]})

# ---- generic wild enemies ----
# Base stats at level 1 and growth per level; a spawn sets the level (its base plus the difficulty).
ENEMIES = {
    "Puffball": dict(startFullHP=30, plusFullHP=10, startDamage=3, plusDamage=1, height=1.6),
    "Thornling": dict(startFullHP=24, plusFullHP=8, startDamage=5, plusDamage=2, height=1.7),
    "Rockmite": dict(startFullHP=44, plusFullHP=14, startDamage=2, plusDamage=1, height=1.5),
    "Gloomcap": dict(startFullHP=34, plusFullHP=11, startDamage=4, plusDamage=1, height=1.9),
}
write("templates/enemies/EnemyBase.json", creature_base("Enemy", 0.45, 1))
for name, (colour, parts, body) in enemy_looks().items():
    write("templates/enemies/%s.json" % name, {"template": "enemies/EnemyBase", "name": name,
                                               "components": [comp("Enemy", **ENEMIES[name]), body],
                                               "children": parts})

# ---- shared configuration ----
def configs(rarity, extra=None):
    return [asset_path(i) for i, s in SPECIES.items() if s[0] == rarity and i not in LEAGUE and (extra is None or extra(i))]


write("templates/core/Config.json", {"name": "Config", "components": [{
    "type": "Config",
    "confetti": True, "tapDamage": True, "plusIslandPrice": 25, "cameraFollowSpeed": 6.0,
    "resourceSpendDelay": 0.05, "islandScaleTime": 0.6, "coinIslandTime": 0.35,
    "critletConfigs": [asset_path(i) for i in SPECIES_NUMBERS],
    "commonConfigs": configs("Common"),
    "epicConfigs": configs("Epic"),
    "legendaryConfigs": configs("Legendary"),
    "leagueConfigs": [asset_path(i) for i in LEAGUE],
    "diamondConfigs": configs("Diamond"),
    "epicPercentChance": 12.0, "legendaryPercentChance": 3.0,
    "commonCoins": 60, "epicCoins": 150, "legendaryCoins": 400,
    "fpsActive": False, "vibrationActive": True, "soundActive": True, "musicActive": True,
    "startCoins": 12, "maxCoins": 120, "plusCoinsForLevel": 3,
    "characterMovementSpeed": 6.0, "characterRotationSpeed": 720.0,
    "critletSpeed": 4.0, "critletRadius": 1.6, "critletRandomMin": 0, "critletRandomMax": 2,
    "pauseAfterAttack": 0.6, "spawnRadius": 1.5, "fightRadius": 1.4,
    "enemyDamageMultiplier": 1.2, "enemyHPMultiplier": 1.3, "damageScaleSpeed": 0.5,
    "enemyX1Chance": 60, "enemyX2Chance": 30, "enemyX3Chance": 10, "timerAfterLose": 20.0,
    "ratingUpMin": 2, "ratingUpMax": 6,
    "leagueName": ["Pebble", "Shell", "Coral", "Jade", "Amber", "Ruby", "Sapphire", "Crown"],
    "ratingStart": [30, 30, 35, 35, 40, 40, 45, 50],
    "respawnHpPercents": 0.3, "healUpPerTime": 0.1, "timeForHeal": 0.5,
    "rateUsActive": True, "rateUsLevel": 4, "rateUsWait": 1.5,
    "loadingActive": True, "loadingMinDuration": 2.5, "loadingMaxDuration": 4.0}]})

write("templates/core/AdsConfig.json", {"name": "AdsConfig", "components": [{
    "type": "AdsConfig",
    "evolve2": True, "x2MinCooldown": 90.0, "x2MaxCooldown": 180.0, "x2ActiveTime": 12.0, "x2BonusTime": 120.0,
    "levelShow": 3, "boostCritletCount": 2, "boostActiveTime": 12.0, "boostLevel": 5,
    "coinsLostPercent": 0.3, "chestMinCooldown": 120.0, "chestMaxCooldown": 240.0,
    "chestMinCoins": 40, "chestMaxCoins": 100, "plusCoinsForLevel": 10, "loseItTimer": 3.0,
    "critletsCountForUnlock": [5, 10, 16], "percentForShow": 0.3,
    "rideTimeInMinutes": 2.0, "rideCooldown": 300.0, "rideSpeed": 10.0, "breakReward": 50}]})

write("assets/ShopIslandConfig.json", {"type": "ShopIslandConfig", "needLevel": 4, "secondsProgress": 30.0,
                                       "startFarming": 10, "plusFarming": 5, "startCapacity": 100,
                                       "plusCapacity": 50, "startPrice": 200, "plusPrice": 150})
for kind in ("Coins", "Iron", "Rocks", "Wood"):
    write("assets/UnlockingResources/%s.json" % kind,
          {"type": "Resource", "resourceType": kind, "resourceImage": "resource/" + kind.lower()})

write("templates/core/GameManager.json", {"name": "GameManager", "components": [
    {"type": "GameManager", "level": 0, "difficult": 0, "coinsSpawnerTemplate": "world/CoinBurst",
     "openIslandFX": "effects/IslandConfetti", "enemyTemplates": ["enemies/" + n for n in ENEMIES],
     "chestTemplate": "world/Chest"},
    {"type": "StatlogEvents"},
    {"type": "GetLogs", "enabled": False}]})

# The scenes place the camera at their player's start plus the follow offset; the follow camera
# keeps that offset from then on.
write("templates/core/MainCamera.json", {"name": "Main Camera", "tag": "MainCamera", "position": [0, 13, -10],
                                         "rotation": [52, 0, 0],
                                         "components": [{"type": "Camera", "fieldOfView": 45},
                                                        {"type": "CameraFollow"}]})
write("templates/core/Sun.json", {"name": "Sun", "rotation": [55, -35, 0],
                                  "components": [{"type": "Light", "intensity": 1.0, "shadows": "Soft"}]})

# ---- sounds: each template sounds once when copied; the copier removes it ----
SOUNDS = {
    "UiOpen": ("ui/open", 0.7), "UiClose": ("ui/close", 0.7), "UiClick": ("ui/click", 0.6),
    "UiReward": ("ui/reward", 0.8), "UiSwap": ("ui/swap", 0.7),
    "Heal": ("sfx/heal", 0.6), "Catch": ("sfx/catch", 0.9),
    "CritletRespawn": ("sfx/critlet-respawn", 0.8), "EnemyAppear": ("sfx/enemy-appear", 0.7),
    "CritletHit1": ("sfx/critlet-hit-1", 0.6), "CritletHit2": ("sfx/critlet-hit-2", 0.6),
    "CritletHit3": ("sfx/critlet-hit-3", 0.6), "CritletDie1": ("sfx/critlet-die-1", 0.8),
    "CritletDie2": ("sfx/critlet-die-2", 0.8), "EnemyHit1": ("sfx/enemy-hit-1", 0.55),
    "EnemyHit2": ("sfx/enemy-hit-2", 0.55), "EnemyDie1": ("sfx/enemy-die-1", 0.75),
    "EnemyDie2": ("sfx/enemy-die-2", 0.75),
    "CoinGive1": ("sfx/coin-give-1", 0.4), "CoinGive2": ("sfx/coin-give-2", 0.4),
    "CoinsOut": ("sfx/coins-out", 0.6), "CoinsIn": ("sfx/coins-in", 0.6), "IslandOpen": ("sfx/island-open", 0.9),
    "Step1": ("sfx/step-1", 0.35), "Step2": ("sfx/step-2", 0.35),
}
for name, (clip, volume) in SOUNDS.items():
    source = comp("AudioSource", clip=clip, volume=volume)
    if name == "Heal":
        source["loop"] = True  # also the loop that plays while a spot heals; a full heal's chime is cut at 2 s
    write("templates/sounds/%s.json" % name, obj(name, source))

# ---- coins: a burst's coins spring out and fall; a paid coin only follows its scripted arc ----
GIVE_SOUNDS = ["sounds/CoinGive1", "sounds/CoinGive2"]
COIN_SPEED = 16.0   # units per second towards the player
COIN_LIMIT = 40     # most coin objects a burst shows; the rest is credited at the end
COIN_LOOK = look("Coin", [0.5, 0.5, 0.1], "#FFC93C", outlineColor="#A8761A")
write("templates/world/Coin.json", obj("Coin", COIN_LOOK, comp("Rigidbody", useGravity=True, drag=0.4),
                                       comp("SphereCollider", radius=0.2)))
write("templates/world/PaidCoin.json", obj("PaidCoin", COIN_LOOK))
write("templates/world/CoinBurst.json", obj("CoinBurst", comp(
    "CoinsSpawner", coinTemplate="world/Coin", giveSoundTemplate=GIVE_SOUNDS, getSoundStartTemplate="sounds/CoinsOut",
    getSoundEndTemplate="sounds/CoinsIn", speed=COIN_SPEED, limit=COIN_LIMIT)))

# ---- unlocking zones' price slot and the portal ----
# A world canvas over the zone, tilted like the camera so the price reads from the follow view; units
# are tenths of a world unit.
write("templates/world/PriceSlot.json", obj(
    "PriceSlot", rect((0.5, 0.5), (0, 0), (30, 11)), comp("Canvas", renderMode="WorldSpace"),
    comp("UnlockingResource", _costText="Cost", _resourceImage="Icon", resourceType="Coins", cost=1),
    image("#1E2A44D0"), position=[0, 1.9, 0], rotation=[46, 0, 0], scale=[0.1, 0.1, 0.1], children=[
        obj("Icon", rect((0, 0.5), (1.2, 0), (8.5, 8.5)), image("#FFFFFF", sprite="ui/coin", preserveAspect=True)),
        label("Cost", "1", 8, rect((1, 0.5), (-1.5, 0), (19, 10)), color="#FFD447", align="MiddleRight", bold=True,
              edge="#0B1224"),
    ]))
write("templates/world/Portal.json", obj(
    "Portal", comp("Portal", confetti=["Sparkles"], audioSource="."),
    comp("BoxCollider", isTrigger=True, size=[2.2, 2.6, 1.4], center=[0, 1.3, 0]),
    # Switched on and off by the portal with the sound setting.
    comp("AudioSource", clip="sfx/portal", volume=0.5, loop=True),
    look("Ring", [3.2, 0.3, 3.2], "#7FE7F2", sortingOrder=1), children=[
        obj("PillarL", look("Disc", [0.4, 2.8, 0.4], "#5B4B8A", offset=[0, 1.4, 0], shadow=True), position=[-1.2, 0, 0]),
        obj("PillarR", look("Disc", [0.4, 2.8, 0.4], "#5B4B8A", offset=[0, 1.4, 0], shadow=True), position=[1.2, 0, 0]),
        obj("Lintel", look("Box", [2.9, 0.35, 0.45], "#7A68B0"), position=[0, 2.9, 0]),
        obj("Gate", look("Coin", [2.1, 2.5, 0.12], "#A98BFF", outlineColor="#00000000"), position=[0, 1.4, 0],
            children=[obj("Swirl", comp("Rotator", direction=[0, 0, 120]),
                          look("Coin", [1.2, 1.4, 0.14], "#E3D6FF", outlineColor="#00000000"))]),
        obj("Sparkles", comp("Rotator", direction=[0, 90, 0]), position=[0, 0.6, 0], children=[
            obj("Spark%d" % (i + 1), look("Sphere", [0.22] * 3, c), position=[x, y, z])
            for i, (x, y, z, c) in enumerate([(1.5, 0.4, 0, "#FFD447"), (-1.5, 1.2, 0, "#7FE7F2"),
                                              (0, 2.0, 1.5, "#F0808C"), (0, 0.9, -1.5, "#B98CF0")])]),
    ]))

# ---- the player, with the team's spot behind it ----
skin_objects = []
for index, (name, (body, parts)) in enumerate(skins()):
    # Only the worn skin and hat are shown; the character wears the stored ones at start.
    skin_objects.append(obj(name, comp("Animator", controller="animation/Player"), body, children=parts,
                            active=None if index == 0 else False))
hat_objects = [obj(name, children=parts, active=False if index else None) for index, (name, parts) in enumerate(hats())]

player = obj(
    "Player",
    comp("Character", hatsRig="HatRig", skins=["Skins/" + s["name"] for s in skin_objects],
         hats=["HatRig/" + h["name"] for h in hat_objects], controllers=["animation/Player"]),
    comp("NavMeshAgent", speed=6, radius=0.45, height=1.8, avoidancePriority=2),
    comp("Rigidbody", isKinematic=True, useGravity=False),
    comp("CapsuleCollider", radius=0.45, height=1.8, center=[0, 0.9, 0]),
    # Zone payments: single coins flying from the player into the zone.
    comp("CoinsSpawner", coinTemplate="world/PaidCoin", giveSoundTemplate=GIVE_SOUNDS, speed=COIN_SPEED,
         limit=COIN_LIMIT),
    # Two footfalls a walk cycle, on the run clip's (0.55 s) beats.
    comp("Footsteps", character=".", timimg=[0.275, 0.55], clips=["sounds/Step1", "sounds/Step2"]),
    # The skins draw the player; this switched-off look keeps the front end from drawing the collider.
    dict(comp("Look", shape="Capsule", size=[0.9, 1.8, 0.9]), enabled=False),
    tag="Player",
    children=[
        obj("Skins", children=skin_objects),
        obj("HatRig", comp("Animator", controller="animation/Player"), children=hat_objects),
        obj("Hand", position=[0.45, 1.0, 0.35], children=[
            # Held: kinematic and a trigger; the catch drops it under physics for a moment.
            obj("Snagball", look("Sphere", [0.34] * 3, "#E8483A", shadow=False),
                comp("Rigidbody", isKinematic=True, useGravity=True),
                comp("BoxCollider", isTrigger=True, size=[0.34] * 3), active=False, children=[
                obj("Band", look("Disc", [0.36, 0.06, 0.36], "#FFFFFF"))])]),
        # The roster: outside fights the team follows this spot, which travels behind the player.
        obj("Team", comp(
            "CritletManager", character="/", snagball="/Hand/Snagball", healSound="sounds/Heal",
            catchSound="sounds/Catch", spawnSound=["sounds/CritletRespawn", "sounds/EnemyAppear"],
            dieCritletSound=["sounds/CritletDie1", "sounds/CritletDie2"],
            attCritletSound=["sounds/CritletHit1", "sounds/CritletHit2", "sounds/CritletHit3"],
            dieEnemySound=["sounds/EnemyDie1", "sounds/EnemyDie2"],
            attEnemySound=["sounds/EnemyHit1", "sounds/EnemyHit2"],
            critletIndexes=[-1, -1, -1, -1, -1, -1]), position=[0, 0, -1.8]),
    ])
write("templates/core/Player.json", player)

# ---- effects and tap damage ----
for name, effect in effects().items():
    write("templates/effects/%s.json" % name, effect)
write("templates/core/Effects.json", obj("Effects", comp(
    "ParticleManager", deathFX="effects/Death", hitFX="effects/Hit", snagballFX="effects/Snagball",
    stunnedFX="effects/Stunned", enemySpawnFX="effects/EnemySpawn", healFX="effects/Heal",
    respawnFX="effects/Respawn")))
write("templates/core/TapDamage.json", obj(
    "TapDamage",
    comp("TapDamage", damage=5, cooldown=0.5, moveDuration=0.45, effect="effects/TapSpark", sound="/"),
    # Played by each tap that counts, while sound is on.
    comp("AudioSource", clip="sfx/tap", volume=0.7, playOnAwake=False)))

# ---- adverts: one client for the run, made by the first scene's coordinator ----
# Paced for casual play: none in a run's first five minutes, then at most one each three minutes of
# play (rewarded videos reset that clock), and a due one waits for the end of a fight or a screen.
write("templates/ads/Mediax.json", obj("Mediax", comp("Mediax", _interCooldownDuration=180.0, _interFirstDelay=300.0)))
write("templates/core/AdsManager.json", obj("AdsManager", comp("AdsManager", _mediaxTemplate="ads/Mediax")))

# ---- the world ----
write("templates/world/HealSpot.json", obj(
    "HealSpot", comp("Heal"),
    look("Disc", [2.6, 0.16, 2.6], "#FCE4EC", offset=[0, 0.08, 0], label="Heal", labelColor="#FFFFFF",
         labelSize=0.55),
    children=[
        # How far the spot reaches: 4 units.
        obj("Reach", look("Ring", [8.0, 0.18, 8.0], "#FF7FA8A0", sortingOrder=1)),
        obj("CrossA", look("Box", [1.4, 0.14, 0.42], "#F0506E"), position=[0, 0.18, 0]),
        obj("CrossB", look("Box", [0.42, 0.14, 1.4], "#F0506E"), position=[0, 0.18, 0]),
        obj("Sign", look("Disc", [0.14, 1.6, 0.14], "#FFFFFF", offset=[0, 0.8, 0], shadow=True),
            position=[0.95, 0, 0.95], children=[
                obj("Heart", look("Sphere", [0.5, 0.5, 0.2], "#F0506E"), position=[0, 1.75, 0])]),
    ]))
for name, item in decor().items():
    item = dict(item)
    item = {"name": name, **{k: v for k, v in item.items() if k != "name"}}
    write("templates/world/decor/%s.json" % name, item)

for rel, data in hud_files().items():
    write(rel, data)
for rel, data in battles.files().items():
    write(rel, data)
# Text resources are written as they stand: the nickname list has no line feed after its last name,
# so every line is a name.
for rel, data in battles.texts().items():
    write(rel, data)

# ---- scenes ----
for rel, data in scene_files().items():
    write(rel, data)
# ---- the layout tools ----
for rel, data in editor_files().items():
    write(rel, data)
write("build.json", {"scenes": ["scenes/%s.json" % name for name in SCENES], "editing": EDITING_SCENES})


# ---- output ----
def render(data):
    if isinstance(data, str):
        return data
    return json.dumps(data, indent=2) + "\n"


def existing(root, kept):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(".json") or name.endswith(".txt"):
                found.add(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found - kept


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if not a.startswith("--")]
    root = args[0] if args else os.path.join(REPO, "content")
    kept = KEEP | hand_edited(root)
    made = {rel: data for rel, data in out.items() if rel not in kept}
    stale = existing(root, kept) - set(made)
    if check:
        differ = sorted(rel for rel, data in made.items() if not os.path.exists(os.path.join(root, rel)) or
                        open(os.path.join(root, rel)).read() != render(data))
        for rel in differ:
            print("differs from the generator: " + rel)
        for rel in sorted(stale):
            print("not made by the generator: " + rel)
        if differ or stale:
            print("run python3 tools/content/gen_content.py and commit the result")
            return 1
        return 0
    for rel, data in sorted(made.items()):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(render(data))
    for rel in sorted(stale):
        os.remove(os.path.join(root, rel))
    print("content: wrote %d files to %s, removed %d stale ones" % (len(made), root, len(stale)))
    for rel in sorted(kept - KEEP - {HAND_EDITED}):
        print("content: left %s as the layout editor saved it (listed in %s)" % (rel, HAND_EDITED))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
