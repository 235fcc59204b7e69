#!/usr/bin/env python3
"""Writes assets/scenes/dressup.json (build index 5) from the art catalogue
(tools/art/catalog.py), so that categories, items, prices and model layers come from the same
table the sprites are drawn from. Run from anywhere: python3 tools/scenes/dressup_scene.py
With --check it writes nothing, and exits 1 saying what differs when the committed scene or
the committed sprites are not what the tools make.

Parts of the scene live in their own modules beside this one (dressup_store.py: the lock
popups and the coin store); this file builds the stage, the models and the item interface
and puts the parts together."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
sys.path.insert(0, HERE)

import catalog  # noqa: E402
import dressup_makeup  # noqa: E402
import dressup_judging  # noqa: E402
import dressup_store  # noqa: E402
import editing_aids  # noqa: E402
import generate as art  # noqa: E402
from scene_kit import image, label, rect, simple_popup, text  # noqa: E402

OUT = os.path.join(ROOT, "assets", "scenes", "dressup.json")
SLOTS = 12

# Categories whose slot starts worn on the model, and with what.
DEFAULTS = {0: catalog.stem("skin", 0), 17: "lens_default", 18: "eyebrow_default",
            19: "lips_default"}
MODEL_DEFAULT = {"lens_default", "eyebrow_default", "lips_default"}

# The stage's full-body view, and where the models and the backdrop sit on the stage (world
# units at stage scale 1; the model canvas is 5 x 11 units at scale 1, its face 3.1 units above
# its centre).
FULL_BODY_VIEW = (0, -0.75, 0)
FACE_VIEW_SCALE = 2.965133
MODEL_SCALE = 0.7
MODEL_X, MODEL_Y = -0.405, 2.11
# In the full-body view the bride stands this much lower on the stage than the face close-up
# wants her: her canvas then runs from just under the top banner to just above the item strip,
# bun, maang tikka and dupatta included, clear of the round buttons of the top row. The
# player's model glides between the two places as the stage zooms (StageFit); the rival, seen
# only in the full-body view, and the judging marks over both stand lower by the same step.
FULL_BODY_DROP = 1.09
FULL_BODY_VIEW_SCALE = 1
# Judging steps the player's model aside from scale 0.18 to 0.136; the rival's layers keep the
# same proportion to its own scale.
ASIDE_RATIO = 0.136 / 0.18
BACKDROP_AT = (0, 0.75, 0)
BACKDROP_SCALE = 0.6


def read_categories():
    return [{"index": number, "name": name,
             "stems": [catalog.stem(name, i) for i in range(count)],
             "prices": list(catalog.prices(number, count))}
            for number, name, count in catalog.CATEGORIES]


def thumb(stem):
    return f"sprites/dressup/thumbs/{stem}.svg"


def worn(stem):
    if stem in MODEL_DEFAULT or stem in ("default_hair", "eyes", "eye_lines"):
        return f"sprites/model/{stem}.svg"
    return f"sprites/dressup/worn/{stem}.svg"


def sorting_order(layer_name):
    """Each layer of the model draws at two orders of its own: base pieces on the lower."""
    return 10 + catalog.layer_number(layer_name) * 2


def dresses_button():
    return {"type": "Button", "onClick": [{"op": "DressupScript.Dresses_fun", "arg": 0}]}


def category_button(c):
    return {"type": "Button", "onClick": [{"op": "DressupScript.DressPanel_Creation", "arg": c}]}


# The short word under each category icon.
CAPTIONS = {"skin": "Skin", "lehenga": "Lehenga", "saree": "Saree", "gown": "Gown", "hair": "Hair",
            "jewellery": "Necklace", "dupatta": "Dupatta", "earrings": "Earrings",
            "maangtikka": "Tikka", "nosering": "Nose ring", "bangles": "Bangles",
            "mehndi": "Mehndi", "footwear": "Shoes", "backdrop": "Stage", "bouquet": "Bouquet",
            "eyeshadow": "Eyeshadow", "bindi": "Bindi", "lens": "Eyes", "eyebrow": "Brows",
            "lips": "Lips"}


def category_tile(c):
    return {"name": f"Category{c['index']}", "rect": rect(size=(150, 150)),
            "components": [image("sprites/dressup/ui/category_btn_unselected.svg"),
                           category_button(c["index"])],
            "children": [{"name": "Icon", "rect": rect(size=(96, 96)), "position": [0, 14, 0],
                          "components": [image(f"sprites/dressup/ui/cat_icon_{c['name']}.svg",
                                               clickTarget=False)]},
                         label("Caption", CAPTIONS[c["name"]], 24, "#7A1F3D",
                               rect((0.5, 0), (144, 36), (0.5, 0)), (0, 8))]}


def first_visit_hint():
    """Shown over the stage the first time the scene opens on this install."""
    return {"name": "Hint", "rect": rect((0.5, 0), (1080, 76), (0.5, 0)), "position": [0, 296, 0],
            "components": [image(color="#5A1630E6", clickTarget=False),
                           {"type": "FirstVisitHint", "key": "HintSeen", "seconds": 7}],
            "children": [label("Text", "Pick an outfit and jewellery, then press the eye to show your look",
                               26, "#FFF6E9", rect(size=(1064, 64)))]}


def pop_in(popup):
    """Opens the popup's panel with a short grow instead of all at once; a full-screen dimmer
    among its children stays as it is."""
    panels = [f"./{c['name']}" for c in popup["children"] if c.get("rect", {}).get("anchorMax") != [1, 1]]
    popup.setdefault("components", []).append({"type": "PopIn", "panels": panels})
    return popup


def fit_on_stage(player, opponent):
    """The player's model: close-up place from the makeup module, full-body place FULL_BODY_DROP
    lower; the rival and its judged moves lower by the same step in the full-body view."""
    close = player["children"][0]
    size, at = close["scale"][0], close["position"]
    drop = FULL_BODY_DROP / player["scale"][1]
    wide = [at[0], round(at[1] - drop, 4), 0]
    for child in player["children"]:
        child["position"] = list(wide)
    player["components"] = [{"type": "StageFit", "stage": "Bg", "wideScale": FULL_BODY_VIEW_SCALE,
                             "closeScale": FACE_VIEW_SCALE, "wideAt": wide, "closeAt": list(at),
                             "wideSize": size, "closeSize": size},
                            {"type": "IdleBlink", "lids": "./ClosedEyes"}]
    # Judging scales both models by the same ratio (stepping aside, winning), so the rival's
    # layers drop by the same share of its scale.
    rival_drop = FULL_BODY_DROP * ASIDE_RATIO / opponent["scale"][1]
    for child in opponent["children"]:
        child["position"][1] = round(child["position"][1] - rival_drop, 4)
    opponent["components"] = [{"type": "IdleBlink", "lids": "./ClosedEyes",
                               "pauses": [4.4, 2.9, 5.3, 3.6]}]


def model(name, cats, opponent):
    children = []
    for c in cats:
        i = c["index"]
        if i == 13:
            continue  # the backdrop is the stage itself
        default = DEFAULTS.get(i)
        comp = {"type": "SpriteRenderer", "sortingOrder": sorting_order(c["name"]),
                "enabled": default is not None}
        if default:
            comp["sprite"] = worn(default)
        children.append({"name": f"{c['name'].capitalize()}Slot", "components": [comp]})
    # (object, sprite, layer, shown at start)
    base = [("Hands", "hands_01", "hands", True), ("Eyes", "eyes", "eyes", True),
            ("EyeLines", "eye_lines", "eye_lines", True),
            ("ClosedEyes", "eyelids_01", "eyelids", False),
            ("DefaultHair", "default_hair", "default_hair", True)]
    for obj, stem, layer, on in base:
        children.append({"name": obj, "components": [
            {"type": "SpriteRenderer", "sprite": worn(stem), "sortingOrder": sorting_order(layer) - 1,
             "enabled": on}]})
    # Placed in the stage so that the stage's named views frame what they say: at the full-body
    # view (stage at (0, -0.75), scale 1) the bride stands between the banner and the item strip;
    # at the face close-up (stage at (0.9, -13.99), scale 2.965133) her face fills the space left
    # of the makeup bar, above the strip. Both models start hidden: the scene's start shows the
    # player's model with its petal burst, judging shows the opponent's.
    return {"name": name, "active": False,
            "position": [1.3 if opponent else MODEL_X, MODEL_Y, 0],
            "scale": [MODEL_SCALE, MODEL_SCALE, 1], "children": children}


def slot_path(model_name, cat):
    return f"Bg/{model_name}/{cat['name'].capitalize()}Slot"


def item_slot():
    return {"name": "Item{i}", "repeat": SLOTS, "rect": rect(size=(220, 220)),
            "components": [image("sprites/dressup/ui/item_frame_unselected.svg")],
            "children": [
                {"name": "Thumb", "rect": rect(size=(180, 180)), "scale": [0.95, 0.95, 1],
                 "components": [image(), dresses_button()]},
                {"name": "Shine", "rect": rect(size=(150, 150)), "position": [0, 0, 0]},
                {"name": "AdLock", "active": False, "rect": rect((1, 1), (80, 80)),
                 "position": [-36, -36, 0],
                 "components": [image("sprites/dressup/ui/badge_ad.svg", clickTarget=False)]},
                {"name": "CoinLock", "active": False, "rect": rect((0.5, 0), (150, 60)),
                 "position": [0, 34, 0],
                 "components": [image("sprites/dressup/ui/badge_coin.svg", clickTarget=False)],
                 "children": [label("Price", "0", 36, "#FFF6E9", rect((0, 0.5), (88, 56), (0, 0.5)),
                                    (52, 0))]}]}


def score_bar(name, y):
    return {"name": name, "active": False, "rect": rect((0.5, 1), (560, 64)), "position": [0, y, 0],
            "components": [image("sprites/ui/score_bar_bg.svg")],
            "children": [label("Score", "0", 44),
                         {"name": "Fill", "rect": rect(stretch=True),
                          "components": [image("sprites/ui/score_bar_fill.svg", fill="horizontal",
                                               fillAmount=0)]}]}


def build():
    cats = read_categories()
    player = model("Character", cats, False)
    opponent = model("Character2", cats, True)
    stage = {"name": "Bg", "position": list(FULL_BODY_VIEW), "scale": [1, 1, 0],
             "children": [{"name": "JudgeLight", "position": list(BACKDROP_AT),
                           "scale": [BACKDROP_SCALE, BACKDROP_SCALE, 1], "components": [
                 {"type": "SpriteRenderer", "sprite": "sprites/backgrounds/bg_dressup.svg",
                  "sortingOrder": 1, "enabled": False}]},
                          {"name": "Backdrop", "position": list(BACKDROP_AT),
                           "scale": [BACKDROP_SCALE, BACKDROP_SCALE, 1], "components": [
                 {"type": "SpriteRenderer", "sprite": "sprites/backgrounds/bg_stage_default.svg",
                  "sortingOrder": 0}]}, player, opponent]}

    def burst(name, sprite, pos, count=30, color="#F2C14E"):
        return {"name": name, "position": list(pos),
                "components": [{"type": "ParticleSystem", "sprite": sprite, "count": count,
                                "color": color}]}

    records = []
    for c in cats:
        rec = {"name": c["name"], "itemsIcon": [thumb(s) for s in c["stems"]],
               "items_obj": [worn(s) for s in c["stems"]], "price": c["prices"],
               "index": c["index"]}
        if c["index"] == 13:
            rec["Ch1_item"] = "Bg/Backdrop"
        else:
            rec["Ch1_item"] = slot_path("Character", c)
            rec["Ch2_item"] = slot_path("Character2", c)
        records.append(rec)
    hands = {"name": "hands", "itemsIcon": [], "items_obj": [worn(f"hands_0{i}") for i in range(1, 7)],
             "price": [0] * 6, "index": 0, "Ch1_item": "Bg/Character/Hands",
             "Ch2_item": "Bg/Character2/Hands"}
    lids = {"name": "closed eyes", "itemsIcon": [],
            "items_obj": [worn(f"eyelids_0{i}") for i in range(1, 7)], "price": [0] * 6,
            "index": 0, "Ch1_item": "Bg/Character/ClosedEyes", "Ch2_item": "Bg/Character2/ClosedEyes"}

    cat_buttons = [category_tile(c) for c in cats]
    ui = {"include": "fragments/sound_manager.json"}
    coin_bar = dict(fragment_template_coinbar(), name="MainCoinBar")
    shop_button = {"name": "Shop", "rect": rect((1, 1), (110, 110)), "position": [-420, -230, 0],
                   "components": [image("sprites/ui/btn_shop.svg")]}
    dressup_store.open_store(shop_button, coin_bar)
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "ItemContentCanvas", "rect": rect(stretch=True), "children": [
            {"name": "Dressup_Content", "rect": rect(stretch=True), "children": [
                {"name": "CategoryBar", "rect": rect((1, 0.5), (170, 1280), (1, 0.5)),
                 "position": [-8, 20, 0],
                 "components": [image(color="#7A1F3D80"),
                                {"type": "ScrollView", "content": "./Content", "horizontal": False}],
                 "children": [{"name": "Content", "rect": rect((0.5, 1), (150, 20 * 165), (0.5, 1)),
                               "components": [{"type": "LayoutGroup", "axis": "vertical",
                                               "spacing": 15, "padding": 10}],
                               "children": cat_buttons}]},
                {"name": "ItemStrip", "rect": rect((0.5, 0), (1080, 270), (0.5, 0)),
                 "components": [image(color="#7A1F3DC8")],
                 "children": [
                     # Opening a category enables the image of the panel's parent; here it is
                     # a clear pane that takes no clicks, so the strip looks the same either way.
                     {"name": "ItemScroll", "rect": rect(stretch=True),
                      "components": [image(color="#00000000", clickTarget=False, enabled=False),
                                     {"type": "ScrollView", "content": "./DpanelArray",
                                      "vertical": False}],
                      # The panel and its container both fit the shown slots, so the strip scrolls
                      # exactly over the items of the open category.
                      "children": [{"name": "DpanelArray", "rect": rect((0, 0.5), (0, 250), (0, 0.5)),
                                    "components": [{"type": "LayoutGroup"}],
                                    "children": [{"name": "Container", "rect": rect((0, 0.5), (0, 250), (0, 0.5)),
                                                  "components": [{"type": "LayoutGroup", "spacing": 15,
                                                                  "padding": 15}],
                                                  "children": [item_slot()]}]}]}]}]},
            {"name": "Makeup_Content", "active": False, "rect": rect(stretch=True), "children": [
                {"name": "MakeupBar", "rect": rect((1, 0.5), (170, 1280), (1, 0.5)),
                 "components": [image(color="#7A1F3D80"),
                                {"type": "ScrollView", "content": "./Content", "horizontal": False}],
                 "children": [{"name": "Content", "rect": rect((0.5, 1), (150, 1280), (0.5, 1))}]}]},
            {"name": "MakeupBtn", "active": False, "rect": rect((0, 0), (160, 160)), "position": [100, 370, 0],
             "components": [image("sprites/ui/btn_makeup.svg")]},
            {"name": "DressupBtn", "active": False, "rect": rect((0, 0), (160, 160)), "position": [100, 370, 0],
             "components": [image("sprites/ui/btn_dressup.svg")]},
            {"name": "Preview_Btn", "rect": rect((0, 0), (160, 160)), "position": [100, 550, 0],
             "components": [image("sprites/ui/btn_preview.svg")]},
            # Part of the editing interface, so that it goes when the look is submitted.
            first_visit_hint(),
        ]},
        coin_bar,
        {"name": "Pause", "rect": rect((0, 1), (160, 160)), "position": [110, -260, 0],
         "components": [image("sprites/ui/btn_pause.svg")]},
        shop_button,
        score_bar("Ch1_Sbar", -260), score_bar("Ch2_Sbar", -340),
        {"name": "Timer", "active": False, "rect": rect(size=(260, 260)), "children": [
            {"name": "Circle", "rect": rect(stretch=True), "components": [image("sprites/ui/timer_circle.svg")]},
            label("Digit", "3", 120),
            {"name": "Count", "rect": rect(size=(10, 10)), "components": [image("sprites/ui/coin_icon.svg",
                                                                                 color="#00000000")]}]},
        {"name": "Match", "active": False, "rect": rect((0.5, 1), (300, 300)), "position": [0, -500, 0],
         "components": [image("sprites/ui/vs_badge.svg")]},
        {"name": "Winner", "active": False, "rect": rect(size=(220, 160)),
         "components": [image("sprites/ui/winner_crown.svg")]},
        {"name": "Comments", "active": False, "rect": rect(size=(800, 160)), "position": [0, 500, 0],
         "components": [text("", 60, "#F2C14E")]},
        *[pop_in(p) for p in dressup_store.lock_popups()],
        simple_popup("SubmitPopup", "Finish the look", [("Ok", "OK")]),
        simple_popup("ExitPopup", "Leave the wedding?", [("Yes", "YES"), ("No", "NO")]),
        simple_popup("PausePopup", "Paused", [("Resume", "RESUME"), ("Replay", "REPLAY"), ("Home", "HOME")]),
        pop_in(dressup_store.store()),
        simple_popup("WinPopup", "You win!"),
        reward_popup(),
        simple_popup("CompletePopup", "Look complete!", [("Next", "CONTINUE")]),
        {"include": "fragments/ad_countdown_panel.json"},
        dressup_store.coin_fly(),
    ]}
    script = {"type": "DressupScript", "Item_Array": records, "Item_Array1": [hands],
              "Item_Array2": [lids], "DpanelCreation": [len(c["stems"]) for c in cats],
              "items_particle": ["ItemSparkle", "ItemPetals"],
              "DpanelArray": "Canvas/ItemContentCanvas/Dressup_Content/ItemStrip/ItemScroll/DpanelArray",
              "selectBtn": "sprites/dressup/ui/category_btn_selected.svg",
              "unslectBtn": "sprites/dressup/ui/category_btn_unselected.svg",
              "itemunselct": "sprites/dressup/ui/item_frame_unselected.svg",
              "itemselect": "sprites/dressup/ui/item_frame_selected.svg",
              "ItemCategory_scroll": "Canvas/ItemContentCanvas/Dressup_Content/ItemStrip/ItemScroll",
              "DbuttonScroll": "Canvas/ItemContentCanvas/Dressup_Content/CategoryBar",
              "MbuttonScroll": "Canvas/ItemContentCanvas/Makeup_Content/MakeupBar",
              "Makeup_Content": "Canvas/ItemContentCanvas/Makeup_Content",
              "Dressup_Content": "Canvas/ItemContentCanvas/Dressup_Content",
              "PurchasePopup": "Canvas/PurchasePopup", "VideoAdpopup": "Canvas/VideoAdpopup",
              "Character": "Bg/Character", "character2": "Bg/Character2",
              "CoinsBar": "Canvas/MainCoinBar", "Preview_Btn": "Canvas/ItemContentCanvas/Preview_Btn",
              "submitPopup": "Canvas/SubmitPopup", "exitPopup": "Canvas/ExitPopup",
              "Store": "Canvas/Store", "pausePopup": "Canvas/PausePopup",
              "comments": None, "defaultHair": "Bg/Character/DefaultHair",
              "timerPopup": "Canvas/Timer", "Ch1_Sbar": "Canvas/Ch1_Sbar", "Ch2_Sbar": "Canvas/Ch2_Sbar",
              "compareLine": "CompareLine", "match": "Canvas/Match", "winPopup": "Canvas/WinPopup",
              "rewarPopup": "Canvas/RewardPopup", "bulletParticles": "BulletParticles",
              "Coinpos": "Coinpos", "coinpos1": "Coinpos1", "winner": "Canvas/Winner",
              "ItemContentCanvas": "Canvas/ItemContentCanvas",
              "makeupBtn": "Canvas/ItemContentCanvas/MakeupBtn",
              "dressupBtn": "Canvas/ItemContentCanvas/DressupBtn",
              "closeEyeshdow": [worn(f"eyeshadow_0{i}_closed") for i in range(1, 7)],
              "completepopup": "Canvas/CompletePopup",
              "BG": "sprites/backgrounds/bg_stage_default.svg", "Lens": worn("lens_default"),
              "Eyebrow": worn("eyebrow_default"), "Lips": worn("lips_default")}
    del script["comments"]
    objects = [
        {"name": "Analytics", "components": [{"type": "FirebaseAnalytics"}, {"type": "CrashlyticsInitializer"}]},
        ui, stage,
        {"name": "CompareLine", "active": False, "components": [
            {"type": "SpriteRenderer", "sprite": "sprites/ui/compare_line.svg", "sortingOrder": 90}]},
        burst("ItemSparkle", "sprites/fx/sparkle_gold.svg", (-0.6, 1.0, 0)),
        burst("ItemPetals", "sprites/fx/petal_rose.svg", (-0.6, 1.0, 0), color="#E86A92"),
        burst("Model_appear", "sprites/fx/sparkle_gold.svg", (1.4, 0.5, 0), 40),
        burst("Model_appear (1)", "sprites/fx/petal_rose.svg", (-0.6, 0.5, 0), 40, "#E86A92"),
        burst("FireworkPurpleCluster", "sprites/fx/confetti_plum.svg", (0, 2, 0), 60, "#B070E0"),
        burst("BulletParticles", "sprites/fx/sparkle_gold.svg", (0, 0, 0), 12),
        {"name": "Coinpos", "position": [0, -1, 0]}, {"name": "Coinpos1", "position": [0, 0, 0]},
        {"name": "DressupScript", "components": [script, dressup_store.shop_component()]},
        canvas,
    ]
    dressup_makeup.furnish(objects, stage, canvas, script, sorting_order)
    fit_on_stage(player, opponent)
    editing_aids.furnish_dressup(objects, canvas)
    return editing_aids.finish_dressup(
        dressup_judging.add({"name": "dressup", "objects": objects}, FULL_BODY_DROP, ASIDE_RATIO))


def fragment_template_coinbar():
    # Below the strip the top banner keeps for itself once the menu has asked for it.
    return {"rect": {"anchor": [1, 1], "pivot": [1, 1], "size": [340, 110]}, "position": [-30, -175, 0],
            "components": [image("sprites/ui/coin_bar_frame.svg", clickTarget=False)],
            "children": [label("Amount", "0", 54, "#FFF6E9", rect((0, 0.5), (210, 80), (0, 0.5)), (106, 0)),
                         {"name": "Coin", "rect": rect((0, 0.5), (90, 90)), "position": [52, 3, 0],
                          "components": [image("sprites/ui/coin_icon.svg", clickTarget=False)]}]}


def reward_popup():
    def row(name, t):
        return {"name": name, "rect": rect(size=(600, 140)),
                "children": [label("Caption", t, 44),
                             {"name": "Amount", "rect": rect(size=(300, 100)),
                              "children": [label("Value", "0", 64, "#F2C14E")]}]}
    p = simple_popup("RewardPopup", "Your reward", [])
    p["children"] += [row("Win", "You won"), row("Loss", "Well tried"),
                      {"name": "Claim", "rect": rect(size=(460, 140)), "position": [0, -300, 0],
                       "components": [image("sprites/ui/btn_pill_gold.svg")],
                       "children": [label("Label", "CLAIM", 50)]}]
    # child 1 is the dimmer's companion so that Win is child 2 and Loss child 3
    p["children"].insert(1, {"name": "Glow", "rect": rect(size=(10, 10))})
    return p


def scene_text():
    return json.dumps(build(), indent=1) + "\n"


def scene_differences(made, committed):
    """Where the committed scene differs from the one the generator makes, as short lines."""
    if committed == made:
        return []
    ours, theirs = made.splitlines(), committed.splitlines()
    for n, (a, b) in enumerate(zip(ours, theirs), 1):
        if a != b:
            return [f"assets/scenes/dressup.json:{n}: committed {b.strip()!r}, the generator makes {a.strip()!r}"]
    return [f"assets/scenes/dressup.json: committed {len(theirs)} lines, the generator makes {len(ours)}"]


def check():
    try:
        with open(OUT, encoding="utf-8") as f:
            committed = f.read()
    except OSError as e:
        committed = ""
        print(f"assets/scenes/dressup.json: cannot be read ({e})")
    problems = scene_differences(scene_text(), committed) + art.differences(art.render())
    for line in problems:
        print(line)
    if problems:
        print("the committed scene or sprites are not what the tools make; run "
              "python3 tools/art/generate.py and python3 tools/scenes/dressup_scene.py")
        return 1
    print("assets/scenes/dressup.json and assets/sprites match the tools")
    return 0


if __name__ == "__main__":
    if "--check" in sys.argv[1:]:
        sys.exit(check())
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(scene_text())
    print("wrote", os.path.relpath(OUT, ROOT))
