"""Tool icons for the toolbox, each with a grey (disabled) and a shadow copy.

Icons share one 240x240 sheet (the toolbox cell is 260x260), the tool drawn
on a diagonal so long tools still fill the cell.
"""

import math

from common import (
    OL, WHITE, Style, circle, ellipse, rect, path, line, poly, group, tube, sparkle, drop, cross, star, svg, n,
    to_gray, to_shadow,
)

S = 240
C = S / 2
STEEL, STEEL_L, STEEL_D = "#d3dcea", "#f2f6fb", "#9fadc2"
BLUE, BLUE_D = "#4f8df5", "#2f63c4"
PINK = "#ff7fa8"
WATER = "#8fd8ff"


def rot(deg, *children, scale=1.0):
    t = f"rotate({deg} {n(C)} {n(C)})"
    if scale != 1.0:
        t += f" translate({n(C)} {n(C)}) scale({scale}) translate({n(-C)} {n(-C)})"
    return group(*children, transform=t)


def tweezers():
    arms = []
    for side in (-1, 1):
        arms.append(tube(f"M{n(C + side * 4)} 30Q{n(C + side * 30)} 120 {n(C + side * 5)} 214", STEEL, 16))
        arms.append(path(f"M{n(C + side * 8)} 60Q{n(C + side * 24)} 120 {n(C + side * 14)} 160", None, stroke=STEEL_L, sw=4))
        for k in range(3):
            y = 96 + k * 16
            x = C + side * (22 - k * 0.5)
            arms.append(line(x - 5, y, x + 5, y, stroke=BLUE, sw=5))
    return [rot(38, arms, rect(C - 16, 14, 32, 26, 10, STEEL))]


def toothbrush():
    body = [
        rect(C - 16, 100, 32, 130, 16, BLUE),
        rect(C - 6, 126, 12, 76, 6, "#9cc2ff", None),
        rect(C - 10, 70, 20, 40, 8, BLUE),
        rect(C - 20, 14, 40, 66, 16, BLUE),
    ]
    for k in range(4):
        body.append(rect(C - 60, 16 + k * 15, 44, 13, 6, WHITE if k % 2 == 0 else "#9be7f2", sw=4))
    body.append(path(f"M{n(C - 66)} 20q-14 12 0 24q-16 12 0 24q-12 8 0 18", None, stroke="#7fe0c8", sw=12))
    return [rot(40, body, scale=0.84), sparkle(204, 44, 14)]


def water_jet():
    body = [
        tube(f"M{n(C)} 214C{n(C)} 226 {n(C + 40)} 228 {n(C + 52)} 208", "#b9c6d8", 10),
        rect(C - 26, 96, 52, 126, 24, WHITE),
        rect(C - 10, 120, 20, 30, 10, BLUE, sw=5),
        circle(C, 184, 8, "#8fd4c4", None),
        path(f"M{n(C - 18)} 98L{n(C - 8)} 56L{n(C + 8)} 56L{n(C + 18)} 98Z", BLUE),
        tube(f"M{n(C)} 56L{n(C)} 30Q{n(C)} 20 {n(C - 10)} 16", STEEL, 8),
    ]
    spray = [drop(40, 64, 11, WATER), drop(70, 40, 9, WATER), drop(30, 106, 8, WATER), drop(76, 84, 7, WATER)]
    return [rot(35, body, scale=0.92), spray]


def suction():
    return [
        tube("M40 214C70 196 84 170 98 140", "#8fa6c8", 26),
        rect(88, 108, 34, 40, 10, "#ffd84a", rot=28),
        tube("M112 116C136 80 150 50 178 38C204 28 214 52 196 66", "#e3f4ff", 18),
        path("M118 104C138 74 150 58 170 48", None, stroke=WHITE, sw=4),
        circle(203, 76, 7, WATER, sw=4),
        circle(190, 96, 5, WATER, sw=4),
        circle(150, 92, 6, WATER, sw=4),
    ]


def dental_drill():
    body = [
        tube(f"M{n(C)} 236L{n(C)} 226", "#8fa6c8", 22),
        path(f"M{n(C - 20)} 228L{n(C - 14)} 78L{n(C + 14)} 78L{n(C + 20)} 228Z", WHITE),
        rect(C - 20, 150, 40, 16, 6, BLUE, sw=5),
        rect(C - 19, 180, 38, 12, 6, BLUE, sw=5),
        path(f"M{n(C - 14)} 80L{n(C - 14)} 50Q{n(C - 14)} 30 {n(C + 6)} 30L{n(C + 28)} 30Q{n(C + 36)} 30 {n(C + 36)} 40"
             f"L{n(C + 36)} 52Q{n(C + 36)} 62 {n(C + 26)} 62L{n(C + 14)} 62L{n(C + 14)} 80Z", STEEL),
        rect(C - 2, 38, 26, 16, 8, STEEL_L, None),
        rect(C + 36, 40, 30, 10, 4, "#ffc94a", sw=5),
        circle(C + 70, 45, 8, "#ffc94a", sw=5),
    ]
    lines = [path(f"M{n(C + 92 + k * 6)} {n(26 + k * 18)}l14 {n(-4 + k * 4)}", None, sw=6) for k in range(3)]
    return [rot(38, body, lines, scale=0.8)]


def filler():
    body = [
        rect(C - 30, 212, 60, 14, 7, "#a879ff"),
        rect(C - 8, 150, 16, 66, 6, "#a879ff"),
        rect(C - 40, 140, 80, 16, 8, STEEL),
        rect(C - 20, 58, 40, 90, 14, "#f2f8ff"),
        rect(C - 12, 92, 24, 50, 8, "#fff3d6", None),
        line(C + 10, 72, C + 10, 84, stroke="#b9c6d8", sw=4),
        path(f"M{n(C - 10)} 60L{n(C - 4)} 34Q{n(C)} 14 {n(C + 22)} 12L{n(C + 24)} 24Q{n(C + 10)} 26 {n(C + 8)} 40L{n(C + 10)} 60Z", STEEL),
        circle(C + 34, 14, 10, "#fff3d6", sw=5),
    ]
    return [rot(34, body), sparkle(200, 60, 16)]


def curing_light():
    return [
        path("M150 116L214 150Q226 158 220 168L216 176Q210 184 200 178L138 146Z", "#ffb347"),
        path("M200 168L214 150", None, stroke="#ffd9a0", sw=5),
        path("M36 70Q36 52 54 52L150 52Q172 52 172 74L172 112Q172 132 150 132L110 132L104 212Q102 226 88 226L72 226Q58 226 60 212L66 132L54 132Q36 132 36 114Z", BLUE),
        rect(52, 68, 90, 22, 11, "#9cc2ff", None),
        rect(112, 136, 20, 28, 8, "#ffd84a", sw=6),
        circle(72, 178, 8, WHITE, None),
        circle(210, 182, 18, "#9fd0ff", None, opacity=0.8),
        circle(210, 182, 9, "#4aa8ff", None),
        line(204, 204, 196, 226, stroke="#4aa8ff", sw=6),
        line(220, 200, 232, 218, stroke="#4aa8ff", sw=6),
        line(188, 196, 172, 214, stroke="#4aa8ff", sw=6),
    ]


def forceps():
    body = []
    for side in (-1, 1):
        body.append(tube(f"M{n(C + side * 6)} 110Q{n(C + side * 50)} 160 {n(C + side * 40)} 226", "#ff8fb1", 20))
        body.append(tube(f"M{n(C - side * 4)} 110Q{n(C + side * 14)} 60 {n(C + side * 4)} 20", STEEL, 14))
    body.append(circle(C, 110, 16, STEEL_D))
    body.append(circle(C, 110, 6, WHITE, None))
    return [rot(-20, body, scale=0.88)]


def ointment():
    body = [
        path(f"M{n(C - 44)} 216L{n(C - 36)} 72L{n(C + 36)} 72L{n(C + 44)} 216Z", WHITE),
        rect(C - 48, 206, 96, 22, 6, STEEL),
        line(C - 36, 212, C + 36, 212, stroke=STEEL_D, sw=4),
        rect(C - 37, 100, 74, 58, 8, "#7fd36a", sw=5),
        cross(C, 129, 36, WHITE, None),
        rect(C - 20, 46, 40, 28, 8, "#ff6f91"),
        rect(C - 12, 30, 24, 18, 6, "#ff6f91"),
    ]
    dab = path("M62 46C50 30 70 14 84 26C96 14 112 30 100 44C108 56 90 66 80 58C68 66 52 58 62 46Z", "#fff6dc")
    return [rot(30, body), dab, sparkle(46, 86, 12)]


def mirror():
    body = [
        tube(f"M{n(C)} 230L{n(C)} 110", STEEL, 20),
        rect(C - 14, 160, 28, 14, 6, BLUE, sw=5),
        rect(C - 14, 186, 28, 14, 6, BLUE, sw=5),
        tube(f"M{n(C)} 110L{n(C + 10)} 86", STEEL, 10),
        circle(C + 20, 54, 42, STEEL),
        circle(C + 20, 54, 30, "#bfe9ff", sw=5),
        path(f"M{n(C + 2)} 50Q{n(C + 8)} 32 {n(C + 24)} 30", None, stroke=WHITE, sw=7),
    ]
    return [rot(35, body), sparkle(194, 46, 16)]


def xray():
    tooth = (
        "M90 92C100 80 112 86 120 86C128 86 140 80 150 92C162 110 156 136 150 152C144 176 142 196 132 196"
        "C122 196 124 172 120 172C116 172 118 196 108 196C98 196 96 176 90 152C84 136 78 110 90 92Z"
    )
    return [
        rect(28, 44, 184, 176, 22, "#2f3a7a"),
        rect(40, 56, 160, 152, 14, "#3f4f9a", None),
        path(tooth, "#dff3ff", stroke="#9fd8ff", sw=5),
        path("M100 106Q104 96 114 96", None, stroke=WHITE, sw=6),
        rect(92, 24, 56, 34, 10, STEEL),
        circle(120, 40, 6, STEEL_D, None),
        sparkle(184, 190, 12, "#9fd8ff", None),
    ]


def hammer():
    body = [
        tube(f"M{n(C)} 228L{n(C)} 92", "#d29a5e", 22),
        rect(C - 12, 186, 24, 34, 8, "#a8673a", sw=5),
        rect(C - 70, 34, 140, 64, 24, STEEL),
        rect(C - 84, 40, 30, 52, 12, "#ff6f91"),
        rect(C + 54, 40, 30, 52, 12, "#ff6f91"),
        rect(C - 44, 46, 80, 12, 6, STEEL_L, None),
    ]
    return [rot(-35, body)]


def syringe():
    body = [
        rect(C - 32, 212, 64, 14, 7, STEEL),
        rect(C - 6, 160, 12, 56, 5, STEEL),
        rect(C - 40, 148, 80, 14, 7, STEEL),
        rect(C - 22, 56, 44, 96, 12, "#eef8ff"),
        rect(C - 15, 90, 30, 56, 6, "#7fc8ff", None),
        rect(C - 20, 142, 40, 10, 4, "#4a5a80", None),
    ]
    for k in range(4):
        body.append(line(C + 6, 70 + k * 16, C + 18, 70 + k * 16, sw=4))
    body += [rect(C - 8, 40, 16, 18, 5, STEEL), line(C, 40, C, 8, stroke=STEEL_D, sw=5)]
    return [rot(42, body), drop(218, 34, 7, "#7fc8ff")]


def cotton_ball(cx, cy, r):
    bumps = [(math.cos(math.radians(a)) * r * 0.62, math.sin(math.radians(a)) * r * 0.62) for a in range(0, 360, 60)]
    out = [circle(cx + dx, cy + dy, r * 0.48, WHITE, stroke="#b9b2d0") for dx, dy in bumps]
    out.append(circle(cx, cy, r * 0.75, WHITE, None))
    out += [circle(cx + dx, cy + dy, r * 0.48 - 4, WHITE, None) for dx, dy in bumps]
    out.append(path(f"M{n(cx - r * 0.3)} {n(cy - r * 0.1)}q{n(r * 0.2)} {n(-r * 0.2)} {n(r * 0.4)} 0", None, stroke="#ded9ee", sw=5))
    return out


def cotton():
    return [
        ellipse(C, 198, 96, 26, "#9fd0ff"),
        ellipse(C, 192, 76, 14, "#c9e7ff", None),
        cotton_ball(82, 150, 56),
        cotton_ball(160, 150, 56),
        cotton_ball(122, 88, 54),
    ]


def gel():
    return [
        rect(54, 120, 132, 100, 26, "#a8ecd8"),
        rect(66, 140, 108, 70, 18, "#6fd8c0", None),
        ellipse(104, 150, 16, 8, WHITE, None, opacity=0.7),
        rect(46, 104, 148, 30, 14, "#3fbfa0"),
        tube("M150 112L198 26", "#ffd84a", 14),
        path("M142 120L160 100L172 112L158 134Z", "#ff9fb8"),
        path("M186 34Q200 14 214 26Q222 40 204 44Z", "#6fd8c0"),
        sparkle(54, 70, 16),
    ]


def dental_floss():
    return [
        path("M150 92C180 60 210 70 212 40", None, stroke="#c9f0ff", sw=12),
        path("M150 92C180 60 210 70 212 40", None, stroke=WHITE, sw=5),
        rect(34, 82, 150, 140, 40, "#4fc3c8"),
        ellipse(109, 110, 70, 22, "#8fe3e2", None),
        rect(130, 82, 40, 20, 6, STEEL),
        circle(109, 160, 34, WHITE, sw=6),
        circle(109, 160, 14, "#8fe3e2", None),
        sparkle(62, 52, 14),
    ]


def cup():
    return [
        path("M56 70L184 70L166 220Q164 228 156 228L84 228Q76 228 74 220Z", "#6fb8ff"),
        path("M62 112L178 112L174 144L66 144Z", WHITE, None),
        path("M64 112Q90 126 120 112T176 112", None, stroke="#4f8df5", sw=6),
        ellipse(120, 70, 66, 18, "#bfe9ff"),
        ellipse(120, 72, 52, 10, WATER, None),
        drop(86, 36, 8, WATER),
        drop(152, 28, 10, WATER),
        path("M80 160L88 212", None, stroke=WHITE, sw=7, opacity=0.6),
    ]


TOOLS = {
    "tweezers": tweezers,
    "toothbrush": toothbrush,
    "water_jet": water_jet,
    "suction": suction,
    "dental_drill": dental_drill,
    "filler": filler,
    "curing_light": curing_light,
    "forceps": forceps,
    "ointment": ointment,
    "mirror": mirror,
    "xray": xray,
    "hammer": hammer,
    "syringe": syringe,
    "cotton": cotton,
    "gel": gel,
    "dental_floss": dental_floss,
    "cup": cup,
}


def files():
    for name, draw in TOOLS.items():
        Style.sw = 7
        text = svg(S, S, draw())
        yield f"treatment/{name}.svg", text
        yield f"treatment/{name}_gray.svg", to_gray(text)
        yield f"treatment/{name}_shadow.svg", to_shadow(text)
