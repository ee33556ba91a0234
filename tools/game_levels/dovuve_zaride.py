"""Dovuve Zaride: the make-up salon, and its comic's demo."""
import make_flow_levels as flow
from game_levels.common import CharBuffer, Obj, base, kinematic, sheet, sprite

MM = "Data/Assets/MakeupMayhem/"
JUDGEMENTS = "Data/Assets/Environment/MakeupMayhem/"

FACE_ANIMATIONS = [("Happy", (0, 0), (3, 0), 4), ("Angry", (0, 1), (3, 1), 10)]
HAND_ANIMATIONS = [("P1Idle", (0, 0), (1, 0), 2), ("P1Select", (0, 1), (1, 1), 8),
                   ("P2Idle", (0, 2), (1, 2), 2), ("P2Select", (0, 3), (1, 3), 8)]
POOF_ANIMATIONS = [("Poof", (0, 0), (3, 0), 12)]

# The game's tunables: the logic, every face and both hands. Distances are in
# the faces' and layouts' shared local frame (world units at scale 1).
GAME = {"numberOfFaces": 3, "judgeInterval": 0.5, "distanceMin": 0.3, "distanceMin2": 0.8,
        "timeAfterJudging": 1.5}
# Idle faces wait off screen under "Faces"; the one in play is moved to the
# centre, which is given in the row's frame.
FACES_AT = (0.0, 30.0)
FACE_SHOWN = (0.0, -0.6)
FACE = {"angerMeterMin": 0.0, "angerMeterMax": 10.0, "angryValue": 7.0, "angerRate": 2.5, "angerTime": 0.5,
        "centerPosX": FACE_SHOWN[0] - FACES_AT[0], "centerPosY": FACE_SHOWN[1] - FACES_AT[1], "duration": 15.0}
HAND_SPEED = 6.0
DEMO_HAND_SPEED = 6.0

# Every prop: its name (matched by the layouts' samples) and its picture.
PROPS = ["Lipstick", "Blush", "Eyeshadow", "Lashes", "Bow", "Earring", "Star", "Flower", "Glasses"]
SHELF_Y = -4.3
SHELF_STEP = 1.7

# Target layouts: samples in the face's local frame. For each name two
# layouts place their samples more than distanceMin2 apart (or one lacks it),
# so a prop put on one player's target never counts as well for the other.
LAYOUTS = {
    "LayoutA": [("Lipstick", (0.0, -0.9)), ("Blush", (-0.9, -0.2)), ("Bow", (0.9, 1.3))],
    "LayoutB": [("Blush", (0.9, -0.2)), ("Earring", (-1.5, -0.4)), ("Star", (-0.7, 1.0))],
    "LayoutC": [("Bow", (-0.9, 1.3)), ("Glasses", (0.0, 0.45)), ("Star", (1.0, -0.6))],
}
PONTA_SAMPLE = (-6.6, -0.6)
GIRL_SAMPLE = (6.6, -0.6)


def text(name, at, words, size, layer=25):
    # In front of the salon, the shelf and the boxes behind the words.
    return Obj(name, at).comp("TextRenderer", fontSize_=size, alignment_=1, layer=layer, TextField=CharBuffer(words))


def file_name(prop):
    return MM + "MM_Prop_%s.png" % prop


def emitter(texture, layer, count, playing=False):
    return {"layer": layer, "emissionRate_": 0.1, "emissionCount_": count, "particleCount_": 40,
            "playOnAwake_": playing, "isEmitting_": playing, "texture_": texture, "lifeTime_": 0.6,
            "velocity_": 2.0, "scale_": 0.35}


def sound():
    return {"Volume": 1.0, "Pitch": 1.0}


def face(index):
    return (Obj("Face%d" % index)
            .comp("SpriteRenderer", **sheet(MM + "MM_Face%d.png" % index, 4, 2, 2, FACE_ANIMATIONS, "Happy"))
            .comp("Collider2D", IsTrigger=True)
            .comp("ParticleEmitter", **emitter("Data/Assets/Icons/Icon_Angry.png", 8, 2))
            .comp("AudioEmitter", **sound())
            .beh("MakeupMayhem_Face", **FACE))


def prop(name, at, layer=4):
    # Tagged as the prop tags itself when it wakes.
    return (Obj(name, at, tag="PROP")
            .comp("SpriteRenderer", **sprite(file_name(name), layer))
            .comp("RigidBody2D", **kinematic())
            .comp("Collider2D", IsTrigger=True)
            .beh("MakeupMayhem_Prop", PropName=CharBuffer(name, size=255)))


def layout(name, samples):
    group = Obj(name).comp("SpriteRenderer", **sprite(MM + "MM_LayoutFace.png", 2))
    for prop_name, at in samples:
        group.child(Obj(prop_name, at).comp("SpriteRenderer", **sprite(file_name(prop_name), 3)))
    return group


def hand(name, at, ponta):
    idle = "P1Idle" if ponta else "P2Idle"
    return (Obj(name, at)
            .comp("RigidBody2D", **kinematic())
            .comp("Collider2D", IsTrigger=True, Scale=base.Attributes(X=0.4, Y=0.4))
            .comp("ParticleEmitter", **emitter("Data/Assets/UI/SatisfactionBar_STAR.png", 9, 6))
            .comp("AudioEmitter", **sound())
            .beh("InputHandler")
            .beh("MakeupMayhem_PlayerLogic", IsPonta=ponta, Speed=HAND_SPEED, SmackForce=0.0)
            .child(Obj("Hand").comp("SpriteRenderer", **sheet(MM + "MM_Hands.png", 2, 4, 10, HAND_ANIMATIONS, idle)))
            .child(Obj("ColliderBox").comp("Collider2D", IsTrigger=True, Scale=base.Attributes(X=0.5, Y=0.5))))


def walls(name="Boundaries"):
    group = Obj(name)
    for wall, at, size in [("Top", (0, 3.55), (20, 0.4)), ("Bot", (0, -5.6), (20, 0.4)),
                           ("Lft", (-9.8, 0), (0.4, 12)), ("Rgt", (9.8, 0), (0.4, 12))]:
        group.child(Obj(wall, at, scale=size).comp("Collider2D", IsTrigger=True))
    return group


def hud():
    ui = Obj("UI")
    ui.child(Obj("Timer Box", (0, 4.6)).comp("SpriteRenderer", **sprite(MM + "MM_TimerBox.png", 20)))
    timer = text("Timer", (0, 4.42), "15", 44)
    ui.child(timer)
    ui.child(text("Ponta Caption", (-7.6, 4.85), "PONTA (faces won)", 22))
    ui.child(text("P1Score", (-7.6, 4.2), "0", 44))
    ui.child(text("Girl Caption", (7.6, 4.85), "GIRL (faces won)", 22))
    ui.child(text("P2Score", (7.6, 4.2), "0", 44))
    ui.child(Obj("Meter", (0, 3.75)).comp("SpriteRenderer", **sprite(MM + "MM_Meter.png", 20)))
    ui.child(Obj("AngryMin", (-3.0, 3.75)))
    ui.child(Obj("AngryMax", (3.0, 3.75)))
    ui.child(Obj("AngryMeterBar", (-3.0, 3.75)).comp("SpriteRenderer", **sprite(MM + "MM_MeterBar.png", 22)))
    ui.child(Obj("AngryMid", (1.2, 3.75)).comp("SpriteRenderer", **sprite(MM + "MM_AngryMark.png", 21)))
    ui.child(Obj("P1FaceSample", PONTA_SAMPLE))
    ui.child(Obj("P2FaceSample", GIRL_SAMPLE))
    # Two short lines, so the judging close-up still shows them whole.
    ui.child(text("Ponta Target", (PONTA_SAMPLE[0] + 0.5, 1.75), "PONTA:\ncopy this look", 22))
    ui.child(text("Girl Target", (GIRL_SAMPLE[0] - 0.5, 1.75), "GIRL:\ncopy this look", 22))
    return ui


def shelf_props(y=SHELF_Y, names=PROPS, step=SHELF_STEP):
    left = -step * (len(names) - 1) / 2.0
    return [prop(name, (left + step * i, y)) for i, name in enumerate(names)]


def makeup_mayhem_level():
    faces = Obj("Faces", FACES_AT)
    for i in range(1, 4):
        faces.child(face(i))
    layouts = Obj("Layouts")
    for name, samples in LAYOUTS.items():
        layouts.child(layout(name, samples))
    effects = Obj("SFX").child(Obj("Poof", FACE_SHOWN).comp(
        "SpriteRenderer", **sheet(MM + "MM_Poof.png", 4, 1, 30, POOF_ANIMATIONS, "Poof")))
    objects = [Obj("MainCam").comp("Camera", CameraNO=0),
               Obj("Salon").comp("SpriteRenderer", **sprite(MM + "MM_Salon.png", 0)),
               Obj("Shelf", (0, SHELF_Y)).comp("SpriteRenderer", **sprite(MM + "MM_Shelf.png", 1)),
               Obj("Game").beh("MakeupMayhem_GameLogic", **GAME),
               faces, layouts, hud(), effects, walls(),
               Obj("PropEmitter").comp("ParticleEmitter", **emitter("Data/Assets/UI/SatisfactionBar_STAR.png", 9, 8))]
    objects += shelf_props()
    objects += [hand("Player1", (-3.0, -2.6), True), hand("Player2", (3.0, -2.6), False)]
    return objects


# ---- The comic's demo ----

# The demo sits on the first page's last panel, the whole page; its second
# page keeps the two-panel reveal the flow levels give it.
DEMO_PROPS = ["Lipstick", "Blush", "Eyeshadow", "Lashes", "Bow", "Earring", "Star", "Flower", "Glasses", "Mole",
              "Comb", "Ribbon"]


def demo_hand(name, at, ponta):
    # The demo's pictures are the game's the other way round.
    idle = "P2Idle" if ponta else "P1Idle"
    return (Obj(name, at)
            .comp("RigidBody2D", **kinematic())
            .comp("Collider2D", IsTrigger=True, Scale=base.Attributes(X=0.4, Y=0.4))
            .comp("ParticleEmitter", **emitter("Data/Assets/UI/SatisfactionBar_STAR.png", 29, 6))
            .beh("InputHandler")
            .beh("Instructions_MakeupMayhem_PlayerLogic", IsPonta=ponta, Speed=DEMO_HAND_SPEED)
            .child(Obj("Sprite").comp("SpriteRenderer", **sheet(MM + "MM_Hands.png", 2, 4, 30, HAND_ANIMATIONS, idle))))


# The speech box takes the page's foot, so the demo keeps above it: the face
# in the middle, six props on each side of it.
DEMO_FACE_AT = (0, 0.9)


def demo_walls():
    group = Obj("Borders")
    # The floor wall keeps the hands above the speech box's words.
    for wall, at, size in [("Top", (0, 4.3), (20, 0.4)), ("Bot", (0, -1.9), (20, 0.4)),
                           ("Lft", (-9.8, 0), (0.4, 12)), ("Rgt", (9.8, 0), (0.4, 12))]:
        group.child(Obj(wall, at, scale=size).comp("Collider2D", IsTrigger=True))
    return group


def demo_prop_places():
    places = []
    for side in (-1, 1):
        for row, y in enumerate((2.2, 0.4)):
            for column in range(3):
                places.append((side * (4.4 + 1.6 * column), y))
    return places


def demo_objects():
    demo = [Obj("DemoFace", DEMO_FACE_AT)
            .comp("SpriteRenderer", **sheet(MM + "MM_Face1.png", 4, 2, 22, FACE_ANIMATIONS, "Happy"))
            .comp("Collider2D", IsTrigger=True)
            .comp("AudioEmitter", **sound())
            .beh("Instructions_MakeupMayhem_Face"),
            Obj("PropEmitter").comp("ParticleEmitter", **emitter("Data/Assets/UI/SatisfactionBar_STAR.png", 29, 8)),
            text("Demo Goal", (0, 3.3), "Put ten props on her face!", 30)]
    for name, at in zip(DEMO_PROPS, demo_prop_places()):
        demo.append(Obj("Demo" + name, at, tag="PROP")
                    .comp("SpriteRenderer", **sprite(file_name(name), 24))
                    .comp("RigidBody2D", **kinematic())
                    .comp("Collider2D", IsTrigger=True)
                    .beh("MakeupMayhem_Prop", PropName=CharBuffer(name, size=255)))
    demo += [demo_hand("DemoPonta", (-2.6, -1.2), True), demo_hand("DemoGirl", (2.6, -1.2), False)]
    demo.append(demo_walls())
    return demo


def comic_mm():
    pages = [flow.QUARTERS[:3] + [flow.WHOLE], [flow.WHOLE]]
    levels = flow.comic_level("MM", pages=pages, gameplay={(0, 3), (1, 0)}, page_children={0: demo_objects()})
    levels[0].beh("Instructions_MakeupMayhem_GameLogic")
    return levels


LEVELS = {
    "MakeUpMayhem": makeup_mayhem_level,
    "Comic_MM": comic_mm,
}

# label -> file: the game's label moves from the stand-in to its level.
OWN = [("MakeUpMayhem", "MakeUpMayhem")]
