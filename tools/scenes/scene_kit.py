"""Small builders for scene-data objects, shared by the scene generators: rectangles, images,
text labels, buttons and the plain popup layout."""


def rect(anchor=(0.5, 0.5), size=(100, 100), pivot=None, stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}
    r = {"anchor": list(anchor), "size": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def image(sprite=None, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(t, size=48, color="#FFF6E9", bold=True):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "bold": bold}


def label(name, t, size=48, color="#FFF6E9", r=None, pos=(0, 0)):
    return {"name": name, "rect": r or rect(stretch=True), "position": [pos[0], pos[1], 0],
            "components": [text(t, size, color)]}


def button(*bindings):
    """A button bound to each (operation, argument) pair in turn; an operation is written as
    "Component.Operation" and the argument may be left out: button(("DressupScript.Cancel",))."""
    on_click = []
    for binding in bindings:
        op, *arg = binding
        b = {"op": op}
        if arg:
            b["arg"] = arg[0]
        on_click.append(b)
    return {"type": "Button", "onClick": on_click}


def op_button(op, arg=None, component="DressupScript"):
    """A button bound to one operation of `component`."""
    return button((f"{component}.{op}",) if arg is None else (f"{component}.{op}", arg))


def simple_popup(name, title, buttons=()):
    """A dimmed full-screen popup: a framed panel with a ribbon title and a column of rose
    buttons, each given as (object name, caption)."""
    kids = [{"name": "Panel", "rect": rect(size=(800, 600)),
             "components": [image("sprites/ui/panel_small.svg")],
             "children": [{"name": "Title", "rect": rect((0.5, 1), (700, 140)), "position": [0, 0, 0],
                           "components": [image("sprites/ui/ribbon_header.svg")],
                           "children": [label("Text", title, 54)]}] +
                         [{"name": n, "rect": rect(size=(460, 140)),
                           "position": [0, 60 - 170 * k, 0],
                           "components": [image("sprites/ui/btn_pill_rose.svg")],
                           "children": [label("Label", t, 50)]} for k, (n, t) in enumerate(buttons)]}]
    return {"name": name, "active": False, "rect": rect(stretch=True),
            "components": [image(color="#1E0A12B0")], "children": kids}
