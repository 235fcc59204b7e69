"""Full-screen backgrounds (1080 x 1920) and the stage backdrops of category 13.
Built from a few scenic pieces: pointed arches, drapes, garlands, lanterns and floors."""

from motifs import (disks, dot_ring, dots_along, five_petal, lantern, leaf, line_points, lotus, mandala, marigold,
                    paisley, quad_points, scallop_row, sparkle, toran)
from palette import (BLUSH, DEEP_RED, EMERALD, GOLD, GOLD_DARK, GOLD_LIGHT, IVORY, MAROON, PLUM, ROSE,
                     ROYAL, SHADOW, TEAL, WHITE)
from svg import Doc, P, circle, ellipse, g, path, rect, stroke_path

W, H = 1080, 1920


def arch_d(x, bottom, w, spring, peak):
    """Pointed (cusped) arch: straight sides up to `spring`, curves meeting at `peak`."""
    return P("M", x, bottom, "L", x, spring, "C", x, spring - (spring - peak) * 0.6, x + w * 0.3, peak + 40,
             x + w / 2, peak, "C", x + w * 0.7, peak + 40, x + w, spring - (spring - peak) * 0.6, x + w, spring,
             "L", x + w, bottom, "Z")


def arch_points(x, bottom, w, spring, peak, n):
    """n points spread along the outline of arch_d (sides and both curves)."""
    def cubic(p0, p1, p2, p3, t):
        return tuple((1 - t) ** 3 * a + 3 * (1 - t) ** 2 * t * b + 3 * (1 - t) * t * t * c + t ** 3 * d
                     for a, b, c, d in zip(p0, p1, p2, p3))
    left = [(x, bottom - (bottom - spring) * f) for f in (0.1, 0.35, 0.6, 0.85)]
    rise = (spring - peak) * 0.6
    curve_l = [cubic((x, spring), (x, spring - rise), (x + w * 0.3, peak + 40), (x + w / 2, peak), t)
               for t in (0.15, 0.4, 0.65, 0.9)]
    pts = left + curve_l
    pts += [(2 * x + w - px, py) for px, py in reversed(pts)]
    step = max(1, len(pts) // n)
    return pts[::step]


def petals_scatter(seed, n, area, colours, size=(10, 22)):
    """Deterministic scatter of petals and twinkles over an area."""
    x0, y0, x1, y1 = area
    parts = []
    state = seed
    for k in range(n):
        state = (state * 1103515245 + 12345) % (2 ** 31)
        x = x0 + (state % 10007) / 10007 * (x1 - x0)
        state = (state * 1103515245 + 12345) % (2 ** 31)
        y = y0 + (state % 10009) / 10009 * (y1 - y0)
        r = size[0] + (k * 7 % (size[1] - size[0] + 1))
        colour = colours[k % len(colours)]
        if k % 3 == 0:
            parts.append(sparkle(x, y, r * 0.8, colour, opacity=0.7))
        else:
            parts.append(path(P("M", 0, -r, "C", r, -r * 0.5, r, r * 0.5, 0, r, "C", -r * 0.6, r * 0.4, -r * 0.6, -r * 0.5, 0, -r, "Z"),
                              colour, opacity=0.75, transform=f"translate({x:.1f} {y:.1f}) rotate({k * 47 % 360})"))
    return parts


def drapes(colour, trim, left=True, right=True):
    parts = []
    for side in ((0,) if left else ()) + ((1,) if right else ()):
        sx = 1 if side == 0 else -1
        x0 = 0 if side == 0 else W
        d = P("M", x0, 0, "L", x0 + sx * 300, 0, "C", x0 + sx * 220, 500, x0 + sx * 120, 700, x0 + sx * 170, 1000,
              "C", x0 + sx * 100, 1200, x0 + sx * 90, 1500, x0 + sx * 140, H, "L", x0, H, "Z")
        parts.append(path(d, colour))
        for k in range(3):
            parts.append(stroke_path(P("M", x0 + sx * (60 + 70 * k), 0, "C", x0 + sx * (40 + 60 * k), 600,
                                       x0 + sx * (30 + 40 * k), 1200, x0 + sx * (40 + 30 * k), H), SHADOW, 6, opacity=0.18))
        parts.append(stroke_path(P("M", x0 + sx * 300, 0, "C", x0 + sx * 220, 500, x0 + sx * 120, 700, x0 + sx * 170, 1000,
                                   "C", x0 + sx * 100, 1200, x0 + sx * 90, 1500, x0 + sx * 140, H), trim, 12))
        parts.append(g(ellipse(x0 + sx * 170, 1000, 30, 16, trim), circle(x0 + sx * 170, 1000, 10, DEEP_RED)))
    return parts


def floor(d, top, colour_a, colour_b, y=1560):
    fill = d.linear([(0, colour_a), (1, colour_b)])
    return [path(P("M", 0, y, "Q", W / 2, y - 60, W, y, "L", W, H, "L", 0, H, "Z"), fill),
            path(P("M", 0, y, "Q", W / 2, y - 60, W, y), "none", stroke=top, stroke_width=10)]


def platform(y=1640):
    return [ellipse(W / 2, y + 30, 470, 70, SHADOW, opacity=0.25),
            ellipse(W / 2, y, 460, 66, GOLD), ellipse(W / 2, y - 10, 440, 58, IVORY),
            ellipse(W / 2, y - 10, 400, 46, "none", stroke=ROSE, stroke_width=4, stroke_dasharray="6 14")]


def bg_splash():
    d = Doc(W, H)
    fill = d.radial([(0, DEEP_RED), (0.7, MAROON), (1, SHADOW)], 0.5, 0.4, 0.8)
    d.add(rect(0, 0, W, H, fill))
    d.add(mandala(W / 2, 820, 620, GOLD, GOLD_LIGHT, opacity=0.12))
    d.add(mandala(W / 2, 820, 380, GOLD_LIGHT, ROSE, opacity=0.14))
    d.add(dot_ring(W / 2, 820, 470, 60, 5, GOLD_LIGHT, opacity=0.4))
    d.add(path(arch_d(120, H, 840, 700, 330), "none", stroke=GOLD, stroke_width=10, opacity=0.6))
    d.add(toran(0, W, 40, [GOLD_LIGHT, "#F29A2E", ROSE], EMERALD))
    d.add(petals_scatter(7, 40, (0, 100, W, H), [ROSE, GOLD_LIGHT, BLUSH]))
    d.add(floor(d, GOLD, MAROON, SHADOW, 1680))
    return d


def bg_menu():
    d = Doc(W, H)
    wall = d.linear([(0, BLUSH), (1, ROSE)])
    sky = d.linear([(0, "#3A2A6E"), (0.6, PLUM), (1, "#F29A6A")])
    d.add(rect(0, 0, W, H, wall))
    d.add(path(arch_d(140, 1500, 800, 600, 220), GOLD))
    d.add(path(arch_d(170, 1500, 740, 620, 260), sky))
    for k, (x, y) in enumerate(((300, 420), (720, 360), (540, 300), (420, 520), (820, 520), (640, 460))):
        d.add(sparkle(x, y, 10 + 4 * (k % 3), IVORY, opacity=0.85))
    d.add(circle(760, 430, 54, IVORY, opacity=0.9), circle(782, 416, 50, PLUM, opacity=0.9))
    # distant palace domes in the window
    for x, r in ((300, 90), (540, 140), (780, 90)):
        d.add(path(P("M", x - r, 1180, "C", x - r, 1180 - r * 1.4, x, 1180 - r * 1.6, x, 1180 - r * 1.9,
                     "C", x, 1180 - r * 1.6, x + r, 1180 - r * 1.4, x + r, 1180, "Z"), "#F6C7A8", opacity=0.8))
    d.add(rect(170, 1180, 740, 320, "#F6C7A8", opacity=0.8))
    d.add(dots_along(line_points((190, 1250), (890, 1250), 14), 10, GOLD_LIGHT, opacity=0.6))
    d.add(stroke_path(arch_d(170, 1500, 740, 620, 260), GOLD_LIGHT, 8))
    for x in (110, 970):
        d.add(rect(x - 40, 560, 80, 960, IVORY), rect(x - 50, 540, 100, 30, GOLD), rect(x - 50, 1500, 100, 40, GOLD))
        d.add(dots_along(line_points((x, 620), (x, 1480), 12), 8, ROSE))
    d.add(toran(0, W, 60, [GOLD_LIGHT, "#F29A2E", DEEP_RED], EMERALD))
    for x, y, c in ((220, 120, DEEP_RED), (540, 150, GOLD), (860, 120, PLUM)):
        d.add(stroke_path(P("M", x, 0, "L", x, y), GOLD, 3), lantern(x, y, 120, c))
    d.add(floor(d, GOLD, "#E7A9A0", "#C97A78", 1520))
    d.add(mandala(W / 2, 1760, 200, IVORY, GOLD_LIGHT, opacity=0.35))
    return d


def bg_loading():
    d = Doc(W, H)
    fill = d.linear([(0, MAROON), (1, DEEP_RED)])
    d.add(rect(0, 0, W, H, fill))
    for k, y in enumerate(range(120, H, 240)):
        for x in range(60 if k % 2 else 180, W, 240):
            d.add(paisley(x, y, 60, GOLD, DEEP_RED, angle=20))
    d.add(circle(W / 2, 880, 430, MAROON, opacity=0.85), mandala(W / 2, 880, 440, GOLD, GOLD_LIGHT, opacity=0.5),
          dot_ring(W / 2, 880, 455, 72, 5, GOLD_LIGHT))
    d.add(petals_scatter(11, 24, (0, 0, W, H), [ROSE, GOLD_LIGHT]))
    return d


def bg_selection():
    d = Doc(W, H)
    fill = d.linear([(0, IVORY), (1, BLUSH)])
    d.add(rect(0, 0, W, H, fill))
    for k, y in enumerate(range(80, H, 160)):
        for x in range(80 if k % 2 else 160, W, 160):
            d.add(lotus(x, y, 44, ROSE, GOLD_LIGHT, opacity=0.35))
    d.add(rect(30, 30, W - 60, H - 60, "none", rx=50, stroke=GOLD, stroke_width=8),
          rect(52, 52, W - 104, H - 104, "none", rx=36, stroke=ROSE, stroke_width=3, stroke_dasharray="4 14"))
    d.add(toran(40, W - 40, 60, [GOLD_LIGHT, "#F29A2E", DEEP_RED], EMERALD))
    return d


def bg_dressup():
    d = Doc(W, H)
    wall = d.linear([(0, "#F3C9C4"), (1, BLUSH)])
    d.add(rect(0, 0, W, H, wall))
    d.add(mandala(W / 2, 700, 520, WHITE, GOLD_LIGHT, opacity=0.25))
    d.add(drapes(DEEP_RED, GOLD))
    d.add(scallop_row(0, W, 0, 60, MAROON), dots_along(line_points((0, 60), (W, 60), 18), 7, GOLD_LIGHT))
    d.add(floor(d, GOLD, "#E7A9A0", "#C97A78", 1560))
    d.add(platform())
    return d


def bg_event_panel():
    d = Doc(W, H)
    fill = d.linear([(0, BLUSH), (1, "#F3C9C4")])
    d.add(rect(0, 0, W, H, fill))
    for x, y in ((0, 0), (W, 0), (0, H), (W, H)):
        d.add(mandala(x, y, 300, ROSE, GOLD_LIGHT, opacity=0.6))
    d.add(rect(24, 24, W - 48, H - 48, "none", rx=60, stroke=GOLD, stroke_width=10))
    d.add(petals_scatter(23, 30, (60, 60, W - 60, H - 60), [ROSE, GOLD_LIGHT, WHITE]))
    return d


def stage_mandap(d):
    """Default stage: a mandap with four pillars, a draped canopy and a flower curtain."""
    back = d.linear([(0, "#F8DCCB"), (1, "#F3C9C4")])
    parts = [rect(0, 0, W, H, back), mandala(W / 2, 760, 440, GOLD_LIGHT, ROSE, opacity=0.3)]
    for x in range(70, W, 100):
        parts.append(dots_along(line_points((x, 200), (x, 1150), 18), 9, WHITE if x % 200 == 70 else GOLD_LIGHT, opacity=0.9))
    parts.append(path(P("M", 0, 120, "Q", W / 2, 380, W, 120, "L", W, 0, "L", 0, 0, "Z"), DEEP_RED))
    parts.append(path(P("M", 0, 120, "Q", W / 2, 380, W, 120), "none", stroke=GOLD, stroke_width=16))
    for x in (120, 960):
        parts.append(rect(x - 36, 180, 72, 1400, GOLD_LIGHT, stroke=GOLD_DARK, stroke_width=3))
        parts.append(dots_along(line_points((x, 220), (x, 1540), 16), 10, DEEP_RED))
        parts.append(marigold(x, 180, 50, "#F29A2E", GOLD))
    parts.append(toran(60, W - 60, 150, [GOLD_LIGHT, "#F29A2E", ROSE], EMERALD))
    parts.extend(floor(d, GOLD, "#E7A9A0", "#C97A78", 1560))
    parts.extend(platform())
    return parts


MARIGOLD_WALL = ["#F29A2E", GOLD_LIGHT, "#E26D2A"]


def marigold_wall():
    """(x, y, colour) of each flower on the marigold stage's wall."""
    return [(x, y, MARIGOLD_WALL[(k + j) % 3])
            for k, x in enumerate(range(40, W, 80)) for j, y in enumerate(range(40 + (k % 2) * 40, 1500, 80))]


def stage_marigold(d, small=False):
    """The marigold wall stage; `small` draws each flower as a plain round head with its heart,
    for pictures where a flower is a pixel or two across."""
    back = d.linear([(0, "#FBD38A"), (1, "#F29A2E")])
    parts = [rect(0, 0, W, H, back)]
    wall = marigold_wall()
    if small:
        for colour in MARIGOLD_WALL:
            parts.append(path(disks([(x, y) for x, y, c in wall if c == colour], 22), colour))
        parts.append(path(disks([(x, y) for x, y, _ in wall], 22 * 0.35), GOLD))
    else:
        parts.extend(marigold(x, y, 22, colour, GOLD) for x, y, colour in wall)
    parts.append(path(arch_d(190, 1560, 700, 700, 300), IVORY, opacity=0.9))
    parts.append(stroke_path(arch_d(190, 1560, 700, 700, 300), DEEP_RED, 16))
    parts.append(mandala(W / 2, 860, 280, ROSE, GOLD, opacity=0.45))
    parts.extend(floor(d, DEEP_RED, "#E7A9A0", "#C97A78", 1560))
    parts.extend(platform())
    return parts


def stage_palace_night(d):
    sky = d.linear([(0, "#1E1B4B"), (0.7, ROYAL), (1, PLUM)])
    parts = [rect(0, 0, W, H, sky)]
    for k in range(40):
        x, y = (k * 263) % W, (k * 137) % 900
        parts.append(sparkle(x, y, 5 + k % 4, IVORY, opacity=0.8))
    parts.append(circle(820, 260, 80, IVORY, opacity=0.9))
    for x, r in ((200, 150), (540, 240), (880, 150)):
        parts.append(path(P("M", x - r, 1300, "C", x - r, 1300 - r * 1.4, x, 1300 - r * 1.6, x, 1300 - r * 2,
                            "C", x, 1300 - r * 1.6, x + r, 1300 - r * 1.4, x + r, 1300, "Z"), "#F6E0C8"))
    parts.append(rect(40, 1200, 1000, 400, "#F6E0C8"))
    for x in range(100, W, 140):
        parts.append(path(arch_d(x - 40, 1560, 80, 1340, 1260), "#3A2A6E"))
        parts.append(circle(x, 1460, 10, GOLD_LIGHT))
    for k, x in enumerate(range(90, W, 150)):
        y = 380 + (k % 3) * 90
        parts.append(stroke_path(P("M", x, 0, "L", x, y), GOLD, 3))
        parts.append(lantern(x, y, 110, [DEEP_RED, GOLD, ROSE, TEAL][k % 4]))
    parts.extend(floor(d, GOLD, "#4C3A7A", "#2A1F4E", 1560))
    parts.extend(platform())
    return parts


def stage_garden(d):
    sky = d.linear([(0, "#CDEBD9"), (1, "#F6D6D6")])
    parts = [rect(0, 0, W, H, sky)]
    for x, r, c in ((120, 260, "#7FBF8E"), (960, 260, "#7FBF8E"), (300, 200, "#5FA873"), (780, 200, "#5FA873")):
        parts.append(circle(x, 1300, r, c))
    parts.append(path(arch_d(200, 1580, 680, 760, 340), "none", stroke="#3F8F5A", stroke_width=46))
    for k, (x, y) in enumerate(arch_points(200, 1560, 680, 760, 340, 30)):
        parts.append(leaf(x + 14, y + 6, 30, k * 47, EMERALD))
        parts.append(five_petal(x, y, 22, [WHITE, ROSE, "#F3A6BF"][k % 3], GOLD_LIGHT))
    for k in range(9):
        y0 = 140 + k * 10
        pts = quad_points((0, y0), (W / 2, y0 + 220), (W, y0), 16)
        if k % 3 == 0:
            parts.append(stroke_path(P("M", 0, y0, "Q", W / 2, y0 + 220, W, y0), "#C9B79A", 2))
            parts.append(dots_along(pts, 7, GOLD_LIGHT))
    parts.extend(floor(d, "#3F8F5A", "#9ED0A9", "#6FB07E", 1560))
    parts.extend(platform())
    return parts


def stage_royal_drapes(d):
    back = d.linear([(0, ROYAL), (1, "#1E3770")])
    parts = [rect(0, 0, W, H, back), mandala(W / 2, 720, 500, GOLD_LIGHT, IVORY, opacity=0.22)]
    for k in range(6):
        x = 90 + k * 180
        parts.append(path(P("M", x - 90, 0, "Q", x, 160, x + 90, 0, "Z"), IVORY, opacity=0.85))
        parts.append(stroke_path(P("M", x - 90, 0, "Q", x, 160, x + 90, 0), GOLD, 8))
    parts.extend(drapes(IVORY, GOLD))
    parts.append(g(stroke_path(P("M", W / 2, 0, "L", W / 2, 200), GOLD, 6),
                   ellipse(W / 2, 240, 160, 40, GOLD), *[stroke_path(P("M", W / 2 - 140 + 28 * k, 250, "L", W / 2 - 140 + 28 * k, 330),
                                                                      GOLD_LIGHT, 3) for k in range(11)],
                   *[circle(W / 2 - 140 + 28 * k, 336, 7, WHITE) for k in range(11)]))
    parts.extend(floor(d, GOLD, "#3A4F8A", "#1E2E5A", 1560))
    parts.extend(platform())
    return parts


BACKDROPS = [stage_marigold, stage_palace_night, stage_garden, stage_royal_drapes]


def stage(builder):
    d = Doc(W, H)
    d.add(builder(d))
    return d


SPRITES = [
    ("backgrounds/bg_splash.svg", bg_splash, "splash and consent screen background"),
    ("backgrounds/bg_menu.svg", bg_menu, "main menu background (palace window)"),
    ("backgrounds/bg_loading.svg", bg_loading, "loading scene background; ring centre at (540, 880) for bride_full"),
    ("backgrounds/bg_selection.svg", bg_selection, "challenge selection background"),
    ("backgrounds/bg_dressup.svg", bg_dressup, "dress-up scene: wall, drapes and floor behind the interface"),
    ("backgrounds/bg_event_panel.svg", bg_event_panel, "events panel and event screens background"),
    ("backgrounds/bg_stage_default.svg", lambda: stage(stage_mandap),
     "default backdrop of the stage (category 13's default sprite `BG`); platform centre (540, 1630)"),
]
