"""Writes Grandma Finko's SVGs (this folder) from the drawings below.

Run: python3 assets/patients/grandmaFinko/art/make_art.py   (standard library only)
It borrows the outline style and helpers of assets/art/generator. The SVG
files are committed; rerun this after changing a drawing.
"""

import math
import os
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "art", "generator"))

from common import (  # noqa: E402
    OL, WHITE, Style, circle, ellipse, rect, path, line, poly, group, tube, sparkle, star, heart, svg, n,
    to_gray, to_shadow, radial_gradient,
)

SKIN, HAIR, HAIR_D, GOLD = "#f5abc6", "#d9dce6", "#aab0c2", "#c9a227"
SHAWL, SHAWL_D = "#c7a6f2", "#9b7ed6"
PUPIL, BLUSH = "#3a2a40", "#ff6f8e"
MOUTH, TONGUE, GUM, GUM_D = "#7a1f35", "#ff7f9a", "#ff9fb4", "#e0607e"
TOOTH, TOOTH_OLD = "#ffffff", "#f1dc9a"
STEEL, STEEL_L, STEEL_D = "#d3dcea", "#f7faff", "#8e9bb2"
GEMS = ["#ff4f6d", "#4fb3ff", "#5fd68a", "#ffcf3f", "#c06bff", "#ff8a3d"]
XRAY_BG, XRAY, XRAY_D = "#0d1b2a", "#bfe3ff", "#5d87b0"
RED = "#ff3b4f"

FILES = {}


def write(name, text, what):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(text)
    FILES[name] = what


# ---------------------------------------------------------------- teeth rows

# The mouth's opening: the rows of teeth sit along two arcs inside it.
def arc_points(cx, cy, rx, ry, count, upper):
    pts = []
    for i in range(count):
        a = math.pi * (0.18 + 0.64 * (i + 0.5) / count)
        x = cx - rx * math.cos(a)
        y = cy - ry * math.sin(a) if upper else cy + ry * math.sin(a)
        pts.append((x, y))
    return pts


def plain_tooth(x, y, w, h, upper, fill=TOOTH, tilt=0):
    """One rounded tooth hanging from the upper gum (or standing on the lower)."""
    top = y if upper else y - h
    return rect(x - w / 2, top, w, h, w * 0.35, fill, sw=5, rot=tilt)


def gem_tooth(x, y, w, h, upper, color):
    """A faceted jewel in place of a tooth."""
    cy = y + h / 2 if upper else y - h / 2
    pts = [(x, cy - h / 2), (x + w / 2, cy - h / 6), (x + w / 3, cy + h / 2), (x - w / 3, cy + h / 2), (x - w / 2, cy - h / 6)]
    if not upper:
        pts = [(px, 2 * cy - py) for px, py in pts]
    return [
        poly(pts, color, sw=5),
        poly([(x - w / 2, cy - (h / 6 if upper else -h / 6)), (x, cy), (x + w / 2, cy - (h / 6 if upper else -h / 6))], None,
             stroke=WHITE, sw=3, close=False),
        circle(x - w * 0.15, cy - h * 0.2 * (1 if upper else -1), w * 0.08, WHITE, None),
    ]


def blade_tooth(x, y, w, h, upper):
    """A pointed steel blade with a shine line (the knife set)."""
    tip = y + h if upper else y - h
    base = y
    pts = [(x - w / 2, base), (x + w / 2, base), (x + w * 0.08, tip)]
    return [
        poly(pts, STEEL, sw=5),
        line(x - w * 0.18, base + (h * 0.15 if upper else -h * 0.15), x - w * 0.02, tip - (h * 0.2 if upper else -h * 0.2),
             stroke=STEEL_L, sw=4),
    ]


def gum_band(cx, cy, rx, ry, upper, thick):
    """The pink denture base (or bare gums) along one arc."""
    sgn = -1 if upper else 1
    x0, x1 = cx - rx * math.cos(math.pi * 0.14), cx + rx * math.cos(math.pi * 0.14)
    yo = cy + sgn * ry * math.sin(math.pi * 0.14)
    d = (f"M{n(x0)} {n(yo)}Q{n(cx)} {n(cy + sgn * ry * 1.25)} {n(x1)} {n(yo)}"
         f"L{n(x1)} {n(yo - sgn * thick)}Q{n(cx)} {n(cy + sgn * (ry * 1.25 - thick * 1.6))} {n(x0)} {n(yo - sgn * thick)}Z")
    return path(d, GUM)


def teeth_rows(kind, cx, cy, rx, ry, w, h):
    """Both rows of one set: kind is old, jewel, knife, new or gums."""
    out = []
    for upper in (True, False):
        out.append(gum_band(cx, cy, rx, ry, upper, h * 0.45))
        if kind == "gums":
            continue
        pts = arc_points(cx, cy, rx * 0.92, ry * 0.92, 6, upper)
        for i, (x, y) in enumerate(pts):
            if kind == "new":
                out.append(plain_tooth(x, y, w, h, upper))
            elif kind == "old":
                tilt = [8, -12, 0, 18, -6, 10][i] * (1 if upper else -1)
                fill = TOOTH_OLD if i != 3 else "#d8c07a"
                hh = h * (0.7 if i == 1 else 1.0)
                out.append(plain_tooth(x, y, w, hh, upper, fill, tilt))
            elif kind == "jewel":
                out.append(gem_tooth(x, y, w * 1.05, h * 1.05, upper, GEMS[(i + (0 if upper else 3)) % len(GEMS)]))
            elif kind == "knife":
                out.append(blade_tooth(x, y, w * 0.95, h * (1.5 if i in (0, 5) else 1.2), upper))
    if kind == "old":
        # a crack across the front of the upper set
        out.append(path(f"M{n(cx - w * 0.4)} {n(cy - ry * 0.9)}l{n(w * 0.2)} {n(h * 0.3)}l{n(-w * 0.15)} {n(h * 0.2)}l{n(w * 0.2)} {n(h * 0.35)}",
                        None, stroke="#8a6d2a", sw=4))
    return out


# ---------------------------------------------------------------- grandma's face


def face_eyes(cx, ey, gap, r, mood):
    out = []
    for side in (-1, 1):
        x = cx + side * gap
        if mood in ("happy", "pleased"):
            out.append(path(f"M{n(x - r * 0.8)} {n(ey + r * 0.2)}Q{n(x)} {n(ey - r * 0.9)} {n(x + r * 0.8)} {n(ey + r * 0.2)}", None, sw=10))
        elif mood == "squint":
            out.append(path(f"M{n(x - side * r * 0.8)} {n(ey - r * 0.6)}L{n(x + side * r * 0.6)} {n(ey)}L{n(x - side * r * 0.8)} {n(ey + r * 0.6)}",
                            None, sw=10))
        else:
            big = mood == "scared"
            out.append(ellipse(x, ey, r * (0.95 if big else 0.8), r * (1.1 if big else 0.95), WHITE))
            pr = r * (0.32 if big else 0.52)
            py = ey + (r * 0.25 if mood == "worried" else 0)
            out.append(circle(x, py, pr, PUPIL, None))
            out.append(circle(x - pr * 0.35, py - pr * 0.4, pr * 0.35, WHITE, None))
        # brows: worried and scared tilt up in the middle
        if mood in ("worried", "scared"):
            out.append(path(f"M{n(x - side * r * 0.7)} {n(ey - r * 1.75)}Q{n(x)} {n(ey - r * 1.45)} {n(x + side * r * 0.9)} {n(ey - r * 1.2)}", None, sw=9))
        else:
            out.append(path(f"M{n(x - r * 0.7)} {n(ey - r * 1.45)}Q{n(x)} {n(ey - r * 1.8)} {n(x + r * 0.7)} {n(ey - r * 1.45)}", None, sw=9))
    return out


def grandma_head(teeth, mood):
    """Grandma Finko's head close up, mouth wide open, on a 900x900 sheet."""
    W = 900
    cx, cy = 450, 500
    out = []
    # shawl at the bottom, bun behind the head
    out.append(path(f"M60 900Q110 760 260 780L640 780Q790 760 840 900Z", SHAWL))
    for k in range(7):
        out.append(circle(200 + k * 83, 850, 12, SHAWL_D, None))
    out.append(circle(cx, 110, 105, HAIR))
    out.append(path("M370 120Q450 40 530 120", None, stroke=HAIR_D, sw=7))
    out.append(line(400, 60, 560, 20, stroke=GOLD, sw=10))
    out.append(ellipse(cx, cy, 380, 345, SKIN))
    # hair over the top of the head
    out.append(path("M95 420C110 110 790 110 805 420C740 330 640 300 560 310Q450 240 340 310C260 300 160 330 95 420Z", HAIR))
    out.append(path("M250 250Q320 220 360 280", None, stroke=HAIR_D, sw=6))
    out.append(path("M650 250Q580 220 540 280", None, stroke=HAIR_D, sw=6))
    ey = 440
    out.append(face_eyes(cx, ey, 150, 52, mood))
    for side in (-1, 1):
        out.append(circle(cx + side * 150, ey, 92, None, stroke=GOLD, sw=11))
        out.append(ellipse(cx + side * 285, 560, 55, 32, BLUSH, None, opacity=0.45))
    out.append(path(f"M{cx - 58} {ey - 8}Q{cx} {ey - 30} {cx + 58} {ey - 8}", None, stroke=GOLD, sw=9))
    # the open mouth with the set of teeth
    mx, my, mrx, mry = cx, 650, 200, 118
    out.append(ellipse(mx, my, mrx, mry, MOUTH))
    out.append(ellipse(mx, my + mry * 0.55, mrx * 0.55, mry * 0.32, TONGUE, None))
    out.append(teeth_rows(teeth, mx, my, mrx * 0.98, mry * 0.95, 50, 48))
    if mood == "worried":
        out.append(path("M735 440q22 30 0 48a18 18 0 0 1 0-48Z", "#8fd8ff", sw=5))  # a bead of sweat
    return svg(W, W, out)


# ---------------------------------------------------------------- dentures on their own


def denture(kind, size=240):
    """A set of dentures (both rows, slightly open) centred on a square sheet."""
    s = size / 240
    c = size / 2
    body = [
        ellipse(c, c, 96 * s, 64 * s, "#b8445e", sw=6),
        teeth_rows(kind, c, c, 92 * s, 60 * s, 24 * s, 24 * s),
    ]
    if kind == "jewel":
        body += [sparkle(c + 88 * s, c - 66 * s, 18 * s), sparkle(c - 92 * s, c + 50 * s, 12 * s)]
    if kind == "knife":
        body += [sparkle(c + 84 * s, c - 58 * s, 14 * s, STEEL_L)]
    if kind == "new":
        body += [sparkle(c + 86 * s, c - 60 * s, 15 * s)]
    return svg(size, size, body)


# ---------------------------------------------------------------- the x-ray


def xray_head():
    """The x-ray photo of Grandma's head: glowing outline, jaw and old dentures."""
    W, H = 1280, 720
    Style.sw = 10
    out = [rect(0, 0, W, H, 0, XRAY_BG, None)]
    out.append(ellipse(640, 360, 330, 310, None, stroke=XRAY_D, sw=14))
    out.append(ellipse(640, 360, 300, 280, None, stroke=XRAY, sw=10))
    # eye holes and nose
    for side in (-1, 1):
        out.append(ellipse(640 + side * 120, 280, 70, 60, "#1b3350", stroke=XRAY, sw=8))
    out.append(path("M640 330l-30 60h60Z", "#1b3350", stroke=XRAY, sw=8))
    # jaw bones
    out.append(path("M410 430Q640 700 870 430", None, stroke=XRAY, sw=12))
    out.append(path("M430 440Q640 560 850 440", None, stroke=XRAY_D, sw=8))
    # the old dentures, loose and crooked (drawn pale, as bone shows)
    for i in range(6):
        x = 470 + i * 68
        tilt = [10, -14, 0, 22, -8, 12][i]
        out.append(rect(x - 24, 440, 48, 56, 16, "#e9f5ff", stroke=XRAY, sw=6, rot=tilt))
        out.append(rect(x - 24, 520, 48, 56, 16, "#e9f5ff", stroke=XRAY, sw=6, rot=-tilt))
    # gaps: the dentures don't sit on the gums
    out.append(path("M450 432Q640 410 830 432", None, stroke="#ffd84a", sw=5))
    Style.sw = 8
    return svg(W, H, out)


def xray_scan():
    W, H = 1280, 90
    return svg(W, H, [rect(0, 20, W, 50, 25, "#7fffd4", None, opacity=0.55), rect(0, 38, W, 14, 7, "#e0fff4", None)])


def xray_mark():
    return svg(240, 240, [circle(120, 120, 100, None, stroke=RED, sw=18), circle(120, 120, 70, None, stroke="#ff9aa6", sw=6)])


def xray_machine():
    """The x-ray camera on its arm, seen beside the chair."""
    out = [
        tube("M60 600L60 300Q60 240 120 240L250 240", "#b9c6d8", 28),
        rect(230, 170, 200, 150, 36, "#f4f7fb"),
        rect(250, 190, 70, 110, 18, "#4f8df5"),
        circle(380, 245, 40, "#ffd84a"),
        circle(380, 245, 18, "#fff6a8", None),
        rect(20, 590, 90, 30, 12, "#8e9bb2"),
    ]
    return svg(460, 640, out)


# ---------------------------------------------------------------- other video art


def glass_with_dentures():
    out = [
        path("M70 70L330 70L300 460Q298 480 278 480L122 480Q102 480 100 460Z", "#dff4ff", opacity=0.9),
        path("M84 170L316 170L300 460Q298 480 278 480L122 480Q102 480 100 460Z", "#9fdcff", None, opacity=0.8),
        group(path("M84 170L316 170", None, stroke="#5fb6e6", sw=6)),
        group(svg_inner(denture("old", 240)), transform="translate(80 250) scale(1)"),
    ]
    for x, y, r in ((140, 220, 10), (250, 200, 8), (200, 300, 6), (280, 260, 9)):
        out.append(circle(x, y, r, WHITE, stroke="#5fb6e6", sw=4))
    return svg(400, 520, out)


def svg_inner(text):
    """The drawing inside an <svg> element (to nest one file in another)."""
    return text[text.index(">") + 1 : text.rindex("</svg>")]


def thought_bubble():
    """Grandma's question: a cloud with a big question mark and the three sets."""
    out = []
    for x, y, r in ((120, 560, 22), (175, 500, 34)):
        out.append(circle(x, y, r, WHITE))
    out.append(ellipse(480, 260, 390, 230, WHITE))
    qm = ("M400 150Q400 70 480 70Q560 70 560 145Q560 195 505 215Q485 225 485 255L485 275L455 275L455 245"
          "Q455 200 500 185Q530 172 530 145Q530 100 480 100Q430 100 430 150Z")
    out.append(path(qm, "#ff8a3d", sw=7))
    out.append(circle(470, 315, 20, "#ff8a3d", sw=7))
    for i, kind in enumerate(("jewel", "new", "knife")):
        out.append(group(svg_inner(denture(kind, 240)), transform=f"translate({n(175 + i * 205)} 300) scale(0.62)"))
    return svg(880, 600, out)


def wrong_mark():
    d = "M60 30L150 120L240 30L270 60L180 150L270 240L240 270L150 180L60 270L30 240L120 150L30 60Z"
    return svg(300, 300, [circle(150, 150, 140, "#fff0f2", stroke=RED, sw=12), path(d, RED, stroke="#b3162b", sw=8)])


def glare():
    """Dazzling rays around the jewelled teeth."""
    out = []
    for k in range(12):
        a = math.radians(k * 30)
        x1, y1 = 300 + 175 * math.cos(a), 300 + 175 * math.sin(a)
        x2, y2 = 300 + 295 * math.cos(a), 300 + 295 * math.sin(a)
        out.append(line(x1, y1, x2, y2, stroke="#fff3a0", sw=26 if k % 2 == 0 else 14))
    return svg(600, 600, out)


def glint():
    return svg(200, 200, [sparkle(100, 100, 92, STEEL_L, stroke=STEEL_D, sw=6), circle(100, 100, 14, WHITE, None)])


def scared_lines():
    """Shiver strokes either side of a frightened face."""
    out = []
    for side in (-1, 1):
        x = 450 + side * 410
        for k in range(3):
            y = 330 + k * 90
            out.append(path(f"M{n(x)} {n(y)}q{n(side * 30)} 20 0 40q{n(side * -30)} 20 0 40", None, stroke="#6c8cff", sw=10))
    return svg(900, 900, out)


def heart_pic():
    return svg(200, 200, [heart(100, 110, 160, "#ff5a7a")])


def denture_case():
    """The open denture case on the dentist's tray (the step's tool icon)."""
    out = [
        rect(34, 130, 172, 80, 24, "#4fb3a0"),
        path("M34 140Q34 40 120 40Q206 40 206 140Z", "#7fd8c4"),
        ellipse(120, 140, 74, 22, "#2f7d6e", None),
        group(svg_inner(denture("new", 240)), transform="translate(40 80) scale(0.66)"),
    ]
    return svg(240, 240, out)


def button():
    """The x-ray shutter button: a camera on a blue round button."""
    return svg(200, 200, [
        circle(100, 100, 92, "#4fc3f7", stroke="#0277bd", sw=10),
        rect(48, 70, 104, 72, 16, WHITE, stroke="#0277bd", sw=7),
        rect(66, 58, 32, 18, 6, WHITE, stroke="#0277bd", sw=6),
        circle(100, 106, 24, "#0277bd", None),
        circle(100, 106, 12, "#bfe3ff", None),
    ])


def screen_frame():
    """The monitor frame the treatment video is shown in (1680x980, hole 1600x900)."""
    out = [
        path("M0 40Q0 0 40 0L1640 0Q1680 0 1680 40L1680 940Q1680 980 1640 980L40 980Q0 980 0 940Z"
             "M40 40L40 940L1640 940L1640 40Z", "#ffd9e6", sw=10),
    ]
    for x in (20, 1660):
        for y in (20, 960):
            out.append(circle(x, y, 8, "#ff9ec4", None))
    return svg(1680, 980, out)


def main():
    moods = {"old": "worried", "gums": "pleased", "jewel": "squint", "knife": "scared", "new": "happy"}
    what = {
        "old": "her old loose, cracked, yellowed dentures; worried, a bead of sweat",
        "gums": "no dentures, bare pink gums; a sheepish smile",
        "jewel": "the jewelled set: every tooth a gem; squinting at the glare",
        "knife": "the knife set: pointed steel blades like fangs; frightened",
        "new": "the right set: neat white teeth; beaming",
    }
    for teeth, mood in moods.items():
        write(f"grandma_{teeth}.svg", grandma_head(teeth, mood), f"Grandma Finko's head close up, mouth open, with {what[teeth]}")
    sets = {"jewel": "jewelled set (cell1, wrong)", "new": "right set of plain white teeth (cell2)",
            "knife": "knife set of pointed blades (cell3, wrong)"}
    for kind, label in sets.items():
        text = denture(kind)
        write(f"denture_{kind}.svg", text, f"tray item: the {label}")
        write(f"denture_{kind}_gray.svg", to_gray(text), f"tray item: grey copy of the {label}")
        write(f"denture_{kind}_shadow.svg", to_shadow(text), f"tray item: silhouette of the {label}")
    case = denture_case()
    write("dentures.svg", case, "step-2 tool icon: an open denture case")
    write("dentures_gray.svg", to_gray(case), "step-2 tool icon, grey")
    write("dentures_shadow.svg", to_shadow(case), "step-2 tool icon, silhouette")
    write("denture_old.svg", denture("old"), "her old loose dentures on their own")
    write("xray_head.svg", xray_head(), "x-ray photo: skull outline, jaw, the loose dentures off the gums (yellow gap line)")
    write("xray_scan.svg", xray_scan(), "x-ray scanning bar")
    write("xray_mark.svg", xray_mark(), "red ring marking a loose tooth on the x-ray")
    write("xray_machine.svg", xray_machine(), "x-ray camera on its arm")
    write("glass.svg", glass_with_dentures(), "glass of water with the old dentures soaking")
    write("thought_bubble.svg", thought_bubble(), "question bubble: a big question mark over the three sets")
    write("wrong.svg", wrong_mark(), "red cross: the wrong set")
    write("glare.svg", glare(), "dazzling rays round the jewelled teeth (the middle left clear)")
    write("glint.svg", glint(), "steel glint of the knife teeth")
    write("scared_lines.svg", scared_lines(), "shiver strokes either side of the head sheet (900x900)")
    write("heart.svg", heart_pic(), "heart")
    write("button.svg", button(), "x-ray shutter button (raises Pause)")
    write("screen_frame.svg", screen_frame(), "monitor frame round the 1600x900 treatment video")
    with open(os.path.join(HERE, "README.md"), "w", encoding="utf-8") as f:
        f.write("# Grandma Finko's art\n\n")
        f.write("Flat, outlined SVGs in the style of `assets/art`, written by `make_art.py`\n")
        f.write("(rerun it after changing a drawing). Most are drawn into her treatment\n")
        f.write("video (`grandmaFinko_treatment` in `assets/video/storyboards.json`); the\n")
        f.write("button, hand-tip place and frame are in the prefab, the denture sets and\n")
        f.write("the case are the toolbox's pictures (`assets/records/grandmaFinkoData.json`).\n\n")
        for name in sorted(FILES):
            f.write(f"- `{name}`: {FILES[name]}\n")


if __name__ == "__main__":
    main()
