"""The timed rewards' content: the treasure chest in the field and its popup, the shop screen with its
tabs (the daily gifts and the rare Critlets for coins) and the shop button with its gift badge.
hud.py places the screens and the button on the HUD; the chest template is GameManager's."""

from critlet_kinds import SPECIES
from jsonkit import binding, button, comp, image, label, look, obj, outline, rect, stretch

INK = "#1E2A44"
CARD = "#F4F6FB"
BACKDROP = "#0B1224B0"
MUTED = "#4A5570"
GOLD = "#FFD447"
CALM = "#3D7BE0"
ACCENT = "#FF8A3D"
GOOD = "#4CC26A"
GOOD_EDGE = "#1F6B34"
UNAVAILABLE = "#B8433F"

# The day marks' pictures (app/desktop/SpriteIcon.cpp draws them in fixed colours).
MARK_SPRITES = ["gift/ahead", "gift/ready", "gift/claimed"]

# The shop and the daily gifts (assets/ShopConfig.json): gifts rise through the week to a big
# seventh day, each a day's wait (20 hours, so a player who comes back at about the same time each
# day always finds the next gift ready).
SHOP_CONFIG = {"type": "ShopConfig", "showFromLevel": 4, "dailyGifts": [100, 150, 200, 300, 400, 500, 1000],
               "dailyCooldown": [20.0] * 7}

GIFT_CRITLET = 40   # day 7's gift until the player owns it: the first diamond species
OFFERS = [(41, 2500), (42, 3500), (43, 5000)]  # the rare Critlets tab: species and price in coins

SHOP = "/Shop"  # the shop's holder on the HUD
GIFTS = "Screen/Card/Gifts/"


def first_form(species):
    return SPECIES[species][1][0]


def green_button(name, caption, bindings, rect_component, active=None, extra=()):
    return obj(name, rect_component, image(GOOD, raycast=True), outline(GOOD_EDGE, 3), button(*bindings), *extra,
               children=[label("Label", caption, 56, stretch(), bold=True, edge=GOOD_EDGE)], active=active)


def coin_amount(name, amount, rect_component, size=44):
    """A coin and an amount side by side."""
    return obj(name, rect_component, children=[
        obj("Icon", rect((0, 0.5), (0, 0), (size + 6, size + 6)), image("#FFFFFF", sprite="ui/coin", preserveAspect=True)),
        label("Amount", str(amount), size, rect((1, 0.5), (0, 0), (150, size + 12)), color=GOLD, align="MiddleLeft",
              bold=True, edge=INK),
    ])


# ---- the chest ----

def chest_template():
    """A wooden chest with gold bands; its lid turns open on its hinge at the back, and the coins burst
    from the object above it (a child, which the burst removes when it is done)."""
    wood, dark, band = "#A8652F", "#6E3F1B", "#F2C744"
    body = [
        obj("Band", look("Box", [1.32, 0.12, 0.92], band), position=[0, 0.5, 0]),
        obj("Lock", look("Box", [0.22, 0.26, 0.08], band), position=[0, 0.62, 0.46]),
    ]
    lid = obj("Lid", position=[0, 0.72, -0.44], children=[
        obj("Top", look("Box", [1.3, 0.3, 0.9], dark, offset=[0, 0.15, 0.44], shadow=True)),
        obj("Band", look("Box", [1.34, 0.1, 0.2], band), position=[0, 0.15, 0.44]),
    ])
    burst = obj("Coins", comp("CoinsSpawner", coinTemplate="world/Coin", getSoundStartTemplate="sounds/CoinsOut",
                              getSoundEndTemplate="sounds/CoinsIn", speed=16.0, limit=40), position=[0, 1.0, 0])
    return obj("Chest",
               comp("Chest", coinsSpawner="Coins", audioSource=".", lid="Lid"),
               comp("Animator", controller="animation/Chest"),
               comp("AudioSource", clip="sfx/chest-open", volume=0.8, playOnAwake=False),
               comp("BoxCollider", isTrigger=True, size=[1.5, 1.4, 1.2], center=[0, 0.7, 0]),
               look("Box", [1.3, 0.72, 0.9], wood, offset=[0, 0.36, 0], shadow=True),
               children=body + [lid, burst,
                                obj("Glow", look("Ring", [2.2, 0.1, 2.2], "#FFE58AA0", sortingOrder=1))])


def chest_animation():
    return {"type": "AnimationSet", "defaultClip": "idle", "clips": [
        {"name": "idle", "length": 1.0, "loop": True},
        {"name": "open", "length": 0.5, "trigger": "Open", "holdLastFrame": True},
    ]}


def chest_screen():
    """The popup: its coins for a video; the decline shows after a wait, or at once with no video.
    No close button: the decline is the way out."""
    on_screen = "/ChestScreen"
    card = obj("Card", rect((0.5, 0.5), (0, 0), (820, 1100)), image(CARD), outline(INK, 3), children=[
        label("Title", "Treasure chest!", 64, rect((0.5, 1), (0, -40), (700, 90)), color=INK, bold=True),
        obj("Pile", rect((0.5, 1), (0, -170), (360, 240)), children=[
            obj("Coin%d" % (i + 1), rect((0.5, 0.5), (x, y), (s, s)), image("#FFFFFF", sprite="ui/coin",
                                                                            preserveAspect=True))
            for i, (x, y, s) in enumerate([(-90, -40, 130), (90, -40, 130), (0, 30, 160)])]),
        label("Coins", "+0 Coins", 76, rect((0.5, 1), (0, -420), (700, 100)), color=GOLD, bold=True, edge=INK),
        label("Body", "Watch a video and the chest's coins are yours.", 38, rect((0.5, 1), (0, -530), (700, 100)),
              color=MUTED, wrap=True),
        green_button("GetCoins", "\u25B6  Get coins", [binding(on_screen, "ChestMenu", "GetCoinsButton")],
                     rect((0.5, 0), (0, 250), (600, 150)),
                     extra=[comp("VideoButton", look=".", reason="../Reason")]),
        label("Reason", "No video right now", 34, rect((0.5, 0), (0, 410), (700, 44)), color=UNAVAILABLE, bold=True,
              edge="#FFFFFF", active=False),
        obj("LoseIt", rect((0.5, 0), (0, 70), (420, 110)), image("#8A93A8", raycast=True),
            button(binding(on_screen, "ChestMenu", "LoseCoins")), active=False,
            children=[label("Label", "No thanks", 48, stretch(), bold=True)]),
    ])
    return obj("ChestScreen", stretch(), image(BACKDROP, raycast=True),
               comp("ChestMenu", coinsText="Card/Coins", button="Card/LoseIt"), children=[card], active=False)


# ---- the shop ----

def tab(index, caption, x):
    """A tab button with its two looks: ShopManager shows "On" for the selected tab, "Off" for the others."""
    return obj("Tab%d" % index, rect((0.5, 1), (x, -150), (430, 110)), image("#00000000", raycast=True),
               button(binding(SHOP, "ShopManager", "Tab", index)), children=[
                   obj("Off", stretch(), image("#DCE3F1"), outline("#C9D0E0", 3), children=[
                       label("Label", caption, 46, stretch(), color=MUTED, bold=True)]),
                   obj("On", stretch(), image(ACCENT), outline("#7A3A10", 3), active=False, children=[
                       label("Label", caption, 46, stretch(), bold=True, edge="#7A3A10")]),
               ])


def day_cell(day, coins, x, y, width=200):
    """One day of the gifts: its mark (the picture says ahead, ready or claimed) with the coins on it."""
    cell = obj("Day%d" % day, rect((0.5, 1), (x, y), (width, 250)), children=[
        label("Caption", "Day %d" % day, 36, rect((0.5, 1), (0, 0), (width, 50)), color=INK, bold=True),
        obj("Mark", rect((0.5, 1), (0, -56), (width, 190)), image("#FFFFFF", sprite=MARK_SPRITES[0]), children=[
            obj("Coin", rect((0.5, 0.5), (0, 22), (90, 90)), image("#FFFFFF", sprite="ui/coin", preserveAspect=True)),
            label("Amount", str(coins), 44, rect((0.5, 0), (0, 10), (width, 56)), color=GOLD, bold=True, edge=INK),
        ]),
    ])
    return cell


def gifts_panel(gifts):
    """Seven days: four in the first row, three in the second with day 7 wide; under them the claim
    button while a gift is ready, the countdown to the next one otherwise."""
    cells = [day_cell(d + 1, gifts[d], (d - 1.5) * 220, -120) for d in range(4)]
    cells += [day_cell(d + 1, gifts[d], (d - 5.5) * 220, -400) for d in (4, 5)]
    last = day_cell(7, gifts[6], 220, -400, width=420)
    # Until the player owns the gift Critlet, day 7 shows it in place of the coin mark.
    last["children"].append(obj("Critlet", rect((0.5, 1), (0, -56), (420, 190)), image("#FFE58A"), outline("#D9A400", 3),
                                active=False, children=[
        obj("Picture", rect((0, 0.5), (12, 0), (170, 170)),
            image("#FFFFFF", sprite="critlet/" + first_form(GIFT_CRITLET), preserveAspect=True)),
        label("Name", first_form(GIFT_CRITLET), 34, rect((1, 0.5), (-10, 30), (236, 56)), color=INK, bold=True),
        label("Kind", "a new Critlet!", 30, rect((1, 0.5), (-10, -30), (236, 50)), color=MUTED, bold=True),
    ]))
    cells.append(last)
    return obj("Gifts", rect((0.5, 1), (0, -290), (960, 1100)), children=[
        label("Hint", "A gift every day you play: come back for the next one!", 36,
              rect((0.5, 1), (0, -20), (900, 80)), color=MUTED, wrap=True),
        obj("Days", rect((0.5, 1), (0, -40), (960, 700)), children=cells),
        green_button("Claim", "Claim", [binding(SHOP, "DailyManager", "Claim")], rect((0.5, 1), (0, -750), (520, 150))),
        obj("Timer", rect((0.5, 1), (0, -750), (620, 150)), image("#DCE3F1"), outline("#C9D0E0", 3), active=False,
            children=[
                label("Caption", "Next gift in", 36, rect((0.5, 1), (0, -12), (600, 50)), color=MUTED, bold=True),
                label("Time", "00:00:00", 60, rect((0.5, 0), (0, 12), (600, 80)), color=INK, bold=True),
            ]),
    ])


def offer_row(species, price, y):
    name = first_form(species)
    return obj("Offer%d" % species, rect((0.5, 1), (0, y), (900, 250)), image("#E0F6FF"), outline("#9FD8EE", 3),
               comp("CritletOffer", critletID=species, price=price, priceText="Buy/Price/Amount", buyButton="Buy",
                    ownedLabel="Owned"),
               children=[
                   obj("Picture", rect((0, 0.5), (20, 0), (210, 210)),
                       image("#FFFFFF", sprite="critlet/" + name, preserveAspect=True)),
                   label("Name", name, 50, rect((0, 1), (250, -30), (330, 70)), color=INK, align="MiddleLeft", bold=True),
                   obj("Rarity", rect((0, 0), (250, 40), (230, 64)), image("#1E2A44A0"), children=[
                       obj("Icon", rect((0, 0.5), (10, 0), (46, 46)),
                           image("#FFFFFF", sprite="rarity/Diamond", preserveAspect=True)),
                       label("Text", "Diamond", 34, rect((1, 0.5), (-14, 0), (160, 56)), bold=True, align="MiddleRight")]),
                   obj("Buy", rect((1, 0.5), (-24, 0), (280, 130)), image(GOOD, raycast=True), outline(GOOD_EDGE, 3),
                       button(binding("/Shop/Screen/Card/Critlets/Offer%d" % species, "CritletOffer", "Buy")),
                       children=[coin_amount("Price", price, rect((0.5, 0.5), (-60, 0), (220, 80)), size=48)]),
                   label("Owned", "Owned \u2713", 46, rect((1, 0.5), (-24, 0), (280, 130)), color="#2E9A4E", bold=True,
                         active=False),
               ])


def critlets_panel():
    rows = [offer_row(species, price, -120 - i * 280) for i, (species, price) in enumerate(OFFERS)]
    return obj("Critlets", rect((0.5, 1), (0, -290), (960, 1100)), active=False, children=[
        label("Hint", "The rarest Critlets are never found in the wild.", 36, rect((0.5, 1), (0, -20), (900, 80)),
              color=MUTED, wrap=True),
        *rows,
    ])


def shop_holder():
    """The shop's managers stay active on this object (the wait counts down while the shop is closed);
    the screen is its hidden child."""
    close = [binding(SHOP, "ShopManager", "Hide")]
    card = obj("Card", rect((0.5, 0.5), (0, -40), (1020, 1500)), image(CARD), outline(INK, 3), children=[
        label("Title", "Shop", 68, rect((0.5, 1), (0, -36), (600, 90)), color=INK, bold=True),
        obj("X", rect((1, 1), (-20, -20), (96, 96)), image("#E4E8F2", raycast=True), button(*close),
            children=[label("Mark", "\u2715", 52, stretch(), color=INK, bold=True)]),
        tab(0, "Daily gifts", -225), tab(1, "Critlets", 225),
        gifts_panel(SHOP_CONFIG["dailyGifts"]), critlets_panel(),
        obj("CloseButton", rect((0.5, 0), (0, 44), (360, 120)), image(CALM, raycast=True), button(*close),
            children=[label("Label", "Close", 52, stretch(), bold=True)]),
    ])
    screen = obj("Screen", stretch(), image("#0B1224E8", raycast=True), children=[card], active=False)
    days = ["%sDays/Day%d/Mark" % (GIFTS, d + 1) for d in range(7)]
    return obj("Shop", stretch(),
               comp("ShopManager", screen="Screen", dailyManager=".", shopConfig="ShopConfig",
                    shopButton="/ScreenInfo/ShopButton",
                    inactiveTabs=["Screen/Card/Tab0/Off", "Screen/Card/Tab1/Off"],
                    activeTabs=["Screen/Card/Tab0/On", "Screen/Card/Tab1/On"],
                    products=["Screen/Card/Gifts", "Screen/Card/Critlets"]),
               comp("DailyManager", notification="/ScreenInfo/ShopButton/Badge", claimButton=GIFTS + "Claim",
                    timerButton=GIFTS + "Timer", timerText=GIFTS + "Timer/Time", shopConfig="ShopConfig",
                    points=days, pointIcons=MARK_SPRITES, critletID=GIFT_CRITLET,
                    critlet=[GIFTS + "Days/Day7/Critlet"]),
               children=[screen])


def shop_badge():
    """On the shop button: a gift is ready."""
    return obj("Badge", rect((1, 1), (14, 14), (64, 64)), image("#F0384C", sprite="badge/-"), outline("#FFFFFF", 3),
               active=False, children=[label("Mark", "!", 44, stretch(), bold=True)])


def files():
    return {"assets/ShopConfig.json": SHOP_CONFIG,
            "templates/world/Chest.json": chest_template(),
            "assets/animation/Chest.json": chest_animation(),
            "templates/core/AdsTimer.json": obj("AdsTimer", comp("AdsTimer"))}
