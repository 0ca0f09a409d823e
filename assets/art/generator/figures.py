"""The twelve patients, sitting on the waiting-room bench.

Every figure is drawn on the same 560x640 sheet, seat line near the bottom,
so the room can place them on its bench slots without per-patient offsets.
Two moods: "sad" (toothache: one swollen cheek with a plaster, a tear, a
frown) and "happy" (big open smile with sparkling teeth).
"""

from common import (
    OL, WHITE, Style, circle, ellipse, rect, path, line, poly, group, tube, sparkle, drop, star, n, heart,
)

W, H = 560, 640
PUPIL = "#3a2a40"
BLUSH = "#ff6f8e"
SWELL = "#ff8a8a"
PLASTER = "#ffe0b8"
MOUTH = "#8e2a45"
TONGUE = "#ff7f9a"
TEAR = "#8fd8ff"


# ---------------------------------------------------------------- face parts


def eyes(cx, cy, gap, r, mood, lashes=False, look=0.0):
    out = []
    for side in (-1, 1):
        x = cx + side * gap
        out.append(ellipse(x, cy, r * 0.84, r, WHITE))
        if mood == "sad":
            px, py, pr = x + look * r, cy + r * 0.3, r * 0.56
        else:
            px, py, pr = x + look * r, cy + r * 0.02, r * 0.62
        out.append(circle(px, py, pr, PUPIL, None))
        if mood == "happy":
            out.append(sparkle(px - pr * 0.3, py - pr * 0.35, pr * 0.5, WHITE, None))
        else:
            out.append(circle(px - pr * 0.32, py - pr * 0.38, pr * 0.33, WHITE, None))
        out.append(circle(px + pr * 0.38, py + pr * 0.36, pr * 0.14, WHITE, None))
        if lashes:
            ox = x + side * r * 0.8
            for k in range(3):
                a = -0.55 + k * 0.45
                out.append(
                    line(ox - side * r * 0.15 * k, cy - r * (0.55 + 0.2 * k), ox + side * r * 0.28, cy - r * (0.75 + 0.3 * k + a * 0.1), sw=Style.sw * 0.7)
                )
        # brows
        if mood == "sad":
            ix, iy = x - side * r * 0.55, cy - r * 1.5
            ox, oy = x + side * r * 0.75, cy - r * 1.12
            out.append(path(f"M{n(ix)} {n(iy)}Q{n(x)} {n(cy - r * 1.25)} {n(ox)} {n(oy)}", None, sw=Style.sw * 1.1))
        else:
            out.append(
                path(
                    f"M{n(x - r * 0.6)} {n(cy - r * 1.3)}Q{n(x)} {n(cy - r * 1.65)} {n(x + r * 0.6)} {n(cy - r * 1.3)}",
                    None,
                    sw=Style.sw * 1.0,
                )
            )
    return out


def blush(cx, cy, rx, ry=None, opacity=0.45):
    return ellipse(cx, cy, rx, ry or rx * 0.6, BLUSH, None, opacity=opacity)


def frown(cx, cy, w):
    d = (
        f"M{n(cx - w / 2)} {n(cy + w * 0.16)}Q{n(cx - w * 0.25)} {n(cy - w * 0.08)} {n(cx)} {n(cy - w * 0.08)}"
        f"Q{n(cx + w * 0.25)} {n(cy - w * 0.08)} {n(cx + w / 2)} {n(cy + w * 0.16)}"
    )
    return path(d, None, sw=Style.sw * 1.2)


def wobbly_mouth(cx, cy, w):
    """Sad, slightly open mouth showing it hurts."""
    h = w * 0.32
    d = (
        f"M{n(cx - w / 2)} {n(cy + h * 0.55)}C{n(cx - w * 0.35)} {n(cy - h * 0.6)} {n(cx + w * 0.35)} {n(cy - h * 0.6)} "
        f"{n(cx + w / 2)} {n(cy + h * 0.55)}Q{n(cx)} {n(cy + h * 0.05)} {n(cx - w / 2)} {n(cy + h * 0.55)}Z"
    )
    return path(d, MOUTH)


def grin(cx, cy, w, h, sparkles=True, teeth=True):
    """Big open happy mouth: flat-ish top, round bottom, white teeth and tongue."""
    l, r = cx - w / 2, cx + w / 2
    outline = (
        f"M{n(l)} {n(cy)}Q{n(cx)} {n(cy + h * 0.16)} {n(r)} {n(cy)}"
        f"C{n(r)} {n(cy + h * 1.3)} {n(l)} {n(cy + h * 1.3)} {n(l)} {n(cy)}Z"
    )
    out = [path(outline, MOUTH, None)]
    out.append(
        path(
            f"M{n(cx - w * 0.3)} {n(cy + h * 0.95)}Q{n(cx)} {n(cy + h * 0.5)} {n(cx + w * 0.3)} {n(cy + h * 0.95)}"
            f"Q{n(cx)} {n(cy + h * 1.05)} {n(cx - w * 0.3)} {n(cy + h * 0.95)}Z",
            TONGUE,
            None,
        )
    )
    if teeth:
        tt = cy + h * 0.08
        out.append(
            path(
                f"M{n(l + w * 0.08)} {n(cy + h * 0.04)}Q{n(cx)} {n(cy + h * 0.2)} {n(r - w * 0.08)} {n(cy + h * 0.04)}"
                f"L{n(r - w * 0.13)} {n(cy + h * 0.34)}Q{n(cx)} {n(cy + h * 0.5)} {n(l + w * 0.13)} {n(cy + h * 0.34)}Z",
                WHITE,
                None,
            )
        )
        for k in (-1, 0, 1):
            x = cx + k * w * 0.2
            out.append(line(x, tt + h * 0.1, x, tt + h * 0.3, stroke="#d9d2e6", sw=Style.sw * 0.5))
    out.append(path(outline, None))
    if sparkles:
        out.append(sparkle(r + w * 0.1, cy - h * 0.15, w * 0.17))
        out.append(sparkle(l - w * 0.06, cy + h * 0.55, w * 0.11))
        out.append(sparkle(cx - w * 0.15, cy + h * 0.2, w * 0.07, WHITE, None))
    return out


def tear(x, y, s):
    return [drop(x, y, s, TEAR), circle(x - s * 0.35, y - s * 0.2, s * 0.22, WHITE, None)]


def plaster(cx, cy, s):
    """Crossed sticking plasters on a swollen cheek."""
    out = []
    for rot in (-35, 35):
        out.append(rect(cx - s * 0.6, cy - s * 0.19, s * 1.2, s * 0.38, s * 0.18, PLASTER, rot=rot))
    out.append(rect(cx - s * 0.17, cy - s * 0.17, s * 0.34, s * 0.34, s * 0.06, "#f5c592", None, rot=45))
    for dx, dy in ((-0.42, -0.3), (0.42, -0.3), (-0.42, 0.3), (0.42, 0.3)):
        out.append(circle(cx + dx * s, cy + dy * s, s * 0.035, "#d9a574", None))
    return out


def swollen(cx, cy, rx, ry, skin):
    """The bulge outline (drawn before the head) and its fill (drawn after)."""
    return ellipse(cx, cy, rx, ry, skin), ellipse(cx, cy, rx - Style.sw * 0.5, ry - Style.sw * 0.5, skin, None)


def sad_cheek(cx, cy, s):
    return [ellipse(cx, cy, s * 0.85, s * 0.72, SWELL, None, opacity=0.6), plaster(cx, cy, s * 0.95)]


def figure(mood, draw):
    Style.sw = 8
    return draw(mood)


# ---------------------------------------------------------------- animals


def elephant(mood):
    skin, inner, dark = "#a9bde0", "#ffb3c7", "#8ea4cc"
    cx = 280
    out = []
    # body and feet
    out.append(ellipse(cx, 505, 150, 118, skin))
    out.append(ellipse(cx, 520, 92, 80, "#c3d2ee", None))
    for x in (126, 434):
        out.append(ellipse(x, 500, 36, 60, skin, rot=(-18 if x < cx else 18)))
    for x in (200, 360):
        out.append(ellipse(x, 596, 62, 38, skin))
        for k in (-1, 0, 1):
            out.append(ellipse(x + k * 22, 614, 10, 8, WHITE, sw=4))
    # ears
    for side in (-1, 1):
        out.append(ellipse(cx + side * 150, 220, 100, 122, skin, rot=side * -12))
        out.append(ellipse(cx + side * 154, 226, 64, 84, inner, None, rot=side * -12))
    # head (with swelling on the right cheek when sad)
    bulge = swollen(cx + 118, 300, 70, 64, skin) if mood == "sad" else None
    if bulge:
        out.append(bulge[0])
    out.append(ellipse(cx, 236, 146, 140, skin))
    if bulge:
        out.append(bulge[1])
    out.append(path("M236 118Q280 100 324 118", None, stroke=dark, sw=6))
    out.append(eyes(cx, 186, 56, 32, mood))
    if mood == "sad":
        out.append(blush(cx - 104, 262, 26))
        out.append(wobbly_mouth(cx + 62, 350, 48))
        out.append(sad_cheek(cx + 120, 300, 64))
        out.append(tear(cx - 76, 252, 13))
        for side in (-1, 1):
            x = cx + side * 36
            out.append(path(f"M{x - 10} 300Q{x + side * 2} 330 {x + side * 18} 340Q{x + side * 14} 318 {x + 10} 298Z", WHITE, sw=6))
        # trunk hanging low, curling at its tip
        out.append(tube("M280 226C282 300 280 380 268 420C258 452 226 456 220 432", skin, 56))
        for y in (290, 330, 370):
            out.append(path(f"M{cx - 20} {y}Q{cx} {y + 8} {cx + 20} {y}", None, stroke=dark, sw=5))
    else:
        out.append(blush(cx - 104, 262, 26))
        out.append(blush(cx + 104, 262, 26))
        out.append(grin(cx - 20, 316, 104, 52, sparkles=False))
        for side in (-1, 1):
            x = cx - 20 + side * 64
            out.append(path(f"M{x - 12} 312Q{x + side * 4} 352 {x + side * 26} 366Q{x + side * 18} 334 {x + 12} 308Z", WHITE, sw=6))
        out.append(sparkle(cx + 48, 368, 16))
        out.append(sparkle(cx - 110, 346, 11))
        # trunk swung up and out to the side, trumpeting
        out.append(tube("M280 222C282 262 300 292 340 294C384 296 410 268 420 226", skin, 50))
        out.append(ellipse(421, 218, 27, 13, dark, rot=-80, sw=6))
        for x, y in ((304, 280), (340, 290), (380, 278)):
            out.append(path(f"M{x - 6} {y - 20}Q{x + 4} {y} {x - 2} {y + 20}", None, stroke=dark, sw=5))
    return out


def crocodile(mood):
    skin, belly, dark = "#7ccf6b", "#d8f0a0", "#5aa94d"
    cx = 280
    out = []
    # tail behind, with rounded scutes
    out.append(tube("M360 560C450 560 500 520 505 450C508 410 490 390 470 392", skin, 60))
    for x, y in ((470, 520), (500, 470), (496, 420)):
        out.append(circle(x + 16, y - 10, 12, dark, sw=5))
    out.append(ellipse(cx, 500, 150, 122, skin))
    out.append(ellipse(cx, 520, 96, 92, belly, sw=6))
    for y in (470, 505, 540, 575):
        out.append(path(f"M{cx - 70} {y}Q{cx} {y + 14} {cx + 70} {y}", None, stroke="#a8c97a", sw=5))
    for x in (132, 428):
        out.append(ellipse(x, 480, 34, 58, skin, rot=(20 if x < cx else -20)))
    for x in (200, 360):
        out.append(ellipse(x, 600, 60, 36, skin))
        for k in (-1, 0, 1):
            out.append(path(f"M{x + k * 22 - 7} 630L{x + k * 22} 618L{x + k * 22 + 7} 630", WHITE, sw=4))
    # head: wide snout with two eye bumps on top
    bulge = swollen(cx + 158, 300, 62, 64, skin) if mood == "sad" else None
    if bulge:
        out.append(bulge[0])
    for side in (-1, 1):
        out.append(circle(cx + side * 78, 138, 64, skin))
    out.append(rect(cx - 178, 150, 356, 250, 110, skin))
    for side in (-1, 1):
        out.append(circle(cx + side * 78, 140, 64 - 4, skin, None))
    if bulge:
        out.append(bulge[1])
    for x, y, r in ((150, 230, 12), (410, 220, 10), (175, 360, 9), (392, 352, 12), (215, 200, 8)):
        out.append(circle(x, y, r, dark, None))
    for side in (-1, 1):
        out.append(ellipse(cx + side * 26, 232, 10, 7, "#3d6b34", None))
    out.append(eyes(cx, 136, 78, 40, mood))
    if mood == "sad":
        # closed, downturned long mouth with little teeth peeking
        d = "M140 330Q200 292 280 300Q360 292 420 330"
        for x in range(170, 400, 38):
            y = 306 + abs(x - 280) * 0.1 + (x - 280) ** 2 * 0.00025
            out.append(poly([(x - 10, y - 2), (x, y + 16), (x + 10, y - 2)], WHITE, sw=4))
        out.append(path(d, None, sw=Style.sw * 1.2))
        out.append(sad_cheek(cx + 150, 300, 60))
        out.append(tear(cx - 118, 196, 13))
    else:
        # wide open jaws full of shining triangle teeth
        top = "M130 285Q280 305 430 285"
        jaw = "M130 285Q280 305 430 285C430 420 130 420 130 285Z"
        out.append(path(jaw, MOUTH, None))
        out.append(ellipse(280, 365, 80, 22, TONGUE, None))
        for i in range(7):
            x = 160 + i * 40
            y = 296 + (0 if i in (0, 6) else 4)
            out.append(poly([(x - 15, y - 2), (x, y + 30), (x + 15, y - 2)], WHITE, sw=4))
        for i in range(5):
            x = 200 + i * 40
            y = 380 - abs(i - 2) * 8
            out.append(poly([(x - 13, y + 4), (x, y - 24), (x + 13, y + 4)], WHITE, sw=4))
        out.append(path(jaw, None))
        out.append(sparkle(442, 270, 20))
        out.append(sparkle(118, 330, 13))
        out.append(blush(150, 262, 26))
        out.append(blush(410, 262, 26))
    return out


def flytrap(mood):
    leaf, light, dark, pot, potd = "#8fd45a", "#c6ec7a", "#5ea838", "#f08a5d", "#c9623d"
    cx = 280
    out = []
    # pot
    out.append(poly([(170, 500), (390, 500), (365, 630), (195, 630)], pot))
    out.append(rect(150, 470, 260, 52, 22, potd))
    out.append(heart(cx, 575, 44, "#ffd0b8", sw=5))
    out.append(ellipse(cx, 472, 108, 14, "#6b4a3a", None))
    # stem and leaves
    out.append(tube("M280 470C270 430 292 400 280 350", leaf, 30))
    out.append(path("M276 452C230 430 190 440 160 412C200 392 256 400 276 452Z", leaf))
    out.append(path("M284 440C330 418 376 430 404 398C364 380 304 390 284 440Z", leaf))
    out.append(path("M272 446Q220 424 178 414", None, stroke=dark, sw=4))
    out.append(path("M290 434Q340 412 388 402", None, stroke=dark, sw=4))
    # head: the trap, a round pod with a wide mouth
    bulge = swollen(cx + 178, 262, 56, 60, leaf) if mood == "sad" else None
    if bulge:
        out.append(bulge[0])
    out.append(ellipse(cx, 240, 200, 150, leaf))
    if bulge:
        out.append(bulge[1])
    # little leaf tufts on top
    out.append(path("M262 96C250 60 270 40 282 30C292 50 296 74 282 96Z", light, sw=6))
    out.append(path("M292 100C310 70 338 66 352 66C346 86 330 102 306 108Z", light, sw=6))
    out.append(eyes(cx, 172, 62, 38, mood))
    if mood == "sad":
        # trap nearly shut, cilia crossing, lips drooping
        d = "M110 280Q190 248 280 256Q370 248 450 280"
        for i in range(9):
            x = 124 + i * 39
            y = 262 + ((x - 280) / 170) ** 2 * 14
            out.append(poly([(x - 9, y - 4), (x, y + 22), (x + 9, y - 4)], light, sw=4))
        out.append(path(d, None, sw=Style.sw * 1.2))
        out.append(sad_cheek(cx + 166, 262, 56))
        out.append(tear(cx - 104, 232, 13))
    else:
        jaw = "M96 250Q280 282 464 250C452 380 108 380 96 250Z"
        out.append(path(jaw, "#ff5f86", None))
        out.append(ellipse(cx, 336, 74, 20, "#ffb0c4", None))
        for i in range(10):
            x = 112 + i * 37
            y = 256 + 10 - abs(x - 280) * 0.04
            out.append(poly([(x - 11, y - 6), (x, y + 24), (x + 11, y - 6)], WHITE, sw=4))
        for i in range(7):
            x = 160 + i * 40
            y = 352 - abs(x - 280) * 0.1
            out.append(poly([(x - 10, y + 6), (x, y - 18), (x + 10, y + 6)], WHITE, sw=4))
        out.append(path(jaw, None))
        # cilia on the lips
        for i in range(8):
            x = 120 + i * 46
            y = 252 + ((x - 280) / 184) ** 2 * -4
            out.append(line(x, y - 6, x + (x - 280) * 0.08, y - 30, stroke=OL, sw=5))
        out.append(sparkle(470, 222, 20))
        out.append(sparkle(90, 310, 13))
        out.append(blush(130, 210, 24))
        out.append(blush(430, 210, 24))
    return out


def lion(mood):
    fur, mane, light, dark = "#ffc957", "#e8843a", "#fff0c8", "#c9652a"
    cx = 280
    out = []
    out.append(tube("M400 560C470 560 500 520 490 470", fur, 24))
    out.append(path("M486 478C470 440 480 420 500 404C516 426 520 452 500 478Z", mane, sw=6))
    out.append(ellipse(cx, 510, 140, 112, fur))
    out.append(ellipse(cx, 528, 84, 76, light, None))
    for x in (142, 418):
        out.append(ellipse(x, 490, 34, 58, fur, rot=(16 if x < cx else -16)))
    for x in (205, 355):
        out.append(ellipse(x, 600, 58, 36, fur))
        for k in (-1, 1):
            out.append(line(x + k * 14, 590, x + k * 14, 612, sw=5))
    # mane: scalloped ring
    import math

    ring = []
    for i in range(14):
        a = math.radians(i * 360 / 14)
        ring.append((cx + 172 * math.cos(a), 250 + 162 * math.sin(a)))
    out += [circle(x, y, 58, mane) for x, y in ring]
    out.append(ellipse(cx, 250, 178, 168, mane, None))
    out += [circle(x, y, 58 - 4, mane, None) for x, y in ring]
    for i in range(14):
        a = math.radians(i * 360 / 14 + 13)
        x, y = cx + 150 * math.cos(a), 250 + 140 * math.sin(a)
        out.append(path(f"M{n(x)} {n(y)}l{n(18 * math.cos(a))} {n(18 * math.sin(a))}", None, stroke=dark, sw=5))
    for side in (-1, 1):
        out.append(circle(cx + side * 100, 142, 36, fur))
        out.append(circle(cx + side * 100, 144, 18, "#ffa3a3", None))
    bulge = swollen(cx + 110, 318, 56, 52, fur) if mood == "sad" else None
    if bulge:
        out.append(bulge[0])
    out.append(ellipse(cx, 262, 132, 124, fur))
    if bulge:
        out.append(bulge[1])
    out.append(eyes(cx, 228, 52, 32, mood))
    # muzzle
    for side in (-1, 1):
        out.append(ellipse(cx + side * 34, 318, 46, 34, light, sw=6))
        for k in (-1, 0, 1):
            out.append(circle(cx + side * (30 + k * 12 + 6), 318 + abs(k) * 6 - 2, 3.5, dark, None))
    out.append(path("M258 284Q280 276 302 284Q302 304 280 312Q258 304 258 284Z", "#7a3b2e", sw=5))
    out.append(circle(272, 288, 4, WHITE, None))
    if mood == "sad":
        out.append(frown(cx, 372, 60))
        out.append(sad_cheek(cx + 110, 312, 54))
        out.append(tear(cx - 80, 286, 12))
    else:
        out.append(grin(cx, 346, 100, 52))
        out.append(blush(cx - 92, 300, 22))
        out.append(blush(cx + 92, 300, 22))
    return out


def seal(mood):
    skin, light, dark = "#b9a08f", "#efdccd", "#8d7262"
    cx = 280
    out = []
    # rear flippers peeking out at the bottom
    for side in (-1, 1):
        out.append(path(f"M{cx + side * 60} 600C{cx + side * 120} 640 {cx + side * 190} 630 {cx + side * 200} 600"
                        f"C{cx + side * 170} 590 {cx + side * 120} 584 {cx + side * 60} 600Z", dark))
    bulge = swollen(cx + 112, 290, 56, 56, skin) if mood == "sad" else None
    if bulge:
        out.append(bulge[0])
    body = "M280 90C380 90 420 170 420 250C420 320 470 380 470 470C470 580 390 612 280 612C170 612 90 580 90 470C90 380 140 320 140 250C140 170 180 90 280 90Z"
    out.append(path(body, skin))
    if bulge:
        out.append(bulge[1])
    out.append(ellipse(cx, 500, 110, 90, light, None, opacity=0.8))
    for side in (-1, 1):
        out.append(path(f"M{cx + side * 150} 430C{cx + side * 210} 470 {cx + side * 230} 540 {cx + side * 210} 570"
                        f"C{cx + side * 180} 560 {cx + side * 140} 520 {cx + side * 130} 470Z", dark))
    out.append(eyes(cx, 196, 56, 30, mood))
    if mood == "sad":
        # mouth, then broken (chipped) tusks
        out.append(frown(cx, 340, 50))
        for side in (-1, 1):
            x = cx + side * 30
            out.append(path(f"M{x - 13} 318L{x + side * 4 - 12} 372L{x + side * 4 - 2} 362L{x + side * 4 + 4} 376L{x + 13} 318Z", WHITE, sw=6))
    else:
        out.append(grin(cx, 320, 84, 40, sparkles=False))
        for side in (-1, 1):
            x = cx + side * 34
            out.append(path(f"M{x - 14} 316C{x - 14} 380 {x + side * 6} 410 {x + side * 12} 428"
                            f"C{x + side * 14} 400 {x + 14} 370 {x + 14} 316Z", WHITE, sw=6))
            out.append(line(x - 2, 332, x - 2, 372, stroke="#e6e0ee", sw=5))
        out.append(sparkle(cx + 70, 418, 16))
        out.append(sparkle(cx - 66, 392, 11))
        out.append(blush(cx - 100, 262, 24))
        out.append(blush(cx + 100, 262, 24))
    # whisker pads and nose on top of the tusk roots
    for side in (-1, 1):
        out.append(ellipse(cx + side * 38, 290, 50, 36, light, sw=6))
        for k in range(3):
            out.append(circle(cx + side * (22 + k * 15), 282 + (k % 2) * 12, 3.5, dark, None))
        out.append(path(f"M{cx + side * 80} 282L{cx + side * 130} 270M{cx + side * 82} 298L{cx + side * 134} 302", None, sw=4))
    out.append(ellipse(cx, 258, 24, 16, "#4d3a36", sw=5))
    out.append(circle(cx - 8, 254, 4, WHITE, None))
    if mood == "sad":
        out.append(sad_cheek(cx + 116, 292, 52))
        out.append(tear(cx - 80, 252, 12))
    return out


def hippo(mood):
    skin, light, dark = "#b3a3e0", "#d4c9f5", "#8f7dc7"
    cx = 280
    out = []
    out.append(ellipse(cx, 520, 166, 108, skin))
    out.append(ellipse(cx, 536, 100, 70, light, None))
    for x in (118, 442):
        out.append(ellipse(x, 505, 38, 56, skin, rot=(14 if x < cx else -14)))
    for x in (196, 364):
        out.append(ellipse(x, 600, 66, 38, skin))
        for k in (-1, 0, 1):
            out.append(ellipse(x + k * 22, 620, 10, 8, WHITE, sw=4))
    # ears and the top of the head
    for side in (-1, 1):
        out.append(ellipse(cx + side * 96, 96, 30, 36, skin, rot=side * 20))
        out.append(ellipse(cx + side * 96, 100, 15, 20, "#ff9fb8", None, rot=side * 20))
    out.append(ellipse(cx, 180, 136, 104, skin))
    bulge = swollen(cx + 168, 330, 56, 60, skin) if mood == "sad" else None
    if bulge:
        out.append(bulge[0])
    out.append(ellipse(cx, 320, 182, 112, skin))
    out.append(ellipse(cx, 180, 136 - 4, 104 - 4, skin, None))
    if bulge:
        out.append(bulge[1])
    out.append(eyes(cx, 162, 54, 32, mood))
    for side in (-1, 1):
        out.append(ellipse(cx + side * 52, 262, 18, 12, dark, sw=6))
    if mood == "sad":
        out.append(frown(cx, 356, 130))
        out.append(sad_cheek(cx + 160, 330, 56))
        out.append(tear(cx - 84, 216, 12))
    else:
        out.append(grin(cx, 308, 200, 80, sparkles=False, teeth=False))
        for side in (-1, 1):
            out.append(rect(cx + side * 26 - 20, 314, 40, 44, 8, WHITE, sw=6))
        out.append(sparkle(cx + 130, 300, 20))
        out.append(sparkle(cx - 128, 358, 13))
        out.append(sparkle(cx - 22, 332, 7, WHITE, None))
        out.append(blush(cx - 140, 300, 26))
        out.append(blush(cx + 140, 300, 26))
    return out


# ---------------------------------------------------------------- the Finko family


def finko_body(mood, s, skin, face_dy=0.0, lashes=False, bulge_side=1, feet=True):
    """Round pink Finko: returns (back, body, face) lists and the key points."""
    cx = 280
    cy = 612 - s * 0.95
    bs = s * 0.18
    back = []
    body = []
    if feet:
        for side in (-1, 1):
            back.append(ellipse(cx + side * s * 0.45, 628 - s * 0.16, s * 0.3, s * 0.16, skin))
    bulge = None
    if mood == "sad":
        bx, by = cx + bulge_side * s * 0.78, cy + s * 0.22
        bulge = swollen(bx, by, s * 0.36, s * 0.33, skin)
        body.append(bulge[0])
    body.append(ellipse(cx, cy, s * 1.0, s * 0.95, skin))
    if bulge:
        body.append(bulge[1])
    # arms
    for side in (-1, 1):
        body.append(ellipse(cx + side * s * 0.92, cy + s * 0.45, s * 0.16, s * 0.24, skin, rot=side * -25))
    face = []
    ey = cy - s * 0.18 + face_dy * s
    face.append(eyes(cx, ey, s * 0.36, s * 0.24, mood, lashes=lashes))
    my = cy + s * 0.25 + face_dy * s
    pts = {"cx": cx, "cy": cy, "ey": ey, "my": my, "s": s}
    if mood == "sad":
        face.append(wobbly_mouth(cx - bulge_side * s * 0.05, my, s * 0.36))
        face.append(sad_cheek(cx + bulge_side * s * 0.68, cy + s * 0.2, s * 0.3))
        face.append(tear(cx - bulge_side * (s * 0.42), ey + s * 0.34, s * 0.075))
    else:
        face.append(grin(cx, my - s * 0.06, s * 0.7, s * 0.36))
        face.append(blush(cx - s * 0.64, cy + s * 0.12, s * 0.14))
        face.append(blush(cx + s * 0.64, cy + s * 0.12, s * 0.14))
    return back, body, face, pts


def mom_finko(mood):
    skin, hair = "#ff9ec4", "#b8367a"
    back, body, face, p = finko_body(mood, 200, skin, face_dy=0.05, lashes=True)
    cx, cy, s = p["cx"], p["cy"], p["s"]
    out = back
    # bun behind the head top
    out.append(circle(cx, cy - s * 1.02, s * 0.28, hair))
    out.append(path(f"M{n(cx - s * 0.22)} {n(cy - s * 0.98)}Q{n(cx)} {n(cy - s * 1.2)} {n(cx + s * 0.2)} {n(cy - s * 1.02)}", None, stroke="#8c2058", sw=5))
    out += body
    # fringe
    out.append(
        path(
            f"M{n(cx - s * 0.82)} {n(cy - s * 0.5)}C{n(cx - s * 0.7)} {n(cy - s * 1.05)} {n(cx + s * 0.7)} {n(cy - s * 1.05)} "
            f"{n(cx + s * 0.82)} {n(cy - s * 0.5)}C{n(cx + s * 0.5)} {n(cy - s * 0.68)} {n(cx + s * 0.2)} {n(cy - s * 0.58)} "
            f"{n(cx)} {n(cy - s * 0.72)}C{n(cx - s * 0.2)} {n(cy - s * 0.58)} {n(cx - s * 0.5)} {n(cy - s * 0.68)} {n(cx - s * 0.82)} {n(cy - s * 0.5)}Z",
            hair,
        )
    )
    # apron with a heart pocket
    ay = cy + s * 0.42
    out.append(
        path(
            f"M{n(cx - s * 0.42)} {n(ay)}L{n(cx + s * 0.42)} {n(ay)}L{n(cx + s * 0.56)} {n(cy + s * 0.86)}"
            f"Q{n(cx)} {n(cy + s * 1.02)} {n(cx - s * 0.56)} {n(cy + s * 0.86)}Z",
            "#fffbf3",
        )
    )
    out.append(path(f"M{n(cx - s * 0.5)} {n(cy + s * 0.84)}Q{n(cx)} {n(cy + s * 0.98)} {n(cx + s * 0.5)} {n(cy + s * 0.84)}", None, stroke="#ffb3cf", sw=7, stroke_dasharray="2 14"))
    out.append(heart(cx, cy + s * 0.66, s * 0.26, "#ff6f9c", sw=6))
    out += face
    return out


def brother_finko(mood):
    skin, cap, capd = "#ffa8bc", "#4f8df5", "#2f63c4"
    back, body, face, p = finko_body(mood, 150, skin, face_dy=0.06)
    cx, cy, s = p["cx"], p["cy"], p["s"]
    out = back + body
    # cap, brim pointing to the side
    out.append(
        path(
            f"M{n(cx - s * 0.86)} {n(cy - s * 0.42)}C{n(cx - s * 0.86)} {n(cy - s * 1.18)} {n(cx + s * 0.86)} {n(cy - s * 1.18)} "
            f"{n(cx + s * 0.86)} {n(cy - s * 0.42)}Q{n(cx)} {n(cy - s * 0.56)} {n(cx - s * 0.86)} {n(cy - s * 0.42)}Z",
            cap,
        )
    )
    out.append(
        path(
            f"M{n(cx + s * 0.5)} {n(cy - s * 0.48)}Q{n(cx + s * 1.2)} {n(cy - s * 0.6)} {n(cx + s * 1.32)} {n(cy - s * 0.36)}"
            f"Q{n(cx + s * 1.05)} {n(cy - s * 0.28)} {n(cx + s * 0.72)} {n(cy - s * 0.38)}Z",
            capd,
        )
    )
    out.append(circle(cx, cy - s * 1.0, s * 0.09, capd, sw=5))
    out.append(path(f"M{n(cx - s * 0.32)} {n(cy - s * 0.95)}Q{n(cx - s * 0.1)} {n(cy - s * 0.7)} {n(cx - s * 0.14)} {n(cy - s * 0.5)}", None, stroke=capd, sw=5))
    out.append(star(cx - s * 0.36, cy - s * 0.7, s * 0.12, "#ffd84a", sw=4))
    # striped t-shirt
    out.append(
        path(
            f"M{n(cx - s * 0.86)} {n(cy + s * 0.48)}Q{n(cx)} {n(cy + s * 0.66)} {n(cx + s * 0.86)} {n(cy + s * 0.48)}"
            f"Q{n(cx + s * 0.62)} {n(cy + s * 0.98)} {n(cx)} {n(cy + s * 0.95)}Q{n(cx - s * 0.62)} {n(cy + s * 0.98)} {n(cx - s * 0.86)} {n(cy + s * 0.48)}Z",
            "#ffe06b",
        )
    )
    out.append(path(f"M{n(cx - s * 0.72)} {n(cy + s * 0.75)}Q{n(cx)} {n(cy + s * 0.9)} {n(cx + s * 0.72)} {n(cy + s * 0.75)}", None, stroke="#ff9d4a", sw=10))
    out += face
    for dx, dy in ((-0.55, 0.05), (-0.47, 0.12), (-0.6, 0.14), (0.55, 0.05), (0.47, 0.12), (0.6, 0.14)):
        out.append(circle(cx + dx * s, p["ey"] + s * 0.3 + dy * s, s * 0.025, "#d9607e", None))
    return out


def daddy_finko(mood):
    skin, tache = "#ff8fb1", "#7a4a2e"
    back, body, face, p = finko_body(mood, 215, skin, face_dy=0.0)
    cx, cy, s, ey, my = p["cx"], p["cy"], p["s"], p["ey"], p["my"]
    out = back + body
    # a little hair tuft and a bow tie
    out.append(path(f"M{n(cx - s * 0.1)} {n(cy - s * 0.93)}Q{n(cx - s * 0.04)} {n(cy - s * 1.2)} {n(cx + s * 0.14)} {n(cy - s * 1.12)}"
                    f"Q{n(cx + s * 0.02)} {n(cy - s * 1.04)} {n(cx + s * 0.08)} {n(cy - s * 0.94)}", tache, sw=6))
    by = cy + s * 0.7
    out.append(poly([(cx, by), (cx - s * 0.24, by - s * 0.13), (cx - s * 0.24, by + s * 0.13)], "#4f8df5", sw=6))
    out.append(poly([(cx, by), (cx + s * 0.24, by - s * 0.13), (cx + s * 0.24, by + s * 0.13)], "#4f8df5", sw=6))
    out.append(circle(cx, by, s * 0.06, "#2f63c4", sw=6))
    out += face
    # round glasses over the eyes
    r = s * 0.3
    for side in (-1, 1):
        out.append(circle(cx + side * s * 0.36, ey, r, None, sw=9))
        out.append(line(cx + side * (s * 0.36 + r), ey - s * 0.04, cx + side * s * 0.86, ey - s * 0.1, sw=8))
    out.append(path(f"M{n(cx - s * 0.08)} {n(ey - s * 0.04)}Q{n(cx)} {n(ey - s * 0.1)} {n(cx + s * 0.08)} {n(ey - s * 0.04)}", None, sw=8))
    # moustache sits above the mouth
    mt = my - s * 0.19
    out.append(
        path(
            f"M{n(cx)} {n(mt)}C{n(cx - s * 0.14)} {n(mt - s * 0.12)} {n(cx - s * 0.38)} {n(mt - s * 0.06)} {n(cx - s * 0.42)} {n(mt + s * 0.08)}"
            f"C{n(cx - s * 0.3)} {n(mt + s * 0.04)} {n(cx - s * 0.14)} {n(mt + s * 0.12)} {n(cx)} {n(mt + s * 0.04)}"
            f"C{n(cx + s * 0.14)} {n(mt + s * 0.12)} {n(cx + s * 0.3)} {n(mt + s * 0.04)} {n(cx + s * 0.42)} {n(mt + s * 0.08)}"
            f"C{n(cx + s * 0.38)} {n(mt - s * 0.06)} {n(cx + s * 0.14)} {n(mt - s * 0.12)} {n(cx)} {n(mt)}Z",
            tache,
            sw=6,
        )
    )
    return out


def sister_finko(mood):
    skin, hair, bow = "#ffb3d1", "#c2407a", "#ff4d6d"
    back, body, face, p = finko_body(mood, 145, skin, face_dy=0.06, lashes=True, bulge_side=-1)
    cx, cy, s = p["cx"], p["cy"], p["s"]
    out = back
    # pigtails behind the head
    for side in (-1, 1):
        out.append(ellipse(cx + side * s * 1.05, cy - s * 0.25, s * 0.26, s * 0.36, hair, rot=side * 25))
        out.append(circle(cx + side * s * 0.86, cy - s * 0.42, s * 0.09, "#ffd84a", sw=5))
    out += body
    out.append(
        path(
            f"M{n(cx - s * 0.8)} {n(cy - s * 0.5)}C{n(cx - s * 0.7)} {n(cy - s * 1.05)} {n(cx + s * 0.7)} {n(cy - s * 1.05)} "
            f"{n(cx + s * 0.8)} {n(cy - s * 0.5)}Q{n(cx + s * 0.4)} {n(cy - s * 0.74)} {n(cx)} {n(cy - s * 0.6)}"
            f"Q{n(cx - s * 0.4)} {n(cy - s * 0.74)} {n(cx - s * 0.8)} {n(cy - s * 0.5)}Z",
            hair,
        )
    )
    # big bow on top
    bx, by = cx + s * 0.3, cy - s * 0.92
    out.append(path(f"M{n(bx)} {n(by)}C{n(bx - s * 0.2)} {n(by - s * 0.4)} {n(bx - s * 0.5)} {n(by - s * 0.25)} {n(bx - s * 0.46)} {n(by)}"
                    f"C{n(bx - s * 0.5)} {n(by + s * 0.25)} {n(bx - s * 0.2)} {n(by + s * 0.3)} {n(bx)} {n(by)}Z", bow))
    out.append(path(f"M{n(bx)} {n(by)}C{n(bx + s * 0.2)} {n(by - s * 0.4)} {n(bx + s * 0.5)} {n(by - s * 0.25)} {n(bx + s * 0.46)} {n(by)}"
                    f"C{n(bx + s * 0.5)} {n(by + s * 0.25)} {n(bx + s * 0.2)} {n(by + s * 0.3)} {n(bx)} {n(by)}Z", bow))
    out.append(circle(bx, by, s * 0.1, "#ff8fa3"))
    for k in range(3):
        out.append(circle(cx - s * 0.3 + k * s * 0.3, cy + s * 0.75, s * 0.06, WHITE, None))
    out.append(path(f"M{n(cx - s * 0.7)} {n(cy + s * 0.6)}Q{n(cx)} {n(cy + s * 0.8)} {n(cx + s * 0.7)} {n(cy + s * 0.6)}", None, stroke=bow, sw=8))
    out += face
    return out


def grandma_finko(mood):
    skin, hair, hd = "#f5abc6", "#d9dce6", "#aab0c2"
    back, body, face, p = finko_body(mood, 180, skin, face_dy=0.06, bulge_side=-1)
    cx, cy, s, ey = p["cx"], p["cy"], p["s"], p["ey"]
    out = back
    out.append(circle(cx, cy - s * 1.0, s * 0.3, hair))
    out.append(path(f"M{n(cx - s * 0.22)} {n(cy - s * 0.96)}Q{n(cx)} {n(cy - s * 1.18)} {n(cx + s * 0.22)} {n(cy - s * 0.96)}", None, stroke=hd, sw=5))
    out.append(path(f"M{n(cx - s * 0.14)} {n(cy - s * 1.16)}L{n(cx + s * 0.3)} {n(cy - s * 1.3)}", None, stroke="#c9a227", sw=7))
    out += body
    out.append(
        path(
            f"M{n(cx - s * 0.86)} {n(cy - s * 0.4)}C{n(cx - s * 0.8)} {n(cy - s * 1.06)} {n(cx + s * 0.8)} {n(cy - s * 1.06)} "
            f"{n(cx + s * 0.86)} {n(cy - s * 0.4)}C{n(cx + s * 0.7)} {n(cy - s * 0.6)} {n(cx + s * 0.45)} {n(cy - s * 0.62)} {n(cx + s * 0.3)} {n(cy - s * 0.6)}"
            f"Q{n(cx)} {n(cy - s * 0.78)} {n(cx - s * 0.3)} {n(cy - s * 0.6)}C{n(cx - s * 0.45)} {n(cy - s * 0.62)} {n(cx - s * 0.7)} {n(cy - s * 0.6)} {n(cx - s * 0.86)} {n(cy - s * 0.4)}Z",
            hair,
        )
    )
    out.append(path(f"M{n(cx - s * 0.4)} {n(cy - s * 0.8)}Q{n(cx - s * 0.2)} {n(cy - s * 0.86)} {n(cx - s * 0.1)} {n(cy - s * 0.72)}", None, stroke=hd, sw=5))
    out.append(path(f"M{n(cx + s * 0.4)} {n(cy - s * 0.8)}Q{n(cx + s * 0.2)} {n(cy - s * 0.86)} {n(cx + s * 0.1)} {n(cy - s * 0.72)}", None, stroke=hd, sw=5))
    # lilac shawl with a brooch
    out.append(
        path(
            f"M{n(cx - s * 0.94)} {n(cy + s * 0.32)}Q{n(cx)} {n(cy + s * 0.62)} {n(cx + s * 0.94)} {n(cy + s * 0.32)}"
            f"Q{n(cx + s * 0.7)} {n(cy + s * 0.76)} {n(cx)} {n(cy + s * 1.0)}Q{n(cx - s * 0.7)} {n(cy + s * 0.76)} {n(cx - s * 0.94)} {n(cy + s * 0.32)}Z",
            "#c7a6f2",
        )
    )
    for k in range(-3, 4):
        out.append(circle(cx + k * s * 0.2, cy + s * 0.62 + abs(k) * -s * 0.06 + s * 0.06, s * 0.03, "#9b7ed6", None))
    out.append(circle(cx, cy + s * 0.62, s * 0.08, "#ffd84a", sw=5))
    out += face
    r = s * 0.27
    for side in (-1, 1):
        out.append(circle(cx + side * s * 0.36, ey, r, None, stroke="#c9a227", sw=8))
    out.append(path(f"M{n(cx - s * 0.1)} {n(ey - s * 0.03)}Q{n(cx)} {n(ey - s * 0.09)} {n(cx + s * 0.1)} {n(ey - s * 0.03)}", None, stroke="#c9a227", sw=7))
    out.append(path(f"M{n(cx - s * 0.63)} {n(ey)}Q{n(cx - s * 0.8)} {n(ey + s * 0.4)} {n(cx - s * 0.6)} {n(ey + s * 0.7)}", None, stroke="#c9a227", sw=4))
    return out


def grandpa_finko(mood):
    skin, beard, bd = "#f39ab5", "#ffffff", "#d5d9e6"
    back, body, face, p = finko_body(mood, 185, skin, face_dy=-0.02)
    cx, cy, s, ey, my = p["cx"], p["cy"], p["s"], p["ey"], p["my"]
    out = []
    # cane leaning at his side (behind the arm)
    out.append(tube(f"M{n(cx + s * 1.2)} 628L{n(cx + s * 1.12)} {n(cy - s * 0.05)}", "#a8673a", 18))
    out.append(tube(f"M{n(cx + s * 1.12)} {n(cy - s * 0.05)}C{n(cx + s * 1.1)} {n(cy - s * 0.35)} {n(cx + s * 0.78)} {n(cy - s * 0.36)} {n(cx + s * 0.8)} {n(cy - s * 0.1)}", "#a8673a", 18))
    out += back + body
    # shine on the bald head and fluffy side hair
    out.append(ellipse(cx - s * 0.3, cy - s * 0.72, s * 0.16, s * 0.08, WHITE, None, rot=-25, opacity=0.8))
    for side in (-1, 1):
        for k in range(3):
            out.append(circle(cx + side * s * (0.9 - k * 0.05), cy - s * (0.32 - k * 0.14), s * 0.12, beard, stroke=bd, sw=4))
    # beard: a scalloped U framing the lower face; the mouth sits on it
    import math

    bcx, bcy, brx, bry = cx, cy + s * 0.02, s * 0.9, s * 0.98
    pts = []
    for i in range(11):
        a = math.radians(180 - i * 18)
        pts.append((bcx + brx * math.cos(a), bcy + bry * math.sin(a)))
    d = f"M{n(pts[0][0])} {n(pts[0][1])}"
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        mx, my2 = (x0 + x1) / 2, (y0 + y1) / 2
        k = 1.16
        d += f"Q{n(bcx + (mx - bcx) * k)} {n(bcy + (my2 - bcy) * k)} {n(x1)} {n(y1)}"
    top = my - s * 0.16
    d += (
        f"C{n(cx + s * 0.7)} {n(cy + s * 0.05)} {n(cx + s * 0.5)} {n(top)} {n(cx)} {n(top)}"
        f"C{n(cx - s * 0.5)} {n(top)} {n(cx - s * 0.7)} {n(cy + s * 0.05)} {n(pts[0][0])} {n(pts[0][1])}Z"
    )
    out.append(path(d, beard))
    for k in (-1, 1):
        out.append(path(f"M{n(cx + k * s * 0.3)} {n(cy + s * 0.75)}Q{n(cx + k * s * 0.36)} {n(cy + s * 0.6)} {n(cx + k * s * 0.5)} {n(cy + s * 0.55)}", None, stroke=bd, sw=5))
    out += face
    # bushy white eyebrows over the normal ones
    for side in (-1, 1):
        x = cx + side * s * 0.36
        y = ey - s * 0.34 - (s * 0.04 if mood == "sad" else 0)
        rot = side * (-14 if mood == "sad" else 8)
        out.append(ellipse(x, y, s * 0.2, s * 0.08, beard, stroke=bd, sw=5, rot=rot))
    mt = my - s * 0.1
    for side in (-1, 1):
        out.append(ellipse(cx + side * s * 0.17, mt, s * 0.2, s * 0.09, beard, rot=side * -12))
    out.append(circle(cx, mt - s * 0.08, s * 0.09, "#ff7fa3", sw=6))
    return out


PATIENTS = {
    "elephant": elephant,
    "crocodile": crocodile,
    "flytrap": flytrap,
    "lion": lion,
    "seal": seal,
    "hippo": hippo,
    "momFinko": mom_finko,
    "brotherFinko": brother_finko,
    "daddyFinko": daddy_finko,
    "sisterFinko": sister_finko,
    "grandmaFinko": grandma_finko,
    "grandpaFinko": grandpa_finko,
}
