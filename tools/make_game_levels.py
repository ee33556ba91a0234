#!/usr/bin/env python3
"""Writes the mini-games' own levels and points each game's label in the
level order at its level.

    python3 tools/make_game_levels.py          # writes Data/Levels/*.xml
    python3 tools/make_game_levels.py --check  # lists files that differ, exit 1 if any

Each game describes its levels in its own module, tools/game_levels/<game>.py,
with two names: LEVELS (file name -> function giving the level's objects) and
OWN (the labels of the level order that move to the game's own files). The
modules build on tools/make_levels.py (its object model and writer) through
tools/game_levels/common.py. Colliders get their layers from the game
scripts, so only the trigger flag is stored; every object that detects
contacts carries a body.
"""
import importlib
import pathlib
import sys

import make_levels as base

GAMES_DIR = pathlib.Path(__file__).resolve().parent / "game_levels"


def game_modules():
    names = sorted(p.stem for p in GAMES_DIR.glob("*.py") if p.stem not in ("__init__", "common"))
    return [importlib.import_module("game_levels." + name) for name in names]


def described():
    levels = {}
    own = []
    for module in game_modules():
        for file, build in module.LEVELS.items():
            if file in levels:
                raise SystemExit("%s: level %s is described twice" % (module.__name__, file))
            levels[file] = build
        own += module.OWN
    return levels, own


def order_text(existing, own_list):
    own = dict(own_list)
    entries = [(label, own.get(label, file)) for label, file in existing]
    known = {label for label, _ in entries}
    for label, file in own_list:
        if label not in known:
            entries.append((label, file))
    return base.order_file_text(entries)


def outputs():
    levels, own = described()
    return base.level_files(levels, lambda existing: order_text(existing, own))


def main(argv):
    return base.write_files(outputs(), "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
