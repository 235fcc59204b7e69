"""The opponent match screen: its backdrop, the player's own portrait, the unknown rival shown
before the pick, the two versus cards, the twinkles that flip-books cycle and the star-burst
particle."""

import math

from backgrounds import H, W, petals_scatter
from characters import SPLASH_LOOK, portrait
from catalog import compose
from motifs import dot_ring, dots_along, line_points, mandala, paisley, sparkle, star, toran
from palette import (BLUSH, DEEP_RED, EMERALD, GOLD, GOLD_DARK, GOLD_LIGHT, IVORY, LILAC, MAROON, PLUM, ROSE,
                     SHADOW, WHITE)
from svg import Doc, P, circle, ellipse, g, path, polygon, rect, stroke_path


def bg_match():
    """Rays from the middle of the stage, where the versus badge and the cards meet."""
    d = Doc(W, H)
    fill = d.radial([(0, DEEP_RED), (0.55, MAROON), (1, SHADOW)], 0.5, 0.55, 0.75)
    d.add(rect(0, 0, W, H, fill))
    cx, cy = W / 2, 760
    rays = []
    for k in range(24):
        a0, a1 = math.radians(k * 15), math.radians(k * 15 + 7.5)
        rays.append(polygon([(cx, cy), (cx + 2200 * math.cos(a0), cy + 2200 * math.sin(a0)),
                             (cx + 2200 * math.cos(a1), cy + 2200 * math.sin(a1))], GOLD, opacity=0.07))
    d.add(*rays)
    d.add(mandala(cx, cy, 520, GOLD, GOLD_LIGHT, opacity=0.12), dot_ring(cx, cy, 600, 64, 5, GOLD_LIGHT, opacity=0.35))
    d.add(toran(0, W, 170, [GOLD_LIGHT, "#F29A2E", ROSE], EMERALD))
    d.add(petals_scatter(23, 30, (0, 260, W, H), [ROSE, GOLD_LIGHT, BLUSH]))
    d.add(rect(30, 200, W - 60, H - 230, "none", rx=50, stroke=GOLD, stroke_width=6, opacity=0.7))
    return d


def player_portrait():
    return portrait(lambda d: compose(d, SPLASH_LOOK), IVORY, GOLD_LIGHT)


def unknown_rival():
    """The rival before the pick: a veiled silhouette and a question mark."""
    def sitter(d):
        shade = d.linear([(0, PLUM), (1, SHADOW)])
        return [path(P("M", 40, 1100, "C", 60, 560, 150, 470, 250, 460, "C", 350, 470, 440, 560, 460, 1100, "Z"), shade),
                ellipse(250, 240, 96, 120, shade),
                path(P("M", 120, 300, "C", 110, 120, 200, 60, 250, 60, "C", 300, 60, 390, 120, 380, 300,
                       "C", 420, 420, 340, 470, 250, 470, "C", 160, 470, 80, 420, 120, 300, "Z"), shade, opacity=0.8),
                stroke_path(P("M", 205, 215, "C", 205, 150, 300, 150, 300, 210, "C", 300, 250, 252, 250, 252, 300),
                            GOLD_LIGHT, 26, stroke_linecap="round"),
                circle(252, 352, 16, GOLD_LIGHT)]
    return portrait(sitter, LILAC, PLUM)


def vs_card(glow):
    """A versus card: a framed panel for the two portraits (drawn on top by the scene)."""
    w, h = 960, 1200
    d = Doc(w, h)
    body = d.linear([(0, DEEP_RED), (1, MAROON)])
    rim = GOLD_LIGHT if glow else GOLD
    parts = []
    if glow:
        halo = d.radial([(0, GOLD_LIGHT, 0.9), (1, GOLD_LIGHT, 0)], 0.5, 0.5, 0.5)
        parts.append(rect(0, 0, w, h, halo, rx=80))
    parts += [rect(24, 36, w - 48, h - 60, SHADOW, rx=60, opacity=0.45),
              rect(24, 24, w - 48, h - 60, rim, rx=60, stroke=GOLD_DARK, stroke_width=4),
              rect(44, 44, w - 88, h - 100, body, rx=46),
              rect(64, 64, w - 128, h - 140, "none", rx=34, stroke=GOLD, stroke_width=3, stroke_dasharray="3 11"),
              mandala(w / 2, h * 0.42, 360, GOLD, GOLD_LIGHT, opacity=0.16)]
    for cx, cy in ((110, 110), (w - 110, 110), (110, h - 150), (w - 110, h - 150)):
        parts.append(mandala(cx, cy, 48, GOLD_LIGHT, ROSE, opacity=0.9))
    for sx in (1, -1):
        tx = 80 if sx == 1 else w - 80
        parts.append(g(paisley(0, 0, 90, GOLD, DEEP_RED, angle=-30), transform=f"translate({tx} {h * 0.42}) scale({-sx} 1)"))
    parts.append(dots_along(line_points((160, h - 60), (w - 160, h - 60), 16), 6, GOLD_LIGHT if glow else GOLD))
    if glow:
        for x, y, r in ((150, 260, 26), (820, 220, 20), (880, 700, 28), (90, 760, 18), (480, 1090, 22)):
            parts.append(sparkle(x, y, r, WHITE))
    d.add(parts)
    return d


# A twinkle grows, flashes and fades over four frames; the flip-books cycle them.
TWINKLE_PHASES = [(0.35, 0, 0.6), (0.7, 15, 0.85), (1.0, 45, 1.0), (0.5, 60, 0.55)]


def twinkle(phase):
    size, turn, alpha = TWINKLE_PHASES[phase]
    d = Doc(120, 120)
    d.add(circle(60, 60, 34 * size, GOLD_LIGHT, opacity=0.3 * alpha),
          g(sparkle(0, 0, 56 * size, GOLD_LIGHT), sparkle(0, 0, 30 * size, WHITE),
            transform=f"translate(60 60) rotate({turn})", opacity=alpha))
    return d


def star_burst():
    d = Doc(80, 80)
    d.add(star(40, 42, 36, GOLD_DARK), star(40, 40, 36, GOLD_LIGHT, stroke=GOLD, stroke_width=3),
          circle(40, 40, 8, WHITE, opacity=0.8))
    return d


SPRITES = [
    ("backgrounds/bg_match.svg", bg_match, "opponent match screen: rays from the versus point (540, 760)"),
    ("characters/player_portrait.svg", player_portrait, "the player's bride in the versus portrait frame"),
    ("characters/opponent_unknown.svg", unknown_rival, "the rival before the pick: veiled silhouette"),
    ("ui/vs_card.svg", lambda: vs_card(False), "versus card; portraits, badge and plates drawn on top"),
    ("ui/vs_card_glow.svg", lambda: vs_card(True), "versus card lit up (flip-book frame and the second card)"),
    ("fx/star_burst.svg", star_burst, "particle: gold star of the versus burst"),
] + [(f"fx/twinkle_{k + 1}.svg", (lambda k=k: twinkle(k)), f"twinkle, frame {k + 1} of 4 (flip-book)")
     for k in range(4)]
