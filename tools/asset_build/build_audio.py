#!/usr/bin/env python3
"""Builds the game's voices, sound effects and music from the sources in
assets/audio (lines.tsv, effects.tsv, music.tsv) into the folders the game
loads them from, under the output folder.

Every sound is cached by content: its key is a hash of what makes it (text,
voice settings or recipe, tool versions and this script's render version).
A rendered sound lives once in <out>/.audio-cache/<key>.wav and is linked (or
copied) to each place that needs it; audio-manifest.tsv records which key each
output file holds. A run with unchanged sources renders nothing and touches no
output file; a changed row renders only that row; outputs of removed rows are
deleted. Renders run in parallel.
"""

import argparse
import concurrent.futures
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Bump when the way sounds are rendered changes, so every cached sound is redone.
RENDER_VERSION = "1"
RATE = "22050"
MANIFEST = "audio-manifest.tsv"
CACHE = ".audio-cache"

PATIENTS = [
    "elephant", "crocodile", "flytrap", "lion", "seal", "hippo",
    "momFinko", "brotherFinko", "daddyFinko", "sisterFinko", "grandmaFinko", "grandpaFinko",
]
LANGUAGES = [("ko", "ko"), ("en", "en-us")]  # content code, espeak-ng voice
NARRATOR = "f3 p60 s145"
# Music is a steady tone and sounds much louder than speech at the same peak:
# it is mastered this far below the voices (-1 dB) so that a patient talking
# over it is heard clearly.
MUSIC_PEAK_DB = "-13"


class SourceError(Exception):
    pass


def read_table(path, columns):
    """Rows of a tab-separated table: '#' lines are comments, the first other
    line is the header. Each row is a dict; the row's line number is kept."""
    rows = []
    header = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n").rstrip("\r")
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            if header is None:
                if cells != columns:
                    raise SourceError(f"{path}:{number}: header must be {' '.join(columns)}")
                header = cells
                continue
            if len(cells) != len(columns) or any(not c.strip() for c in cells):
                raise SourceError(f"{path}:{number}: needs {len(columns)} non-empty tab-separated columns")
            row = dict(zip(columns, (c.strip() for c in cells)))
            row["_where"] = f"{os.path.basename(path)}:{number}"
            rows.append(row)
    if header is None:
        raise SourceError(f"{path}: no header")
    return rows


def safe_name(name, where):
    if "/" in name or "\\" in name or name in (".", "..") or name.startswith("."):
        raise SourceError(f"{where}: '{name}' cannot be a file name")
    return name


def check_patient(name, where):
    if name not in PATIENTS:
        raise SourceError(f"{where}: unknown patient '{name}'")
    return name


def voice_args(spec, where):
    """espeak-ng settings from a voice cell: a variant word, pN, sN."""
    variant, pitch, speed = None, None, None
    for word in (NARRATOR if spec == "-" else spec).split():
        if re.fullmatch(r"p\d{1,2}", word):
            pitch = word[1:]
        elif re.fullmatch(r"s\d{2,3}", word):
            speed = word[1:]
        elif re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", word) and variant is None:
            variant = word
        else:
            raise SourceError(f"{where}: cannot read voice setting '{word}'")
    return variant, pitch, speed


# ------------------------------------------------------------------ jobs

class Progress:
    """Prints how far the rendering is, per kind ("voices 120/480, effects
    3/40"), about every twentieth of the work and at the end; the first start
    on a new machine renders everything, and that takes a while."""

    def __init__(self, jobs):
        self.total = {}
        for job in jobs:
            self.total[job.kind] = self.total.get(job.kind, 0) + 1
        self.made = {kind: 0 for kind in self.total}
        self.count = 0
        self.all = len(jobs)
        self.step = max(1, self.all // 20)
        if self.all:
            print(f"audio build: rendering {self.all} sound{'' if self.all == 1 else 's'} ({self.summary(totals_only=True)})", flush=True)

    def summary(self, totals_only=False):
        if totals_only:
            return ", ".join(f"{kind} {n}" for kind, n in self.total.items())
        return ", ".join(f"{kind} {self.made[kind]}/{n}" for kind, n in self.total.items())

    def done(self, job):
        self.made[job.kind] += 1
        self.count += 1
        if self.count % self.step == 0 or self.count == self.all:
            print(f"audio build: {self.summary()}", flush=True)


# What each kind of job is called in the progress lines.
KINDS = {"line": "voices", "effect": "effects", "music": "music"}


class Job:
    """One sound to render and the output files (relative paths) that hold it."""

    def __init__(self, key_parts, render, outputs, label):
        self.key = hashlib.sha256("\x1f".join(key_parts).encode("utf-8")).hexdigest()[:32]
        self.render = render  # render(target_path)
        self.outputs = outputs
        self.label = label
        self.kind = KINDS[key_parts[0]]


def line_jobs(rows, tools, versions):
    jobs = []
    for row in rows:
        where, kind, name = row["_where"], row["kind"], safe_name(row["name"], row["_where"])
        variant, pitch, speed = voice_args(row["voice"], where)
        for code, espeak_voice in LANGUAGES:
            text = row[code]
            if kind == "patient":
                owners = [check_patient(o.strip(), where) for o in row["owners"].split(",")]
                outputs = [f"Audio/Lines/{code.upper()}/{o}Patient/{name}.wav" for o in owners]
            elif kind == "title":
                outputs = [f"Audio/Title/{code}_{name}.wav"]
            elif kind == "video":
                outputs = [f"Videos/Voices/{name}_{code}.wav"]
            elif kind == "path":
                folder = row["owners"].strip("/")
                if any(p in ("", ".", "..") for p in folder.split("/")):
                    raise SourceError(f"{where}: bad folder '{row['owners']}'")
                outputs = [f"Audio/Lines/{code}/{folder}/{name}.wav"]
            else:
                raise SourceError(f"{where}: unknown kind '{kind}'")
            voice = espeak_voice + (f"+{variant}" if variant else "")
            args = ["-v", voice]
            if pitch:
                args += ["-p", pitch]
            if speed:
                args += ["-s", speed]
            jobs.append(Job(["line", RENDER_VERSION, versions["espeak"], versions["sox"], text, *args],
                            lambda target, a=args, t=text: speak(tools, a, t, target),
                            outputs, f"{code} {name}"))
    return jobs


def effect_folders(spec, where):
    out = []
    for token in (t.strip() for t in spec.split(",")):
        if token == "buttons":
            out.append("Sounds/SoundEffect")
        elif token == "common":
            out.append("Audio/Sound effect/Common")
        elif token == "kit":
            out.append("_common/sounds")
        elif token == "patients":
            out += [f"Audio/Sound effect/{p}Patient" for p in PATIENTS]
        else:
            out.append(f"Audio/Sound effect/{check_patient(token, where)}Patient")
    return out


def parse_recipe(recipe, where):
    """Layers of a recipe: (sox tokens of its pieces, tokens of its whole-layer effects)."""
    layers = []
    for text in recipe.split(" & "):
        body, _, post = text.partition(" @ ")
        tokens = body.split()
        if not tokens or tokens[0] != "synth":
            raise SourceError(f"{where}: every layer of a recipe starts with 'synth'")
        if any(t in ("-n", "-m", "-v") or t.startswith("--") for t in tokens + post.split()):
            raise SourceError(f"{where}: a recipe holds effects only")
        layers.append((tokens, post.split()))
    return layers


def effect_jobs(rows, tools, versions):
    jobs = []
    for row in rows:
        where, name = row["_where"], safe_name(row["name"], row["_where"])
        outputs = [f"{folder}/{name}.wav" for folder in effect_folders(row["folders"], where)]
        layers = parse_recipe(row["recipe"], where)
        jobs.append(Job(["effect", RENDER_VERSION, versions["sox"], row["recipe"]],
                        lambda target, ls=layers: synthesize(tools, ls, target), outputs, name))
    return jobs


NOTE = re.compile(r"([A-G])([#b]?)(-?\d)(?::(\d+(?:\.\d+)?))?$")
SEMITONE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_pieces(notes, bpm, instrument, where):
    """sox synth pieces (joined by ':') for a note list."""
    beat = 60.0 / bpm
    pieces = []
    for token in notes.replace("|", " ").split():
        if token == "r" or token.startswith("r:"):
            beats = float(token[2:]) if token.startswith("r:") else 1.0
            pieces.append(["synth", f"{beats * beat:.4f}", "sine", "0"])
            continue
        m = NOTE.match(token)
        if not m:
            raise SourceError(f"{where}: cannot read note '{token}'")
        letter, accidental, octave, beats = m.group(1), m.group(2), int(m.group(3)), float(m.group(4) or 1)
        semis = SEMITONE[letter] + {"#": 1, "b": -1, "": 0}[accidental] + 12 * (octave - 4)
        freq = 440.0 * 2 ** (semis / 12)
        length = beats * beat
        piece = ["synth", f"{length:.4f}", instrument, f"{freq:.3f}"]
        if instrument != "pluck":  # pluck decays by itself; others get a soft edge
            piece += ["fade", "0.01", f"{length:.4f}", f"{min(0.08, length / 3):.4f}"]
        pieces.append(piece)
    if not pieces:
        raise SourceError(f"{where}: no notes")
    return pieces


def music_jobs(rows, tools, versions):
    pieces = {}
    for row in rows:
        where, name = row["_where"], safe_name(row["name"], row["_where"])
        try:
            bpm, volume = float(row["bpm"]), float(row["volume"])
        except ValueError:
            raise SourceError(f"{where}: bpm and volume are numbers")
        if row["instrument"] not in ("pluck", "sine", "triangle", "square", "sawtooth"):
            raise SourceError(f"{where}: unknown instrument '{row['instrument']}'")
        voice = note_pieces(row["notes"], bpm, row["instrument"], where)
        layer = []
        for i, p in enumerate(voice):
            if i:
                layer.append(":")
            layer += p
        pieces.setdefault(name, []).append((layer, ["vol", f"{volume:.3f}"]))
    jobs = []
    for name, layers in pieces.items():
        jobs.append(Job(["music", RENDER_VERSION, versions["sox"], MUSIC_PEAK_DB, repr(layers)],
                        lambda target, ls=layers: synthesize(tools, ls, target, normalise=MUSIC_PEAK_DB),
                        [f"Audio/BGM/{name}.wav"], name))
    return jobs


# ------------------------------------------------------------- rendering

def run(command, stdin=None):
    done = subprocess.run(command, input=stdin, capture_output=True)
    if done.returncode != 0:
        message = done.stderr.decode("utf-8", "replace").strip()
        raise RuntimeError(f"{command[0]} failed ({done.returncode}): {message}")


def speak(tools, args, text, target):
    with tempfile.TemporaryDirectory(dir=os.path.dirname(target)) as tmp:
        raw = os.path.join(tmp, "raw.wav")
        # The text goes in on standard input, so nothing in it is read as an option.
        run([tools["espeak"], *args, "-w", raw], stdin=text.encode("utf-8"))
        run([tools["sox"], raw, "-r", RATE, "-c", "1", "-b", "16", target, "gain", "-n", "-1", "pad", "0.05", "0.1"])


def synthesize(tools, layers, target, normalise="-3"):
    """Renders layers (pieces, whole-layer effects), mixes them and normalises
    the result to `normalise` dB peak."""
    base = [tools["sox"], "-n", "-r", RATE, "-c", "1", "-b", "16"]
    pieces, post = layers[0]
    if len(layers) == 1 and ":" not in pieces and not post:
        run(base + [target] + pieces + ["gain", "-n", normalise])
        return
    with tempfile.TemporaryDirectory(dir=os.path.dirname(target)) as tmp:
        parts = []
        for i, (pieces, post) in enumerate(layers):
            part = os.path.join(tmp, f"layer{i}.wav")
            run(base + [part] + pieces)
            if post:
                shaped = os.path.join(tmp, f"layer{i}-post.wav")
                run([tools["sox"], part, shaped] + post)
                part = shaped
            parts.append(part)
        mix = ["-m"] if len(parts) > 1 else []
        run([tools["sox"], *mix, *parts, "-b", "16", target, "gain", "-n", normalise])


# ------------------------------------------------------------- placement

def read_manifest(out):
    held = {}
    try:
        with open(os.path.join(out, MANIFEST), encoding="utf-8") as f:
            for line in f:
                if "\t" in line:
                    key, rel = line.rstrip("\n").split("\t", 1)
                    held[rel] = key
    except FileNotFoundError:
        pass
    return held


def write_atomic(path, text):
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".tmp-")
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def place(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    tmp = target + ".tmp"
    if os.path.lexists(tmp):
        os.remove(tmp)
    try:
        os.link(source, tmp)
    except OSError:
        shutil.copyfile(source, tmp)
    os.replace(tmp, target)


def remove_empty_parents(path, stop):
    folder = os.path.dirname(path)
    while os.path.abspath(folder) != os.path.abspath(stop):
        try:
            os.rmdir(folder)
        except OSError:
            return
        folder = os.path.dirname(folder)


def tool_version(path, flag="--version"):
    done = subprocess.run([path, flag], capture_output=True)
    text = (done.stdout + done.stderr).decode("utf-8", "replace").strip()
    return text.splitlines()[0] if text else path


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source", required=True, help="folder with lines.tsv, effects.tsv, music.tsv")
    ap.add_argument("--out", required=True, help="output root (the generated data folder)")
    ap.add_argument("--espeak", default="espeak-ng")
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--stamp", help="file touched after a successful run")
    a = ap.parse_args(argv)

    tools = {}
    for role, name in (("espeak", a.espeak), ("sox", a.sox)):
        found = shutil.which(name)
        if not found:
            print(f"audio build: '{name}' is not installed (needed for voices and effects)", file=sys.stderr)
            return 1
        tools[role] = found
    # Keys hold the tools' versions, not their paths: a new tool renders anew.
    versions = {"espeak": tool_version(tools["espeak"]), "sox": tool_version(tools["sox"])}

    try:
        jobs = []
        lines = os.path.join(a.source, "lines.tsv")
        effects = os.path.join(a.source, "effects.tsv")
        music = os.path.join(a.source, "music.tsv")
        jobs += line_jobs(read_table(lines, ["kind", "owners", "name", "voice", "ko", "en"]), tools, versions)
        jobs += effect_jobs(read_table(effects, ["name", "folders", "recipe"]), tools, versions)
        if os.path.exists(music):
            jobs += music_jobs(read_table(music, ["name", "bpm", "instrument", "volume", "notes"]), tools, versions)
    except SourceError as e:
        print(f"audio build: {e}", file=sys.stderr)
        return 1

    wanted = {}
    for job in jobs:
        for rel in job.outputs:
            if rel in wanted and wanted[rel].key != job.key:
                print(f"audio build: {rel} is made by both '{wanted[rel].label}' and '{job.label}'", file=sys.stderr)
                return 1
            wanted[rel] = job
    out = os.path.abspath(a.out)
    cache = os.path.join(out, CACHE)
    os.makedirs(cache, exist_ok=True)
    held = read_manifest(out)

    unique = {}
    for job in jobs:
        unique.setdefault(job.key, job)
    to_render = [j for k, j in unique.items() if not os.path.exists(os.path.join(cache, k + ".wav"))]

    def render(job):
        final = os.path.join(cache, job.key + ".wav")
        tmp = os.path.join(cache, f".{job.key}.{os.getpid()}.wav")
        try:
            job.render(tmp)
            os.replace(tmp, final)
        finally:
            if os.path.exists(tmp):
                os.remove(tmp)

    failures = []
    progress = Progress(to_render)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        futures = {pool.submit(render, j): j for j in to_render}
        for f in concurrent.futures.as_completed(futures):
            if f.exception():
                failures.append(f"{futures[f].label}: {f.exception()}")
            progress.done(futures[f])
    if failures:
        for message in sorted(failures):
            print(f"audio build: {message}", file=sys.stderr)
        return 1

    placed = 0
    for rel, job in sorted(wanted.items()):
        target = os.path.join(out, rel)
        if held.get(rel) == job.key and os.path.exists(target):
            continue
        place(os.path.join(cache, job.key + ".wav"), target)
        placed += 1
    removed = 0
    for rel in sorted(set(held) - set(wanted)):
        target = os.path.join(out, rel)
        if os.path.exists(target):
            os.remove(target)
            remove_empty_parents(target, out)
            removed += 1
    live = {j.key + ".wav" for j in jobs}
    for entry in os.listdir(cache):
        if entry not in live:
            path = os.path.join(cache, entry)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)

    write_atomic(os.path.join(out, MANIFEST), "".join(f"{wanted[r].key}\t{r}\n" for r in sorted(wanted)))
    if not to_render and not placed and not removed:
        print(f"audio build: nothing to do, {len(wanted)} files up to date")
    else:
        print(f"audio build: {len(unique)} sounds, {len(to_render)} rendered, "
              f"{placed} files placed, {removed} removed, {len(wanted)} files in all")
    if a.stamp:
        os.makedirs(os.path.dirname(os.path.abspath(a.stamp)), exist_ok=True)
        with open(a.stamp, "w", encoding="utf-8") as f:
            f.write(f"{len(wanted)} files\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
