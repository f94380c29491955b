"""The screens that grow the team: the upgrade screen, the collection with the team slots, and the
three presentation screens (a new Critlet, a duplicate, an evolution). hud.py places them on the HUD.

Models on these screens are copies of the form templates that the code places under a spot of the
screen (`CritletMenu.critletIcon`, the presentation screen itself); the front end draws them on the
canvas. Pictures of species are the sprites "critlet/<form>" (card) and "critlet-body/<form>" (full
body), which the front end paints from the form template's look."""

from critlet_kinds import LEAGUE, SPECIES
from jsonkit import binding, button, comp, image, label, obj, outline, rect, stretch

INK = "#1E2A44"
CARD = "#F4F6FB"
BACKDROP = "#0B1224B0"
MUTED = "#4A5570"
CALM = "#3D7BE0"
GOLD = "#FFD447"
GOOD_EDGE = "#1F6B34"
PINK_EDGE = "#7A1F6E"
ORANGE_EDGE = "#7A3A10"

# Sprites the front end draws in fixed colours (app/desktop/SpriteIcon.cpp).
GREEN_BUTTON = "ui/button-green"
PINK_BUTTON = "ui/button-pink"
ORANGE_BUTTON = "ui/button-orange"
STAR_ON = "ui/star-on"
STAR_OFF = "ui/star-off"
RARITIES = ["Common", "Rare", "Epic", "Legendary", "Diamond"]
BACK_SPRITES = ["rarity/%s-back" % r for r in RARITIES]
ICON_SPRITES = ["rarity/%s" % r for r in RARITIES]

CELL = (180, 220)       # a species cell
TEAM_CELL = (150, 200)  # a team slot cell
CONTENT_WIDTH = 960


def x_button(bindings):
    return obj("X", rect((1, 1), (-20, -20), (96, 96)), image("#E4E8F2", raycast=True), button(*bindings),
               children=[label("Mark", "\u2715", 52, stretch(), color=INK, bold=True)])


def wide_button(name, caption, sprite, edge, bindings, pos, size=(560, 150), anchor=(0.5, 0), active=None,
                children=None):
    return obj(name, rect(anchor, pos, size), image("#FFFFFF", sprite=sprite, raycast=True), outline(edge, 3),
               button(*bindings), active=active,
               children=(children or []) + ([label("Label", caption, 56, stretch(), bold=True, edge=edge)]
                                            if caption else []))


def video_wide_button(name, caption, sprite, edge, bindings, pos, size, anchor=(0.5, 0)):
    """A wide video button, greyed with the reason under it while no video can be shown."""
    import hud  # hud places these screens: imported here, once it is loaded
    made = wide_button(name, caption, sprite, edge, [], pos, size=size, anchor=anchor, active=False)
    made["components"] = [c for c in made["components"] if c["type"] != "Button"]
    made["components"] += [hud.solid_button(*bindings), hud.video_button(".", "Reason")]
    made["children"].append(hud.reason_line(rect((0.5, 0), (0, -46), (700, 40)), 32))
    return made


def backdrop(name, components, card_object):
    return obj(name, stretch(), image(BACKDROP, raycast=True), *components, children=[card_object], active=False)


# ---- the upgrade screen ----

def upgrade_screen():
    on_screen = "/UpgradeScreen"
    close = [binding("/", "UIManager", "HideCritletMenu")]
    upgrade = [binding(on_screen, "CritletMenu", "CoinsUpgrade")]
    video = [binding(on_screen, "CritletMenu", "RVUpgrade")]
    stars = []
    for i, (x, caption) in enumerate(zip((-150, 0, 150), ("Lvl 1", "Lvl 5", "Lvl 15"))):
        stars.append(obj("Star%d" % (i + 1), rect((0.5, 1), (x, 0), (96, 96)),
                         image("#FFFFFF", sprite=STAR_ON, preserveAspect=True)))
        stars.append(label("Under%d" % (i + 1), caption, 30, rect((0.5, 1), (x, -100), (140, 40)), color=MUTED,
                           bold=True))
    stats = obj("Stats", rect((0.5, 1), (0, -860), (700, 110)), children=[
        obj("Hp", rect((0, 0.5), (0, 0), (330, 110)), image("#E4E8F2"), children=[
            label("Caption", "HP", 30, rect((0.5, 1), (0, -6), (300, 40)), color=MUTED, bold=True),
            label("Value", "0", 52, rect((0.5, 0), (0, 6), (300, 64)), color="#2E9A4E", bold=True)]),
        obj("Damage", rect((1, 0.5), (0, 0), (330, 110)), image("#E4E8F2"), children=[
            label("Caption", "Damage", 30, rect((0.5, 1), (0, -6), (300, 40)), color=MUTED, bold=True),
            label("Value", "0", 52, rect((0.5, 0), (0, 6), (300, 64)), color="#D9344C", bold=True)]),
    ])
    coin_button = wide_button("CoinButton", None, GREEN_BUTTON, GOOD_EDGE, upgrade, (0, -1010), anchor=(0.5, 1),
                              size=(600, 150), children=[
                                  label("Caption", "Upgrade:", 50, rect((0, 0.5), (36, 0), (260, 90)), bold=True,
                                        align="MiddleLeft", edge=INK),
                                  obj("Coin", rect((1, 0.5), (-196, 0), (78, 78)),
                                      image("#FFFFFF", sprite="ui/coin", preserveAspect=True)),
                                  label("Cost", "0", 56, rect((1, 0.5), (-30, 0), (160, 90)), color=GOLD,
                                        align="MiddleRight", bold=True, edge=INK),
                                  # The upgrade tutorial's hand, beside the button while it points.
                                  label("Hand", "\u25C0", 96, rect((1, 0.5), (12, 0), (110, 120), pivot=(0, 0.5)), color=GOLD,
                                        align="MiddleLeft", bold=True, edge=INK, active=False)])
    # The video buttons lie over the coin button: when one shows, that level is a video's.
    orange_video = video_wide_button("LevelVideo", "\u25B6  Free level", ORANGE_BUTTON, ORANGE_EDGE, video,
                                     (0, -1010), (600, 150), anchor=(0.5, 1))
    pink_video = video_wide_button("EvolveVideo", "\u25B6  Evolve", PINK_BUTTON, PINK_EDGE, video, (0, -1010),
                                   (600, 150), anchor=(0.5, 1))
    # The model turns slowly on its stage; the code places it 100 units below this spot, scaled x70
    # (and x3.5 by the spot).
    stage = obj("Stage", rect((0.5, 1), (0, -210), (460, 440)), image("#E4E8F2"), outline("#C9D0E0", 3), children=[
        obj("Model", rect((0.5, 0), (0, 420), (10, 10)), scale=[3.5, 3.5, 3.5]),
        obj("FX", rect((0.5, 0.5), (0, 0), (520, 520)), comp("BurstFX", duration=0.8, startScale=0.3),
            image("#FFE58AC0", sprite="ui/rays", preserveAspect=True), active=False),
    ])
    card = obj("Card", rect((0.5, 0.5), (0, 0), (860, 1420)), image(CARD), outline(INK, 3), children=[
        label("Title", "Critlet", 64, rect((0.5, 1), (0, -40), (660, 90)), color=INK, bold=True),
        x_button(close),
        label("Level", "level 1", 44, rect((0.5, 1), (0, -130), (400, 64)), color=CALM, bold=True),
        stage,
        obj("Stars", rect((0.5, 1), (0, -680), (500, 150)), children=stars),
        stats,
        coin_button, orange_video, pink_video,
        obj("CloseButton", rect((0.5, 0), (0, 44), (360, 120)), image(CALM, raycast=True), button(*close),
            children=[label("Label", "Close", 52, stretch(), bold=True)]),
    ])
    menu = comp("CritletMenu", nameText="Card/Title", levelText="Card/Level", hpText="Card/Stats/Hp/Value",
                damageText="Card/Stats/Damage/Value", costText="Card/CoinButton/Cost",
                upgradeText="Card/CoinButton/Caption", button="Card/CoinButton", critletIcon="Card/Stage/Model",
                greenButton=GREEN_BUTTON, pinkButton=PINK_BUTTON, pinkRVButton="Card/EvolveVideo",
                orangeRVButton="Card/LevelVideo", stars=["Card/Stars/Star%d" % i for i in (1, 2, 3)],
                textsUnderStars=["Card/Stars/Under%d" % i for i in (1, 2, 3)], starSprites=[STAR_ON, STAR_OFF],
                fx="Card/Stage/FX", turnSpeed=40)
    return backdrop("UpgradeScreen", [menu], card)


# ---- the collection ----

def cell_template():
    """One cell of the collection: a species, a team slot, or the species being swapped in."""
    import hud  # hud places these screens: imported here, once it is loaded
    choose = [binding("/", "CritletCell", "ChooseCritlet")]
    width, height = CELL
    # One picture of one, two or three stars each.
    stars = [obj(name, rect((0.5, 1), (0, -4), (40 * (i + 1), 40)), image("#FFFFFF", sprite="ui/stars-%d" % (i + 1)),
                 active=False) for i, name in enumerate(("One", "Two", "Three"))]
    return obj("CritletCell", rect((0.5, 1), (0, 0), CELL), image("#FFFFFF", sprite="ui/cell", raycast=True),
               button(*choose),
               comp("CritletCell", back=".", levelText="Level", lockedText="Locked/Count", hidden="Hidden",
                    locked="Locked", available="Available", newSlot="NewSlot", critletIcon="Picture",
                    buttonSprites=["ui/cell", "ui/cell-team"], stars=["One", "Two", "Three"],
                    questionIcon="Question", arrow="Arrow"),
               children=[
                   obj("Hidden", stretch(6), image("#1E2A4418")),
                   # The code shows the picture and the level for a Critlet; a closed or empty slot has neither.
                   obj("Picture", rect((0.5, 0.5), (0, 8), (210, 210)), image("#FFFFFF", preserveAspect=True),
                       active=False),
                   label("Question", "?", 84, rect((0.5, 0.5), (0, 8), (120, 120)), bold=True, edge=INK,
                         active=False),
                   label("Level", "level 1", 28, rect((0.5, 0), (0, 6), (width, 36)), color=INK, bold=True,
                         active=False),
                   *stars,
                   label("Arrow", "\u25BC", 44, rect((0.5, 1), (0, 40), (60, 50)), color="#FF8A3D", bold=True,
                         edge=INK, active=False),
                   obj("Available", stretch(6), image("#FFFFFF80"), active=False, children=[
                       label("Plus", "+", 100, stretch(), color=CALM, bold=True)]),
                   obj("Locked", stretch(), image("#1E2A44D8"), active=False, children=[
                       obj("Lock", rect((0.5, 0.5), (0, 24), (80, 80)),
                           image("#FFFFFF", sprite="ui/lock", preserveAspect=True)),
                       label("Count", "0/5", 36, rect((0.5, 0), (0, 16), (width, 48)), color=GOLD, bold=True)]),
                   obj("NewSlot", stretch(), image("#FFFFFF", sprite=ORANGE_BUTTON, raycast=True),
                       hud.solid_button(binding("/", "CritletCell", "RVButton")), hud.video_button(".", "Reason"),
                       active=False, children=[
                           hud.reason_line(rect((0.5, 0), (0, -40), (260, 34)), 24),
                           label("Play", "\u25B6", 64, rect((0.5, 0.5), (0, 24), (100, 90)), bold=True,
                                 edge=ORANGE_EDGE),
                           label("Caption", "Open", 34, rect((0.5, 0), (0, 16), (width, 44)), bold=True,
                                 edge=ORANGE_EDGE)]),
               ])


def cell(name, pos, size=CELL):
    return obj(name, rect((0.5, 1), pos, size), template="ui/CritletCell")


def section_rows(count):
    return (count + 4) // 5


def sections():
    """The five rarity sections in the order the screen fills them, with their cells."""
    def rarity(kind):
        return sum(1 for i, s in SPECIES.items() if s[0] == kind and i not in LEAGUE)
    return [("Common", "commonCells", rarity("Common"), "#E4F0E6"),
            ("Epic", "epicCells", rarity("Epic"), "#EFE4FB"),
            ("Legendary", "legendaryCells", rarity("Legendary"), "#FFF3D1"),
            ("League", "leagueCells", len(LEAGUE), "#FBE6D9"),
            ("Diamond", "diamondCells", rarity("Diamond"), "#E0F6FF")]


def collection_screen():
    on_screen = "/CollectionScreen"
    close = [binding(on_screen, "CollectionMenu", "HideCollection")]
    content = "Card/Scroll/Content/"
    team_y = -70
    team_step = TEAM_CELL[0] + 12
    children = [label("TeamTitle", "Your team", 40, rect((0.5, 1), (0, -10), (CONTENT_WIDTH, 54)), color=INK,
                      bold=True)]
    team = []
    for slot in range(6):
        x = (slot - 2.5) * team_step
        children.append(cell("Slot%d" % slot, (x, team_y), TEAM_CELL))
        team.append(content + "Slot%d" % slot)
    fields = {"activatedCells": team}
    backs = [content + "SwapPanel"]
    y = team_y - TEAM_CELL[1] - 30
    top_of_sections = y
    for title, field, count, colour in sections():
        rows = section_rows(count)
        height = 70 + rows * (CELL[1] + 12) + 10
        cells = []
        for i in range(count):
            column, row = i % 5, i // 5
            cells.append(cell("Cell%d" % i, ((column - 2) * (CELL[0] + 15), -70 - row * (CELL[1] + 12))))
        children.append(obj(title, rect((0.5, 1), (0, y), (CONTENT_WIDTH, height)), image(colour), children=[
            label("Title", title, 42, rect((0.5, 1), (0, -10), (CONTENT_WIDTH, 54)), color=INK, bold=True),
            *cells]))
        fields[field] = [content + "%s/Cell%d" % (title, i) for i in range(count)]
        backs.append(content + title)
        y -= height + 20
    content_height = -y
    # Over the sections while a species is being swapped in; it holds every press.
    swap_panel = obj("SwapPanel", rect((0.5, 1), (0, top_of_sections), (CONTENT_WIDTH, content_height + top_of_sections)),
                     image("#DCE3F1", raycast=True), active=False, children=[
                         label("Hint", "Tap a team slot above to put this Critlet in", 40,
                               rect((0.5, 1), (0, -30), (880, 110)), color=INK, bold=True, wrap=True),
                         cell("SwapCell", (0, -160)),
                         obj("Cancel", rect((0.5, 1), (0, -420), (360, 110)), image("#8A93A8", raycast=True),
                             button(binding(on_screen, "CollectionMenu", "CancelSwap")),
                             children=[label("Label", "Cancel", 48, stretch(), bold=True)]),
                     ])
    children.append(swap_panel)
    scroll = obj("Scroll", rect((0.5, 1), (0, -250), (CONTENT_WIDTH + 20, 1330)), image("#FFFFFF"),
                 comp("ScrollRect", content="Content", vertical=True, horizontal=False),
                 children=[obj("Content", rect((0.5, 1), (0, 0), (CONTENT_WIDTH, content_height)), children=children)])
    card = obj("Card", rect((0.5, 0.5), (0, 0), (1020, 1760)), image(CARD), outline(INK, 3), children=[
        label("Title", "Collection", 64, rect((0.5, 1), (0, -30), (640, 90)), color=INK, bold=True),
        x_button(close),
        label("CountCaption", "Critlets owned:", 40, rect((0.5, 1), (-40, -125), (400, 56)), color=MUTED,
              align="MiddleRight", bold=True),
        label("Count", "0", 48, rect((0.5, 1), (222, -125), (100, 56)), color=CALM, align="MiddleLeft", bold=True),
        label("Help", "Tap a Critlet to put it in your team", 36, rect((0.5, 1), (0, -190), (900, 50)),
              color=MUTED),
        scroll,
        obj("CloseButton", rect((0.5, 0), (0, 44), (360, 120)), image(CALM, raycast=True), button(*close),
            children=[label("Label", "Close", 52, stretch(), bold=True)]),
    ])
    menu = comp("CollectionMenu", countText="Card/Count", scroll="Card/Scroll",
                swapCell=content + "SwapPanel/SwapCell", cellsBack=backs, helpText="Card/Help", **fields)
    return backdrop("CollectionScreen", [menu], card)


# ---- the presentation screens ----

def presentation_screen(name, title, kind):
    """`kind`: "new" (way on into the collection), "duplicate" (a coin payout) or "evolution"."""
    on_screen = "/" + name
    def hide(collection):
        return binding(on_screen, "ShowCritletMenu", "HideMenu", collection)
    children = [
        obj("Back", stretch(12), image("#FFFFFF", sprite=BACK_SPRITES[0])),
        # The model stands 100 units below the middle of the screen, scaled x200; the rays turn behind it.
        obj("Rays", rect((0.5, 0.5), (0, 20), (760, 760)), image("#FFFFFF90", sprite="ui/rays", preserveAspect=True)),
        label("Title", title, 68, rect((0.5, 1), (0, -44), (700, 96)), bold=True, edge=INK),
        x_button([hide(False)]),
        label("Name", "Critlet", 60, rect((0.5, 1), (0, -150), (760, 84)), color=GOLD, bold=True, edge=INK),
        obj("Rarity", rect((0.5, 1), (0, -246), (380, 80)), image("#1E2A44A0"), children=[
            obj("Icon", rect((0, 0.5), (16, 0), (60, 60)), image("#FFFFFF", sprite=ICON_SPRITES[0], preserveAspect=True)),
            label("Text", "Common", 44, rect((1, 0.5), (-24, 0), (270, 70)), bold=True, align="MiddleRight")]),
    ]
    fields = dict(raysSpeed=25, targetSpeed=60, rays="Card/Rays", nameText="Card/Name", back="Card/Back",
                  rarityIcon="Card/Rarity/Icon", rarityText="Card/Rarity/Text", backSprites=BACK_SPRITES,
                  iconSprites=ICON_SPRITES, sound="sounds/UiReward")
    if kind == "new":
        children += [
            wide_button("CollectionButton", "Collection", PINK_BUTTON, PINK_EDGE, [hide(True)], (-200, 44),
                        size=(380, 130)),
            wide_button("CloseButton", "Continue", GREEN_BUTTON, GOOD_EDGE, [hide(False)], (200, 44), size=(380, 130)),
        ]
        fields["buttons"] = ["Card/CollectionButton", "Card/CloseButton"]
    elif kind == "duplicate":
        children += [
            label("Owned", "You have this Critlet already: take coins instead", 38,
                  rect((0.5, 0), (0, 320), (760, 100)), wrap=True, bold=True, edge=INK),
            obj("Reward", rect((0.5, 0), (0, 190), (420, 120)), image("#1E2A44C0"), children=[
                obj("Icon", rect((0, 0.5), (30, 0), (100, 100)), image("#FFFFFF", sprite="ui/coin", preserveAspect=True)),
                label("Amount", "+0", 80, rect((1, 0.5), (-40, 0), (260, 120)), color=GOLD, align="MiddleRight",
                      bold=True)]),
            # Claiming pays the coins and closes; closing any other way pays them too, once.
            wide_button("CloseButton", "Claim", GREEN_BUTTON, GOOD_EDGE,
                        [binding(on_screen, "ShowCritletMenu", "FreeCritlet"), hide(False)], (0, 44), size=(460, 130)),
        ]
        fields["coinsText"] = "Card/Reward/Amount"
    else:
        children += [
            obj("Glow", rect((0.5, 0.5), (0, 20), (520, 520)), image("#FFFFFF70", sprite="ui/glow", preserveAspect=True),
                active=False),
            obj("Burst", rect((0.5, 0.5), (0, 20), (860, 860)), comp("BurstFX", duration=1.0, startScale=0.2),
                image("#FFE58A", sprite="ui/rays", preserveAspect=True), active=False),
            wide_button("CloseButton", "Continue", GREEN_BUTTON, GOOD_EDGE, [hide(False)], (0, 44), size=(460, 130)),
        ]
        fields.update(fx1="Card/Glow", fx2="Card/Burst", buttons=["Card/X", "Card/CloseButton"])
    card = obj("Card", rect((0.5, 0.5), (0, 0), (900, 1240)), image(CARD), outline(INK, 3), children=children)
    return backdrop(name, [comp("ShowCritletMenu", **fields)], card)


def screens():
    """In drawing order: the presentation screens go over the upgrade screen and the collection."""
    return [upgrade_screen(), collection_screen(),
            presentation_screen("EvolutionScreen", "Evolution!", "evolution"),
            presentation_screen("NewCritletScreen", "New Critlet!", "new"),
            presentation_screen("DuplicateScreen", "Already yours", "duplicate")]


def files():
    return {"templates/ui/CritletCell.json": cell_template()}
