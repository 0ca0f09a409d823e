"""The video room: list entries, marks, player buttons and the loading picture."""

from common import WHITE, Style, circle, rect, path, poly, cloud, svg

BLUE, BLUE_D = "#6ec6ff", "#3a8fd6"
RED, RED_D = "#ff8a8a", "#e0555f"


def entry(fill, dark):
    Style.sw = 10
    w, h = 1800, 360
    return svg(w, h, [rect(20, 32, w - 40, h - 52, 60, dark, None), rect(20, 20, w - 40, h - 52, 60, fill),
                      rect(60, 56, 420, 236, 30, WHITE, None, opacity=0.55)])


def mark(fill):
    Style.sw = 8
    s = 200
    return svg(s, s, [circle(100, 106, 84, "#4a3550", None, opacity=0.25), circle(100, 100, 84, fill),
                      poly([(80, 62), (80, 138), (144, 100)], WHITE)])


def round_button(fill, dark, symbol):
    Style.sw = 8
    s = 180
    out = [circle(90, 96, 80, dark, None), circle(90, 90, 80, fill)]
    if symbol == "play":
        out.append(poly([(70, 52), (70, 128), (134, 90)], WHITE))
    elif symbol == "pause":
        out += [rect(58, 52, 24, 76, 8, WHITE), rect(98, 52, 24, 76, 8, WHITE)]
    elif symbol == "next":
        out += [poly([(50, 56), (50, 124), (100, 90)], WHITE), poly([(96, 56), (96, 124), (146, 90)], WHITE)]
    elif symbol == "back":
        out.append(path("M128 72L86 72L86 46L42 90L86 134L86 108L128 108Z", WHITE))
    return svg(s, s, out)


def loading():
    Style.sw = 12
    w, h = 900, 600
    out = [cloud(450, 250, 330, WHITE, "#4a3550", 12)]
    out.append(path("M450 200L450 400", None, stroke=BLUE_D, sw=36))
    out.append(poly([(370, 340), (530, 340), (450, 440)], BLUE_D, None))
    for i, x in enumerate((330, 410, 490, 570)):
        out.append(circle(x, 520, 22, BLUE if i % 2 else BLUE_D))
    return svg(w, h, out)


def files():
    yield "cinema/entry_blue.svg", entry(BLUE, BLUE_D)
    yield "cinema/entry_red.svg", entry(RED, RED_D)
    yield "cinema/mark_blue.svg", mark(BLUE_D)
    yield "cinema/mark_red.svg", mark(RED_D)
    yield "cinema/play_button.svg", round_button("#6fd67a", "#3fae5a", "play")
    yield "cinema/pause_button.svg", round_button("#ffd84a", "#f0a92a", "pause")
    yield "cinema/next_button.svg", round_button("#b48cff", "#7d5bd6", "next")
    yield "cinema/back_button.svg", round_button("#ff9f43", "#e07a20", "back")
    yield "cinema/loading.svg", loading()
