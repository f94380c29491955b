"""How things look in the desktop front end: the Critlet forms, the generic wild enemies, the player's
skins and hats, effects and island decorations, all built from Look shapes."""

from jsonkit import comp, look, obj


def shade(colour, factor):
    """The colour darkened (factor < 1) or lightened towards white (factor > 1)."""
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    if factor <= 1:
        rgb = [int(c * factor) for c in rgb]
    else:
        rgb = [int(c + (255 - c) * (factor - 1)) for c in rgb]
    return "#" + "".join("%02X" % max(0, min(255, c)) for c in rgb)


RARITY_RING = {"Epic": "#B98CF0", "Legendary": "#FFD447", "Diamond": "#BFEFFF"}


def critlet_parts(index, rarity, form, colour):
    """Body, ears or horns, eyes; form 1 grows a tail, form 2 a spiky back; rarer species stand on a
    coloured ring. The species number picks the ear style, so neighbours differ in shape too."""
    size = [0.9, 1.1, 1.32][form]
    accent = shade(colour, 0.62)
    body = look("Sphere", [size, size * 0.92, size], colour, offset=[0, size * 0.46, 0], shadow=True)
    parts = []
    style = index % 3
    for side in (-1, 1):
        x = side * size * 0.3
        if style == 0:    # round ears
            parts.append(obj("Ear", look("Sphere", [size * 0.3] * 3, accent), position=[x, size * 0.9, 0]))
        elif style == 1:  # tall ears
            parts.append(obj("Ear", look("Capsule", [size * 0.18, size * 0.55, size * 0.18], accent),
                             position=[x, size * 1.0, -size * 0.05], rotation=[0, 0, -side * 12]))
        else:             # horns
            parts.append(obj("Horn", look("Box", [size * 0.12, size * 0.38, size * 0.12], shade(colour, 1.5)),
                             position=[x * 0.8, size * 0.98, size * 0.1], rotation=[20, 0, -side * 18]))
        parts.append(obj("Eye", look("Sphere", [size * 0.14] * 3, "#1B1B2A"),
                         position=[side * size * 0.17, size * 0.58, size * 0.42]))
    if form >= 1:
        parts.append(obj("Tail", look("Capsule", [size * 0.2, size * 0.7, size * 0.2], accent),
                         position=[0, size * 0.35, -size * 0.52], rotation=[-55, 0, 0]))
    if form >= 2:
        for k, z in enumerate((-0.05, -0.25, -0.42)):
            parts.append(obj("Spike%d" % (k + 1), look("Box", [size * 0.16] * 3, shade(colour, 1.45)),
                             position=[0, size * (0.9 - 0.12 * k), size * z], rotation=[45, 0, 45]))
    if rarity in RARITY_RING:
        parts.append(obj("Aura", look("Ring", [size * 1.5, 0.1, size * 1.5], RARITY_RING[rarity]), position=[0, 0.03, 0]))
    return body, parts


# ---- generic wild enemies: name -> (stats, look, parts) ----

def enemy_looks():
    """Four kinds that read as wild pests rather than Critlets: no ears, odd silhouettes."""
    puff = ("#C9A6D6", [
        obj("Tuft", look("Sphere", [0.42, 0.42, 0.42], "#E4CFEA"), position=[0, 1.02, -0.05]),
        obj("EyeL", look("Sphere", [0.15] * 3, "#2A1630"), position=[-0.18, 0.62, 0.4]),
        obj("EyeR", look("Sphere", [0.15] * 3, "#2A1630"), position=[0.18, 0.62, 0.4]),
    ], look("Sphere", [1.0, 0.95, 1.0], "#C9A6D6", offset=[0, 0.48, 0], shadow=True))
    thorn = ("#6E8F3A", [
        obj("Spike%d" % (i + 1), look("Box", [0.18, 0.42, 0.18], "#3E5520"), position=[x, y, z], rotation=[rx, 0, rz])
        for i, (x, y, z, rx, rz) in enumerate([(0, 1.0, 0, 0, 0), (-0.38, 0.72, 0, 0, 40), (0.38, 0.72, 0, 0, -40),
                                                (0, 0.72, -0.38, -40, 0), (0, 0.72, 0.36, 40, 0)])
    ] + [obj("Eye", look("Sphere", [0.2] * 3, "#FFE15A"), position=[0, 0.55, 0.42])],
             look("Sphere", [0.95, 0.85, 0.95], "#6E8F3A", offset=[0, 0.42, 0], shadow=True))
    rock = ("#8B8F99", [
        obj("Shell", look("Box", [0.95, 0.35, 1.05], "#6A6E78"), position=[0, 0.78, -0.05], rotation=[0, 12, 0]),
        obj("LegL", look("Box", [0.18, 0.3, 0.8], "#4C4F57"), position=[-0.55, 0.15, 0]),
        obj("LegR", look("Box", [0.18, 0.3, 0.8], "#4C4F57"), position=[0.55, 0.15, 0]),
        obj("Eye", look("Sphere", [0.14] * 3, "#FF5A3C"), position=[0, 0.6, 0.55]),
    ], look("Box", [1.0, 0.6, 1.1], "#8B8F99", offset=[0, 0.42, 0], shadow=True))
    gloom = ("#7A4FB5", [
        obj("Cap", look("Disc", [1.3, 0.42, 1.3], "#7A4FB5"), position=[0, 1.05, 0]),
        obj("Dot1", look("Sphere", [0.2, 0.12, 0.2], "#F1E6FF"), position=[-0.3, 1.28, 0.1]),
        obj("Dot2", look("Sphere", [0.22, 0.12, 0.22], "#F1E6FF"), position=[0.28, 1.27, -0.2]),
        obj("Eye", look("Sphere", [0.16] * 3, "#2A1630"), position=[0, 0.62, 0.3]),
    ], look("Capsule", [0.6, 1.0, 0.6], "#EDE3D0", offset=[0, 0.5, 0], shadow=True))
    return {"Puffball": puff, "Thornling": thorn, "Rockmite": rock, "Gloomcap": gloom}


# ---- the player's skins and hats ----

SKIN = "#F6C9A0"


def skins():
    """Each skin is a body with its own accessory: told apart by colour and silhouette."""
    def person(jacket, extras):
        head = obj("Head", look("Sphere", [0.62, 0.62, 0.62], SKIN), position=[0, 1.5, 0],
                   children=[obj("EyeL", look("Sphere", [0.1] * 3, "#1B1B2A"), position=[-0.12, 0.04, 0.27]),
                             obj("EyeR", look("Sphere", [0.1] * 3, "#1B1B2A"), position=[0.12, 0.04, 0.27])])
        return look("Capsule", [0.78, 1.25, 0.78], jacket, offset=[0, 0.62, 0], shadow=True), [head] + extras

    return [
        ("Explorer", person("#F28C38", [
            obj("Backpack", look("Box", [0.55, 0.6, 0.3], "#8A5A2B"), position=[0, 0.8, -0.42])])),
        ("Diver", person("#2E86DE", [
            obj("Tank", look("Capsule", [0.3, 0.8, 0.3], "#F5D547"), position=[0, 0.85, -0.42]),
            obj("Visor", look("Box", [0.5, 0.2, 0.1], "#7FE7F2"), position=[0, 1.55, 0.3])])),
        ("Ranger", person("#3C8F4E", [
            obj("Scarf", look("Ring", [0.86, 0.14, 0.86], "#D94B4B"), position=[0, 1.18, 0]),
            obj("Quiver", look("Disc", [0.24, 0.7, 0.24], "#7A4E2A"), position=[0.22, 0.9, -0.4],
                rotation=[0, 0, 20])])),
        ("Starlight", person("#8C6CE0", [
            obj("Cape", look("Box", [0.8, 1.0, 0.08], "#F2E9FF"), position=[0, 0.75, -0.42], rotation=[12, 0, 0])])),
    ]


def hats():
    """Worn on the head; the first is the plain cap every new player has."""
    top = 1.78
    return [
        ("Cap", [obj("Crown", look("Sphere", [0.62, 0.3, 0.62], "#E8483A"), position=[0, top, 0]),
                 obj("Brim", look("Box", [0.5, 0.05, 0.3], "#C0392B"), position=[0, top - 0.05, 0.3])]),
        ("TopHat", [obj("Brim", look("Disc", [0.82, 0.06, 0.82], "#22222E"), position=[0, top - 0.06, 0]),
                    obj("Tube", look("Disc", [0.5, 0.55, 0.5], "#2E2E3C"), position=[0, top + 0.22, 0]),
                    obj("Band", look("Disc", [0.52, 0.1, 0.52], "#C0392B"), position=[0, top + 0.02, 0])]),
        ("Crown", [obj("Ring", look("Disc", [0.58, 0.26, 0.58], "#F2C12E"), position=[0, top + 0.08, 0])] +
         [obj("Jewel%d" % (i + 1), look("Sphere", [0.12] * 3, c), position=[x, top + 0.28, z])
          for i, (x, z, c) in enumerate([(0, 0.26, "#E8483A"), (-0.24, -0.1, "#3D7BE0"), (0.24, -0.1, "#4CC26A")])]),
        ("Beanie", [obj("Dome", look("Sphere", [0.66, 0.42, 0.66], "#3FA7A0"), position=[0, top - 0.02, 0]),
                    obj("Pompom", look("Sphere", [0.22] * 3, "#FFFFFF"), position=[0, top + 0.24, 0])]),
    ]


# ---- effects: every one is removed by whoever places it (see the README) ----

def effects():
    spin = comp("Rotator", random=True)
    return {
        "Hit": obj("HitFX", look("Box", [0.24, 0.24, 0.24], "#FFE15A"), spin),
        "Death": obj("DeathFX", look("Sphere", [0.9, 0.7, 0.9], "#E9ECF2"), children=[
            obj("PuffL", look("Sphere", [0.55] * 3, "#D5DAE3"), position=[-0.45, -0.15, 0.1]),
            obj("PuffR", look("Sphere", [0.5] * 3, "#F4F6FA"), position=[0.45, -0.1, -0.1])]),
        "EnemySpawn": obj("EnemySpawnFX", look("Ring", [2.0, 0.22, 2.0], "#9B59D0", offset=[0, -0.97, 0]),
                          children=[obj("Spark", look("Sphere", [0.25] * 3, "#D9B8FF"), position=[0, 0.4, 0])]),
        "Respawn": obj("RespawnFX", look("Ring", [1.7, 0.2, 1.7], "#5AD7F0"), position=[0, 0.04, 0],
                       children=[obj("Glow", look("Sphere", [0.3] * 3, "#C9F6FF"), position=[0, 1.3, 0])]),
        "Heal": obj("HealFX", look("Ring", [1.5, 0.16, 1.5], "#5BD06A", label="+", labelColor="#5BD06A",
                                   labelSize=0.6), position=[0, 0.05, 0]),
        "Snagball": obj("SnagballFX", look("Sphere", [0.7] * 3, "#FFFFFF")),
        "Stunned": obj("StunnedFX", comp("Rotator", direction=[0, 240, 0]), position=[0, 1.2, 0], children=[
            obj("Star%d" % (i + 1), look("Sphere", [0.2] * 3, "#FFE15A"), position=[x, 0, z])
            for i, (x, z) in enumerate([(0.45, 0), (-0.22, 0.39), (-0.22, -0.39)])]),
        "TapSpark": obj("TapSpark", look("Sphere", [0.38] * 3, "#FFF3A0", shadow=False), spin,
                        children=[obj("Core", look("Box", [0.3] * 3, "#FFB627"))]),
        "IslandConfetti": obj("IslandConfetti", children=[
            obj("Bit%d" % (i + 1), look("Box", [0.22, 0.06, 0.16], c), spin, position=[x, y, z])
            for i, (x, y, z, c) in enumerate([(-1, 1.5, 0.4, "#E85D75"), (0.8, 2.0, -0.3, "#F7D35C"),
                                              (0.2, 2.5, 0.9, "#5FB0E8"), (-0.5, 2.2, -0.8, "#6CC36A"),
                                              (1.1, 1.4, 0.7, "#B98CF0"), (-1.2, 2.6, -0.2, "#FF8A3D")])]),
    }


# ---- island decorations, by theme ----

def decor():
    def tree(trunk, crown, height=1.4, crown_size=2.0):
        return obj(None, look("Disc", [0.42, height, 0.42], trunk, offset=[0, height / 2, 0], shadow=True),
                   children=[obj("Crown", look("Sphere", [crown_size, crown_size * 0.9, crown_size], crown),
                                 position=[0, height + crown_size * 0.35, 0])])

    return {
        "Tree": tree("#9C7452", "#5FB068"),
        "Pine": obj(None, look("Disc", [0.35, 0.9, 0.35], "#7A5535", offset=[0, 0.45, 0], shadow=True), children=[
            obj("Low", look("Sphere", [1.6, 1.2, 1.6], "#2F7D4A"), position=[0, 1.3, 0]),
            obj("High", look("Sphere", [1.0, 1.0, 1.0], "#3A9159"), position=[0, 2.2, 0])]),
        "Bush": obj(None, look("Sphere", [1.3, 0.8, 1.1], "#4E9A4A", offset=[0, 0.35, 0], shadow=True)),
        "Flowers": obj(None, children=[
            obj("F%d" % (i + 1), look("Sphere", [0.26] * 3, c), position=[x, 0.14, z])
            for i, (x, z, c) in enumerate([(0, 0, "#F7D35C"), (0.4, 0.2, "#E85D75"), (-0.3, 0.35, "#FFFFFF"),
                                           (0.1, -0.4, "#B98CF0")])]),
        "Rock": obj(None, look("Sphere", [1.3, 0.8, 1.0], "#AEB4BE", offset=[0, 0.25, 0], shadow=True)),
        "Palm": obj(None, look("Disc", [0.3, 2.4, 0.3], "#B08250", offset=[0, 1.2, 0], shadow=True),
                    rotation=[0, 0, 8], children=[
                        obj("Leaves", look("Sphere", [2.2, 0.45, 2.2], "#3FA34D"), position=[0, 2.45, 0]),
                        obj("Nut", look("Sphere", [0.3] * 3, "#6B4A2B"), position=[0.15, 2.2, 0.1])]),
        "Shell": obj(None, look("Sphere", [0.6, 0.3, 0.5], "#F5B7B1", offset=[0, 0.12, 0])),
        "Umbrella": obj(None, look("Disc", [0.08, 1.8, 0.08], "#FFFFFF", offset=[0, 0.9, 0]), children=[
            obj("Top", look("Disc", [1.8, 0.2, 1.8], "#E85D75"), position=[0, 1.8, 0])]),
        "Cactus": obj(None, look("Capsule", [0.45, 1.6, 0.45], "#4F9A5B", offset=[0, 0.8, 0], shadow=True),
                      children=[obj("Arm", look("Capsule", [0.3, 0.7, 0.3], "#4F9A5B"), position=[0.35, 1.0, 0],
                                    rotation=[0, 0, -35])]),
        "Mesa": obj(None, look("Box", [1.6, 1.2, 1.3], "#C8794A", offset=[0, 0.6, 0], shadow=True), rotation=[0, 20, 0]),
        "IceSpike": obj(None, look("Box", [0.5, 1.6, 0.5], "#BFE6FA", offset=[0, 0.7, 0], shadow=True),
                        rotation=[8, 30, 10]),
        "Snowman": obj(None, look("Sphere", [0.9] * 3, "#FFFFFF", offset=[0, 0.45, 0], shadow=True), children=[
            obj("Head", look("Sphere", [0.6] * 3, "#FFFFFF"), position=[0, 1.1, 0]),
            obj("Nose", look("Capsule", [0.1, 0.3, 0.1], "#FF8A3D"), position=[0, 1.1, 0.3], rotation=[90, 0, 0])]),
        "LavaPool": obj(None, look("Disc", [1.8, 0.06, 1.4], "#FF6A2B", offset=[0, 0.04, 0]), children=[
            obj("Glow", look("Disc", [1.0, 0.08, 0.8], "#FFC04A"), position=[0.1, 0.05, 0])]),
        "Vent": obj(None, look("Disc", [0.9, 0.6, 0.9], "#3A2E2E", offset=[0, 0.3, 0], shadow=True), children=[
            obj("Smoke", look("Sphere", [0.6] * 3, "#9A8F8F"), position=[0, 1.0, 0])]),
        "Cloud": obj(None, look("Sphere", [1.4, 0.8, 1.0], "#FFFFFF", offset=[0, 0.5, 0]), children=[
            obj("Puff", look("Sphere", [0.9] * 3, "#F4F7FF"), position=[0.6, 0.7, 0])]),
        "Crystal": obj(None, look("Box", [0.5, 1.3, 0.5], "#9ED8FF", offset=[0, 0.6, 0], shadow=True),
                       rotation=[0, 45, 8], children=[
                           obj("Small", look("Box", [0.3, 0.7, 0.3], "#D4B8FF"), position=[0.45, 0.3, 0],
                               rotation=[0, 0, -20])]),
        "Mushroom": obj(None, look("Disc", [0.25, 0.5, 0.25], "#F4EDE0", offset=[0, 0.25, 0]), children=[
            obj("Cap", look("Sphere", [0.7, 0.35, 0.7], "#E8483A"), position=[0, 0.55, 0])]),
    }
