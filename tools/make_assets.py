#!/usr/bin/env python3
"""Writes the placeholder pictures, sprite sheets and sounds under Data/.

Every folder of Data/ that holds generated content has a description file,
"assets.json", beside it. The tool walks Data/ for them, writes each described
file into that same folder, and writes the catalogue entries of the described
pictures and sheets into Data/Assets/Animator.xml, keeping the entries that no
description owns (ones the editor added). The same descriptions give the same
bytes on every run.

    tools/make_assets.py [--root REPO] [--out FOLDER] [--only sounds] [--check]

--root is the repository (default: the one holding this script). --out writes
everything under another folder laid out like REPO (the catalogue merged is
still REPO's). --only sounds leaves pictures and the catalogue alone and needs
no Pillow. --check writes nothing and lists the files that differ from what
the descriptions give. Pictures are drawn with Pillow: tools/make_assets.sh
installs it when it is missing and runs this script.

A description is one JSON object with up to four lists and objects:

  "pictures": [{"file", "size": [w, h], ...drawing keys,
                "fade": "radial" (alpha falls off to the rim),
                "catalogue": false, "alpha": true}]
  "sheets":   [{"file", "frame_size": [w, h], "columns", "rows", ...drawing keys,
                "frames": ["label" or {drawing keys}, ...]  (row by row),
                "animations": [{"name", "from": [col, row], "to": [col, row], "speed": 1}],
                "catalogue": true, "alpha": true}]
  "sounds":   [{"file", "recipe"}]  (recipes: see asset_sounds.py)
  "defaults": {keys given to every picture and sheet of the file that lacks them}

Drawing keys, all optional: "colour" ("#rrggbb", "#rrggbbaa" or [r, g, b, a];
by default one made from the file name) or "gradient" [top, bottom];
"border" (pixels; 0 for none) and "border_colour"; "label" (default: the file
name without extension, on sheets that plus the frame number; "" for none),
"label_colour", "label_at" [x, y] (its centre; default the middle),
"font" ("BerlinSans.ttf" or "Digital_Bold.TTF"), "font_size" (default: the
largest that fits); "draw": shapes in order, each one of {"rect": [x0, y0, x1,
y1]}, {"ellipse": [x0, y0, x1, y1]}, {"polygon": [[x, y], ...]} or {"text":
"...", "at": [x, y], "size": n, "font"}, with "colour" and "repeat": [count,
dx, dy]. Coordinates are pixels from the picture's (or frame's) top left.

"catalogue": true puts a picture in the texture catalogue under its file name
(columns and rows 1); "alpha" is the catalogue's four-channel flag. A file
name that two described pictures share stays out of the catalogue.
"""
import argparse
import json
import os
import re
import sys
import xml.etree.ElementTree as ElementTree
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asset_sounds  # noqa: E402

DESCRIPTION = "assets.json"
CATALOGUE = "Data/Assets/Animator.xml"
FONTS = ("BerlinSans.ttf", "Digital_Bold.TTF")
MAX_SIDE = 8192
MAX_CELLS = 256
MAX_SPEED = 1000


class DescriptionError(ValueError):
    pass


# ---- Values ----------------------------------------------------------------------


def parse_colour(value, where):
    """"#rrggbb", "#rrggbbaa" or [r, g, b(, a)], as an RGBA tuple."""
    if isinstance(value, str) and re.fullmatch(r"#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?", value):
        channels = [int(value[i:i + 2], 16) for i in range(1, len(value), 2)]
    elif isinstance(value, list) and len(value) in (3, 4) and all(
            isinstance(c, int) and not isinstance(c, bool) and 0 <= c <= 255 for c in value):
        channels = list(value)
    else:
        raise DescriptionError("%s: a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], found %r"
                               % (where, value))
    return tuple(channels + [255] * (4 - len(channels)))


def name_colour(name):
    """A fill of its own for each picture that names no colour, the same on every run."""
    h = zlib.crc32(name.encode("utf-8"))
    hue = (h % 360) / 60.0
    x = 1 - abs(hue % 2 - 1)
    rgb = [(1, x, 0), (x, 1, 0), (0, 1, x), (0, x, 1), (x, 0, 1), (1, 0, x)][int(hue) % 6]
    return tuple(int(round(90 + 120 * c)) for c in rgb) + (255,)


def darker(colour):
    return tuple(int(c * 0.45) for c in colour[:3]) + (255,)


def contrast_colour(colour):
    r, g, b = colour[:3]
    return (20, 20, 20, 255) if 0.299 * r + 0.587 * g + 0.114 * b > 140 else (250, 250, 250, 255)


def _int(value, where, low, high):
    if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
        raise DescriptionError("%s: expected a whole number from %d to %d, found %r" % (where, low, high, value))
    return value


def _number(value, where, low=-1e6, high=1e6):
    """A finite number within [low, high]: beyond what any placeholder needs is a typo."""
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise DescriptionError("%s: expected a number, found %r" % (where, value))
    if not (low <= value <= high):  # false for NaN too
        raise DescriptionError("%s: %r is outside %g to %g" % (where, value, low, high))
    return value


def _coordinate(value, where, side):
    """A pixel position on an axis of side pixels: a shape may run past an
    edge, but not by more than the picture's own size."""
    return _number(value, where, -side, 2 * side)


def _point(value, where, size):
    x, y = _list(value, where, 2, "[x, y]")
    return _coordinate(x, where, size[0]), _coordinate(y, where, size[1])


def _list(value, where, length, what):
    if not isinstance(value, list) or len(value) != length:
        raise DescriptionError("%s: expected %s, found %r" % (where, what, value))
    return value


def _text(value, where):
    if not isinstance(value, str):
        raise DescriptionError("%s: expected a text, found %r" % (where, value))
    return value


def _bool(value, where):
    if not isinstance(value, bool):
        raise DescriptionError("%s: expected true or false, found %r" % (where, value))
    return value


def file_name(value, where):
    """A plain file name: a description writes only into its own folder."""
    if not isinstance(value, str) or not value or "/" in value or "\\" in value or "\0" in value \
            or value.startswith(".") or value == DESCRIPTION:
        raise DescriptionError("%s: %r is not a plain file name of this folder" % (where, value))
    return value


def _check_keys(entry, allowed, where):
    if not isinstance(entry, dict):
        raise DescriptionError("%s: expected an object" % where)
    unknown = sorted(set(entry) - set(allowed))
    if unknown:
        raise DescriptionError("%s: unknown key%s %s" % (where, "s" if len(unknown) > 1 else "", ", ".join(unknown)))


def read_font(value, where):
    if value is None:
        return FONTS[0]
    if value not in FONTS:
        raise DescriptionError("%s: font is one of %s" % (where, ", ".join(FONTS)))
    return value


# ---- Pictures and sheets ---------------------------------------------------------

TILE_KEYS = {"colour", "gradient", "border", "border_colour", "label", "label_colour", "label_at", "font",
             "font_size", "draw"}
PICTURE_KEYS = TILE_KEYS | {"file", "size", "fade", "catalogue", "alpha"}
SHEET_KEYS = TILE_KEYS | {"file", "frame_size", "columns", "rows", "frames", "animations", "catalogue", "alpha"}
SHAPE_KINDS = ("rect", "ellipse", "polygon", "text")


def read_shapes(value, where, size):
    if not isinstance(value, list):
        raise DescriptionError("%s.draw: expected a list of shapes" % where)
    shapes = []
    for i, shape in enumerate(value):
        at = "%s.draw[%d]" % (where, i)
        kinds = [k for k in SHAPE_KINDS if k in shape] if isinstance(shape, dict) else []
        if len(kinds) != 1:
            raise DescriptionError("%s: a shape has exactly one of %s" % (at, ", ".join(SHAPE_KINDS)))
        kind = kinds[0]
        _check_keys(shape, {kind, "colour", "repeat"} | ({"at", "size", "font"} if kind == "text" else set()), at)
        out = {"colour": parse_colour(shape.get("colour", "#000000"), at)}
        if "repeat" in shape:
            count, dx, dy = _list(shape["repeat"], at + ".repeat", 3, "[count, dx, dy]")
            out["repeat"] = (_int(count, at + ".repeat", 1, 1000), _number(dx, at + ".repeat", -size[0], size[0]),
                             _number(dy, at + ".repeat", -size[1], size[1]))
        if kind in ("rect", "ellipse"):
            x0, y0, x1, y1 = _list(shape[kind], at, 4, "[x0, y0, x1, y1]")
            out[kind] = _point([x0, y0], at, size) + _point([x1, y1], at, size)
        elif kind == "polygon":
            points = shape["polygon"]
            if not isinstance(points, list) or len(points) < 3 or len(points) > 1000:
                raise DescriptionError("%s: a polygon has three to a thousand [x, y] points" % at)
            out["polygon"] = [_point(p, at, size) for p in points]
        else:
            out["text"] = _text(shape["text"], at)
            out["at"] = _point(shape.get("at"), at + ".at", size)
            out["size"] = _int(shape.get("size"), at + ".size", 1, 1000)
            out["font"] = read_font(shape.get("font"), at)
        shapes.append(out)
    return shapes


def read_tile(entry, where, default_label, size, colour_key):
    """How one picture or one frame is drawn, every default filled in."""
    if "colour" in entry and "gradient" in entry:
        raise DescriptionError("%s: give colour or gradient, not both" % where)
    tile = {}
    if "gradient" in entry:
        top, bottom = _list(entry["gradient"], where + ".gradient", 2, "[top colour, bottom colour]")
        tile["gradient"] = (parse_colour(top, where), parse_colour(bottom, where))
        base = tile["gradient"][0]
    else:
        base = parse_colour(entry["colour"], where) if "colour" in entry else name_colour(colour_key)
        tile["colour"] = base
    width, height = size
    tile["border"] = _int(entry["border"], where + ".border", 0, min(width, height) // 2) \
        if "border" in entry else max(2, min(width, height) // 40)
    tile["border_colour"] = parse_colour(entry["border_colour"], where) if "border_colour" in entry else darker(base)
    tile["label"] = _text(entry.get("label", default_label), where + ".label")
    tile["label_colour"] = parse_colour(entry["label_colour"], where) if "label_colour" in entry \
        else contrast_colour(base)
    tile["label_at"] = _point(entry["label_at"], where + ".label_at", size) if "label_at" in entry else None
    tile["font"] = read_font(entry.get("font"), where)
    tile["font_size"] = _int(entry["font_size"], where + ".font_size", 1, 1000) if "font_size" in entry else None
    tile["draw"] = read_shapes(entry.get("draw", []), where, size)
    tile["fade"] = None
    return tile


def _stem(name):
    return os.path.splitext(name)[0]


def read_picture(entry, where):
    _check_keys(entry, PICTURE_KEYS, where)
    name = file_name(entry.get("file"), where + ".file")
    size = tuple(_int(v, where + ".size", 1, MAX_SIDE) for v in _list(entry.get("size"), where + ".size", 2,
                                                                        "[width, height]"))
    tile = read_tile(entry, where, _stem(name), size, name)
    fade = entry.get("fade")
    if fade not in (None, "radial"):
        raise DescriptionError("%s.fade: the only fade is \"radial\"" % where)
    tile["fade"] = fade
    tile["size"] = size
    return {"kind": "picture", "name": name, "spec": tile,
            "catalogue": _bool(entry.get("catalogue", False), where + ".catalogue"),
            "alpha": _bool(entry.get("alpha", True), where + ".alpha"), "columns": 1, "rows": 1, "animations": []}


def read_sheet(entry, where):
    _check_keys(entry, SHEET_KEYS, where)
    name = file_name(entry.get("file"), where + ".file")
    frame_size = tuple(_int(v, where + ".frame_size", 1, MAX_SIDE)
                       for v in _list(entry.get("frame_size"), where + ".frame_size", 2, "[width, height]"))
    columns = _int(entry.get("columns"), where + ".columns", 1, MAX_CELLS)
    rows = _int(entry.get("rows"), where + ".rows", 1, MAX_CELLS)
    if frame_size[0] * columns > MAX_SIDE or frame_size[1] * rows > MAX_SIDE:
        raise DescriptionError("%s: the sheet is larger than %d pixels a side" % (where, MAX_SIDE))
    label = _text(entry.get("label", _stem(name)), where + ".label")
    frames_given = entry.get("frames", [])
    if not isinstance(frames_given, list) or len(frames_given) > columns * rows:
        raise DescriptionError("%s.frames: expected a list of at most %d frames" % (where, columns * rows))
    sheet_tile = {k: v for k, v in entry.items() if k in TILE_KEYS and k != "label"}
    frames = []
    for i in range(columns * rows):
        at = "%s.frames[%d]" % (where, i)
        frame = frames_given[i] if i < len(frames_given) else {}
        if isinstance(frame, str):
            frame = {"label": frame}
        _check_keys(frame, TILE_KEYS, at)
        merged = dict(sheet_tile)
        if "colour" in frame or "gradient" in frame:
            merged.pop("colour", None)
            merged.pop("gradient", None)
        merged.update(frame)
        frames.append(read_tile(merged, at, "%s\n%d" % (label, i) if label else "", frame_size, name))
    animations = []
    given = entry.get("animations", [])
    if not isinstance(given, list):
        raise DescriptionError("%s.animations: expected a list" % where)
    for j, animation in enumerate(given):
        at = "%s.animations[%d]" % (where, j)
        _check_keys(animation, {"name", "from", "to", "speed"}, at)
        start = _list(animation.get("from"), at + ".from", 2, "[column, row]")
        end = _list(animation.get("to", animation.get("from")), at + ".to", 2, "[column, row]")
        animations.append({
            "name": _text(animation.get("name"), at + ".name"),
            "from": (_int(start[0], at + ".from", 0, columns - 1), _int(start[1], at + ".from", 0, rows - 1)),
            "to": (_int(end[0], at + ".to", 0, columns - 1), _int(end[1], at + ".to", 0, rows - 1)),
            # The game plays whole frames a second, at most MAX_SPEED.
            "speed": _number(animation.get("speed", 1), at + ".speed", 0, MAX_SPEED)})
    spec = {"frame_size": frame_size, "columns": columns, "rows": rows}
    return {"kind": "sheet", "name": name, "spec": spec, "frames": frames,
            "catalogue": _bool(entry.get("catalogue", True), where + ".catalogue"),
            "alpha": _bool(entry.get("alpha", True), where + ".alpha"), "columns": columns, "rows": rows,
            "animations": animations}


def read_sound(entry, where):
    _check_keys(entry, {"file", "recipe"}, where)
    name = file_name(entry.get("file"), where + ".file")
    if "recipe" not in entry:
        raise DescriptionError("%s: a sound needs a recipe" % where)
    return {"kind": "sound", "name": name, "recipe": entry["recipe"]}


SECTIONS = {"pictures": read_picture, "sheets": read_sheet, "sounds": read_sound}


def read_description(root, path):
    """The described items of one description file, each with its path from root."""
    relative = os.path.relpath(path, root).replace(os.sep, "/")
    try:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
    except (OSError, ValueError) as error:
        raise DescriptionError("%s: cannot be read: %s" % (relative, error))
    _check_keys(document, set(SECTIONS) | {"defaults"}, relative)
    defaults = document.get("defaults", {})
    _check_keys(defaults, (PICTURE_KEYS | SHEET_KEYS) - {"file", "frames", "animations"}, relative + ": defaults")
    folder = os.path.dirname(relative)
    items = []
    for section, reader in SECTIONS.items():
        entries = document.get(section, [])
        if not isinstance(entries, list):
            raise DescriptionError("%s: %s is a list" % (relative, section))
        for index, entry in enumerate(entries):
            where = "%s: %s[%d]" % (relative, section, index)
            if isinstance(entry, dict) and isinstance(entry.get("file"), str):
                where += " (%s)" % entry["file"]
            if section != "sounds" and isinstance(entry, dict):
                allowed = PICTURE_KEYS if section == "pictures" else SHEET_KEYS
                entry = dict({k: v for k, v in defaults.items() if k in allowed}, **entry)
            item = reader(entry, where)
            item["path"] = folder + "/" + item["name"]
            item["where"] = where
            items.append(item)
    return items


def find_descriptions(root):
    found = []
    for folder, subfolders, files in os.walk(os.path.join(root, "Data")):
        subfolders.sort()
        if DESCRIPTION in files:
            found.append(os.path.join(folder, DESCRIPTION))
    return found


def read_all(root):
    items = []
    for path in find_descriptions(root):
        items.extend(read_description(root, path))
    seen = {}
    for item in items:
        if item["path"] in seen:
            raise DescriptionError("%s: %s is described twice" % (item["where"], item["path"]))
        seen[item["path"]] = item
    return items


# ---- The texture catalogue -------------------------------------------------------

IMAGE_ATTRIBUTES = ("ImageName", "PathName", "UVx", "UVy", "Png", "AnimSize")
ANIMATION_ATTRIBUTES = ("FrameName", "startX", "startY", "EndX", "EndY", "Speed")


def read_catalogue(path):
    """The entries of a catalogue file as the engine reads them: the first Size images.

    Each entry is (attributes, animations), attribute values kept as written so
    an entry that is kept comes out as it went in.
    """
    if not os.path.exists(path):
        return []
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        raise DescriptionError("%s: not readable XML (%s); mend or remove it first" % (path, error))
    library = root.find("TextureLibraryData")
    try:
        size = int(library.get("Size")) if library is not None else 0
    except (TypeError, ValueError):
        size = 0
    entries = []
    for i in range(size):
        image = root.find("TextureData%d" % i)
        if image is None:
            raise DescriptionError("%s: Size promises TextureData%d, which is missing" % (path, i))
        attributes = {a: image.get(a + str(i)) for a in IMAGE_ATTRIBUTES if image.get(a + str(i)) is not None}
        try:
            count = int(attributes.get("AnimSize", "0"))
        except ValueError:
            count = 0
        animations = []
        for j in range(count):
            element = root.find("AnimationData%dframe%d" % (i, j))
            if element is None:
                raise DescriptionError("%s: TextureData%d promises AnimationData%dframe%d, which is missing"
                                       % (path, i, i, j))
            animations.append({a: element.get(a + str(j)) for a in ANIMATION_ATTRIBUTES
                               if element.get(a + str(j)) is not None})
        entries.append((attributes, animations))
    return entries


def _float(value):
    # The engine writes its floats with "%.8g".
    return "%.8g" % value


def described_entry(item):
    attributes = {"ImageName": item["name"], "PathName": item["path"], "UVx": _float(item["columns"]),
                  "UVy": _float(item["rows"]), "Png": "true" if item["alpha"] else "false",
                  "AnimSize": str(len(item["animations"]))}
    animations = [{"FrameName": a["name"], "startX": _float(a["from"][0]), "startY": _float(a["from"][1]),
                   "EndX": _float(a["to"][0]), "EndY": _float(a["to"][1]), "Speed": _float(a["speed"])}
                  for a in item["animations"]]
    return attributes, animations


def merge_catalogue(existing, items, warn):
    """Described catalogue entries in place of the ones they own; the rest kept.

    A picture or sheet owns the entries under its path and, when it goes into
    the catalogue, the entry under its name. A file name that two described
    pictures share would make the name ambiguous, so neither goes in.
    """
    pictures = [item for item in items if item["kind"] in ("picture", "sheet")]
    by_name = {}
    for item in pictures:
        by_name.setdefault(item["name"], []).append(item)
    listed = []
    for item in pictures:
        if not item["catalogue"]:
            continue
        if len(by_name[item["name"]]) > 1:
            warn("%s: %s shares its file name with %s; it stays out of the catalogue" % (
                item["where"], item["path"], ", ".join(o["path"] for o in by_name[item["name"]] if o is not item)))
            continue
        listed.append(item)
    owned_paths = {item["path"] for item in pictures}
    owned_names = {item["name"] for item in listed}
    kept = [(attributes, animations) for attributes, animations in existing
            if attributes.get("PathName") not in owned_paths and attributes.get("ImageName") not in owned_names]
    entries = kept + [described_entry(item) for item in listed]
    entries.sort(key=lambda entry: entry[0].get("ImageName", "").encode("utf-8"))
    return entries


def _escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
            .replace("'", "&apos;"))


def catalogue_bytes(entries):
    """The catalogue as the engine's own writer prints it."""
    lines = ["<TextureLibrary>",
             '    <TextureLibraryData Name="TextureLibraryData" Size="%d"/>' % len(entries)]
    for i, (attributes, animations) in enumerate(entries):
        attributes = dict(attributes, AnimSize=str(len(animations)))
        lines.append("    <TextureData%d %s/>" % (i, " ".join(
            '%s%d="%s"' % (a, i, _escape(attributes[a])) for a in IMAGE_ATTRIBUTES if a in attributes)))
        for j, animation in enumerate(animations):
            lines.append("    <AnimationData%dframe%d %s/>" % (i, j, " ".join(
                '%s%d="%s"' % (a, j, _escape(animation[a])) for a in ANIMATION_ATTRIBUTES if a in animation)))
    lines.append("</TextureLibrary>")
    return ("\n".join(lines) + "\n").encode("utf-8")


# ---- Making the files --------------------------------------------------------------


def build(root, items, only_sounds, warn):
    """Every output file's bytes by its path from root."""
    outputs = {}
    drawn = [item for item in items if item["kind"] != "sound"]
    if drawn and not only_sounds:
        try:
            import asset_pictures
        except ImportError:
            raise DescriptionError("pictures are drawn with Pillow, which is not installed: run "
                                   "tools/make_assets.sh (it installs python3-pil), or pass --only sounds")
        for item in drawn:
            if item["kind"] == "picture":
                outputs[item["path"]] = asset_pictures.picture(root, item["spec"])
            else:
                outputs[item["path"]] = asset_pictures.sheet(root, item["spec"], item["frames"])
        existing = read_catalogue(os.path.join(root, CATALOGUE))
        outputs[CATALOGUE] = catalogue_bytes(merge_catalogue(existing, items, warn))
    for item in items:
        if item["kind"] == "sound":
            try:
                outputs[item["path"]] = asset_sounds.wav_bytes(asset_sounds.render(item["recipe"]))
            except asset_sounds.RecipeError as error:
                raise DescriptionError("%s: %s" % (item["where"], error))
    return outputs


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Writes the described placeholder content under Data/.")
    parser.add_argument("--root", default=os.path.join(here, ".."), help="the repository (default: this one)")
    parser.add_argument("--out", help="write under this folder instead of the repository")
    parser.add_argument("--only", choices=["sounds"], help="make only the sounds (needs no Pillow)")
    parser.add_argument("--check", action="store_true", help="write nothing; list files that differ")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    out = os.path.abspath(args.out) if args.out else root

    def warn(message):
        print("warning: " + message, file=sys.stderr)

    try:
        items = read_all(root)
        if args.only == "sounds":
            items = [item for item in items if item["kind"] == "sound"]
        outputs = build(root, items, args.only == "sounds", warn)
    except DescriptionError as error:
        print("make_assets: " + str(error), file=sys.stderr)
        return 1

    differing = []
    for relative in sorted(outputs):
        target = os.path.join(out, relative)
        try:
            with open(target, "rb") as f:
                same = f.read() == outputs[relative]
        except OSError:
            same = False
        if same:
            continue
        differing.append(relative)
        if not args.check:
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(outputs[relative])
    if args.check:
        for relative in differing:
            print("differs: " + relative)
        print("%d of %d files differ from their descriptions" % (len(differing), len(outputs)))
        return 1 if differing else 0
    print("%d files described, %d written under %s" % (len(outputs), len(differing), out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
