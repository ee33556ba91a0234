"""Duve Ziradi: the room-rental hotel, and its comic with the tutorial."""
import make_flow_levels as flow
from game_levels.common import CharBuffer, Obj, base, kinematic, sheet, sprite, still_body, text

RR = "Data/Assets/RoomRental/"
ENV = "Data/Assets/Environment/RoomRental/"
CD = "Data/Assets/UI/Countdown/"
PLAYER_ANIMATIONS = [("Idle", (0, 0), (1, 0), 2), ("Walk", (2, 0), (5, 0), 8), ("Run", (0, 1), (3, 1), 12),
                     ("Squat", (6, 0), (7, 0), 8), ("Jump", (4, 1), (5, 1), 6), ("Dizzy", (6, 1), (7, 1), 4)]
GUEST_ANIMATIONS = [("Idle", (0, 0), (1, 0), 2), ("Walk", (0, 1), (1, 1), 6)]
# Speeds, pushes and the tackle's leap of both players; the last player read
# sets them for all, so every player of the game carries the same values.
PLAYER_TUNABLES = {"MaxHoriSpd": 4.0, "BaseHoriSpd": 20.0, "TurnModifier": 1.5, "BrakeModifier": 0.85,
                   "LowerThreshold": 0.5, "JumpXForce": 6.0, "JumpYForce": 3.0, "JumpAnticipation": 0.25}
GAME_TUNABLES = {"StunTime": 2.0, "GuestWalkSpd": 2.0, "GuestEnterSpd": 4.0, "GuestTeleportTime": 1.0,
                 "GuestPauseTime": 1.0}
GUESTS = [("Man", "MAN"), ("Girl", "GIRL"), ("Uncle", "UNCLE")]
# Dark words on the hotel's light walls.
INK = base.colour(0.1, 0.18, 0.14)

# The three floors' walking surfaces, 3.2 apart, and the grid's columns.
FLOOR_TOPS = [-4.4, -1.2, 2.0]
COLUMNS_X = [-6.4, -3.2, 0.0, 3.2, 6.4]
STAIRS_X = [-8.4, 8.4]
# A guest stands 0.8 above its floor; walkers stand 0.14 below their node.
NODE_ABOVE_FLOOR = 0.94
PLAYER_ABOVE_FLOOR = 0.64
# A player taking the stairs lands 0.14 below their point.
STAIRS_ABOVE_FLOOR = PLAYER_ABOVE_FLOOR + 0.14
DOOR_NODES = {6: 0, 7: 1, 8: 2, 11: 3, 12: 4, 13: 5}


def name_tag(words, y, size=24):
    # A text, so it reads the right way round whichever way its owner faces.
    return Obj("Name Tag", (0, y)).comp("TextRenderer", fontSize_=size, alignment_=1, fontColour_=INK, layer=9,
                                         TextField=CharBuffer(words))


def puffs():
    return {"layer": 4, "emissionRate_": 0.05, "emissionCount_": 1, "particleCount_": 20, "playOnAwake_": False,
            "isEmitting_": False, "texture_": "Data/Assets/Particles/WalkPuff.png", "lifeTime_": 0.4,
            "velocity_": 1.0, "scale_": 0.3}


def player(name, at, ponta):
    fields = {"IsPonta": ponta}
    fields.update(PLAYER_TUNABLES)
    picture = RR + ("RR_Ponta.png" if ponta else "RR_Staff.png")
    return (Obj(name, at)
            .comp("SpriteRenderer", **sheet(picture, 8, 2, 5, PLAYER_ANIMATIONS, "Idle"))
            .comp("RigidBody2D", Type=0, Mass=1, AffecetedByGravity=True)
            .comp("Collider2D", IsTrigger=False)
            .comp("AudioEmitter")
            .comp("ParticleEmitter", **puffs())
            .beh("WalkPuffRB2D")
            .beh("InputHandler")
            .beh("RentalPlayable", **fields)
            .child(Obj("Icon", (0, 1.55))
                   .comp("SpriteRenderer", **sprite("Data/Assets/Icons/Icon_Inspect.png", 7))
                   .beh("Icon"))
            .child(Obj("Footsteps").comp("AudioEmitter", Loop=True).beh("Footsteps"))
            .child(name_tag("PONTA" if ponta else "STAFF", 0.85)))


def guest(type_index):
    name, words = GUESTS[type_index]
    return (Obj("Guest" + name, (-15, 0))
            .comp("SpriteRenderer", **sheet(RR + "RR_Guest%s.png" % name, 2, 2, 4, GUEST_ANIMATIONS, "Idle"))
            .comp("AudioEmitter")
            .beh("WaypointEntity")
            .beh("RentalGuest")
            .child(name_tag(words, 1.0)))


def door_parts(node):
    """The door on a node: the shutter, a trigger the luggage lies in, the sign or head."""
    return (node.comp("SpriteRenderer", **sprite(ENV + "RR_ClosedShutter.png", 2))
            .comp("Collider2D", IsTrigger=True)
            .beh("RentalDoor")
            .child(Obj("Icon", (0.05, -0.18))
                   .comp("SpriteRenderer", **sprite(ENV + "RR_Sign_MAn.png", 3))
                   .beh("Icon")))


def waypoints():
    system = Obj("WaypointSystem").beh("WaypointSystem", Y_Threshold=2.0)
    for row in range(3):
        for column in range(5):
            index = row * 5 + column
            node = (Obj("Node%d" % index, (COLUMNS_X[column], round(FLOOR_TOPS[row] + NODE_ABOVE_FLOOR, 4)))
                    .beh("WaypointNode", CoordinatesX=float(column), CoordinatesY=float(row)))
            if index in DOOR_NODES:
                node.name = "Door%d" % DOOR_NODES[index]
                door_parts(node)
            system.child(node)
    for t in range(3):
        system.child(guest(t))
    return system


def slab(name, top, width=19.2):
    # RR_Floor.png is 64 x 16 pixels: scaled to a slab 0.32 thick.
    return (Obj(name, (0, round(top - 0.16, 4)), scale=(round(width / 0.64, 4), 2))
            .comp("SpriteRenderer", **sprite(RR + "RR_Floor.png", 1))
            .comp("RigidBody2D", **still_body())
            .comp("Collider2D", IsTrigger=False))


def luggage(type_index):
    name, _ = GUESTS[type_index]
    return (Obj("Luggage" + name, (-15, 0))
            .comp("SpriteRenderer", **sprite(RR + "RR_Luggage_%s.png" % name, 6))
            .comp("RigidBody2D", Type=0, Mass=1, AffecetedByGravity=True)
            .comp("Collider2D", IsTrigger=False)
            .comp("ParticleEmitter", layer=6, emissionCount_=6, particleCount_=12, playOnAwake_=False,
                  isEmitting_=False, texture_="Data/Assets/Particles/WalkPuff.png", lifeTime_=0.4, velocity_=1.5,
                  scale_=0.3)
            .comp("AudioEmitter")
            .beh("RentalLuggage"))


def stairs_flight(side, floor, network):
    x = STAIRS_X[side]
    return (Obj("Stairs%s%d" % ("Left" if side == 0 else "Right", floor),
                (x, round(FLOOR_TOPS[floor] + STAIRS_ABOVE_FLOOR, 4)))
            .comp("SpriteRenderer", **sprite(RR + "RR_Stairs.png", 2))
            .comp("Collider2D", IsTrigger=True)
            .beh("Stairs", MaxNetworkID=2, NetworkID=network, SequenceNumber=floor))


def wall(name, inner_x, side):
    return (Obj(name, (inner_x + side * 0.5, 0), scale=(1 / 0.64 * 1.0, 12 / 0.16))
            .comp("SpriteRenderer", **sprite(RR + "RR_Floor.png", 1))
            .comp("RigidBody2D", **still_body())
            .comp("Collider2D", IsTrigger=False))


def countdown_ui():
    return (Obj("RentalUI", (0, 0.6))
            .beh("RentalUI")
            .child(text("BigText", (0, 2.6), "", 64))
            .child(Obj("CountdownSprite").comp("SpriteRenderer", **sprite(CD + "cd_3.png", 20))))


def room_rental_level():
    fields = {"NumOfRounds": 3}
    fields.update(GAME_TUNABLES)
    root = (Obj("RoomRental")
            .comp("AudioEmitter", Loop=True)
            .beh("RoomRental", **fields)
            .child(waypoints())
            .child(countdown_ui()))
    for t in range(3):
        root.child(luggage(t))
    for floor in range(3):
        root.child(slab("Floor%d" % floor, FLOOR_TOPS[floor]))
    help_line = ("STAFF: bag to its guest's room (sign).   PONTA: bag to the room showing that guest's face.")
    objects = [base.camera(),
               Obj("Hotel").comp("SpriteRenderer", **sprite(RR + "RR_Hotel.png", 0)),
               Obj("Help").comp("TextRenderer", fontSize_=24, alignment_=1, fontColour_=INK, layer=9,
                                TextField=CharBuffer(help_line)),
               root]
    objects[2].at = (0, -5.05)
    objects += [wall("WallLeft", -9.6, -1), wall("WallRight", 9.6, 1)]
    for side in range(2):
        for floor in range(3):
            objects.append(stairs_flight(side, floor, side + 1))
    objects += [player("Ponta", (-5.0, round(FLOOR_TOPS[0] + PLAYER_ABOVE_FLOOR, 4)), True),
                player("Staff", (5.0, round(FLOOR_TOPS[0] + PLAYER_ABOVE_FLOOR, 4)), False)]
    return objects


# ---- The comic and its tutorial ----

# The demo's lobby: one floor with both doors on it, the hallway above.
DEMO_FLOOR_TOP = -3.0
DEMO_PLAYER_Y = round(DEMO_FLOOR_TOP + PLAYER_ABOVE_FLOOR, 4)
DEMO_DOOR_Y = round(DEMO_FLOOR_TOP + NODE_ABOVE_FLOOR, 4)
# Layers: the page 0, the demo's backdrop over it, then the doors, players
# and luggage, the instructions on top.
DEMO_BACKGROUND_LAYER = 30


def demo_door(name, x):
    door = door_parts(Obj(name, (x, DEMO_DOOR_Y)))
    return door


def instruction_set(index, y=3.6):
    return Obj("InstructionSet%d" % index, (0, y)).comp(
        "SpriteRenderer", **sprite(RR + "RR_Instruction%d.png" % index, DEMO_BACKGROUND_LAYER + 12))


def lift(obj, layers):
    """The demo draws over the page: every sprite and text of obj goes up."""
    for name, fields in obj.components:
        if name in ("SpriteRenderer", "TextRenderer", "ParticleEmitter") and "layer" in fields:
            fields["layer"] = fields["layer"] + layers
    for child in obj.children:
        lift(child, layers)
    return obj


def demo_game():
    game = Obj("Game")
    game.child(Obj("LobbySpot", (-5.0, DEMO_PLAYER_Y)))
    game.child(Obj("HelpText", (0, -4.4)).comp("TextRenderer", fontSize_=28, alignment_=1, fontColour_=INK,
                                              layer=DEMO_BACKGROUND_LAYER + 12, TextField=CharBuffer("")))
    game.child(Obj("Background").comp("SpriteRenderer", **sprite(RR + "RR_TutorialRoom.png", DEMO_BACKGROUND_LAYER)))
    for part in [demo_door("GuestDoor", 3.0), demo_door("ShadyDoor", -1.0),
                 player("Ponta", (-1.0, DEMO_PLAYER_Y), True), player("Staff", (-5.0, DEMO_PLAYER_Y), False)]:
        game.child(lift(part, DEMO_BACKGROUND_LAYER))
    bag = lift(luggage(2), DEMO_BACKGROUND_LAYER)  # the Uncle's
    bag.name, bag.at = "Luggage", (3.0, -2.0)
    game.child(bag)
    for i in range(1, 4):
        game.child(instruction_set(i))
    # The floors and walls hold the players up and in; the backdrop draws
    # them, so on the story pages nothing of the demo shows over the page.
    for part in [slab("Floor0", DEMO_FLOOR_TOP), slab("Floor1", 2.6), wall("WallLeft", -9.6, -1),
                 wall("WallRight", 9.6, 1)]:
        game.child(lift(part, -2))
    return game


def comic_level():
    story = [flow.QUARTERS[0], flow.QUARTERS[3]]
    pages = [flow.QUARTERS[:3] + [flow.WHOLE], [flow.WHOLE], story, [flow.WHOLE], story, [flow.WHOLE]]
    objects = flow.comic_level("RR", pages=pages, gameplay={(1, 0), (3, 0), (5, 0)}, extra=[demo_game()])
    objects[0].beh("RentalTutorial")
    return objects


LEVELS = {
    "RoomRental": room_rental_level,
    "Comic_RR": comic_level,
}

# label -> file: the game's label moves from the stand-in to its level.
OWN = [("RoomRental", "RoomRental")]
