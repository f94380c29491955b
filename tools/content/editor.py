"""The layout tools' content: the "IslandsSetup" scene that `critlets edit` opens (a level's islands are
loaded into it from the level's own file), the catalogues "Islands" and "Props" the placers offer, an
island template per theme and the unlocking zone every new island comes with.

The scene lays its tools over the HUD of a portrait screen (a 1080 x 1920 reference canvas, y up): the
tool bar along the bottom, the placers' dropdowns and the status line above it, the island price panel
where the pointer opens it and the debug panel in the middle. The HUD's stick and its walking hint are
off: there is no player, and the stick would take every press. There is no advert manager either:
adverts have no place in a designer's tool."""

import math

from hud import CALM, CARD, GOOD, INK
from jsonkit import binding, button, comp, image, label, obj, outline, rect, stretch
from looks import decor
from scenes import LEVELS, THEMES, CAMERA_FOV, island, island_centres, zone

SETUP_SCENE = "IslandsSetup"
ISLAND_RADIUS = 7.0     # the catalogue's islands: the middle of the levels' 6.5 to 8
CAMERA_PITCH = 55       # the editor looks down more steeply than play, to see the chain as a map
BAR = "#1E2A44E8"
MUTED = "#4A5570"
FIELD = "#FFFFFF"
IDLE_TOOL = "#8C919E"   # a tool's button while another tool is at work (the tool colours it)

# The small previews of the chosen island and prop stand in front of the camera, right of the
# dropdown: camera-space points 2 units ahead, turned so that they show as the map does (the island
# preview is upside down against its spot, as the placer turns it).
PREVIEW_DEPTH = 2.0
ISLAND_PREVIEW = dict(position=[0.07, -0.57, PREVIEW_DEPTH], rotation=[180 - CAMERA_PITCH, 0, 0], scale=2.0)
PROP_PREVIEW = dict(position=[0.07, -0.6, PREVIEW_DEPTH], rotation=[-CAMERA_PITCH, 0, 0], scale=6)


def island_templates():
    """One island per level theme, as the levels build theirs; the placer adds the Island itself."""
    files = {}
    for theme in [name for name in LEVELS if name != "Start"]:
        body = island(1, ISLAND_RADIUS, (0, 0), THEMES[theme], [])
        body["name"] = "%s island" % theme
        body.pop("position")
        body["components"] = [c for c in body["components"] if c["type"] != "Island"]
        files["templates/world/islands/%s.json" % theme] = body
    return files


def catalogues():
    files = {}
    for theme in [name for name in LEVELS if name != "Start"]:
        files["assets/Islands/%s.json" % theme] = {"type": "CatalogueItem", "template": "world/islands/" + theme}
    for name in decor():
        files["assets/Props/%s.json" % name] = {"type": "CatalogueItem", "template": "world/decor/" + name}
    return files


def grid_area():
    """Whole-unit cells covering every level's chain with a margin: (corner x, corner z, cells x, cells z)."""
    low_x = low_z = math.inf
    high_x = high_z = -math.inf
    for layout in LEVELS.values():
        islands = layout["islands"]
        for (radius, _), (x, z) in zip(islands, island_centres(islands)):
            low_x, high_x = min(low_x, x - radius), max(high_x, x + radius)
            low_z, high_z = min(low_z, z - radius), max(high_z, z + radius)
    margin = 6
    corner_x, corner_z = math.floor(low_x) - margin, math.floor(low_z) - margin
    return corner_x, corner_z, math.ceil(high_x) + margin - corner_x, math.ceil(high_z) + margin - corner_z


# ---- widgets ----

def text_button(name, caption, rect_component, colour, *bindings, size=40, text_colour="#FFFFFF", extra=None):
    return obj(name, rect_component, image(colour, raycast=True), button(*bindings), *(extra or []),
               children=[label("Label", caption, size, stretch(), color=text_colour, bold=True)])


def dropdown(name, rect_component, handler_binding, active=None):
    """A dropdown showing its chosen entry; its list opens below it."""
    return obj(name, rect_component, image(FIELD, raycast=True), outline(INK, 2),
               comp("Dropdown", captionText="Caption", onValueChanged=[handler_binding]),
               children=[label("Caption", "", 34, stretch(18), color=INK, align="MiddleLeft")], active=active)


def input_field(name, rect_component, placeholder, end_binding):
    """A one-line field: Return (or a press elsewhere) hands its text to the binding."""
    return obj(name, rect_component, image(FIELD, raycast=True), outline(INK, 2),
               comp("InputField", textComponent="Text", placeholder="Placeholder", characterLimit=9,
                    onEndEdit=[end_binding] if end_binding else []),
               children=[label("Placeholder", placeholder, 34, stretch(18), color="#8A93A8", align="MiddleLeft"),
                         label("Text", "", 34, stretch(18), color=INK, align="MiddleLeft")])


def caption(name, value, y):
    return label(name, value, 30, rect((0, 1), (30, y), (500, 40)), color=MUTED, align="MiddleLeft")


# ---- the tool bar ----

TOOLS = [("Cursor", "Cursor", {"_islandMenu": "/Tools/PanelArea/IslandMenu"}),
         ("Islands", "IslandsPlacer", {"_islandToPlacePosition": "/Main Camera/IslandPreview",
                                       "_islandsDropdown": "/Tools/IslandList",
                                       "_unlockingZoneTemplate": "world/UnlockingZone"}),
         ("Props", "PropsPlacer", {"_propToPlacePosition": "/Main Camera/PropPreview",
                                   "_propsDropdown": "/Tools/PropList"})]


def tool_bar():
    width, gap, left = 190, 15, 20
    place = lambda i: rect((0, 0.5), (left + i * (width + gap), 0), (width, 120))  # noqa: E731
    buttons = [text_button(name, name, place(i), IDLE_TOOL, binding(".", kind, "Select"), text_colour=INK,
                           extra=[comp(kind, **fields)]) for i, (name, kind, fields) in enumerate(TOOLS)]
    buttons.append(text_button("Save", "Save", place(3), GOOD, binding("/LayoutEditor", "LayoutEditor", "Save")))
    buttons.append(text_button("Debug", "Debug", place(4), CALM, binding("/Tools", "DebugMenu", "ShowDebug", True)))
    return obj("Bar", rect((0.5, 0), (0, 0), (1080, 170)), image(BAR, raycast=True),
               comp("ToolsBar", _tools=[name for name, _, _ in TOOLS]), children=buttons)


def island_menu():
    """The price panel of one island's zone, opened at the pointer by a double secondary press."""
    call = lambda handler: binding("..", "IslandMenu", handler)  # noqa: E731
    return obj("IslandMenu", rect((0, 0), (0, 0), (580, 640), pivot=(0, 1)), image(CARD, raycast=True), outline(INK, 3),
               comp("IslandMenu", _resourcesDropdown="Slot", _resourcesTypesDropdown="Kind",
                    _placeHolder="Cost/Placeholder", _costText="Cost", _grid="/Grid", _title="Title"),
               active=False, children=[
                   label("Title", "Prices", 44, rect((0.5, 1), (0, -24), (540, 70)), color=INK, bold=True),
                   caption("SlotCaption", "Price slot", -104),
                   dropdown("Slot", rect((0.5, 1), (0, -150), (520, 84)), call("ChangeCurrentResourceIndex")),
                   caption("KindCaption", "Kind", -250),
                   dropdown("Kind", rect((0.5, 1), (0, -296), (520, 84)), call("ChangeResourceType")),
                   caption("CostCaption", "New cost (Return sets it)", -396),
                   input_field("Cost", rect((0.5, 1), (0, -442), (520, 84)), "Cost: 1", call("ChangeResourceCost")),
                   text_button("AddSlot", "Add price slot", rect((0, 0), (30, 30), (330, 96)), CALM,
                               binding("..", "IslandMenu", "AddResource"), size=34),
                   text_button("Close", "Close", rect((1, 0), (-30, 30), (180, 96)), MUTED,
                               binding("..", "IslandMenu", "Close"), size=34),
               ])


def switch_row(name, caption_text, y, handler):
    """A row whose box shows a check mark while its switch is on (the debug menu sets the mark)."""
    return obj(name, rect((0.5, 1), (0, y), (760, 110)), image("#00000000", raycast=True),
               button(binding("/Tools", "DebugMenu", handler)), children=[
                   label("Caption", caption_text, 42, rect((0, 0.5), (110, 0), (640, 100)), color=INK,
                         align="MiddleLeft"),
                   obj("Box", rect((0, 0.5), (0, 0), (90, 90)), image(FIELD), outline(INK, 3), children=[
                       obj("Check", stretch(), comp("Text", text="\u2713", fontSize=80, color=GOOD, bold=True,
                                                   alignment="MiddleCenter", raycastTarget=False), active=False)]),
               ])


def debug_panel():
    call = lambda handler, argument=None: binding("/Tools", "DebugMenu", handler, argument)  # noqa: E731
    half = lambda name, caption_text, x, y, handler: text_button(  # noqa: E731
        name, caption_text, rect((0.5, 1), (x, y), (370, 100)), CALM, call(handler), size=38)
    field_row = lambda name, hint, y, button_caption, handler: obj(  # noqa: E731
        name, rect((0.5, 1), (0, y), (760, 100)), children=[
            input_field("Input", rect((0, 0.5), (0, 0), (370, 100)), hint, None),
            text_button("Apply", button_caption, rect((1, 0.5), (0, 0), (370, 100)), CALM, call(handler), size=38)])
    return obj("DebugPanel", rect((0.5, 0.5), (0, 80), (860, 1260)), image(CARD, raycast=True), outline(INK, 3),
               active=False, children=[
                   label("Title", "Debug", 60, rect((0.5, 1), (0, -30), (700, 90)), color=INK, bold=True),
                   switch_row("Critlets", "Every species owned", -150, "OpenCritlets"),
                   switch_row("Interface", "HUD information hidden", -280, "UIToggle"),
                   half("ShadowsOn", "Shadows on", -195, -420, "ShadowTrue"),
                   half("ShadowsOff", "Shadows off", 195, -420, "ShadowFalse"),
                   field_row("Coins", "Coins", -550, "Add coins", "GetCoins"),
                   field_row("Scene", "Scene number", -680, "Load scene", "LoadLevel"),
                   half("NoMoney", "No money", -195, -810, "NoMoney"),
                   half("Chest", "Spawn chest", 195, -810, "SpawnChest"),
                   text_button("Close", "Close", rect((0.5, 0), (0, 50), (360, 110)), MUTED, call("ShowDebug", False),
                               size=44),
               ])


def tools_canvas():
    return obj("Tools", stretch(), comp("Canvas", renderMode="ScreenSpace", sortingOrder=30),
               comp("DebugMenu", menu="DebugPanel", openButton="Bar/Debug", coinInput="DebugPanel/Coins/Input",
                    levelInput="DebugPanel/Scene/Input", critletToggle="DebugPanel/Critlets/Box/Check",
                    uiToggle="DebugPanel/Interface/Box/Check"),
               children=[
                   tool_bar(),
                   label("Status", "", 30, rect((0.5, 0), (0, 178), (1040, 84)), align="MiddleLeft", edge=INK,
                         wrap=True),
                   dropdown("IslandList", rect((0, 0), (20, 270), (460, 92)),
                            binding("/Tools/Bar/Islands", "IslandsPlacer", "ChangeIsland"), active=False),
                   dropdown("PropList", rect((0, 0), (20, 270), (460, 92)),
                            binding("/Tools/Bar/Props", "PropsPlacer", "ChangeProp"), active=False),
                   # The price panel opens at the pointer, but never over the tool bar.
                   obj("PanelArea", rect((0, 0), (0, 90), (0, -180), anchor_max=(1, 1)), children=[island_menu()]),
                   debug_panel(),
               ])


def setup_scene():
    corner_x, corner_z, cells_x, cells_z = grid_area()
    camera = obj(None, comp("Camera", fieldOfView=CAMERA_FOV, backgroundColor=THEMES["Meadow"][2]),
                 comp("CameraFollow", enabled=False), comp("EditorCamera"), template="core/MainCamera",
                 position=[0, 40, -28], rotation=[CAMERA_PITCH, 0, 0], children=[
                     obj("IslandPreview", **ISLAND_PREVIEW), obj("PropPreview", **PROP_PREVIEW)])
    return {"objects": [
        {"template": "core/GameManager"},
        {"template": "core/Config"},
        {"template": "core/AdsConfig"},
        {"template": "core/AdsTimer"},
        # No advert manager: no banner over the tool bar and no interstitial in the middle of a layout.
        camera,
        {"template": "core/Sun"},
        obj(None, template="ui/HUD", children=[{"find": "Joystick", "active": False},
                                               {"find": "ScreenInfo/GuideIcon", "active": False}]),
        {"template": "core/Effects"},
        obj("LayoutEditor", comp("LayoutEditor", _statusText="/Tools/Status", _camera="/Main Camera")),
        obj("F2", comp("F2", coinsCount=100)),
        # Cell centres on whole units, where islands snap: the lines run on the halves between them.
        obj("Grid", comp("DebugLines", defaultColor="#FFFFFF59"),
            comp("IslandsGrid", _gridSize={"x": cells_x, "y": cells_z}), position=[corner_x, 0.02, corner_z]),
        tools_canvas(),
    ]}


def files():
    out = {"templates/world/UnlockingZone.json": zone(1, None), "scenes/%s.json" % SETUP_SCENE: setup_scene()}
    out.update(island_templates())
    out.update(catalogues())
    return out


EDITING_SCENES = ["scenes/%s.json" % SETUP_SCENE]
