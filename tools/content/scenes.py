"""The level scenes: a chain of islands, the unlocking zones between them, wild spawns, the healing
spot, the portal and decorations, themed by colour; and the start scene with the loading screen and the
first Critlet.

Island 1 is where the player starts (and holds the healing spot and one wild group, so the first zone
can always be earned); each later island overlaps the one before it, so the ground joins in a wide
neck where its unlocking zone stands on the open side (walkers go straight to their goal and slide
along edges, so a narrow bridge would trap them); the last island holds the portal."""

import math

import battles
import hud
import shopisland
from jsonkit import comp, image, label, look, obj, rect, stretch

# How far the camera sits from the player: high and behind, looking down the chain of islands.
CAMERA_OFFSET = (0, 13.0, -10.5)
CAMERA_PITCH = 46
CAMERA_FOV = 46

OVERLAP = 2.5  # how far neighbouring islands reach into each other: a neck about 8 units wide

THEMES = {
    # name: ground top, cliff side, sky, decorations (tall ones stay off the rim nearest the camera)
    "Start": ("#8FD16A", "#9A7B55", "#8ED3F0", ["Tree", "Flowers", "Rock", "Bush", "Flowers", "Tree"]),
    "Meadow": ("#A3D67F", "#8E6F4E", "#8FD5F2", ["Tree", "Flowers", "Bush", "Rock", "Flowers"]),
    "Beach": ("#F2DDA0", "#D2AE72", "#6CCBEB", ["Palm", "Shell", "Umbrella", "Palm", "Rock"]),
    "Forest": ("#5FAE5A", "#6E5438", "#7CC2D8", ["Pine", "Mushroom", "Pine", "Bush", "Tree"]),
    "Canyon": ("#E3A86F", "#A8643A", "#A6D3EE", ["Cactus", "Mesa", "Rock", "Cactus"]),
    "Glacier": ("#E8F3FA", "#9FC3DA", "#B6DBF0", ["IceSpike", "Snowman", "IceSpike", "Rock"]),
    "Volcano": ("#786363", "#3E2E2E", "#E9A27A", ["LavaPool", "Vent", "Rock", "LavaPool"]),
    "Skyreach": ("#B8E6A0", "#F4F4FF", "#A9C9FF", ["Cloud", "Crystal", "Cloud", "Flowers"]),
}

FIRST_GROUP = "first group"  # island 1's wild group: across the island from the first zone

# Islands: (radius, heading from the previous island in degrees, 0 = up the screen, positive = right).
# Spawns: (island, offset from its centre, kind, base level, group size or spawner number, respawn seconds).
# Respawns stay short (12 to 18 s) and the first islands hold two groups, so that a beaten group is
# never the only thing in sight for long.
# Base levels add to the difficulty (1 to 18), so the same scene grows harder on every pass of the loop.
# Coach (the loop scenes): (its Critlet's base level, coin factor of the win reward, the forms it draws
# from). It stands on the island before the portal island, which only beating it opens; that island's
# wild group stands on the side away from the neck the player comes in by, so the way to the coach is
# free (the catchable Critlet on the near side only offers its catch).
LEVELS = {
    "Start": {"islands": [(8.0, 0)], "spawns": []},
    "Meadow": {"islands": [(8.0, 0), (7.0, 25), (7.5, -30), (7.0, 20), (6.5, -10)],
               "spawns": [(1, FIRST_GROUP, "group", 0, 1, 12), (2, (-2.5, 1.5), "group", 0, 1, 12),
                          (3, (0.5, 0.5), "catch", 0, 0, 0),
                          (4, (-0.5, 1.0), "group", 0, 2, 14)]},
    "Beach": {"islands": [(8.0, 0), (7.0, -30), (7.5, 30), (7.5, -20), (6.5, 15)],
              "spawns": [(1, FIRST_GROUP, "group", 0, 2, 14), (2, (2.5, 1.5), "group", 0, 2, 14),
                         (3, (-0.5, 0.5), "catch", 0, 0, 0),
                         (4, (0.5, 1.0), "group", 1, 2, 14)]},
    "Forest": {"islands": [(8.0, 0), (7.0, 25), (7.5, -25), (7.5, 20), (8.0, -20), (6.5, 10)],
               "spawns": [(1, FIRST_GROUP, "group", 0, 2, 14), (3, (0.0, 0.5), "catch", 0, 0, 0),
                          (4, (0.5, 1.0), "group", 0, 3, 16), (5, (4.6, -2.0), "catch", 1, 1, 0),
                          (5, (-4.6, -2.0), "group", 1, 2, 16)],
               "coach": (0, 20, ["Pebblor", "Leafurr", "Mossbeard"])},
    "Canyon": {"islands": [(8.0, 0), (7.5, -25), (8.0, 25), (7.5, -20), (6.5, 20)],
               "spawns": [(1, FIRST_GROUP, "group", 0, 2, 14), (3, (-4.6, 1.0), "catch", 0, 0, 0),
                          (3, (4.6, 1.0), "group", 0, 3, 16), (4, (-4.6, -2.0), "group", 1, 3, 18),
                          (4, (4.6, -2.4), "catch", 1, 1, 0)],
               "coach": (1, 20, ["Blazehound", "Quillix", "Sandscuttle"])},
    "Glacier": {"islands": [(8.0, 0), (7.0, 20), (7.5, -25), (7.5, 25), (8.0, -20), (6.5, 0)],
                "spawns": [(1, FIRST_GROUP, "group", 0, 2, 14), (3, (0.0, 0.5), "catch", 0, 0, 0),
                           (4, (0.5, 1.0), "group", 1, 3, 16), (5, (-4.6, -2.0), "group", 1, 4, 18),
                           (5, (4.6, -2.0), "catch", 1, 1, 0)],
                "coach": (2, 20, ["Frostfang", "Dewdancer", "Mistfox"])},
    "Volcano": {"islands": [(8.0, 0), (7.5, -20), (8.0, 25), (8.0, -25), (7.5, 15)],
                "spawns": [(1, FIRST_GROUP, "group", 0, 2, 14), (3, (-4.6, 1.0), "catch", 0, 0, 0),
                           (3, (4.6, 1.0), "group", 1, 3, 16), (4, (-4.6, -2.0), "group", 1, 4, 18),
                           (4, (4.6, -2.0), "catch", 1, 1, 0), (5, (-4.0, 2.0), "catch", 2, 2, 0)],
                "coach": (3, 20, ["Infernox", "Pyrolynx", "Geodragon"])},
    "Skyreach": {"islands": [(8.0, 0), (7.5, 25), (8.0, -25), (8.0, 20), (7.5, -20), (7.5, 10)],
                 "spawns": [(1, FIRST_GROUP, "group", 0, 3, 16), (3, (-4.6, 1.0), "catch", 0, 0, 0),
                            (3, (4.6, 1.0), "group", 1, 3, 16), (4, (0.0, 1.0), "group", 1, 4, 18),
                            (5, (4.6, -2.0), "catch", 1, 1, 0), (5, (-4.6, -2.0), "group", 2, 4, 18),
                            (6, (-4.0, 2.0), "catch", 2, 2, 0)],
                 "coach": (4, 20, ["Galeon", "Stormhawk", "Aurorix"])},
}

PLAYER_START = (0, 0, -3.0)   # on island 1, below its centre on the screen

# The coach stands this far along the way to the portal island, facing the player coming up; a player
# offered its fight (within 3 units) must be beyond the 4 units within which a wild spawn wakes or
# holds the shared fight button for its catch.
COACH_OUT = 5.0
COACH_CLEAR = 7.5


def coach_place(islands):
    heading = math.radians(islands[-1][1])
    return (math.sin(heading) * COACH_OUT, math.cos(heading) * COACH_OUT)


def first_side(islands):
    """+1 when island 2 lies to the right of island 1, -1 when to the left."""
    return 1 if len(islands) > 1 and islands[1][1] >= 0 else -1


def heal_spot(islands):
    """On island 1, on the first zone's side but well before it, beyond the 4 units a spot reaches
    from the start."""
    return (first_side(islands) * 5.0, 0, -0.5)


def ride_place(islands):
    return (-first_side(islands) * 5.0, -2.6)


def first_group(islands):
    return (-first_side(islands) * 3.3, 5.3)


# The start scene: the first Critlet ahead of the player, its portal behind it.
FIRST_CRITLET = (0, 0, 2.5)
FIRST_PORTAL = (0, 0, 6.2)

# Unlocking zones: where on the neck (units back from the open island's rim along the chain) and how
# big the trigger is. It reaches below the ground so that it touches the open island's collider.
ZONE_INSET = 1.7
ZONE_SIZE = (3.2, 2.0, 3.2)


def zone_cost(build_index, k):
    """Coins for the zone in front of island k + 1 (k = 1 for island 2): a scene base that rises with
    the scene, growing by half of it for every island further along the chain."""
    base = 20 + 10 * build_index
    return base * (k + 1) // 2


def island_centres(islands):
    centres = [(0.0, 0.0)]
    for i in range(1, len(islands)):
        radius, heading = islands[i]
        prev = centres[-1]
        distance = islands[i - 1][0] + radius - OVERLAP
        a = math.radians(heading)
        centres.append((prev[0] + math.sin(a) * distance, prev[1] + math.cos(a) * distance))
    return centres


def island(number, radius, centre, theme, children):
    ground, cliff = theme[0], theme[1]
    cliff_look = [obj("Cliff", look("Disc", [radius * 2 * 0.97, 2.2, radius * 2 * 0.97], cliff, offset=[0, -1.3, 0]))]
    return obj("Island %d" % number,
               comp("Island", number=number),
               comp("NavSurface", shape="Disc", radius=radius),
               comp("MeshCollider", size=[radius * 2, 1, radius * 2], center=[0, -0.5, 0]),
               look("Disc", [radius * 2, 0.4, radius * 2], ground, offset=[0, -0.2, 0]),
               position=[centre[0], 0, centre[1]], children=cliff_look + children)


def zone(cost, position):
    """The unlocking zone in front of an island, placed (in that island's space) on the open side of the
    neck. Its frame and price stay hidden until the zone touches open land; the kinematic body lets
    its trigger see the island colliders, which are scenery."""
    half_x, _, half_z = ZONE_SIZE[0] / 2, 0, ZONE_SIZE[2] / 2
    bars = [obj("Edge%d" % (i + 1), look("Box", size, "#FFF6D8"), position=at)
            for i, (size, at) in enumerate([([ZONE_SIZE[0] + 0.24, 0.1, 0.24], [0, 0.05, half_z]),
                                            ([ZONE_SIZE[0] + 0.24, 0.1, 0.24], [0, 0.05, -half_z]),
                                            ([0.24, 0.1, ZONE_SIZE[2]], [half_x, 0.05, 0]),
                                            ([0.24, 0.1, ZONE_SIZE[2]], [-half_x, 0.05, 0])])]
    price = obj("Price", comp("UnlockingResource", cost=cost, unlockingZone="../.."), template="world/PriceSlot")
    border = obj("Border", look("Box", [ZONE_SIZE[0], 0.04, ZONE_SIZE[2]], "#FFD44766", offset=[0, 0.02, 0]),
                 children=bars + [price])
    return obj("Unlocking zone",
               comp("UnlockingZone", resources=["Border/Price"], _boxCollider=".", _border="Border",
                    resourceViewTemplate="world/PriceSlot", soundTemplate="sounds/IslandOpen"),
               comp("BoxCollider", isTrigger=True, size=list(ZONE_SIZE)),
               comp("Rigidbody", isKinematic=True, useGravity=False),
               tag="UnlockingZone", position=position, children=[border])


LOW = {"Flowers", "Rock", "Shell", "Mushroom", "LavaPool", "Bush"}


def decorate(name, islands, index, headings, avoid):
    """Decorations round the rim, away from the necks and the spawns; only low ones on the side that
    faces the camera, where anything taller would hide the player's team."""
    radius = islands[index][0]
    kinds = THEMES[name][3]
    low = [k for k in kinds if k in LOW] or ["Rock"]
    placed = []
    step = 0
    for k in range(9):
        angle = k * 40 + 20 + index * 13
        if any(abs((angle - h + 180) % 360 - 180) < 38 for h in headings):
            continue
        distance = radius * (0.8 if k % 2 == 0 else 0.66)
        x = math.sin(math.radians(angle)) * distance
        z = math.cos(math.radians(angle)) * distance
        if any(math.hypot(x - ax, z - az) < ar for ax, az, ar in avoid):
            continue
        near_camera = math.cos(math.radians(angle)) < -0.3
        choice = low if near_camera else kinds
        kind = choice[(step + index) % len(choice)]
        step += 1
        placed.append(obj(kind, template="world/decor/" + kind, position=[x, 0, z], rotation=[0, (angle * 7) % 360, 0]))
    return placed


def resolve(entry, islands):
    if entry[1] == FIRST_GROUP:
        return (entry[0], first_group(islands)) + tuple(entry[2:])
    return entry


def spawn(entry, count_in_island, identity):
    """`identity` keys a catchable spawn's remembered species: the build index times 100 plus its
    place among the scene's catchable spawns, so it is unique in the whole build."""
    number, offset, kind, level, size, respawn = entry
    ring = "#7A5A3A80" if kind == "group" else "#FFD44790"
    components = [comp("EnemySpawn", enemyLevel=level, respawnTime=float(respawn),
                       enemyCount=size if kind == "group" else 1)]
    if kind == "catch":
        components.append(comp("CritletSpawn", spawnerID=size, identity=identity))
    name = ("Wild group %d" % count_in_island) if kind == "group" else "Wild Critlet %d" % size
    components.append(look("Ring", [3.8, 0.25, 3.8], ring, sortingOrder=1))
    children = None
    if kind == "group":
        # Shown once the group is beaten: the way back to where it will stand again.
        components.append(comp("HelpArrow", arrow="Arrow"))
        children = [obj("Arrow", look("Sphere", [0.01, 0.01, 0.01], "#00000000", outlineColor="#00000000",
                                      label="\u25BC", labelColor="#FFD447", labelSize=1.1), position=[0, 2.6, 0],
                        active=False)]
    return obj(name, *components, position=[offset[0], 0.02, offset[1]], children=children)


# A spawn starts its fight within 4 units and a running fight goes on up to 5; a healing spot works
# within 4. Keeping them 4 + 5 apart (what the content check asks) means one place never wakes two
# groups, heals during a fight or puts a group on the player's start.
MIN_APART = 9.0
START_CLEAR = 8.6  # from the player's start: well beyond the 4 units that start a fight


def path_steps(islands, spawns, coach_island=None):
    """The guidance path: every island in chain order, each followed by the wild Critlets to catch on it
    (by spawner number, which is their order on the path) and, on the coach's island, by the boss."""
    steps = []
    for number in range(1, len(islands) + 1):
        steps.append("Island")
        steps += ["Critlet" for e in sorted((e for e in spawns if e[0] == number and e[2] == "catch"),
                                            key=lambda e: e[4])]
        if number == coach_island:
            steps.append("Boss")
    catchers = sorted(e[4] for e in spawns if e[2] == "catch")
    assert catchers == list(range(len(catchers))), "spawner numbers must follow the path: %s" % catchers
    return steps


def check_spacing(name, centres, spawns, heal, coach=None):
    def world(entry):
        cx, cz = centres[entry[0] - 1]
        return cx + entry[1][0], cz + entry[1][1]
    places = [world(e) for e in spawns]
    fixed = [(PLAYER_START[0], PLAYER_START[2], "the player's start", START_CLEAR)]
    if name != "Start":
        fixed.append((heal[0], heal[2], "the healing spot", MIN_APART))
    for i, a in enumerate(places):
        for b in places[i + 1:]:
            assert math.dist(a, b) >= MIN_APART, "%s: spawns at %s and %s are too close" % (name, a, b)
        for fx, fz, what, least in fixed:
            assert math.dist(a, (fx, fz)) >= least, "%s: a spawn at %s is too close to %s" % (name, a, what)
        if coach:
            assert math.dist(a, coach) >= COACH_CLEAR, "%s: a spawn at %s is too close to the coach" % (name, a)


def level_objects(name, build_index):
    theme = THEMES[name]
    layout = LEVELS[name]
    islands = layout["islands"]
    centres = island_centres(islands)
    heal = heal_spot(islands)
    spawns = [resolve(e, islands) for e in layout["spawns"]]
    heading_in = [None] + [islands[i][1] for i in range(1, len(islands))]
    player = [PLAYER_START[0], 0, PLAYER_START[2]]
    camera = [player[0] + CAMERA_OFFSET[0], CAMERA_OFFSET[1], player[2] + CAMERA_OFFSET[2]]
    objects = [
        {"template": "core/GameManager"},
        {"template": "core/Config"},
        {"template": "core/AdsConfig"},
        {"template": "core/AdsManager"},
        {"template": "core/AdsTimer"},
    ]
    if build_index > 0:
        # Not in the start scene: it has no zones, and a save keeper there would overwrite the stored
        # level's costs when the player quits on the loading screen.
        objects.append(obj("SaveManager", comp("SaveManager")))
    objects += [
        obj(None, comp("Camera", fieldOfView=CAMERA_FOV, backgroundColor=theme[2]), template="core/MainCamera",
            position=camera, rotation=[CAMERA_PITCH, 0, 0]),
        {"template": "core/Sun"},
        obj(None, comp("Character", cameraFollow="/Main Camera"), template="core/Player", position=player),
    ]
    coach = layout.get("coach")
    coach_at = coach_place(islands) if coach else None
    coach_island = len(islands) - 1  # its number: the island before the portal island
    steps = path_steps(islands, spawns, coach_island if coach else None)
    objects += [
        # The HUD is the field camera's: it goes while a duel hides that camera for the arena's.
        obj(None, comp("Canvas", worldCamera="/Main Camera"), template="ui/HUD",
            children=[hud.path_of(steps)] if build_index > 0 else None),
        {"template": "core/Effects"},
        obj(None, comp("TapDamage", joystick="/HUD/Joystick"), template="core/TapDamage"),
    ]
    if coach:
        cx, cz = centres[coach_island - 1]
        check_spacing(name, centres, spawns, heal, (cx + coach_at[0], cz + coach_at[1]))
    else:
        check_spacing(name, centres, spawns, heal)
    catchable = [e for e in spawns if e[2] == "catch"]
    for i, (radius, _) in enumerate(islands):
        out_heading = islands[i + 1][1] if i + 1 < len(islands) else None
        headings = [h for h in (out_heading, None if heading_in[i] is None else (heading_in[i] + 180) % 360)
                    if h is not None]
        children = []
        avoid = []
        count = 0
        for entry in spawns:
            if entry[0] != i + 1:
                continue
            count += 1
            identity = build_index * 100 + catchable.index(entry) + 1 if entry[2] == "catch" else None
            children.append(spawn(entry, count, identity))
            avoid.append((entry[1][0], entry[1][1], 3.2))
        if i == 0:
            # The start and the rim between it and the camera stay clear.
            avoid += [(PLAYER_START[0], PLAYER_START[2], 2.5), (0, -7.0, 3.5)]
            if build_index > 0:
                avoid.append((heal[0], heal[2], 2.6))
                children.append(obj("Healing spot", template="world/HealSpot", position=list(heal)))
            if coach:
                # The loop scenes' ride point: on island 1 across from the healing spot, off the way to
                # the first zone and clear of the first group.
                ride = ride_place(islands)
                avoid.append((ride[0], ride[1], 2.2))
                children.append(shopisland.ride_point(ride))
            else:
                avoid += [(FIRST_CRITLET[0], FIRST_CRITLET[2], 2.5), (FIRST_PORTAL[0], FIRST_PORTAL[2], 2.8)]
        if i > 0:
            # The zone stands on the previous island, just inside its rim where the two overlap.
            prev = centres[i - 1]
            a = math.radians(islands[i][1])
            at = (prev[0] + math.sin(a) * (islands[i - 1][0] - ZONE_INSET),
                  prev[1] + math.cos(a) * (islands[i - 1][0] - ZONE_INSET))
            children.append(zone(zone_cost(build_index, i), [at[0] - centres[i][0], 0, at[1] - centres[i][1]]))
        if i == len(islands) - 1 and i > 0:
            avoid.append((0, 0, 2.8))
            children.append(obj("Portal", template="world/Portal", position=[0, 0, 0.5]))
        if coach and i + 1 == coach_island:
            level, coins, forms = coach
            avoid.append((coach_at[0], coach_at[1], 3.4))
            portal_zone = "/Island %d/Unlocking zone" % len(islands)
            children.append(battles.coach(coach_at, 180, level, coins, forms, portal_zone))
        children += decorate(name, islands, i, headings, avoid)
        objects.append(island(i + 1, radius, centres[i], theme, children))
    if coach:
        objects.append({"template": "battles/Arena"})
        # The loop scenes hold the shop island; its button shows from ShopIslandConfig.needLevel on.
        objects += shopisland.scene_objects()
    if build_index == 0:
        objects += start_objects()
    return {"objects": objects}


def start_objects():
    """The start scene's own: the first Critlet with its label, its hidden portal and the loading screen
    over the HUD."""
    tag = obj("Label", rect((0.5, 0.5), (0, 0), (34, 9)), comp("Canvas", renderMode="WorldSpace"),
              image("#1E2A44C0"), position=[0, 2.3, 0], rotation=[CAMERA_PITCH, 0, 0], scale=[0.1, 0.1, 0.1],
              children=[label("Text", "Catch me!", 6, stretch(), color="#FFD447", bold=True)])
    first = obj("First Critlet", comp("FirstCritlet", critletTemplate="critlets/Sparkit", portal="/Portal"),
                position=list(FIRST_CRITLET), children=[tag])
    portal = obj("Portal", template="world/Portal", position=list(FIRST_PORTAL), active=False)
    return [first, portal, loading_screen()]


def loading_screen():
    """Covers the HUD while the bar runs. The layer it keeps hidden meanwhile is where the shop's award
    of queued Critlets shows, so an award that starts during loading waits until the bar is done."""
    return obj("Loading", stretch(), comp("Canvas", renderMode="ScreenSpace", sortingOrder=20),
               comp("LoadingScreen", loadingFill="Bar/Fill", perText="Percent", canvas="/HUD/NewCritletScreen"),
               image("#2B6CB0", raycast=True), children=[
                   obj("Mascot", rect((0.5, 0.5), (0, 430), (440, 440)), image("#FFFFFF", sprite="critlet/Sparkit", preserveAspect=True)),
                   label("Title", "Critlets", 150, rect((0.5, 0.5), (0, 120), (900, 200)), bold=True, edge="#0B1224"),
                   label("Tagline", "Catch them on every island", 50, rect((0.5, 0.5), (0, -10), (900, 80)),
                         color="#D8E8FF"),
                   obj("Bar", rect((0.5, 0), (0, 300), (760, 60)), image("#0B1224"), children=[
                       obj("Fill", stretch(6), image("#FFD447", fillMethod="Horizontal", fillAmount=0))]),
                   label("Percent", "0%", 52, rect((0.5, 0), (0, 390), (400, 80)), bold=True),
               ])


def scene_files():
    return {"scenes/%s.json" % name: level_objects(name, index) for index, name in enumerate(LEVELS)}


SCENES = list(LEVELS)
