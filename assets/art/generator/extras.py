"""Consultation book, treatment-room furniture, transitions and ending art."""

import math

from common import (
    OL, WHITE, Style, circle, ellipse, rect, path, line, poly, group, tube, sparkle, drop, cross, star, heart, paw,
    cloud, linear_gradient, radial_gradient, svg, n,
)
from figures import grin, eyes, blush

GOLD, GOLD_D = "#ffd84a", "#f0a92a"


# ---------------------------------------------------------------- consultation book


def consultation_book():
    Style.sw = 12
    w, h = 1600, 1100
    out = [ellipse(800, 1060, 700, 30, OL, None, opacity=0.15)]
    out.append(rect(30, 60, 1540, 990, 60, "#4fb3c8"))
    out.append(rect(70, 90, 700, 920, 36, "#fffbf0"))
    out.append(rect(830, 90, 700, 920, 36, "#fffbf0"))
    # header badge with the medical cross
    out.append(circle(800, 70, 62, WHITE))
    out.append(cross(800, 70, 72, "#ff5a6e", sw=8))
    # left page: the patient's portrait frame (the face is placed on top by the game)
    out.append(rect(150, 220, 540, 540, 50, "#e3f4ff", stroke="#9fd0ff", sw=10))
    out.append(rect(150, 220, 540, 540, 50, None, stroke="#4fb3c8", sw=12, stroke_dasharray="2 30"))
    out.append(path("M210 170L210 280Q210 300 230 300Q250 300 250 280L250 200", None, stroke="#b9c6d8", sw=12))
    for i in range(3):
        out.append(star(250 + i * 170, 870, 36, "#ffe9a0" if i else GOLD, sw=8))
    # right page: chart lines, a tooth, check boxes
    for i in range(6):
        y = 260 + i * 110
        out.append(rect(910, y - 30, 60, 60, 14, WHITE, stroke="#9fd0ff", sw=8))
        out.append(line(1010, y, 1440 - (i % 3) * 60, y, stroke="#c9e7ff", sw=14))
    out.append(path("M1390 150C1402 140 1414 146 1420 146C1426 146 1438 140 1450 150C1462 166 1456 186 1450 200"
                    "C1446 218 1442 236 1434 236C1426 236 1426 216 1420 216C1414 216 1414 236 1406 236C1398 236 1394 218 1390 200"
                    "C1384 186 1378 166 1390 150Z", WHITE, sw=7))
    out.append(heart(960, 150, 50, "#ff8fb1", sw=7))
    # spiral rings
    for i in range(9):
        y = 160 + i * 96
        out.append(rect(770, y, 60, 26, 13, "#d3dcea", sw=8))
    return svg(w, h, out)


def stamp_ok():
    Style.sw = 0
    s = 400
    red = "#ff4d6d"
    out = [group(
        circle(200, 200, 180, "#ff4d6d", None, opacity=0.12),
        circle(200, 200, 176, None, stroke=red, sw=20),
        circle(200, 200, 146, None, stroke=red, sw=8),
        path("M116 206L176 266L292 138", None, stroke=red, sw=44),
        [star(200 + 162 * math.cos(math.radians(a)), 200 + 162 * math.sin(math.radians(a)), 10, WHITE, None) for a in (-90, 30, 150)],
        transform="rotate(-12 200 200)",
    )]
    return svg(s, s, out)


def book_cover(kind):
    Style.sw = 12
    w, h = 520, 660
    color, spine = ("#6fcf7a", "#4fa85a") if kind == "animal" else ("#ff8fb1", "#e0608a")
    out = [ellipse(260, 630, 220, 20, OL, None, opacity=0.15)]
    out.append(rect(70, 40, 420, 570, 30, "#fffbf0"))
    for k in range(3):
        out.append(line(470, 80 + k * 12, 470, 590 - k * 12, stroke="#e3dccb", sw=4))
    out.append(rect(40, 20, 420, 580, 34, color))
    out.append(rect(40, 20, 70, 580, 30, spine))
    out.append(rect(150, 90, 270, 270, 40, WHITE, sw=10))
    if kind == "animal":
        out += paw(285, 236, 170, "#ff9f43", sw=9)
        out.append(cross(285, 262, 50, WHITE, None))
        for x, y in ((180, 450), (250, 520), (360, 460)):
            out += paw(x, y, 50, "#4fa85a", None)
    else:
        for x, y, r, c in ((230, 220, 56, "#ff9ec4"), (340, 220, 60, "#ff8fb1"), (285, 290, 42, "#ffb3d1")):
            out.append(circle(x, y, r, c, sw=8))
            out.append(circle(x - r * 0.32, y - r * 0.08, r * 0.13, OL, None))
            out.append(circle(x + r * 0.32, y - r * 0.08, r * 0.13, OL, None))
            out.append(path(f"M{n(x - r * 0.3)} {n(y + r * 0.28)}q{n(r * 0.3)} {n(r * 0.26)} {n(r * 0.6)} 0", None, sw=6))
        out.append(heart(285, 148, 60, "#ff5a7a", sw=7))
        for x, y in ((190, 460), (290, 520), (380, 450)):
            out.append(heart(x, y, 50, "#ffc4d6", None))
    out.append(rect(190, 400, 190, 30, 15, WHITE, None, opacity=0.6))
    return svg(w, h, out)


def close_button():
    Style.sw = 8
    s = 140
    out = [circle(70, 76, 60, "#c93a52", None), circle(70, 70, 60, "#ff5a6e")]
    out.append(path("M48 48L92 92M92 48L48 92", None, stroke=WHITE, sw=16))
    return svg(s, s, out)


# ---------------------------------------------------------------- treatment room furniture


def toolbox(vertical=True):
    Style.sw = 12
    if vertical:
        w, h = 380, 1240
        out = [rect(40, 10, 360, 1220, 60, "#ffb35c")]
        out.append(rect(8, 560, 60, 120, 24, "#e08c3a"))
        out.append(rect(70, 40, 290, 1160, 40, "#ffe0b0", None))
        for i in range(4):
            y = 60 + i * 285
            out.append(rect(86, y, 260, 260, 40, "#fff4e0", stroke="#f5c48a", sw=6))
        for y in (30, 1210):
            for x in (90, 340):
                out.append(circle(x, y, 8, "#e08c3a", None))
    else:
        w, h = 1240, 380
        out = [rect(10, 40, 1220, 360, 60, "#ffb35c")]
        out.append(rect(560, 8, 120, 60, 24, "#e08c3a"))
        out.append(rect(40, 70, 1160, 290, 40, "#ffe0b0", None))
        for i in range(4):
            x = 60 + i * 285
            out.append(rect(x, 86, 260, 260, 40, "#fff4e0", stroke="#f5c48a", sw=6))
    return svg(w, h, out)


def tray(count):
    Style.sw = 12
    w = 360
    h = 120 + count * 260
    out = [rect(14, 14, w - 28, h - 28, 70, "#c3cedd")]
    out.append(rect(40, 40, w - 80, h - 80, 50, "#e8eef6", None))
    out.append(path(f"M60 70Q60 50 80 50L{w - 80} 50", None, stroke=WHITE, sw=10, opacity=0.8))
    for side in (0, 1):
        x = 14 if side == 0 else w - 14
        out.append(rect(x - 10, h / 2 - 60, 20, 120, 10, "#9fadc2", sw=6))
    return svg(w, h, out)


def tool_cell():
    Style.sw = 8
    s = 260
    out = [rect(10, 16, 240, 236, 44, "#bcd8f2", None), rect(10, 8, 240, 236, 44, WHITE, stroke="#8fc1ec", sw=8)]
    out.append(rect(24, 22, 212, 208, 34, "#f2f8ff", None))
    return svg(s, s, out)


def glow_ring():
    s = 320
    defs = [radial_gradient("g", [(0, "#fff6a8", 0), (0.62, "#fff6a8", 0), (0.78, "#ffd84a", 0.95), (1, "#ffd84a", 0)])]
    out = [circle(160, 160, 160, "url(#g)", None)]
    return svg(s, s, out, defs)


def shadow_blob():
    w, h = 400, 120
    defs = [radial_gradient("s", [(0, "#3a2a40", 0.45), (0.7, "#3a2a40", 0.2), (1, "#3a2a40", 0)])]
    return svg(w, h, [ellipse(200, 60, 200, 60, "url(#s)", None)], defs)


def tick():
    Style.sw = 8
    s = 160
    out = [circle(80, 86, 66, "#3fae5a", None), circle(80, 80, 66, "#6fd67a")]
    out.append(path("M46 82L70 106L116 56", None, stroke=WHITE, sw=18))
    return svg(s, s, out)


def home_button():
    Style.sw = 8
    s = 160
    out = [circle(80, 86, 70, "#e07a20", None), circle(80, 80, 70, "#ff9f43")]
    out.append(path("M40 82L80 44L120 82", None, stroke=WHITE, sw=14))
    out.append(path("M54 78L54 118L106 118L106 78", WHITE, stroke=WHITE, sw=10))
    out.append(rect(72, 94, 16, 24, 4, "#ff9f43", None))
    return svg(s, s, out)


# ---------------------------------------------------------------- transitions


def infusion_bag():
    Style.sw = 12
    w, h = 500, 720
    out = [rect(200, 10, 100, 70, 30, "#d3dcea")]
    out.append(circle(250, 44, 18, None, sw=10))
    out.append(path("M90 100Q90 70 120 70L380 70Q410 70 410 100L410 560Q410 620 350 640L150 640Q90 620 90 560Z", "#f2fbff"))
    out.append(path("M104 300L396 300L396 556Q396 606 346 624L154 624Q104 606 104 556Z", "#89dbfc", None))
    out.append(path("M104 300Q180 280 250 300T396 300", None, stroke="#5fc6f0", sw=8))
    out.append(path("M90 100Q90 70 120 70L380 70Q410 70 410 100L410 560Q410 620 350 640L150 640Q90 620 90 560Z", None))
    out.append(rect(150, 130, 200, 130, 20, WHITE, sw=8))
    out.append(cross(250, 195, 80, "#ff5a6e", sw=6))
    for k in range(4):
        out.append(line(370, 340 + k * 60, 396, 340 + k * 60, sw=6))
    out.append(path("M140 360Q150 330 170 330", None, stroke=WHITE, sw=12, opacity=0.8))
    out.append(rect(215, 636, 70, 74, 16, "#d3dcea"))
    # a little happy face on the liquid
    out.append(circle(210, 470, 12, OL, None))
    out.append(circle(290, 470, 12, OL, None))
    out.append(path("M222 510q28 24 56 0", None, sw=9))
    return svg(w, h, out)


def infusion_stand():
    Style.sw = 12
    w, h = 420, 1440
    out = [rect(195, 60, 30, 1260, 15, "#c3cedd")]
    out.append(path("M90 120L90 70Q90 40 120 40L300 40Q330 40 330 70L330 120", None, sw=28, stroke=OL))
    out.append(path("M90 120L90 70Q90 40 120 40L300 40Q330 40 330 70L330 120", None, sw=14, stroke="#c3cedd"))
    out.append(rect(186, 700, 48, 40, 12, "#9fadc2"))
    out.append(path("M210 1310L60 1380M210 1310L360 1380M210 1310L210 1390", None, sw=32, stroke=OL))
    out.append(path("M210 1310L60 1380M210 1310L360 1380M210 1310L210 1390", None, sw=18, stroke="#c3cedd"))
    for x, y in ((60, 1396), (360, 1396), (210, 1404)):
        out.append(circle(x, y, 24, "#6b7a96"))
    return svg(w, h, out)


def infusion_tube():
    Style.sw = 8
    w, h = 120, 760
    out = [rect(30, 10, 60, 130, 24, "#eef8ff")]
    out.append(rect(36, 90, 48, 44, 18, "#89dbfc", None))
    out.append(rect(30, 10, 60, 130, 24, None))
    out.append(drop(60, 64, 9, "#89dbfc"))
    out.append(tube("M60 140L60 380Q60 420 40 440L40 750", "#e8f6ff", 16))
    out.append(rect(22, 450, 76, 90, 16, "#6b9cff"))
    out.append(circle(60, 495, 22, WHITE, sw=6))
    return svg(w, h, out)


def infusion_drop():
    Style.sw = 8
    w, h = 100, 140
    return svg(w, h, [drop(50, 90, 38, "#89dbfc"), circle(38, 82, 9, WHITE, None)])


def infusion_mask():
    Style.sw = 0
    s = 1000
    out = [circle(500, 500, 500, "#89dbfc", None)]
    for x, y, r in ((300, 280, 40), (700, 360, 26), (420, 720, 30), (760, 680, 46), (220, 560, 20)):
        out.append(circle(x, y, r, WHITE, None, opacity=0.35))
    return svg(s, s, out)


def curtain(side):
    Style.sw = 12
    w, h = 1400, 1440
    folds = 6
    out = []
    fw = w / folds
    d = "M0 0L1400 0L1400 1300"
    for i in range(folds, 0, -1):
        x0 = i * fw
        d += f"Q{n(x0 - fw / 2)} {n(1400 + (i % 2) * 30)} {n(x0 - fw)} 1300"
    d += "Z"
    out.append(path(d, "#e8394f"))
    for i in range(folds):
        x = i * fw + fw / 2
        out.append(path(f"M{n(x - 40)} 0Q{n(x + 30)} 700 {n(x - 20)} 1300L{n(x + 60)} 1300Q{n(x + 100)} 700 {n(x + 40)} 0Z", "#c9263d", None))
        out.append(path(f"M{n(x - 120)} 40Q{n(x - 90)} 700 {n(x - 120)} 1260", None, stroke="#ff6f7f", sw=18, opacity=0.6))
    out.append(path(d, None))
    out.append(path(f"M0 1290L{w} 1290", None, stroke=GOLD, sw=30))
    for i in range(0, w, 70):
        out.append(circle(i + 35, 1320, 16, GOLD, sw=6))
    text = out
    if side == "right":
        text = [group(out, transform=f"translate({w} 0) scale(-1 1)")]
    return svg(w, h, text)


def valance():
    Style.sw = 12
    w, h = 2560, 300
    d = "M0 0L2560 0L2560 200"
    scallops = 10
    sw_ = w / scallops
    for i in range(scallops, 0, -1):
        d += f"Q{n(i * sw_ - sw_ / 2)} 320 {n((i - 1) * sw_)} 200"
    d += "Z"
    out = [path(d, "#c9263d")]
    out.append(rect(0, 0, w, 50, 0, "#a81d33", None))
    for i in range(scallops):
        cx = i * sw_ + sw_ / 2
        out.append(path(f"M{n(cx - 80)} 220Q{n(cx)} 290 {n(cx + 80)} 220", None, stroke=GOLD, sw=16))
        out.append(circle(cx, 262, 16, GOLD, sw=6))
    out.append(path(d, None))
    return svg(w, h, out)


def tooth_big():
    Style.sw = 20
    w, h = 1400, 1500
    d = ("M700 200C560 60 180 60 150 420C125 700 260 880 300 1150C330 1380 440 1440 500 1300C540 1200 580 1020 700 1020"
         "C820 1020 860 1200 900 1300C960 1440 1070 1380 1100 1150C1140 880 1275 700 1250 420C1220 60 840 60 700 200Z")
    out = [path(d, WHITE)]
    out.append(path("M300 330Q330 200 460 190", None, stroke="#e3f4ff", sw=60))
    out.append(ellipse(330, 520, 40, 90, "#eef8ff", None))
    Style.sw = 14
    out.append(eyes(700, 520, 180, 100, "happy"))
    out.append(grin(700, 720, 340, 170))
    out.append(blush(440, 700, 70))
    out.append(blush(960, 700, 70))
    out.append(sparkle(1230, 200, 70))
    out.append(sparkle(140, 1000, 50))
    out.append(sparkle(1200, 1000, 40))
    return svg(w, h, out)


def toothbrush_big():
    Style.sw = 16
    w, h = 1800, 520
    out = [rect(560, 300, 1200, 120, 60, "#4f8df5")]
    out.append(rect(1100, 320, 400, 80, 40, "#9cc2ff", None))
    for k in range(5):
        out.append(circle(1140 + k * 80, 360, 16, "#2f63c4", None))
    out.append(rect(420, 320, 200, 80, 30, "#4f8df5"))
    out.append(rect(60, 280, 400, 140, 60, "#4f8df5"))
    for k in range(7):
        x = 90 + k * 52
        out.append(rect(x, 120, 44, 170, 20, WHITE if k % 2 == 0 else "#9be7f2", sw=10))
    out.append(path("M80 130C60 80 120 40 170 70C200 20 280 20 300 70C340 30 430 50 420 110C460 130 440 170 400 160"
                    "C380 190 110 190 90 160C50 170 40 130 80 130Z", "#e8fff8", sw=12))
    out.append(path("M140 100Q200 70 260 100T380 100", None, stroke="#7fe0c8", sw=16))
    out.append(sparkle(1700, 230, 50))
    return svg(w, h, out)


def foam_bubble():
    Style.sw = 8
    s = 200
    out = [circle(100, 100, 90, "#e8fbff", stroke="#9fd8ff"), path("M50 80Q60 46 96 40", None, stroke=WHITE, sw=16)]
    out.append(circle(140, 140, 10, WHITE, None))
    return svg(s, s, out)


def foam_cloud():
    Style.sw = 10
    w, h = 1400, 900
    blobs = [(260, 520, 240), (560, 380, 300), (900, 420, 280), (1160, 560, 220), (700, 640, 280), (380, 700, 200), (1040, 720, 180)]
    out = [circle(x, y, r, WHITE, stroke="#bfe9ff") for x, y, r in blobs]
    out += [circle(x, y, r - 6, WHITE, None) for x, y, r in blobs]
    for x, y, r in ((300, 200, 50), (1200, 260, 60), (120, 380, 36), (1320, 420, 30), (700, 120, 40)):
        out.append(circle(x, y, r, "#e8fbff", stroke="#9fd8ff"))
        out.append(path(f"M{x - r * 0.5} {y - r * 0.1}Q{x - r * 0.4} {y - r * 0.5} {x} {y - r * 0.55}", None, stroke=WHITE, sw=8))
    for x, y, r in ((500, 300, 60), (860, 300, 50), (600, 600, 70)):
        out.append(circle(x, y, r, None, stroke="#d6f4ff", sw=8))
    return svg(w, h, out)


# ---------------------------------------------------------------- ending room


CONFETTI = ["#ff5a6e", "#ffd84a", "#6fd67a", "#6b9cff", "#c7a6f2", "#ff9f43"]


def confetti(i):
    Style.sw = 5
    s = 80
    c = CONFETTI[i % len(CONFETTI)]
    shapes = [
        lambda: rect(20, 30, 40, 22, 6, c, rot=-20),
        lambda: circle(40, 40, 20, c),
        lambda: poly([(40, 14), (66, 62), (14, 62)], c),
        lambda: path("M12 50Q24 24 36 44T64 36", None, stroke=OL, sw=18),
        lambda: star(40, 42, 28, c, inner=0.45),
        lambda: heart(40, 44, 52, c),
    ]
    out = shapes[i % len(shapes)]()
    if i % len(shapes) == 3:
        out = [out, path("M12 50Q24 24 36 44T64 36", None, stroke=c, sw=9)]
    return svg(s, s, out)


def star_big():
    Style.sw = 10
    s = 220
    out = [star(110, 116, 100, GOLD, inner=0.52)]
    out.append(path("M72 88Q80 64 100 56", None, stroke=WHITE, sw=10, opacity=0.8))
    out.append(circle(92, 118, 7, OL, None))
    out.append(circle(128, 118, 7, OL, None))
    out.append(path("M96 138q14 12 28 0", None, sw=6))
    return svg(s, s, out)


def star_small():
    Style.sw = 6
    s = 90
    return svg(s, s, [star(45, 48, 40, GOLD, inner=0.5), path("M30 36Q34 26 42 22", None, stroke=WHITE, sw=6)])


def sparkle_file():
    Style.sw = 6
    s = 120
    return svg(s, s, [sparkle(60, 60, 54, "#fff6a8")])


def rainbow():
    Style.sw = 10
    w, h = 1800, 900
    bands = ["#ff5a6e", "#ff9f43", "#ffd84a", "#6fd67a", "#6b9cff", "#a879ff"]
    out = []
    for i, c in enumerate(bands):
        r = 800 - i * 70
        out.append(path(f"M{900 - r} 860A{r} {r} 0 0 1 {900 + r} 860", None, stroke=OL, sw=76))
    for i, c in enumerate(bands):
        r = 800 - i * 70
        out.append(path(f"M{900 - r} 860A{r} {r} 0 0 1 {900 + r} 860", None, stroke=c, sw=62))
    out += cloud(170, 800, 200, WHITE, OL, 10)
    out += cloud(1630, 800, 200, WHITE, OL, 10)
    return svg(w, h, out)


def badge_frame():
    Style.sw = 12
    w, h = 800, 940
    out = []
    for side in (-1, 1):
        x = 400 + side * 130
        out.append(path(f"M{x - 70} 560L{x + 70} 560L{x + 70} 910L{x} 850L{x - 70} 910Z", "#6b9cff" if side < 0 else "#ff5a6e"))
    pts = []
    for i in range(48):
        r = 380 if i % 2 == 0 else 350
        a = math.radians(i * 7.5)
        pts.append((400 + r * math.cos(a), 400 + r * math.sin(a)))
    out.append(poly(pts, GOLD))
    out.append(circle(400, 400, 320, "#ffe98a", stroke=GOLD_D, sw=10))
    out.append(circle(400, 400, 280, WHITE))
    for a in (-150, -90, -30):
        x, y = 400 + 300 * math.cos(math.radians(a)), 400 + 300 * math.sin(math.radians(a))
        out.append(star(x, y, 30, "#ff9f43", sw=6))
    out.append(heart(400, 730, 70, "#ff5a7a", sw=8))
    return svg(w, h, out)


def files():
    yield "book/consultation_book.svg", consultation_book()
    yield "book/stamp_ok.svg", stamp_ok()
    yield "book/book_animal.svg", book_cover("animal")
    yield "book/book_family.svg", book_cover("family")
    yield "book/close_button.svg", close_button()
    yield "treatment/toolbox.svg", toolbox(True)
    yield "treatment/toolbox_bottom.svg", toolbox(False)
    yield "treatment/tray_three.svg", tray(3)
    yield "treatment/tray_four.svg", tray(4)
    yield "treatment/tool_cell.svg", tool_cell()
    yield "treatment/glow_ring.svg", glow_ring()
    yield "treatment/shadow_blob.svg", shadow_blob()
    yield "treatment/tick.svg", tick()
    yield "treatment/home_button.svg", home_button()
    yield "transitions/infusion_bag.svg", infusion_bag()
    yield "transitions/infusion_stand.svg", infusion_stand()
    yield "transitions/infusion_tube.svg", infusion_tube()
    yield "transitions/infusion_drop.svg", infusion_drop()
    yield "transitions/infusion_mask.svg", infusion_mask()
    yield "transitions/curtain_left.svg", curtain("left")
    yield "transitions/curtain_right.svg", curtain("right")
    yield "transitions/curtain_valance.svg", valance()
    yield "transitions/tooth_big.svg", tooth_big()
    yield "transitions/toothbrush_big.svg", toothbrush_big()
    yield "transitions/foam_bubble.svg", foam_bubble()
    yield "transitions/foam_cloud.svg", foam_cloud()
    for i in range(6):
        yield f"ending/confetti_{i + 1}.svg", confetti(i)
    yield "ending/star.svg", star_big()
    yield "ending/star_small.svg", star_small()
    yield "ending/sparkle.svg", sparkle_file()
    yield "ending/rainbow.svg", rainbow()
    yield "ending/badge_frame.svg", badge_frame()
