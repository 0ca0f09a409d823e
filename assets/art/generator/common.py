"""Small SVG-writing helpers shared by every art module.

The game rasterises its art with SDL2_image, whose SVG reader is small: it
understands paths, basic shapes, groups with transforms, plain fill/stroke
attributes and simple gradients, nothing else. Everything here stays inside
that subset: no CSS, no text, no masks, clips, filters, <use> or images.
"""

import re

# Soft dark plum used for every outline, so all art reads as one family.
OL = "#4a3550"
WHITE = "#ffffff"


class Style:
    """The outline width of the file being drawn (set by each drawing)."""

    sw = 8


def n(v):
    """Numbers with at most one decimal, no trailing zeros, keep files small."""
    if isinstance(v, str):
        return v
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


def attrs(fill=None, stroke=OL, sw=None, extra=None):
    out = []
    out.append(f'fill="{fill if fill else "none"}"')
    if stroke:
        w = Style.sw if sw is None else sw
        out.append(f'stroke="{stroke}" stroke-width="{n(w)}" stroke-linejoin="round" stroke-linecap="round"')
    if extra:
        for k, v in extra.items():
            if v is None:
                continue
            out.append(f'{k.replace("_", "-")}="{n(v)}"')
    return " ".join(out)


def circle(cx, cy, r, fill=None, stroke=OL, sw=None, **kw):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" {attrs(fill, stroke, sw, kw)}/>'


def ellipse(cx, cy, rx, ry, fill=None, stroke=OL, sw=None, rot=None, **kw):
    t = f' transform="rotate({n(rot)} {n(cx)} {n(cy)})"' if rot else ""
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}"{t} {attrs(fill, stroke, sw, kw)}/>'


def rect(x, y, w, h, rx=0, fill=None, stroke=OL, sw=None, rot=None, **kw):
    t = ""
    if rot:
        t = f' transform="rotate({n(rot)} {n(x + w / 2)} {n(y + h / 2)})"'
    r = f' rx="{n(rx)}"' if rx else ""
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"{r}{t} {attrs(fill, stroke, sw, kw)}/>'


def path(d, fill=None, stroke=OL, sw=None, **kw):
    return f'<path d="{d}" {attrs(fill, stroke, sw, kw)}/>'


def line(x1, y1, x2, y2, stroke=OL, sw=None, **kw):
    return path(f"M{n(x1)} {n(y1)}L{n(x2)} {n(y2)}", None, stroke, sw, **kw)


def poly(points, fill=None, stroke=OL, sw=None, close=True, **kw):
    d = "M" + "L".join(f"{n(x)} {n(y)}" for x, y in points) + ("Z" if close else "")
    return path(d, fill, stroke, sw, **kw)


def group(*children, transform=None, opacity=None):
    a = ""
    if transform:
        a += f' transform="{transform}"'
    if opacity is not None:
        a += f' opacity="{n(opacity)}"'
    return f"<g{a}>" + "".join(flatten(children)) + "</g>"


def flatten(items):
    out = []
    for it in items:
        if it is None:
            continue
        if isinstance(it, (list, tuple)):
            out.extend(flatten(it))
        else:
            out.append(it)
    return out


def tube(d, color, width, outline=OL, sw=None, cap="round"):
    """A thick outlined stroke (trunks, tails, stems, hoses)."""
    w = Style.sw if sw is None else sw
    return (
        f'<path d="{d}" fill="none" stroke="{outline}" stroke-width="{n(width + 2 * w)}" '
        f'stroke-linecap="{cap}" stroke-linejoin="round"/>'
        f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{n(width)}" '
        f'stroke-linecap="{cap}" stroke-linejoin="round"/>'
    )


def linear_gradient(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(
        f'<stop offset="{n(o)}" stop-color="{c}"' + (f' stop-opacity="{n(a)}"' if a is not None else "") + "/>"
        for o, c, a in [(st + (None,))[:3] for st in stops]
    )
    # The SVG reader maps bounding-box gradients only from percentages.
    p = lambda v: f"{n(v * 100)}%"
    return f'<linearGradient id="{gid}" x1="{p(x1)}" y1="{p(y1)}" x2="{p(x2)}" y2="{p(y2)}">{s}</linearGradient>'


def radial_gradient(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(
        f'<stop offset="{n(o)}" stop-color="{c}"' + (f' stop-opacity="{n(a)}"' if a is not None else "") + "/>"
        for o, c, a in [(st + (None,))[:3] for st in stops]
    )
    p = lambda v: f"{n(v * 100)}%"
    return f'<radialGradient id="{gid}" cx="{p(cx)}" cy="{p(cy)}" r="{p(r)}">{s}</radialGradient>'


def svg(w, h, body, defs=None, comment=None):
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
    c = f"<!-- {comment} -->" if comment else ""
    d = f"<defs>{''.join(flatten([defs]))}</defs>" if defs else ""
    return head + c + d + "".join(flatten([body])) + "</svg>\n"


# ---------------------------------------------------------------- shapes


def star_points(cx, cy, r_out, r_in, points=5, rot=-90):
    import math

    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r, fill="#ffd84a", stroke=OL, sw=None, inner=0.5, points=5, rot=-90):
    return poly(star_points(cx, cy, r, r * inner, points, rot), fill, stroke, sw)


def sparkle(cx, cy, r, fill="#fff6a8", stroke=OL, sw=None):
    """Four-pointed twinkle with curved sides."""
    k = r * 0.18
    d = (
        f"M{n(cx)} {n(cy - r)}Q{n(cx + k)} {n(cy - k)} {n(cx + r)} {n(cy)}"
        f"Q{n(cx + k)} {n(cy + k)} {n(cx)} {n(cy + r)}Q{n(cx - k)} {n(cy + k)} {n(cx - r)} {n(cy)}"
        f"Q{n(cx - k)} {n(cy - k)} {n(cx)} {n(cy - r)}Z"
    )
    return path(d, fill, stroke, sw)


def drop(cx, cy, r, fill="#8fd8ff", stroke=OL, sw=None):
    """Water/tear drop, tip up, round part centred at (cx, cy)."""
    d = (
        f"M{n(cx)} {n(cy - r * 2.1)}C{n(cx + r * 0.5)} {n(cy - r * 1.2)} {n(cx + r)} {n(cy - r * 0.6)} "
        f"{n(cx + r)} {n(cy)}A{n(r)} {n(r)} 0 0 1 {n(cx - r)} {n(cy)}"
        f"C{n(cx - r)} {n(cy - r * 0.6)} {n(cx - r * 0.5)} {n(cy - r * 1.2)} {n(cx)} {n(cy - r * 2.1)}Z"
    )
    return path(d, fill, stroke, sw)


def cross(cx, cy, s, fill="#ff5a6e", stroke=OL, sw=None):
    """Rounded medical cross of overall size s."""
    a = s / 2
    b = s / 6
    pts = [
        (cx - b, cy - a), (cx + b, cy - a), (cx + b, cy - b), (cx + a, cy - b), (cx + a, cy + b),
        (cx + b, cy + b), (cx + b, cy + a), (cx - b, cy + a), (cx - b, cy + b), (cx - a, cy + b),
        (cx - a, cy - b), (cx - b, cy - b),
    ]
    return poly(pts, fill, stroke, sw)


def heart(cx, cy, s, fill="#ff5a7a", stroke=OL, sw=None):
    d = (
        f"M{n(cx)} {n(cy + s * 0.45)}C{n(cx - s * 0.9)} {n(cy - s * 0.1)} {n(cx - s * 0.45)} {n(cy - s * 0.75)} "
        f"{n(cx)} {n(cy - s * 0.3)}C{n(cx + s * 0.45)} {n(cy - s * 0.75)} {n(cx + s * 0.9)} {n(cy - s * 0.1)} "
        f"{n(cx)} {n(cy + s * 0.45)}Z"
    )
    return path(d, fill, stroke, sw)


def paw(cx, cy, s, fill="#ffffff", stroke=OL, sw=None):
    return [
        ellipse(cx, cy + s * 0.2, s * 0.42, s * 0.34, fill, stroke, sw),
        ellipse(cx - s * 0.46, cy - s * 0.2, s * 0.15, s * 0.19, fill, stroke, sw, rot=-20),
        ellipse(cx - s * 0.17, cy - s * 0.45, s * 0.15, s * 0.19, fill, stroke, sw, rot=-5),
        ellipse(cx + s * 0.17, cy - s * 0.45, s * 0.15, s * 0.19, fill, stroke, sw, rot=5),
        ellipse(cx + s * 0.46, cy - s * 0.2, s * 0.15, s * 0.19, fill, stroke, sw, rot=20),
    ]


def cloud(cx, cy, s, fill="#ffffff", stroke=None, sw=None):
    """Puffy cloud from overlapping circles, outlined as one shape."""
    parts = [(-0.55, 0.1, 0.38), (-0.2, -0.15, 0.48), (0.25, -0.1, 0.42), (0.6, 0.12, 0.33), (0, 0.15, 0.4)]
    shapes = [(cx + dx * s, cy + dy * s, r * s) for dx, dy, r in parts]
    out = []
    if stroke:
        out += [circle(x, y, r, fill, stroke, sw) for x, y, r in shapes]
    out += [circle(x, y, r - (0 if not stroke else 0.1), fill, None) for x, y, r in shapes]
    return out


def union(shapes_stroked, shapes_fill):
    """Outline several overlapping shapes as one: strokes first, fills on top."""
    return list(shapes_stroked) + list(shapes_fill)


# ---------------------------------------------------------------- colour variants


def _hex_colors(svgtext, fn):
    def rep(m):
        h = m.group(1)
        if len(h) == 3:
            h = "".join(c * 2 for c in h)
        r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
        return fn(r, g, b)

    return re.sub(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b", rep, svgtext)


def to_gray(svgtext):
    """Faded grey copy: luminance lifted towards light grey (the disabled tool look)."""

    def fn(r, g, b):
        lum = 0.299 * r + 0.587 * g + 0.114 * b
        v = int(round(105 + lum * 0.5))
        return f"#{v:02x}{v:02x}{v:02x}"

    return _hex_colors(svgtext, fn)


SHADOW = "#4a3f5e"


def to_shadow(svgtext):
    """Opaque one-colour silhouette; the game draws it with its own alpha."""
    t = _hex_colors(svgtext, lambda r, g, b: SHADOW)
    t = re.sub(r' (fill-opacity|stroke-opacity|opacity)="[0-9.]+"', "", t)
    return t
