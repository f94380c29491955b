"""The shop island of the loop scenes: an island of its own off to the side of the chain, reached by the
HUD's move-to-island button, with five buildings (the skins shop, the hats shop, the farm, the hat
arena and the way back), the island's own interface (the return button and the farm panel) and the two
shops' screens with a preview model wearing the chosen skin and hat.

Standing still inside a building's volume opens it; the volumes stand apart and off the straight way
from the arrival point to each of them, so walking to one never passes through another."""

from jsonkit import binding, button, comp, image, label, look, obj, outline, rect, stretch
from looks import hats, skins

INK = "#1E2A44"
CARD = "#F4F6FB"
BACKDROP = "#0B1224B0"
MUTED = "#4A5570"
GOLD = "#FFD447"
GOOD = "#4CC26A"
CALM = "#3D7BE0"
CAMERA_PITCH = 46

# Far to the right of every chain (their islands stay within 40 units of the middle), so the camera on
# the shop island sees only the sea around it.
ISLAND_POSITION = (90, 0, 0)
ISLAND_RADIUS = 10.0
ISLAND_COLOURS = ("#BFE3A5", "#8E6F4E")
ARRIVAL = (0, -4.0)

# Buildings: (name, BuildType, place on the island, colour, label, the player level that opens it).
BUILDINGS = [
    ("Skins shop", "Skins", (-4.4, 0.0), "#F28C38", "Skins", 0),
    ("Hats shop", "Hats", (4.4, 0.0), "#8C6CE0", "Hats", 0),
    ("Farm", "Farm", (-4.4, 5.6), "#C8794A", "Farm", 0),
    ("Hat arena", "Arena", (4.4, 5.6), "#D94B4B", "Hat arena", 5),
    ("Map", "Map", (0.0, 8.0), "#3D7BE0", "Back", 0),
]
VOLUME = (3.4, 2.0, 3.4)

# Skins: how each is unlocked (the first is every player's). Videos are few and coins many: a skin is
# something to save up for after the team's upgrades, at about two levels' wild fights each.
SKIN_UNLOCKS = [("Coins", 0), ("RV", 3), ("Coins", 500), ("Coins", 1200)]

# The hat arena: 3 wins for the first hat, then 5, then 7; the Critlet's level starts at 3 for each
# hat's series and rises by one per win toward it; once the three hats are won a win pays 150 coins.
HAT_ARENA = {"startWin": 3, "plusWin": 2, "coins": 150, "startLevel": 3}


def world_label(name, text, size, position, width=30, height=8, color="#FFFFFF", back="#1E2A44C0", active=None,
                children=None):
    """A label standing in the world, tilted like the camera (units: tenths of a world unit)."""
    return obj(name, rect((0.5, 0.5), (0, 0), (width, height)), comp("Canvas", renderMode="WorldSpace"),
               image(back), position=list(position), rotation=[CAMERA_PITCH, 0, 0], scale=[0.1, 0.1, 0.1],
               active=active, children=[label("Text", text, size, stretch(), color=color, bold=True)] +
               (children or []))


def house(colour):
    return [
        obj("Walls", look("Box", [2.2, 1.6, 1.8], colour, offset=[0, 0.8, 0], shadow=True), position=[0, 0, 1.6]),
        obj("Roof", look("Box", [2.6, 0.35, 2.2], "#5B4636"), position=[0, 1.75, 1.6]),
        obj("Door", look("Box", [0.7, 1.0, 0.06], "#3B2A20"), position=[0, 0.5, 0.68]),
        obj("Pad", look("Box", [VOLUME[0], 0.04, VOLUME[2]], colour + "66", offset=[0, 0.02, 0])),
    ]


def building(name, kind, at, colour, caption, need_level, extra=None):
    """A building: `Place` (usable, with its volume) from `need_level` on, `Border` (a fence with the
    level it opens at) before."""
    volume = comp("BoxCollider", isTrigger=True, size=list(VOLUME), center=[0, 1, 0])
    sign = world_label("Sign", caption, 5, [0, 3.0, 1.6], width=28, height=8, color=GOLD)
    place = obj("Place", comp("ShopIslandTrigger", buildType=kind, text="Sign/Text"), volume,
                children=house(colour) + [sign] + (extra or []))
    fence = [obj("Fence%d" % i, look("Box", size, "#8A93A8"), position=pos) for i, (size, pos) in enumerate([
        ([3.6, 0.6, 0.15], [0, 0.3, -1.8]), ([3.6, 0.6, 0.15], [0, 0.3, 1.8]),
        ([0.15, 0.6, 3.6], [-1.8, 0.3, 0]), ([0.15, 0.6, 3.6], [1.8, 0.3, 0])])]
    locked = world_label("Label", "lvl %d" % need_level, 6, [0, 1.6, 0], width=24, height=9, color="#FFFFFF")
    border = obj("Border", children=fence + [locked], active=False)
    return obj(name, comp("Building", needLevel=need_level, text="Border/Label/Text", place="Place",
                          border="Border"), position=[at[0], 0, at[1]], children=[place, border])


def farm_extra():
    """Over the farm: the coins waiting in it and the running cycle's bar."""
    bubble = world_label("Bubble", "0", 5, [0, 3.9, 1.6], width=20, height=7, color=GOLD, active=False)
    bar = obj("Cycle", rect((0.5, 0.5), (0, 0), (24, 2.4)), comp("Canvas", renderMode="WorldSpace"),
              image("#0B1224"), position=[-0, 2.5, 0.6], rotation=[CAMERA_PITCH, 0, 0], scale=[0.1, 0.1, 0.1],
              children=[obj("Fill", stretch(0.3), image(GOLD, fillMethod="Horizontal", fillAmount=0))])
    return [bubble, bar]


def hat_arena():
    """Beside the arena building: the waiting Critlet's place, its level and the speech bubbles."""
    bubble_texts = ["Win duels for this hat!", "A new hat! Wear it at the hats shop.", "Come back next level!",
                    "Every hat is won! A win pays coins."]
    icons = [obj("HatBack", rect((0, 0.5), (2, 0), (7, 7)), image("#FFFFFF60", sprite="hat/TopHat")),
             obj("HatFill", rect((0, 0.5), (2, 0), (7, 7)), image("#FFFFFF", sprite="hat/TopHat",
                                                                  fillMethod="Vertical", fillAmount=0))]
    bubbles = []
    for i, words in enumerate(bubble_texts):
        children = icons if i == 0 else None
        bubbles.append(obj("Bubble%d" % i, rect((0.5, 0.5), (0, 0), (36, 10)), comp("Canvas", renderMode="WorldSpace"),
                           image("#FFFFFFE0"), outline(INK, 0.4), position=[0, 3.4, 0], rotation=[CAMERA_PITCH, 0, 0],
                           scale=[0.1, 0.1, 0.1], active=None if i == 0 else False, children=[
                               label("Text", words, 3, rect((1, 0.5), (-1, 0), (26 if i == 0 else 34, 9)),
                                     color=INK, bold=True, wrap=True)] + (children or [])))
    level = world_label("Level", "lvl\n3", 3, [1.7, 2.2, 0], width=8, height=8, color="#FFFFFF",
                        back="#F0506EE0")
    bubble_paths = ["Bubble%d" % i for i in range(len(bubble_texts))]
    return obj("Waiting Critlet", comp(
        "HatArena", bubbles=bubble_paths, levelBubble="Level", hatSprites=["hat/" + name for name, _ in hats()[1:]],
        allWonSprite="ui/coin", hatIcons=["Bubble0/HatBack", "Bubble0/HatFill"], levelText="Level/Text",
        **HAT_ARENA), position=[-2.6, 0, -0.4], children=bubbles + [level])


def island_object():
    ground, cliff = ISLAND_COLOURS
    buildings = []
    for name, kind, at, colour, caption, need in BUILDINGS:
        extra = farm_extra() if kind == "Farm" else None
        b = building(name, kind, at, colour, caption, need, extra)
        if kind == "Farm":
            b["components"].append(comp("Farm", bubble="Place/Bubble", progress="Place/Cycle/Fill",
                                        text="Place/Bubble/Text"))
        if kind == "Arena":
            # Under the usable building: a closed arena has no Critlet waiting.
            b["children"][0]["children"].append(hat_arena())
        buildings.append(b)
    manager = comp("ShopIslandManager", spawnPos="Arrival", config="ShopIslandConfig",
                   arena="Hat arena/Place/Waiting Critlet", farm="Farm", canvas="/ShopIslandCanvas",
                   skins="/ShopScreens/Skins", hats="/ShopScreens/Hats", farmUI="/ShopIslandCanvas/FarmPanel",
                   capacity="/ShopIslandCanvas/FarmPanel/Capacity", farming="/ShopIslandCanvas/FarmPanel/Farming",
                   returnButton="/ShopIslandCanvas/ReturnButton")
    return obj("Shop island", manager,
               comp("NavSurface", shape="Disc", radius=ISLAND_RADIUS),
               comp("MeshCollider", size=[ISLAND_RADIUS * 2, 1, ISLAND_RADIUS * 2], center=[0, -0.5, 0]),
               look("Disc", [ISLAND_RADIUS * 2, 0.4, ISLAND_RADIUS * 2], ground, offset=[0, -0.2, 0]),
               position=list(ISLAND_POSITION), children=[
                   obj("Cliff", look("Disc", [ISLAND_RADIUS * 1.94, 2.2, ISLAND_RADIUS * 1.94], cliff,
                                     offset=[0, -1.3, 0])),
                   obj("Arrival", position=[ARRIVAL[0], 0, ARRIVAL[1]]),
                   obj("Path", look("Box", [1.6, 0.03, 12.5], "#E8D9B0", offset=[0, 0.015, 0]), position=[0, 0, 2.2]),
               ] + buildings)


# ---- the island's interface: the way back and the farm panel ----

def farm_button(name, kind, title, y):
    path = "/ShopIslandCanvas/FarmPanel/" + name
    return obj(name, rect((0.5, 1), (0, y), (880, 200)), image("#FFFFFF"), outline("#C9D0E0", 3),
               comp("FarmUI", titleText="Title", coinsText="Value", priceText="Buy/Price",
                    sprites=["ui/cell", "ui/button-green"], button="Buy", colors=["#8A93A8", INK], farmType=kind),
               children=[
                   label("Title", title, 48, rect((0, 1), (30, -20), (500, 70)), color=INK, align="MiddleLeft",
                         bold=True),
                   label("Value", "100 coins", 44, rect((0, 0), (30, 24), (500, 70)), color=MUTED,
                         align="MiddleLeft"),
                   obj("Buy", rect((1, 0.5), (-24, 0), (300, 140)), image("#FFFFFF", sprite="ui/cell", raycast=True),
                       button(binding(path, "FarmUI", "Upgrade")), children=[
                           obj("Coin", rect((0, 0.5), (24, 0), (70, 70)), image("#FFFFFF", sprite="ui/coin",
                                                                               preserveAspect=True)),
                           label("Price", "200", 52, rect((1, 0.5), (-24, 0), (180, 90)), color=INK,
                                 align="MiddleRight", bold=True)]),
               ])


def island_canvas():
    """Shown while the player is on the island (ShopIslandManager)."""
    back = obj("ReturnButton", rect((1, 0), (-28, 620), (220, 200)), image("#00000000", raycast=True),
               button(binding("/Shop island", "ShopIslandManager", "Out")), children=[
                   obj("Icon", rect((0.5, 1), (0, 0), (140, 140)), image("#FFFFFF", sprite="hud/map",
                                                                         preserveAspect=True)),
                   label("Caption", "Back", 32, rect((0.5, 0), (0, 0), (220, 44)), bold=True, edge=INK)])
    panel = obj("FarmPanel", rect((0.5, 1), (0, -40), (960, 700)), image(CARD), outline(INK, 3), children=[
        # Left: the coin balance comes up at the panel's top right while it is open.
        label("Title", "Farm", 64, rect((0, 1), (48, -30), (500, 90)), color=INK, align="MiddleLeft", bold=True),
        label("Body", "Coins grow here while you play. Walk out to close.", 36, rect((0.5, 1), (0, -124), (860, 60)),
              color=MUTED),
        farm_button("Capacity", "Capacity", "Bigger store", -190),
        farm_button("Farming", "Farming", "More per harvest", -420),
    ], active=False)
    return obj("ShopIslandCanvas", stretch(), comp("Canvas", renderMode="ScreenSpace", sortingOrder=2),
               children=[back, panel], active=False)


# ---- the skins and hats shops ----

def ui_layer(o):
    """The preview model is drawn by the interface: every part of it on the UI layer."""
    o["layer"] = "UI"
    for child in o.get("children", []):
        ui_layer(child)
    return o


def preview():
    """The player's look on a stage: every skin and every hat, only the chosen ones shown."""
    skin_objects = [obj(name, body, children=parts, active=None if i == 0 else False)
                    for i, (name, (body, parts)) in enumerate(skins())]
    hat_objects = [obj(name, children=parts, active=None if i == 0 else False) for i, (name, parts) in enumerate(hats())]
    model = obj("Model", position=[0, -330, -100], rotation=[12, 180, 0], scale=[150, 150, 150], children=[
        obj("Skins", children=skin_objects), obj("HatRig", children=hat_objects)])
    return obj("Stage", rect((0.5, 1), (0, -150), (420, 420)), image("#E4E8F2"), outline("#C9D0E0", 3),
               children=[ui_layer(model)])


def skin_cell(index, name, unlock, screen_path):
    kind, count = unlock
    path = "%s/Screen/Card/Cells/Cell%d" % (screen_path, index)
    x = -215 if index % 2 == 0 else 215
    y = -30 - (index // 2) * 330
    free = kind == "Coins" and count == 0
    buttons = []
    if kind == "RV":
        buttons.append(obj("Watch", rect((0.5, 0), (0, 20), (340, 96)), image(GOOD, raycast=True),
                           outline("#1F6B34", 3), button(binding(path, "SkinCell", "ShowRV")), children=[
                               label("Label", "\u25B6 Watch", 40, rect((0, 0.5), (20, 0), (200, 80)), bold=True,
                                     align="MiddleLeft", edge="#1F6B34"),
                               label("Progress", "0/%d" % count, 40, rect((1, 0.5), (-20, 0), (120, 80)), bold=True,
                                     align="MiddleRight", edge="#1F6B34")]))
    elif not free:
        buttons.append(obj("Buy", rect((0.5, 0), (0, 20), (340, 96)), image(CALM, raycast=True),
                           outline("#244E96", 3), button(binding(path, "SkinCell", "Buy")), children=[
                               obj("Coin", rect((0, 0.5), (20, 0), (64, 64)), image("#FFFFFF", sprite="ui/coin",
                                                                                   preserveAspect=True)),
                               label("Price", str(count), 44, rect((1, 0.5), (-24, 0), (220, 80)), bold=True,
                                     align="MiddleRight", color=GOLD, edge=INK)]))
    fields = dict(cellType=kind, count=count, outline="Outline", icon="Icon", checkmark="Check")
    if kind == "RV":
        fields.update(rvButton="Watch", rvText="Watch/Progress")
    elif not free:
        fields.update(coinsButton="Buy", coinsText="Buy/Price")
    return obj("Cell%d" % index, rect((0.5, 1), (x, y), (400, 310)), image("#FFFFFF", raycast=True),
               button(binding(path, "SkinCell", "Choose")), comp("SkinCell", **fields), children=[
                   obj("Outline", stretch(-6), dict(image("#FFD44740"), enabled=False), outline(GOLD, 8)),
                   obj("Icon", rect((0.5, 1), (0, -14), (110, 110)), image("#FFFFFF", sprite="skin/" + name,
                                                                          preserveAspect=True)),
                   label("Name", name, 38, rect((0.5, 1), (0, -128), (380, 50)), color=INK, bold=True),
                   label("Check", "\u2713", 80, rect((1, 1), (-14, -10), (90, 90)), color=GOOD, bold=True,
                         active=False),
               ] + buttons)


def hat_cell(index, name, screen_path):
    path = "%s/Screen/Card/Cells/Cell%d" % (screen_path, index)
    x = -215 if index % 2 == 0 else 215
    y = -30 - (index // 2) * 330
    return obj("Cell%d" % index, rect((0.5, 1), (x, y), (400, 310)), image("#FFFFFF", raycast=True),
               button(binding(path, "HatCell", "Choose")),
               comp("HatCell", outline="Outline", icon="Icon", checkmark="Check", lockIcon="Lock"), children=[
                   obj("Outline", stretch(-6), dict(image("#FFD44740"), enabled=False), outline(GOLD, 8)),
                   obj("Icon", rect((0.5, 1), (0, -14), (110, 110)), image("#FFFFFF", sprite="hat/" + name,
                                                                          preserveAspect=True)),
                   label("Name", name, 38, rect((0.5, 1), (0, -128), (380, 50)), color=INK, bold=True),
                   label("Hint", "Win it at the hat arena", 30, rect((0.5, 0), (0, 34), (380, 50)), color=MUTED)
                   if index else label("Hint", "Free", 30, rect((0.5, 0), (0, 34), (380, 50)), color=MUTED),
                   label("Check", "\u2713", 80, rect((1, 1), (-14, -10), (90, 90)), color=GOOD, bold=True,
                         active=False),
                   obj("Lock", rect((0, 1), (14, -14), (80, 80)), image("#FFFFFF", sprite="ui/lock"), active=False),
               ])


def shop_screen(name, title, cells, icons):
    holder_path = "/ShopScreens/" + name
    close = [binding(holder_path, "Skins", "Hide")]
    grid = obj("Cells", rect((0.5, 1), (0, -600), (860, 700)), children=cells)
    card = obj("Card", rect((0.5, 0.5), (0, 0), (960, 1560)), image(CARD), outline(INK, 3), children=[
        label("Title", title, 64, rect((0.5, 1), (0, -40), (700, 90)), color=INK, bold=True),
        obj("X", rect((1, 1), (-20, -20), (96, 96)), image("#E4E8F2", raycast=True), button(*close),
            children=[label("Mark", "\u2715", 52, stretch(), color=INK, bold=True)]),
        preview(), grid,
        obj("CloseButton", rect((0.5, 0), (0, 40), (360, 120)), image(CALM, raycast=True), button(*close),
            children=[label("Label", "Close", 52, stretch(), bold=True)]),
    ])
    screen = obj("Screen", stretch(), image(BACKDROP, raycast=True), children=[card], active=False)
    fields = dict(screen="Screen", icons=icons, skins=["Screen/Card/Stage/Model/Skins/" + s for s, _ in skins()],
                  hats=["Screen/Card/Stage/Model/HatRig/" + h for h, _ in hats()], hatRig="Screen/Card/Stage/Model/HatRig")
    count = len(cells)
    if name == "Skins":
        fields["skinCells"] = ["Screen/Card/Cells/Cell%d" % i for i in range(count)]
    else:
        fields["hatCells"] = ["Screen/Card/Cells/Cell%d" % i for i in range(count)]
    return obj(name, stretch(), comp("Skins", **fields), children=[screen])


def shop_screens():
    skin_names = [name for name, _ in skins()]
    hat_names = [name for name, _ in hats()]
    assert len(skin_names) == len(SKIN_UNLOCKS), "every skin has its way to unlock"
    skin_cells = [skin_cell(i, n, SKIN_UNLOCKS[i], "/ShopScreens/Skins") for i, n in enumerate(skin_names)]
    hat_cells = [hat_cell(i, n, "/ShopScreens/Hats") for i, n in enumerate(hat_names)]
    return obj("ShopScreens", stretch(), comp("Canvas", renderMode="ScreenSpace", sortingOrder=3), children=[
        shop_screen("Skins", "Skins", skin_cells, ["skin/" + n for n in skin_names]),
        shop_screen("Hats", "Hats", hat_cells, ["hat/" + n for n in hat_names]),
    ])


def scene_objects():
    """What a loop scene holds of the shop island."""
    return [island_object(), island_canvas(), shop_screens()]


# ---- the ride point ----

def ride_point(position):
    """A parked bike on a pad with a ring: walking in offers the ride (RideTrigger). Its holder hides
    while the bike is out and during the cooldown."""
    wheels = [obj("Wheel%d" % i, look("Disc", [0.8, 0.12, 0.8], "#22222E"), position=[0, 0.4, z], rotation=[0, 0, 90])
              for i, z in enumerate((-0.55, 0.55))]
    bike = obj("Bike", comp("Animator", controller="animation/Player"),
               look("Box", [0.16, 0.18, 1.3], "#E8483A", offset=[0, 0.62, 0], shadow=True), children=wheels + [
                   obj("Handlebar", look("Box", [0.7, 0.08, 0.08], "#C9D0E0"), position=[0, 0.98, 0.5]),
                   obj("Seat", look("Box", [0.3, 0.1, 0.4], "#22222E"), position=[0, 0.8, -0.3])])
    parking = obj("Parking", children=[
        obj("Pad", look("Ring", [2.6, 0.2, 2.6], "#3D7BE0A0", sortingOrder=1), position=[0, 0.02, 0]),
        obj("Rack", children=[bike])])
    return obj("Ride point", comp("RideTrigger", fx="effects/IslandConfetti", bikePos="Parking",
                                  posInPlayer=[[0, 0, 0]], rotInPlayer=[[0, 0, 0]], bikes=["Parking/Rack/Bike"],
                                  bikeSitPoses=["Parking/Rack/Bike/Seat"], sphereCollider="."),
               comp("SphereCollider", isTrigger=True, radius=1.1, center=[0, 1, 0]),
               position=[position[0], 0, position[1]], children=[parking])
