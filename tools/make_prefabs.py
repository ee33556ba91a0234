#!/usr/bin/env python3
"""Writes the shared prefabs of the end of a game under Data/Prefabs/.

    tools/make_prefabs.py [--root REPO] [--check]

"VictoryScreen" (the victory display with its portrait, fans, confetti and
filter), "LevelTransitionObject" (the curtain), "ScoreStar", the make-up
game's judgement "ScoreText" and "DiscoButton" (one arrow of the dance-off's
input bars, from which the bars are authored). The layout is
for a camera at the origin with the full 1920 x 1080 view (19.2 x 10.8 world
units): the display sits at world (0, -1.5) once awake. Draw layers put the victory screen
above any game's sprites (9000 and up) and the curtain above the victory
screen (9500 and up), since the screen stays drawn behind the closing curtain.
--check writes nothing and lists the files that differ.
"""
import argparse
import math
import os
import sys
import xml.etree.ElementTree as ElementTree

IDENTITY = {"Size": "9", "elem0": "1", "elem1": "0", "elem2": "0", "elem3": "0", "elem4": "1", "elem5": "0",
            "elem6": "0", "elem7": "0", "elem8": "1"}


def number(value):
    text = ("%.6f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def add(parent, key, text=None, **attributes):
    element = ElementTree.SubElement(parent, key, {k: str(v) for k, v in attributes.items()})
    if text is not None:
        element.text = text if isinstance(text, str) else (
            ("true" if text else "false") if isinstance(text, bool) else number(text))
    return element


class Obj:
    """One GameObject element: name, position (world for a root, local for a
    child), scale, components and behaviours as (name, [(key, value or dict)])."""

    def __init__(self, name, position=(0, 0), scale=(1, 1), active=True):
        self.name, self.position, self.scale, self.active = name, position, scale, active
        self.components, self.behaviours, self.children = [], [], []

    def component(self, name, *fields):
        self.components.append((name, fields))
        return self

    def behaviour(self, name, *fields):
        self.behaviours.append((name, fields))
        return self

    def child(self, child):
        self.children.append(child)
        return self

    def element(self, parent, world_origin=(0, 0)):
        element = add(parent, "GameObject")
        add(element, "Name", self.name)
        add(element, "Active", self.active)
        add(element, "Tag", "NULL")
        transform = add(element, "Transform")
        world = (world_origin[0] + self.position[0], world_origin[1] + self.position[1])
        add(transform, "GlobalPosition", X=number(world[0]), Y=number(world[1]))
        add(transform, "LocalPosition", X=number(self.position[0]), Y=number(self.position[1]))
        add(transform, "Scale", X=number(self.scale[0]), Y=number(self.scale[1]))
        add(transform, "Rotation", 0.0)
        for key in ("LinearMap", "LinearMapInverse", "TransMat"):
            add(transform, key, **IDENTITY)
        add(transform, "SpriteScale", X="100", Y="100")
        children = add(transform, "Children", Count=len(self.children))
        for child in self.children:
            child.element(children, world)
        for tag, entry, entries in (("Components", "Component", self.components),
                                    ("Behaviors", "Behavior", self.behaviours)):
            block = add(element, tag, Count=len(entries))
            for name, fields in entries:
                item = add(block, entry)
                add(item, "Name", name)
                for key, value in fields:
                    if isinstance(value, dict):
                        add(item, key, **value)
                    else:
                        add(item, key, value)
        return element


def sprite(path, layer, colour=(1, 1, 1, 1)):
    return ("SpriteRenderer",
            ("Active", True), ("layer", str(layer)), ("Path", path),
            ("ColorArray", {"Size": "4", **{"elem%d" % i: number(c) for i, c in enumerate(colour)}}),
            ("UVdimension0", 1.0), ("UVdimension1", 1.0), ("png", True), ("mirrorRepeat", True),
            ("AnimationSize", "0"), ("AwakeBool", False), ("AwakeName", "Idle"))


def confetti(name, position, direction, colour):
    return Obj(name, position).component(
        "ParticleEmitter",
        ("Active", True), ("layer", "9030"), ("emissionRate_", 0.04), ("emissionCount_", "3"),
        ("emissionDirection_", {"X": number(direction[0]), "Y": number(direction[1])}),
        ("emissionDirectionRange_", 50.0), ("gravityScale_", 0.5), ("particleCount_", "160"),
        ("playOnAwake_", False), ("isEmitting_", False), ("isPaused_", False),
        ("texture_", "Data/Assets/Victory/Confetti_%s.png" % colour), ("lifeTime_", 2.5),
        ("lifeTimeRange_", 0.5), ("velocity_", 8.0), ("velocityRange_", 2.0), ("scale_", 1.0),
        ("scaleRange_", 0.3), ("affectedByTimeScale", False))


def victory_screen():
    # Starts tiny: the pop-in grows it from 0.001 on the frame after the fanfare.
    root = Obj("VictoryScreen", scale=(0.001, 0.001), active=False)
    root.behaviour("VictoryDisplay",
                   ("BloomFirstScale", 1.3), ("BloomSecondScale", 0.92), ("BloomEndScale", 1.0),
                   ("BloomExpandTime", 0.6), ("BloomStillTime", 0.2), ("BloomRetractTime", 0.3),
                   ("BloomRotations", 1.0), ("FanInterval", 0.15))
    root.behaviour("Bloom")
    root.behaviour("Pulsate", ("PulsateOnStart", False))
    root.child(Obj("Filter", (0, 1.5)).component(*sprite("Data/Assets/Victory/Filter.png", 9000)))
    # Fans fan out from behind the portrait: the level position is only the direction.
    for k, degrees in enumerate((168, 142, 116, 64, 38, 12)):
        direction = (math.cos(math.radians(degrees)), math.sin(math.radians(degrees)))
        root.child(Obj("Fan%d" % k, direction)
                   .component(*sprite("Data/Assets/Victory/Fan%d.png" % k, 9010))
                   .behaviour("InterpMovement", ("ExtTime", 0.35), ("ExtDist", 5.0), ("RetractTime", 0.2),
                              ("RetractDist", 0.4), ("PauseTime", 0.05)))
    root.child(Obj("HeadIcon", (0, 1.8)).component(*sprite("Data/Assets/Bighead/Bighead_Ponta.png", 9020)))
    root.child(confetti("RedEmitter", (-7.5, -3.0), (0.45, 1), "Red"))
    root.child(confetti("BlueEmitter", (7.5, -3.0), (-0.45, 1), "Blue"))
    root.child(confetti("YellowEmitter", (0, -3.6), (0, 1), "Yellow"))
    return root


def level_transition_object():
    # Black panels 9.6 units wide and taller than the view: at the closed
    # offset 4.8 each covers half of it, at the open offset 14.4 none.
    root = Obj("LevelTransitionObject")
    root.behaviour("LevelTransitionObj")
    root.child(Obj("LeftBlackMask", (-4.8, 0)).component(*sprite("Data/Assets/Curtain/BlackMask.png", 9600)))
    root.child(Obj("RightBlackMask", (4.8, 0)).component(*sprite("Data/Assets/Curtain/BlackMask.png", 9600)))
    root.child(Obj("WhiteMask").component(*sprite("Data/Assets/Curtain/WhiteMask.png", 9500)))
    return root


def score_star():
    return (Obj("ScoreStar", active=False)
            .component(*sprite("Data/Assets/UI/Star_Yellow.png", 8000))
            .component("AudioEmitter", ("Volume", 1.0), ("Pitch", 1.0), ("AudioClip", "NULL"))
            .behaviour("Bloom")
            .behaviour("ScoreStar",
                       ("BloomFirstScale", 1.5), ("BloomSecondScale", 0.9), ("BloomEndScale", 1.0),
                       ("BloomExpandTime", 0.25), ("BloomStillTime", 0.2), ("BloomRetractTime", 0.5),
                       ("BloomRotations", 1.0), ("UpDist", 1.0), ("DownDist", 1.0)))


def score_text():
    # A judgement of the make-up game: the game sets its picture and, for a
    # bad one, the star's sign. The star's tunables are shared by every star,
    # so they are the score star's own (the bloom divides by its retract time,
    # which stays above 0).
    return (Obj("ScoreText", active=False)
            .component(*sprite("Data/Assets/Environment/MakeupMayhem/p2_nice.png", 100))
            .component("AudioEmitter", ("Volume", 1.0), ("Pitch", 1.0), ("AudioClip", "NULL"))
            .behaviour("Bloom")
            .behaviour("ScoreStar",
                       ("BloomFirstScale", 1.5), ("BloomSecondScale", 0.9), ("BloomEndScale", 1.0),
                       ("BloomExpandTime", 0.25), ("BloomStillTime", 0.2), ("BloomRetractTime", 0.5),
                       ("BloomRotations", 1.0), ("UpDist", 1.0), ("DownDist", 1.0)))


def disco_button():
    # An arrow of a dance-off input bar: 120 pixels, so buttons 1.2 apart
    # touch edge to edge. The overlay above it starts clear; the flashes tint it.
    arrow = ("Data/Assets/HUD/Disco/Arrow_Complete.png", "Data/Assets/HUD/Disco/Arrow_Overlay.png")
    return (Obj("DiscoButton")
            .component(*disco_sheet(arrow[0], 40, (1, 1, 1, 1)))
            .component("ParticleEmitter",
                       ("Active", True), ("layer", "39"), ("emissionRate_", 0.1), ("emissionCount_", "3"),
                       ("emissionDirectionRange_", 180.0), ("particleCount_", "6"), ("playOnAwake_", False),
                       ("isEmitting_", False), ("isPaused_", False),
                       ("texture_", "Data/Assets/HUD/Disco/Arrow_Outline_UP.png"), ("lifeTime_", 0.35),
                       ("velocity_", 2.0), ("scale_", 0.6), ("particleScaleEnd", 1.4))
            .behaviour("Bloom")
            .behaviour("Jitter")
            .behaviour("Pulsate", ("PulsateOnStart", False))
            .behaviour("InputButton")
            .child(Obj("Overlay")
                   .component(*disco_sheet(arrow[1], 41, (1, 1, 1, 0)))
                   .behaviour("ColourFlash")))


def disco_sheet(path, layer, colour):
    fields = dict((k, v) for k, v in sprite(path, layer, colour)[1:])
    fields.update({"UVdimension0": 4.0, "UVdimension1": 4.0, "AwakeBool": False, "AwakeName": "UP"})
    return ("SpriteRenderer",) + tuple(fields.items())


PREFABS = {"VictoryScreen": victory_screen, "LevelTransitionObject": level_transition_object,
           "ScoreStar": score_star, "ScoreText": score_text, "DiscoButton": disco_button}


def render(name, build):
    document = ElementTree.Element("Prefab")
    add(document, "PrefabName", name)
    build().element(document)
    ElementTree.indent(document, space="    ")
    return ElementTree.tostring(document, encoding="unicode") + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    folder = os.path.join(arguments.root, "Data", "Prefabs")
    stale = []
    for name, build in PREFABS.items():
        path = os.path.join(folder, name + ".xml")
        text = render(name, build)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(path)
        if not arguments.check:
            os.makedirs(folder, exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as out:
                out.write(text)
    for path in stale:
        print(("stale: " if arguments.check else "wrote: ") + os.path.relpath(path, arguments.root))
    return 1 if arguments.check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
