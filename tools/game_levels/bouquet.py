"""Bouquet: the wedding hall, and the comic that teaches it."""
import make_flow_levels as flow
from game_levels.common import CharBuffer, Obj, base, kinematic, sheet, sprite

BQ = "Data/Assets/Bouquet/"
PLAYER_ANIMATIONS = [("Idle", (0, 0), (1, 0), 2), ("Walk", (2, 0), (3, 0), 8), ("Run", (4, 0), (7, 0), 12),
                     ("ShortWalk", (0, 1), (1, 1), 10), ("Jump", (2, 1), (3, 1), 16),
                     ("StaticJumpFrame", (4, 1), (4, 1), 1), ("Plunge", (5, 1), (6, 1), 12),
                     ("PlungeJump", (0, 2), (1, 2), 6), ("Fall", (2, 2), (3, 2), 4), ("Knock", (4, 2), (6, 2), 8),
                     ("FlowerIdle", (0, 3), (1, 3), 2), ("FlowerWalk", (2, 3), (3, 3), 8),
                     ("FlowerRun", (4, 3), (7, 3), 12), ("ShortFlowerWalk", (0, 4), (1, 4), 10),
                     ("FlowerJump", (2, 4), (3, 4), 16), ("StaticFlowerJumpFrame", (4, 4), (4, 4), 1)]
# Both players alike: speeds in units per second, pushes in units per second
# squared (a push lasts one frame), seconds.
PLAYER_TUNABLES = {"Max_Hori_Velo": 6.0, "Base_Hori_Spd": 40.0, "baseAirSpd": 20.0, "Turn_Modifier": 1.5,
                   "Brake_Modifier": 0.85, "LowerThreshold": 1.0, "platformIncrease": 0.85, "isStunTimer": 1.0,
                   "jumpStrength": 8.0, "PlungeStrength0": 6.0, "PlungeStrength1": 4.0}
# ActionDown jumps, ActionRight plunges; the other two buttons do nothing.
PLAYER_STYLES = {"aLeft": 0, "aDown": 2, "aRight": 1, "aUp": 0}
JUMP_KEY, PLUNGE_KEY = 0, 1  # BouquetComicText's "playerKey" for those two actions
# The bouquet bounces three times as hard as the plain values toss it, so
# its high tosses reach the middle table.
BOUQUET_TUNABLES = {"minHeight": 6.0, "maxHeight": 12.0, "leftX": -9.1, "rightX": 9.1, "bounceSpeed": 3.0,
                    "endGameTimer": 5.0}

GROUND_Y = -4.2
STAND_Y = GROUND_Y + PLAYER_TUNABLES["platformIncrease"]
PLATFORMS = [(-5.4, -1.8), (5.4, -1.8), (0.0, 0.6)]
NAME_TAGS = {"Ponta": "PONTA", "BrideMaid": "BRIDESMAID"}


def particles(texture, layer, **extra):
    fields = {"layer": layer, "emissionRate_": 0.05, "emissionCount_": 1, "particleCount_": 24,
              "playOnAwake_": False, "isEmitting_": False, "texture_": BQ + texture, "lifeTime_": 0.6,
              "velocity_": 1.0, "scale_": 0.3}
    fields.update(extra)
    return fields


def player(name, at, ponta):
    fields = {"IsPonta": ponta}
    fields.update(PLAYER_TUNABLES)
    fields.update(PLAYER_STYLES)
    picture = BQ + ("BQ_Ponta.png" if ponta else "BQ_Bridesmaid.png")
    return (Obj(name, at)
            .comp("SpriteRenderer", **sheet(picture, 8, 5, 6, PLAYER_ANIMATIONS, "StaticJumpFrame"))
            .comp("RigidBody2D", Type=0, Mass=1, AffecetedByGravity=False)
            .comp("Collider2D", IsTrigger=False)
            .comp("ParticleEmitter", layer=5, emissionRate_=0.05, emissionCount_=1, particleCount_=20,
                  playOnAwake_=False, isEmitting_=False, texture_="Data/Assets/Particles/WalkPuff.png",
                  lifeTime_=0.4, velocity_=1.0, scale_=0.3)
            .beh("InputHandler")
            .beh("BouquetPlayable", **fields)
            .beh("WalkPuffRB2D")
            .beh("Footsteps")
            # A text, so it reads the right way round whichever way the player faces.
            .child(Obj("Name Tag", (0, 0.85))
                   .comp("TextRenderer", fontSize_=22, alignment_=1, fontColour_=base.colour(0.25, 0.1, 0.2),
                         layer=12, TextField=CharBuffer(NAME_TAGS[name])))
            .child(Obj("GroundCheck", (0, -0.75), scale=(0.5, 0.7))
                   .comp("Collider2D", IsTrigger=True)
                   .comp("RigidBody2D", **kinematic())
                   .comp("AudioEmitter")
                   .beh("BouquetGroundCheck")))


def bouquet(at):
    return (Obj("Bouquet", at)
            .comp("SpriteRenderer", **sprite(BQ + "BQ_Bouquet.png", 7))
            .comp("RigidBody2D", Type=0, Mass=1, AffecetedByGravity=False, Bounciness=0.6)
            .comp("Collider2D", IsTrigger=False)
            .comp("ParticleEmitter", **particles("BQ_Petal.png", 6, emissionRate_=0.04, lifeTime_=0.5,
                                                 velocity_=0.4))
            .comp("AudioEmitter")
            .beh("MG_Bouquet", **BOUQUET_TUNABLES)
            .child(Obj("BouquetEffect")
                   .comp("ParticleEmitter", **particles("BQ_Spark.png", 8, emissionCount_=16, particleCount_=32,
                                                        lifeTime_=0.7, velocity_=3.0, scale_=0.35))
                   .comp("AudioEmitter")))


def rating_bar(at):
    bar = Obj("RatingBar", at).beh("RatingBar", CurrentRating=0)
    for i in range(5):
        bar.child(Obj("Star%d" % (i + 1), (0.7 * (i - 2), 0), scale=(0.6, 0.6))
                  .comp("SpriteRenderer", **sprite("Data/Assets/UI/Star_Yellow.png", 20)))
    return bar


def game_children(bouquet_at, ponta_at, bridesmaid_at):
    """The root's children BouquetMain wires: players, bouquet, timer, knock, bar."""
    timer = (Obj("GameTimer", (0, 4.55))
             .comp("TextRenderer", fontSize_=60, alignment_=1, layer=22, fontColour_=base.colour(0.35, 0.15, 0.25),
                   TextField=CharBuffer(""))
             .comp("AudioEmitter"))
    return [player("Ponta", ponta_at, True), player("BrideMaid", bridesmaid_at, False),
            bouquet(bouquet_at), timer,
            Obj("Knock").comp("ParticleEmitter", **particles("BQ_KnockStar.png", 9, emissionCount_=8,
                                                             particleCount_=16, lifeTime_=0.5, velocity_=2.5,
                                                             scale_=0.4))
            .comp("AudioEmitter"),
            rating_bar((0, 3.75))]


def hall():
    """The room: the floor, the tables to jump on, the walls and the guests
    below, who toss the bouquet back up whenever it falls to them."""
    objects = [Obj("Crowd", (0, -5.0))
               .comp("SpriteRenderer", **sprite(BQ + "BQ_Crowd.png", 3))
               .comp("Collider2D", IsTrigger=False),
               Obj("Ground", (0, GROUND_Y))
               .comp("SpriteRenderer", **sprite(BQ + "BQ_Floor.png", 2))
               .comp("Collider2D", IsTrigger=True)]
    for x, y in PLATFORMS:
        objects.append(Obj("PlatformCollider", (x, y))
                       .comp("SpriteRenderer", **sprite(BQ + "BQ_Platform.png", 2))
                       .comp("Collider2D", IsTrigger=True))
    for name, x in (("LeftWall", -9.9), ("RightWall", 9.9)):
        objects.append(Obj(name, (x, 0))
                       .comp("SpriteRenderer", **sprite(BQ + "BQ_Wall.png", 2))
                       .comp("Collider2D", IsTrigger=False))
    return objects


def caption(name, at, words, size=22, layer=21):
    return (Obj(name, at).comp("TextRenderer", fontSize_=size, alignment_=1, layer=layer,
                               fontColour_=base.colour(0.35, 0.15, 0.25), TextField=CharBuffer(words)))


def bouquet_level():
    root = Obj("BouquetGame").beh("BouquetMain").comp("AudioEmitter")
    for child in game_children((0, 2.5), (-2.0, STAND_Y + 0.8), (6.0, STAND_Y + 0.8)):
        root.child(child)
    return ([base.camera(), Obj("Background").comp("SpriteRenderer", **sprite(
        BQ + "BQ_Hall.png", 0))] + hall() + [root,
            caption("Ponta Side", (-3.4, 3.75), "PONTA", 24, 20),
            caption("Bridesmaid Side", (3.6, 3.75), "BRIDESMAID", 24, 20)])


# ---- The comic ----

# Page 1 is the story; page 2 holds until a player catches the bouquet,
# page 3 until the other knocks it loose. Each page puts the players a
# little above the floor, so they land on it afresh.
COMIC_PAGES = [flow.QUARTERS[:3] + [flow.WHOLE], [flow.WHOLE], [flow.WHOLE]]
COMIC_GAMEPLAY = {(1, 0), (2, 0)}
COMIC_PLACES = {1: ((-2.0, STAND_Y + 0.8), (5.0, STAND_Y + 0.8)), 2: ((1.0, STAND_Y + 0.8), (-1.5, STAND_Y + 0.8))}
STORY_LAYER = 16  # the story page hides the demo scene behind it


def key_line(name, at, words, player_index, key):
    """A line that names one player's key, the key read from their key map."""
    return [caption(name, at, words, 26),
            Obj(name + " Key", (at[0], at[1] - 0.75))
            .comp("SpriteRenderer", **sprite("Data/Assets/Menus/Controls/keyBind.png", flow.KEY_LAYER))
            .comp("TextRenderer", fontSize_=26, alignment_=1, layer=flow.WORDS_LAYER, TextField=CharBuffer(""))
            .beh("BouquetComicText", player=player_index, playerKey=key)]


def comic_bb():
    catch_lines = (key_line("Ponta Jumps", (-5.0, 4.4), "Ponta jumps with", 0, JUMP_KEY) +
                   key_line("Bridesmaid Jumps", (5.0, 4.4), "The Bridesmaid jumps with", 1, JUMP_KEY) +
                   [caption("Catch Line", (0, 2.9), "Catch the bouquet!", 34)])
    knock_lines = (key_line("Ponta Plunges", (-5.0, 4.4), "Ponta plunges with", 0, PLUNGE_KEY) +
                   key_line("Bridesmaid Plunges", (5.0, 4.4), "The Bridesmaid plunges with", 1, PLUNGE_KEY) +
                   [caption("Knock Line", (0, 2.9), "Plunge into the holder to knock it loose!", 34)])
    scene = hall() + game_children((0, 1.5), (-2.0, STAND_Y + 0.8), (5.0, STAND_Y + 0.8))
    [root] = flow.comic_level("BB", pages=COMIC_PAGES, gameplay=COMIC_GAMEPLAY,
                              page_children={1: catch_lines, 2: knock_lines}, extra=scene)
    root.beh("BouquetMain").comp("AudioEmitter")
    fields = dict(root.behaviours)["InstructionPage"]
    fields.update({"pontaName": "Ponta", "notPontaName": "BrideMaid", "pontaActive0": False,
                   "notPontaActive0": False})
    for page, (ponta_at, bridesmaid_at) in COMIC_PLACES.items():
        fields.update({"pontaPositionX%d" % page: ponta_at[0], "pontaPositionY%d" % page: ponta_at[1],
                       "notPontaPositionX%d" % page: bridesmaid_at[0],
                       "notPontaPositionY%d" % page: bridesmaid_at[1]})
    for child in root.children:
        if child.name == "Page1":
            child.components = [("SpriteRenderer", dict(fields_, layer=STORY_LAYER))
                                for _, fields_ in child.components]
            # The story's line asks for a jump: its keys are the jump's.
            for box in child.children:
                if box.name == "Speech Box":
                    box.behaviours = [(name, dict(values, keyCode=JUMP_KEY)) for name, values in box.behaviours]
        elif child.name in ("Page2", "Page3"):
            child.components = [("SpriteRenderer", sprite(BQ + "BQ_Hall.png", 0))]
    return [root]


LEVELS = {
    "Bouquet": bouquet_level,
    "Comic_BB": comic_bb,
}

# label -> file: the game's label moves from the stand-in to its level.
OWN = [("BouquetBlitz", "Bouquet")]
