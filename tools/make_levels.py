#!/usr/bin/env python3
"""Writes the shipped front-end levels and the level order from the descriptions below.

    python3 tools/make_levels.py          # writes Data/Levels/*.xml
    python3 tools/make_levels.py --check  # lists files that differ, exit 1 if any

The level files are what the editor would save for these scenes; the
descriptions here are the source, so a change is made here and the files
written again. Levels not described here (the error level, levels other
tools or the editor wrote) are left alone; the level order keeps their
entries and gains the labels below.
"""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LEVELS = ROOT / "Data" / "Levels"


def num(value):
    text = "%g" % value
    return "0" if text == "-0" else text


class Obj:
    def __init__(self, name, at=(0, 0), scale=(1, 1), tag="NULL", active=True):
        self.name, self.at, self.scale, self.tag, self.active = name, at, scale, tag, active
        self.components, self.behaviours, self.children = [], [], []

    def comp(self, name, **fields):
        self.components.append((name, fields))
        return self

    def beh(self, name, **fields):
        self.behaviours.append((name, fields))
        return self

    def child(self, obj):
        self.children.append(obj)
        return self


class CharBuffer:
    """A fixed text buffer as the engine stores it: every byte an attribute."""

    def __init__(self, value, size=256):
        data = value.encode("ascii")
        assert len(data) < size, "text longer than its buffer: " + value
        self.data, self.size = data, size

    def write(self, parent, tag):
        attributes = {"Size": str(self.size)}
        for i in range(self.size):
            attributes["elem%d" % i] = str(self.data[i] if i < len(self.data) else 0)
        ET.SubElement(parent, tag, **attributes)


class Attributes(CharBuffer):
    """A value stored as attributes of its element: a vector (X, Y) or a
    colour (R, G, B, A)."""

    def __init__(self, **values):
        self.values = values

    def write(self, parent, tag):
        ET.SubElement(parent, tag, **{k: num(v) for k, v in self.values.items()})


def colour(r, g, b, a=1.0):
    return Attributes(R=r, G=g, B=b, A=a)


def text(parent, tag, value):
    element = ET.SubElement(parent, tag)
    element.text = value
    return element


def vector(parent, tag, xy):
    ET.SubElement(parent, tag, X=num(xy[0]), Y=num(xy[1]))


def identity(parent, tag):
    ET.SubElement(parent, tag, Size="9", **{"elem%d" % i: ("1" if i % 4 == 0 else "0") for i in range(9)})


def value_text(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        return num(value)
    return str(value)


def add_object(parent, obj, parent_world=(0, 0)):
    world = (parent_world[0] + obj.at[0], parent_world[1] + obj.at[1])
    element = ET.SubElement(parent, "GameObject")
    text(element, "Name", obj.name)
    text(element, "Active", value_text(obj.active))
    text(element, "Tag", obj.tag)
    transform = ET.SubElement(element, "Transform")
    vector(transform, "GlobalPosition", world)
    vector(transform, "LocalPosition", obj.at)
    vector(transform, "Scale", obj.scale)
    text(transform, "Rotation", "0")
    for tag in ("LinearMap", "LinearMapInverse", "TransMat"):
        identity(transform, tag)
    vector(transform, "SpriteScale", (100, 100))
    children = ET.SubElement(transform, "Children", Count=str(len(obj.children)))
    for child in obj.children:
        add_object(children, child, world)
    for list_tag, entry_tag, parts, with_active in (("Components", "Component", obj.components, True),
                                                   ("Behaviors", "Behavior", obj.behaviours, False)):
        listing = ET.SubElement(element, list_tag, Count=str(len(parts)))
        for name, fields in parts:
            entry = ET.SubElement(listing, entry_tag)
            text(entry, "Name", name)
            if with_active and "Active" not in fields:
                text(entry, "Active", "true")
            for key, value in fields.items():
                if isinstance(value, CharBuffer):
                    value.write(entry, key)
                else:
                    text(entry, key, value_text(value))


def level_text(name, objects):
    root = ET.Element("Level")
    ET.SubElement(root, "LevelData", Name=name, Size=str(len(objects)))
    for obj in objects:
        add_object(root, obj)
    ET.indent(root, space="    ")
    return ET.tostring(root, encoding="unicode") + "\n"


# ---- Shared pieces ----

def sprite(path, layer=0, **extra):
    fields = {"Path": path, "layer": layer}
    fields.update(extra)
    return fields


def character_sprite(sheet):
    fields = {"Path": sheet, "UVdimension0": 8, "UVdimension1": 2, "layer": 5, "AnimationSize": 6}
    animations = [("Idle", (0, 0), (1, 0), 2), ("Walk", (2, 0), (5, 0), 8), ("Run", (0, 1), (3, 1), 12),
                  ("Squat", (6, 0), (7, 0), 8), ("Jump", (4, 1), (5, 1), 6), ("Dizzy", (6, 1), (7, 1), 4)]
    for i, (name, start, end, speed) in enumerate(animations):
        fields.update({"strName%d" % i: name, "AniStartX%d" % i: start[0], "AniStartY%d" % i: start[1],
                       "AniEndX%d" % i: end[0], "AniEndY%d" % i: end[1], "AniSpeed%d" % i: speed})
    fields.update({"AwakeBool": True, "AwakeName": "Idle"})
    return fields


TUNABLES = {"Max_Hori_Velo": 4.0, "Base_Hori_Spd": 20.0, "Turn_Modifier": 1.5, "Brake_Modifier": 0.85,
            "LowerThreshold": 0.5, "JumpXForce": 64.0, "JumpYForce": 16.0, "JumpAncpDuration": 0.25,
            "KODuration": 1.0}


# What each player's character is called on screen.
CHARACTER_NAMES = {True: "PONTA", False: "MANAGER"}


def character(name, at, ponta, tag_colour=(0.08, 0.08, 0.12)):
    sheet = "Data/Assets/Lobby/Lobby_Ponta.png" if ponta else "Data/Assets/Lobby/Lobby_Manager.png"
    playable = {"IsPonta": ponta}
    playable.update(TUNABLES)
    return (Obj(name, at)
            .comp("SpriteRenderer", **character_sprite(sheet))
            .comp("RigidBody2D", Type=0, Mass=1, AffecetedByGravity=True)
            .comp("Collider2D", IsTrigger=False)
            .beh("InputHandler")
            .beh("ActionPlayable", **playable)
            .child(Obj("Icon", (0, 1.4))
                   .comp("SpriteRenderer", **sprite("Data/Assets/Icons/Icon_Inspect.png", 6))
                   .beh("Icon"))
            # A text, so it reads the right way round whichever way the character
            # faces; dark by default, as the lobby's walls behind it are light.
            .child(Obj("Name Tag", (0, 0.8))
                   .comp("TextRenderer", fontSize_=26, alignment_=1, fontColour_=colour(*tag_colour),
                         layer=9, TextField=CharBuffer(CHARACTER_NAMES[ponta]))))


def floor(at=(0, -3.2), width=80):
    # White.png is 32 pixels: the scale makes it a long, thin slab.
    return (Obj("Floor", at, scale=(width, 1))
            .comp("SpriteRenderer", **sprite("Data/Assets/White.png", 1))
            .comp("RigidBody2D", Type=2, Mass=0, AffecetedByGravity=False)
            .comp("Collider2D", IsTrigger=False))


def camera(name="Main Camera"):
    return Obj(name).comp("Camera", CameraNO=0)


# What a camera at scale 1 shows around its position: 1920 x 1080 pixels.
VIEW_HALF_WIDTH = 9.6
WALL_THICKNESS = 1.0
WALL_BOTTOM, WALL_TOP = -3.7, 6.3  # from below the floor to above the view


def wall(name, inner_x, side):
    """A static wall whose inner face is at inner_x; side -1 stands left of
    the room, 1 right. It keeps the walkers on their floors."""
    height = WALL_TOP - WALL_BOTTOM
    at = (inner_x + side * WALL_THICKNESS / 2, (WALL_BOTTOM + WALL_TOP) / 2)
    return (Obj(name, at, scale=(WALL_THICKNESS / 0.32, height / 0.32))
            .comp("SpriteRenderer", **sprite("Data/Assets/White.png", 1))
            .comp("RigidBody2D", Type=2, Mass=0, AffecetedByGravity=False)
            .comp("Collider2D", IsTrigger=False))


def walls(left, right):
    return [wall("Wall Left", left, -1), wall("Wall Right", right, 1)]


def entry_level():
    return [Obj("Splash Screen").comp("Camera", CameraNO=0).beh("SplashScreen")]


# The five lobby stands: menu index, caption, x.
LOBBY_STANDS = [(0, "Play", 0.0), (1, "Quit", 8.0), (2, "Options", 4.0), (3, "How to play", -11.0),
                (4, "Credits", 11.5)]
LOBBY_POPUPS = ["Popup_Play.png", "Popup_Quit.png", "Popup_Options.png", "Popup_HowToPlay.png",
                "Popup_Credits.png"]


# Each stand's picture says what it is for.
STAND_SHEETS = ["Play", "Quit", "Options", "HowToPlay", "Credits"]


def stand(index, caption, x):
    sheet = "Data/Assets/LobbyRoom/Lobby_Stand_%s.png" % STAND_SHEETS[index]
    fields = {"Path": sheet, "UVdimension0": 2, "UVdimension1": 1, "layer": 3, "AnimationSize": 2,
              "strName0": "Idle", "AniStartX0": 0, "AniStartY0": 0, "AniEndX0": 0, "AniEndY0": 0, "AniSpeed0": 1,
              "strName1": "Highlighted", "AniStartX1": 1, "AniStartY1": 0, "AniEndX1": 1, "AniEndY1": 0,
              "AniSpeed1": 1, "AwakeBool": True, "AwakeName": "Idle"}
    popup = (Obj("Popup", (0, 2.2))
             .comp("SpriteRenderer", **sprite("Data/Assets/LobbyRoom/" + LOBBY_POPUPS[index], 7))
             .beh("Icon"))
    return (Obj("Stand " + caption, (x, -2.2))
            .comp("SpriteRenderer", **fields)
            .comp("Collider2D", IsTrigger=True)
            .beh("LobbyInteractable", MenuIndex=index, PopupText=caption)
            .child(popup))


def stairs(name, at, sequence):
    return (Obj(name, at)
            .comp("SpriteRenderer", **sprite("Data/Assets/Lobby/Stairs_Lobby.png", 2))
            .comp("Collider2D", IsTrigger=True)
            .beh("Stairs", MaxNetworkID=1, NetworkID=1, SequenceNumber=sequence)
            .child(Obj("UpArrow", (0, 1.2)).comp("SpriteRenderer", **sprite("Data/Assets/Lobby/Arrow_Up.png", 8)))
            .child(Obj("DownArrow", (0, -1.2))
                   .comp("SpriteRenderer", **sprite("Data/Assets/Lobby/Arrow_Down.png", 8))))


# The lobby's walkable width: the floor's length, every stand inside it. The
# camera follows Ponta just far enough for its view to reach the walls.
LOBBY_HALF_WIDTH = 12.8
LOBBY_CAMERA_LIMIT = LOBBY_HALF_WIDTH - VIEW_HALF_WIDTH


def lobby_level():
    room = Obj("Lobby Room", (0, 0)).comp("SpriteRenderer", **sprite("Data/Assets/LobbyRoom/Lobby_Room.png", 0))
    menu = Obj("Lobby Menu").beh("LobbyMenu")
    view = (Obj("Menu Camera", (0, 0))
            .beh("MenuCam", leftLimit=-round(LOBBY_CAMERA_LIMIT, 4), rightLimit=round(LOBBY_CAMERA_LIMIT, 4))
            .child(Obj("MainCam").comp("Camera", CameraNO=0))
            .child(character("Ponta", (-3, -2), True)))
    # The balcony runs from the left wall to 4 units short of the stairs' x.
    balcony_right = -4.0
    balcony_width = balcony_right + LOBBY_HALF_WIDTH
    balcony = floor((balcony_right - balcony_width / 2, 0.6), round(balcony_width / 0.32, 4))
    balcony.name = "Balcony"
    objects = [room, menu, view, character("Staff", (-8, -2), False), floor(), balcony]
    objects += walls(-LOBBY_HALF_WIDTH, LOBBY_HALF_WIDTH)
    objects += [stand(*entry) for entry in LOBBY_STANDS]
    suitcase = (Obj("Suitcase", (2.2, -2.6))
                .comp("SpriteRenderer", **sprite("Data/Assets/Lobby/Item_Suitcase.png", 4))
                .comp("Collider2D", IsTrigger=True)
                .beh("Item", Name="Suitcase"))
    plant = (Obj("Plant", (6.0, -2.2))
             .comp("SpriteRenderer", **sprite("Data/Assets/Lobby/HidingPlant.png", 4))
             .comp("Collider2D", IsTrigger=True)
             .beh("Hidable"))
    objects += [suitcase, plant, stairs("Stairs Bottom", (-5.5, -2.2), 0), stairs("Stairs Top", (-5.5, 1.6), 1)]
    return objects


def title_level():
    # The title-screen form of the main menu: point "LevelMainMenu" at this
    # file in the level order to play it in place of the lobby.
    return [camera(), Obj("Title Menu").beh("MainMenu")]


LEVELS_DESCRIBED = {
    "TitleMenu": title_level,
    "LobbyMainMenu": lobby_level,
    "EntryLevel": entry_level,
}

# label -> file, added to the level order when missing.
ORDER = [("EntryLevel", "EntryLevel"), ("ErrorLevel", "ErrorLevel"), ("LevelMainMenu", "LobbyMainMenu"),
         ("TitleMenu", "TitleMenu")]


def clean(fields):
    return {k: v for k, v in fields.items() if v is not None}


def order_text(existing):
    entries = list(existing)
    known = {label for label, _ in entries}
    for label, file in ORDER:
        if label not in known:
            entries.append((label, file))
            known.add(label)
    return order_file_text(entries)


def order_file_text(entries):
    """The level order file listing (label, file) entries in order."""
    lines = ["<LevelOrder>"] + ['    <Level label="%s" filename="%s"/>' % e for e in entries] + ["</LevelOrder>"]
    return "\n".join(lines) + "\n"


def read_order(path):
    if not path.exists():
        return []
    return [(e.get("label"), e.get("filename")) for e in ET.parse(path).getroot().iter("Level")]


def outputs():
    return level_files(LEVELS_DESCRIBED, order_text)


def level_files(described, make_order):
    """path -> text of each level described (name -> function making its
    objects) and of the level order, which make_order makes from the entries
    the order file has now."""
    files = {}
    for name, make in described.items():
        objects = make()
        for obj in walk(objects):
            obj.components = [(n, clean(f)) for n, f in obj.components]
        files[LEVELS / (name + ".xml")] = level_text(name, objects)
    order_path = LEVELS / "LevelOrder.xml"
    files[order_path] = make_order(read_order(order_path))
    return files


def walk(objects):
    for obj in objects:
        yield obj
        yield from walk(obj.children)


def main(argv):
    return write_files(outputs(), "--check" in argv)


def write_files(files, check):
    """Writes each file (path -> text) whose text differs from what is there,
    naming it; with check, writes nothing and names the stale ones. The exit
    status: 1 when checking found any stale, else 0."""
    stale = []
    for path, content in files.items():
        old = path.read_text() if path.exists() else None
        if old != content:
            stale.append(path)
            if not check:
                path.write_text(content)
    for path in stale:
        print(("stale: " if check else "wrote: ") + str(path.relative_to(ROOT)))
    return 1 if check and stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
