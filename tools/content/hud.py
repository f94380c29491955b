"""The HUD of every level scene, its team card, the floating panels over creatures and the screens.

Laid out for a portrait phone: a 1080 x 1920 reference canvas, y up. The top strip holds the
settings button, the level and the coins, with the team cards below; the side columns hold the
collection, shop-island, heal and timed-offer buttons; the bottom holds the fight button and the
joystick. Screens are full-screen panels over it, hidden until UIManager opens them."""

from jsonkit import (binding, button, comp, image, label, obj, outline, rect, stretch, text)
import progression_screens
import rewards

# Colours of the interface.
INK = "#1E2A44"           # dark panels and text on light cards
PANEL = "#1E2A44C0"       # translucent HUD panels over the world
CARD = "#F4F6FB"          # light cards of the screens
BACKDROP = "#0B1224B0"    # dims the world behind a screen
ACCENT = "#FF8A3D"        # the fight button
CALM = "#3D7BE0"          # ordinary buttons
GOOD = "#4CC26A"          # HP and switches that are on
GOLD = "#FFD447"

# A round sprite without an initial: the front end draws it as a plain disc tinted by the image colour.
BADGE = "badge/-"

# The interface effects by index (UIManager.soundTemplates): 0 a panel opens, 1 a panel closes (the
# default closing sound), 2 a click, 3 a reward, 4 a team change.
UI_SOUNDS = ["sounds/UiOpen", "sounds/UiClose", "sounds/UiClick", "sounds/UiReward", "sounds/UiSwap"]
OPEN_SOUND, REWARD_SOUND = 0, 3
CLICK = "sounds/UiClick"
MUSIC = "music/islands"   # synthesised from its id by the front end

# The path bar's pictures by state (0 not reached, 1 reached, 2 done) and the mark of a catch or a win;
# the front end draws them in fixed colours (app/desktop/SpriteIcon.cpp).
PATH_SPRITES = {kind: ["path/%s" % kind, "path/%s-now" % kind, "path/%s-done" % kind]
                for kind in ("island", "critlet", "boss")}
PATH_MARK = "path/mark"
PATH_ICON = 54
PATH_SPACING = 10


def solid_button(*bindings):
    """A button whose look greys itself (a video button): no disabled tint over it."""
    b = button(*bindings)
    b["disabledColor"] = "#FFFFFF"
    return b


def hud_call(handler, argument=None):
    return binding("/", "UIManager", handler, argument)


UNAVAILABLE = "#B8433F"   # the line under a video button that cannot play now


def video_button(look_path, reason_path):
    """Greys a rewarded-video button and says why while no video can be shown; its own grey stays
    solid (no extra disabled tint)."""
    return comp("VideoButton", look=look_path, reason=reason_path)


def reason_line(rect_component, size):
    """The short reason under a video button, hidden while a video is ready."""
    return label("Reason", "No video right now", size, rect_component, color=UNAVAILABLE, bold=True, edge="#FFFFFF",
                 active=False)


def icon_button(name, sprite, caption, pos, anchor, handler_bindings, active=None, size=(140, 170), video=False):
    """A square icon with a caption under it, pinned at a screen corner column; a video button says
    under it when no video can be shown."""
    extra = [reason_line(rect((0.5, 1), (0, -size[1] - 4), (260, 36)), 26)] if video else []
    return obj(name, rect(anchor, pos, size), image("#00000000", raycast=True), button(*handler_bindings),
               video_button("Icon", "Reason") if video else None,
               children=[
                   obj("Icon", rect((0.5, 1), (0, 0), (size[0], size[0])),
                       image("#FFFFFF", sprite=sprite, preserveAspect=True)),
                   label("Caption", caption, 28, rect((0.5, 0), (0, 0), (size[0] + 40, 40)), bold=True,
                         edge=INK),
               ] + extra, active=active)


def top_strip():
    return [
        obj("SettingsButton", rect((0, 1), (28, -28), (118, 118)), image("#FFFFFF", sprite="hud/settings", raycast=True),
            button(hud_call("SettingsActive", True))),
        # TODO: the frame-rate display has no counter behind it yet (no issue yet); it shows only while
        # Config.fpsActive is on.
        label("FPS", "60 fps", 30, rect((0, 1), (32, -156), (200, 40)), align="MiddleLeft", edge=INK),
        obj("Level", rect((0.5, 1), (0, -34), (360, 104)), image(PANEL), children=[
            label("Label", "Level 1", 58, stretch(), bold=True)]),
        obj("Coins", rect((1, 1), (-28, -34), (300, 104)), image(PANEL),
            comp("PlayerResource", resourceType="Coins", resourceImage="Icon", countText="Count"),
            children=[
                obj("Icon", rect((0, 0.5), (14, 0), (78, 78)), image("#FFFFFF", sprite="ui/coin", preserveAspect=True)),
                label("Count", "0", 56, rect((1, 0.5), (-22, 0), (180, 90)), color=GOLD, align="MiddleRight", bold=True),
            ]),
    ]


def side_columns():
    left = (0, 1)
    right = (1, 1)
    return [
        icon_button("CollectionButton", "hud/collection", "Critlets", (-28, -420), right,
                    [hud_call("ShowCollection", True)]),
        move_island_button((-28, -610), right),
        icon_button("HealWidget", "hud/heal", "Heal all", (28, -420), left, [hud_call("HealButton")], active=False,
                    video=True),
        # The offers show on their timers (UIManager); the bonus countdown takes the offer's place.
        icon_button("X2Bonus", "hud/x2", "x2 coins", (28, -610), left, [hud_call("BonusX2Button")], video=True),
        icon_button("BoostIcon", "hud/boost", "Boost", (28, -800), left, [hud_call("BoostMenuActive", True)],
                    active=False),
        obj("X2Timer", rect(left, (28, -610), (140, 170)), image(PANEL), outline(GOLD, 3), children=[
            label("Badge", "x2", 64, rect((0.5, 1), (0, -8), (140, 84)), color=ACCENT, bold=True, edge="#7A3A10"),
            label("Time", "2:00", 44, rect((0.5, 0), (0, 14), (140, 60)), color=GOLD, bold=True)],
            active=False),
        shop_button((-28, -800), right),
        ride_timer(),
    ]


def move_island_button(pos, anchor):
    """Takes the player to the shop island; an arrow bobs beside it until it has been used once."""
    move = icon_button("MoveIslandButton", "hud/island", "Shop isle", pos, anchor,
                       [hud_call("MoveToIslandShop"), binding(".", "TutorShopIsland", "Moved")], active=False)
    move["components"].append(comp("TutorShopIsland", time=0.45, arrow="Arrow"))
    move["children"].append(obj("Arrow", rect((0, 0.5), (-40, 30), (110, 90)), children=[
        label("Mark", "\u25B6", 80, stretch(), color=GOLD, bold=True, edge=INK)]))
    return move


def shop_button(pos, anchor):
    """Opens the shop (hidden below its level); its badge shows while a daily gift is ready."""
    shop = icon_button("ShopButton", "hud/shop", "Shop", pos, anchor, [binding("/Shop", "ShopManager", "Show")])
    shop["children"].append(rewards.shop_badge())
    return shop


def landscape(pos, anchor=(0.5, 0), size=(0, 0)):
    """Where a bottom piece goes in a window wider than tall: low, so the middle of the view stays free
    (a 1080-unit-high canvas there, not 1920)."""
    return comp("LandscapeLayout", anchor=list(anchor), position=list(pos), size=list(size))


def with_landscape(piece, pos, **place):
    piece["components"].append(landscape(pos, **place))
    return piece


def bottom():
    return [
        obj("HealText", rect((0.5, 0.5), (0, 330), (900, 120)), image("#1E2A44E0"), children=[
            label("Label", "Your Critlets are hurt! Rest at a healing spot \u2665", 40, stretch(20), wrap=True)],
            active=False),
        with_landscape(label("GuideIcon", "\u2190  Drag to walk  \u2192", 46, rect((0.5, 0), (0, 480), (760, 90)),
                             bold=True, edge=INK), (0, 330)),
        obj("FightButton", rect((0.5, 0), (0, 520), (460, 150)), image(ACCENT, raycast=True),
            outline("#7A3A10", 3), button(hud_call("StartFight")), landscape((0, 80), anchor=(0.72, 0), size=(400, 140)),
            children=[
                label("Label", "Catch", 66, stretch(), bold=True, edge="#7A3A10")], active=False),
    ]


def joystick():
    # The fixed stick: its knob rests at the bottom centre and a press anywhere below the team cards
    # drives it, so the same presses count as taps for tap damage during a fight.
    return obj("Joystick", rect((0, 0), (0, 0), (0, -440), anchor_max=(1, 1), pivot=(0.5, 0)),
               comp("Joystick", handleRange=1, deadZone=0, keyboardInput=True, background="Base", handle="Base/Knob"),
               # The images only place the stick in the drawing order, under the screens.
               children=[obj("Base", rect((0.5, 0), (0, 170), (300, 300)), image("#FFFFFF40"),
                             landscape((0, 75), size=(230, 230)), children=[
                   obj("Knob", rect((0.5, 0.5), (0, 0), (130, 130)), image("#FFFFFFC0"))])])


# ---- screens ----

def card(size, title, children, close_bindings, close_label="Close"):
    """A light card in the middle of the screen with a title, its content and a close button."""
    width, height = size
    return obj("Card", rect((0.5, 0.5), (0, 0), size), image(CARD), outline(INK, 3), children=[
        label("Title", title, 64, rect((0.5, 1), (0, -40), (width - 180, 90)), color=INK, bold=True),
        obj("X", rect((1, 1), (-20, -20), (96, 96)), image("#E4E8F2", raycast=True), button(*close_bindings),
            children=[label("Mark", "\u2715", 52, stretch(), color=INK, bold=True)]),
        *children,
        obj("CloseButton", rect((0.5, 0), (0, 44), (360, 120)), image(CALM, raycast=True), button(*close_bindings),
            children=[label("Label", close_label, 52, stretch(), bold=True)]),
    ])


def screen(name, title, close_bindings, components=(), body=None, size=(820, 640), extra=None,
           switch=False):
    """A hidden full-screen panel: a dimmed backdrop that holds every press, and its card."""
    content = [label("Body", body, 44, rect((0.5, 0.5), (0, 40), (size[0] - 100, size[1] - 400)), color="#4A5570",
                     wrap=True)] if body else []
    return obj(name, stretch(), image(BACKDROP, raycast=True), *components,
               comp("ActiveSwitch") if switch else None,
               children=[card(size, title, content + (extra or []), close_bindings)], active=False)


def self_close(path):
    """Hides the screen at `path` (HUD-relative) through its own switch."""
    return binding(path, "ActiveSwitch", "SetActive", False)


def settings_row(name, caption, y, handler):
    return obj(name, rect((0.5, 1), (0, y), (640, 120)), children=[
        label("Caption", caption, 50, rect((0, 0.5), (0, 0), (400, 100)), color=INK, align="MiddleLeft"),
        obj("Switch", rect((1, 0.5), (0, 0), (110, 110)), image("#FFFFFF", raycast=True), outline(INK, 3),
            comp("Toggle", isOn=True, graphic="Check", onValueChanged=[binding("/", "UIManager", handler)]),
            children=[obj("Check", stretch(), text("\u2713", 96, GOOD, bold=True))]),
    ])


def settings_panel():
    close = [hud_call("SettingsActive", False)]
    rows = [settings_row("Vibration", "Vibration", -200, "VibrationToggle"),
            settings_row("Sound", "Sound", -340, "SoundToggle"),
            settings_row("Music", "Music", -480, "MusicToggle")]
    return obj("Settings", stretch(), image(BACKDROP, raycast=True),
               children=[card((820, 860), "Settings", rows, close, close_label="Done")], active=False)


def revive_screen():
    """The defeat: the video button at once, the decline with the coins at stake after a wait.

    No close button: the team is down, so the player picks one of the two ways on."""
    on_screen = "/ReviveScreen"
    return obj("ReviveScreen", stretch(), image(BACKDROP, raycast=True),
               comp("ReviveScreen", coinsText="Card/Coins", button="Card/LoseIt"), children=[
                   obj("Card", rect((0.5, 0.5), (0, 0), (820, 900)), image(CARD), outline(INK, 3), children=[
                       label("Title", "Knocked out!", 64, rect((0.5, 1), (0, -40), (640, 90)), color=INK, bold=True),
                       label("Body", "Your team is down. Watch a video to bring it back and fight on.", 42,
                             rect((0.5, 1), (0, -150), (700, 130)), color="#4A5570", wrap=True),
                       obj("ReviveButton", rect((0.5, 1), (0, -320), (600, 160)), image(GOOD, raycast=True),
                           outline("#1F6B34", 3), solid_button(binding(on_screen, "ReviveScreen", "ReviveButton")),
                           video_button(".", "../Reason"),
                           children=[label("Label", "\u25B6  Revive", 64, stretch(), bold=True, edge="#1F6B34")]),
                       reason_line(rect((0.5, 1), (0, -484), (700, 44)), 34),
                       label("Or", "or restart the level and lose", 40, rect((0.5, 1), (0, -530), (700, 60)),
                             color="#4A5570"),
                       label("Coins", "0 Coins?", 60, rect((0.5, 1), (0, -600), (600, 84)), color=GOLD, bold=True,
                             edge=INK),
                       obj("LoseIt", rect((0.5, 0), (0, 44), (420, 110)), image("#8A93A8", raycast=True),
                           button(binding(on_screen, "ReviveScreen", "LoseCoins")), children=[
                               label("Label", "Restart", 48, stretch(), bold=True)], active=False),
                   ]),
               ], active=False)


def boost_screen():
    """The boost offer: the weakest species, its level now and after the video, and its model."""
    close = [hud_call("BoostMenuActive", False)]
    levels = obj("Levels", rect((0.5, 1), (0, -560), (640, 120)), children=[
        label("Current", "1", 72, rect((0, 0.5), (40, 0), (200, 110)), color=INK, bold=True),
        label("Arrow", "\u2192", 72, rect((0.5, 0.5), (0, 0), (120, 110)), color=ACCENT, bold=True),
        label("Next", "6", 72, rect((1, 0.5), (-40, 0), (200, 110)), color=GOOD, bold=True, edge="#1F6B34"),
    ])
    content = [
        label("TopLevel", "+5 Levels", 76, rect((0.5, 1), (0, -140), (640, 100)), color=ACCENT, bold=True,
              edge="#7A3A10"),
        # BoostMenu places the preview model under "Model", in the middle of this stage.
        obj("Stage", rect((0.5, 1), (0, -250), (300, 300)), image("#E4E8F2"), outline("#C9D0E0", 3), children=[
            obj("Model", rect((0.5, 0.5), (0, 0), (10, 10)))]),
        levels,
        label("Body", "Your weakest Critlet grows by a few levels, evolving when it gets there.", 38,
              rect((0.5, 1), (0, -680), (700, 110)), color="#4A5570", wrap=True),
        obj("WatchButton", rect((0.5, 0), (0, 200), (560, 140)), image(GOOD, raycast=True), outline("#1F6B34", 3),
            solid_button(binding("/BoostScreen", "BoostMenu", "RVBoost")), video_button(".", "../Reason"), children=[
                label("Label", "\u25B6  Boost", 60, stretch(), bold=True, edge="#1F6B34")]),
        reason_line(rect((0.5, 0), (0, 348), (700, 44)), 34),
    ]
    return obj("BoostScreen", stretch(), image(BACKDROP, raycast=True),
               comp("BoostMenu", topLevelText="Card/TopLevel", currentLevel="Card/Levels/Current",
                    nextLevel="Card/Levels/Next", critletPos="Card/Stage/Model"),
               children=[card((820, 1180), "Boost!", content, close, close_label="No thanks")], active=False)


def ad_break():
    """The notice a second before an interstitial, with its coin gift.

    The gift button waits behind "Continue" (AdBreak hides it at start): a press after the advert
    shows it, and it collects by itself a second later if not tapped."""
    panel = obj("Screen", stretch(), image(BACKDROP, raycast=True), children=[
        obj("Card", rect((0.5, 0.5), (0, 0), (820, 740)), image(CARD), outline(INK, 3), children=[
            label("Title", "Ad break", 64, rect((0.5, 1), (0, -40), (640, 90)), color=INK, bold=True),
            label("Body", "A short advert starts in a moment. Thanks for watching: a gift for you!", 42,
                  rect((0.5, 1), (0, -150), (700, 140)), color="#4A5570", wrap=True),
            obj("Reward", rect((0.5, 1), (0, -330), (420, 140)), image(PANEL), children=[
                obj("Icon", rect((0, 0.5), (30, 0), (100, 100)), image("#FFFFFF", sprite="ui/coin",
                                                                       preserveAspect=True)),
                label("Amount", "+50", 80, rect((1, 0.5), (-40, 0), (240, 120)), color=GOLD, align="MiddleRight",
                      bold=True),
            ]),
            obj("ContinueButton", rect((0.5, 0), (0, 60), (460, 130)), image(CALM, raycast=True),
                button(binding("/AdBreak", "AdBreak", "ShowButton")), children=[
                    label("Label", "Continue", 56, stretch(), bold=True)]),
            # Over the continue button once it shows, so the next press takes the gift.
            obj("Gift", rect((0.5, 0), (0, 60), (460, 130)), image(ACCENT, raycast=True), outline("#7A3A10", 3),
                button(binding("/AdBreak", "AdBreak", "Hide")), children=[
                    label("Label", "Collect", 56, stretch(), bold=True, edge="#7A3A10")]),
        ]),
    ], active=False)
    return obj("AdBreak", stretch(), comp("AdBreak", screen="Screen", button="Screen/Card/Gift",
                                           text="Screen/Card/Reward/Amount"), children=[panel])


def holder(name, type_name, screen_object):
    """A manager that stays active, with its screen as a hidden child (`screen` points at it)."""
    return obj(name, stretch(), comp(type_name, screen=screen_object["name"]), children=[screen_object])


def ride_holder():
    """The ride screen (a ride point's volume opens it) and, through RideManager, the ride timer on the
    HUD's left column. The manager stays active so a ride ends whatever screen is open."""
    close = [binding("/Rides", "RideManager", "Hide")]
    content = [
        obj("Bike0", rect((0.5, 1), (0, -150), (260, 260)), image("#FFFFFF", sprite="ride/bike", preserveAspect=True)),
        label("Minutes", "2 minutes", 60, rect((0.5, 1), (0, -440), (640, 80)), color=ACCENT, bold=True, edge="#7A3A10"),
        label("Body", "Ride the bike round the islands, faster than walking.", 40,
              rect((0.5, 1), (0, -540), (700, 110)), color="#4A5570", wrap=True),
        obj("WatchButton", rect((0.5, 0), (0, 200), (560, 140)), image("#FFFFFF", sprite="ui/button-green", raycast=True),
            solid_button(binding("/Rides", "RideManager", "CheckRV")), video_button(".", "../Reason"), children=[
                label("Label", "\u25B6  Ride", 60, stretch(), bold=True, edge="#1F6B34")]),
        reason_line(rect((0.5, 0), (0, 348), (700, 44)), 34),
    ]
    panel = obj("Screen", stretch(), image(BACKDROP, raycast=True),
                children=[card((820, 1060), "Bike ride!", content, close, close_label="No thanks")], active=False)
    return obj("Rides", stretch(), comp("RideManager", screen="Screen", icons=["Screen/Card/Bike0"],
                                        minutesText="Screen/Card/Minutes", rvButton="Screen/Card/WatchButton",
                                        rvButtonSprites=["ui/cell", "ui/button-green"],
                                        timerObj="/ScreenInfo/RideTimer", fill="/ScreenInfo/RideTimer/Bar/Fill",
                                        timerIcons=["/ScreenInfo/RideTimer/Bike0"]), children=[panel])


def ride_timer():
    """The ride's time left, under the left column while riding."""
    return obj("RideTimer", rect((0, 1), (28, -990), (140, 170)), image(PANEL), outline(GOLD, 3), children=[
        obj("Bike0", rect((0.5, 1), (0, -8), (110, 110)), image("#FFFFFF", sprite="ride/bike", preserveAspect=True)),
        obj("Bar", rect((0.5, 0), (0, 18), (116, 26)), image("#0B1224"), children=[
            obj("Fill", stretch(3), image(GOLD, fillMethod="Horizontal", fillAmount=1))]),
    ], active=False)


def screens():
    return with_panel_sounds([
        settings_panel(),
        *progression_screens.screens(),
        boost_screen(),
        revive_screen(),
        rewards.chest_screen(),
        ad_break(),
        ride_holder(),
        rewards.shop_holder(),
        rate_us(),
        next_level_panel(),
        upgrade_tutor(),
        collection_tutor(),
    ])


def rate_us():
    """The rating: five stars, then the thanks after a low rating (four or five open the store page)."""
    on_panel = "/RateUs"
    close = [binding(on_panel, "RateUs", "Close")]
    stars = [obj("Star%d" % (i + 1), rect((0.5, 0.5), ((i - 2) * 130, -20), (116, 116)),
                 image("#FFFFFF", sprite=progression_screens.STAR_OFF, raycast=True, preserveAspect=True),
                 button(binding(on_panel, "RateUs", "ActivateStars", i))) for i in range(5)]
    ask = obj("Stars", rect((0.5, 1), (0, -150), (700, 330)), children=[
        label("Body", "Do you like the game? Tap a star to rate it.", 42, rect((0.5, 1), (0, 0), (700, 120)),
              color="#4A5570", wrap=True)] + stars)
    thanks = obj("Thanks", rect((0.5, 1), (0, -150), (700, 330)), active=False, children=[
        label("Body", "Thank you! Your stars help us make Critlets better.", 44, stretch(), color="#4A5570",
              wrap=True)])
    return obj("RateUs", stretch(), image(BACKDROP, raycast=True),
               comp("RateUs", parts=["Card/Stars", "Card/Thanks"],
                    stars=["Card/Stars/Star%d" % (i + 1) for i in range(5)],
                    activeIcon=progression_screens.STAR_ON, nonActiveIcon=progression_screens.STAR_OFF),
               children=[card((820, 640), "Enjoying Critlets?", [ask, thanks], close)], active=False)


def upgrade_tutor():
    """The first upgrade: the first team Critlet's card, which opens its upgrade screen."""
    later = [binding("/", "UpgradeTutor", "Later")]
    content = [
        label("Body", "Your Critlet can grow stronger. Tap it!", 42, rect((0.5, 1), (0, -140), (700, 110)),
              color="#4A5570", wrap=True),
        obj("Cell", rect((0.5, 1), (0, -270), (160, 232)), template="ui/CritletCard"),
        label("Pointer", "\u25B2", 64, rect((0.5, 1), (0, -510), (120, 80)), color=ACCENT, bold=True, edge=INK),
    ]
    return obj("UpgradeTutor", stretch(), image(BACKDROP, raycast=True),
               children=[card((820, 860), "Upgrade time!", content, later, close_label="Later")], active=False)


def collection_tutor():
    """The way into the collection once a caught species waits outside the team."""
    later = [binding("/", "CollectionTutor", "Later")]
    content = [
        label("Body", "You caught a new Critlet! Open your collection and swap it into your team.", 42,
              rect((0.5, 1), (0, -140), (700, 170)), color="#4A5570", wrap=True),
        obj("OpenButton", rect((0.5, 0), (0, 200), (560, 130)), image(GOOD, raycast=True), outline("#1F6B34", 3),
            button(binding("/", "CollectionTutor", "Open")), children=[
                label("Label", "Open collection", 52, stretch(), bold=True, edge="#1F6B34")]),
    ]
    return obj("TutorToCollection", stretch(), image(BACKDROP, raycast=True),
               children=[card((820, 660), "New friends!", content, later, close_label="Later")], active=False)


# Sounds of the screens as they open (UISounds; every one closes with the default closing effect).
SCREEN_SOUNDS = {"NewCritletScreen": REWARD_SOUND, "DuplicateScreen": REWARD_SOUND, "ChestScreen": REWARD_SOUND}
SILENT_SCREENS = {"ReviveScreen"}  # the defeat has the fallen Critlet's own sound


def with_panel_sounds(screen_objects):
    """Each screen plays its opening effect when shown and the closing one when hidden; a manager that
    stays active carries them on its screen child."""
    for screen_object in screen_objects:
        name = screen_object["name"]
        if name in SILENT_SCREENS:
            continue
        target = screen_object
        if screen_object.get("active") is not False:
            target = next(c for c in screen_object["children"] if c.get("name") == "Screen")
        target["components"].append(comp("UISounds", soundID=SCREEN_SOUNDS.get(name, OPEN_SOUND)))
    return screen_objects


def with_clicks(tree):
    """Every button clicks (ButtonSound)."""
    components = tree.get("components", [])
    if any(c["type"] == "Button" for c in components) and not any(c["type"] == "ButtonSound" for c in components):
        components.append(comp("ButtonSound", audioSource=CLICK))
    for child in tree.get("children", []):
        with_clicks(child)
    return tree


def path_bar():
    """The guidance path under the team cards; each level scene puts its steps in it."""
    return obj("Path", rect((0.5, 1), (0, -404), (PATH_ICON + 2 * PATH_SPACING, PATH_ICON + 20)), image(PANEL),
               comp("HorizontalLayoutGroup", spacing=PATH_SPACING, alignment="Center"),
               comp("UIPath", islandSprites=PATH_SPRITES["island"], critletSprites=PATH_SPRITES["critlet"],
                    bossSprites=PATH_SPRITES["boss"], bigMark=PATH_MARK), active=False)


def path_of(steps):
    """A level's steps for the bar (a list of "Island", "Critlet", "Boss"): its size, its icons and
    the UIPath fields, as changes to the HUD copy of a scene."""
    width = len(steps) * PATH_ICON + (len(steps) + 1) * PATH_SPACING
    sprites = {"Island": PATH_SPRITES["island"][0], "Critlet": PATH_SPRITES["critlet"][0],
               "Boss": PATH_SPRITES["boss"][0]}
    icons = [obj("Step%d" % (i + 1), rect((0.5, 0.5), (0, 0), (PATH_ICON, PATH_ICON)),
                 image("#FFFFFF", sprite=sprites[kind], preserveAspect=True)) for i, kind in enumerate(steps)]
    return {"find": "ScreenInfo/Path", "active": True,
            "components": [rect((0.5, 1), (0, -404), (width, PATH_ICON + 20)),
                           comp("UIPath", pathTypes=steps, icons=["Step%d" % (i + 1) for i in range(len(steps))])],
            "children": icons}


def next_level_panel():
    """The level is won: on to the next one at once, or close and walk to the portal."""
    panel = screen("NextLevel", "Island cleared!", [hud_call("NextLevelMenuActive", False)],
                   body="The portal to the next level is open.", size=(820, 800),
                   extra=[obj("NextButton", rect((0.5, 0), (0, 190), (460, 130)), image(GOOD, raycast=True),
                              outline("#1F6B34", 3), button(hud_call("NextLevel")), children=[
                                  label("Label", "Next level", 56, stretch(), bold=True, edge="#1F6B34")])])
    return panel


def hud_template():
    manager = comp(
        "UIManager",
        screenInfo="ScreenInfo", levelText="ScreenInfo/Level/Label", coins="ScreenInfo/Coins",
        playerResource="ScreenInfo/Coins", critletInfoTemplate="ui/CritletCard",
        critletInfoParent="ScreenInfo/TeamCards", fightButton="ScreenInfo/FightButton", joystick="Joystick",
        guideIcon="ScreenInfo/GuideIcon", collectionButton="ScreenInfo/CollectionButton",
        moveIslandButton="ScreenInfo/MoveIslandButton", healText="ScreenInfo/HealText",
        healIcon="ScreenInfo/HealWidget", x2BonusIcon="ScreenInfo/X2Bonus", x2BonusTimer="ScreenInfo/X2Timer",
        x2BonusText="ScreenInfo/X2Timer/Time", boostIcon="ScreenInfo/BoostIcon", fpsCounter="ScreenInfo/FPS",
        whiteBack="WhiteBack", soundTemplates=UI_SOUNDS, worldCanvasTemplate="ui/InfoOverMonster",
        worldCanvasRareTemplate="ui/InfoOverMonsterWild", critletMenu="UpgradeScreen",
        collectionMenu="CollectionScreen", evolutionMenu="EvolutionScreen", newCritletMenu="NewCritletScreen",
        freeCritletMenu="DuplicateScreen", boostMenu="BoostScreen", reviveScreen="ReviveScreen",
        chestMenu="ChestScreen", adBreak="AdBreak", rideManager="Rides", shopManager="Shop", settings="Settings",
        rateUs="RateUs", nextLevelMenu="NextLevel", upgradeTutor="UpgradeTutor",
        tutorToCollection="TutorToCollection", vibration="Settings/Card/Vibration/Switch",
        sound="Settings/Card/Sound/Switch", music="Settings/Card/Music/Switch")
    team_row = obj("TeamCards", rect((0.5, 1), (0, -160), (1040, 232)),
                   comp("HorizontalLayoutGroup", spacing=14, alignment="Center"))
    info = obj("ScreenInfo", stretch(), children=top_strip() + [team_row, path_bar()] + side_columns() + bottom())
    white = obj("WhiteBack", stretch(), image("#FFFFFF00"))
    tutors = [comp("UpgradeTutor", screen="UpgradeTutor", hand="UpgradeScreen/Card/CoinButton/Hand",
                   backButton=["UpgradeScreen/Card/X", "UpgradeScreen/Card/CloseButton"],
                   critletInfo="UpgradeTutor/Card/Cell", critletMenu="UpgradeScreen"),
              comp("CollectionTutor", screen="TutorToCollection")]
    # One track for the scene; the Music component starts it and follows the switch.
    music = obj("Music", comp("Music", audioSource="."),
                comp("AudioSource", clip=MUSIC, volume=0.3, loop=True, playOnAwake=False))
    return with_clicks(obj("HUD", stretch(), comp("Canvas", renderMode="ScreenSpace"), manager, *tutors,
                           children=[joystick(), info] + screens() + [white, music]))


def card_template():
    """One team card: the Critlet's picture, its HP bar, a knocked-out cross and the upgrade hint."""
    return with_clicks(obj("CritletCard", rect((0.5, 0.5), (0, 0), (160, 232)), image(PANEL, raycast=True),
               button(binding("/", "CritletInfo", "ShowCritletMenu")),
               comp("CritletInfo", fillHp="Hp/Fill", infoText="Hint", crossIcon="Cross", arrowIcon="Arrow",
                    critletIcon="Picture"),
               children=[
                   obj("Picture", rect((0.5, 1), (0, -10), (132, 132)), image("#FFFFFF", preserveAspect=True)),
                   label("Cross", "\u2715", 120, rect((0.5, 1), (0, -10), (132, 132)), color="#F51D32", bold=True,
                         edge="#FFFFFF", active=False),
                   obj("Arrow", rect((0, 0), (8, 44), (34, 34)), image(GOLD), active=False, children=[
                       obj("Mark", stretch(), text("\u25B2", 26, INK))]),
                   label("Hint", "", 30, rect((0.5, 0), (14, 42), (120, 40)), bold=True, edge=INK),
                   obj("Hp", rect((0.5, 0), (0, 14), (136, 22)), image("#0B1224"), children=[
                       obj("Fill", stretch(3), image(GOOD, fillMethod="Horizontal", fillAmount=1))]),
               ]))


def info_over_monster(name, badge_color, named=False):
    """The floating level badge and HP bar. Units are tenths of a world unit (scale 0.1), so the
    badge's step aside when the bar shows (7 units) puts it at the bar's left end. A wild Critlet's
    panel also names its species and rarity above them (shown once InfoOverMonster fills it in)."""
    fields = dict(hpImage="Bar", fillHp="Bar/Fill", levelImage="Badge", levelNumber="Badge/Number")
    name_label = []
    if named:
        fields["nameText"] = "Name"
        name_label = [label("Name", "", 2, rect((0.5, 0.5), (0, 3.9), (40, 3)), bold=True, edge=INK,
                            active=False)]
    return obj(name, rect((0.5, 0.5), (0, 0), (20, 6)), comp("Canvas", renderMode="WorldSpace"),
               comp("InfoOverMonster", **fields),
               scale=[0.1, 0.1, 0.1], children=name_label + [
                   obj("Bar", rect((0.5, 0.5), (1, 0), (12, 2.2)), image("#0B1224"), children=[
                       obj("Fill", stretch(0.3), image(GOOD, fillMethod="Horizontal", fillAmount=1))],
                       active=False),
                   obj("Badge", rect((0.5, 0.5), (0, 0), (4.4, 4.4)), image(badge_color, sprite=BADGE),
                       outline("#FFFFFF", 1.5), children=[
                           label("Number", "1", 3, stretch(), bold=True, edge=INK)]),
               ])


def files():
    return {
        "templates/ui/HUD.json": hud_template(),
        "templates/ui/CritletCard.json": card_template(),
        "templates/ui/InfoOverMonster.json": info_over_monster("InfoOverMonster", CALM),
        "templates/ui/InfoOverMonsterWild.json": info_over_monster("InfoOverMonsterWild", "#FFFFFF", named=True),
        **{path: with_clicks(tree) for path, tree in progression_screens.files().items()},
        **{path: with_clicks(tree) for path, tree in rewards.files().items()},
    }
