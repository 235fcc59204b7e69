"""The UI kit: buttons, the coin bar, bars, badges, frames and particle sprites. Every
sprite is drawn at the pixel size it appears at on the 1080 x 1920 canvas."""

import math

import icons
from motifs import dot_ring, dots_along, line_points, lotus, mandala, paisley, sparkle
from palette import (BLUSH, DEEP_RED, EMERALD, GOLD, GOLD_DARK, GOLD_LIGHT, IVORY, MAROON, PLUM,
                     ROSE, ROYAL, SHADOW, TEAL, WHITE)
from svg import Doc, P, circle, ellipse, g, line, path, polygon, rect, stroke_path, translate, tscale

PILL_COLOURS = {
    "gold": (GOLD_LIGHT, GOLD, GOLD_DARK, MAROON),
    "rose": ("#F3B7BE", ROSE, "#C9707C", MAROON),
    "maroon": (DEEP_RED, MAROON, SHADOW, GOLD_LIGHT),
}


def pill(doc, w, h, colours, inset=6):
    top, bottom, edge, accent = colours
    fill = doc.linear([(0, top), (1, bottom)])
    r = (h - 2 * inset) / 2
    parts = [rect(inset, inset + 6, w - 2 * inset, h - 2 * inset - 6, edge, rx=r),           # drop edge
             rect(inset, inset, w - 2 * inset, h - 2 * inset - 6, fill, rx=r, stroke=GOLD_LIGHT, stroke_width=4),
             rect(inset + 16, inset + 10, w - 2 * inset - 32, (h - 2 * inset) * 0.3, WHITE, rx=(h - 2 * inset) * 0.15,
                  opacity=0.25)]
    return parts


def btn_play():
    w, h = 520, 180
    d = Doc(w, h)
    d.add(pill(d, w, h, PILL_COLOURS["maroon"], 8))
    d.add(rect(26, 24, w - 52, h - 58, "none", rx=(h - 58) / 2, stroke=GOLD, stroke_width=2.5, stroke_dasharray="3 9"))
    d.add(paisley(70, 86, 46, GOLD_LIGHT, DEEP_RED, angle=-20))
    d.add(g(paisley(0, 0, 46, GOLD_LIGHT, DEEP_RED, angle=-20), transform=f"translate({w - 70} 86) scale(-1 1)"))
    return d


def btn_pill(colour):
    w, h = 460, 140
    d = Doc(w, h)
    d.add(pill(d, w, h, PILL_COLOURS[colour]))
    accent = PILL_COLOURS[colour][3]
    d.add(dots_along([(34, 64), (w - 34, 64)], 7, accent, opacity=0.8))
    return d


ROUND = {
    "btn_rate": (icons.icon_star, (GOLD_LIGHT, GOLD), WHITE, GOLD_DARK, "rate the game (star)"),
    "btn_privacy": (icons.icon_shield, (TEAL, "#0F5A60"), IVORY, TEAL, "privacy policy (shield)"),
    "btn_more": (icons.icon_grid, (PLUM, "#4C1F4F"), IVORY, PLUM, "more games (grid)"),
    "btn_events": (icons.icon_gift, (DEEP_RED, MAROON), GOLD_LIGHT, DEEP_RED, "events panel (gift)"),
    "btn_home": (icons.icon_home, (DEEP_RED, MAROON), IVORY, DEEP_RED, "back to the main menu (house)"),
    "btn_back": (icons.icon_back, (ROSE, "#C9707C"), WHITE, ROSE, "back (arrow)"),
    "btn_settings": (icons.icon_settings, (MAROON, SHADOW), GOLD_LIGHT, MAROON, "settings (gear)"),
    "btn_pause": (icons.icon_pause, (DEEP_RED, MAROON), IVORY, DEEP_RED, "pause (two bars)"),
    "btn_shop": (icons.icon_plus, (EMERALD, "#145A42"), WHITE, EMERALD, "open the coin store (plus)"),
    "btn_preview": (icons.icon_eye, (ROYAL, "#1E3770"), WHITE, ROYAL, "preview and submit the look (eye)"),
    "btn_dressup": (icons.icon_dress, (DEEP_RED, MAROON), GOLD_LIGHT, DEEP_RED, "switch to dress-up mode (dress)"),
    "btn_makeup": (icons.icon_brush, (ROSE, "#C9707C"), WHITE, ROSE, "switch to makeup mode (brush)"),
    "btn_watch_ad": (icons.icon_video, (EMERALD, "#145A42"), WHITE, EMERALD, "watch a rewarded video (play)"),
    "btn_music": (icons.icon_music, (PLUM, "#4C1F4F"), IVORY, PLUM, "music switch (note)"),
    "btn_sound": (icons.icon_sound, (TEAL, "#0F5A60"), IVORY, TEAL, "sound switch (speaker)"),
    "btn_vibrate": (icons.icon_vibrate, (ROYAL, "#1E3770"), IVORY, ROYAL, "vibration switch (phone)"),
}


def round_button(icon, fills, ink, accent, size=160):
    d = Doc(size, size)
    s = size / 160.0
    fill = d.linear([(0, fills[0]), (1, fills[1])])
    body = [circle(80, 86, 72, SHADOW, opacity=0.35),
            circle(80, 80, 72, GOLD, stroke=GOLD_DARK, stroke_width=2),
            circle(80, 80, 63, fill),
            ellipse(80, 44, 42, 16, WHITE, opacity=0.22),
            dot_ring(80, 80, 68, 24, 1.8, GOLD_LIGHT)]
    body.append(g(*icon(ink, accent), transform=f"{translate(46, 46)} {tscale(0.68)}"))
    d.add(g(*body, transform=tscale(s)) if s != 1 else body)
    return d


def btn_close():
    return round_button(icons.icon_close, (DEEP_RED, MAROON), IVORY, DEEP_RED, 110)


def coin_face(cx, cy, r):
    return [circle(cx, cy + r * 0.06, r, GOLD_DARK),
            circle(cx, cy, r, GOLD, stroke=GOLD_DARK, stroke_width=max(1, r * 0.05)),
            circle(cx, cy, r * 0.78, GOLD_LIGHT),
            circle(cx, cy, r * 0.78, "none", stroke=GOLD_DARK, stroke_width=max(1, r * 0.04), stroke_dasharray="2 4"),
            lotus(cx, cy + r * 0.32, r * 1.05, GOLD, GOLD_DARK),
            ellipse(cx - r * 0.3, cy - r * 0.45, r * 0.3, r * 0.14, WHITE, opacity=0.5)]


def coin_icon():
    d = Doc(90, 90)
    d.add(coin_face(45, 43, 40))
    return d


def coin_bar_frame():
    w, h = 340, 110
    d = Doc(w, h)
    fill = d.linear([(0, DEEP_RED), (1, MAROON)])
    d.add(rect(30, 22, 300, 70, SHADOW, rx=35, opacity=0.5),
          rect(30, 16, 300, 70, fill, rx=35, stroke=GOLD_LIGHT, stroke_width=4),
          rect(50, 24, 260, 18, WHITE, rx=9, opacity=0.15),
          circle(52, 52, 48, GOLD, stroke=GOLD_DARK, stroke_width=2),
          circle(52, 52, 40, MAROON))
    return d


def loading_bar_bg():
    w, h = 800, 60
    d = Doc(w, h)
    d.add(rect(3, 3, w - 6, h - 6, MAROON, rx=(h - 6) / 2, stroke=GOLD, stroke_width=5),
          rect(12, 12, w - 24, h - 24, SHADOW, rx=(h - 24) / 2))
    return d


def loading_bar_fill():
    w, h = 800, 60
    d = Doc(w, h)
    fill = d.linear([(0, ROSE), (0.6, GOLD_LIGHT), (1, GOLD)], 0, 0, 1, 0)
    d.add(rect(12, 12, w - 24, h - 24, fill, rx=(h - 24) / 2),
          rect(24, 15, w - 48, 10, WHITE, rx=5, opacity=0.4))
    return d


def framed_panel(w, h, top_arch=True):
    d = Doc(w, h)
    body = d.linear([(0, IVORY), (1, BLUSH)])
    parts = [rect(10, 24, w - 20, h - 34, SHADOW, rx=48, opacity=0.35),
             rect(10, 10, w - 20, h - 30, MAROON, rx=48),
             rect(24, 24, w - 48, h - 58, GOLD, rx=38),
             rect(32, 32, w - 64, h - 74, body, rx=32),
             rect(48, 48, w - 96, h - 106, "none", rx=22, stroke=GOLD, stroke_width=2.5, stroke_dasharray="2 10")]
    for cx, cy in ((70, 70), (w - 70, 70), (70, h - 92), (w - 70, h - 92)):
        parts.append(mandala(cx, cy, 34, ROSE, GOLD, opacity=0.9))
    if top_arch:
        parts.append(path(P("M", w / 2 - 120, 12, "Q", w / 2, -30, w / 2 + 120, 12, "Z"), MAROON))
    parts.append(lotus(w / 2, h - 34, 60, GOLD_LIGHT, ROSE))
    d.add(parts)
    return d


def ribbon_header():
    w, h = 700, 140
    d = Doc(w, h)
    fill = d.linear([(0, DEEP_RED), (1, MAROON)])
    d.add(polygon([(0, 40), (110, 40), (110, 124), (0, 124), (36, 82)], MAROON),
          polygon([(w, 40), (w - 110, 40), (w - 110, 124), (w, 124), (w - 36, 82)], MAROON),
          polygon([(80, 110), (110, 124), (110, 100)], SHADOW),
          polygon([(w - 80, 110), (w - 110, 124), (w - 110, 100)], SHADOW),
          path(P("M", 80, 16, "Q", w / 2, 0, w - 80, 16, "L", w - 80, 110, "Q", w / 2, 94, 80, 110, "Z"), fill,
               stroke=GOLD_LIGHT, stroke_width=4),
          stroke_path(P("M", 96, 30, "Q", w / 2, 14, w - 96, 30), GOLD, 2.5, stroke_dasharray="3 9"),
          stroke_path(P("M", 96, 96, "Q", w / 2, 80, w - 96, 96), GOLD, 2.5, stroke_dasharray="3 9"))
    return d


def title_frame():
    w, h = 900, 300
    d = Doc(w, h)
    fill = d.linear([(0, DEEP_RED), (1, MAROON)])
    d.add(mandala(w / 2, 40, 70, GOLD, GOLD_LIGHT, opacity=0.9),
          path(P("M", 60, 90, "Q", w / 2, 20, w - 60, 90, "L", w - 60, 230, "Q", w / 2, 290, 60, 230, "Z"), GOLD_DARK),
          path(P("M", 60, 80, "Q", w / 2, 10, w - 60, 80, "L", w - 60, 220, "Q", w / 2, 280, 60, 220, "Z"), fill,
               stroke=GOLD_LIGHT, stroke_width=6),
          stroke_path(P("M", 84, 96, "Q", w / 2, 34, w - 84, 96), GOLD, 3, stroke_dasharray="2 10"),
          stroke_path(P("M", 84, 206, "Q", w / 2, 262, w - 84, 206), GOLD, 3, stroke_dasharray="2 10"))
    for sx in (1, -1):
        tx = 60 if sx == 1 else w - 60
        d.add(g(paisley(0, 0, 110, GOLD, DEEP_RED, angle=-30), transform=f"translate({tx} 150) scale({-sx} 1)"))
    for x, y, r in ((150, 40, 16), (760, 52, 12), (820, 250, 18), (90, 262, 12)):
        d.add(sparkle(x, y, r, GOLD_LIGHT))
    return d


def panel_of(w, h):
    return lambda: framed_panel(w, h)


def card_frame(d, w, h, fill_top, fill_bottom):
    bg = d.linear([(0, fill_top), (1, fill_bottom)])
    return [rect(6, 14, w - 12, h - 20, SHADOW, rx=40, opacity=0.35),
            rect(6, 6, w - 12, h - 20, GOLD, rx=40),
            rect(16, 16, w - 32, h - 40, bg, rx=32)]


def category_btn(selected):
    d = Doc(150, 150)
    if selected:
        fill = d.linear([(0, GOLD_LIGHT), (1, GOLD)])
        d.add(rect(6, 10, 138, 136, GOLD_DARK, rx=34), rect(6, 4, 138, 136, fill, rx=34, stroke=DEEP_RED, stroke_width=5),
              rect(18, 12, 114, 24, WHITE, rx=12, opacity=0.3))
    else:
        d.add(rect(6, 10, 138, 136, "#E7C3C3", rx=34), rect(6, 4, 138, 136, IVORY, rx=34, stroke=ROSE, stroke_width=4))
    return d


def item_frame(selected):
    d = Doc(220, 220)
    if selected:
        d.add(rect(4, 4, 212, 212, GOLD_LIGHT, rx=44), rect(12, 12, 196, 196, IVORY, rx=38, stroke=DEEP_RED, stroke_width=6),
              dots_along(line_points((40, 10), (180, 10), 8), 3, DEEP_RED))
        for x, y in ((22, 22), (198, 22), (22, 198), (198, 198)):
            d.add(sparkle(x, y, 12, WHITE))
    else:
        d.add(rect(8, 8, 204, 204, IVORY, rx=42, stroke=ROSE, stroke_width=4),
              rect(18, 18, 184, 184, "none", rx=34, stroke=GOLD, stroke_width=2, stroke_dasharray="2 8"))
    return d


def badge_ad():
    d = Doc(80, 80)
    d.add(circle(40, 42, 36, SHADOW, opacity=0.35), circle(40, 40, 36, EMERALD, stroke=GOLD_LIGHT, stroke_width=4),
          g(*icons.icon_video(WHITE, EMERALD), transform=f"{translate(16, 16)} {tscale(0.48)}"))
    return d


def badge_coin():
    d = Doc(150, 60)
    d.add(rect(4, 8, 142, 48, SHADOW, rx=24, opacity=0.35), rect(4, 4, 142, 48, MAROON, rx=24, stroke=GOLD_LIGHT, stroke_width=3))
    d.add(coin_face(30, 28, 20))
    return d


def lock_icon():
    d = Doc(80, 90)
    d.add(g(*icons.icon_lock(GOLD, MAROON), transform=f"{translate(0, 5)} {tscale(0.8)}"))
    return d


def preview_frame():
    w, h = 420, 420
    d = Doc(w, h)
    d.add(circle(210, 214, 196, SHADOW, opacity=0.3), circle(210, 208, 196, GOLD, stroke=GOLD_DARK, stroke_width=3),
          circle(210, 208, 178, IVORY), dot_ring(210, 208, 187, 48, 3, GOLD_LIGHT),
          circle(210, 208, 170, "none", stroke=ROSE, stroke_width=3))
    for ang_x, ang_y in ((210, 14), (210, 402), (16, 208), (404, 208)):
        d.add(circle(ang_x, ang_y, 14, DEEP_RED, stroke=GOLD_LIGHT, stroke_width=3))
    return d


def sparkle_gold():
    d = Doc(64, 64)
    d.add(sparkle(32, 32, 30, GOLD_LIGHT), sparkle(32, 32, 14, WHITE, opacity=0.8))
    return d


def petal_rose():
    d = Doc(48, 48)
    d.add(path(P("M", 24, 4, "C", 44, 12, 44, 36, 24, 44, "C", 8, 36, 6, 12, 24, 4, "Z"), ROSE),
          path(P("M", 24, 8, "C", 20, 20, 20, 32, 24, 42), "none", stroke=DEEP_RED, stroke_width=1.5, opacity=0.5))
    return d


def confetti(colour):
    def make():
        d = Doc(24, 40)
        d.add(rect(3, 3, 18, 34, colour, rx=4), rect(6, 6, 5, 26, WHITE, rx=2, opacity=0.35))
        return d
    return make


def score_bar_bg():
    w, h = 560, 64
    d = Doc(w, h)
    d.add(rect(3, 3, w - 6, h - 6, MAROON, rx=29, stroke=GOLD_LIGHT, stroke_width=4), rect(12, 12, w - 24, h - 24, SHADOW, rx=20))
    return d


def score_bar_fill():
    w, h = 560, 64
    d = Doc(w, h)
    fill = d.linear([(0, GOLD), (1, GOLD_LIGHT)], 0, 0, 1, 0)
    d.add(rect(12, 12, w - 24, h - 24, fill, rx=20), rect(22, 15, w - 44, 9, WHITE, rx=4, opacity=0.45))
    return d


def winner_crown():
    w, h = 220, 160
    d = Doc(w, h)
    body = [(20, 130), (10, 40), (62, 88), (110, 20), (158, 88), (210, 40), (200, 130)]
    d.add(polygon([(x, y + 6) for x, y in body], GOLD_DARK), polygon(body, GOLD, stroke=GOLD_LIGHT, stroke_width=4,
                                                                 stroke_linejoin="round"),
          rect(18, 118, 184, 30, GOLD_LIGHT, rx=8, stroke=GOLD_DARK, stroke_width=2))
    for x, y, c in ((10, 40, DEEP_RED), (110, 20, EMERALD), (210, 40, DEEP_RED)):
        d.add(circle(x, y, 12, c, stroke=GOLD_LIGHT, stroke_width=3))
    d.add(dots_along(line_points((30, 133), (190, 133), 7), 6, DEEP_RED))
    d.add(ellipse(110, 88, 14, 18, ROYAL, stroke=GOLD_LIGHT, stroke_width=3))
    return d


def vs_badge():
    d = Doc(300, 300)
    pts = []
    for k in range(24):
        r = 140 if k % 2 == 0 else 112
        a = math.radians(k * 15 - 90)
        pts.append((150 + r * math.cos(a), 150 + r * math.sin(a)))
    fill = d.radial([(0, GOLD_LIGHT), (1, GOLD)])
    d.add(polygon(pts, DEEP_RED, stroke=GOLD_LIGHT, stroke_width=5, stroke_linejoin="round"),
          circle(150, 150, 100, fill, stroke=MAROON, stroke_width=6),
          mandala(150, 150, 90, GOLD_DARK, DEEP_RED, opacity=0.3))
    return d


def timer_circle():
    d = Doc(260, 260)
    d.add(circle(130, 136, 120, SHADOW, opacity=0.35), circle(130, 130, 120, GOLD, stroke=GOLD_DARK, stroke_width=3),
          circle(130, 130, 104, MAROON), dot_ring(130, 130, 112, 12, 4, GOLD_LIGHT),
          circle(130, 130, 92, "none", stroke=GOLD_LIGHT, stroke_width=3, stroke_dasharray="4 8"))
    return d


def compare_line():
    w, h = 40, 1200
    d = Doc(w, h)
    fill = d.linear([(0, GOLD, 0), (0.15, GOLD), (0.85, GOLD), (1, GOLD, 0)])
    d.add(rect(16, 0, 8, h, fill, rx=4))
    for y in range(100, h - 60, 200):
        d.add(polygon([(20, y - 16), (34, y), (20, y + 16), (6, y)], GOLD_LIGHT, stroke=DEEP_RED, stroke_width=2))
    return d


GREY = "#9C8C90"
GREY_DARK = "#6E6064"


def round_button_off(icon, size=160):
    """A round switch button in its off look: greyed, with a maroon slash across the icon."""
    d = round_button(icon, (GREY, GREY_DARK), IVORY, GREY_DARK, size)
    s = size / 160.0
    slash = [line(40, 40, 120, 120, MAROON, 14),
             line(40, 40, 120, 120, GOLD_LIGHT, 5)]
    d.add(g(*slash, transform=tscale(s)) if s != 1 else slash)
    return d


def switch_track():
    """Track of a sliding switch; the ON and OFF captions are drawn on top, and the knob covers
    the one that does not apply."""
    w, h = 220, 100
    d = Doc(w, h)
    fill = d.linear([(0, SHADOW), (1, MAROON)])
    d.add(rect(4, 10, w - 8, h - 14, SHADOW, rx=(h - 14) / 2, opacity=0.4),
          rect(4, 4, w - 8, h - 14, GOLD, rx=(h - 14) / 2, stroke=GOLD_DARK, stroke_width=2),
          rect(12, 12, w - 24, h - 30, fill, rx=(h - 30) / 2),
          rect(26, 16, w - 52, 10, WHITE, rx=5, opacity=0.12))
    return d


def switch_knob():
    """The sliding knob: a gold bead with a small mandala."""
    size = 90
    d = Doc(size, size)
    fill = d.linear([(0, GOLD_LIGHT), (1, GOLD)])
    d.add(circle(45, 49, 40, SHADOW, opacity=0.4),
          circle(45, 45, 40, fill, stroke=GOLD_DARK, stroke_width=3),
          circle(45, 45, 31, "none", stroke=WHITE, stroke_width=2, stroke_dasharray="2 5", opacity=0.7),
          mandala(45, 45, 22, DEEP_RED, GOLD_DARK, opacity=0.85),
          ellipse(33, 26, 14, 6, WHITE, opacity=0.5))
    return d


SETTINGS_SPRITES = [
    ("ui/settings/btn_music_off.svg", lambda: round_button_off(icons.icon_music), "music switch, off look (slashed note)"),
    ("ui/settings/btn_sound_off.svg", lambda: round_button_off(icons.icon_sound), "sound switch, off look (slashed speaker)"),
    ("ui/settings/switch_track.svg", switch_track, "sliding switch track; ON / OFF captions drawn on top"),
    ("ui/settings/switch_knob.svg", switch_knob, "sliding switch knob"),
    ("ui/settings/panel_settings.svg", panel_of(880, 900), "settings panel"),
]


SPRITES = [
    ("ui/btn_play.svg", btn_play, "play button on the main menu; label drawn on top"),
    ("ui/btn_pill_gold.svg", lambda: btn_pill("gold"), "generic wide button, gold (label drawn on top)"),
    ("ui/btn_pill_rose.svg", lambda: btn_pill("rose"), "generic wide button, rose"),
    ("ui/btn_pill_maroon.svg", lambda: btn_pill("maroon"), "generic wide button, maroon"),
    ("ui/btn_close.svg", btn_close, "close a popup (cross)"),
    ("ui/coin_icon.svg", coin_icon, "one coin"),
    ("ui/coin_bar_frame.svg", coin_bar_frame, "coin bar; coin_icon sits in the left socket (centre 52,52), number label right of it"),
    ("ui/loading_bar_bg.svg", loading_bar_bg, "loading bar track"),
    ("ui/loading_bar_fill.svg", loading_bar_fill, "loading bar fill image (fill amount crops it horizontally)"),
    ("ui/panel_popup.svg", panel_of(900, 1000), "framed popup panel"),
    ("ui/panel_consent.svg", panel_of(940, 800), "privacy consent panel"),
    ("ui/panel_small.svg", panel_of(800, 600), "small popup panel (pause, exit, lock popups)"),
    ("ui/ribbon_header.svg", ribbon_header, "ribbon banner for a popup title; text drawn on the middle band"),
    ("ui/title_frame.svg", title_frame, "ornament behind the game title text"),
    ("ui/score_bar_bg.svg", score_bar_bg, "judging score bar track"),
    ("ui/score_bar_fill.svg", score_bar_fill, "judging score bar fill image"),
    ("ui/winner_crown.svg", winner_crown, "winner marker placed over the winning model"),
    ("ui/vs_badge.svg", vs_badge, "versus badge; 'VS' drawn on top as text"),
    ("ui/timer_circle.svg", timer_circle, "countdown circle; the digit is drawn on top as text"),
    ("ui/compare_line.svg", compare_line, "vertical divider between the two models during judging"),
    ("dressup/ui/category_btn_selected.svg", lambda: category_btn(True), "category button of the open category"),
    ("dressup/ui/category_btn_unselected.svg", lambda: category_btn(False), "category button, not open"),
    ("dressup/ui/item_frame_selected.svg", lambda: item_frame(True), "item slot frame, chosen last"),
    ("dressup/ui/item_frame_unselected.svg", lambda: item_frame(False), "item slot frame, not chosen"),
    ("dressup/ui/badge_ad.svg", badge_ad, "ad lock badge on an item slot"),
    ("dressup/ui/badge_coin.svg", badge_coin, "coin lock badge; price label right of the coin (x 52..140)"),
    ("dressup/ui/lock_icon.svg", lock_icon, "padlock"),
    ("dressup/ui/preview_frame.svg", preview_frame, "frame around the preview image in the lock popups"),
    ("fx/sparkle_gold.svg", sparkle_gold, "particle: gold twinkle"),
    ("fx/petal_rose.svg", petal_rose, "particle: rose petal"),
    ("fx/confetti_gold.svg", confetti(GOLD_LIGHT), "particle: confetti strip"),
    ("fx/confetti_rose.svg", confetti(ROSE), "particle: confetti strip"),
    ("fx/confetti_teal.svg", confetti(TEAL), "particle: confetti strip"),
    ("fx/confetti_plum.svg", confetti(PLUM), "particle: confetti strip"),
]

for _name, (_icon, _fills, _ink, _accent, _purpose) in ROUND.items():
    SPRITES.append((f"ui/{_name}.svg", (lambda i=_icon, f=_fills, k=_ink, a=_accent: round_button(i, f, k, a)),
                    f"round button: {_purpose}"))
SPRITES += SETTINGS_SPRITES
