"""Scene 5's judging show and in-match popups: the score bars with the VS badge, the divider,
the spark, the winner's crown, the claim of the reward popup and its coin flight, and the pause
and exit popups with the buttons that open them. add(scene) takes the scene the main generator built and puts these parts in.

Judging places the models, the spark and the crown at fixed local positions and scales (the
player's model steps aside at scale 0.136 and comes back to the middle at 0.18 when it wins,
the opponent's grows to 0.28 when it wins, the spark sits at points like (-2.78, -10.27)).
The models are fitted for those moves where the makeup module places them; the spark and the
crown hang from holders below that map their points onto the models."""

from scene_kit import image, label, op_button, rect
from settings_kit import settings_panel

# The spark's points run from (-2.78, y) on the player's side to (1.8, y) on the opponent's,
# y from -8.31 (chest) to -15.26 (knees): this holder maps them onto the two models.
SPARK_HOLDER = {"position": [0.41, 4.2, 0], "scale": [0.843, 0.5, 1]}
SPARK_START = [-2.78, -8.31, 0]
# Judging puts the crown at (-0.14, -4.04) when the player wins and at (0.27, -5.27) when the
# opponent does. The holder maps those two points onto the top of the winner's head where each
# model then stands: the player centre stage at (0.51, y), the opponent at (0, y), both heads
# topping out near y 3.65 (each model's sprites end up 0.7 wide there). A holder scaled in x by
# a negative number and in y by almost nothing does that; the crown's own scale undoes both, so
# it shows upright at CROWN_SIZE.
CROWN_POINTS = ((-0.14, -4.04), (0.27, -5.27))
CROWN_SPOTS = ((0.51, 3.5), (0.0, 3.5))
CROWN_SIZE = 0.45  # the crown about 1 unit wide, sitting on the hairline like a tiara
CROWN_FLAT_Y = 0.02


def crown_holder():
    (px, py), (qx, qy) = CROWN_POINTS
    (ax, ay), (bx, by) = CROWN_SPOTS
    sx = (bx - ax) / (qx - px)
    sy = CROWN_FLAT_Y if ay == by else (by - ay) / (qy - py)
    return ({"position": [round(ax - sx * px, 4), round(ay - sy * py, 4), 0],
             "scale": [round(sx, 4), sy, 1]},
            [round(CROWN_SIZE / sx, 4), round(CROWN_SIZE / sy, 4), 1])

SCORE_BAR_SIZE = (400, 100)
SCORE_BAR_TOP = -390


def lowered(holder, by):
    x, y, z = holder["position"]
    return dict(holder, position=[x, round(y - by, 4), z])


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise SystemExit(f"dressup_judging: the scene has no object named {name!r}")


def replace(objects, name, new):
    objects[objects.index(find(objects, name))] = new


def score_bar(name, side, caption):
    """A framed score: child 0 is the total judging writes, child 1 the side's caption."""
    anchor = (0, 1) if side == "left" else (1, 1)
    x = 30 if side == "left" else -30
    return {"name": name, "active": False, "rect": rect(anchor, SCORE_BAR_SIZE, anchor),
            "position": [x, SCORE_BAR_TOP, 0],
            "components": [image("sprites/ui/score_bar_bg.svg", clickTarget=False)],
            "children": [label("Score", "0", 60, "#F2C14E", rect((1, 0.5), (150, 90), (1, 0.5)),
                               (-24, 0)),
                         label("Caption", caption, 44, "#FFF6E9", rect((0, 0.5), (220, 90), (0, 0.5)),
                               (28, 0))]}


def vs_badge():
    # Between the two bars, hidden with them when judging ends.
    return {"name": "Match", "rect": rect((1, 0.5), (200, 200)), "position": [110, 0, 0],
            "components": [image("sprites/ui/vs_badge.svg", clickTarget=False)],
            "children": [label("Text", "VS", 72, "#7A1F3D")]}


def pill(name, caption, op, y, colour="rose"):
    return {"name": name, "rect": rect(size=(460, 130)), "position": [0, y, 0],
            "components": [image(f"sprites/ui/btn_pill_{colour}.svg"), op_button(op)],
            "children": [label("Label", caption, 50)]}


def ribbon(title):
    return {"name": "Title", "rect": rect((0.5, 1), (700, 140)), "position": [0, 0, 0],
            "components": [image("sprites/ui/ribbon_header.svg", clickTarget=False)],
            "children": [label("Text", title, 54)]}


def popup(name, panel_height, title, children):
    """A dimmed popup whose child 0 is the panel, scaled shut until its button opens it."""
    return {"name": name, "active": False, "rect": rect(stretch=True),
            "components": [image(color="#1E0A12B0")],
            "children": [{"name": "Panel", "rect": rect(size=(800, panel_height)), "scale": [0, 0, 1],
                          "components": [image("sprites/ui/panel_small.svg")],
                          "children": [ribbon(title)] + children}]}


def pause_popup():
    close = {"name": "Close", "rect": rect((1, 1), (110, 110)), "position": [-20, -20, 0],
             "components": [image("sprites/ui/btn_close.svg"), op_button("Pauseclose")]}
    # The small settings panel sits under the three pills, so music and sound can be
    # switched mid-match.
    return popup("PausePopup", 1000, "Paused", [
        close,
        pill("Resume", "RESUME", "ResumeBtn", 260, "gold"),
        pill("Replay", "REPLAY", "ReplayBtn", 100),
        pill("Home", "HOME", "Home_fun", -60),
        settings_panel((0, -300))])


def exit_popup():
    question = label("Question", "Leave this match?", 50, "#7A1F3D", rect(size=(700, 100)), (0, 100))
    return popup("ExitPopup", 600, "Exit", [
        question,
        pill("Yes", "YES", "ExitYes", -40, "maroon"),
        pill("No", "NO", "ExitNo", -190, "gold")])


def round_button(name, sprite, op, x):
    return {"name": name, "rect": rect((0, 1), (150, 150)), "position": [x, -260, 0],
            "components": [image(sprite), op_button(op)]}


def coin_flight(canvas):
    """The claim flies "Coin" into the main coin bar: give the scene's item-fly effect that
    target, or the scene one spanning the canvas, drawn above everything."""
    target = {"item": "Coin", "widget": "Canvas/MainCoinBar", "sprite": "sprites/ui/coin_icon.svg"}
    for o in canvas["children"]:
        for c in o.get("components", []):
            if c.get("type") == "ItemFlyEffect":
                if all(t.get("item") != "Coin" for t in c.setdefault("targets", [])):
                    c["targets"].append(target)
                return
    canvas["children"].append({"name": "ItemFly", "rect": rect(stretch=True),
                               "components": [{"type": "ItemFlyEffect", "targets": [target]}]})


def bind_claim(reward_popup):
    for o in reward_popup["children"]:
        if o.get("name") == "Claim":
            o["components"] = [c for c in o["components"] if c.get("type") != "Button"]
            o["components"].append(op_button("Claim"))
            return
    raise SystemExit("dressup_judging: the reward popup has no Claim button")


def give_comments(canvas):
    """The guests' comments panel draws a count beside every comment each time it starts; its
    first line is always the same praise. Each row "Comment<k>" has its line in "Text" and its
    count in "Count"."""
    panel = find(canvas["children"], "Comments")
    rows = [r for r in panel.get("children", []) if r.get("name", "").startswith("Comment")]
    texts = [next(c for c in r["children"] if c["name"] == "Text") for r in rows]
    panel["components"].append({
        "type": "Comments",
        "comments": [f"./{r['name']}/Text" for r in rows],
        "commentNumbers": [f"./{r['name']}/Count" for r in rows],
        "allComments": [next(c["text"] for c in t["components"] if c["type"] == "Text")
                        for t in texts]})


def add(scene, drop=0, aside_ratio=1):
    """`drop`: how much lower the winner stands in the full-body view than the points below
    were measured for; the models stepped aside stand lower by `aside_ratio` of it."""
    objects = scene["objects"]

    # The divider between the models while they are judged.
    replace(objects, "CompareLine", {
        "name": "CompareLine", "active": False, "position": [0, -0.6, 0], "scale": [0.6, 0.5, 1],
        "components": [{"type": "SpriteRenderer", "sprite": "sprites/ui/compare_line.svg",
                        "sortingOrder": 90}]})
    replace(objects, "BulletParticles", {
        "name": "SparkHolder", **lowered(SPARK_HOLDER, drop * aside_ratio), "children": [
            {"name": "BulletParticles", "position": SPARK_START,
             "components": [{"type": "ParticleSystem", "sprite": "sprites/fx/sparkle_gold.svg",
                             "count": 18, "speed": 0.5, "size": 0.3, "lifetime": 1.4,
                             "color": "#F2C14E"}]}]})
    holder, crown_scale = crown_holder()
    objects.insert(objects.index(find(objects, "SparkHolder")) + 1, {
        "name": "CrownHolder", **lowered(holder, drop), "children": [
            {"name": "Winner", "active": False, "scale": crown_scale,
             "components": [{"type": "SpriteRenderer", "sprite": "sprites/ui/winner_crown.svg",
                             "sortingOrder": 95}]}]})

    canvas = find(objects, "Canvas")
    kids = canvas["children"]
    ch1 = score_bar("Ch1_Sbar", "left", "YOU")
    ch1["children"].append(vs_badge())
    replace(kids, "Ch1_Sbar", ch1)
    replace(kids, "Ch2_Sbar", score_bar("Ch2_Sbar", "right", "RIVAL"))
    kids.remove(find(kids, "Match"))
    kids.remove(find(kids, "Winner"))
    replace(kids, "Pause", round_button("Pause", "sprites/ui/btn_pause.svg", "PauseBtn", 100))
    kids.insert(kids.index(find(kids, "Pause")) + 1,
                round_button("Exit", "sprites/ui/btn_back.svg", "ExitBtn", 270))
    replace(kids, "PausePopup", pause_popup())
    replace(kids, "ExitPopup", exit_popup())
    reward = find(kids, "RewardPopup")
    bind_claim(reward)
    # Judging shows the row of its result; the challenge's reward is always a win.
    find(reward["children"], "Loss")["active"] = False
    coin_flight(canvas)
    give_comments(canvas)

    script = next(c for c in find(objects, "DressupScript")["components"]
                  if c["type"] == "DressupScript")
    script.update({"match": "Canvas/Ch1_Sbar/Match", "winner": "CrownHolder/Winner",
                   "bulletParticles": "SparkHolder/BulletParticles"})
    return scene
