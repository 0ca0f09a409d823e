"""Writes every SVG of assets/art/ from the drawings in this folder.

Run: python3 assets/art/generator/make_art.py   (needs only the standard library)
The SVG files are committed; rerun this after changing a drawing.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the art folder free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ART = os.path.dirname(HERE)

import common  # noqa: E402
import figures  # noqa: E402

LIMIT = 20 * 1024


def write(rel, text):
    p = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w", encoding="utf-8") as f:
        f.write(text)
    if len(text.encode()) > LIMIT:
        print(f"warning: {rel} is {len(text)} bytes", file=sys.stderr)
    return rel


TOOL_NAMES = {
    "tweezers": "tweezers",
    "toothbrush": "toothbrush with a blob of toothpaste",
    "water_jet": "oral irrigator wand spraying water drops",
    "suction": "saliva ejector: hooked suction tube on a hose",
    "dental_drill": "dental drill handpiece with a gold burr",
    "filler": "resin filler syringe with a curved tip",
    "curing_light": "curing light gun glowing blue at its tip",
    "forceps": "dental forceps with pink handles",
    "ointment": "ointment tube with a squeezed dab",
    "mirror": "dental mirror",
    "xray": "x-ray film showing a tooth",
    "hammer": "small dental mallet",
    "syringe": "injection syringe with a drop at the needle",
    "cotton": "cotton balls on a dish",
    "gel": "jar of mint gel with an applicator brush",
    "dental_floss": "dental floss box with a strand",
    "cup": "rinse cup of water",
}

PATIENT_LOOKS = {
    "elephant": "blue-grey elephant with pink ears and little tusks",
    "crocodile": "green crocodile with eye bumps, belly stripes and a curled tail",
    "flytrap": "venus-flytrap plant in a flower pot, face on the trap",
    "lion": "yellow lion with an orange scalloped mane",
    "seal": "walrus-like brown seal with whisker pads and small tusks",
    "hippo": "lavender hippo with a wide muzzle",
    "momFinko": "Mom Finko: pink round Finko, magenta bun and fringe, apron with a heart",
    "brotherFinko": "Brother Finko: small pink Finko, blue cap, yellow t-shirt, freckles",
    "daddyFinko": "Daddy Finko: big pink Finko, round glasses, moustache, bow tie",
    "sisterFinko": "Sister Finko: small pink Finko, red bow, pigtails",
    "grandmaFinko": "Grandma Finko: grey bun, gold glasses, lilac shawl",
    "grandpaFinko": "Grandpa Finko: bald, white beard and brows, cane",
}

DESC = {
    "main/background.svg": "main page backdrop: sunny sky, smiling sun, clouds, hills, town houses, a hospital, sidewalk and road",
    "main/bottom_decor.svg": "grass strip with flowers for the bottom of the main page (hidden while the ad strip shows)",
    "main/family_hospital.svg": "family hospital button: pink house with a red roof and a round sign with three smiling Finko faces",
    "main/animal_hospital.svg": "animal hospital button: mint building with cat ears on its orange roof, paw sign and paw prints",
    "main/video_room.svg": "video room button: purple cinema with film reels, marquee bulbs and a play sign on the screen",
    "main/settings_button.svg": "settings button: white gear on a blue round button",
    "main/more_apps_button.svg": "more-apps button: four coloured tiles on an orange round button",
    "main/arrow_left.svg": "carousel arrow pointing left (yellow round button)",
    "main/arrow_right.svg": "carousel arrow pointing right (yellow round button)",
    "rooms/AnimalRoom.svg": "animal waiting room: jungle-green wall with bamboo, vines and leaves, window, animal clock, tooth poster, long wooden bench; seat top at y 1060",
    "rooms/FinkoFamilyRoom.svg": "family waiting room: warm striped wallpaper with hearts, window with curtains, family pictures, lamp, plant, long pink sofa; seat top at y 1060",
    "rooms/door.svg": "door of the waiting room with a cross window and a name plate",
    "book/consultation_book.svg": "open consultation notebook with a medical-cross badge; left page holds a 540x540 portrait frame (x 150..690, y 220..760) for the patient face, right page a chart",
    "book/stamp_ok.svg": "red ink stamp: double ring with a check mark (the OK stamp on the happy face)",
    "book/book_animal.svg": "book chooser: green animal book with a paw print",
    "book/book_family.svg": "book chooser: pink family/occupation book with three Finko faces and a heart",
    "book/close_button.svg": "close button of the book chooser (white X on red)",
    "treatment/background.svg": "treatment room: tiled wall, window, tooth poster, dental chair back in the middle, lamp on an arm, side cabinet, floor",
    "treatment/toolbox.svg": "toolbox drawer docked at the right edge with 4 cell slots stacked vertically (260x260 each, first at x 86 y 60, step 285); slides out along x",
    "treatment/toolbox_bottom.svg": "the same drawer turned to lie along the bottom edge (4 slots side by side), for a bottom-docked layout",
    "treatment/tray_three.svg": "item tray for a three-item choice (threeObjBg)",
    "treatment/tray_four.svg": "item tray for a choice of four or more (fourObjBg)",
    "treatment/tool_cell.svg": "frame behind one tool icon (icons are 240x240, centred)",
    "treatment/glow_ring.svg": "soft yellow glow ring for the current tool or a target (alpha gradient)",
    "treatment/shadow_blob.svg": "soft round shadow to put under tools and objects (alpha gradient)",
    "treatment/tick.svg": "green round check mark for a finished tool",
    "treatment/home_button.svg": "home button (white house on orange)",
    "transitions/infusion_bag.svg": "InfusionBag transition: smiling infusion bag with a cross label, hanging hole at the top",
    "transitions/infusion_stand.svg": "InfusionBag transition: drip stand with a double hook and wheels (full screen height)",
    "transitions/infusion_tube.svg": "InfusionBag transition: drip chamber, tube and roller clamp hanging under the bag",
    "transitions/infusion_drop.svg": "InfusionBag transition: one drip drop",
    "transitions/infusion_mask.svg": "InfusionBag transition: the growing disc (colour 89DBFC, the ad backdrop colour) drawn at 1000x1000 and scaled up to cover the screen",
    "transitions/curtain_left.svg": "Curtain transition: left stage curtain; meets the right one at x 1280 (overlap 240 px)",
    "transitions/curtain_right.svg": "Curtain transition: right stage curtain (mirror of the left; place at x 1160)",
    "transitions/curtain_valance.svg": "Curtain transition: scalloped valance with gold trim across the top",
    "transitions/tooth_big.svg": "Tooth transition: big smiling tooth with sparkling teeth (about screen height at native size; scale it about 2x if it must hide the whole screen)",
    "transitions/toothbrush_big.svg": "BrushTeeth transition: big toothbrush with toothpaste foam on its bristles",
    "transitions/foam_bubble.svg": "BrushTeeth transition: single foam bubble",
    "transitions/foam_cloud.svg": "BrushTeeth transition: big cluster of foam (two or three cover the screen)",
    "ending/star.svg": "big smiling gold star",
    "ending/star_small.svg": "small gold star",
    "ending/sparkle.svg": "four-pointed twinkle",
    "ending/rainbow.svg": "rainbow ending in two clouds",
    "cinema/entry_blue.svg": "video room list entry, blue row: rounded panel with a pale frame at the left (60,56 420x236) for the episode picture",
    "cinema/entry_red.svg": "video room list entry, red row (same layout as the blue one)",
    "cinema/mark_blue.svg": "play mark of a blue list entry",
    "cinema/mark_red.svg": "play mark of a red list entry",
    "cinema/play_button.svg": "video player play button (white triangle on green)",
    "cinema/pause_button.svg": "video player pause button (two white bars on yellow)",
    "cinema/next_button.svg": "video player next-episode button (double triangle on lilac)",
    "cinema/back_button.svg": "video page back button (arrow on orange)",
    "cinema/loading.svg": "the episode is still on its way: cloud with a downloading arrow and four dots",
    "ending/badge_frame.svg": "happy-patient badge: gold rosette with ribbons; white centre (radius 280 at 400,400) holds the patient face",
}
CONFETTI = ["red rounded strip", "yellow dot", "green triangle", "blue squiggle", "lilac star", "orange heart"]


def describe(rel):
    base = os.path.basename(rel)[:-4]
    if rel.startswith("rooms/") and (base.endswith("_sad") or base.endswith("_happy")):
        name, mood = base.rsplit("_", 1)
        what = "sad with toothache: swollen cheek with a plaster, a tear" if mood == "sad" else "happy: big smile with sparkling teeth"
        return f"{PATIENT_LOOKS[name]}, sitting; {what}"
    if rel.startswith("treatment/"):
        for suffix, how in (("_gray", "grey disabled copy of"), ("_shadow", "one-colour silhouette (draw at about 35% alpha) of"), ("", "")):
            if base.endswith(suffix) and base[: len(base) - len(suffix)] in TOOL_NAMES:
                tool = TOOL_NAMES[base[: len(base) - len(suffix)]]
                return f"tool icon: {how + ' ' if how else ''}{tool}"
    if rel.startswith("ending/confetti_"):
        return f"confetti piece: {CONFETTI[int(base.split('_')[1]) - 1]}"
    return DESC[rel]


def write_readme(written):
    import re

    lines = [
        "# Game art",
        "",
        "Flat, outlined SVG art. Every file is drawn at its intended size on the",
        "2560x1440 canvas (width/height = viewBox), so loading it at its native size",
        "gives the right on-screen size. Only paths, basic shapes, groups, plain",
        "fill/stroke attributes and simple gradients are used, which is what the",
        "game's SVG loader understands. The files are written by",
        "`generator/make_art.py` (standard-library Python); edit the drawings there",
        "and rerun it rather than editing the SVGs by hand.",
        "",
        "Backdrops that fill a page (the main page's, the waiting rooms', the",
        "treatment room's and the main page's grass strip) are 3360 wide, for the",
        "widest screen the game is laid out at (21:9), and are shown with",
        "`coverAspect`: their aspect kept, their middle shown on narrower screens",
        "(the middle 2560 at 16:9, the middle 1920 at 4:3). Anything that must be",
        "seen stays in the middle 1920; the benches and sofas run along the whole",
        "width, so patients placed by the screen's width always sit on them.",
        "",
        "Patient figures share one 560x640 sheet: put the sheet's top-left at",
        "y = 450 on a waiting-room background so the figure sits on the bench; the",
        "three seats are centred at x = 640, 1280 and 1920.",
        "",
    ]
    for rel in sorted(written):
        with open(os.path.join(ART, rel), encoding="utf-8") as f:
            m = re.search(r'width="(\d+)" height="(\d+)"', f.read())
        lines.append(f"- `{rel}` ({m.group(1)}x{m.group(2)}): {describe(rel)}")
    lines += [
        "- `generator/common.py`: SVG helpers, outline colour, grey and silhouette conversions",
        "- `generator/figures.py`: the twelve patient figures",
        "- `generator/scenes.py`: main page, waiting rooms, door, treatment room background",
        "- `generator/tools.py`: the tool icons and their variants",
        "- `generator/extras.py`: book, treatment furniture, transitions, ending art",
        "- `generator/cinema.py`: the video room's list entries, player buttons and loading picture",
        "- `generator/make_art.py`: writes every SVG and this README",
    ]
    with open(os.path.join(ART, "README.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    written = []
    for name, draw in figures.PATIENTS.items():
        for mood in ("sad", "happy"):
            body = figures.figure(mood, draw)
            written.append(write(f"rooms/{name}_{mood}.svg", common.svg(figures.W, figures.H, body)))
    for mod_name in ("scenes", "tools", "extras", "cinema"):
        try:
            mod = __import__(mod_name)
        except ModuleNotFoundError:
            continue
        for rel, text in mod.files():
            written.append(write(rel, text))
    write_readme(written)
    print(f"{len(written)} files")


if __name__ == "__main__":
    main()
