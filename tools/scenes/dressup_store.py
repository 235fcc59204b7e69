"""Scene 5's lock popups and coin store: the purchase and video-ad popups that a locked
item opens, and the store panel."""

from scene_kit import label, rect, image, simple_popup


def lock_popup(name, title, buy_label, with_price):
    buy_children = [label("Label", buy_label, 50)]
    if with_price:
        buy_children.append(label("Price", "0", 50, "#FFF6E9", rect((1, 0.5), (120, 80), (1, 0.5)),
                                   (-40, 0)))
    # The lock popups leave the category bar and the item strip usable: trying on another item
    # or opening another category is how a player walks away from a locked item.
    return {"name": name, "active": False, "rect": rect(stretch=True),
            "components": [image(color="#1E0A1260", clickTarget=False)],
            "children": [
                {"name": "Panel", "rect": rect(size=(800, 600)), "position": [0, 40, 0],
                 "components": [image("sprites/ui/panel_small.svg")]},
                {"name": "Title", "rect": rect(size=(700, 140)), "position": [0, 340, 0],
                 "components": [image("sprites/ui/ribbon_header.svg")],
                 "children": [label("Text", title, 54)]},
                {"name": "Buy", "rect": rect(size=(460, 140)), "position": [0, -200, 0],
                 "components": [image("sprites/ui/btn_pill_gold.svg"), {"type": "Button", "onClick": []}],
                 "children": buy_children},
                {"name": "PreviewFrame", "rect": rect(size=(420, 420)), "position": [0, 60, 0],
                 "scale": [0.7, 0.7, 1],
                 "components": [image("sprites/dressup/ui/preview_frame.svg")],
                 "children": [{"name": "Preview", "rect": rect(size=(180, 180)), "scale": [1.8, 1.8, 1],
                               "components": [image()]}]},
                {"name": "Close", "rect": rect(size=(110, 110)), "position": [360, 300, 0],
                 "components": [image("sprites/ui/btn_close.svg"), {"type": "Button", "onClick": []}]}]}


def lock_popups():
    return [lock_popup("PurchasePopup", "Buy this look", "BUY", True),
            lock_popup("VideoAdpopup", "Free with a video", "WATCH", False)]


def store():
    return simple_popup("Store", "Coin store", [("Pack1", "500"), ("Pack2", "1000")])
