"""Writes the flytrap's art and the storyboard of its treatment video.

Run: python3 assets/patients/flytrap/art/make_art.py   (standard library only)
The SVG files and the storyboard are committed; rerun this after a change.

The treatment video is drawn on a 1280x720 design sheet: every moving part
(the upper trap with the eyes, the jaw, the swollen chin, the hammer, the
x-ray bones, the props of the three therapies) is its own SVG cropped to its
box, and the storyboard places each one by its centre on that sheet. The
jaw is the part that moves: knocked a little further back into place by
every hammer tap, until it clicks home.

Scene times are those the flytrap's controller pauses, loops and seeks at
(flytrapPatient.json); every one of them is a visible cut in the video.
"""

import json
import os
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ASSETS, "art", "generator"))

from common import (  # noqa: E402
    OL, WHITE, Style, circle, ellipse, rect, path, line, poly, group, tube, sparkle, star, heart, svg, n,
    radial_gradient, linear_gradient, to_gray, to_shadow,
)
import figures  # noqa: E402

W, H = 1280, 720
LEAF, LIGHT, DARK = "#8fd45a", "#c6ec7a", "#5ea838"
POT, POT_D = "#f08a5d", "#c9623d"
INSIDE, TONGUE = "#8e2a45", "#ff7f9e"
BONE, XRAY = "#cfe8ff", "#0d1b2a"
RED = "#ff4d5e"

# The head on the design sheet: a wide pod, the mouth (lip line) across it.
HX, HY, HRX, HRY = 640, 330, 300, 210
LIP = 342


def piece(box, body, defs=None):
    """An SVG of the design-sheet box (x, y, w, h) holding `body` drawn in sheet coordinates."""
    x, y, w, h = box
    return svg(w, h, group(body, transform=f"translate({n(-x)} {n(-y)})"), defs)


def place(box):
    """Storyboard centre and height (fractions, y from the bottom) of a sheet box."""
    x, y, w, h = box
    return [round((x + w / 2) / W, 4), round(1 - (y + h / 2) / H, 4)], round(h / H, 4)


# ---------------------------------------------------------------- the flytrap

HEAD_BOX = (300, 40, 680, 350)
JAW_BOX = (320, 300, 640, 260)
INSIDE_BOX = (350, 270, 580, 170)
CHIN_BOX = (424, 464, 432, 152)
POT_BOX = (400, 470, 480, 250)


def upper_lip():
    return f"M{HX - HRX + 4} {LIP}Q{HX} {LIP + 34} {HX + HRX - 4} {LIP}"


def head(mood):
    Style.sw = 9
    out = []
    # leaf tufts on top
    out.append(path("M612 138C596 90 620 62 636 48C650 74 654 106 636 138Z", LIGHT, sw=7))
    out.append(path("M652 142C676 102 712 96 730 96C722 124 702 144 670 152Z", LIGHT, sw=7))
    d = f"M{HX - HRX} {LIP}A{HRX} {HRY} 0 0 1 {HX + HRX} {LIP}Q{HX} {LIP + 34} {HX - HRX} {LIP}Z"
    out.append(path(d, LEAF))
    out.append(path(f"M{HX - 200} 200Q{HX} 140 {HX + 200} 200", None, stroke=DARK, sw=5))
    # teeth hanging from the upper lip
    for i in range(11):
        x = HX - 250 + i * 50
        y = LIP + 14 - abs(x - HX) * 0.05
        out.append(poly([(x - 12, y - 8), (x, y + 30), (x + 12, y - 8)], WHITE, sw=5))
    out.append(path(upper_lip(), None, sw=10))
    out.append(figures.eyes(HX, 236, 96, 54, mood))
    if mood == "sad":
        out.append(figures.tear(HX - 170, 300, 15))
    else:
        out.append(figures.blush(HX - 190, 290, 34))
        out.append(figures.blush(HX + 190, 290, 34))
        out.append(sparkle(HX + 270, 170, 22))
    return out


def jaw():
    Style.sw = 9
    out = []
    d = f"M{HX - HRX + 8} {LIP + 6}Q{HX} {LIP + 40} {HX + HRX - 8} {LIP + 6}A{HRX - 8} {HRY - 10} 0 0 1 {HX - HRX + 8} {LIP + 6}Z"
    out.append(path(d, LEAF))
    out.append(path(f"M{HX - 170} 480Q{HX} 520 {HX + 170} 480", None, stroke=DARK, sw=5))
    for i in range(10):
        x = HX - 225 + i * 50
        y = LIP + 20 - abs(x - HX) * 0.05
        out.append(poly([(x - 11, y + 8), (x, y - 24), (x + 11, y + 8)], WHITE, sw=5))
    out.append(path(f"M{HX - HRX + 8} {LIP + 6}Q{HX} {LIP + 40} {HX + HRX - 8} {LIP + 6}", None, sw=10))
    # the hinges at both ends of the jaw
    for x in (HX - HRX + 20, HX + HRX - 20):
        out.append(circle(x, LIP + 8, 14, DARK, sw=6))
    return out


def mouth_inside():
    Style.sw = 8
    return [
        ellipse(HX, 352, 280, 74, INSIDE),
        ellipse(HX, 392, 120, 30, TONGUE, None),
    ]


def chin():
    Style.sw = 8
    cx, cy = 640, 540
    out = [
        ellipse(cx, cy, 150, 66, "#ff7a7a"),
        ellipse(cx - 50, cy - 22, 48, 18, "#ffc2c2", None),
    ]
    for side in (-1, 1):
        for dy, ry in ((-30, -34), (10, 4), (46, 42)):
            out.append(line(cx + side * 168, cy + dy, cx + side * 206, cy + ry, stroke=RED, sw=10))
    return out


def pot():
    Style.sw = 9
    out = []
    out.append(tube("M640 560C626 600 654 620 640 660", LEAF, 44))
    out.append(path("M634 640C570 610 500 626 452 590C512 560 600 574 634 640Z", LEAF))
    out.append(path("M646 630C710 600 780 612 830 576C770 548 680 562 646 630Z", LEAF))
    out.append(poly([(470, 660), (810, 660), (790, 760), (490, 760)], POT))
    out.append(rect(444, 630, 392, 56, 24, POT_D))
    out.append(heart(640, 712, 44, "#ffd0b8", sw=6))
    return out


def backdrop():
    Style.sw = 8
    out = [rect(0, 0, W, H, 0, "#e3f6e8", None)]
    for x in range(0, W, 160):
        out.append(line(x, 0, x, 600, stroke="#cdebd6", sw=6))
    out.append(rect(0, 600, W, 120, 0, "#bfe0a8", None))
    out.append(line(0, 600, W, 600, sw=8))
    # big jungle leaves in the corners
    for cx, cy, rot in ((70, 120, 30), (1210, 110, -30), (90, 520, -20), (1190, 520, 20)):
        out.append(group(
            path(f"M{cx} {cy - 110}C{cx + 70} {cy - 40} {cx + 60} {cy + 60} {cx} {cy + 110}"
                 f"C{cx - 60} {cy + 60} {cx - 70} {cy - 40} {cx} {cy - 110}Z", "#9ad66b"),
            line(cx, cy - 90, cx, cy + 100, stroke=DARK, sw=5),
            transform=f"rotate({rot} {cx} {cy})"))
    return out


# ---------------------------------------------------------------- the x-ray

XHEAD_BOX = HEAD_BOX
XJAW_BOX = JAW_BOX


def xray_screen():
    Style.sw = 8
    out = [rect(0, 0, W, H, 0, XRAY, None)]
    for x in range(0, W + 1, 80):
        out.append(line(x, 0, x, H, stroke="#16304a", sw=3))
    for y in range(0, H + 1, 80):
        out.append(line(0, y, W, y, stroke="#16304a", sw=3))
    for x, y, dx, dy in ((40, 40, 1, 1), (W - 40, 40, -1, 1), (40, H - 40, 1, -1), (W - 40, H - 40, -1, -1)):
        out.append(path(f"M{x} {y + dy * 70}L{x} {y}L{x + dx * 70} {y}", None, stroke=BONE, sw=8))
    return out


def xray_head():
    out = []
    d = f"M{HX - HRX} {LIP}A{HRX} {HRY} 0 0 1 {HX + HRX} {LIP}"
    out.append(path(d, None, stroke=BONE, sw=12))
    out.append(path(upper_lip(), None, stroke=BONE, sw=10))
    for x in (HX - 96, HX + 96):
        out.append(ellipse(x, 236, 58, 64, None, stroke=BONE, sw=9))
    for i in range(11):
        x = HX - 250 + i * 50
        y = LIP + 14 - abs(x - HX) * 0.05
        out.append(poly([(x - 12, y - 8), (x, y + 30), (x + 12, y - 8)], "#eef7ff", None))
    return out


def xray_jaw():
    out = []
    d = f"M{HX - HRX + 8} {LIP + 6}Q{HX} {LIP + 40} {HX + HRX - 8} {LIP + 6}A{HRX - 8} {HRY - 10} 0 0 1 {HX - HRX + 8} {LIP + 6}"
    out.append(path(d, None, stroke=BONE, sw=12))
    for i in range(10):
        x = HX - 225 + i * 50
        y = LIP + 20 - abs(x - HX) * 0.05
        out.append(poly([(x - 11, y + 8), (x, y - 24), (x + 11, y + 8)], "#eef7ff", None))
    for x in (HX - HRX + 20, HX + HRX - 20):
        out.append(circle(x, LIP + 8, 18, "#ffcc66", None))
    return out


def xray_scan():
    g = linear_gradient("scan", [(0, "#4fc3f7", 0), (0.5, "#b3ecff", 0.95), (1, "#4fc3f7", 0)], 0, 0, 0, 1)
    return svg(1100, 60, rect(0, 0, 1100, 60, 0, "url(#scan)", None), g)


def xray_mark():
    Style.sw = 12
    out = [circle(110, 110, 90, None, stroke=RED, sw=14)]
    out.append(circle(110, 110, 64, None, stroke="#ff9aa5", sw=6))
    return svg(220, 220, out)


def xray_finder():
    """Viewfinder corners around the head: the x-ray is ready to take."""
    Style.sw = 10
    out = []
    for x, y, dx, dy in ((20, 20, 1, 1), (580, 20, -1, 1), (20, 500, 1, -1), (580, 500, -1, -1)):
        out.append(path(f"M{x} {y + dy * 90}L{x} {y}L{x + dx * 90} {y}", None, stroke="#ffd84a", sw=14))
    out.append(line(300, 230, 300, 290, stroke="#ffd84a", sw=8))
    out.append(line(270, 260, 330, 260, stroke="#ffd84a", sw=8))
    return svg(600, 520, out)


def xray_arrow():
    Style.sw = 8
    d = "M200 40Q120 20 70 70L48 50L40 130L118 118L96 96Q130 64 200 80Z"
    return svg(240, 160, path(d, "#ffb347"))


# ---------------------------------------------------------------- props


def hammer():
    """A toy rubber mallet, head at the top-left, handle to the bottom-right."""
    Style.sw = 9
    body = [
        tube("M150 150L262 262", "#ffd84a", 30),
        rect(40, 70, 180, 100, 40, "#ff6f8e", rot=-45),
        rect(60, 92, 40, 56, 14, "#ffb0c4", None, rot=-45),
        rect(160, 92, 40, 56, 14, "#ffb0c4", None, rot=-45),
    ]
    return svg(300, 300, body)


def bonk():
    Style.sw = 8
    return svg(220, 220, [star(110, 110, 100, "#fff06a", inner=0.45, points=8), star(110, 110, 48, WHITE, None, inner=0.5, points=8)])


def click_spark():
    Style.sw = 6
    out = [sparkle(110, 110, 90, "#fff6a8")]
    for a in range(0, 360, 45):
        import math
        r1, r2 = 96, 110
        x1, y1 = 110 + r1 * math.cos(math.radians(a)), 110 + r1 * math.sin(math.radians(a))
        x2, y2 = 110 + r2 * math.cos(math.radians(a)), 110 + r2 * math.sin(math.radians(a))
        out.append(line(x1, y1, x2, y2, stroke="#ffd84a", sw=8))
    return svg(220, 220, out)


def question_mark(cx, cy, s, color):
    d = (f"M{n(cx - s * 0.45)} {n(cy - s * 0.45)}Q{n(cx - s * 0.45)} {n(cy - s)} {n(cx)} {n(cy - s)}"
         f"Q{n(cx + s * 0.5)} {n(cy - s)} {n(cx + s * 0.5)} {n(cy - s * 0.5)}Q{n(cx + s * 0.5)} {n(cy - s * 0.15)} {n(cx)} {n(cy)}"
         f"L{n(cx)} {n(cy + s * 0.25)}")
    return [path(d, None, stroke=color, sw=s * 0.28), circle(cx, cy + s * 0.62, s * 0.16, color, None)]


def thought():
    Style.sw = 8
    out = [
        circle(40, 250, 16, WHITE), circle(80, 212, 24, WHITE),
        ellipse(190, 110, 140, 96, WHITE),
        question_mark(190, 118, 60, "#7a5cff"),
    ]
    return svg(340, 280, out)


def note(cx, cy, s, color):
    return [
        ellipse(cx, cy, s * 0.42, s * 0.32, color, rot=-20),
        line(cx + s * 0.38, cy - s * 0.1, cx + s * 0.38, cy - s * 1.3, sw=s * 0.14),
        path(f"M{n(cx + s * 0.38)} {n(cy - s * 1.3)}Q{n(cx + s * 0.9)} {n(cy - s * 1.1)} {n(cx + s * 0.8)} {n(cy - s * 0.6)}", None, sw=s * 0.14),
    ]


def notes():
    Style.sw = 7
    return svg(240, 220, [note(70, 170, 90, "#ff7fa8"), note(170, 120, 70, "#7a5cff")])


def microphone_body(cx, cy, s):
    return [
        tube(f"M{n(cx)} {n(cy + s * 0.3)}L{n(cx)} {n(cy + s * 1.2)}", "#4a4f63", s * 0.22),
        rect(cx - s * 0.3, cy + s * 1.15, s * 0.6, s * 0.16, s * 0.06, "#4a4f63"),
        ellipse(cx, cy, s * 0.42, s * 0.46, "#c8d2e0"),
        path(f"M{n(cx - s * 0.36)} {n(cy)}L{n(cx + s * 0.36)} {n(cy)}M{n(cx)} {n(cy - s * 0.42)}L{n(cx)} {n(cy + s * 0.42)}",
             None, stroke="#8e9ab0", sw=s * 0.05),
        rect(cx - s * 0.44, cy + s * 0.18, s * 0.88, s * 0.2, s * 0.08, "#ff6f8e"),
    ]


def microphone():
    Style.sw = 8
    return svg(220, 320, microphone_body(110, 100, 170))


def waves():
    Style.sw = 8
    out = []
    for r in (50, 90, 130):
        out.append(path(f"M{40 + r * 0.5} {110 - r * 0.8}Q{40 + r * 1.1} 110 {40 + r * 0.5} {110 + r * 0.8}", None,
                        stroke="#7a5cff", sw=10))
    return svg(200, 220, out)


def no_mark():
    Style.sw = 10
    return svg(240, 240, [circle(120, 120, 104, WHITE, stroke=RED, sw=20),
                          line(70, 70, 170, 170, stroke=RED, sw=24), line(170, 70, 70, 170, stroke=RED, sw=24)])


def lamp_body(cx, cy, s):
    """The red-light therapy lamp: a round head with red bulbs on a bent arm."""
    return [
        tube(f"M{n(cx + s * 0.3)} {n(cy - s * 0.2)}Q{n(cx + s * 0.9)} {n(cy - s * 0.9)} {n(cx + s * 1.3)} {n(cy - s * 0.4)}",
             "#d3dcea", s * 0.12),
        ellipse(cx, cy, s * 0.62, s * 0.42, "#ff8a65", rot=-25),
        ellipse(cx - s * 0.08, cy + s * 0.08, s * 0.46, s * 0.28, "#ffe0d6", None, rot=-25),
        [circle(cx + dx * s, cy + dy * s, s * 0.09, "#ff2d4a", None)
         for dx, dy in ((-0.3, 0.2), (-0.05, 0.05), (0.2, -0.1), (-0.18, -0.06), (0.06, 0.2))],
    ]


def red_light():
    Style.sw = 9
    return svg(420, 320, lamp_body(150, 200, 200))


def red_glow():
    g = radial_gradient("glow", [(0, "#ff3050", 0.75), (0.6, "#ff5a6e", 0.35), (1, "#ff5a6e", 0)])
    return svg(600, 400, ellipse(300, 200, 300, 200, "url(#glow)", None), g)


# ---------------------------------------------------------------- pictures in the prefab


def shot_button():
    """Step 1, first button: the x-ray shutter."""
    Style.sw = 10
    return svg(200, 200, [
        circle(100, 100, 90, "#4fc3f7"),
        rect(52, 74, 96, 66, 14, WHITE),
        rect(80, 60, 40, 18, 6, WHITE),
        circle(100, 107, 22, "#4fc3f7"),
    ])


def zoom_button():
    """Step 1, second button: a closer look at the jaw."""
    Style.sw = 10
    return svg(200, 200, [
        circle(100, 100, 90, "#ffb347"),
        tube("M118 118L150 150", WHITE, 16, sw=8),
        circle(88, 88, 38, WHITE),
        circle(88, 88, 22, "#cfe8ff", None),
    ])


def hammer_spot():
    """Step 2: the ring on the jaw where the hammer knocks."""
    Style.sw = 8
    out = [circle(110, 110, 96, None, stroke=WHITE, sw=14, stroke_dasharray="24 16"),
           circle(110, 110, 96, None, stroke="#ff6f8e", sw=6, stroke_dasharray="24 16")]
    return svg(220, 220, out)


def frame():
    """The screen around the treatment video."""
    Style.sw = 12
    return svg(1720, 1020, [rect(10, 10, 1700, 1000, 60, "#7a5cff"), rect(50, 50, 1620, 920, 30, "#2a2140", None)])


# ---------------------------------------------------------------- toolbox items (240x240, like the toolbox's icons)


def item_red_light():
    Style.sw = 7
    rays = [line(40 + dx, 190 + dy, 10 + dx, 220 + dy, stroke="#ff2d4a", sw=9) for dx, dy in ((0, -30), (24, 0), (48, 12))]
    return svg(240, 240, lamp_body(100, 130, 92) + rays)


def item_microphone():
    Style.sw = 7
    return svg(240, 240, group(microphone_body(120, 70, 120), transform="rotate(-25 120 120)"))


def item_song():
    Style.sw = 7
    return svg(240, 240, [note(80, 180, 100, "#ff7fa8"), note(170, 120, 80, "#7a5cff")])


# ---------------------------------------------------------------- files

def files():
    yield "backdrop.svg", svg(W, H, backdrop())
    yield "pot.svg", piece(POT_BOX, pot())
    yield "head_sad.svg", piece(HEAD_BOX, head("sad"))
    yield "head_happy.svg", piece(HEAD_BOX, head("happy"))
    yield "jaw.svg", piece(JAW_BOX, jaw())
    yield "mouth_inside.svg", piece(INSIDE_BOX, mouth_inside())
    yield "chin_swollen.svg", piece(CHIN_BOX, chin())
    yield "xray_screen.svg", svg(W, H, xray_screen())
    yield "xray_head.svg", piece(XHEAD_BOX, xray_head())
    yield "xray_jaw.svg", piece(XJAW_BOX, xray_jaw())
    yield "xray_scan.svg", xray_scan()
    yield "xray_mark.svg", xray_mark()
    yield "xray_arrow.svg", xray_arrow()
    yield "xray_finder.svg", xray_finder()
    yield "hammer.svg", hammer()
    yield "bonk.svg", bonk()
    yield "click.svg", click_spark()
    yield "thought.svg", thought()
    yield "notes.svg", notes()
    yield "microphone.svg", microphone()
    yield "waves.svg", waves()
    yield "no.svg", no_mark()
    yield "red_light.svg", red_light()
    yield "red_glow.svg", red_glow()
    yield "button_shot.svg", shot_button()
    yield "button_zoom.svg", zoom_button()
    yield "hammer_spot.svg", hammer_spot()
    yield "frame.svg", frame()
    for name, draw in (("item_red_light", item_red_light), ("item_microphone", item_microphone), ("item_song", item_song)):
        text = draw()
        yield f"{name}.svg", text
        yield f"{name}_gray.svg", to_gray(text)
        yield f"{name}_shadow.svg", to_shadow(text)


# ---------------------------------------------------------------- the storyboard

ART = "patients/flytrap/art/"

# Jaw states: 0 knocked out of place, 1 home. Each hammer tap knocks it one
# state further; the last push (19 -> 20.5 s) clicks it home.
JAW_STATES = [0.0, 0.2, 0.4, 0.55, 0.7, 0.85, 1.0]
JAW_OUT = (90, 56, 13)  # sheet offset x, y and turn (degrees) of the knocked-out jaw

# Hammer taps: each starts at a pause point and knocks at `hit` (sheet point).
TAPS = [  # (start, end) of each tap's piece of video
    (11.5, 13.0), (13.0, 14.5), (14.5, 16.0), (16.0, 17.5), (17.5, 19.0),
]


def jaw_layer(t, start, end, sprite="jaw.svg", motions=None, extra=None, drop=0):
    """The jaw in state t (0 out of place, 1 home), `drop` sheet pixels open."""
    at, height = place(JAW_BOX)
    dx, dy, turn = JAW_OUT
    at = [round(at[0] + dx * (1 - t) / W, 4), round(at[1] - (dy * (1 - t) + drop) / H, 4)]
    layer = {"sprite": ART + sprite, "at": at, "height": height, "rotation": round(turn * (1 - t), 2), "from": start, "to": end}
    if motions:
        layer["motions"] = motions
    if extra:
        layer.update(extra)
    return layer


def sheet(name, box, start, end, **kw):
    at, height = place(box)
    layer = {"sprite": ART + name, "at": at, "height": height, "from": start, "to": end}
    layer.update(kw)
    return layer


def prop(name, x, y, h, start, end, **kw):
    layer = {"sprite": ART + name, "at": [round(x / W, 4), round(1 - y / H, 4)], "height": round(h / H, 4), "from": start, "to": end}
    layer.update(kw)
    return layer


def hit_point(t):
    """Where the hammer knocks the jaw in state t: its right cheek."""
    dx, dy, _ = JAW_OUT
    return 930 + dx * (1 - t), 430 + dy * (1 - t)


END = 58.5


def storyboard():
    """The treatment video. A layer shown at a pause point starts there at full
    strength (the paused picture is the first frame at that second); the
    scenes a loop returns from fade in, so the frame a loop overshoots by
    never flashes the next scene."""
    L = []
    cover = lambda name, start, end, **kw: dict({"sprite": ART + name, "cover": True, "from": start, "to": end}, **kw)
    hammer_at = lambda t, start, end, turn, **kw: prop("hammer.svg", hit_point(t)[0] + 160, hit_point(t)[1] - 80, 290,
                                                      start, end, rotation=turn, **kw)
    RAISED, READY, DOWN = 25, 0, -40

    # 0 - 1.25, looped until the x-ray is taken: the flytrap, jaw out of place.
    L.append(cover("backdrop.svg", 0, 1.75))
    L.append(sheet("pot.svg", POT_BOX, 0, 1.75))
    L.append(sheet("mouth_inside.svg", INSIDE_BOX, 0, 1.75))
    L.append(jaw_layer(0, 0, 1.75, motions=[{"kind": "sway", "amount": 2, "period": 1.25}]))
    L.append(sheet("head_sad.svg", HEAD_BOX, 0, 1.75, motions=[{"kind": "bob", "amount": 0.006, "period": 1.25}]))

    # 1.25 - 9.5: the x-ray, fading in over the flytrap.
    L.append(cover("xray_screen.svg", 1.25, 9.8, fadeIn=0.5))
    L.append(sheet("xray_head.svg", XHEAD_BOX, 1.25, 9.8, fadeIn=1.0))
    L.append(jaw_layer(0, 1.25, 9.8, sprite="xray_jaw.svg", extra={"fadeIn": 1.0}))
    L.append(prop("xray_scan.svg", 640, 600, 30, 1.75, 4.0, motions=[{"kind": "slide", "offset": [0, 0.8], "period": 2.2}]))
    # 4.0 (first button): the viewfinder is on the head; the tap takes the shot
    L.append(prop("xray_finder.svg", 640, 330, 560, 4.0, 6.5))
    L.append({"color": "#ffffff", "cover": True, "at": [0.5, 0.5], "height": 1.0, "from": 4.1, "to": 4.5, "fadeOut": 0.35})
    L.append(sheet("xray_head.svg", XHEAD_BOX, 4.1, 9.8))
    L.append(jaw_layer(0, 4.1, 9.8, sprite="xray_jaw.svg"))
    L.append(prop("xray_scan.svg", 640, 500, 30, 4.5, 6.5, motions=[{"kind": "bob", "amount": 0.1, "period": 1.0}]))
    # 6.5 (second button): the closer look circles the hinge out of place
    hinge = hit_point(0)
    L.append(prop("xray_mark.svg", hinge[0] - 20, hinge[1] - 90, 170, 6.6, 8.8, motions=[{"kind": "pulse", "amount": 0.15, "period": 0.6}]))
    L.append(prop("xray_arrow.svg", hinge[0] - 150, hinge[1] + 60, 110, 7.2, 8.8))
    # 8.8 - 9.5, looped until the hammer is taken: the hinge blinks red
    L.append({"color": "#ff4d5e30", "cover": True, "at": [0.5, 0.5], "height": 1.0, "from": 8.8, "to": 9.8})
    L.append(prop("xray_mark.svg", hinge[0] - 20, hinge[1] - 90, 210, 8.8, 9.8, motions=[{"kind": "pulse", "amount": 0.25, "period": 0.35}]))
    L.append(prop("xray_arrow.svg", hinge[0] - 150, hinge[1] + 60, 130, 8.8, 9.8))

    # 9.5 - 11.5: back to the flytrap, the hammer comes in; 11.5 it is ready.
    fade = {"fadeIn": 0.3}
    L.append(cover("backdrop.svg", 9.5, END, **fade))
    L.append(sheet("pot.svg", POT_BOX, 9.5, END, **fade))
    L.append(sheet("mouth_inside.svg", INSIDE_BOX, 9.5, 20.5, **fade))
    L.append(jaw_layer(0, 9.5, TAPS[0][0] + 0.45, extra=fade))
    L.append(sheet("head_sad.svg", HEAD_BOX, 9.5, 20.5, **fade))
    L.append(hammer_at(0, 9.5, 11.5, RAISED, motions=[{"kind": "slide", "offset": [0.3, 0.1], "period": 1.0}], **fade))
    # Each tap (from its pause point): ready, swing, knock (the jaw shakes one
    # state further home), lifted; the next pause point finds it ready again.
    for i, (start, end) in enumerate(TAPS):
        before, after = JAW_STATES[i], JAW_STATES[i + 1]
        bx, by = hit_point(before)
        knock = start + 0.45
        if i > 0:
            L.append(jaw_layer(before, start, knock))
        L.append(hammer_at(before, start, start + 0.3, READY))
        L.append(prop("hammer.svg", bx + 120, by - 20, 290, start + 0.3, knock + 0.25, rotation=DOWN))
        L.append(prop("bonk.svg", bx, by, 150, knock, knock + 0.4, fadeOut=0.2, motions=[{"kind": "grow", "period": 0.15}]))
        last = i == len(TAPS) - 1
        L.append(jaw_layer(after, knock, end,
                           motions=[{"kind": "shake", "amount": 0.012, "period": 0.08, "from": knock, "to": knock + 0.3}]))
        L.append(hammer_at(after, knock + 0.25, end, RAISED))
    # 19 - 20.5 the hammer is gone, the jaw wobbles and slides home; at 20.5 it clicks.
    left = 1 - JAW_STATES[len(TAPS)]
    L.append(jaw_layer(1, TAPS[-1][1], 20.5, motions=[
        {"kind": "shake", "amount": 0.006, "period": 0.12},
        {"kind": "slide", "offset": [round(JAW_OUT[0] * left / W, 4), round(-JAW_OUT[1] * left / H, 4)], "period": 1.5}]))
    L.append(prop("click.svg", 930, 360, 180, 20.5, 21.2, fadeOut=0.3, motions=[{"kind": "grow", "period": 0.2}, {"kind": "spin", "period": 2.0}]))
    L.append(prop("click.svg", 350, 360, 140, 20.5, 21.2, fadeOut=0.3, motions=[{"kind": "grow", "period": 0.2}]))
    # The jaw home from 20.5 on; it drops open to the beat while the flytrap sings.
    singing = [(30.3, 34.5), (38.2, 42.8)]
    SING = [{"kind": "bob", "amount": 0.025, "period": 0.6}]
    closed = 20.5
    for start, end in singing:
        L.append(jaw_layer(1, closed, start))
        L.append(sheet("mouth_inside.svg", INSIDE_BOX, start, end))
        L.append(jaw_layer(1, start, end, drop=36, motions=SING))
        closed = end
    L.append(jaw_layer(1, closed, 51.0))
    L.append(sheet("head_happy.svg", HEAD_BOX, 20.5, 22.0))
    # 21 - 22 the chin swells; 22 (step 2 ends) it hurts.
    L.append(sheet("chin_swollen.svg", CHIN_BOX, 21.0, 22.0, motions=[{"kind": "grow", "period": 0.8}]))
    L.append(sheet("head_sad.svg", HEAD_BOX, 22.0, 51.0))
    throb = lambda start, end, fast=False: sheet("chin_swollen.svg", CHIN_BOX, start, end, motions=[
        {"kind": "pulse", "amount": 0.1 if fast else 0.06, "period": 0.4 if fast else 0.8}])
    L.append(throb(22.0, 30))
    L.append(prop("tear.svg", 470, 310, 60, 22.0, 28.5))
    # 28.5 (after a wrong choice): which treatment, then?
    L.append(prop("thought.svg", 1040, 140, 200, 28.5, 30))

    # 30 - 36.25 the song: the flytrap sings, the chin throbs harder: no good.
    L.append(throb(30, 37, True))
    L.append(prop("notes.svg", 1000, 250, 170, 30.0, 34.5, fadeOut=0.3, motions=[{"kind": "bob", "amount": 0.03, "period": 0.8}, {"kind": "sway", "amount": 8, "period": 1.1}]))
    L.append(prop("notes.svg", 270, 230, 130, 30.6, 34.5, fadeIn=0.3, fadeOut=0.3, flip=True, motions=[{"kind": "bob", "amount": 0.03, "period": 0.9}]))
    L.append(prop("tear.svg", 470, 310, 60, 34.0, 37, fadeIn=0.3))
    L.append(prop("no.svg", 1010, 200, 200, 34.5, 36.25, motions=[{"kind": "grow", "period": 0.25}]))

    # 37 - 45.33 the microphone: it sings into it, the chin still hurts: no good.
    L.append(throb(37, 47, True))
    L.append(prop("microphone.svg", 1030, 470, 280, 37, 45.33, motions=[{"kind": "slide", "offset": [0.3, 0], "period": 0.8}, {"kind": "sway", "amount": 6, "period": 1.3, "from": 37.8}]))
    L.append(prop("waves.svg", 880, 380, 160, 38.2, 42.8, fadeIn=0.3, fadeOut=0.3, flip=True, motions=[{"kind": "pulse", "amount": 0.12, "period": 0.5}]))
    L.append(prop("tear.svg", 470, 310, 60, 42.5, 47, fadeIn=0.3))
    L.append(prop("no.svg", 1010, 200, 200, 43.0, 45.33, motions=[{"kind": "grow", "period": 0.25}]))

    # 47 - 58.5 the red light: the lamp glows on the chin, the swelling goes,
    # the flytrap smiles and sings (the treatment ends at 55, the video plays on).
    L.append(sheet("chin_swollen.svg", CHIN_BOX, 47, 51.0, fadeOut=1.5))
    L.append(prop("red_light.svg", 1010, 560, 300, 47, END, motions=[{"kind": "slide", "offset": [0.35, -0.2], "period": 0.9}]))
    L.append(prop("red_glow.svg", 680, 560, 260, 47.9, 53.5, fadeIn=0.6, fadeOut=0.5, motions=[{"kind": "pulse", "amount": 0.08, "period": 0.7}]))
    L.append(jaw_layer(1, 51.0, 52.0))
    L.append(sheet("mouth_inside.svg", INSIDE_BOX, 52.0, END))
    L.append(jaw_layer(1, 52.0, END, drop=36, motions=SING))
    L.append(sheet("head_happy.svg", HEAD_BOX, 51.0, END))
    for x, y, s, start in ((340, 170, 80, 51.2), (940, 150, 100, 51.6), (200, 420, 60, 52.2), (1090, 360, 70, 52.6)):
        L.append({"sprite": "art/ending/sparkle.svg", "at": [round(x / W, 4), round(1 - y / H, 4)], "height": round(s / H, 4),
                  "from": start, "fadeIn": 0.2, "motions": [{"kind": "pulse", "amount": 0.3, "period": 0.6}]})
    L.append(prop("notes.svg", 960, 250, 160, 53.0, END, fadeIn=0.3, motions=[{"kind": "bob", "amount": 0.03, "period": 0.8}, {"kind": "sway", "amount": 8, "period": 1.1}]))
    L.append(prop("notes.svg", 300, 240, 130, 53.6, END, fadeIn=0.3, flip=True, motions=[{"kind": "bob", "amount": 0.03, "period": 0.9}]))
    L.append({"sprite": "art/ending/star.svg", "at": [0.16, 0.8], "height": 0.2, "from": 55.0,
              "motions": [{"kind": "grow", "period": 0.4}, {"kind": "spin", "period": 3.0}]})
    return {"duration": END, "background": "#e3f6e8", "layers": L}


def tear():
    Style.sw = 6
    return svg(60, 90, figures.tear(30, 60, 20))


def write_storyboard():
    p = os.path.join(ASSETS, "video", "storyboards.json")
    with open(p, encoding="utf-8") as f:
        boards = json.load(f)
    boards["templates"]["flytrap_treatment"] = storyboard()
    videos = [v for v in boards["videos"] if v.get("key") != "flytrap_treatment"]
    videos.append({"key": "flytrap_treatment", "template": "flytrap_treatment",
                   "vars": {"patient": "flytrap", "room": "AnimalRoom"}})
    boards["videos"] = videos
    with open(p, "w", encoding="utf-8") as f:
        f.write(json.dumps(boards, indent=1, ensure_ascii=False) + "\n")


def main():
    for name, text in list(files()) + [("tear.svg", tear())]:
        with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
            f.write(text)
    write_storyboard()


if __name__ == "__main__":
    main()
