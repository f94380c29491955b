"""The duels: the coach that guards each loop level, the arena stage with its camera and its screens
(the choice of the fighting Critlet, the arena HUD with the timing scale, the league table), the
nickname list and the flags.

The arena stands far behind the islands, turned away from them, so its camera sees only the stage and
the field camera never sees it. Its screens are a canvas of the arena camera: they show only during a
duel, while the HUD (the main camera's canvas) is gone with the field camera."""

import math

from jsonkit import binding, button, comp, image, label, look, obj, outline, rect, stretch

INK = "#1E2A44"
CARD = "#F4F6FB"
BACKDROP = "#0B1224B0"
MUTED = "#4A5570"
GOLD = "#FFD447"
GOOD = "#4CC26A"
ENEMY = "#F0506E"

# Sprites the front end draws in fixed colours (app/desktop/SpriteIcon.cpp); flags are painted by the
# front end from their number (app/desktop/FlagPainter.cpp).
BLUE_BUTTON = "ui/button-blue"
ORANGE_BUTTON = "ui/button-orange"
FLAG_COUNT = 24
FLAGS = ["flag/%d" % i for i in range(FLAG_COUNT)]

# Where the arena stands and how it faces: behind the islands, turned round.
ARENA_POSITION = (0, 0, -160)
ARENA_CAMERA = {"position": [0, 5.6, -9.6], "rotation": [26, 0, 0], "fov": 44}

# The timing scale's multiplier kinds: x3, x2, x1.
KIND_COLOURS = ["#4CC26A", "#FFD447", "#F0506E"]
KIND_SYMBOLS = ["x3", "x2", "x1"]

LEAGUE_COLOURS = ["#9AA5B1", "#F4B6C2", "#FF8A65", "#4DB6AC", "#FFB74D", "#E57373", "#5C8FE0", "#F2C12E"]


# ---- nicknames: invented handles, an adjective and a creature or thing; none is a person's name ----

ADJECTIVES = ["Bouncy", "Mossy", "Zippy", "Sleepy", "Crispy", "Fuzzy", "Gusty", "Jolly", "Lucky", "Misty",
              "Nimble", "Pebbly", "Quirky", "Rusty", "Snappy", "Sunny", "Tiny", "Wobbly", "Breezy", "Cosmic",
              "Dizzy", "Frosty", "Glowy", "Honey", "Icy", "Jumpy", "Minty", "Peppy", "Salty", "Spicy"]
NOUNS = ["Otter", "Pebble", "Comet", "Sprout", "Pickle", "Acorn", "Biscuit", "Cactus", "Dumpling", "Ember",
         "Fern", "Gizmo", "Hopper", "Kettle", "Lantern", "Mango", "Noodle", "Puffin", "Quokka", "Rocket",
         "Sparrow", "Tadpole", "Walrus", "Yeti", "Pinecone", "Muffin", "Beetle", "Cobble", "Drizzle", "Wombat"]


def nicknames():
    """Three hundred names, the same on every run: every adjective with ten nouns, some with a number."""
    names = []
    for a, adjective in enumerate(ADJECTIVES):
        for step in range(10):
            noun = NOUNS[(a * 7 + step * 3) % len(NOUNS)]
            suffix = "" if (a + step) % 3 else str(((a * 31 + step * 17) % 97) + 2)
            names.append(adjective + noun + suffix)
    assert len(names) == len(set(names)), "every nickname is different"
    return names


# ---- the coach ----

def coach_look():
    """A trainer in a red tracksuit with a whistle and a cap, on a gold challenge ring of 3 units."""
    head = obj("Head", look("Sphere", [0.62, 0.62, 0.62], "#F2C9A0"), position=[0, 1.55, 0], children=[
        obj("EyeL", look("Sphere", [0.1] * 3, "#1B1B2A"), position=[-0.12, 0.04, 0.27]),
        obj("EyeR", look("Sphere", [0.1] * 3, "#1B1B2A"), position=[0.12, 0.04, 0.27]),
        obj("Cap", look("Sphere", [0.64, 0.3, 0.64], "#1E2A44"), position=[0, 0.24, 0]),
        obj("Brim", look("Box", [0.52, 0.05, 0.3], "#1E2A44"), position=[0, 0.19, 0.3])])
    return [
        look("Capsule", [0.86, 1.3, 0.86], "#D94B4B", offset=[0, 0.65, 0], shadow=True),
        ], [
        head,
        obj("Stripe", look("Box", [0.9, 0.12, 0.9], "#FFFFFF"), position=[0, 0.9, 0]),
        obj("Whistle", look("Sphere", [0.14, 0.14, 0.14], GOLD), position=[0.14, 1.12, 0.42]),
        obj("Challenge", look("Ring", [6.0, 0.2, 6.0], "#FFD44780", sortingOrder=1), position=[0, 0.02, 0]),
    ]


def coach_label():
    """Over the coach, tilted like the field camera (the coach itself is turned round to face the
    player): the flag and nickname, and under them the rematch countdown. Units are tenths of a world
    unit."""
    return obj("Label", rect((0.5, 0.5), (0, 0), (52, 22)), comp("Canvas", renderMode="WorldSpace"),
               position=[0, 2.9, 0], rotation=[46, 180, 0], scale=[0.1, 0.1, 0.1], children=[
                   obj("Plate", rect((0.5, 1), (0, 0), (52, 10)), image("#1E2A44D0"), children=[
                       obj("Flag", rect((0, 0.5), (1.5, 0), (11, 7.5)), image("#FFFFFF", sprite=FLAGS[0])),
                       label("Name", "Coach", 5, rect((1, 0.5), (-1.5, 0), (37, 9)), align="MiddleLeft",
                             bold=True)]),
                   label("Coach", "COACH", 4, rect((0.5, 1), (0, -10.5), (40, 4.5)), color=GOLD, bold=True,
                         edge=INK),
                   label("Timer", "", 7, rect((0.5, 0), (0, 0), (40, 8)), color="#FFFFFF", bold=True, edge=INK),
               ])


def coach_template():
    body, parts = coach_look()
    return obj("Coach",
               comp("Coach", flag="Label/Plate/Flag", coachName="Label/Plate/Name", timerText="Label/Timer",
                    flagSprites=FLAGS, critletLevel=1, coins=20),
               *body, children=parts + [coach_label()])


def coach(position, heading, level, coins, forms, portal_zone):
    """The coach of a loop scene, placed in its island's space and facing the way the player comes."""
    return obj("Coach", comp("Coach", critletTemplates=["critlets/" + f for f in forms], critletLevel=level,
                             coins=coins, portalIsland=portal_zone),
               template="battles/Coach", position=[position[0], 0, position[1]], rotation=[0, heading, 0])


# ---- the arena stage ----

def stage():
    """A round stage with a white ring, two coloured marks and stands with a crowd and pennants round
    its far side (the camera looks across it from the near side)."""
    parts = [
        obj("Floor", look("Disc", [15, 0.6, 15], "#C9A36B", offset=[0, -0.3, 0])),
        obj("Edge", look("Ring", [15.2, 0.5, 15.2], "#8E6F4E", sortingOrder=1), position=[0, 0.01, 0]),
        obj("Line", look("Ring", [9.0, 0.16, 9.0], "#FFFFFFB0", sortingOrder=2), position=[0, 0.02, 0]),
        obj("Centre", look("Ring", [1.6, 0.14, 1.6], "#FFFFFFB0", sortingOrder=2), position=[0, 0.02, 0]),
        obj("PlayerMark", look("Ring", [2.2, 0.22, 2.2], "#3D7BE0C0", sortingOrder=3), position=[-1.5, 0.03, -1.2],
            rotation=[0, 42, 0]),
        obj("EnemyMark", look("Ring", [2.2, 0.22, 2.2], "#F0506EC0", sortingOrder=3), position=[1.5, 0.03, 1.6],
            rotation=[0, 222, 0]),
    ]
    crowd = ["#F28C38", "#3D7BE0", "#4CC26A", "#8C6CE0", "#F2C12E", "#EC5BD6", "#3FA7A0", "#D94B4B"]
    for i, angle in enumerate(range(-70, 71, 20)):
        a = math.radians(angle)
        x, z = math.sin(a) * 10.5, math.cos(a) * 10.5
        parts.append(obj("Stand%d" % (i + 1), look("Box", [3.2, 1.4, 1.6], "#6B7A99"), position=[x, 0.7, z],
                         rotation=[0, angle, 0], children=[
                             obj("Fan%d" % k, look("Sphere", [0.5, 0.5, 0.5], crowd[(i * 3 + k) % len(crowd)]),
                                 position=[(k - 1.5) * 0.75, 1.0, 0.1]) for k in range(4)]))
    for i, angle in enumerate((-84, -56, -28, 28, 56, 84)):  # none in the middle of the view
        a = math.radians(angle)
        parts.append(obj("Pennant%d" % (i + 1), look("Flag", [1.2, 3.6, 0.7], crowd[(i * 5) % len(crowd)]),
                         position=[math.sin(a) * 8.2, 0, math.cos(a) * 8.2]))
    return parts


# ---- the arena's screens ----

def choose_screen():
    """One layout per team size, laid out in rows of three; button i of every layout sends the i-th
    live Critlet. A layout holds nothing but its buttons' images (the screen takes the images under it
    in order)."""
    size = (250, 300)
    layouts = []
    for count in range(1, 7):
        rows = (count + 2) // 3
        buttons = []
        for i in range(count):
            row, col = divmod(i, 3)
            in_row = min(3, count - row * 3)
            x = (col - (in_row - 1) / 2) * (size[0] + 30)
            y = ((rows - 1) / 2 - row) * (size[1] + 30)
            buttons.append(obj("Button%d" % (i + 1), rect((0.5, 0.5), (x, y), size),
                               image("#FFFFFF", sprite=BLUE_BUTTON, raycast=True),
                               button(binding("/UI/Choose", "ChooseCritlet", "NextMonster", i)), children=[
                                   label("Level", "level 1", 38, rect((0.5, 1), (0, -14), (size[0], 50)),
                                         bold=True, edge=INK)]))
        layouts.append(obj("Layout%d" % count, rect((0.5, 0.5), (0, 0), (900, 660)), active=count == 1,
                           children=buttons))
    panel = obj("Screen", stretch(), image(BACKDROP, raycast=True), children=[
        obj("Card", rect((0.5, 0.5), (0, 0), (960, 1000)), image(CARD), outline(INK, 3), children=[
            label("Title", "Choose your fighter", 64, rect((0.5, 1), (0, -40), (860, 90)), color=INK, bold=True),
            label("Hint", "Tap a Critlet to send it into the arena", 38, rect((0.5, 1), (0, -130), (860, 60)),
                  color=MUTED),
            obj("Scroll", rect((0.5, 0.5), (0, -40), (900, 680)),
                comp("ScrollRect", content="Layout1", horizontal=False, vertical=True),
                children=layouts),
        ]),
    ], active=False)
    return obj("Choose", stretch(), comp("ChooseCritlet", menu="Screen", scroll="Screen/Card/Scroll",
                                         blueButton=BLUE_BUTTON, orangeButton=ORANGE_BUTTON,
                                         buttonsCount=["Screen/Card/Scroll/Layout%d" % n for n in range(1, 7)]),
               children=[panel])


def hp_bar(name, pos, caption, colour):
    return obj(name, rect((0.5, 1), pos, (820, 90)), image("#1E2A44D0"), children=[
        label("Caption", caption, 38, rect((0, 0.5), (24, 0), (200, 60)), align="MiddleLeft", bold=True),
        obj("Back", rect((1, 0.5), (-24, 0), (560, 40)), image("#0B1224"), children=[
            obj("Fill", stretch(4), image(colour, fillMethod="Horizontal", fillAmount=1))]),
    ])


def zone_part(index, centre, angle):
    return obj("Zone%d" % index, rect((0.5, 0.5), centre, (92, 22)), image(KIND_COLOURS[index]), outline(INK, 1.2),
               rotation=[0, 0, angle], children=[
                   label("Symbol", KIND_SYMBOLS[index], 20, rect((0.5, 0.5), (0, -30), (80, 30)), bold=True,
                         edge=INK)])


def arena_hud():
    """The HP bars and the timing scale. The scale is drawn at 2.6 times its units: the arrow's path
    runs between x -135 and 135, its base on the arch of the three zones, which meet at the half marks
    (x -45 and 45) where the arrow passes from one zone into the next."""
    scale = obj("AttackScale", rect((0.5, 0), (0, 360), (300, 120)), scale=[2.6, 2.6, 1], active=False, children=[
        zone_part(0, (-89, -46), 13),
        zone_part(1, (0, -33), 0),
        zone_part(2, (89, -46), -13),
        obj("Arrow", rect((0.5, 0.5), (0, -30), (7, 46), pivot=(0.5, 0)), image("#FFFFFF"), outline(INK, 1.4)),
        label("Tap", "Tap to strike!", 14, rect((0.5, 0.5), (0, 40), (260, 24)), bold=True, edge=INK),
    ])
    return obj("Hud", stretch(),
               comp("ArenaMenu", attackArrowPos="AttackScale/Arrow", attackScale="AttackScale",
                    playerFill="Player/Back/Fill", enemyFill="Rival/Back/Fill",
                    attackScaleParts=["AttackScale/Zone%d" % i for i in range(3)],
                    symbolTexts=["AttackScale/Zone%d/Symbol" % i for i in range(3)],
                    colors=KIND_COLOURS, sybmols=KIND_SYMBOLS, editor=True),
               active=False, children=[
                   hp_bar("Rival", (0, -60), "Rival", ENEMY),
                   hp_bar("Player", (0, -170), "You", GOOD),
                   scale,
               ])


def rating_row(name, y, player=False):
    back = "#FFE58A" if player else "#FFFFFF"
    children = [
        label("Number", "#30", 40, rect((0, 0.5), (20, 0), (150, 60)), color=INK, align="MiddleLeft", bold=True),
        obj("Flag", rect((0, 0.5), (180, 0), (78, 52)), image("#FFFFFF", sprite=FLAGS[0]), outline(INK, 1)),
        label("Name", "You" if player else "Rival", 40, rect((0, 0.5), (290, 0), (440, 60)), color=INK,
              align="MiddleLeft", bold=player),
    ]
    fields = dict(number="Number", cellName="Name")
    if not player:
        fields["flag"] = "Flag"
    else:
        children = [c for c in children if c["name"] != "Flag"]
    return obj(name, rect((0.5, 0.5), (0, y), (760, 66)), image(back), outline("#C9D0E0", 2),
               comp("RatingCell", **fields), children=children)


def confetti():
    colours = ["#F0506E", "#4CC26A", "#3D7BE0", "#FFD447", "#8C6CE0", "#FF8A3D"]
    bits = []
    for i in range(18):
        x = -430 + (i * 151) % 860
        y = 380 - (i * 97) % 700
        bits.append(obj("Bit%d" % (i + 1), rect((0.5, 0.5), (x, y), (22, 36)), image(colours[i % len(colours)]),
                        rotation=[0, 0, (i * 47) % 180]))
    return [obj("Confetti%d" % (n + 1), stretch(), active=False, children=bits[n::3]) for n in range(3)]


def rating_screen():
    """The league table: the header with the league's name and its reward, the player's row in the
    middle of eight rival rows (75 units apart), the continue button once the climb is over. The
    player's row rests at 0.9 of its size and grows for the climb."""
    rows = [rating_row("Row%d" % (k + 1), (-75 * (4 - k)) if k < 4 else 75 * (k - 3)) for k in range(8)]
    player = rating_row("PlayerRow", 0, player=True)
    player["scale"] = [0.9, 0.9, 1]
    table = obj("Table", rect((0.5, 0.5), (0, 10), (800, 700)), children=rows + [
        player,
        # Drawn over the rows: the row an overtaking step slides out at the bottom goes under it.
        obj("Cover", rect((0.5, 0), (0, -120), (800, 130)), image(CARD)),
    ])
    reward = obj(None, rect((1, 0.5), (-110, -10), (180, 210)), template="ui/CritletCell",
                 children=[{"find": "Picture", "active": True}])
    card = obj("Card", rect((0.5, 0.5), (0, 0), (960, 1320)), image(CARD), outline(INK, 3), children=[
        obj("Header", rect((0.5, 1), (0, 0), (960, 230)), image(LEAGUE_COLOURS[0]), children=[
            label("League", "Pebble\nLeague", 62, rect((0, 0.5), (40, 0), (560, 200)), align="MiddleLeft", bold=True,
                  edge=INK),
            label("RewardCaption", "Reward", 30, rect((1, 1), (-110, -14), (200, 40)), bold=True, edge=INK),
            dict(reward, name="Reward"),
        ]),
        table,
        obj("Continue", rect((0.5, 0), (0, 50), (460, 130)), image(GOOD, raycast=True), outline("#1F6B34", 3),
            button(binding("/UI/Rating", "Rating", "Next")), active=False, children=[
                label("Label", "Continue", 56, stretch(), bold=True, edge="#1F6B34")]),
    ] + confetti())
    return obj("Rating", stretch(), image(BACKDROP, raycast=True),
               comp("Rating", leagueName="Card/Header/League", critletCell="Card/Header/Reward",
                    playerCell="Card/Table/PlayerRow", cells=["Card/Table/Row%d" % (k + 1) for k in range(8)],
                    flags=FLAGS, button="Card/Continue", confetti=["Card/Confetti%d" % (n + 1) for n in range(3)],
                    ratingTop="Card/Header", ratingTopColors=LEAGUE_COLOURS),
               active=False, children=[card])


def arena_template():
    cam = ARENA_CAMERA
    ui = obj("UI", stretch(), comp("Canvas", renderMode="ScreenSpace", sortingOrder=10, worldCamera="/Camera"),
             children=[arena_hud(), choose_screen(), rating_screen(),
                       obj("White", stretch(), image("#FFFFFF00"))])
    return obj("Arena",
               comp("Arena", arenaCamera="Camera", arenaMenuObj="UI/Hud", critletPos="Stage/PlayerMark",
                    enemyPos="Stage/EnemyMark", chooseCritletMenu="UI/Choose", rating="UI/Rating", white="UI/White",
                    punchesSound=["sounds/ArenaPunch", "sounds/ArenaHit"],
                    uiSound=["sounds/ArenaChoose", "sounds/ArenaArrow", "sounds/ArenaClimb"]),
               position=list(ARENA_POSITION), rotation=[0, 180, 0], children=[
                   obj("Stage", children=stage()),
                   obj("Camera", comp("Camera", fieldOfView=cam["fov"], backgroundColor="#2B2340"),
                       position=cam["position"], rotation=cam["rotation"], active=False),
                   ui,
               ])


SOUNDS = {
    "ArenaPunch": ("sfx/arena-punch", 0.8, False), "ArenaHit": ("sfx/arena-hit", 0.8, False),
    "ArenaChoose": ("ui/arena-choose", 0.6, True), "ArenaArrow": ("ui/arena-arrow", 0.4, True),
    "ArenaClimb": ("ui/arena-climb", 0.6, True),
}


def sound_templates():
    out = {}
    for name, (clip, volume, loop) in SOUNDS.items():
        source = comp("AudioSource", clip=clip, volume=volume)
        if loop:
            source["loop"] = True  # runs until the arena stops it
        out["templates/sounds/%s.json" % name] = obj(name, source)
    return out


def files():
    return {
        "templates/battles/Coach.json": coach_template(),
        "templates/battles/Arena.json": arena_template(),
        **sound_templates(),
    }


def texts():
    return {"text/Nicknames.txt": "\n".join(nicknames())}
