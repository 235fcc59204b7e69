"""The editing aids of the dress-up and event screens: undo and redo buttons beside the preview
button with the look history that serves them (and its keys, Ctrl+Z and Ctrl+Y), and on the
dress-up screen the die that dresses the bride in a random complete look.

furnish_dressup() and furnish_event() work on the scenes the main generators have put
together, finding their pieces by name."""

from scene_kit import image, op_button, rect

ITEMS = "Canvas/ItemContentCanvas"
HISTORY = "LookHistory"


def find(children, name):
    for child in children:
        if child.get("name") == name:
            return child
    raise SystemExit(f"the scene has no {name} to add the editing aids to")


def round_button(name, sprite, op, component, anchor, pos, size=140):
    return {"name": name, "rect": rect(anchor, (size, size)), "position": [pos[0], pos[1], 0],
            "components": [image(sprite), op_button(op, component=component)]}


def history(subjects, hold, sprite_only):
    return {"name": HISTORY, "components": [{
        "type": "LookHistory", "subjects": subjects, "spriteOnly": sprite_only,
        "holdWhileOpen": hold, "editing": ITEMS,
        "undoButton": f"{ITEMS}/Undo", "redoButton": f"{ITEMS}/Redo"}]}


def add(objects, canvas, buttons, subjects, hold, sprite_only=()):
    items = find(canvas["children"], "ItemContentCanvas")["children"]
    items += buttons
    canvas_at = objects.index(canvas)
    objects.insert(canvas_at, history(subjects, hold, list(sprite_only)))


def furnish_dressup(objects, canvas):
    """A column above the preview button (bottom-left): undo, redo, then the die."""
    buttons = [round_button("Undo", "sprites/ui/btn_undo.svg", "Undo", HISTORY, (0, 0), (100, 720)),
               round_button("Redo", "sprites/ui/btn_redo.svg", "Redo", HISTORY, (0, 0), (100, 870)),
               round_button("Dice", "sprites/ui/btn_dice.svg", "Roll", "RandomLook", (0, 0), (100, 1020))]
    add(objects, canvas, buttons, ["Bg/Character", "Bg/Backdrop"],
        ["Canvas/PurchasePopup", "Canvas/VideoAdpopup", f"{ITEMS}/Makeup_Content/MakeupPurchasePopup"],
        # The bride blinks: her eyelids' showing is the blink's, their sprite the eyeshadow's.
        ["Bg/Character/ClosedEyes"])
    find(objects, "DressupScript")["components"].append(
        {"type": "RandomLook", "dressup": "DressupScript", "slot": "DressupScript/DiceSlot"})
    find(objects, "DressupScript").setdefault("children", []).append(dice_slot())


def finish_dressup(scene):
    """Marks the ways back once every part of scene 5 is in place; returns the scene."""
    mark_cancels(scene["objects"], DRESSUP_CANCELS)
    return scene


def dice_slot():
    """An item slot of its own, never shown, through which the die taps its picks: its
    thumbnail is the current selection the item operation reads, its badges stay off."""
    return {"name": "DiceSlot", "active": False, "children": [{
        "name": "Slot", "components": [image()],
        "children": [{"name": "Thumb", "components": [image()]},
                     {"name": "Shine"},
                     {"name": "AdLock", "active": False},
                     {"name": "CoinLock", "active": False}]}]}


def furnish_event(objects, canvas):
    """Left of the preview button (bottom-right): undo, then redo, in reading order."""
    buttons = [round_button("Undo", "sprites/ui/btn_undo.svg", "Undo", HISTORY, (1, 0), (-418, 380)),
               round_button("Redo", "sprites/ui/btn_redo.svg", "Redo", HISTORY, (1, 0), (-263, 380))]
    add(objects, canvas, buttons, ["Subject"], ["Canvas/PurchasePopup", "Canvas/VideoAdpopup"])
    mark_cancels(objects, EVENT_CANCELS)


# The buttons Escape (a controller's B) presses: each popup's way out that keeps things as
# they are, and each screen's own way back when no popup is open.
DRESSUP_CANCELS = ["Canvas/Exit", "Canvas/PurchasePopup/Close", "Canvas/VideoAdpopup/Close",
                   f"{ITEMS}/Makeup_Content/MakeupPurchasePopup/Close", "Canvas/SubmitPopup/Panel/Ok",
                   "Canvas/ExitPopup/Panel/No", "Canvas/PausePopup/Panel/Close", "Canvas/Store/Close",
                   "Canvas/CompletePopup/Panel/Back"]
EVENT_CANCELS = ["Canvas/Home", "Canvas/PurchasePopup/Close", "Canvas/VideoAdpopup/Close",
                 "Canvas/Store/Panel/Close", "Canvas/CompletePopup/Panel/Back",
                 "Canvas/SettingsPopup/Panel/Close"]


def mark_cancels(objects, paths):
    for path in paths:
        children, obj = objects, None
        for name in path.split("/"):
            obj = find(children, name)
            children = obj.get("children", [])
        buttons = [c for c in obj.get("components", []) if c.get("type") == "Button"]
        if not buttons:
            raise SystemExit(f"{path} is no button to mark as the way back")
        buttons[0]["cancel"] = True
