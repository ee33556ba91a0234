"""Zuvuz Eruv: the towel game, in a cross-section of two hotel floors, and its comic's demo."""
import make_flow_levels as flow
from game_levels.common import CharBuffer, Obj, base, kinematic, sheet, sprite, still_body

TT = "Data/Assets/TowelTime/"
PONTA_ANIMATIONS = [("Idle", (0, 0), (1, 0), 2), ("Run", (0, 1), (3, 1), 12), ("KnockBack", (0, 2), (3, 2), 8)]
JANITOR_ANIMATIONS = [("Idle2", (0, 0), (1, 0), 2), ("Run2", (0, 1), (3, 1), 12), ("Tired", (0, 2), (3, 2), 6),
                      ("TiredIdle", (0, 3), (1, 3), 2), ("Dash", (0, 4), (3, 4), 16)]
TROLLEY_ANIMATIONS = [("SlowEmpty", (0, 0), (1, 0), 2), ("SlowFilled", (0, 1), (1, 1), 2),
                      ("MediumEmpty", (0, 2), (1, 2), 8), ("MediumFilled", (0, 3), (1, 3), 8)]
DOOR_ANIMATIONS = [("Close", (0, 0), (0, 0), 12), ("Open", (0, 1), (3, 1), 12)]
ROOM_ANIMATIONS = [(str(n), (n, 0), (n, 0), 1) for n in range(4)]
COUNT_ANIMATIONS = [(str(n), (n, 0), (n, 0), 1) for n in range(8)]

# Shared by both players; the player read last sets them.
PLAYER_TUNABLES = {"PontaSpeed": 4.0, "pontaJumpForce": 0.0, "pontaInvulnerableTime": 1.5, "JanitorMinSpeed": 2.0,
                   "JanitorMaxSpeed": 4.0, "JanitorMaxChargeSpeed": 10.0, "JanitorTimeToReachMax": 0.6}
DEMO_TUNABLES = {k: v for k, v in PLAYER_TUNABLES.items() if k != "pontaJumpForce"}
TOWEL_TUNABLES = {"AlertSpeed": 0.6, "AlertMaxHeight": 0.55, "AlertMinHeight": 0.35, "smallScaleX": 0.6,
                  "smallScaleY": 0.6, "bigScaleX": 1.0, "bigScaleY": 1.0}
GAME = {"GameTime": 60.0, "pontaWinTowel": 5, "noSpawnTime": 15.0}
ROOM_CAPACITY = 5

FLOORS = [0.6, -4.4]  # the top of each floor's slab
STAND = 0.85          # players, guests, stairs and doors stand this far above it
CORRIDOR_END = 9.0    # the boundaries' inner edges
OFF_SCREEN_Y = 9.0    # the parked towels' shelves, above the view


TEXT_LAYER = 30  # every text in front of what it names


def text(name, at, words, size):
    return Obj(name, at).comp("TextRenderer", fontSize_=size, alignment_=1, layer=TEXT_LAYER,
                              TextField=CharBuffer(words))


def name_tag(words):
    # Words on a picture that turns would be mirrored: who it is stands over
    # the head, dark on the light walls.
    return Obj("Name", (0, 1.4)).comp("TextRenderer", fontSize_=22, alignment_=1, layer=TEXT_LAYER,
                                       fontColour_=base.colour(0.15, 0.12, 0.1), TextField=CharBuffer(words))


def dust():
    return {"layer": 4, "emissionRate_": 0.05, "emissionCount_": 1, "particleCount_": 20, "playOnAwake_": False,
            "isEmitting_": False, "texture_": "Data/Assets/Particles/WalkPuff.png", "lifeTime_": 0.4,
            "velocity_": 1.0, "scale_": 0.3}


def burst(count, life):
    return {"layer": 8, "emissionCount_": count, "particleCount_": count * 4, "playOnAwake_": False,
            "isEmitting_": False, "texture_": "Data/Assets/Particles/WalkPuff.png", "lifeTime_": life,
            "velocity_": 3.0, "scale_": 0.4}


def towel(name, at):
    # Every towel stores the shared tunables, so any one of them sets them.
    fields = TOWEL_TUNABLES
    return (Obj(name, at)
            .comp("SpriteRenderer", **sprite(TT + "TT_Towel.png", 4))
            .comp("RigidBody2D", Type=0, Mass=0.1, AffecetedByGravity=True)
            .comp("Collider2D", IsTrigger=False)
            .beh("TowelTime_Towel", **fields)
            .child(Obj("Alert", (0, 0.45)).comp("SpriteRenderer", **sprite(TT + "TT_Alert.png", 6))))


def player(name, at, ponta, behaviour="TowelTime_PlayerLogic", tunables=None):
    fields = {"IsPonta": ponta}
    fields.update(tunables if tunables is not None else PLAYER_TUNABLES)
    fields["TowelCapacity"] = 3 if ponta else 5
    picture, animations, awake = ((TT + "TT_Ponta.png", PONTA_ANIMATIONS, "Idle") if ponta else
                                  (TT + "TT_Janitor.png", JANITOR_ANIMATIONS, "Idle2"))
    rows = 3 if ponta else 5
    trolley = Obj("Trolley", (0.95, -0.45))
    if not ponta:
        trolley.comp("SpriteRenderer", **sheet(TT + "TT_Trolley.png", 2, 4, 5, TROLLEY_ANIMATIONS, "SlowEmpty"))
    return (Obj(name, at)
            .comp("SpriteRenderer", **sheet(picture, 4, rows, 6, animations, awake))
            .comp("RigidBody2D", **kinematic())
            .comp("Collider2D", IsTrigger=False)
            .comp("ParticleEmitter", **dust())
            .beh("InputHandler")
            .beh(behaviour, **fields)
            .child(text("Inventory", (0, 1.05), "0/%d" % fields["TowelCapacity"], 26))
            .child(name_tag("PONTA" if ponta else "JANITOR"))
            .child(trolley)
            .child(Obj("Particle", (0.9, -0.9)).comp("ParticleEmitter", **dict(dust(), emissionRate_=0.02)))
            .child(Obj("Footsteps").beh("Footsteps")))


def room(name, x, floor, towels, tunables=True):
    # The trigger is the whole room; the stack rests on the washing machine.
    y = floor + 1.6  # 3.2 tall: its count stays clear of the names of players inside
    r = (Obj(name, (x, y))
         .comp("SpriteRenderer", **sheet(TT + "TT_Room.png", 4, 1, 0, ROOM_ANIMATIONS, "0"))
         .comp("Collider2D", IsTrigger=True)
         .beh("TowelTime_JanitorRoomLogic", **({"TowelCapacity": ROOM_CAPACITY} if tunables else {}))
         .child(Obj("Inventory", (0, 1.2)).comp("SpriteRenderer", **sheet(TT + "TT_RoomCount.png", 8, 1, 2,
                                                                            COUNT_ANIMATIONS, "0")))
         .child(Obj("WashingMachine", (-0.6, -1.2)).comp("SpriteRenderer", **sprite(TT + "TT_Washer.png", 1))
                .comp("Collider2D", IsTrigger=False))
         .child(Obj("PlacePosition", (-0.6, -0.69)))
         .child(Obj("Light", (0, 0), active=False).comp("SpriteRenderer", **sprite(TT + "TT_Light.png", 3))))
    for i in range(towels):
        r.child(towel("Towel", (-0.6, -0.69 + 0.2 * i)))
    return r


def stairs(name, x, floor, top="NIL", bottom="NIL"):
    return (Obj(name, (x, floor + STAND))
            .comp("SpriteRenderer", **sprite(TT + "TT_Stairs.png", 0))
            .comp("Collider2D", IsTrigger=True)
            .beh("TowelTime_Stairs", StairsTOP=base.CharBuffer(top), StairsBOT=base.CharBuffer(bottom)))


def door(name, x, floor):
    return Obj(name, (x, floor + STAND)).comp("SpriteRenderer", **sheet(TT + "TT_Door.png", 4, 2, 0, DOOR_ANIMATIONS,
                                                                        "Close"))


def guest(name, x, floor, direction):
    return (Obj(name, (x, floor + STAND))
            .comp("SpriteRenderer", **sprite(TT + "TT_Guest.png", 3))
            .comp("RigidBody2D", **kinematic())
            .comp("Collider2D", IsTrigger=False)
            .beh("TowelTime_NPCLogic", Speed=1.2, Direction=direction)
            .child(name_tag("GUEST")))


def slab(name, at, width=1.0):
    # TT_Floor.png is 19.2 x 0.3 units; its top is at at.y + 0.15.
    return (Obj(name, at, scale=(width, 1))
            .comp("SpriteRenderer", **sprite(TT + "TT_Floor.png", 2))
            .comp("RigidBody2D", **still_body())
            .comp("Collider2D", IsTrigger=False))


def boundary(name, x, floor):
    # A trigger: the players and guests stop or turn as they touch it.
    return (Obj(name, (x, floor + 2.0))
            .comp("SpriteRenderer", **sprite(TT + "TT_Wall.png", 1))
            .comp("Collider2D", IsTrigger=True))


def towel_stop(name, x, floor):
    # Solid just behind a boundary: a towel thrown at the end of the
    # corridor stays where the Janitor reaches it.
    return (Obj(name, (x, floor + 2.0), scale=(0.75, 1))
            .comp("RigidBody2D", **still_body())
            .comp("Collider2D", IsTrigger=False))


def shelf(name, x):
    return slab(name, (x, OFF_SCREEN_Y - 0.15), width=0.2)


def rating_bar():
    stars = Obj("RatingBar", (5.6, 4.75)).beh("RatingBar", CurrentRating=5)
    for i in range(5):
        stars.child(Obj("Star%d" % (i + 1), (0.7 * i, 0))
                    .comp("SpriteRenderer", **sprite("Data/Assets/UI/Star_Yellow.png", 20)))
    return stars


def towel_time_level():
    top, bottom = FLOORS
    objects = [base.camera(),
               Obj("Hotel").comp("SpriteRenderer", **sprite(TT + "TT_Hotel.png", 0)),
               Obj("Game").beh("TowelTime_GameLogic", **GAME),
               Obj("UI").child(text("GameTimer", (0, 4.75), "60", 48)),
               text("Rating Caption", (-5.6, 4.75), "5 towels lying about at the end: Ponta wins", 22),
               rating_bar(),
               slab("Floor Top", (0, top - 0.15)), slab("Floor Bottom", (0, bottom - 0.15))]
    for floor, label in ((top, "Top"), (bottom, "Bottom")):
        objects += [boundary("LeftBoundary", -CORRIDOR_END - 0.2, floor),
                    boundary("RightBoundary", CORRIDOR_END + 0.2, floor),
                    towel_stop("Towel Stop Left " + label, -CORRIDOR_END - 0.35, floor),
                    towel_stop("Towel Stop Right " + label, CORRIDOR_END + 0.35, floor)]
    objects += [stairs("Stairs Left Top", -7.4, top, bottom="Stairs Left Bottom"),
                stairs("Stairs Left Bottom", -7.4, bottom, top="Stairs Left Top"),
                stairs("Stairs Right Top", 7.4, top, bottom="Stairs Right Bottom"),
                stairs("Stairs Right Bottom", 7.4, bottom, top="Stairs Right Top")]
    doors = Obj("Doors")
    for i, (x, floor) in enumerate([(-5.0, top), (1.2, top), (5.2, top), (-5.0, bottom), (-1.2, bottom),
                                    (5.2, bottom)]):
        doors.child(door("Door%d" % (i + 1), x, floor))
    objects.append(doors)
    objects += [room("Janitor Room Top", -2.2, top, 4), room("Janitor Room Bottom", 2.2, bottom, 4)]
    spares = Obj("SpareTowel")
    for i in range(GAME["pontaWinTowel"]):
        spares.child(towel("Spare Towel %d" % (i + 1), (12.0 + 0.8 * i, OFF_SCREEN_Y + 0.3)))
    objects += [spares, shelf("Spare Shelf", 13.6),
                Obj("p1TowelSpawn", (-14.0, OFF_SCREEN_Y + 0.3)), shelf("Ponta's Towel Shelf", -14.0),
                Obj("p2TowelSpawn", (-18.0, OFF_SCREEN_Y + 0.3)), shelf("Janitor's Towel Shelf", -18.0),
                Obj("DeathParticle").comp("ParticleEmitter", **burst(12, 0.6)),
                guest("Guest Top", 3.0, top, 1), guest("Guest Bottom", -3.5, bottom, -1),
                player("Ponta", (-4.0, top + STAND), True), player("Janitor", (4.0, bottom + STAND), False)]
    return objects


# ---- The comic with its demo ----

DEMO_FLOOR = -1.9  # above the first page's speech box
DEMO_PAGES = 6
# Page by page: the move the panel waits for (the collect panel is ours, first on page 2).
DEMO_CAPTIONS = ["Ponta: stand in the room and take 3 towels (G)", "Ponta: throw the 3 towels about (H)",
                 "Janitor: walk into the towels to collect them", "Janitor: store them in the room (Numpad 2)",
                 "Janitor: a dash (Numpad 3) knocks the towels out of Ponta's hands",
                 "Janitor: dash into Ponta (Numpad 3)"]


def demo_scene():
    stage = Obj("Demo")
    stage.child(slab("Demo Floor", (0, DEMO_FLOOR - 0.15)))
    for name, x in (("Left", -8.8), ("Right", 8.8)):
        stage.child(Obj(name, (x, DEMO_FLOOR + 2.0)).comp("SpriteRenderer", **sprite(TT + "TT_Wall.png", 1))
                    .comp("Collider2D", IsTrigger=True))
    stage.child(room("Janitor Room", -5.0, DEMO_FLOOR, 3))
    stage.child(player("Ponta", (-5.0, DEMO_FLOOR + STAND), True, "Instructions_TowelTime_PlayerLogic",
                       DEMO_TUNABLES))
    stage.child(player("Janitor", (4.0, DEMO_FLOOR + STAND), False, "Instructions_TowelTime_PlayerLogic",
                       DEMO_TUNABLES))
    stage.child(Obj("TowelHolder", (14.0, OFF_SCREEN_Y + 0.3)))
    stage.child(shelf("Towel Holder Shelf", 14.0))
    stage.child(Obj("DeathParticle").comp("ParticleEmitter", **burst(12, 0.6)))
    return stage


def comic_tt():
    pages = [[flow.WHOLE] for _ in range(DEMO_PAGES)]
    gameplay = {(0, 0), (1, 0), (2, 0), (3, 0), (5, 0)}
    captions = {p: [text("Caption", (0, 4.4), words, 36)] for p, words in enumerate(DEMO_CAPTIONS)}
    [root] = flow.comic_level("TT", pages=pages, gameplay=gameplay, page_children=captions, extra=[demo_scene()])
    # One panel a page, each the whole page: the demo plays on it.
    for page in root.children:
        if page.name.startswith("Page"):
            page.components = [("SpriteRenderer", sprite(TT + "TT_ComicPage.png", 0))]
    root.beh("Instructions_TowelTime_GameLogic")
    return [root]


LEVELS = {
    "TowelTime": towel_time_level,
    "Comic_TT": comic_tt,
}

# label -> file: the game's label moves from the stand-in to its level.
OWN = [("TowelTime", "TowelTime")]
