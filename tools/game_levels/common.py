"""Pieces every game's level uses: sprite sheets, bodies, texts."""
import make_levels as base  # noqa: F401  (re-exported for the games)
from make_levels import CharBuffer, Obj, sprite  # noqa: F401


def sheet(path, columns, rows, layer, animations, awake):
    """A sprite sheet with its animations: (name, (from col, row), (to col, row), speed)."""
    fields = {"Path": path, "UVdimension0": columns, "UVdimension1": rows, "layer": layer,
              "AnimationSize": len(animations)}
    for i, (name, start, end, speed) in enumerate(animations):
        fields.update({"strName%d" % i: name, "AniStartX%d" % i: start[0], "AniStartY%d" % i: start[1],
                       "AniEndX%d" % i: end[0], "AniEndY%d" % i: end[1], "AniSpeed%d" % i: speed})
    fields.update({"AwakeBool": True, "AwakeName": awake})
    return fields


def kinematic():
    return {"Type": 1, "Mass": 1, "AffecetedByGravity": False}


def still_body():
    return {"Type": 2, "Mass": 0, "AffecetedByGravity": False}


def text(name, at, words, size):
    return Obj(name, at).comp("TextRenderer", fontSize_=size, alignment_=1, TextField=CharBuffer(words))
