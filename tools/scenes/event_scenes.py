#!/usr/bin/env python3
"""Writes the three decoration events' scenes, assets/scenes/mehndi.json, cake.json and
stage.json (build indices 6, 7 and 8), from the event catalogue of tools/art/event_catalog.py:
the same interface around a different subject, so that categories, items, prices and subject
slots come from one table. Run from anywhere: python3 tools/scenes/event_scenes.py
With --check it writes nothing, and exits 1 saying what differs when a committed scene is not
what the generator makes."""
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
sys.path.insert(0, HERE)

import dressup_scene  # noqa: E402
import dressup_store  # noqa: E402
import editing_aids  # noqa: E402
import event_cake  # noqa: E402
from event_catalog import EVENTS, icon_path, thumb_path, worn_path  # noqa: E402
from settings_kit import settings_gear  # noqa: E402
from scene_kit import image, label, op_button, rect, simple_popup  # noqa: E402

SCENES = os.path.join(ROOT, "assets", "scenes")
FRAGMENTS = os.path.join(SCENES, "fragments")
SLOTS = 6
BACKGROUND_SCALE = 10 / 1920 * 100  # a 1080 x 1920 sprite fills the camera's 10 units

# Where each event's subject stands (world units) and the scale its layers rest at; category 0,
# the ground behind the subject, has its own place and starts at scale 0 so the start-up grows
# it in. Sorting orders are back to front; the cake's inner layers sit above all outer ones.
SUBJECT = {
    "mehndi": {"file": "mehndi.json", "title": "Mehndi", "at": (-0.47, -0.1),
               "scale": 1, "ground_at": (-0.47, 0.3), "order": [1, 10, 12, 14, 16, 18],
               "background": "sprites/events/bg_mehndi.svg"},
    "cake": {"file": "cake.json", "title": "Wedding Cake", "at": (-0.47, -1.6),
             "scale": 1, "ground_at": (-0.47, 0.4), "order": [1, 10, 12, 14, 40, 5],
             "inner_order": [2, 30, 32, 34, None, 25], "background": "sprites/events/bg_cake.svg"},
    "stage": {"file": "stage.json", "title": "Stage Decor", "at": (-0.47, -0.55),
              "scale": 0.83, "ground_at": (-0.47, 0.3), "order": [1, 5, 7, 9, 11, 13],
              "background": "sprites/events/bg_stage.svg"},
}
# Category 1's layer is enabled by every applied item, so it is the bare subject itself and
# starts shown with its item 0.
SHOWN_AT_START = 1
# The cake: the upper tier is every tier layer again at 0.63, standing on the lower tier's top;
# the topper stands on the upper tier.
CAKE_INNER_SCALE = 0.63
CAKE_INNER_RISE = ((event_cake.BOTTOM - event_cake.CANVAS_H / 2) * CAKE_INNER_SCALE
                   + (event_cake.CANVAS_H / 2 - event_cake.TOP) - 10) / 100
CAKE_TOPPER_RISE = CAKE_INNER_RISE + (event_cake.CANVAS_H / 2 - event_cake.TOP) * CAKE_INNER_SCALE / 100 \
    + (event_cake.TOPPER / 2 - 6) / 100
CAKE_SINGLE_LAYER = 4

EVENT = "EventScreen"


def ev_button(op, arg=None):
    return op_button(op, arg, EVENT)


def renderer(sprite, order, enabled):
    c = {"type": "SpriteRenderer", "sortingOrder": order, "enabled": enabled}
    if sprite:
        c["sprite"] = sprite
    return c


def slot_name(category):
    return f"{category.name.capitalize()}Slot"


def subject(event, cats, info):
    """The subject's slots, one per category, each wearing its category's item 0."""
    slots = []
    for c, category in enumerate(cats):
        first = worn_path(event, category.stem(event, 0))
        shown = c in (0, SHOWN_AT_START)
        slot = {"name": slot_name(category), "components": [renderer(first, info["order"][c], shown)]}
        if c == 0:
            slot["position"] = [info["ground_at"][0] - info["at"][0], info["ground_at"][1] - info["at"][1], 0]
            slot["scale"] = [0, 0, 0]
        else:
            slot["scale"] = [info["scale"], info["scale"], 1]
        if event == "cake":
            if c == CAKE_SINGLE_LAYER:
                slot["position"] = [0, CAKE_TOPPER_RISE, 0]
            else:
                slot["children"] = [{"name": "Inner", "scale": [CAKE_INNER_SCALE, CAKE_INNER_SCALE, 1],
                                     "position": [0, 0 if c == 0 else CAKE_INNER_RISE, 0],
                                     "components": [renderer(first, info["inner_order"][c], shown)]}]
        slots.append(slot)
    if event == "stage":
        slots.insert(1, {"name": "Platform", "scale": [info["scale"], info["scale"], 1],
                         "components": [renderer("sprites/events/stage_platform.svg", 3, True)]})
    return {"name": "Subject", "position": [info["at"][0], info["at"][1], 0], "children": slots}


def item_slot():
    slot = copy.deepcopy(dressup_scene.item_slot())
    slot["repeat"] = SLOTS
    slot["children"][0]["components"][1] = ev_button("Dresses_fun", 0)
    return slot


def category_button(event, c, category):
    return {"name": f"Category{c}", "rect": rect(size=(150, 150)),
            "components": [image("sprites/dressup/ui/category_btn_unselected.svg"),
                           ev_button("DressPanel_Creation", c)],
            "children": [{"name": "Icon", "rect": rect(size=(100, 100)),
                          "components": [image(icon_path(event, category), clickTarget=False)]}]}


def round_button(name, sprite, op, anchor, pos, size=140):
    return {"name": name, "rect": rect(anchor, (size, size)), "position": [pos[0], pos[1], 0],
            "components": [image(sprite), ev_button(op)]}


def lock_popups():
    """The dress-up screen's lock popups, bound to the event screen: the main button buys or
    watches, the cross takes the try-on off, and the purchase popup's "Keep it on" leaves it on."""
    purchase, video = (copy.deepcopy(p) for p in dressup_store.lock_popups())
    for popup, main in ((purchase, "BuyCash_item"), (video, "ShowRewardedAd")):
        popup["children"][2]["components"][1] = ev_button(main)
        popup["children"][4]["components"][1] = ev_button("CloseBtn")
    keep = next(c for c in purchase["children"] if c["name"] == "Keep")
    keep["components"][1] = ev_button("PurchasePopupClose")
    return [purchase, video]


def bound(popup, bindings):
    """Binds the buttons of a simple popup's panel: {object name: operation}."""
    for child in popup["children"][0]["children"]:
        if child["name"] in bindings:
            child["components"].append(ev_button(bindings[child["name"]]))
    return popup


def pack_row(name, y, button_label, op, caption, coins, pill):
    """A coin pack: child 0 its button, child 1 a caption, child 2 the number it credits."""
    return {"name": name, "rect": rect(size=(700, 150)), "position": [0, y, 0],
            "components": [image(color="#FFF6E9C0", clickTarget=False)],
            "children": [{"name": "Buy", "rect": rect((1, 0.5), (230, 110)), "position": [-130, 0, 0],
                          "components": [image(f"sprites/ui/btn_pill_{pill}.svg"), ev_button(op)],
                          "children": [label("Label", button_label, 40)]},
                         label("Caption", caption, 38, "#7A1F3D", rect((0, 0.5), (300, 60), (0, 0.5)), (40, 26)),
                         {"name": "Coins", "rect": rect((0, 0.5), (220, 60), (0, 0.5)), "position": [90, -30, 0],
                          "components": [{"type": "Text", "text": str(coins), "fontSize": 48, "color": "#A9741C",
                                          "bold": True}],
                          "children": [{"name": "Coin", "rect": rect((0, 0.5), (60, 60)), "position": [-30, 0, 0],
                                        "components": [image("sprites/ui/coin_icon.svg", clickTarget=False)]}]}]}


def store():
    p = simple_popup("Store", "Coin store", [])
    panel = p["children"][0]
    panel["rect"] = rect(size=(860, 1000))
    panel["components"] = [image("sprites/ui/panel_popup.svg")]
    panel["children"][0]["position"] = [0, -10, 0]
    panel["children"] += [
        pack_row("Pack", 230, "GET", "PurchaseCoins", "Bag of coins", 250, "gold"),
        pack_row("AdPack", 60, "WATCH", "PurchasecoinsByAd", "Video chest", 200, "rose"),
        {"name": "Watch", "rect": rect(size=(560, 130)), "position": [0, -120, 0],
         "components": [image("sprites/ui/btn_pill_gold.svg"), ev_button("GetCoins")],
         "children": [label("Label", "+100 FOR A VIDEO", 44)]},
        {"name": "Cancel", "rect": rect(size=(460, 120)), "position": [0, -280, 0],
         "components": [image("sprites/ui/btn_pill_rose.svg"), ev_button("Cancel")],
         "children": [label("Label", "CANCEL", 44)]},
        round_button("Close", "sprites/ui/btn_close.svg", "Shop_close", (1, 1), (-60, -60), 110)]
    return p


def complete_popup(title):
    return bound(simple_popup("CompletePopup", f"{title} ready!", [("Submit", "COLLECT REWARD"),
                                                                    ("Back", "KEEP DECORATING")]),
                 {"Submit": "Submit_btn", "Back": "Backfun"})


def reward_popup():
    """Child 2 is the won row, whose child 1's child 0 is the amount label."""
    p = simple_popup("RewardPopup", "Your reward", [])
    p["children"] += [
        {"name": "Glow", "rect": rect(size=(10, 10))},
        {"name": "Win", "rect": rect(size=(600, 140)), "position": [0, 80, 0],
         "children": [label("Caption", "You earned", 44, "#7A1F3D", pos=(0, 60)),
                      {"name": "Amount", "rect": rect(size=(300, 100)), "position": [0, -30, 0],
                       "children": [label("Value", "0", 72, "#F2C14E")]}]},
        {"name": "Claim", "rect": rect(size=(460, 140)), "position": [0, -160, 0],
         "components": [image("sprites/ui/btn_pill_gold.svg"), ev_button("Claim")],
         "children": [label("Label", "CLAIM", 50)]}]
    return p


def fragment(name):
    with open(os.path.join(FRAGMENTS, name), encoding="utf-8") as f:
        return json.load(f)


def build(event):
    info = SUBJECT[event]
    cats = EVENTS[event]
    records = [{"name": c.name, "itemsIcon": [thumb_path(event, c.stem(event, i)) for i in range(c.count)],
                "items_obj": [worn_path(event, c.stem(event, i)) for i in range(c.count)],
                "price": c.prices, "index": n, "Ch1_item": f"Subject/{slot_name(c)}"}
               for n, c in enumerate(cats)]
    items = "Canvas/ItemContentCanvas"
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "ItemContentCanvas", "rect": rect(stretch=True), "children": [
            {"name": "CategoryBar", "rect": rect((1, 0.5), (170, 1040), (1, 0.5)), "position": [-8, 60, 0],
             "components": [image(color="#7A1F3D80"),
                            {"type": "ScrollView", "content": "./Content", "horizontal": False}],
             "children": [{"name": "Content", "rect": rect((0.5, 1), (150, len(cats) * 165 + 20), (0.5, 1)),
                           "components": [{"type": "LayoutGroup", "axis": "vertical", "spacing": 15,
                                           "padding": 10}],
                           "children": [category_button(event, c, cat) for c, cat in enumerate(cats)]}]},
            {"name": "ItemStrip", "rect": rect((0.5, 0), (1080, 270), (0.5, 0)),
             "components": [image(color="#7A1F3DC8")],
             "children": [
                 {"name": "ItemScroll", "rect": rect(stretch=True),
                  "components": [image(color="#00000000", clickTarget=False, enabled=False),
                                 {"type": "ScrollView", "content": "./DpanelArray", "vertical": False}],
                  "children": [{"name": "DpanelArray", "rect": rect((0, 0.5), (0, 250), (0, 0.5)),
                                "components": [{"type": "LayoutGroup"}],
                                "children": [{"name": "Container", "rect": rect((0, 0.5), (0, 250), (0, 0.5)),
                                              "components": [{"type": "LayoutGroup", "spacing": 15, "padding": 15}],
                                              "children": [item_slot()]}]}]}]},
            round_button("Preview_Btn", "sprites/ui/btn_preview.svg", "Preview_fun", (1, 0), (-93, 380), 160),
        ]},
        dict(dressup_scene.fragment_template_coinbar(), name="MainCoinBar"),
        round_button("AddCoins", "sprites/ui/btn_shop.svg", "AddBtn", (1, 1), (-420, -230), 110),
        round_button("Home", "sprites/ui/btn_home.svg", "Home_fun", (0, 1), (100, -240)),
        round_button("Replay", "sprites/ui/btn_back.svg", "ReplayBtn", (0, 1), (260, -240)),
        *settings_gear((0, 1), (420, -240), 140),
        *lock_popups(),
        store(),
        complete_popup(info["title"]),
        reward_popup(),
        fragment("ad_countdown_panel.json"),
        {"name": "CoinFly", "rect": rect(stretch=True),
         "components": [{"type": "ItemFlyEffect", "targets": [
             {"item": "Coin", "widget": "Canvas/MainCoinBar", "sprite": "sprites/ui/coin_icon.svg"},
             {"item": "Coins", "widget": "Canvas/MainCoinBar", "sprite": "sprites/ui/coin_icon.svg"}]}]},
    ]}
    script = {"type": EVENT, "Item_Array": records, "DpanelCreation": [c.count for c in cats],
              "items_particle": "ItemSparkle",
              "DpanelArray": f"{items}/ItemStrip/ItemScroll/DpanelArray",
              "selectBtn": "sprites/dressup/ui/category_btn_selected.svg",
              "unslectBtn": "sprites/dressup/ui/category_btn_unselected.svg",
              "itemunselct": "sprites/dressup/ui/item_frame_unselected.svg",
              "itemselect": "sprites/dressup/ui/item_frame_selected.svg",
              "ItemCategory_scroll": f"{items}/ItemStrip/ItemScroll",
              "DbuttonScroll": f"{items}/CategoryBar",
              "PurchasePopup": "Canvas/PurchasePopup", "VideoAdpopup": "Canvas/VideoAdpopup",
              "CoinsBar": "Canvas/MainCoinBar", "Preview_Btn": f"{items}/Preview_Btn", "Store": "Canvas/Store",
              "rewarPopup": "Canvas/RewardPopup", "Coinpos": "Coinpos", "coinpos1": "Coinpos1",
              "ItemContentCanvas": items, "completepopup": "Canvas/CompletePopup"}
    objects = [
        {"name": "Analytics", "components": [{"type": "FirebaseAnalytics"}, {"type": "CrashlyticsInitializer"}]},
        fragment("sound_manager.json"),
        {"name": "Background", "scale": [BACKGROUND_SCALE, BACKGROUND_SCALE, 1],
         "components": [renderer(info["background"], -10, True)]},
        subject(event, cats, info),
        {"name": "ItemSparkle", "position": [info["at"][0], 0.3, 0],
         "components": [{"type": "ParticleSystem", "sprite": "sprites/fx/sparkle_gold.svg", "count": 30,
                         "color": "#F2C14E"}]},
        {"name": "Coinpos", "position": [-0.47, 0, 0]}, {"name": "Coinpos1", "position": [0, 0, 0]},
        {"name": "EventScreen", "components": [script]},
        canvas,
    ]
    editing_aids.furnish_event(objects, canvas)
    return {"name": event, "objects": objects}


def scene_text(event):
    return json.dumps(build(event), indent=1) + "\n"


def check():
    problems = []
    for event, info in SUBJECT.items():
        path = os.path.join(SCENES, info["file"])
        try:
            with open(path, encoding="utf-8") as f:
                committed = f.read()
        except OSError as e:
            committed = ""
            problems.append(f"assets/scenes/{info['file']}: cannot be read ({e})")
        problems += [line.replace("dressup.json", info["file"])
                     for line in dressup_scene.scene_differences(scene_text(event), committed)]
    for line in problems:
        print(line)
    if problems:
        print("the committed event scenes are not what the generator makes; run python3 tools/scenes/event_scenes.py")
        return 1
    print("assets/scenes/mehndi.json, cake.json and stage.json match the generator")
    return 0


if __name__ == "__main__":
    if "--check" in sys.argv[1:]:
        sys.exit(check())
    for event, info in SUBJECT.items():
        with open(os.path.join(SCENES, info["file"]), "w", encoding="utf-8") as f:
            f.write(scene_text(event))
        print("wrote", os.path.join("assets", "scenes", info["file"]))
