#!/usr/bin/env python3
"""Fuzzes tools/make_assets.py with random description files.

    tools/fuzz_assets.py [--seconds S | --runs N] [--seed K] [--findings FOLDER]

Each run writes one random "assets.json" into a scratch repository (the
shipped fonts beside it) and runs the tool on it, as a user would, writing
into a scratch folder. The tool must either make the files or refuse the
document with "make_assets: <file>: <what>" and exit 1, within a time limit
per document: a traceback, another status or a run past the limit is a
finding, kept in FOLDER (default build-fuzz/fuzz-findings/assets) as the
document that caused it. The documents start from the shipped descriptions,
mutated with the edge values below, or are made from the tool's own keys.
Without Pillow only the sounds are made.
"""
import argparse
import contextlib
import io
import json
import os
import random
import shutil
import signal
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
import asset_sounds  # noqa: E402
import make_assets  # noqa: E402

# The values at the edges: zero, one below, beyond an int and a float, NaN
# and the infinities, and the sizes that once hung the tool or broke it.
EDGES = [0, -1, 1, 3e9, -3e9, 1e38, -1e38, 2147483647, -2147483648, 2 ** 64, 1e308, -1e308, float("nan"),
         float("inf"), float("-inf"), 525e6, 5e6, 0.5, 1e-300, 8192, 8193, 256, 257, 120, 121, 11025, 11026]
OTHER_VALUES = [True, False, None, "", "#ff00ff", "#ff00ff80", [1, 2], [0, 0, 4, 4], [[0, 0], [4, 0], [0, 4]],
                {}, "radial", "BerlinSans.ttf", "x.png", "x.wav", [255, 255, 255, 255]]
TIME_LIMIT = 60  # seconds one document may take, as the other fuzz targets' time-out


def shipped_descriptions():
    documents = []
    for folder, _, files in os.walk(os.path.join(REPO, "Data")):
        if make_assets.DESCRIPTION in files:
            with open(os.path.join(folder, make_assets.DESCRIPTION), encoding="utf-8") as f:
                documents.append(json.load(f))
    return documents


def random_value(rng, depth=0):
    roll = rng.random()
    if roll < 0.45:
        return rng.choice(EDGES)
    if roll < 0.6:
        return rng.choice(OTHER_VALUES)
    if roll < 0.75:
        return rng.uniform(-100, 100) if rng.random() < 0.5 else rng.randint(-10, 300)
    if depth < 3 and roll < 0.88:
        return [random_value(rng, depth + 1) for _ in range(rng.randint(0, 5))]
    if depth < 3:
        return random_object(rng, depth + 1)
    return rng.choice(EDGES)


KEYS = sorted(make_assets.PICTURE_KEYS | make_assets.SHEET_KEYS | set(make_assets.SHAPE_KINDS) |
              set(make_assets.SECTIONS) | {"defaults", "recipe", "at", "size", "repeat", "name", "from", "to",
                                           "speed", "note", "times", "silence", "mix", "concat", "of"} |
              set(asset_sounds._KINDS) |
              {p for _, required, optional in asset_sounds._KINDS.values() for p in required + optional})


def random_object(rng, depth=0):
    return {rng.choice(KEYS): random_value(rng, depth + 1) for _ in range(rng.randint(1, 4))}


def mutate(rng, node, depth=0):
    """A copy of node with a few of its values replaced."""
    if isinstance(node, dict):
        out = {}
        for key, value in node.items():
            out[key] = random_value(rng, depth) if rng.random() < 0.08 else mutate(rng, value, depth + 1)
        if rng.random() < 0.05:
            out[rng.choice(KEYS)] = random_value(rng, depth)
        return out
    if isinstance(node, list):
        return [random_value(rng, depth) if rng.random() < 0.08 else mutate(rng, v, depth + 1) for v in node]
    if isinstance(node, (int, float)) and not isinstance(node, bool) and rng.random() < 0.3:
        return rng.choice(EDGES)
    return node


def random_document(rng, seeds):
    if seeds and rng.random() < 0.7:
        document = mutate(rng, rng.choice(seeds))
        # Small documents run many times a second: keep a few entries.
        for section in ("pictures", "sheets", "sounds"):
            if isinstance(document.get(section), list) and len(document[section]) > 3:
                document[section] = rng.sample(document[section], 3)
        return document
    section = rng.choice(sorted(make_assets.SECTIONS))
    entries = []
    for _ in range(rng.randint(1, 3)):
        entry = random_object(rng)
        entry["file"] = "x%d.%s" % (len(entries), "wav" if section == "sounds" else "png")
        entries.append(entry)
    return {section: entries}


class TookTooLong(Exception):
    pass


def _alarm(signum, frame):
    raise TookTooLong()


def scratch_repository():
    root = tempfile.mkdtemp(prefix="fuzz_assets_")
    shutil.copytree(os.path.join(REPO, "Data", "Fonts"), os.path.join(root, "Data", "Fonts"))
    os.makedirs(os.path.join(root, "Data", "Assets"), exist_ok=True)
    return root


def run_one(root, document, only_sounds):
    """None when the tool made the files or refused the document properly, else what went wrong."""
    folder = os.path.join(root, "Data", "Fuzz")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, make_assets.DESCRIPTION), "w", encoding="utf-8") as f:
        json.dump(document, f)
    errors = io.StringIO()
    args = ["--root", root, "--out", os.path.join(root, "out")] + (["--only", "sounds"] if only_sounds else [])
    signal.signal(signal.SIGALRM, _alarm)
    signal.alarm(TIME_LIMIT)
    try:
        with contextlib.redirect_stderr(errors), contextlib.redirect_stdout(io.StringIO()):
            status = make_assets.main(args)
    except TookTooLong:
        return "took longer than %d s" % TIME_LIMIT
    except BaseException:  # noqa: B902 - any escape is the finding
        return traceback.format_exc()
    finally:
        signal.alarm(0)
    text = errors.getvalue()
    lines = [line for line in text.splitlines() if not line.startswith("warning: ")]
    if status == 0:
        return None
    if status == 1 and len(lines) == 1 and lines[0].startswith("make_assets: Data/Fuzz/assets.json"):
        return None
    return "status %r with %r" % (status, text)


def has_pillow():
    try:
        import PIL  # noqa: F401
        return True
    except ImportError:
        return False


def fuzz(seconds=None, runs=None, seed=0, findings=None, log=print):
    """Runs documents until the time or the count is up; returns the findings as (document, problem)."""
    rng = random.Random(seed)
    seeds = shipped_descriptions()
    only_sounds = not has_pillow()
    root = scratch_repository()
    found = []
    done = 0
    end = time.monotonic() + seconds if seconds is not None else None
    try:
        while (runs is None or done < runs) and (end is None or time.monotonic() < end):
            document = random_document(rng, seeds)
            problem = run_one(root, document, only_sounds)
            done += 1
            if problem is None:
                continue
            found.append((document, problem))
            if findings:
                os.makedirs(findings, exist_ok=True)
                path = os.path.join(findings, "finding-%d-%d.json" % (seed, done))
                with open(path, "w", encoding="utf-8") as f:
                    json.dump(document, f)
                log("FINDING in %s:\n%s" % (path, problem))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    log("assets: %d documents, %d findings%s" % (done, len(found), " (sounds only: no Pillow)" if only_sounds
                                                     else ""))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, help="run for this long (default 30)")
    parser.add_argument("--runs", type=int, help="run this many documents instead")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--findings", default=os.path.join(REPO, "build-fuzz", "fuzz-findings", "assets"))
    args = parser.parse_args()
    seconds = args.seconds if args.seconds is not None or args.runs is not None else 30.0
    print("assets: seed %d" % args.seed)
    return 1 if fuzz(seconds, args.runs, args.seed, args.findings) else 0


if __name__ == "__main__":
    sys.exit(main())
