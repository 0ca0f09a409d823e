"""Backgrounds and big buttons: main page, waiting rooms, treatment room."""

import math

from common import (
    OL, WHITE, Style, circle, ellipse, rect, path, line, poly, group, tube, sparkle, star, heart, cross, paw, cloud,
    linear_gradient, radial_gradient, svg, n, drop,
)

SW, SH = 2560, 1440
# Backdrops are drawn for the widest screen (21:9) and shown covering the
# screen with their aspect kept: a narrower screen shows their middle. What
# a 16:9 screen shows is the middle SW; BX is where it starts, and the room
# keeps everything that matters within the middle 1920 (a 4:3 screen).
BW = 3360
BX = (BW - SW) // 2


# ---------------------------------------------------------------- shared bits


def house(x, y, w, h, wall, roof, door="#8a5a44", windows=2):
    """Simple town house, (x, y) = bottom-left."""
    out = [rect(x, y - h, w, h, 12, wall)]
    out.append(poly([(x - 24, y - h + 6), (x + w / 2, y - h - w * 0.45), (x + w + 24, y - h + 6)], roof))
    dw = w * 0.24
    out.append(rect(x + w / 2 - dw / 2, y - h * 0.45, dw, h * 0.45, 10, door))
    for i in range(windows):
        wx = x + w * (0.12 if i == 0 else 0.64)
        out.append(rect(wx, y - h * 0.82, w * 0.24, w * 0.22, 8, "#bfe9ff"))
        out.append(line(wx + w * 0.12, y - h * 0.82, wx + w * 0.12, y - h * 0.82 + w * 0.22, sw=5))
    return out


def tree(x, y, s, leaf="#6cc65a"):
    return [
        rect(x - s * 0.12, y - s * 0.9, s * 0.24, s * 0.9, s * 0.06, "#a8673a"),
        circle(x - s * 0.3, y - s * 1.0, s * 0.38, leaf),
        circle(x + s * 0.3, y - s * 1.0, s * 0.38, leaf),
        circle(x, y - s * 1.35, s * 0.45, leaf),
        circle(x - s * 0.3, y - s * 1.0, s * 0.38 - 4, leaf, None),
        circle(x, y - s * 1.35, s * 0.45 - 4, leaf, None),
        circle(x + s * 0.3, y - s * 1.0, s * 0.38 - 4, leaf, None),
        circle(x - s * 0.1, y - s * 1.5, s * 0.08, WHITE, None, opacity=0.5),
    ]


def sun(cx, cy, r):
    out = []
    for i in range(12):
        a = math.radians(i * 30)
        x1, y1 = cx + (r + 24) * math.cos(a), cy + (r + 24) * math.sin(a)
        x2, y2 = cx + (r + 74) * math.cos(a), cy + (r + 74) * math.sin(a)
        out.append(line(x1, y1, x2, y2, stroke="#ffb938", sw=26))
    out.append(circle(cx, cy, r, "#ffe066", "#ffb938", 12))
    out.append(path(f"M{cx - 40} {cy - 10}q12 -16 24 0M{cx + 16} {cy - 10}q12 -16 24 0", None, sw=9))
    out.append(path(f"M{cx - 34} {cy + 24}q34 30 68 0", None, sw=9))
    out.append(circle(cx - 56, cy + 18, 14, "#ff9f7a", None, opacity=0.6))
    out.append(circle(cx + 56, cy + 18, 14, "#ff9f7a", None, opacity=0.6))
    return out


def bench_wood(x1, x2, seat_y, color="#c98a52", dark="#9b6538"):
    """A long wooden bench; seat top at seat_y."""
    out = []
    for x in (x1 + 80, (x1 + x2) / 2, x2 - 80):
        out.append(rect(x - 22, seat_y + 30, 44, 150, 10, dark))
    out.append(rect(x1, seat_y - 200, x2 - x1, 46, 22, color))
    out.append(rect(x1 + 30, seat_y - 160, 26, 170, 8, dark))
    out.append(rect(x2 - 56, seat_y - 160, 26, 170, 8, dark))
    out.append(rect(x1 - 20, seat_y, x2 - x1 + 40, 60, 26, color))
    out.append(line(x1 + 30, seat_y + 20, x2 - 30, seat_y + 20, stroke=dark, sw=6, opacity=0.5))
    return out


def sofa(x1, x2, seat_y, color="#ff8f8f", dark="#e0606a"):
    out = []
    out.append(rect(x1 - 10, seat_y - 240, x2 - x1 + 20, 300, 70, color))
    for i in range(3):
        w = (x2 - x1 - 80) / 3
        cx = x1 + 40 + w * i
        out.append(rect(cx + 10, seat_y - 210, w - 20, 200, 50, "#ffb0a8"))
        out.append(circle(cx + w / 2, seat_y - 110, 9, dark, None))
    out.append(rect(x1 - 20, seat_y, x2 - x1 + 40, 70, 30, color))
    out.append(rect(x1 - 90, seat_y - 120, 110, 200, 50, color))
    out.append(rect(x2 - 20, seat_y - 120, 110, 200, 50, color))
    for x in (x1 - 40, x2 + 40):
        out.append(rect(x - 20, seat_y + 70, 40, 60, 10, "#9b6538"))
    return out


def leaf(x, y, length, angle, color="#4fb05a", vein="#2f8a43"):
    a = math.radians(angle)
    ex, ey = x + length * math.cos(a), y + length * math.sin(a)
    nx, ny = -math.sin(a) * length * 0.3, math.cos(a) * length * 0.3
    mx, my = (x + ex) / 2, (y + ey) / 2
    d = f"M{n(x)} {n(y)}Q{n(mx + nx)} {n(my + ny)} {n(ex)} {n(ey)}Q{n(mx - nx)} {n(my - ny)} {n(x)} {n(y)}Z"
    return [path(d, color), path(f"M{n(x)} {n(y)}L{n(x + (ex - x) * 0.85)} {n(y + (ey - y) * 0.85)}", None, stroke=vein, sw=5)]


# ---------------------------------------------------------------- main page


def main_background():
    Style.sw = 8
    defs = [linear_gradient("sky", [(0, "#7fd0ff"), (1, "#dff6ff")])]
    out = [rect(0, 0, BW, SH, 0, "url(#sky)", None)]
    # the sun stays clear of the top buttons on every screen, 4:3 included
    out += sun(1150, 220, 110)
    for x, y, s in ((330, 200, 120), (1620, 160, 120), (1900, 300, 80), (2300, 110, 100), (2680, 220, 150),
                    (3120, 140, 110)):
        out += cloud(x, y, s)
    # hills, drawn across the whole width (no outline, so the stretch shows nothing)
    out.append(group(
        path("M0 880C400 700 800 760 1200 860C1600 720 2100 700 2560 860L2560 1100L0 1100Z", "#9be27a", None),
        path("M0 960C500 860 900 900 1400 980C1800 900 2200 880 2560 960L2560 1100L0 1100Z", "#7fd36a", None),
        transform=f"scale({BW / SW} 1)"))
    # town: houses along the street
    cols = [("#ffd6a5", "#ff7b7b"), ("#c9e7ff", "#6b9cff"), ("#fff1a8", "#ff9f43"), ("#e6d4ff", "#a879ff")]
    xs = [60, 330, BX + 60, BX + 330, BX + 1900, BX + 2200, BW - 560, BW - 290]
    for i, x in enumerate(xs):
        wall, roof = cols[(i + 2) % len(cols)]
        out += house(x, 1080, 220, 200 + (i % 2) * 40, wall, roof)
    # the hospital at the back
    hx, hy = BX + 560, 1080
    out.append(rect(hx, hy - 380, 420, 380, 16, WHITE))
    out.append(rect(hx + 120, hy - 470, 180, 100, 14, WHITE))
    out.append(cross(hx + 210, hy - 420, 70, "#ff5a6e", sw=6))
    for r in range(2):
        for c in range(4):
            out.append(rect(hx + 30 + c * 98, hy - 340 + r * 110, 70, 70, 10, "#bfe9ff"))
    out.append(rect(hx + 160, hy - 110, 100, 110, 12, "#7fc8ff"))
    out.append(line(hx + 210, hy - 110, hx + 210, hy, sw=6))
    for x, s in ((BX + 1060, 150), (BX + 1560, 170), (BX + 1760, 130), (BX + 500, 120), (250, 140), (BW - 80, 150)):
        out += tree(x, 1090, s)
    # sidewalk and road
    out.append(rect(0, 1080, BW, 90, 0, "#f3dcc0", None))
    out.append(line(0, 1080, BW, 1080, sw=8))
    out.append(rect(0, 1170, BW, 270, 0, "#8f98a8", None))
    out.append(line(0, 1170, BW, 1170, sw=8))
    for x in range(60, BW, 320):
        out.append(rect(x, 1290, 180, 26, 13, WHITE, None))
    for x in range(0, BW, 160):
        out.append(line(x, 1090, x, 1160, stroke="#e0c29f", sw=5))
    return svg(BW, SH, out, defs)


def bottom_decor():
    Style.sw = 8
    wave = "".join(f"T{x} {70 if x // 320 % 2 else 60}" for x in range(640, BW + 1, 320))
    out = [path(f"M0 80Q160 20 320 70{wave}L{BW} 220L0 220Z", "#7fd36a")]
    cols = ["#ff6f91", "#ffd84a", "#8fd8ff", "#c7a6f2", "#ff9f43"]
    for i, x in enumerate(range(90, BW, 230)):
        y = 110 + (i % 3) * 24
        c = cols[i % len(cols)]
        out.append(line(x, y, x, y + 60, stroke="#4fa845", sw=8))
        for k in range(5):
            a = math.radians(k * 72)
            out.append(circle(x + 20 * math.cos(a), y + 20 * math.sin(a), 16, c, sw=5))
        out.append(circle(x, y, 12, "#fff6a8", sw=5))
    return svg(BW, 220, out)


def btn_base(w, h):
    return ellipse(w / 2, h - 40, w * 0.42, 30, OL, None, opacity=0.18)


def family_hospital():
    Style.sw = 12
    w = h = 720
    out = [btn_base(w, h)]
    out.append(rect(460, 80, 70, 140, 12, "#ff9f7a"))
    out.append(rect(110, 300, 500, 380, 40, "#ffe1cf"))
    out.append(path("M60 330Q50 300 80 282L330 110Q360 90 390 110L640 282Q670 300 660 330Z", "#ff6b6b"))
    for x in range(130, 600, 70):
        out.append(path(f"M{x} 330q35 34 70 0", None, stroke="#e04f5f", sw=8))
    # round sign with the family (two grown-ups, one child)
    out.append(circle(360, 235, 92, WHITE))
    out.append(circle(312, 222, 34, "#ff9ec4", sw=7))
    out.append(circle(408, 222, 34, "#ff8fb1", sw=7))
    out.append(circle(360, 262, 26, "#ffb3d1", sw=7))
    for x, y, r in ((312, 222, 34), (408, 222, 34), (360, 262, 26)):
        out.append(circle(x - r * 0.3, y - r * 0.1, r * 0.12, OL, None))
        out.append(circle(x + r * 0.3, y - r * 0.1, r * 0.12, OL, None))
        out.append(path(f"M{n(x - r * 0.3)} {n(y + r * 0.3)}q{n(r * 0.3)} {n(r * 0.25)} {n(r * 0.6)} 0", None, sw=5))
    out.append(heart(360, 176, 40, "#ff5a7a", sw=6))
    # windows with curtains, door, little cross
    for x in (150, 450):
        out.append(rect(x, 400, 120, 110, 18, "#bfe9ff"))
        out.append(path(f"M{x + 6} 406Q{x + 40} 440 {x + 22} 504L{x + 6} 504Z", "#ff9ec4", None))
        out.append(path(f"M{x + 114} 406Q{x + 80} 440 {x + 98} 504L{x + 114} 504Z", "#ff9ec4", None))
        out.append(rect(x, 400, 120, 110, 18, None))
        out.append(rect(x - 10, 510, 140, 30, 10, "#9be27a", sw=8))
    out.append(path("M290 680L290 540Q290 470 360 470Q430 470 430 540L430 680Z", "#7fb8ff"))
    out.append(line(360, 474, 360, 680, sw=8))
    out.append(circle(340, 590, 8, "#ffd84a", None))
    out.append(circle(380, 590, 8, "#ffd84a", None))
    out.append(cross(360, 420, 60, "#ff5a6e", sw=7))
    out.append(rect(250, 672, 220, 24, 12, "#d9c2b0", sw=8))
    return svg(w, h, out)


def animal_hospital():
    Style.sw = 12
    w = h = 720
    out = [btn_base(w, h)]
    # ears on the roof
    for side in (-1, 1):
        x = 360 + side * 210
        out.append(path(f"M{x - 90} 230L{x + side * 20} 60L{x + 90} 230Z", "#ffb35c"))
        out.append(path(f"M{x - 45} 210L{x + side * 12} 110L{x + 45} 210Z", "#ffb3c7", None))
    out.append(rect(100, 290, 520, 390, 40, "#c9f2d0"))
    out.append(path("M60 320C60 200 180 150 360 150C540 150 660 200 660 320Z", "#ffb35c"))
    out.append(path("M80 320L640 320", None, sw=10))
    for x in (200, 520):
        out.append(path(f"M{x - 30} 200q30 30 60 0", None, stroke="#e08c3a", sw=8))
    # sign: paw print with a cross
    out.append(circle(360, 260, 80, WHITE))
    out += paw(360, 266, 96, "#ff8a5c", sw=6)
    out.append(cross(360, 286, 34, WHITE, None))
    # paw prints walking across the wall
    for i, (x, y) in enumerate(((150, 620), (200, 560), (520, 560), (570, 620))):
        out += paw(x, y, 40, "#7cc98a", None)
    for x in (140, 460):
        out.append(rect(x, 380, 120, 110, 22, "#bfe9ff"))
        out.append(line(x + 60, 380, x + 60, 490, sw=7))
        out.append(line(x, 435, x + 120, 435, sw=7))
    out.append(path("M285 680L285 545Q285 475 360 475Q435 475 435 545L435 680Z", "#6fb8ff"))
    out.append(rect(325, 600, 70, 60, 14, "#4f8df5", sw=8))
    out.append(circle(412, 590, 9, "#ffd84a", None))
    out.append(cross(360, 520, 44, "#ff5a6e", sw=6))
    out.append(rect(250, 672, 220, 24, 12, "#d9c2b0", sw=8))
    return svg(w, h, out)


def video_room():
    Style.sw = 12
    w = h = 720
    out = [btn_base(w, h)]
    # film reels on the roof
    for x, r in ((250, 88), (470, 76)):
        out.append(circle(x, 170, r, "#5b5f8f"))
        for k in range(5):
            a = math.radians(k * 72 - 90)
            out.append(circle(x + r * 0.55 * math.cos(a), 170 + r * 0.55 * math.sin(a), r * 0.2, "#2f3157", None))
        out.append(circle(x, 170, r * 0.14, "#d9dcf0", None))
    out.append(rect(90, 240, 540, 440, 44, "#b48cff"))
    # screen with curtains and a play sign
    out.append(rect(140, 290, 440, 280, 26, "#2f3a7a"))
    out.append(path("M150 300L240 300Q220 430 250 560L150 560Z", "#ff5a6e", sw=8))
    out.append(path("M570 300L480 300Q500 430 470 560L570 560Z", "#ff5a6e", sw=8))
    out.append(circle(360, 430, 92, "#ffd84a"))
    out.append(path("M330 380L410 430L330 480Z", WHITE, sw=10))
    # marquee bulbs
    for i in range(11):
        x = 120 + i * 48
        out.append(circle(x, 262, 10, "#fff6a8", sw=5))
    for i in range(5):
        out.append(circle(112, 330 + i * 60, 10, "#fff6a8", sw=5))
        out.append(circle(608, 330 + i * 60, 10, "#fff6a8", sw=5))
    out.append(rect(270, 590, 180, 90, 16, "#ff9f43"))
    out.append(line(360, 590, 360, 680, sw=8))
    out.append(star(170, 630, 30, "#ffd84a", sw=6))
    out.append(star(550, 630, 30, "#ffd84a", sw=6))
    out.append(rect(250, 672, 220, 24, 12, "#d9c2b0", sw=8))
    return svg(w, h, out)


def round_button(size, fill, rim):
    c = size / 2
    return [
        circle(c, c + 6, c - 10, rim, None),
        circle(c, c, c - 10, fill, sw=8),
        path(f"M{n(c - c * 0.55)} {n(c - c * 0.35)}Q{n(c)} {n(c - c * 0.8)} {n(c + c * 0.55)} {n(c - c * 0.35)}", None, stroke=WHITE, sw=8, opacity=0.5),
    ]


def gear_button():
    Style.sw = 8
    s = 160
    c = s / 2
    out = round_button(s, "#6b9cff", "#3f6fd6")
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90 + 360 / (teeth * 8))
        r = 44 if (i // 2) % 2 == 0 else 33
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    out.append(poly(pts, WHITE, sw=6))
    out.append(circle(c, c, 13, "#6b9cff", sw=6))
    return svg(s, s, out)


def more_apps_button():
    Style.sw = 8
    s = 160
    out = round_button(s, "#ff9f43", "#e07a20")
    cols = ["#ff5a6e", "#ffd84a", "#6fd67a", "#6b9cff"]
    for i, col in enumerate(cols):
        x = 46 + (i % 2) * 38
        y = 46 + (i // 2) * 38
        out.append(rect(x, y, 30, 30, 9, col, sw=5))
    return svg(s, s, out)


def arrow_button(direction):
    Style.sw = 8
    s = 180
    c = s / 2
    out = round_button(s, "#ffd84a", "#f0a92a")
    k = 1 if direction == "right" else -1
    pts = [(c - k * 38, c - 18), (c + k * 4, c - 18), (c + k * 4, c - 44), (c + k * 48, c), (c + k * 4, c + 44), (c + k * 4, c + 18), (c - k * 38, c + 18)]
    out.append(poly(pts, WHITE, sw=8))
    return svg(s, s, out)


# ---------------------------------------------------------------- waiting rooms


SEAT_Y = 1060


def animal_room():
    Style.sw = 8
    defs = [linear_gradient("wall", [(0, "#8fd49a"), (1, "#c8efc0")])]
    out = [rect(0, 0, BW, SH, 0, "url(#wall)", None)]
    # soft stripes of bamboo on the wall
    for x in range(90, BW, 420):
        out.append(rect(x, 0, 46, 1130, 20, "#a9e0a2", None))
        for y in range(140, 1100, 260):
            out.append(line(x + 4, y, x + 42, y, stroke="#86c98a", sw=6))
    # the room's furniture and pictures, placed on the 16:9 middle
    room = []
    # window to the jungle
    room.append(rect(980, 120, 600, 380, 60, "#bff0ff"))
    room.append(path("M990 440C1100 360 1200 420 1280 360C1360 420 1460 360 1570 440L1570 490L990 490Z", "#6cc65a", None))
    room.append(circle(1460, 220, 50, "#ffe066", None))
    room.append(rect(980, 120, 600, 380, 60, None, sw=14))
    room.append(line(1280, 120, 1280, 500, sw=12))
    # animal-face clock
    room.append(circle(560, 280, 120, "#ffe8b0", sw=10))
    for side in (-1, 1):
        room.append(circle(560 + side * 92, 180, 36, "#ffb35c", sw=8))
    room.append(line(560, 280, 560, 200, sw=10))
    room.append(line(560, 280, 620, 300, sw=10))
    room.append(circle(560, 280, 12, OL, None))
    # tooth poster
    room.append(rect(1860, 160, 300, 360, 24, "#fffbf0", sw=10))
    room.append(path("M1960 260C1980 240 2000 250 2010 250C2020 250 2040 240 2060 260C2080 290 2068 330 2060 360C2052 400 2048 440 2034 440C2020 440 2020 400 2010 400C2000 400 2000 440 1986 440C1972 440 1968 400 1960 360C1952 330 1940 290 1960 260Z", WHITE, sw=8))
    room.append(circle(1990, 310, 8, OL, None))
    room.append(circle(2030, 310, 8, OL, None))
    room.append(path("M1990 335q20 16 40 0", None, sw=6))
    room.append(star(2110, 210, 24, "#ffd84a", sw=5))
    out.append(group(room, transform=f"translate({BX} 0)"))
    # vines and big leaves from the top and corners
    for x0, length in ((0, 420), (BX, 420), (BX + 760, 300), (BX + 1720, 340), (BX + 2360, 460), (BW - 140, 380)):
        out.append(path(f"M{x0 + 60} 0C{x0 + 20} {length * 0.4} {x0 + 110} {length * 0.7} {x0 + 60} {length}", None, stroke="#3f9a4a", sw=12))
        for i in range(4):
            y = 60 + i * length / 4.5
            out += leaf(x0 + 60 + (14 if i % 2 else -14), y, 90, 150 if i % 2 == 0 else 30)
    for x in (0, BX):
        for a in (200, 230, 260):
            out += leaf(x, 1150, 380, a, "#3fae5a")
    for x in (BW, BX + SW):
        for a in (-80, -50, -20):
            out += leaf(x, 1150, 380, a + 180 + 100, "#3fae5a")
    # floor
    out.append(rect(0, 1130, BW, 310, 0, "#d9b382", None))
    out.append(line(0, 1130, BW, 1130, sw=8))
    for x in range(120, BW, 480):
        out += paw(x, 1300, 70, "#c49a6a", None)
    # the bench runs along the whole wall: every screen seats its patients on it
    out += bench_wood(260, BW - 260, SEAT_Y)
    return svg(BW, SH, out, defs)


def family_room():
    Style.sw = 8
    out = [rect(0, 0, BW, SH, 0, "#ffe7cf", None)]
    for x in range(0, BW, 160):
        out.append(rect(x, 0, 70, 900, 0, "#ffdcbd", None))
    for x in range(80, BW, 320):
        for y in range(110, 880, 300):
            out.append(heart(x + 35, y, 30, "#ffc4b0", None))
    # wainscot
    out.append(rect(0, 880, BW, 250, 0, "#f5b38a", None))
    out.append(rect(0, 870, BW, 26, 0, "#e49a6e"))
    for x in range(60, BW, 240):
        out.append(rect(x, 930, 180, 160, 20, None, stroke="#e49a6e", sw=8))
    # the window and the pictures, placed on the 16:9 middle
    room = []
    # window with curtains
    room.append(rect(1030, 110, 500, 400, 30, "#bfe9ff", sw=12))
    room.append(line(1280, 110, 1280, 510, sw=10))
    room.append(line(1030, 310, 1530, 310, sw=10))
    room.append(path("M990 90L1120 90Q1090 320 1150 560L990 560Z", "#ff8f8f"))
    room.append(path("M1570 90L1440 90Q1470 320 1410 560L1570 560Z", "#ff8f8f"))
    room.append(rect(970, 70, 620, 34, 17, "#c98a52"))
    # family pictures
    for x, y, c in ((420, 200, "#ff9ec4"), (650, 330, "#ffb3d1"), (1880, 210, "#ff8fb1"), (2120, 330, "#f5abc6")):
        room.append(rect(x - 90, y - 90, 180, 180, 20, "#ffd84a", sw=10))
        room.append(rect(x - 66, y - 66, 132, 132, 10, "#fffbf0", None))
        room.append(circle(x, y + 6, 46, c, sw=6))
        room.append(circle(x - 16, y, 6, OL, None))
        room.append(circle(x + 16, y, 6, OL, None))
        room.append(path(f"M{x - 14} {y + 20}q14 12 28 0", None, sw=5))
    out.append(group(room, transform=f"translate({BX} 0)"))
    # lamp and plant at the far ends (the widest screens)
    out.append(rect(BW - 150, 520, 20, 560, 8, "#9b6538"))
    out.append(path(f"M{BW - 220} 520L{BW - 60} 520L{BW - 100} 400L{BW - 180} 400Z", "#ffd84a"))
    out.append(rect(90, 900, 150, 170, 20, "#6b9cff"))
    for a in (-120, -90, -60, -150, -30):
        out += leaf(165, 900, 180, a, "#5cc26a")
    # floor planks
    out.append(rect(0, 1130, BW, 310, 0, "#d9975f", None))
    out.append(line(0, 1130, BW, 1130, sw=8))
    for y in (1210, 1300, 1390):
        out.append(line(0, y, BW, y, stroke="#c07d48", sw=6))
    out.append(ellipse(BW / 2, 1290, 1000, 110, "#ffcf7a", None, opacity=0.7))
    # the sofa runs along the whole wall: every screen seats its patients on it
    out += sofa(380, BW - 380, SEAT_Y)
    return svg(BW, SH, out)


def door():
    Style.sw = 10
    w, h = 420, 760
    out = [rect(10, 10, 400, 750, 40, "#c98a52")]
    out.append(rect(50, 50, 320, 710, 30, "#ffb86b"))
    out.append(circle(210, 220, 90, "#bfe9ff", sw=10))
    out.append(cross(210, 220, 90, "#ff5a6e", sw=7))
    out.append(rect(90, 380, 240, 300, 24, None, stroke="#e89a4a", sw=10))
    out.append(circle(320, 470, 20, "#ffd84a"))
    out.append(rect(150, 330, 120, 36, 12, WHITE, sw=6))
    out.append(line(0, 755, 420, 755, sw=10))
    return svg(w, h, out)


# ---------------------------------------------------------------- treatment room


def treatment_background():
    Style.sw = 8
    out = [rect(0, 0, BW, SH, 0, "#e3f7f3", None)]
    # wall tiles as one path
    d = "".join(f"M0 {y}H{BW}" for y in range(120, 1060, 120)) + "".join(f"M{x} 0V1060" for x in range(40, BW, 120))
    out.append(path(d, None, stroke="#c3e8e1", sw=6))
    out.append(rect(0, 1040, BW, 40, 0, "#8fd4c4"))
    # the room's furniture, placed on the 16:9 middle
    room = []
    # window and a tooth poster on the left
    room.append(rect(140, 160, 420, 360, 40, "#bfe9ff", sw=12))
    room += cloud(300, 300, 80)
    room.append(line(350, 160, 350, 520, sw=10))
    room.append(rect(140, 540, 420, 26, 13, WHITE, sw=8))
    room.append(rect(180, 660, 320, 300, 26, "#fffbf0", sw=10))
    room.append(path("M290 730C310 712 330 722 340 722C350 722 370 712 390 730C410 760 398 800 390 830C382 870 378 910 364 910C350 910 350 870 340 870C330 870 330 910 316 910C302 910 298 870 290 830C282 800 270 760 290 730Z", WHITE, sw=8))
    room.append(circle(320, 780, 8, OL, None))
    room.append(circle(360, 780, 8, OL, None))
    room.append(path("M320 805q20 16 40 0", None, sw=6))
    room.append(sparkle(450, 700, 24))
    # the dental chair behind the patient
    room.append(rect(1080, 1040, 400, 160, 30, "#a3b1c6"))
    room.append(rect(1220, 930, 120, 140, 20, "#c3cedd"))
    room.append(path("M940 300Q940 200 1040 200L1520 200Q1620 200 1620 300L1620 900Q1620 960 1560 960L1000 960Q940 960 940 900Z", "#6fc3e8", sw=12))
    room.append(path("M1000 320Q1000 260 1060 260L1500 260Q1560 260 1560 320L1560 880L1000 880Z", "#8fd8f5", None))
    room.append(rect(860, 760, 120, 60, 30, "#4fa6d1", sw=10))
    room.append(rect(1580, 760, 120, 60, 30, "#4fa6d1", sw=10))
    # lamp on an arm from the ceiling
    room.append(tube("M1900 0L1900 130Q1900 170 1860 170L1560 170", "#c3cedd", 30))
    room.append(path("M1320 130L1640 130Q1660 130 1650 150L1600 230Q1590 250 1560 250L1400 250Q1370 250 1360 230L1310 150Q1300 130 1320 130Z", "#ffe066", sw=10))
    room.append(ellipse(1480, 236, 120, 18, "#fff6a8", None))
    room.append(path("M1380 250L1580 250L1760 760L1200 760Z", "#fff6a8", None, opacity=0.28))
    # a side cabinet with a rinse cup and a sink
    room.append(rect(1980, 700, 360, 380, 26, WHITE, sw=10))
    room.append(line(2160, 720, 2160, 1060, sw=8))
    room.append(circle(2120, 900, 12, "#8fd4c4", None))
    room.append(circle(2200, 900, 12, "#8fd4c4", None))
    room.append(ellipse(2160, 690, 200, 30, "#c3cedd", sw=10))
    room.append(path("M2040 690L2060 600L2120 600L2140 690Z", "#8fd8ff", sw=8))
    out.append(group(room, transform=f"translate({BX} 0)"))
    # floor
    out.append(rect(0, 1080, BW, 360, 0, "#bfd6ee", None))
    out.append(line(0, 1080, BW, 1080, sw=8))
    d = "".join(f"M{x} 1080L{x + (x - BW / 2) * 0.35} 1440" for x in range(40, BW + 1, 320))
    out.append(path(d, None, stroke="#a8c3e0", sw=6))
    return svg(BW, SH, out)


def files():
    yield "main/background.svg", main_background()
    yield "main/bottom_decor.svg", bottom_decor()
    yield "main/family_hospital.svg", family_hospital()
    yield "main/animal_hospital.svg", animal_hospital()
    yield "main/video_room.svg", video_room()
    yield "main/settings_button.svg", gear_button()
    yield "main/more_apps_button.svg", more_apps_button()
    yield "main/arrow_left.svg", arrow_button("left")
    yield "main/arrow_right.svg", arrow_button("right")
    yield "rooms/AnimalRoom.svg", animal_room()
    yield "rooms/FinkoFamilyRoom.svg", family_room()
    yield "rooms/door.svg", door()
    yield "treatment/background.svg", treatment_background()
