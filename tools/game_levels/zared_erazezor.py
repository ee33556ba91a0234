"""Zared Erazezor: the dance-off, and its comic with the practice dance."""
import make_flow_levels as flow
from game_levels.common import Obj, base, sheet, sprite

DD = "Data/Assets/Disco/"
HUD = "Data/Assets/HUD/Disco/"
ENV = "Data/Assets/Environment/Disco/"
DANCER_ANIMATIONS = [("DanceIdle", (0, 0), (3, 0), 8), ("DancePose1", (0, 1), (1, 1), 6),
                     ("DancePose2", (2, 1), (3, 1), 6), ("DancePose3", (4, 1), (5, 1), 6),
                     ("DancePose4", (0, 2), (1, 2), 6), ("Win", (2, 2), (5, 2), 8)]
MAX_POSES = 4
# The longest sequence is 5; the finale keeps hit buttons busy for their
# effect while new arrows come, so each bar holds a few more.
BAR_BUTTONS = 8
DANCER_X = 4.8
DANCER_Y = 0.4
BAR_Y = -2.0
# Inside the finale's zoomed view too (7.68 units either side of the middle).
SCORE_X = 6.3

# Layers, back to front; the victory screen and the curtain draw above 9000.
STAGE, CROWD, DANCERS, MASKS, BARS, HUD_LAYER, WORDS = 0, 4, 10, 20, 40, 50, 52
WHITE = base.colour(1, 1, 1)
INK = base.colour(0.1, 0.04, 0.17)
GOLD = base.colour(1, 0.85, 0.31)
# The crowd sways and hops; each group rises into its cheer and sways there.
CROWD_TUNABLES = {"CycleTime": 0.8, "MinX": -0.3, "MaxX": 0.3, "MinY": -4.35, "MaxY": -4.05,
                  "CheerXExtent_Min": -0.25, "CheerXExtent_Max": 0.25, "CheerYExtent_Min": 0.35,
                  "CheerYExtent_Max": 0.75}


def words(name, at, line, size, colour=WHITE, layer=WORDS):
    return Obj(name, at).comp("TextRenderer", fontSize_=size, alignment_=1, fontColour_=colour, layer=layer,
                              TextField=base.CharBuffer(line))


def dancer(name, x, ponta, scale=2.2):
    picture = DD + ("Disco_Ponta.png" if ponta else "Disco_Deeva.png")
    return (Obj(name, (x, DANCER_Y), scale=(scale, scale))
            .comp("SpriteRenderer", **sheet(picture, 6, 3, DANCERS, DANCER_ANIMATIONS, "DanceIdle"))
            .beh("InputHandler")
            .beh("DiscoPlayable", IsPonta=ponta, Max_Poses=MAX_POSES, Start_Pose_Interval=0.5,
                 Pose_Interval_Decay=0.95))


def button(index):
    """One arrow, as the prefab "DiscoButton" is made."""
    def arrow_sprite(path, layer, alpha):
        return sprite(path, layer, UVdimension0=4, UVdimension1=4,
                      ColorArray=base.Attributes(Size=4, elem0=1, elem1=1, elem2=1, elem3=alpha))
    return (Obj("Button%d" % index)
            .comp("SpriteRenderer", **arrow_sprite(HUD + "Arrow_Complete.png", BARS, 1.0))
            .comp("ParticleEmitter", layer=BARS - 1, emissionRate_=0.1, emissionCount_=3,
                  emissionDirectionRange_=180.0, particleCount_=6, playOnAwake_=False, isEmitting_=False,
                  texture_=HUD + "Arrow_Outline_UP.png", lifeTime_=0.35, velocity_=2.0, scale_=0.6,
                  particleScaleEnd=1.4)
            .beh("Bloom").beh("Jitter").beh("Pulsate", PulsateOnStart=False).beh("InputButton")
            .child(Obj("Overlay")
                   .comp("SpriteRenderer", **arrow_sprite(HUD + "Arrow_Overlay.png", BARS + 1, 0.0))
                   .beh("ColourFlash")))


def input_bar(name, at, buttons=BAR_BUTTONS):
    bar = (Obj(name, at)
           .comp("AudioEmitter", Volume=0.8, Pitch=1.0, AudioClip="NULL")
           .beh("InputBar"))
    for i in range(buttons):
        bar.child(button(i))
    return bar


def crowd(at=(0, -4.2), tunables=None):
    # The crowd's sway and hop are world places.
    group_y = -3.95 - at[1]
    return (Obj("Crowd", at)
            .comp("SpriteRenderer", **sprite(DD + "Disco_Crowd.png", CROWD))
            .beh("DiscoCrowd", **(tunables or CROWD_TUNABLES))
            .child(Obj("LeftGroup", (-5.6, group_y))
                   .comp("SpriteRenderer", **sprite(DD + "Disco_PontaFans.png", CROWD + 1))
                   .comp("AudioEmitter", Volume=0.7, Pitch=1.0, AudioClip="NULL"))
            .child(Obj("RightGroup", (5.6, group_y))
                   .comp("SpriteRenderer", **sprite(DD + "Disco_DeevaFans.png", CROWD + 1))
                   .comp("AudioEmitter", Volume=0.7, Pitch=1.0, AudioClip="NULL")))


def sparks(name, x, direction):
    return (Obj(name, (x, 0))
            .comp("ParticleEmitter", layer=HUD_LAYER + 2, emissionRate_=0.05, emissionCount_=2,
                  emissionDirection_=base.Attributes(X=direction, Y=1), emissionDirectionRange_=32.5,
                  particleCount_=60, playOnAwake_=False, isEmitting_=False, texture_=DD + "Disco_Spark.png",
                  lifeTime_=0.8, velocity_=3.0, scale_=0.5, gravityScale_=0.3))


def disco_ui():
    rock = (Obj("RockBar", (0, 2.55))
            .comp("SpriteRenderer", **sprite(DD + "Disco_RockBar.png", HUD_LAYER))
            .beh("PercentageBar", IsJittering=False, JitterMagnitude=0.02)
            .child(Obj("Overlay")
                   .comp("SpriteRenderer", **sprite(DD + "Disco_RockOverlay.png", HUD_LAYER + 1))
                   .child(sparks("LeftParticles", -3.4, 0.4))
                   .child(sparks("RightParticles", 3.4, -0.4)))
            .child(words("PontaSide", (-4.5, 0.1), "PONTA", 28))
            .child(words("DeevaSide", (4.5, 0.1), "DEEVA", 28)))
    fireworks = [Obj(name, (x, 3.0)).comp("ParticleEmitter", layer=HUD_LAYER, playOnAwake_=False,
                                          isEmitting_=False, particleCount_=8, texture_=DD + "Disco_Spark.png")
                 for name, x in (("LeftFireworks", -6.0), ("RightFireworks", 6.0))]
    ui = (Obj("DiscoUI").beh("DiscoDisplay")
          .child(input_bar("LeftInputBar", (-DANCER_X, BAR_Y)))
          .child(input_bar("RightInputBar", (DANCER_X, BAR_Y)))
          .child(Obj("Player1Mask", (-DANCER_X, 0)).comp("SpriteRenderer", **sprite(ENV + "Mask_Shadow.png", MASKS)))
          .child(Obj("Player2Mask", (DANCER_X, 0)).comp("SpriteRenderer", **sprite(ENV + "Mask_Shadow.png", MASKS)))
          .child(Obj("AnnouncerTextBox", (0, 3.95))
                 .comp("SpriteRenderer", **sprite(DD + "Disco_AnnouncerBox.png", HUD_LAYER)))
          .child(words("AnnouncerText", (0, 3.95), "", 40, colour=INK, layer=HUD_LAYER + 1))
          .child(Obj("Camera").comp("Camera", CameraNO=0))
          .child(rock))
    for firework in fireworks:
        ui.child(firework)
    return ui


def score(name, x):
    return (Obj(name, (x, 2.85))
            .comp("TextRenderer", fontSize_=96, alignment_=1, fontColour_=GOLD, layer=WORDS,
                  TextField=base.CharBuffer("0")))


def disco_level():
    root = (Obj("Disco Danceoff").beh("DiscoDanceoff")
            .child(dancer("Player1", -DANCER_X, True))
            .child(dancer("Player2", DANCER_X, False))
            .child(score("Player1ScoreText", -SCORE_X))
            .child(score("Player2ScoreText", SCORE_X))
            .child(disco_ui())
            .child(crowd()))
    stage = Obj("Stage").comp("SpriteRenderer", **sprite(DD + "Disco_Stage.png", STAGE))
    # Plates behind the scores, and who is who: player 1 on the left (WASD),
    # player 2 on the right (arrows).
    plates = [Obj("ScorePlate%d" % (i + 1), (x, 2.55))
              .comp("SpriteRenderer", **sprite(DD + "Disco_ScorePlate.png", HUD_LAYER - 1))
              for i, x in enumerate((-SCORE_X, SCORE_X))]
    names = [words("Player1Name", (-SCORE_X, 2.05), "PONTA (P1)", 26, layer=WORDS),
             words("Player2Name", (SCORE_X, 2.05), "DEEVA (P2)", 26, layer=WORDS)]
    title = words("Title", (0, -5.05), "ZARED ERAZEZOR", 28, colour=GOLD, layer=WORDS)
    return [stage, root] + plates + names + [title]


# ---- The comic: Deeva's practice on page 2, Ponta's on page 3 ----

DEEVA_PAGE = 2
PONTA_PAGE = 3
# The demo sits in the lower right quarter of every page, where a panel of
# the two trigger pages looks at it.
DEMO_AT = (4.8, -2.7)
DEMO_SCALE = 0.5
# Near the top of the demo's quarter, above the dancer.
TURN_TEXT_AT = (4.8, -0.75)


def demo_crowd_tunables():
    """The game's crowd motion, scaled into the demo's quarter of the page."""
    tunables = {}
    for key, value in CROWD_TUNABLES.items():
        if key in ("MinX", "MaxX"):
            value = DEMO_AT[0] + value * DEMO_SCALE
        elif key in ("MinY", "MaxY"):
            value = DEMO_AT[1] + value * DEMO_SCALE
        elif key != "CycleTime":
            value = value * DEMO_SCALE
        tunables[key] = round(value, 4)
    return tunables


def comic_demo():
    # The practice dancer stands over the shared bar, the other one waits
    # hidden; the floor covers the page's own panel art there.
    return (Obj("Game", DEMO_AT, scale=(DEMO_SCALE, DEMO_SCALE))
            .child(Obj("DemoFloor").comp("SpriteRenderer", **sprite(DD + "Disco_Stage.png", 2)))
            .child(dancer("Ponta", 0, True))
            .child(dancer("Deeva", 0, False))
            .child(input_bar("InputBar", (0, BAR_Y), buttons=5))
            .child(crowd(tunables=demo_crowd_tunables())))


def comic_pages():
    q = flow.QUARTERS
    return [[q[0], q[1], flow.WHOLE], [q[2]], [q[0], q[3]], [q[1], q[3]]]


def disco_comic():
    objects = flow.comic_level("DD", pages=comic_pages(),
                               gameplay={(1, 0), (DEEVA_PAGE, 1), (PONTA_PAGE, 1)},
                               page_children={
                                   DEEVA_PAGE: [words("DeevaTurn", TURN_TEXT_AT, "Deeva's turn (player 2):\n"
                                                      "press the arrows from left to right!", 18)],
                                   PONTA_PAGE: [words("PontaTurn", TURN_TEXT_AT, "Ponta's turn (player 1):\n"
                                                      "press W A S D from left to right!", 18)]},
                               extra=[comic_demo()])
    comic = objects[0]
    comic.beh("DiscoTutorial", DeevaPageTrigger=DEEVA_PAGE, PontaPageTrigger=PONTA_PAGE)
    return objects


LEVELS = {
    "DiscoDanceoff": disco_level,
    "Comic_DD": disco_comic,
}

# label -> file: the game's label moves from the stand-in to its level.
OWN = [("DiscoDanceoff", "DiscoDanceoff")]
