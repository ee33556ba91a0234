#!/usr/bin/env python3
"""Fails when a folder includes one it stands below.

The lower layers (engine, platform, scene, graphics, physics, audio) never
include the game (menus, gameplay, screens, editor, minigames) nor the
program that wires it; nothing but the program's own folder includes
program/; and a mini-game never reaches into another game's folder. The
tests of a folder keep to its layer too: the lower folders' tests build
against the engine alone, without the scripted-play harness (which runs the
whole program).

Usage: check_includes.py <source root>
"""
import pathlib
import re
import sys

LOWER = ["engine", "platform", "scene", "graphics", "physics", "audio"]
GAME = ["menus", "gameplay", "screens", "editor", "minigames"]
TOP = ["program"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def forbidden(folder, included, game, test=False):
    """The reason folder may not include the path included, or None."""
    target = included.split("/")
    if folder in LOWER and target[0] in GAME + TOP:
        return "a lower layer includes the game above it"
    if test and folder in LOWER and target[0] == "harness":
        return "a lower layer's test runs the whole program (its place is tests/program/)"
    if folder in GAME and target[0] in TOP:
        return "the game includes the program that wires it"
    if folder == "minigames" and target[0] == "minigames" and len(target) > 2 and game and target[1] != game:
        return "one mini-game reaches into another's folder"
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    faults = []
    # A game's tests keep to their game as its sources do.
    for folder in LOWER + GAME + ["tests/minigames"] + ["tests/" + lower for lower in LOWER]:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            parts = path.relative_to(root).parts
            test = parts[0] == "tests"
            if test:
                parts = parts[1:]
            game = parts[1] if parts[0] == "minigames" and len(parts) > 2 else None
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                reason = forbidden(parts[0], match.group(1), game, test)
                if reason:
                    faults.append(f"{path.relative_to(root)}:{number}: includes \"{match.group(1)}\": {reason}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layers (see README, Layers)")
        return 1
    print("the layers hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
