#!/usr/bin/env python3
"""Builds the video room's cartoon episodes as a content-server folder.

From assets/video/episodes.json (storyboards plus the narration of each
episode) it renders every episode in a 4:3 "pad" cut and a wide "phone" cut
with render_storyboards, speaks the narration in Korean and English with
espeak-ng, and muxes each picture with each voice track (AAC) into

    <out>/dentist/videos/<id>/<ko|en>/<pad|phone>/<id>.mp4

the layout of the video store, and packs one content group per episode (its
list picture, named by the episode id) into the catalogue the download icons
read, under <out>/Hospital/hot/Test/update/addressable. The episodes are not part of the game: the
game downloads them from a server (tools/content_server serves <out>).

Everything is cached by content under --cache: an unchanged episode is
neither rendered, spoken nor muxed again, and a run with nothing to do
touches no output file.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys

# Bump when the way episodes are spoken or muxed changes.
BUILD_VERSION = "1"
FORMS = {"pad": "640x480", "phone": "720x360"}
LANGUAGES = [("ko", "ko"), ("en", "en-us")]  # content code, espeak-ng voice
NARRATOR = ["-p", "55", "-s", "150"]
RATE = "22050"


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p if isinstance(p, bytes) else str(p).encode())
        h.update(b"\0")
    return h.hexdigest()


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"{cmd[0]} failed: {r.stderr.strip()[:400]}")
    return r.stdout


def replace_atomically(tmp, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    os.replace(tmp, target)


def speak(text, voice, target):
    tmp = target + ".part.wav"
    os.makedirs(os.path.dirname(target), exist_ok=True)
    run(["espeak-ng", "-v", voice, *NARRATOR, "-w", tmp, text])
    replace_atomically(tmp, target)


def voice_track(lines, duration, code, cache):
    """The narration of one episode in one language, its lines placed in time."""
    inputs, delays = [], []
    for line in lines:
        voice = dict(LANGUAGES)[code]
        key = digest("line", BUILD_VERSION, voice, *NARRATOR, line[code])
        wav = os.path.join(cache, "lines", key + ".wav")
        if not os.path.exists(wav):
            speak(line[code], voice, wav)
        inputs.append(wav)
        delays.append(int(round(float(line["at"]) * 1000)))
    key = digest("track", BUILD_VERSION, duration, *inputs, *delays)
    track = os.path.join(cache, "tracks", key + ".wav")
    if os.path.exists(track):
        return track
    cmd = ["ffmpeg", "-loglevel", "error", "-y"]
    for wav in inputs:
        cmd += ["-i", wav]
    chains = [f"[{i}:a]adelay={d}:all=1[a{i}]" for i, d in enumerate(delays)]
    mix = "".join(f"[a{i}]" for i in range(len(inputs)))
    chains.append(f"{mix}amix=inputs={len(inputs)}:normalize=0,apad,atrim=0:{duration}[out]")
    tmp = track + ".part.wav"
    os.makedirs(os.path.dirname(track), exist_ok=True)
    run(cmd + ["-filter_complex", ";".join(chains), "-map", "[out]", "-ar", RATE, "-ac", "1", tmp])
    replace_atomically(tmp, track)
    return track


def mux(picture, track, target, stamps):
    """Picture + voice into the episode file, unless it already holds exactly that."""
    with open(picture + ".hash") as f:
        picture_hash = f.read().strip()
    key = digest("mux", BUILD_VERSION, picture_hash, os.path.basename(track))
    stamp = os.path.join(stamps, digest(target) + ".hash")
    if os.path.exists(target) and os.path.exists(stamp) and open(stamp).read() == key:
        return False
    tmp = target + ".part.mp4"
    os.makedirs(os.path.dirname(target), exist_ok=True)
    run(["ffmpeg", "-loglevel", "error", "-y", "-i", picture, "-i", track, "-map", "0:v", "-map", "1:a",
         "-c:v", "copy", "-c:a", "aac", "-b:a", "48k", "-movflags", "+faststart", "-f", "mp4", tmp])
    replace_atomically(tmp, target)
    os.makedirs(stamps, exist_ok=True)
    with open(stamp, "w") as f:
        f.write(key)
    return True


GROUPS_FOLDER = os.path.join("Hospital", "hot", "Test", "update", "addressable")


def pack_groups(doc, args):
    """One content group per episode: a picture of it, keyed by the episode id."""
    src = os.path.join(args.cache, "groups")
    parts = []
    for video in doc["videos"]:
        eid = video["key"]
        picture = os.path.join(args.cache, "pictures", "pad", eid + ".mp4")
        with open(picture + ".hash") as f:
            parts.append(eid + f.read().strip())
    key = digest("groups", BUILD_VERSION, *parts)
    out = os.path.join(args.out, GROUPS_FOLDER)
    stamp = os.path.join(args.cache, "groups.hash")
    if os.path.exists(stamp) and open(stamp).read() == key and os.path.exists(os.path.join(out, "catalog.json")):
        return False
    shutil.rmtree(src, ignore_errors=True)
    for video in doc["videos"]:
        eid = video["key"]
        folder = os.path.join(src, eid)
        os.makedirs(folder, exist_ok=True)
        run(["ffmpeg", "-loglevel", "error", "-y", "-ss", "3", "-i",
             os.path.join(args.cache, "pictures", "pad", eid + ".mp4"), "-frames:v", "1", "-vf", "scale=320:240",
             os.path.join(folder, eid + ".png")])
        with open(os.path.join(folder, "group.json"), "w") as f:
            json.dump({"labels": ["default"], "keys": {eid: eid + ".png"}}, f)
    run([args.packer, "pack", src, out])
    with open(stamp, "w") as f:
        f.write(key)
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--episodes", required=True)
    ap.add_argument("--render", required=True, help="the render_storyboards program")
    ap.add_argument("--art", required=True)
    ap.add_argument("--out", required=True, help="the content-server folder")
    ap.add_argument("--cache", required=True)
    ap.add_argument("--packer", required=True, help="the content_server program (packs the groups)")
    ap.add_argument("--stamp")
    args = ap.parse_args()

    with open(args.episodes, encoding="utf-8") as f:
        doc = json.load(f)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    for form, size in FORMS.items():
        r = subprocess.run([args.render, "--storyboards", args.episodes, "--art", args.art, "--out",
                            os.path.join(args.cache, "pictures", form), "--size", size], env=env)
        if r.returncode != 0:
            sys.exit(f"build_episodes: rendering the {form} cut failed")

    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        tracks = {}
        for video in doc["videos"]:
            duration = doc["templates"][video["template"]]["duration"]
            for code, _ in LANGUAGES:
                tracks[(video["key"], code)] = pool.submit(voice_track, video["lines"], duration, code, args.cache)
        for video in doc["videos"]:
            eid = video["key"]
            for code, _ in LANGUAGES:
                track = tracks[(eid, code)].result()
                for form in FORMS:
                    picture = os.path.join(args.cache, "pictures", form, eid + ".mp4")
                    target = os.path.join(args.out, "dentist", "videos", eid, code, form, eid + ".mp4")
                    jobs.append(pool.submit(mux, picture, track, target, os.path.join(args.cache, "muxed")))
        made = sum(1 for j in jobs if j.result())
    packed = pack_groups(doc, args)
    print(f"episodes: {made} muxed, {len(jobs) - made} unchanged; groups {'packed' if packed else 'unchanged'}")
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("")


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as e:
        sys.exit(f"build_episodes: {e}")
