"""The small settings panel (music and sound buttons, from its fragment) for the scene
generators: placed inside a popup that a screen already has, or behind a gear button that
opens a popup of its own."""

import json
import os

from scene_kit import image, label, rect

FRAGMENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes",
                        "fragments", "settings_panel.json")


def settings_panel(position=(0, 0)):
    """The panel of the two switch buttons, centred at `position` in its parent."""
    with open(FRAGMENT, encoding="utf-8") as f:
        panel = json.load(f)
    panel["position"] = [position[0], position[1], 0]
    return panel


def settings_gear(anchor, position, size=150, canvas="Canvas"):
    """A gear button and the popup it opens (returned as the two objects to add to the
    canvas `canvas`, in this order): a dimmed screen with a framed panel, the settings panel
    and a close button."""
    def call(op):
        return {"type": "Button", "onClick": [{"op": f"SettingsPopup.{op}", "target": f"{canvas}/SettingsGear"}]}
    gear = {"name": "SettingsGear", "rect": rect(anchor, (size, size)), "position": [position[0], position[1], 0],
            "components": [image("sprites/ui/btn_settings.svg"), call("Open"),
                           {"type": "SettingsPopup", "panel": "../SettingsPopup"}]}
    close = {"name": "Close", "rect": rect((1, 1), (110, 110)), "position": [-40, -40, 0],
             "components": [image("sprites/ui/btn_close.svg"), call("Close")]}
    ribbon = {"name": "Title", "rect": rect((0.5, 1), (700, 140)), "position": [0, 0, 0],
              "components": [image("sprites/ui/ribbon_header.svg", clickTarget=False)],
              "children": [label("Text", "Settings", 54)]}
    popup = {"name": "SettingsPopup", "active": False, "rect": rect(stretch=True),
             "components": [image(color="#1E0A12B0")],
             "children": [{"name": "Panel", "rect": rect(size=(800, 600)),
                           "components": [image("sprites/ui/panel_small.svg")],
                           "children": [ribbon, settings_panel((0, -40)), close]}]}
    return [gear, popup]
