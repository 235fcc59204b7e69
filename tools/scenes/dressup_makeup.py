"""Scene 5's makeup mode and the way out of editing: the makeup category bar and strip with
their purchase popup, the face slots on both models, the two mode buttons, the preview button,
the submit popup, the complete popup, the reward popup, the comments panel shown while a look
is submitted, and the countdown that precedes judging.

furnish() works on the scene the main generator has put together, finding its pieces by name."""

import catalog
from scene_kit import image, label, op_button, rect, simple_popup, text

SLOTS = 12
MAKEUP_SCRIPT = "MakeupScript"
MAKEUP_CONTENT = "Canvas/ItemContentCanvas/Makeup_Content"
STRIP = MAKEUP_CONTENT + "/MakeupStrip/MakeupScroll"

# Which model layer each makeup layer draws with (it is drawn after that layer's own sprite).
LAYER_OF = {"foundation": "jewellery", "blush": "jewellery", "kajal": "lens",
            "eyeliner": "eyeshadow", "lipstick": "lips", "bindi": "bindi"}

# Judging moves the models to fixed local positions and scales. Each model's sprites sit inside
# it at an offset and scale of their own, chosen so that those moves read as what they are:
# stepping aside for the countdown leaves the bride smaller on the left with room for the
# opponent on the right, and the winner's place is centre stage at full size. At the scene's
# own position and scale each model looks exactly as the full-body and face views frame it.
PLAYER_AT, PLAYER_SCALE = (-0.974, -0.14), 0.18
PLAYER_SPRITES_AT, PLAYER_SPRITES_SCALE = (3.16, 12.5), 0.7 / 0.18
OPPONENT_AT, OPPONENT_SCALE = (1.635, -0.562), 0.2116
OPPONENT_SPRITES_AT, OPPONENT_SPRITES_SCALE = (-0.64, 8.61), 0.7 / 0.28

COUNTDOWN = [3, 2, 1, 0]


def categories():
    return [{"index": number, "name": name,
             "stems": [catalog.stem(prefix, i) for i in range(count)],
             "prices": list(catalog.MAKEUP_PRICES[number])}
            for number, name, prefix, count in catalog.MAKEUP_CATEGORIES]


def thumb(stem):
    return f"sprites/makeup/thumbs/{stem}.svg"


def worn(stem):
    return f"sprites/makeup/worn/{stem}.svg"


def face_slot_name(cat):
    return f"Makeup{cat['name'].capitalize()}Slot"


def face_slots(cats, sorting_order):
    return [{"name": face_slot_name(c), "components": [
        {"type": "SpriteRenderer", "sortingOrder": sorting_order(LAYER_OF[c["name"]]),
         "enabled": False}]} for c in cats]


def fit_model(model, at, scale, sprites_at, sprites_scale):
    model["position"] = [at[0], at[1], 0]
    model["scale"] = [scale, scale, 1]
    for child in model["children"]:
        child["position"] = [sprites_at[0], sprites_at[1], 0]
        child["scale"] = [sprites_scale, sprites_scale, 1]


def makeup_slot(i):
    # The slot is the button (with its own number) and its own image is the thumbnail; child 0
    # is the selection marker, child 1 the coin badge (shown at 1.5x) with its price label.
    return {"name": f"Makeup{i}", "active": False, "rect": rect(size=(180, 180)),
            "components": [image(), op_button("Makeup_fun", i, "Makeup_script")],
            "children": [
                {"name": "Marker", "rect": rect(size=(120, 120)),
                 "components": [image("sprites/makeup/ui/makeup_marker.svg", clickTarget=False,
                                      enabled=False)]},
                {"name": "CoinLock", "active": False, "rect": rect((0.5, 0), (100, 40)),
                 "position": [0, 22, 0],
                 "components": [image("sprites/dressup/ui/badge_coin.svg", clickTarget=False)],
                 "children": [label("Price", "0", 24, "#FFF6E9", rect((0, 0.5), (59, 37), (0, 0.5)),
                                    (35, 0))]}]}


def purchase_popup():
    """The makeup's own purchase popup: child 2 is the buy button, whose child 1 is the price."""
    return {"name": "MakeupPurchasePopup", "active": False, "rect": rect(stretch=True),
            "components": [image(color="#1E0A1260", clickTarget=False)],
            "children": [
                {"name": "Panel", "rect": rect(size=(800, 520)), "position": [0, 120, 0],
                 "components": [image("sprites/ui/panel_small.svg")],
                 "children": [label("Hint", "Wear it for the wedding?", 46, "#7A1F3D",
                                    rect(size=(700, 120)), (0, 40))]},
                {"name": "Title", "rect": rect(size=(700, 140)), "position": [0, 380, 0],
                 "components": [image("sprites/ui/ribbon_header.svg")],
                 "children": [label("Text", "Buy this makeup", 54)]},
                {"name": "Buy", "rect": rect(size=(460, 140)), "position": [0, -60, 0],
                 "components": [image("sprites/ui/btn_pill_gold.svg"),
                                op_button("BuyMakeup_item", component="Makeup_script")],
                 "children": [label("Label", "BUY", 50, r=rect((0, 0.5), (200, 80), (0, 0.5)), pos=(70, 0)),
                              label("Price", "0", 50, "#FFF6E9", rect((1, 0.5), (120, 80), (1, 0.5)),
                                    (-40, 0))]},
                {"name": "Close", "rect": rect(size=(110, 110)), "position": [360, 330, 0],
                 "components": [image("sprites/ui/btn_close.svg"),
                                op_button("Close", component="Makeup_script")]}]}


def makeup_content(cats):
    buttons = [{"name": f"MakeupCategory{c['index']}", "rect": rect(size=(150, 150)),
                "components": [image("sprites/dressup/ui/category_btn_unselected.svg"),
                               op_button("MakeupPanel_Creation", c["index"], "Makeup_script")],
                "children": [{"name": "Icon", "rect": rect(size=(100, 100)),
                              "components": [image(f"sprites/makeup/ui/makeup_icon_{c['name']}.svg",
                                                   clickTarget=False)]}]}
               for c in cats]
    # Opaque, and drawn after the dress-up content: if both contents are shown at once (the
    # submit popup's return always shows the dress-up one) the makeup bar and strip stay on top.
    return {"name": "Makeup_Content", "active": False, "rect": rect(stretch=True), "children": [
        {"name": "MakeupBar", "rect": rect((1, 0.5), (170, 1280), (1, 0.5)), "position": [-8, 20, 0],
         "components": [image(color="#6B2E6EFF"),
                        {"type": "ScrollView", "content": "./Content", "horizontal": False}],
         "children": [{"name": "Content", "rect": rect((0.5, 1), (150, len(cats) * 165 + 20), (0.5, 1)),
                       "components": [{"type": "LayoutGroup", "axis": "vertical", "spacing": 15,
                                       "padding": 10}],
                       "children": buttons}]},
        {"name": "MakeupStrip", "rect": rect((0.5, 0), (1080, 270), (0.5, 0)),
         "components": [image(color="#6B2E6EFF")],
         "children": [{"name": "MakeupScroll", "rect": rect(stretch=True),
                       "components": [{"type": "ScrollView", "content": "./MpanelArray", "vertical": False}],
                       "children": [{"name": "MpanelArray", "rect": rect((0, 0.5), (0, 250), (0, 0.5)),
                                     "components": [{"type": "LayoutGroup"}],
                                     "children": [{"name": "Container", "rect": rect((0, 0.5), (0, 250), (0, 0.5)),
                                                   "components": [{"type": "LayoutGroup", "spacing": 24,
                                                                   "padding": 24}],
                                                   "children": [makeup_slot(i) for i in range(SLOTS)]}]}]}]},
        purchase_popup()]}


def makeup_script(cats):
    records = [{"Name": c["name"], "makeupItems_Icons": [thumb(s) for s in c["stems"]],
                "makeupItems_obj": [worn(s) for s in c["stems"]], "Price": c["prices"],
                "index": c["index"], "Makeupitem1": f"Bg/Character/{face_slot_name(c)}",
                "Makeupitem2": f"Bg/Character2/{face_slot_name(c)}"} for c in cats]
    return {"name": MAKEUP_SCRIPT, "components": [{
        "type": "Makeup_script", "MItem_Array": records,
        "MpanelCreation": [len(c["stems"]) for c in cats],
        "MpanelArray": STRIP + "/MpanelArray", "FinishParticle": "MakeupSparkle",
        "PurchasePopup": MAKEUP_CONTENT + "/MakeupPurchasePopup", "MakeupScroll": STRIP,
        "dressup": "DressupScript",
        "selectBtn": "sprites/dressup/ui/category_btn_selected.svg",
        "unslectBtn": "sprites/dressup/ui/category_btn_unselected.svg"}]}


def step_keys(shown_from, shown_to, length):
    """Scale keys that show an object from one time to another and hide it otherwise."""
    def at(t, on):
        return {"time": round(t, 3), "scale": [1, 1, 1] if on else [0, 0, 1]}
    keys = []
    if shown_from > 0:
        keys += [at(0, False), at(shown_from - 0.001, False)]
    keys += [at(shown_from, True), at(shown_to - 0.001, True), at(shown_to, False)]
    if shown_to < length:
        keys.append(at(length, False))
    return keys


def countdown():
    """The countdown before judging: child 2's sprite goes 3, 2, 1 and, at its end, "0"."""
    length = len(COUNTDOWN) - 1
    faces = [{"time": k, "sprite": f"sprites/ui/countdown/{n}.svg"} for k, n in enumerate(COUNTDOWN)]
    digits = [{"name": f"Digit{n}", "rect": rect(size=(200, 140)), "position": [0, -44, 0],
               "scale": [1, 1, 1] if k == 0 else [0, 0, 1],
               "components": [text(str(n), 110, "#F2C14E"),
                              {"type": "Animator", "keys": step_keys(k, k + 1, length)}]}
              for k, n in enumerate(COUNTDOWN[:-1])]
    return {"name": "Timer", "active": False, "rect": rect((0.5, 1), (300, 300)), "position": [0, -560, 0],
            "children": [
                {"name": "Circle", "rect": rect(stretch=True), "components": [image("sprites/ui/timer_circle.svg")]},
                {"name": "Digits", "rect": rect(stretch=True), "children": digits},
                {"name": "Face", "rect": rect(stretch=True),
                 "components": [image(f"sprites/ui/countdown/{COUNTDOWN[0]}.svg", clickTarget=False),
                                {"type": "Animator", "keys": faces}]}]}


COMMENT_LINES = ["Your outfit is awesome.", "The jewellery is perfect!", "Such a radiant bride",
                 "Ready for the pheras!"]


def comments_panel():
    """Guests' comments, played in while a look is submitted. Each row has the comment and the
    count of hearts beside it."""
    rows = [{"name": f"Comment{k}", "rect": rect((0.5, 1), (840, 100)), "position": [0, -70 - 110 * k, 0],
             "components": [image("sprites/ui/btn_pill_maroon.svg", clickTarget=False)],
             "children": [label("Text", line, 40, "#FFF6E9", rect((0, 0.5), (560, 90), (0, 0.5)), (56, 0)),
                          {"name": "Heart", "rect": rect((1, 0.5), (64, 64)), "position": [-210, 0, 0],
                           "components": [image("sprites/ui/heart.svg", clickTarget=False)]},
                          label("Count", str(640 + 37 * k), 40, "#F2C14E", rect((1, 0.5), (110, 90), (1, 0.5)),
                                (-64, 0))]}
            for k, line in enumerate(COMMENT_LINES)]
    keys = [{"time": 0, "scale": [0, 0, 1]}, {"time": 0.4, "scale": [1, 1, 1]},
            {"time": 6.3, "scale": [1, 1, 1]}, {"time": 6.8, "scale": [0, 0, 1]}]
    return {"name": "Comments", "rect": rect((0.5, 0), (900, 500), (0.5, 0)), "position": [0, 30, 0],
            "scale": [0, 0, 1],
            "components": [image("sprites/ui/panel_small.svg", clickTarget=False),
                           {"type": "Animation", "clips": [{"name": "comments", "keys": keys}]}],
            "children": rows}


def button_popup(name, title, message, buttons):
    """A dimmed popup whose child 0 is its panel: a message and a column of bound buttons, each
    (object name, caption, operation)."""
    p = simple_popup(name, title, [(n, caption) for n, caption, _ in buttons])
    panel = p["children"][0]
    panel["children"].insert(1, label("Message", message, 42, "#7A1F3D", rect(size=(700, 120)), (0, 150)))
    for child, (_, _, op) in zip(panel["children"][2:], buttons):
        child["components"].append(op_button(op))
        child["position"][1] -= 40
    return p


def reward_popup():
    """The reward: child 2 is the win row and child 3 the loss row, each with its amount label
    at child 0 of its child 1. The loss row starts hidden; a judged loss shows it instead."""
    def row(name, caption, active):
        return {"name": name, "active": active, "rect": rect(size=(640, 160)), "position": [0, 40, 0],
                "children": [label("Caption", caption, 48, "#7A1F3D", rect(size=(640, 70)), (0, 50)),
                             {"name": "Amount", "rect": rect(size=(320, 100)), "position": [20, -30, 0],
                              "children": [label("Value", "0", 72, "#A9741C"),
                                           {"name": "Coin", "rect": rect((0, 0.5), (80, 80)),
                                            "position": [-10, 0, 0],
                                            "components": [image("sprites/ui/coin_icon.svg", clickTarget=False)]}]}]}
    p = simple_popup("RewardPopup", "Your reward", [])
    p["children"] += [{"name": "Glow", "rect": rect(size=(10, 10))},
                      row("Win", "You won", True), row("Loss", "Well tried! You get", False),
                      {"name": "Claim", "rect": rect(size=(460, 140)), "position": [0, -190, 0],
                       "components": [image("sprites/ui/btn_pill_gold.svg"), {"type": "Button", "onClick": []}],
                       "children": [label("Label", "CLAIM", 50)]}]
    return p


def replace(children, obj):
    for k, child in enumerate(children):
        if child["name"] == obj["name"]:
            children[k] = obj
            return
    raise SystemExit(f"scene 5 has no {obj['name']} to furnish")


def find(children, name):
    for child in children:
        if child.get("name") == name:
            return child
    raise SystemExit(f"scene 5 has no {name} to furnish")


def furnish(objects, stage, canvas, script, sorting_order):
    """Adds the makeup mode and the submission's popups to the scene the generator built."""
    cats = categories()
    player, opponent = find(stage["children"], "Character"), find(stage["children"], "Character2")
    for model in (player, opponent):
        model["children"] += face_slots(cats, sorting_order)
    fit_model(player, PLAYER_AT, PLAYER_SCALE, PLAYER_SPRITES_AT, PLAYER_SPRITES_SCALE)
    fit_model(opponent, OPPONENT_AT, OPPONENT_SCALE, OPPONENT_SPRITES_AT, OPPONENT_SPRITES_SCALE)

    items = find(canvas["children"], "ItemContentCanvas")["children"]
    replace(items, makeup_content(cats))
    for name, op in (("MakeupBtn", "Makeup_fun"), ("DressupBtn", "Dressup_Btn"), ("Preview_Btn", "Preview_fun")):
        find(items, name)["components"].append(op_button(op))

    ui = canvas["children"]
    replace(ui, countdown())
    replace(ui, comments_panel())
    submit = button_popup("SubmitPopup", "Finish the look", "Pick an outfit and jewellery first",
                          [("Ok", "BACK TO STYLING", "Return_fun")])
    submit["children"][0]["scale"] = [0, 0, 1]  # scaled open by the preview button
    replace(ui, submit)
    replace(ui, button_popup("CompletePopup", "Look complete!", "The wedding guests love her",
                             [("Reward", "GET REWARD", "Submit_btn"), ("Back", "KEEP STYLING", "Backfun")]))
    # The reward opens over the complete popup, and its dimmer keeps the complete popup's
    # buttons from being pressed while the reward waits for its claim.
    ui.remove(find(ui, "RewardPopup"))
    ui.insert(ui.index(find(ui, "CompletePopup")) + 1, reward_popup())

    script["comments"] = "Canvas/Comments"
    burst = {"name": "MakeupSparkle", "position": [-1.5, 2.4, 0],
             "components": [{"type": "ParticleSystem", "sprite": "sprites/fx/sparkle_gold.svg",
                             "count": 24, "color": "#F2C14E"}]}
    objects[objects.index(find(objects, "DressupScript")) + 1:0] = [makeup_script(cats), burst]
