#!/usr/bin/env python3
"""Writes the levels between and around the games: the six comics, the five
instruction levels and the elevator scene, and files their labels in the
level order.

    python3 tools/make_flow_levels.py          # writes Data/Levels/*.xml
    python3 tools/make_flow_levels.py --check  # lists files that differ, exit 1 if any

Builds on tools/make_levels.py (its object model and writer). Each game's
own module (tools/game_levels/) describes its comic through comic_level
below, and tools/make_game_levels.py writes it; this script writes only the
comics no game describes.
"""
import sys
import xml.etree.ElementTree as ET

import make_levels as base
from make_levels import CharBuffer, Obj, camera, sprite


class XY(CharBuffer):
    """A vector value stored as the attributes X and Y of its element."""

    def __init__(self, x, y):
        self.x, self.y = x, y

    def write(self, parent, tag):
        ET.SubElement(parent, tag, X=base.num(self.x), Y=base.num(self.y))


def ui_image(path, position=(0, 0), scale=(1, 1), layer=0):
    return {"Path": path, "layer": layer, "Position": XY(*position), "ModifyScale": XY(*scale)}


def black_fade(layer=90000):
    # BlackBlock.png is 64 pixels: scaled to cover the 1920 x 1080 frame.
    return Obj("BlackFade").comp("UIRenderer", **ui_image("Data/Assets/BlackBlock.png", scale=(30, 16.875),
                                                          layer=layer))


def world_text(name, at, words, size, align=0, layer=0):
    return Obj(name, at).comp("TextRenderer", fontSize_=size, alignment_=align, layer=layer,
                              TextField=CharBuffer(words))


# The speech box's layers, back to front: the bubble, the portrait and the
# key boxes, then the words on them.
BUBBLE_LAYER, PORTRAIT_LAYER, KEY_LAYER, WORDS_LAYER = 19, 20, 21, 22


# ---- Comics ----

# Panels of a page as camera places: the four quarters, then the whole page.
QUARTERS = [((-4.8, 2.7), 0.5), ((4.8, 2.7), 0.5), ((-4.8, -2.7), 0.5), ((4.8, -2.7), 0.5)]
WHOLE = ((0, 0), 1.0)

# code -> (the next level, speaking character, control (0 "ActionDown", 1 "ActionRight"), with Key2, line)
COMICS = {
    "BB": ("BouquetBlitz", 1, 1, True, "Catch the bouquet!\nJump with your control."),
    "TT": ("Instructions_TT", 5, 0, False, "Pick up the towels\nbefore Ponta does."),
    "DD": ("Instructions_DD", 3, 0, False, "Follow the moves\non the dance floor!"),
    "FF": ("Instructions_FF", 2, 0, True, "Pick up the dish, then\nserve the guest who waits!"),
    "RR": ("Instructions_RR", 0, 0, False, "Lead every guest\nto the right room."),
    "MM": ("Instructions_MM", 4, 0, False, "Make her beautiful,\nbut gently!"),
}


def key_box(name, at, words, active=True):
    return (Obj(name, at, active=active)
            .comp("SpriteRenderer", **sprite("Data/Assets/Menus/Controls/keyBind.png", KEY_LAYER))
            .comp("TextRenderer", fontSize_=22, alignment_=1, layer=WORDS_LAYER, TextField=CharBuffer(words)))


# Where a comic's speech box stands: the lower left of its first page, the
# portrait at the page's edge with its name above the page's bottom, and the
# bubble a little lower, reaching in towards the middle below the captions.
SPEECH_AT = (-7.2, -2.6)
BUBBLE_DROP = -0.6


def speech_box(character, key_code, with_key2, line, at=SPEECH_AT, name="Speech Box"):
    box = (Obj(name, at)
           # The stored flag is turned over when the box wakes: stored false
           # shows it facing right, the portrait at the left end, the bubble
           # out to its right and the words left-aligned inside it.
           .beh("InstructionsText", currentCharacter=character, keyCode=key_code, facingRight=False)
           .child(Obj("PlayerIcon", (0.2, 0)).comp("SpriteRenderer", **sprite(
               "Data/Assets/Bighead/Bighead_Ponta.png", PORTRAIT_LAYER)))
           .child(Obj("SpeechBox", (5.6, BUBBLE_DROP)).comp("SpriteRenderer", **sprite(
               "Data/Assets/Comic/SpeechBubble.png", BUBBLE_LAYER)))
           .child(key_box("Key", (4.0, BUBBLE_DROP - 0.75), "G"))
           .child(world_text("Text", (3.2, BUBBLE_DROP + 0.7), line, 30, layer=WORDS_LAYER)))
    # Every comic holds the second key box the speech box looks for; only a
    # line that names both players' keys shows it.
    box.child(key_box("Key2", (5.4, BUBBLE_DROP - 0.75), "2", active=with_key2))
    return box


def comic_level(code, pages=None, gameplay=(), page_children=None, extra=(), characters=("", ""), cast=None,
                behaviours=()):
    """The comic of a game: its pages (each a list of panels as camera places),
    the panels that hold until the game releases them ((page, panel) pairs),
    objects put under a page ({page: [objects]}) and objects beside the pages.
    characters names the objects among them that play Ponta and the other
    character; cast gives, for a page, where each stands and whether it is
    shown ({page: ((ponta x, y, shown), (other x, y, shown))}; a page not
    given has both at the origin, shown); behaviours go on the comic's own
    object beside its pages. A game's own module (tools/game_levels/) calls
    it with its demo content."""
    next_level, character, key_code, with_key2, line = COMICS[code]
    cast = cast or {}
    if pages is None:
        pages = [QUARTERS[:3] + [WHOLE], [QUARTERS[0], QUARTERS[3]]]
        if code == "MM":
            # The last page's first panel holds the two-panel reveal.
            pages[1] = [WHOLE]
    page_children = page_children or {}
    fields = {"pontaName": characters[0], "notPontaName": characters[1], "loadLevelName": next_level, "mainCameraName": "MainCam",
              "delay": 1.0, "fadeTime": 0.5, "totalPages": len(pages)}
    children = [black_fade(), Obj("MainCam").comp("Camera", CameraNO=0)]
    clock = 0.0
    for p, panels in enumerate(pages):
        (px, py, ponta_shown), (ox, oy, other_shown) = cast.get(p, ((0.0, 0.0, True), (0.0, 0.0, True)))
        fields.update({"pageName%d" % p: "Page%d" % (p + 1), "pontaPositionX%d" % p: float(px),
                       "pontaPositionY%d" % p: float(py), "notPontaPositionX%d" % p: float(ox),
                       "notPontaPositionY%d" % p: float(oy), "pontaActive%d" % p: ponta_shown,
                       "notPontaActive%d" % p: other_shown, "panelSize%d" % p: len(panels)})
        for q, ((x, y), size) in enumerate(panels):
            clock += 2.5
            key = "%dp%d" % (p, q)
            holds = (p, q) in gameplay
            fields.update({"cameraPosX" + key: float(x), "cameraPosY" + key: float(y),
                           "cameraSizeX" + key: size, "cameraSizeY" + key: size,
                           "delay" + key: clock, "gamePlay" + key: holds, "transitTime" + key: 1.0})
        page = Obj("Page%d" % (p + 1)).comp("SpriteRenderer", **sprite(
            "Data/Assets/Comic/%s_Page%d.png" % (code, p + 1), 0))
        if p == 0:
            page.child(speech_box(character, key_code, with_key2, line))
        for child in page_children.get(p, []):
            page.child(child)
        children.append(page)
    children += list(extra)
    children.append(Obj("ComicSkip").comp("UIRenderer", **ui_image(
        "Data/Assets/Comic/ComicSkip.png", position=(700, -470), scale=(0.4, 0.4), layer=90001)))
    root = Obj("Comic").beh("InstructionPage", **fields)
    for name, behaviour_fields in behaviours:
        root.beh(name, **behaviour_fields)
    if code == "MM":
        root.beh("TwoPanelFade", PageToExecute=1, FadeTime=1.0, PauseTime=0.5)
        children.append(Obj("TwoFadePanels")
                        .child(Obj("Panel1", (-4.8, 0)).comp("SpriteRenderer", **sprite(
                            "Data/Assets/Comic/MM_Reveal1.png", 5)))
                        .child(Obj("Panel2", (4.8, 0)).comp("SpriteRenderer", **sprite(
                            "Data/Assets/Comic/MM_Reveal2.png", 5))))
    for child in children:
        root.child(child)
    return [root]


# ---- Instruction levels ----

def instructions_level(code):
    return [camera(), Obj("Instructions").beh("Instructions_" + code)]


# ---- The elevator ----

def elevator_level():
    scene = Obj("Elevator Scene").beh("InputHandler").beh("LevelTransition")
    scene.child(Obj("Player 2").beh("InputHandler").beh("LevelTransitionP2"))
    scene.child(Obj("ElevatorController", (-5.72, -10)).child(
        Obj("Elevator").comp("SpriteRenderer", **sprite("Data/Assets/ElevatorScene/Elevator.png", 5))))
    scene.child(black_fade())
    for i in range(1, 7):
        bar = Obj("LevelBar%d" % i, (30, -3.6 + 1.6 * (i - 1))).comp(
            "SpriteRenderer", **sprite("Data/Assets/ElevatorScene/RoomRentalBar.png", 3))
        bar.child(Obj("ScoreBadgePonta", (-3.6, 0), active=False).comp(
            "SpriteRenderer", **sprite("Data/Assets/ElevatorScene/ScoreBadgePonta.png", 4)))
        bar.child(Obj("ScoreBadgeManager", (-2.2, 0), active=False).comp(
            "SpriteRenderer", **sprite("Data/Assets/ElevatorScene/ScoreBadgeManager.png", 4)))
        scene.child(bar)
    scene.child(Obj("PlayGameBtn", (-7.5, -4.2)).comp(
        "SpriteRenderer", **sprite("Data/Assets/ElevatorScene/NextLevelNo.png", 6, ColorArray=None)))
    scene.child(Obj("MainMenu", (-3.5, -4.2)).comp(
        "SpriteRenderer", **sprite("Data/Assets/ElevatorScene/MainMenuNo.png", 6)))
    scene.child(Obj("Particles").comp("ParticleEmitter").comp("ParticleRenderer"))
    view = Obj("Camera").comp("Camera", CameraNO=0)
    for i in range(3):
        view.child(Obj("Shaft%d" % (i + 1), (0, -7.2 + 7.2 * i)).comp(
            "SpriteRenderer", **sprite("Data/Assets/ElevatorScene/Shaft.png", 0)))
        view.child(Obj("Clouds%d" % (i + 1), (19.2 * i, 3.5)).comp(
            "SpriteRenderer", **sprite("Data/Assets/ElevatorScene/Clouds.png", 1)))
    scene.child(view)
    return [scene]


LEVELS_DESCRIBED = {"TransitionLevel": elevator_level}
for code in COMICS:
    LEVELS_DESCRIBED["Comic_" + code] = (lambda c: lambda: comic_level(c, gameplay={(1, 0)} if c == "MM" else ()))(code)
for code in ["DD", "FF", "RR", "TT", "MM"]:
    LEVELS_DESCRIBED["Instructions_" + code] = (lambda c: lambda: instructions_level(c))(code)

# label -> file; these labels are ours, so an entry that points elsewhere is
# moved to its own level.
OWN = [("Comic_" + c, "Comic_" + c) for c in COMICS] + \
      [("Instructions_" + c, "Instructions_" + c) for c in ["DD", "FF", "RR", "TT", "MM"]] + \
      [("TransitionLevelv2", "TransitionLevel")]


def order_text(existing):
    own = dict(OWN)
    entries = [(label, own.get(label, file)) for label, file in existing]
    known = {label for label, _ in entries}
    for label, file in OWN:
        if label not in known:
            entries.append((label, file))
            known.add(label)
    return base.order_file_text(entries)


def games_own_levels():
    """Levels a game's module (tools/game_levels/) describes itself, such as
    a comic with its demo: those are written by tools/make_game_levels.py."""
    import make_game_levels
    levels, _ = make_game_levels.described()
    return set(levels)


def outputs():
    taken = games_own_levels()
    levels = {name: build for name, build in LEVELS_DESCRIBED.items() if name not in taken}
    return base.level_files(levels, order_text)


def main(argv):
    return base.write_files(outputs(), "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
