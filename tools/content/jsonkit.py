"""Small builders for content JSON: objects, components, interface rectangles and widgets.

Everything returns plain dicts and lists, so the generated files are exactly what is written here."""


def r(value):
    """Rounds floats (and the floats in lists) so the files never carry binary noise."""
    if isinstance(value, float):
        rounded = round(value, 3)
        return int(rounded) if rounded == int(rounded) else rounded
    if isinstance(value, (list, tuple)):
        return [r(v) for v in value]
    return value


def obj(name, *components, children=None, position=None, rotation=None, scale=None, active=None, tag=None,
        template=None):
    """A scene or template object. With `template` it copies that template and `name` may be None."""
    o = {}
    if template:
        o["template"] = template
    if name is not None:
        o["name"] = name
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r(position)
    if rotation is not None:
        o["rotation"] = r(rotation)
    if scale is not None:
        o["scale"] = r(scale)
    if components:
        o["components"] = [c for c in components if c]
    if children:
        o["children"] = [c for c in children if c]
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    for key, value in fields.items():
        if value is not None:
            c[key] = r(value)
    return c


def look(shape, size, color, offset=None, **extra):
    return comp("Look", shape=shape, size=size, color=color, offset=offset, **extra)


def binding(target, component, handler, argument=None):
    b = {"target": target, "component": component, "handler": handler}
    if argument is not None:
        b["argument"] = argument
    return b


# ---- interface rectangles (reference 1080 x 1920, y up) ----

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    """A RectTransform pinned at `anchor` (or stretched to `anchor_max`)."""
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor),
                pivot=list(pivot if pivot else anchor if anchor_max is None else (0.5, 0.5)),
                anchoredPosition=list(pos), sizeDelta=list(size))


def stretch(inset=0):
    """Fills the parent, `inset` units in from every edge."""
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                sizeDelta=[-2 * inset, -2 * inset])


def image(color, sprite=None, raycast=False, **extra):
    return comp("Image", color=color, sprite=sprite, raycastTarget=raycast, **extra)


def text(value, size, color="#FFFFFF", align="MiddleCenter", bold=False, wrap=None):
    return comp("Text", text=value, fontSize=size, color=color, alignment=align, bold=bold or None, wrap=wrap,
                raycastTarget=False)


def outline(color="#0B1224", distance=2):
    return comp("Outline", effectColor=color, effectDistance=distance)


def button(*bindings):
    return comp("Button", onClick=list(bindings))


def label(name, value, size, rect_component, color="#FFFFFF", align="MiddleCenter", bold=False, edge=None,
          wrap=None, active=None):
    """A text object; `edge` draws a dark rim so it reads over the world."""
    return obj(name, rect_component, text(value, size, color, align, bold, wrap), outline(edge, 2) if edge else None,
               active=active)
