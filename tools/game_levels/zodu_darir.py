"""Zodu Darir: the restaurant."""
import make_flow_levels
from game_levels.common import Obj, base, kinematic, sheet, sprite, still_body, text

FF = "Data/Assets/FoodFight/"
FF_PLAYER_ANIMATIONS = [("Idle", (0, 0), (1, 0), 2), ("Run", (2, 0), (5, 0), 12), ("Whack", (6, 0), (7, 0), 8),
                        ("Pickup", (0, 1), (1, 1), 8), ("FoodPickup", (2, 1), (3, 1), 8),
                        ("FoodWalk", (4, 1), (5, 1), 8), ("FoodIdle", (6, 1), (7, 1), 2),
                        ("FoodPickup2", (0, 2), (1, 2), 8), ("FoodWalk2", (2, 2), (3, 2), 8),
                        ("FoodIdle2", (4, 2), (5, 2), 2), ("Dizzy", (6, 2), (7, 2), 4)]
FF_GUEST_ANIMATIONS = [("SlowEating", (0, 0), (1, 0), 2), ("Eating", (2, 0), (3, 0), 6),
                       ("FastEating", (4, 0), (5, 0), 8)]
# Seconds and speeds of both players; the last player read sets them.
FF_PLAYER_TUNABLES = {"StunDuration": 1.5, "AttackDuration": 0.4, "PickUpDuration": 0.4, "WalkDuration": 3.0,
                      "RunDuration": 5.0, "AttackCooldown": 1.0, "InvulnerabilityDuration": 0.5}
FF_ALERT_TUNABLES = {"foodAlertSpnScl": 0.5, "foodAlertMaxScl": 0.55, "foodAlertMinScl": 0.45,
                     "foodAlertGrwScl": 0.3}
FF_FLOOR_Y = -3.2
FF_ROW_Y = -2.55  # players and guests stand here
FF_TABLE_Y = -2.75
FF_GUESTS = [-8.2, -3.0, 3.0, 8.2]
FF_TABLES = [(-5.6, 1), (0.0, 2), (5.6, 1)]


def dust():
    return {"layer": 4, "emissionRate_": 0.05, "emissionCount_": 1, "particleCount_": 20, "playOnAwake_": False,
            "isEmitting_": False, "texture_": "Data/Assets/Particles/WalkPuff.png", "lifeTime_": 0.4,
            "velocity_": 1.0, "scale_": 0.3}


def ff_player(name, x, ponta):
    fields = {"IsPonta": ponta}
    fields.update(FF_PLAYER_TUNABLES)
    picture = FF + ("FF_Ponta.png" if ponta else "FF_Chef.png")
    return (Obj(name, (x, FF_ROW_Y))
            .comp("SpriteRenderer", **sheet(picture, 8, 3, 6, FF_PLAYER_ANIMATIONS, "Idle"))
            .comp("RigidBody2D", **kinematic())
            .comp("Collider2D", IsTrigger=False)
            .comp("ParticleEmitter", **dust())
            .beh("InputHandler")
            .beh("FoodFight_PlayerLogic", **fields)
            .child(Obj("FoodHolder", (0.55, 0.35)))
            .child(Obj("Footsteps").beh("Footsteps")))


def ff_guest(index, x):
    return (Obj("Guest%d" % index, (x, FF_ROW_Y))
            .comp("SpriteRenderer", **sheet(FF + "FF_Guest.png", 6, 1, 3, FF_GUEST_ANIMATIONS, "SlowEating"))
            .comp("Collider2D", IsTrigger=True)
            .comp("ParticleEmitter", layer=8, emissionCount_=6, particleCount_=24, playOnAwake_=False,
                  isEmitting_=False, lifeTime_=0.8, velocity_=2.0, scale_=0.4)
            .beh("FoodFight_NPCLogic"))


def ff_table(index, x, dish_type):
    dish = FF + ("FF_Soup.png" if dish_type == 1 else "FF_Cake.png")
    alert = (Obj("FoodAlert", (0, 2.3))
             .comp("SpriteRenderer", **sprite(FF + "FF_Order.png", 7))
             .child(Obj("PontaSymbol", (-0.55, 0.55)).comp("SpriteRenderer", **sprite(FF + "FF_PontaSymbol.png", 8)))
             .child(Obj("ChefSymbol", (0.55, 0.55)).comp("SpriteRenderer", **sprite(FF + "FF_ChefSymbol.png", 8))))
    fields = {"Type": dish_type}
    table = (Obj("Table%d" % index, (x, FF_TABLE_Y))
             .comp("SpriteRenderer", **sprite(FF + "FF_Table.png", 2))
             .comp("Collider2D", IsTrigger=False)
             .beh("FoodFight_FoodSpawn", **FF_ALERT_TUNABLES)
             .child(Obj("Food", (0, 0.75))
                    .comp("SpriteRenderer", **sprite(dish, 4))
                    .comp("RigidBody2D", Type=0, Mass=1, AffecetedByGravity=True)
                    .comp("Collider2D", IsTrigger=False)
                    .beh("FoodFight_Food", **fields))
             .child(Obj("FoodPoof", (0, 0.75))
                    .comp("SpriteRenderer", **sheet(FF + "FF_Poof.png", 4, 1, 5, [("Poof", (0, 0), (3, 0), 12)],
                                                    "Poof")))
             .child(alert)
             .child(Obj("SpawnPosition", (0, 0.75))))
    return table


def ff_wall(name, x):
    return (Obj(name, (x, FF_ROW_Y), scale=(1, 1))
            .comp("SpriteRenderer", **sprite(FF + "FF_Wall.png", 2))
            .comp("Collider2D", IsTrigger=True))


def food_fight_level():
    stars = Obj("RatingBar", (4.2, 4.3)).beh("RatingBar", CurrentRating=1)
    for i in range(5):
        stars.child(Obj("Star%d" % (i + 1), (0.8 * i, 0))
                    .comp("SpriteRenderer", **sprite("Data/Assets/UI/Star_Yellow.png", 20)))
    floor = (Obj("Floor", (0, FF_FLOOR_Y - 0.6), scale=(30, 1))
             .comp("SpriteRenderer", **sprite(FF + "FF_Floor.png", 1))
             .comp("RigidBody2D", **still_body())
             .comp("Collider2D", IsTrigger=False))
    objects = [base.camera(),
               Obj("Restaurant").comp("SpriteRenderer", **sprite(FF + "FF_Restaurant.png", 0)),
               Obj("Game").beh("FoodFight_GameLogic", GameTime=60.0),
               Obj("UI").child(text("Timer", (0, 4.3), "60", 48)),
               text("Rating Caption", (5.8, 3.6), "Guests happy: 3 stars and the Chef wins", 20),
               stars, floor,
               ff_wall("LeftBoundary", -9.4), ff_wall("RightBoundary", 9.4)]
    objects += [ff_table(i, x, t) for i, (x, t) in enumerate(FF_TABLES)]
    objects += [ff_guest(i, x) for i, x in enumerate(FF_GUESTS)]
    objects += [ff_player("Ponta", -1.6, True), ff_player("Chef", 1.6, False)]
    return objects


# ---- The comic and its demo ----

# The row the demo players walk on, and the top of the floor the page
# pictures draw under them.
DEMO_ROW_Y = 0.0
DEMO_FLOOR_TOP = -0.7
# The pages that hand the screen to the demo, as the demo players gate them:
# a delivery on the first and the fourth, the whacks on the last.
DEMO_DELIVERY_PAGES = (0, 3)
DEMO_WHACK_PAGE = 5
# The pages' panels: a demo page is shown whole; the story pages in quarters.
DEMO_PAGES = [[make_flow_levels.WHOLE], make_flow_levels.QUARTERS, make_flow_levels.QUARTERS,
              [make_flow_levels.WHOLE], make_flow_levels.QUARTERS, [make_flow_levels.WHOLE]]
# Where the two demo players stand on each page; on the story pages they
# are not shown.
DEMO_CAST = {0: ((-1.6, DEMO_ROW_Y, True), (1.6, DEMO_ROW_Y, True)),
             1: ((0.0, DEMO_ROW_Y, False), (0.0, DEMO_ROW_Y, False)),
             2: ((0.0, DEMO_ROW_Y, False), (0.0, DEMO_ROW_Y, False)),
             3: ((-1.6, DEMO_ROW_Y, True), (1.6, DEMO_ROW_Y, True)),
             4: ((0.0, DEMO_ROW_Y, False), (0.0, DEMO_ROW_Y, False)),
             5: ((-0.5, DEMO_ROW_Y, True), (0.5, DEMO_ROW_Y, True))}
# Per delivery page: the dish's table and the waiting guest.
DEMO_TABLE_X = {0: -5.6, 3: 5.6}
DEMO_GUEST_X = {0: 5.6, 3: -5.6}
# The walls stand just outside the whole page's view (FF_Wall.png is 0.32
# wide), so the story pages' panels never show them and a player stopped
# at one is still wholly on screen.
DEMO_WALL_X = 9.76


def demo_player(name, ponta):
    fields = {"IsPonta": ponta}
    fields.update(FF_PLAYER_TUNABLES)
    picture = FF + ("FF_Ponta.png" if ponta else "FF_Chef.png")
    return (Obj(name, (0, DEMO_ROW_Y))
            .comp("SpriteRenderer", **sheet(picture, 8, 3, 6, FF_PLAYER_ANIMATIONS, "Idle"))
            .comp("RigidBody2D", **kinematic())
            .comp("Collider2D", IsTrigger=False)
            .comp("ParticleEmitter", **dust())
            .beh("InputHandler")
            .beh("Instructions_FoodFight_PlayerLogic", **fields)
            .child(Obj("Footsteps").beh("Footsteps")))


def demo_delivery(page):
    """A delivery page's table with its dish, and the guest waiting for it.
    The dish's parent holds the sign shown over the guest while the dish is
    carried; the guest's parent holds the order the guest waits with.

    The demo has no layer that dishes rest on and players pass through, so
    its table is only a picture and its dish keeps still by a fixed body: a
    dish let go stays where it was let go, within reach."""
    table_x, guest_x = DEMO_TABLE_X[page], DEMO_GUEST_X[page]
    table_y = DEMO_FLOOR_TOP + 0.48  # FF_Table.png is 1.6 x 0.96, standing on the floor
    dish = (Obj("Demo Dish", (0, 0.72))
            .comp("SpriteRenderer", **sprite(FF + "FF_Soup.png", 4))
            .comp("RigidBody2D", **still_body())
            .comp("Collider2D", IsTrigger=False)
            .beh("Instructions_FoodFight_Food"))
    serving = (Obj("Demo Kitchen", (table_x, table_y))
               .child(Obj("Table").comp("SpriteRenderer", **sprite(FF + "FF_Table.png", 2)))
               .child(dish)
               .child(Obj("Icon", (guest_x - table_x + 0.9, DEMO_ROW_Y + 1.5 - table_y))
                      .child(Obj("Alert")
                             .comp("SpriteRenderer", **sprite(FF + "FF_ChefSymbol.png", 8)))))
    seat = (Obj("Demo Seat", (guest_x, DEMO_ROW_Y))
            .child(Obj("Alert", (0, 1.5), scale=(0.5, 0.5))
                   .comp("SpriteRenderer", **sprite(FF + "FF_DemoOrder.png", 7)))
            .child(Obj("Demo Guest")
                   .comp("SpriteRenderer", **sheet(FF + "FF_Guest.png", 6, 1, 3, FF_GUEST_ANIMATIONS,
                                                   "SlowEating"))
                   .comp("Collider2D", IsTrigger=True)
                   .comp("ParticleEmitter", layer=8, emissionCount_=6, particleCount_=24, playOnAwake_=False,
                         isEmitting_=False, lifeTime_=0.8, velocity_=2.0, scale_=0.4)
                   .beh("Instructions_FoodFight_NPCLogic")))
    return [serving, seat]


def demo_wall(name, x):
    return (Obj(name, (x, DEMO_ROW_Y))
            .comp("SpriteRenderer", **sprite(FF + "FF_Wall.png", 2))
            .comp("Collider2D", IsTrigger=True))


def food_fight_comic():
    children = {page: demo_delivery(page) for page in DEMO_DELIVERY_PAGES}
    children[DEMO_WHACK_PAGE] = [
        make_flow_levels.speech_box(7, 1, True, "Face the other player\nand whack them once!", name="Whack Speech Box")]
    gameplay = {(page, 0) for page in DEMO_DELIVERY_PAGES + (DEMO_WHACK_PAGE,)}
    extra = [demo_player("Ponta", True), demo_player("Chef", False),
             demo_wall("Left", -DEMO_WALL_X), demo_wall("Right", DEMO_WALL_X)]
    return make_flow_levels.comic_level("FF", pages=DEMO_PAGES, gameplay=gameplay, page_children=children,
                                        extra=extra, characters=("Ponta", "Chef"), cast=DEMO_CAST,
                                        behaviours=[("Instructions_FoodFight_GameLogic", {})])


LEVELS = {
    "FoodFight": food_fight_level,
    "Comic_FF": food_fight_comic,
}

# label -> file: the game's label moves from the stand-in to its level.
OWN = [("FoodFight", "FoodFight")]
