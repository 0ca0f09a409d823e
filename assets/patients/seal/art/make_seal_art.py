"""Writes the seal's SVGs (this folder) from the drawings below.

Run: python3 assets/patients/seal/art/make_seal_art.py   (standard library only)
The SVG files are committed; rerun this after changing a drawing. It uses the
shared helpers of assets/art/generator, so the seal looks like the rest of the
game's art (same outline, same colours).
"""

import os
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "art", "generator"))

from common import (  # noqa: E402
    OL, WHITE, Style, circle, ellipse, rect, path, line, poly, group, sparkle, drop, star, n, svg,
    radial_gradient, linear_gradient, to_gray, to_shadow,
)

SKIN, LIGHT, DARK = "#b9a08f", "#efdccd", "#8d7262"
NOSE = "#4d3a36"
PUPIL = "#3a2a40"
MOUTH = "#8e2a45"
TONGUE = "#ff7f9a"
GUM = "#e0607e"
TUSK, TUSK_SHADE = "#fffaf0", "#e9dcc4"
OLD_TUSK, OLD_SHADE = "#f3e6bf", "#d9c48e"
STEEL, STEEL_DARK, STEEL_LIGHT = "#b8c6d4", "#5d6b7a", "#e4ecf3"
BONE, BONE_GLOW = "#cfe6ff", "#7ff3ff"
XRAY_BG = "#0d1b2a"


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(text)


# ---------------------------------------------------------------- the face


def eye(x, y, r, mood):
    out = [ellipse(x, y, r * 0.84, r, WHITE)]
    if mood == "happy":
        out.append(circle(x, y, r * 0.6, PUPIL, None))
        out.append(sparkle(x - r * 0.2, y - r * 0.22, r * 0.3, WHITE, None))
        out.append(path(f"M{n(x - r * 0.7)} {n(y - r * 1.35)}Q{n(x)} {n(y - r * 1.75)} {n(x + r * 0.7)} {n(y - r * 1.35)}",
                        None, sw=Style.sw * 1.2))
    else:
        out.append(circle(x, y + r * 0.28, r * 0.55, PUPIL, None))
        out.append(circle(x - r * 0.18, y + r * 0.08, r * 0.2, WHITE, None))
        side = -1 if x < 800 else 1
        out.append(path(f"M{n(x - side * r * 0.6)} {n(y - r * 1.5)}Q{n(x)} {n(y - r * 1.3)} {n(x + side * r * 0.8)} {n(y - r * 1.1)}",
                        None, sw=Style.sw * 1.2))
    return out


def face(mood):
    """Close-up of the seal's head, 1600x1240, its chest running off the
    bottom edge: eyes, nose, whisker pads and the open mouth under them, with
    the two tusk sockets empty (the tusks are drawn on their own so they can
    be pulled and put back; their roots are at y 612, x 670 and 930)."""
    Style.sw = 12
    out = []
    head = ("M800 40C1180 40 1440 250 1500 560C1540 760 1560 1000 1580 1240L1620 1280L-20 1280L20 1240"
            "C40 1000 60 760 100 560C160 250 420 40 800 40Z")
    out.append(path(head, SKIN))
    out.append(ellipse(800, 1180, 460, 260, LIGHT, None, opacity=0.7))
    out += eye(520, 250, 78, mood)
    out += eye(1080, 250, 78, mood)
    if mood == "happy":
        out.append(ellipse(400, 420, 80, 46, "#ff6f8e", None, opacity=0.45))
        out.append(ellipse(1200, 420, 80, 46, "#ff6f8e", None, opacity=0.45))
    # the open mouth below the whisker pads, and the tusk sockets
    if mood == "happy":
        out.append(path("M600 620Q800 660 1000 620C1000 860 600 860 600 620Z", MOUTH))
        out.append(path("M690 770Q800 700 910 770Q800 810 690 770Z", TONGUE, None))
    else:
        out.append(ellipse(800, 700, 210, 130, MOUTH))
        out.append(ellipse(800, 770, 120, 50, TONGUE, None))
    for x in (670, 930):
        out.append(ellipse(x, 624, 50, 22, GUM, sw=8))
    # whisker pads, their dots and whiskers, the nose on top
    for side in (-1, 1):
        cx = 800 + side * 135
        out.append(ellipse(cx, 490, 175, 120, LIGHT))
        for k in range(4):
            out.append(circle(cx + side * (-60 + k * 38), 470 + (k % 2) * 34, 9, DARK, None))
        for k, dy in enumerate((-30, 10, 50)):
            x0 = 800 + side * 300
            out.append(path(f"M{x0} {490 + dy}L{x0 + side * 240} {450 + dy * 2.2 - k * 6}", None, sw=8))
    out.append(ellipse(800, 380, 72, 48, NOSE, sw=10))
    out.append(circle(778, 368, 12, WHITE, None))
    return svg(1600, 1240, out)


def tusk(h, broken, w=90):
    """A tusk hanging from its root (top); a broken one ends in a jagged,
    yellowed stump with a crack."""
    Style.sw = 8
    cx = w / 2
    fill, shade = (OLD_TUSK, OLD_SHADE) if broken else (TUSK, TUSK_SHADE)
    out = []
    if broken:
        d = (f"M8 6L{w - 8} 6L{w - 14} {h * 0.78}L{w - 24} {h - 8}L{cx + 4} {h * 0.8}L{cx - 8} {h - 14}"
             f"L18 {h * 0.76}Z")
        out.append(path(d, fill))
        out.append(path(f"M{cx + 6} {h * 0.22}L{cx - 6} {h * 0.42}L{cx + 8} {h * 0.55}", None, stroke="#a08a5a", sw=6))
        out.append(path(f"M22 {h * 0.2}L20 {h * 0.62}", None, stroke=shade, sw=8))
    else:
        d = f"M8 6L{w - 8} 6C{w - 8} {h * 0.6} {cx + 10} {h * 0.9} {cx} {h - 6}C{cx - 14} {h * 0.85} 8 {h * 0.55} 8 6Z"
        out.append(path(d, fill))
        out.append(path(f"M24 {h * 0.12}C24 {h * 0.45} {cx - 6} {h * 0.7} {cx - 2} {h * 0.8}", None, stroke=shade, sw=7))
    return svg(w, h, out)


def glow(w, h, color="#fff3a0"):
    defs = radial_gradient("g", [(0, color, 0.95), (0.55, color, 0.5), (1, color, 0)])
    return svg(w, h, [f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w / 2}" ry="{h / 2}" fill="url(#g)"/>'], defs)


def bowl():
    """The steel kidney bowl the pulled tusks are dropped into, 320x200."""
    Style.sw = 8
    rim = "M20 70C20 30 120 40 160 60C200 40 300 30 300 70C300 170 230 190 160 190C90 190 20 170 20 70Z"
    inner = "M44 78C44 52 122 62 160 80C198 62 276 52 276 78C276 104 220 110 160 100C100 110 44 104 44 78Z"
    return svg(320, 200, [path(rim, STEEL), path(inner, STEEL_DARK, None, opacity=0.45),
                          path("M60 130Q160 170 260 130", None, stroke=STEEL_LIGHT, sw=10)])


def forceps():
    """The forceps' fixed half, 160x420 (hinge at 80,170, jaw tip up at the
    left, blue handle down), laid out for the forceps kit's jaw poses."""
    Style.sw = 5
    out = [
        path("M62 410L72 178L42 24L62 16L88 170L98 410Z", STEEL, stroke=STEEL_DARK),
        rect(54, 260, 50, 150, 22, "#4f8df5", stroke=STEEL_DARK),
        line(66, 290, 66, 380, stroke="#9cc3ff", sw=6),
        circle(80, 170, 15, STEEL_DARK, None),
        circle(80, 170, 6, STEEL_LIGHT, None),
    ]
    return svg(160, 420, out)


def forceps_jaw():
    """The forceps' moving half, 60x240, that closes on a tusk."""
    Style.sw = 5
    return svg(60, 240, [path("M20 235L30 92L10 10L30 4L46 92L42 235Z", STEEL_LIGHT, stroke=STEEL_DARK),
                         line(20, 20, 34, 80, stroke="#ffffff", sw=4)])


def xray_button():
    """The x-ray camera's shutter button, 220x220."""
    Style.sw = 8
    out = [circle(110, 110, 100, "#ff5a6e"), circle(110, 110, 74, "#ffd0d6", None),
           rect(62, 82, 96, 66, 14, "#4a3550", None), circle(110, 115, 22, "#9ad8ff", stroke=WHITE, sw=6),
           rect(76, 70, 30, 16, 5, "#4a3550", None), sparkle(160, 60, 18)]
    return svg(220, 220, out)


# ---------------------------------------------------------------- the x-ray video


def xray_film():
    """The x-ray picture as a film on the light box, 1600x900: dark sheet,
    bones and the red rings over the broken tusks."""
    Style.sw = 16
    sheet = rect(20, 20, 1560, 860, 60, XRAY_BG, stroke="#9fb4c8")
    inner = xray_head(False, body_only=True) + xray_marks(body_only=True)
    return svg(1600, 900, [sheet] + inner)


def xray_head(bright, body_only=False):
    """The x-ray of the seal's head, 1600x900: skull, jaw and the two broken
    tusk bones; `bright`: the same bones lit up (the "bone blink")."""
    Style.sw = 14 if bright else 10
    c = BONE_GLOW if bright else BONE
    op = 1 if bright else 0.9
    out = [
        path("M800 80C1120 80 1300 260 1300 480C1300 620 1200 700 1080 720L520 720C400 700 300 620 300 480"
             "C300 260 480 80 800 80Z", None, stroke=c, opacity=op),
        ellipse(600, 330, 90, 80, None, stroke=c, opacity=op),
        ellipse(1000, 330, 90, 80, None, stroke=c, opacity=op),
        path("M760 440L800 380L840 440Z", None, stroke=c, opacity=op),
        path("M480 620Q800 760 1120 620", None, stroke=c, opacity=op),
    ]
    for x in (690, 910):
        out.append(path(f"M{x - 40} 640L{x - 34} 800L{x - 6} 830L{x + 8} 796L{x + 36} 820L{x + 40} 640", None, stroke=c,
                        opacity=op))
        out.append(path(f"M{x + 4} 680L{x - 14} 730L{x + 10} 770", None, stroke="#ff8a9a" if bright else c, sw=8,
                        opacity=op))
    for k in range(5):
        out.append(line(560 + k * 120, 560, 580 + k * 120, 610, stroke=c, sw=8, opacity=op * 0.7))
    return out if body_only else svg(1600, 900, out)


def xray_marks(body_only=False):
    """Red rings over the broken tusk tips, 1600x900."""
    Style.sw = 12
    out = []
    for x in (690, 910):
        out.append(circle(x, 760, 95, None, stroke="#ff5a6e"))
        out.append(path(f"M{x + 70} 680L{x + 130} 620", None, stroke="#ff5a6e"))
    return out if body_only else svg(1600, 900, out)


def scan_bar():
    defs = linear_gradient("s", [(0, BONE_GLOW, 0), (0.5, BONE_GLOW, 0.9), (1, BONE_GLOW, 0)])
    return svg(1600, 80, [f'<rect x="0" y="0" width="1600" height="80" fill="url(#s)"/>',
                          rect(0, 36, 1600, 8, 0, "#ffffff", None)], defs)


def viewfinder():
    """Camera frame corners and a cross in the middle, 1600x900 (ready to shoot)."""
    Style.sw = 14
    out = []
    for x, sx in ((60, 1), (1540, -1)):
        for y, sy in ((60, 1), (840, -1)):
            out.append(path(f"M{x} {y + sy * 140}L{x} {y}L{x + sx * 140} {y}", None, stroke=WHITE))
    out.append(line(760, 450, 840, 450, stroke=WHITE, sw=8))
    out.append(line(800, 410, 800, 490, stroke=WHITE, sw=8))
    out.append(circle(1480, 110, 22, "#ff5a6e", None))
    return svg(1600, 900, out)


# ---------------------------------------------------------------- the choice


def ice_cream(w=110, h=260):
    """An ice-cream cone held upside down like a tusk: pink scoop on top."""
    Style.sw = 8
    cx = w / 2
    out = [
        path(f"M10 {h * 0.36}L{w - 10} {h * 0.36}L{cx} {h - 6}Z", "#f2b45a"),
        path(f"M24 {h * 0.5}L{w - 40} {h * 0.78}M{w - 24} {h * 0.5}L40 {h * 0.78}", None, stroke="#c98a35", sw=6),
        path(f"M8 {h * 0.38}C0 {h * 0.2} 20 6 {cx} 6C{w - 20} 6 {w} {h * 0.2} {w - 8} {h * 0.38}"
             f"C{w * 0.7} {h * 0.44} {w * 0.3} {h * 0.44} 8 {h * 0.38}Z", "#ff9fc2"),
        circle(cx - 14, h * 0.16, 8, WHITE, None, opacity=0.8),
        circle(cx + 18, h * 0.26, 5, "#ff5a7a", None),
        circle(cx - 4, h * 0.3, 5, "#7fd1ff", None),
    ]
    return svg(w, h, out)


def melt():
    """Melted ice cream dripping, 140x120."""
    Style.sw = 6
    return svg(140, 120, [path("M10 20C30 0 110 0 130 20C128 50 116 60 110 90C104 116 92 116 90 90C86 66 76 60 70 80"
                               "C64 104 50 104 48 80C46 56 20 60 10 20Z", "#ff9fc2"),
                          circle(50, 28, 7, WHITE, None, opacity=0.8)])


def wrong_mark():
    Style.sw = 12
    out = [circle(150, 150, 130, "#ffffff", stroke="#ff5a6e", sw=20),
           path("M90 90L210 210M210 90L90 210", None, stroke="#ff5a6e", sw=32)]
    return svg(300, 300, out)


def item_tusks():
    """Tray item: a pair of new tusks, 240x240."""
    Style.sw = 7
    out = [circle(120, 120, 104, "#dff3ff", None)]
    for x, rot in ((84, 8), (156, -8)):
        out.append(group(path(f"M{x - 22} 40L{x + 22} 40C{x + 22} 120 {x + 6} 170 {x} 210"
                              f"C{x - 10} 168 {x - 22} 120 {x - 22} 40Z", TUSK),
                         path(f"M{x - 10} 56C{x - 10} 110 {x - 4} 150 {x - 2} 176", None, stroke=TUSK_SHADE, sw=6),
                         transform=f"rotate({rot} {x} 40)"))
    out.append(rect(52, 28, 136, 26, 13, GUM))
    out.append(sparkle(200, 70, 20))
    out.append(sparkle(40, 170, 13))
    return svg(240, 240, out)


def item_ice_cream():
    """Tray item: an ice-cream cone, 240x240."""
    Style.sw = 7
    out = [circle(120, 120, 104, "#fff1d6", None),
           path("M70 110L170 110L120 222Z", "#f2b45a"),
           path("M88 140L150 170M152 140L92 172", None, stroke="#c98a35", sw=6),
           path("M64 114C50 70 80 30 120 30C160 30 190 70 176 114C150 124 90 124 64 114Z", "#ff9fc2"),
           circle(100, 62, 10, WHITE, None, opacity=0.8),
           circle(140, 80, 6, "#ff5a7a", None),
           circle(116, 96, 6, "#7fd1ff", None)]
    return svg(240, 240, out)


def main():
    write("face_sad.svg", face("sad"))
    write("face_happy.svg", face("happy"))
    write("tusk_broken.svg", tusk(180, True))
    write("tusk_new.svg", tusk(300, False))
    write("glow.svg", glow(240, 240))
    write("bowl.svg", bowl())
    write("forceps.svg", forceps())
    write("forceps_jaw.svg", forceps_jaw())
    write("button.svg", xray_button())
    write("xray_head.svg", xray_head(False))
    write("xray_bones.svg", xray_head(True))
    write("xray_marks.svg", xray_marks())
    write("xray_film.svg", xray_film())
    write("xray_scan.svg", scan_bar())
    write("viewfinder.svg", viewfinder())
    write("ice_cream.svg", ice_cream())
    write("melt.svg", melt())
    write("wrong.svg", wrong_mark())
    for name, draw in (("item_tusks", item_tusks), ("item_ice_cream", item_ice_cream)):
        text = draw()
        write(f"{name}.svg", text)
        write(f"{name}_gray.svg", to_gray(text))
        write(f"{name}_shadow.svg", to_shadow(text))


if __name__ == "__main__":
    main()
