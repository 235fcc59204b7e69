"""Scene 5's lock popups and coin store: the purchase and video-ad popups that a locked item
opens, the coin store with its video offer and coin packs, the buttons beside the coin bar
that open it, and the coins that fly to the bar."""

from scene_kit import button, image, label, op_button, rect

# Coin packs of the store, (row name, caption, coins, picture); each press credits its coins.
PACKS = [("Pack100", "Handful of coins", 100, "coins_small"),
         ("Pack250", "Pouch of coins", 250, "coins_medium"),
         ("Pack600", "Chest of coins", 600, "coins_large")]
# Packs granted for watching a video.
VIDEO_PACKS = [("PackVideo", "Video purse", 50, "coins_purse")]
STORE_AD_COINS = 100  # what the store's own video grants (fixed by the game's rules)

CLOSE = "sprites/ui/btn_close.svg"
RIBBON_TEXT_WIDTH = 460  # the flat middle of the 700-unit ribbon, inside its border


def ribbon_font(title, largest=54):
    """A size at which the title fits the ribbon's middle (bold letters run about 0.57 of the
    size wide)."""
    return min(largest, int(RIBBON_TEXT_WIDTH / (0.57 * max(len(title), 1))))


def lock_popup(name, title, buy_label, buy_op, with_price, keep_caption=None):
    buy_children = [label("Label", buy_label, 50)]
    if with_price:
        buy_children.append(label("Price", "0", 50, "#FFF6E9", rect((1, 0.5), (120, 80), (1, 0.5)),
                                   (-40, 0)))
    children = [
        {"name": "Panel", "rect": rect(size=(800, 600)), "position": [0, 40, 0],
         "components": [image("sprites/ui/panel_small.svg")]},
        {"name": "Title", "rect": rect(size=(700, 140)), "position": [0, 340, 0],
         "components": [image("sprites/ui/ribbon_header.svg")],
         "children": [label("Text", title, ribbon_font(title))]},
        {"name": "Buy", "rect": rect(size=(460, 140)), "position": [0, -200, 0],
         "components": [image("sprites/ui/btn_pill_gold.svg"), op_button(buy_op)],
         "children": buy_children},
        {"name": "PreviewFrame", "rect": rect(size=(420, 420)), "position": [0, 60, 0],
         "scale": [0.7, 0.7, 1],
         "components": [image("sprites/dressup/ui/preview_frame.svg")],
         "children": [{"name": "Preview", "rect": rect(size=(180, 180)), "scale": [1.8, 1.8, 1],
                       "components": [image()]}]},
        # Gives the item back: the model wears again what it wore before the tap.
        {"name": "Close", "rect": rect(size=(110, 110)), "position": [360, 300, 0],
         "components": [image(CLOSE), op_button("CloseBtn")]}]
    if keep_caption:
        # Leaves the popup with the item still on, unpaid.
        children.append({"name": "Keep", "rect": rect(size=(400, 100)), "position": [0, -330, 0],
                         "components": [image("sprites/ui/btn_pill_rose.svg"),
                                        op_button("PurchasePopupClose")],
                         "children": [label("Label", keep_caption, 40, "#7A1F3D")]})
    # The lock popups leave the category bar and the item strip usable: trying on another item
    # or opening another category is how a player walks away from a locked item.
    return {"name": name, "active": False, "rect": rect(stretch=True),
            "components": [image(color="#1E0A1260", clickTarget=False)], "children": children}


def lock_popups():
    return [lock_popup("PurchasePopup", "Buy this look", "BUY", "BuyCash_item", True,
                       keep_caption="Keep it on"),
            lock_popup("VideoAdpopup", "Free with a video", "WATCH", "ShowRewardedAd", False)]


def offer_row(name, caption, coins, picture, y, bindings, button_label, button_sprite):
    """One offer: child 0 its caption, child 1 its button, child 2 its number of coins (the
    coin packs' rule reads that label), then its picture."""
    return {"name": name, "rect": rect(size=(820, 150)), "position": [0, y, 0],
            "components": [image("sprites/dressup/ui/store_row.svg", clickTarget=False)],
            "children": [
                label("Caption", caption, 40, "#7A1F3D", rect((0, 0.5), (380, 56), (0, 0.5)), (170, 26)),
                {"name": "Button", "rect": rect((1, 0.5), (230, 110), (1, 0.5)), "position": [-24, 4, 0],
                 "components": [image(button_sprite), button(*bindings)],
                 "children": [label("Label", button_label, 44)]},
                label("Coins", str(coins), 56, "#A9741C", rect((0, 0.5), (300, 64), (0, 0.5)), (170, -30)),
                {"name": "Picture", "rect": rect((0, 0.5), (130, 130), (0.5, 0.5)), "position": [90, 5, 0],
                 "components": [image(f"sprites/dressup/ui/{picture}.svg", clickTarget=False)]}]}


def store():
    pack = [("DressupScript.PurchaseCoins",), ("Shop.ShopFun",)]
    rows = [offer_row("VideoCoins", "Watch a video", STORE_AD_COINS, "coins_video", 380,
                      [("DressupScript.GetCoins",)], "WATCH", "sprites/ui/btn_pill_maroon.svg")]
    y = 210
    for name, caption, coins, picture in PACKS:
        rows.append(offer_row(name, caption, coins, picture, y, pack, "GET", "sprites/ui/btn_pill_gold.svg"))
        y -= 170
    for name, caption, coins, picture in VIDEO_PACKS:
        rows.append(offer_row(name, caption, coins, picture, y, [("DressupScript.PurchasecoinsByAd",)],
                              "WATCH", "sprites/ui/btn_pill_maroon.svg"))
        y -= 170
    return {"name": "Store", "active": False, "rect": rect(stretch=True), "children": [
        # A tap beside the panel closes the store as well.
        {"name": "Dim", "rect": rect(stretch=True),
         "components": [image(color="#1E0A12B0"), op_button("BackBtn", component="Shop")]},
        {"name": "Panel", "rect": rect(size=(920, 1240)), "position": [0, -20, 0],
         "components": [image("sprites/dressup/ui/store_panel.svg")]},
        {"name": "Title", "rect": rect(size=(700, 140)), "position": [0, 590, 0],
         "components": [image("sprites/ui/ribbon_header.svg")],
         "children": [label("Text", "Coin store", 54)]},
        *rows,
        {"name": "Cancel", "rect": rect(size=(400, 120)), "position": [0, y - 20, 0],
         "components": [image("sprites/ui/btn_pill_rose.svg"), op_button("Cancel")],
         "children": [label("Label", "CANCEL", 46, "#7A1F3D")]},
        {"name": "Close", "rect": rect(size=(110, 110)), "position": [410, 540, 0],
         "components": [image(CLOSE), op_button("Shop_close")]}]}


def open_store(shop_button, coin_bar):
    """The round shop button beside the coin bar opens the store; so does a tap on the bar."""
    shop_button["components"].append(op_button("AddBtn"))
    frame = coin_bar["components"][0]
    frame.pop("clickTarget", None)
    coin_bar["components"].append(op_button("Shop_btn", component="Shop"))


def coin_fly():
    """The coins that fly to the coin bar, drawn over everything else."""
    return {"name": "CoinFly", "rect": rect(stretch=True), "components": [
        {"type": "ItemFlyEffect", "targets": [{"item": "Coins", "widget": "Canvas/MainCoinBar",
                                               "sprite": "sprites/ui/coin_icon.svg"}]}]}


def shop_component():
    return {"type": "Shop", "dressup": "DressupScript", "shop": "Canvas/Store"}
